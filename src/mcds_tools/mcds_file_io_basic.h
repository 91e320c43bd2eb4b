// Configuration text files (".mcdsc") and the head of trace record files (".mcds"):
// the section values, the opener of files read, the line printers and the header reader.
// Built into both libraries; nothing here is exported.
//
// A ".mcdsc" file is the register write sequence of one start variant as text:
//
//   McdsDevice=TC3XX_ED
//   McdsConfigVariantUsed=NO_FRILLS (no full configuration sequence)   (none for HOT)
//   McdsDeviceUsed=0x20205083  (TC39x)
//   McdsToolUsed="Orvo library C3.5.3"
//   RecordingDate=2024-03-02                                            (when the model
//   RecordingTime=10:20:30                                               holds a time)
//   <empty line>
//   FA010004 12000000 MCDS_OCS                                          (one line per write)
//
// The head of a ".mcds" file has no variant line, may carry "McdsFrequencyMHz=160.0", and
// goes on with "START_OF_MCDS_CONFIG", the NO_FRILLS register lines and a section marker.
#pragma once

#include <cstdint>
#include <cstdio>

#include "orvo_lib.h"

// Section that follows the header of a ".mcdsc"/".mcds" file. The reader answers 0 or 2
// to 5: the configuration marker does not end the header.
typedef enum _mfio_section_et : uint32_t {
    MFIO_START_OF_UNDEFINED = 0,  // the file ended
    MFIO_START_OF_MCDS_CONFIG = 1,
    MFIO_START_OF_SYMBOLS_IN_TRACE = 2,
    MFIO_START_OF_CODE_IN_TRACE = 3,
    MFIO_START_OF_TDR = 4,
    MFIO_START_OF_MTSC = 5,
} mfio_section_et;

// Marker line of a section (without line feed); null for MFIO_START_OF_UNDEFINED and values
// outside the set.
const char* mfio_section_marker(mfio_section_et section);

// Register lines the reader accepts; one more refuses the file (the record holds 1500
// registers, the records the libraries build at most 1499).
constexpr uint32_t MFIO_MAX_NUM_REG_LINES = ORVO_MCDSC_MAX_NUM_REG - 1;
// The header reader takes at most this many bytes (a ".mcdsc" file, the head of a ".mcds"
// file up to its first section marker); a longer header refuses the file. A writer writes
// fewer than 130000: six header lines, the empty line, the configuration marker and at most
// 1450 register lines of 83 bytes. Even 1499 register lines that each fill a whole piece
// leave more than 600 KiB for lines of other tools. The bound ends the reading of an endless
// stream (a device, a pipe), also of one endless line.
constexpr uint32_t MFIO_MAX_HEADER_BYTES = 1048576;
// The reader's text for such a header (mfio_header_fault_st, line 0).
extern const char* const MFIO_TXT_HEADER_TOO_LARGE;

// Scanning of the text lines: white space as the scanning functions of the C library skip
// it, and the value of a hexadecimal digit (-1 for any other character).
bool mfio_is_blank(char c);
void mfio_skip_blanks(const char*& p);
int mfio_hex_digit(char c);
// Blanks, then a hexadecimal number of any length with an optional "0x" before it; false, p
// unchanged, when there is no digit or the value needs more than 32 bits.
bool mfio_scan_hex32(const char*& p, uint32_t* value);

// A bound on what a stream opened with mfio_fopen_read gives: no byte behind max_bytes from
// the start of the file. It belongs to the caller and must outlive the stream.
struct mfio_read_bound_st {
    uint64_t max_bytes = UINT64_MAX;
    // The file holds more than max_bytes: the stream failed at the bound and fails from then
    // on, also after a seek.
    bool exceeded = false;
    // The size of a regular file when it was opened (0 for any other file): what a reader may
    // expect to take, for the size of its buffers; no bound (the file may change meanwhile).
    uint64_t regular_file_bytes = 0;
    // A signal ended a wait: the open of a named pipe without writer (null), or a read that
    // waited for a writer's bytes (the stream failed, and fails from then on). The caller
    // refuses the file with MFIO_TXT_WAIT_ENDED.
    bool interrupted = false;
};
// Opens a file for reading under its name as it stands, as every reader of the libraries does:
// a named pipe waits in the open until a writer comes, as with any other reader, and every read
// goes through the stream's own read function, so that a read error shows in the stream's error
// flag, apart from the end of the file. A signal whose handler the host installed without
// SA_RESTART ends such a wait, in the open or in a read, as it ends the host's own blocking
// calls: the host ends a wait that way, and nothing else interrupts a read of a file (with a
// bound, interrupted tells it). With a bound, a regular file larger than bound->max_bytes is not
// opened (null, exceeded set), and a read behind that many bytes (a file that grows, a device, a
// pipe) fails with the stream's error flag and sets exceeded. Null when the file cannot be
// opened (a folder opens; reading it fails), with errno ENOMEM when memory ran short.
FILE* mfio_fopen_read(const char* filename, mfio_read_bound_st* bound = nullptr);
// The text of a load that a signal ended while it waited for its file.
extern const char* const MFIO_TXT_WAIT_ENDED;

// Line printers: each writes one line (the recording time two). Write errors are left in
// the stream's error flag for the caller.
void mfio_print_mcds_device_type(FILE* fd, uint32_t mcds_device_type);
// Nothing for ORVO_CRSV_HOT, nor for a variant without text (see mfio_crsv_text).
void mfio_print_crsv_used(FILE* fd, orvo_crsv_et crsv);
void mfio_print_mcds_device_used(FILE* fd, uint32_t device_type, bool is_a1g_ed);
// A null tool text is written empty.
void mfio_print_mcds_tool_used(FILE* fd, const char* tool_name_ver);
// Frequency in Hz, written in MHz (independent of the host's locale) with one decimal where
// that reads back (mfio_frequency_hz) to the same frequency, else with the decimals it needs.
void mfio_print_mcds_frequency(FILE* fd, float mcds_frequency);
// The clock in Hz of a frequency line's value in MHz, as the model holds it (the nearest
// float), for every loader of both libraries: 0 (no clock) for a value the model does not take
// (10 MHz or less, negative, not finite, beyond a float). Every clock the model takes, written
// by mfio_print_mcds_frequency, reads back to itself.
float mfio_frequency_hz(double mcds_frequency_mhz);
// Date and time lines in local time (the zone's rule for daylight saving of that date, as the
// reader takes them); nothing for 0, a time localtime_r cannot convert, or a year beyond 9999
// (a date the reader does not take). Both times of the hour that repeats when summer time ends
// are written as the same texts, which the reader reads as the first.
void mfio_print_recording_time(FILE* fd, int64_t time64);
// One register line; a null name is written empty, a longer one cut to 64 characters.
void mfio_print_config_reg(FILE* fd, uint32_t addr, uint32_t value, const char* name);

// Text of the variant line; null for ORVO_CRSV_HOT (no line), ORVO_CRSV_CLEANUP and values
// outside the set.
const char* mfio_crsv_text(orvo_crsv_et crsv);

// A line the reader refused: what is wrong with it (a constant text) and its line number from
// 1. Line 0 for the header as a whole: what is then MFIO_TXT_HEADER_TOO_LARGE. What is null
// when the reader refused no line.
struct mfio_header_fault_st {
    const char* what;
    uint32_t line;
};
// The text both libraries give for it in a ".mcdsc" file: "<what> in line <n> of MCDS config
// file", or what alone for line 0, written into text (size bytes, always terminated).
void mfio_header_fault_text(const mfio_header_fault_st& fault, char* text, size_t size);

// What the header reader finds wrong with a line (besides the line faults of CMfioLineReader).
extern const char* const MFIO_TXT_REG_UNALIGNED;
extern const char* const MFIO_TXT_TOO_MANY_REGS;
extern const char* const MFIO_TXT_DEVICE_USED_WIDE;
extern const char* const MFIO_TXT_DEVICE_USED_NOT_HEX;
extern const char* const MFIO_TXT_FREQUENCY_NOT_NUMBER;
// The reader's fault (line 0) when it had no memory for a line: the callers answer their own
// text for want of memory.
extern const char* const MFIO_TXT_NO_MEMORY;

// Reads header and register lines, each taken whole (CMfioLineReader), from the stream's
// position up to and including the first section marker ("START_OF_SYMBOLS_IN_TRACE",
// "START_OF_CODE_IN_TRACE", "START_OF_TDR", "START_OF_MTSC") or to the end of the file, and
// answers the section that follows. Fills *mcdsc completely: MCDS device (0x0BADBAD0 when
// none), device type ("McdsDeviceUsed", else the generic code of "McdsDevice", else 0), start
// variant (HOT by default), the register lines compacted (vsi = num_reg). *mcds_frequency_mhz
// gets the frequency in MHz as written (a sign allowed; 0 when absent, not finite or beyond a
// double: mfio_frequency_hz judges the clock), *recording_time64 the recording time in seconds
// (0 when absent or invalid; the same texts give the same time, whatever the process read
// before: the repeated hour at the end of summer time reads as its first time, a time the
// clock skips at its start with the offset before the skip). Blanks in front of a line, and a
// byte order mark in front of the first, are passed over.
// A register line starts with a hexadecimal number of at most 32 bits (leading zeros allowed)
// that ends at a blank, and blanks and a hexadecimal digit follow: the value, read whole (a
// "0x" and leading zeros allowed) up to a blank or the line's end. Any other line that is not
// a key of the writer's is another tool's and is passed over (a first number wider than 32
// bits, such as a time stamp or a commit hash, among them). The file is refused, naming the
// line in *fault (when given), for: a register address that is not a multiple of 4, a value
// wider than 32 bits or one that runs into another character, more than
// MFIO_MAX_NUM_REG_LINES register lines, a "McdsDeviceUsed" or "McdsFrequencyMHz" value that
// is not one whole number, and a line fault (a NUL byte, a carriage return inside a line); the
// header as a whole (line 0) for more than MFIO_MAX_HEADER_BYTES bytes without section marker.
// A refused file, and one whose stream failed, answer 0 registers, device type 0 and section
// 0; the stream's error flag tells the caller about a read error. reg_lines (when given, room
// for MFIO_MAX_NUM_REG_LINES)
// gets the line number of each register in the record. Touches no global.
// other_line (when given) judges each line that is neither a register line nor a key of the
// writer's, the line that ends the header at its marker among them: a text it answers refuses
// the file, naming the line (a ".mcds" head: lines of its own sections that would be passed
// over). A ".mcdsc" file passes every such line over.
class CMfioLineReader;
typedef const char* (*mfio_line_judge_ft)(const char* line);
mfio_section_et mfio_analyze_header(CMfioLineReader& lines, orvo_mcdsc_st* mcdsc, double* mcds_frequency_mhz,
                                    int64_t* recording_time64, mfio_header_fault_st* fault = nullptr,
                                    uint32_t* reg_lines = nullptr, mfio_line_judge_ft other_line = nullptr);
// The same over a stream of its own from its position on (line 1 there).
mfio_section_et mfio_analyze_header(FILE* fd, orvo_mcdsc_st* mcdsc, double* mcds_frequency_mhz,
                                    int64_t* recording_time64, mfio_header_fault_st* fault = nullptr,
                                    uint32_t* reg_lines = nullptr);

// Device type of an analysed header for the callers: 0 when the record names no device, a
// device without descriptor or a device without trace unit (MCDS version 0).
uint32_t mfio_header_device_type(const orvo_mcdsc_st* mcdsc);
