/*
 * Raw trace file reader: fills a byte buffer with the contents of a trace
 * memory read from a dump. The layout of the dump (raw bytes, the record
 * file's own text form, PLS, LAU with four or eight words a line, two KVX_SIM
 * forms) is recognised from the dump itself, without going back in the stream:
 * a dump read through a pipe gives what the same dump in a regular file gives.
 *
 * Text lines are read with the one line reader of the libraries
 * (CMfioLineReader): a line is taken whole or the dump is refused, naming the
 * line (a NUL byte, a carriage return without line feed, a line longer than
 * MFIO_MAX_SECTION_LINE, and in the record file's own text form a data line
 * that is not 32 bytes of two digits, or a line of that form whose first item
 * is damaged).
 */
#ifndef MCDS_RAW_FILE_READER_H
#define MCDS_RAW_FILE_READER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CMfioLineReader;

/* Layout of a dump. */
typedef enum _mrfr_tft_et : uint32_t {
    MRFR_TFT_ERROR = 0,             /* not yet determined (inside the detection only) */
    MRFR_TFT_ASCII_KVX_SIM0 = 0x50, /* "EMEM dump:" lines among other lines, 32 bytes a line */
    MRFR_TFT_ASCII_KVX_SIM1 = 0x51, /* frames between "#SOF" and "#EOF", 2 bytes a line */
    MRFR_TFT_ASCII_STD = 0xA0,      /* record file text form, 32 bytes a line */
    MRFR_TFT_ASCII_PLS = 0xA1,      /* address and four 32-bit words a line */
    MRFR_TFT_ASCII_LAU_4W = 0xA4,   /* address, marker and four 32-bit words a line */
    MRFR_TFT_ASCII_LAU_8W = 0xA8,   /* address, marker and eight 32-bit words a line */
    MRFR_TFT_BINARY = 0xB0          /* raw bytes */
} mrfr_tft_et;

/* Start address reported when the dump does not give one. */
constexpr uint32_t MRFR_START_ADDR_NONE = 0xEEEEEEEEu;

/* How a reading ended. */
typedef enum _mrfr_result_et : uint32_t {
    MRFR_RESULT_OK = 0,          /* the dump was read (to its end, or until the buffer was full) */
    MRFR_RESULT_REFUSED = 1,     /* a line the reader does not take: see the fault */
    MRFR_RESULT_READ_FAILED = 2, /* the stream failed: a read error, or a bounded stream at its bound */
    MRFR_RESULT_NO_MEMORY = 3    /* the buffer could not grow */
} mrfr_result_et;

/* Where a reader stores the bytes: a buffer from malloc, which the reader grows with realloc as
   the bytes come, never beyond max bytes (data may move; the caller frees it, also after a
   failure). A buffer of max bytes from the start is never moved. */
struct mrfr_out_st {
    uint8_t* data;
    uint32_t size;     /* bytes stored */
    uint32_t capacity; /* bytes allocated */
    uint32_t max;      /* bytes the reader stores at most */
};

/* The line that refused a dump: what is wrong with it (a constant text) and its number, counted
   as the caller counts the lines of its file. */
struct mrfr_fault_st {
    const char* what;
    uint32_t line;
};

/* What a data line of the record file's text form can have wrong. */
extern const char* const MRFR_TXT_STD_SHORT;
extern const char* const MRFR_TXT_STD_NOT_HEX;
extern const char* const MRFR_TXT_STD_WIDE;
extern const char* const MRFR_TXT_STD_ONE_DIGIT;

/*
 * Reads the dump that begins at the current position of tdr_file, whose
 * first line is line first_line of the caller's file, into out (from its size
 * 0 on). Never stores more than out->max bytes: a dump with more content is cut
 * there. out->size gets the number of bytes stored, *start_addr the trace
 * memory address of the first stored byte (PLS and LAU dumps), 0 for raw
 * bytes, MRFR_START_ADDR_NONE otherwise. A refused dump sets *fault (when
 * given). The stream is read forward only.
 *
 * The layout is told by the first line (the record file's text form, PLS,
 * LAU; lines of blanks in front of it tell nothing and are passed over), which
 * the reader of these layouts then reads on from the stream; only when the
 * first line tells nothing are the lines behind it searched (KVX_SIM0,
 * KVX_SIM1), which takes the rest of the dump into memory: to its end once a
 * "#SOF" line is seen, otherwise to its end or to max(out->max,
 * MRFR_SEARCH_MIN_BYTES) + 1 bytes. Without a tag, the dump is the record
 * file's text form when its first line, or the line behind it, is one of that
 * form damaged (its reader then names the damage), else raw bytes.
 */
constexpr uint32_t MRFR_SEARCH_MIN_BYTES = 1u << 20;
mrfr_result_et mcds_raw_file_reader(FILE* tdr_file, uint32_t first_line, mrfr_out_st* out, uint32_t* start_addr,
                                    mrfr_fault_st* fault = nullptr);

/*
 * The layout of the dump held in [data, data + size) as the reader above
 * tells it, and in *begin the offset its reader begins at (behind a LAU
 * ruler line, at the first KVX_SIM0 line, else 0).
 */
mrfr_tft_et mrfr_get_file_type(const char* data, size_t size, size_t* begin);

/* The per-layout readers behind mcds_raw_file_reader, over the lines from where
   the layout's reading begins; the bytes stored and the result as above. */
mrfr_result_et mrfr_read_ASCII_STD(CMfioLineReader& lines, mrfr_out_st* out, uint32_t* start_addr,
                                   mrfr_fault_st* fault = nullptr);
mrfr_result_et mrfr_read_ASCII_KVX_SIM0(CMfioLineReader& lines, mrfr_out_st* out, uint32_t* start_addr,
                                        mrfr_fault_st* fault = nullptr);
mrfr_result_et mrfr_read_ASCII_KVX_SIM1(CMfioLineReader& lines, mrfr_out_st* out, uint32_t* start_addr,
                                        mrfr_fault_st* fault = nullptr);
mrfr_result_et mrfr_read_ASCII_PLS(CMfioLineReader& lines, mrfr_out_st* out, uint32_t* start_addr,
                                   mrfr_fault_st* fault = nullptr);
mrfr_result_et mrfr_read_ASCII_LAU(CMfioLineReader& lines, mrfr_tft_et tdr_file_type, mrfr_out_st* out,
                                   uint32_t* start_addr, mrfr_fault_st* fault = nullptr);
/* Raw bytes from the stream's position, up to out->max. */
mrfr_result_et mrfr_read_BINARY(FILE* tdr_file, mrfr_out_st* out, uint32_t* start_addr);

#endif /* MCDS_RAW_FILE_READER_H */
