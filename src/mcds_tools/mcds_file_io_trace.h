// Trace record files (".mcds"): the sections behind the head (the head is the ".mcdsc"
// header with the MCDS frequency and the NO_FRILLS register lines, mcds_file_io_mcr.h).
// Decoder library only.
//
//   <empty line>
//   START_OF_SYMBOLS_IN_TRACE                                   (with symbols and code)
//   CS@80000100  120 main                                       one line per code symbol
//   <empty line>                                                before the first data symbol
//   DS@70000010    4 counter                                    one line per data symbol
//   <empty line>
//   START_OF_CODE_IN_TRACE                                      (with symbols and code)
//              31    28 27    24 ...  3     0                   the ruler
//   C@A0000100 <word 7> <word 6> ... <word 0>                   32 bytes of device code
//   C@A0000100 <word 7> ... <word 0>  ELF FFFFFFFF 80000100     32 bytes of program-image code
//   <empty line>
//   TRACE_DATA_BINARY                                           (binary trace only)
//   <empty line>
//   START_OF_TDR or START_OF_MTSC                               (always)
//   the trace bytes to the end of the file, binary or as text lines
//
// A code line read from right to left gives the block's bytes from the lowest address up:
// word i is the little-endian value of bytes 4i to 4i+3. Every block lies at its device-access
// address (the device memory cache's: segment 8 as A, a CPU's local scratchpad at its global
// address). A block of program-image code carries the mask of the bytes that lie inside the
// image (bit i: byte i; the others are written as 0) and, when the image holds it at another
// address, that address: this library's reader gives the block back to the image there.
// A reader that does not know the mark takes the block as device code, where a device-access
// lookup finds it.
//
// A text trace line holds 32 bytes, the last one first, then its suffix: the byte offset
// ("  %4.4X"), or in the block layout "  MTSC  <block>" on the first and "  qline <block>" on
// the last line of each block.
#pragma once

#include <cstdint>
#include <cstdio>

#include "mcds_control.h"
#include "mcds_file_io_basic.h"

class CMcdsDeviceModel;
class CMfioLineReader;

// A ".mcds" file larger than this is refused before it is read (a regular file), or when the
// reading gets there (a file that grows, a device, a pipe). What a writer writes: a head of
// fewer than 130000 bytes, at most 20 MiB of trace (binary, or as text at most 655360 lines
// of 110 bytes, 69 MiB), and the symbols and code the decoding used. Those have no bound of
// their own, but more than 950 MiB are left for them: a code line takes at most 106 bytes for
// 32 bytes of code, and a symbol line at most 150 bytes, so that half of it holds the code
// lines of some 140 MiB of code (several times the program memory of any of these devices)
// and the other half more than three million symbols.
constexpr uint64_t MFIO_MAX_MCDS_FILE_BYTES = uint64_t{1} << 30;

// The ruler line above the code lines (with its line feed).
extern const char* const MFIO_CODE_RULER;
// The line in front of the marker of a binary trace section (without line feed).
extern const char* const MFIO_BINARY_TRACE_LINE;
// The tag behind the words of a code line of program-image code, followed by the mask.
constexpr const char* MFIO_CODE_IMAGE_TAG = "ELF";
// Texts of the section readers.
extern const char* const MFIO_TXT_SYMBOLS_SECTION;
extern const char* const MFIO_TXT_CODE_SECTION;
extern const char* const MFIO_TXT_NO_TRACE_DATA;
extern const char* const MFIO_TXT_READ_FAILED;
extern const char* const MFIO_TXT_MARKER_DAMAGED;
extern const char* const MFIO_TXT_SECTION_LINE_IN_HEAD;

// The symbols section: marker, the code symbols and then the data symbols the device model
// lists as used in the trace (entries without a name are left out).
void mfio_write_symbols_in_trace(FILE* fd, CMcdsDeviceModel* device_model);
// The code section: marker, ruler, one line per 32-byte block of device code and per block of
// program-image code the decoding used (the device model's record), ascending.
void mfio_write_code_in_trace(FILE* fd, CMcdsDeviceModel* device_model);
// The trace section: with print_start_of the marker of the layout (tdf MCTRL_TDF_TDR or
// MCTRL_TDF_MTSC), in front of binary bytes the line that says so, then the bytes, binary or
// as text lines. A last line shorter than 32
// bytes is completed with zero bytes in the text form (the bytes behind the trace are never
// read).
void mfio_write_trace_data(FILE* fd, const uint8_t* trace_data, uint32_t num_bytes, mctrl_trace_data_format_et tdf,
                           bool print_start_of, bool ascii_not_binary);

// Section readers, entered behind the marker line of their section (*next_section names it),
// over the line reader that read the file up to there: each line is taken whole or refuses the
// file. They read to the next section marker (a line that holds it, not a symbol or code line:
// the trace's, or the other section's while it may still come) and answer null with that
// section in *next_section, or a text: what is wrong with a line (MFIO_TXT_SYMBOLS_SECTION,
// MFIO_TXT_CODE_SECTION, or the line reader's fault: a NUL byte, a carriage return without
// line feed, a line longer than the reader takes), with that line's number in *line;
// MFIO_TXT_NO_TRACE_DATA when the file ends inside the section and MFIO_TXT_READ_FAILED when
// the stream fails, both with *line 0. A section line may stand behind blanks, and the letters
// of its prefix may be of either case. A line whose first word has the shape of a section
// line's (it holds an '@', or ends in 8 hexadecimal digits behind a character that is no
// digit) but not the section's prefix is refused: a line damaged in its first characters, or
// one of the other section. A marker line damaged (mfio_marker_damaged) is refused with
// MFIO_TXT_MARKER_DAMAGED. Other lines (empty lines, the ruler, lines of other tools) are
// passed over.
//   Symbols: a line that starts with "CS@" or "DS@" is a symbol line and must be whole: the
//   address and the size, 1 to 8 hexadecimal digits each, a range that ends at 0xFFFFFFFF at
//   the latest, and the name up to the first blank (at most MFIO_SYMBOL_NAME_MAX characters; a
//   longer one is refused, not cut), each behind blanks; text behind the name is passed over.
//   Code: a line that starts with "C@" is a code line and must be whole: the address and the
//   words 7 down to 0, exactly 8 hexadecimal digits each as the writer writes them (the address
//   a multiple of 32), then nothing, or "ELF", the mask and optionally the image's address
//   (exactly 8 digits each, the address a multiple of 32), which make the block program-image
//   code at that address (else at the line's). A line that holds the 8 words of 8 digits behind
//   another first word is a code line whose prefix is damaged, and refused.
constexpr uint32_t MFIO_SYMBOL_NAME_MAX = 255;
const char* mfio_read_symbols_in_trace(CMfioLineReader& lines, CMcdsDeviceModel* device_model,
                                       mfio_section_et* next_section, uint32_t* line = nullptr,
                                       bool code_may_follow = true);
const char* mfio_read_code_in_trace(CMfioLineReader& lines, CMcdsDeviceModel* device_model,
                                    mfio_section_et* next_section, uint32_t* line = nullptr,
                                    bool symbols_may_follow = true);

// Whether the marker line of `section` the line reader read last follows the line that says the
// trace is binary and an empty line, as this library writes them.
bool mfio_trace_marked_binary(const CMfioLineReader& lines, mfio_section_et section);
// Whether the lines in front of the trace, read last, are those that mark a binary trace but
// damaged (the line that says so right before the marker line or with another line between, a
// marker line with other text): read unmarked, a binary trace would go to the dump reader,
// which may take its bytes for a text dump. *line gets the damaged line (the line between, or
// the marker line).
bool mfio_trace_mark_damaged(const CMfioLineReader& lines, mfio_section_et section, uint32_t* line);

// The marker lines of the text part of a ".mcds" file (the section markers and the line that
// marks a binary trace) stand alone in their lines: whatever an editor or a damaged byte glued
// to them, or a marker damaged in one place, would take a section, or the first lines of one,
// out of the file without a word. True for a line that holds a marker with other text behind
// the last one (text in front of a section marker is allowed, as the readers find a marker
// anywhere in a line), a line that holds the binary trace's line with anything else, and a line
// without marker whose text (blanks around it left out) is a marker but for one character
// changed, added or lost, or in another case, or a marker's start or end of at least half its
// length (the two pieces of a marker one of whose characters became a line feed).
bool mfio_marker_damaged(const char* line);
// The judge of the lines the header reader passes over in the head of a ".mcds" file
// (mfio_analyze_header): a symbol or code line (its prefix as the section readers take it),
// whose section's marker is damaged or lost, gives MFIO_TXT_SECTION_LINE_IN_HEAD; a damaged
// marker line MFIO_TXT_MARKER_DAMAGED; every other line is another tool's (null).
const char* mfio_mcds_head_line(const char* line);
