/*
 * Raw trace file reader: fills a byte buffer with the contents of a trace
 * memory read from a dump file. The layout of the dump (raw bytes, the
 * record file's own text form, PLS, LAU with four or eight words a line, two
 * KVX_SIM forms) is recognised from the file itself.
 */
#ifndef MCDS_RAW_FILE_READER_H
#define MCDS_RAW_FILE_READER_H

#include <cstdint>
#include <cstdio>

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

/*
 * Reads the dump that begins at the current position of tdr_file into tdr
 * (room for n_bytes bytes). Never stores more than n_bytes bytes: a dump with
 * more content is cut at n_bytes. *n_bytes_ok gets the number of bytes stored,
 * *start_addr the trace memory address of the first stored byte (PLS and LAU
 * dumps), 0 for raw bytes, MRFR_START_ADDR_NONE otherwise.
 */
void mcds_raw_file_reader(FILE* tdr_file, uint8_t* tdr, uint32_t n_bytes, uint32_t* n_bytes_ok,
                          uint32_t* start_addr);

/* Layout detection and the per-layout readers behind mcds_raw_file_reader. */
mrfr_tft_et mrfr_get_file_type(FILE* tdr_file);
void mrfr_read_ASCII_STD(FILE* tdr_file, uint8_t* tdr, uint32_t n_bytes, uint32_t* n_bytes_ok,
                         uint32_t* start_addr);
void mrfr_read_ASCII_KVX_SIM0(FILE* tdr_file, uint8_t* tdr, uint32_t n_bytes, uint32_t* n_bytes_ok,
                              uint32_t* start_addr);
void mrfr_read_ASCII_KVX_SIM1(FILE* tdr_file, uint8_t* tdr, uint32_t n_bytes, uint32_t* n_bytes_ok,
                              uint32_t* start_addr);
void mrfr_read_ASCII_PLS(FILE* tdr_file, uint8_t* tdr, uint32_t n_bytes, uint32_t* n_bytes_ok,
                         uint32_t* start_addr);
void mrfr_read_ASCII_LAU(FILE* tdr_file, mrfr_tft_et tdr_file_type, uint8_t* tdr, uint32_t n_bytes,
                         uint32_t* n_bytes_ok, uint32_t* start_addr);
void mrfr_read_BINARY(FILE* tdr_file, uint8_t* tdr, uint32_t n_bytes, uint32_t* n_bytes_ok,
                      uint32_t* start_addr);

#endif /* MCDS_RAW_FILE_READER_H */
