/*
 * Raw trace file reader.
 *
 * Text dumps are read line by line. Every line is read with a bounded read of
 * the layout's piece size; a line longer than that is examined in its first
 * piece and the rest of it is skipped. Items are scanned as hexadecimal into
 * unsigned variables that start at zero, so an item missing from a short line
 * stores 0. Nothing is ever stored beyond n_bytes bytes.
 */
#include "mcds_raw_file_reader.h"

#include <cstring>

namespace {

/* Piece sizes of the bounded line reads (characters, line end included). */
constexpr uint32_t MRFR_PIECE_DETECT = 1022;
constexpr uint32_t MRFR_PIECE_TEXT = 254;
constexpr uint32_t MRFR_PIECE_PLS = 126;

/* Longest line (line end included) that is still taken as a LAU ruler line. */
constexpr uint32_t MRFR_RULER_8W_MAX_LINE = 87;
constexpr uint32_t MRFR_RULER_4W_MAX_LINE = 53;

constexpr char MRFR_RULER_8W[] =
    "_____address|________0________4________8________C________0________4________8________C";
constexpr size_t MRFR_RULER_8W_LEN = sizeof(MRFR_RULER_8W) - 1;
constexpr size_t MRFR_RULER_4W_LEN = 49;
static_assert(MRFR_RULER_8W_LEN == 85, "8-word ruler is 85 characters");

constexpr char MRFR_TAG_KVX_SIM0_DETECT[] = "KVX_MCDS_MCDS MON: EMEM dump:";
constexpr char MRFR_TAG_KVX_SIM0[] = "EMEM dump:";
constexpr char MRFR_TAG_SOF[] = "#SOF";

constexpr uint32_t MRFR_LINE_BYTES = 32;         /* STD, KVX_SIM0 */
constexpr uint32_t MRFR_KVX_SIM1_BLOCK = 1024;   /* bytes of one KVX_SIM1 block */
constexpr uint32_t MRFR_KVX_SIM1_BLOCKS = 4;     /* blocks of one KVX_SIM1 frame */
constexpr uint32_t MRFR_KVX_SIM1_TRAILER = 2;    /* lines behind every block, not read */

#define MRFR_FMT_STD4 "%2X %2X %2X %2X "
#define MRFR_FMT_STD MRFR_FMT_STD4 MRFR_FMT_STD4 MRFR_FMT_STD4 MRFR_FMT_STD4 \
                     MRFR_FMT_STD4 MRFR_FMT_STD4 MRFR_FMT_STD4 MRFR_FMT_STD4
#define MRFR_FMT_PLS "0x%8X %8X %8X %8X %8X"
#define MRFR_FMT_LAU_WORDS "%8X|%c%8X %8X %8X %8X %8X %8X %8X %8X"
#define MRFR_FMT_LAU ":" MRFR_FMT_LAU_WORDS
#define MRFR_FMT_KVX_SIM1 "%2X %2X"

/*
 * Reads one line into buf: at most piece characters are kept (buf needs
 * piece + 1 bytes), the rest of a longer line is read and dropped.
 * *line_len gets the length of the whole line, line end included.
 * Returns false at the end of the file when nothing was left to read.
 */
bool mrfr_read_line(FILE* f, char* buf, uint32_t piece, uint32_t* line_len = nullptr)
{
    uint32_t kept = 0;
    uint32_t total = 0;
    int c;
    while ((c = getc(f)) != EOF) {
        if (kept < piece) buf[kept++] = static_cast<char>(c);
        if (total < UINT32_MAX) ++total;
        if (c == '\n') break;
    }
    buf[kept] = '\0';
    if (line_len != nullptr) *line_len = total;
    return total > 0;
}

/* Scans the 32 items of a STD line; v receives them in file order. */
int mrfr_scan_std(const char* s, unsigned int v[32])
{
    return sscanf(s, MRFR_FMT_STD, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                  &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18],
                  &v[19], &v[20], &v[21], &v[22], &v[23], &v[24], &v[25], &v[26], &v[27], &v[28],
                  &v[29], &v[30], &v[31]);
}

/* Scans a LAU line from the text behind its ":" (fmt with or without the ":"). */
int mrfr_scan_lau(const char* s, bool with_colon, unsigned int* addr, char* marker,
                  unsigned int w[8])
{
    if (with_colon)
        return sscanf(s, MRFR_FMT_LAU, addr, marker, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5],
                      &w[6], &w[7]);
    return sscanf(s, MRFR_FMT_LAU_WORDS, addr, marker, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5],
                  &w[6], &w[7]);
}

/*
 * Appends n bytes behind the bytes stored so far, as many as the buffer has
 * room for. Returns true while the buffer has room left for more.
 */
bool mrfr_store(uint8_t* tdr, uint32_t n_bytes, uint32_t* n_bytes_ok, const uint8_t* src,
                uint32_t n)
{
    const uint32_t room = n_bytes - *n_bytes_ok;
    const uint32_t k = n < room ? n : room;
    if (k > 0) memcpy(tdr + *n_bytes_ok, src, k);
    *n_bytes_ok += k;
    return *n_bytes_ok < n_bytes;
}

/* Stores one STD or KVX_SIM0 line: the first item is the highest byte of the line. */
bool mrfr_store_reversed_line(const unsigned int v[32], uint8_t* tdr, uint32_t n_bytes,
                              uint32_t* n_bytes_ok)
{
    uint8_t b[MRFR_LINE_BYTES];
    for (uint32_t i = 0; i < MRFR_LINE_BYTES; ++i)
        b[MRFR_LINE_BYTES - 1 - i] = static_cast<uint8_t>(v[i]);
    return mrfr_store(tdr, n_bytes, n_bytes_ok, b, MRFR_LINE_BYTES);
}

/* Stores 32-bit words least significant byte first. */
bool mrfr_store_words(const unsigned int* w, uint32_t num_words, uint8_t* tdr, uint32_t n_bytes,
                      uint32_t* n_bytes_ok)
{
    uint8_t b[32];
    for (uint32_t i = 0; i < num_words; ++i) {
        b[4 * i + 0] = static_cast<uint8_t>(w[i]);
        b[4 * i + 1] = static_cast<uint8_t>(w[i] >> 8);
        b[4 * i + 2] = static_cast<uint8_t>(w[i] >> 16);
        b[4 * i + 3] = static_cast<uint8_t>(w[i] >> 24);
    }
    return mrfr_store(tdr, n_bytes, n_bytes_ok, b, 4 * num_words);
}

void mrfr_seek(FILE* f, long pos)
{
    (void)fseek(f, pos, SEEK_SET);
}

}  // namespace

mrfr_tft_et mrfr_get_file_type(FILE* tdr_file)
{
    const long p = ftell(tdr_file);
    if (p < 0) return MRFR_TFT_BINARY; /* no way back to the start: take the bytes as they come */

    char line[MRFR_PIECE_DETECT + 1];
    uint32_t len = 0;
    if (mrfr_read_line(tdr_file, line, MRFR_PIECE_DETECT, &len)) {
        unsigned int v[32] = {};
        if (mrfr_scan_std(line, v) == 32) {
            mrfr_seek(tdr_file, p);
            return MRFR_TFT_ASCII_STD;
        }
        unsigned int a = 0, w0 = 0, w1 = 0, w2 = 0, w3 = 0;
        if (sscanf(line, MRFR_FMT_PLS, &a, &w0, &w1, &w2, &w3) == 5) {
            mrfr_seek(tdr_file, p);
            return MRFR_TFT_ASCII_PLS;
        }
        if (strncmp(line, MRFR_RULER_8W, MRFR_RULER_8W_LEN) == 0) {
            if (len <= MRFR_RULER_8W_MAX_LINE) return MRFR_TFT_ASCII_LAU_8W;
            /* too long for a ruler line: search on behind it */
        } else if (strncmp(line, MRFR_RULER_8W, MRFR_RULER_4W_LEN) == 0) {
            if (len <= MRFR_RULER_4W_MAX_LINE) return MRFR_TFT_ASCII_LAU_4W;
        } else {
            mrfr_seek(tdr_file, p);
            if (strncmp(line, "EEC:", 4) == 0 || strncmp(line, "  D:", 4) == 0) {
                unsigned int addr = 0;
                char marker = 0;
                unsigned int w[8] = {};
                const int n = mrfr_scan_lau(line + 4, false, &addr, &marker, w);
                if (n == 10) return MRFR_TFT_ASCII_LAU_8W;
                if (n == 6) return MRFR_TFT_ASCII_LAU_4W;
            }
        }
    }

    /* KVX_SIM0: a log with tagged lines; the reader starts at the first of them. */
    for (;;) {
        const long at = ftell(tdr_file);
        if (!mrfr_read_line(tdr_file, line, MRFR_PIECE_DETECT)) break;
        if (strstr(line, MRFR_TAG_KVX_SIM0_DETECT) != nullptr && at >= 0) {
            mrfr_seek(tdr_file, at);
            return MRFR_TFT_ASCII_KVX_SIM0;
        }
    }
    mrfr_seek(tdr_file, p);

    /* KVX_SIM1: frames opened by "#SOF". */
    bool sof = false;
    while (!sof && mrfr_read_line(tdr_file, line, MRFR_PIECE_DETECT))
        sof = strstr(line, MRFR_TAG_SOF) != nullptr;
    mrfr_seek(tdr_file, p);
    return sof ? MRFR_TFT_ASCII_KVX_SIM1 : MRFR_TFT_BINARY;
}

void mrfr_read_ASCII_STD(FILE* tdr_file, uint8_t* tdr, uint32_t n_bytes, uint32_t* n_bytes_ok,
                         uint32_t* start_addr)
{
    (void)start_addr;
    *n_bytes_ok = 0;
    if (*n_bytes_ok >= n_bytes) return;
    char line[MRFR_PIECE_TEXT + 1];
    while (mrfr_read_line(tdr_file, line, MRFR_PIECE_TEXT)) {
        unsigned int v[32] = {};
        if (mrfr_scan_std(line, v) < 1) continue;
        if (!mrfr_store_reversed_line(v, tdr, n_bytes, n_bytes_ok)) break;
    }
}

void mrfr_read_ASCII_KVX_SIM0(FILE* tdr_file, uint8_t* tdr, uint32_t n_bytes, uint32_t* n_bytes_ok,
                              uint32_t* start_addr)
{
    (void)start_addr;
    *n_bytes_ok = 0;
    if (*n_bytes_ok >= n_bytes) return;
    char line[MRFR_PIECE_TEXT + 1];
    while (mrfr_read_line(tdr_file, line, MRFR_PIECE_TEXT)) {
        const char* tag = strstr(line, MRFR_TAG_KVX_SIM0);
        if (tag == nullptr) continue;
        unsigned int v[32] = {};
        if (mrfr_scan_std(tag + sizeof(MRFR_TAG_KVX_SIM0) - 1, v) < 1) continue;
        if (!mrfr_store_reversed_line(v, tdr, n_bytes, n_bytes_ok)) break;
    }
}

void mrfr_read_ASCII_KVX_SIM1(FILE* tdr_file, uint8_t* tdr, uint32_t n_bytes, uint32_t* n_bytes_ok,
                              uint32_t* start_addr)
{
    (void)start_addr;
    *n_bytes_ok = 0;
    if (*n_bytes_ok >= n_bytes) return;
    char line[MRFR_PIECE_TEXT + 1];
    bool at_frame = false; /* the line just read opened a frame */
    for (;;) {
        while (!at_frame) {
            if (!mrfr_read_line(tdr_file, line, MRFR_PIECE_TEXT)) return;
            at_frame = strstr(line, MRFR_TAG_SOF) != nullptr;
        }
        at_frame = false;
        for (uint32_t blk = 0; blk < MRFR_KVX_SIM1_BLOCKS; ++blk) {
            uint32_t got = 0;
            while (got < MRFR_KVX_SIM1_BLOCK) {
                if (!mrfr_read_line(tdr_file, line, MRFR_PIECE_TEXT)) return;
                unsigned int a = 0, b = 0;
                if (sscanf(line, MRFR_FMT_KVX_SIM1, &a, &b) < 1) continue;
                const uint8_t two[2] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b)};
                got += 2;
                if (!mrfr_store(tdr, n_bytes, n_bytes_ok, two, 2)) return;
            }
            for (uint32_t i = 0; i < MRFR_KVX_SIM1_TRAILER; ++i)
                if (!mrfr_read_line(tdr_file, line, MRFR_PIECE_TEXT)) return;
        }
        /* The line behind the fourth block closes the frame ("#EOF"); a frame
           opened there instead is taken as the next one. */
        if (!mrfr_read_line(tdr_file, line, MRFR_PIECE_TEXT)) return;
        at_frame = strstr(line, MRFR_TAG_SOF) != nullptr;
    }
}

void mrfr_read_ASCII_PLS(FILE* tdr_file, uint8_t* tdr, uint32_t n_bytes, uint32_t* n_bytes_ok,
                         uint32_t* start_addr)
{
    *n_bytes_ok = 0;
    char line[MRFR_PIECE_PLS + 1];
    bool first = true;
    uint32_t prev_addr = 0;
    while (mrfr_read_line(tdr_file, line, MRFR_PIECE_PLS)) {
        unsigned int addr = 0;
        unsigned int w[4] = {};
        if (sscanf(line, MRFR_FMT_PLS, &addr, &w[0], &w[1], &w[2], &w[3]) < 1) continue;
        if (first) {
            *start_addr = addr;
            first = false;
        } else if (addr != prev_addr + 16u) {
            break; /* the address sequence breaks off: keep what was read */
        }
        prev_addr = addr;
        if (!mrfr_store_words(w, 4, tdr, n_bytes, n_bytes_ok)) break;
    }
}

void mrfr_read_ASCII_LAU(FILE* tdr_file, mrfr_tft_et tdr_file_type, uint8_t* tdr, uint32_t n_bytes,
                         uint32_t* n_bytes_ok, uint32_t* start_addr)
{
    *n_bytes_ok = 0;
    const uint32_t num_words = tdr_file_type == MRFR_TFT_ASCII_LAU_8W ? 8 : 4;
    const uint32_t line_bytes = 4 * num_words;
    char line[MRFR_PIECE_TEXT + 1];
    bool first = true;
    uint32_t prev_addr = 0;
    while (mrfr_read_line(tdr_file, line, MRFR_PIECE_TEXT)) {
        const char* colon = strchr(line, ':');
        if (colon == nullptr) continue;
        unsigned int addr = 0;
        char marker = 0;
        unsigned int w[8] = {};
        if (mrfr_scan_lau(colon, true, &addr, &marker, w) < 1) continue;
        if (first) {
            *start_addr = addr;
            first = false;
        } else if (addr != prev_addr + line_bytes) {
            break; /* the address sequence breaks off: keep what was read */
        }
        prev_addr = addr;
        if (!mrfr_store_words(w, num_words, tdr, n_bytes, n_bytes_ok)) break;
    }
}

void mrfr_read_BINARY(FILE* tdr_file, uint8_t* tdr, uint32_t n_bytes, uint32_t* n_bytes_ok,
                      uint32_t* start_addr)
{
    *n_bytes_ok = 0;
    *start_addr = 0;
    if (n_bytes == 0) return;
    *n_bytes_ok = static_cast<uint32_t>(fread(tdr, 1, n_bytes, tdr_file));
}

void mcds_raw_file_reader(FILE* tdr_file, uint8_t* tdr, uint32_t n_bytes, uint32_t* n_bytes_ok,
                          uint32_t* start_addr)
{
    if (n_bytes_ok == nullptr || start_addr == nullptr) return;
    *n_bytes_ok = 0;
    *start_addr = MRFR_START_ADDR_NONE;
    if (tdr_file == nullptr) return;
    if (tdr == nullptr) n_bytes = 0;

    const mrfr_tft_et type = mrfr_get_file_type(tdr_file);
    switch (type) {
    case MRFR_TFT_ASCII_STD:
        mrfr_read_ASCII_STD(tdr_file, tdr, n_bytes, n_bytes_ok, start_addr);
        break;
    case MRFR_TFT_ASCII_KVX_SIM0:
        mrfr_read_ASCII_KVX_SIM0(tdr_file, tdr, n_bytes, n_bytes_ok, start_addr);
        break;
    case MRFR_TFT_ASCII_KVX_SIM1:
        mrfr_read_ASCII_KVX_SIM1(tdr_file, tdr, n_bytes, n_bytes_ok, start_addr);
        break;
    case MRFR_TFT_ASCII_PLS:
        mrfr_read_ASCII_PLS(tdr_file, tdr, n_bytes, n_bytes_ok, start_addr);
        break;
    case MRFR_TFT_ASCII_LAU_4W:
    case MRFR_TFT_ASCII_LAU_8W:
        mrfr_read_ASCII_LAU(tdr_file, type, tdr, n_bytes, n_bytes_ok, start_addr);
        break;
    case MRFR_TFT_BINARY:
    case MRFR_TFT_ERROR:
        mrfr_read_BINARY(tdr_file, tdr, n_bytes, n_bytes_ok, start_addr);
        break;
    }
}
