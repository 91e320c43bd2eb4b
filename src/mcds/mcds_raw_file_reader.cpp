/*
 * Raw trace file reader.
 *
 * The layout is told by the first line of the dump, read as bytes (it may be
 * the start of raw bytes) and looked at in its first 1022 characters. The text
 * layouts told there are read on with the line reader from those bytes and the
 * stream behind them; the searches for the simulators' tags take the rest of
 * the dump into memory and read it from there. Nothing goes back in the stream.
 *
 * The record file's own text form is read with a scan of its own: every data
 * line must hold 32 bytes of two digits, and no line of that form with one item
 * damaged passes for a note, or the dump is refused. The dumps of other tools are
 * scanned with their scan formats, as they always were: items missing from a
 * short data line read as 0. Nothing is ever stored beyond out->max bytes.
 */
#include "mcds_raw_file_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mcds_file_io_lines.h"

const char* const MRFR_TXT_STD_SHORT = "Trace line of fewer than 32 bytes";
const char* const MRFR_TXT_STD_NOT_HEX = "Trace byte not a hexadecimal number";
const char* const MRFR_TXT_STD_WIDE = "Trace byte wider than 8 bits";
const char* const MRFR_TXT_STD_ONE_DIGIT = "Trace byte of one hexadecimal digit";

namespace {

/* Characters of a line the detection looks at. */
constexpr uint32_t MRFR_PIECE_DETECT = 1022;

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
/* A first line that begins with this many items of the record file's text form is one of its
   lines, damaged further on when it is not whole: no other dump begins so. */
constexpr uint32_t MRFR_STD_ITEMS_SEEN = 8;
/* When no layout was found: a first line of text that begins with this many items, or holds
   this many words, is a line of the record file's text form damaged early (damagedStdLine). */
constexpr uint32_t MRFR_STD_ITEMS_DAMAGED = 4;
constexpr uint32_t MRFR_STD_WORDS_DAMAGED = 16;
/* Bytes taken from the stream at a time while the dump is searched, or as raw bytes. */
constexpr size_t MRFR_SPOOL_CHUNK = 65536;
/* The first buffer of a reader that grows it. */
constexpr uint32_t MRFR_FIRST_CAPACITY = 65536;

#define MRFR_FMT_STD4 "%2X %2X %2X %2X "
#define MRFR_FMT_STD MRFR_FMT_STD4 MRFR_FMT_STD4 MRFR_FMT_STD4 MRFR_FMT_STD4 \
                     MRFR_FMT_STD4 MRFR_FMT_STD4 MRFR_FMT_STD4 MRFR_FMT_STD4
#define MRFR_FMT_PLS "0x%8X %8X %8X %8X %8X"
#define MRFR_FMT_LAU_WORDS "%8X|%c%8X %8X %8X %8X %8X %8X %8X %8X"
#define MRFR_FMT_LAU ":" MRFR_FMT_LAU_WORDS
#define MRFR_FMT_KVX_SIM1 "%2X %2X"

/* Scans the 32 items of a STD line with the C library's scanning; v receives them in file order.
   Tells the layout by the first line, and reads the tagged lines of a KVX_SIM0 log. */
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

/* Hexadecimal digits and the blanks of a text line (space, tab, vertical tab, form feed: the
   line reader hands out no line ends) for the scan of the record file's text form. */
struct CharTable {
    signed char hex[256];
    bool blank[256];
    constexpr CharTable() : hex(), blank()
    {
        for (int c = 0; c < 256; ++c) {
            hex[c] = -1;
            blank[c] = c == ' ' || c == '\t' || c == '\v' || c == '\f';
        }
        for (int c = '0'; c <= '9'; ++c) hex[c] = static_cast<signed char>(c - '0');
        for (int c = 'a'; c <= 'f'; ++c) hex[c] = static_cast<signed char>(c - 'a' + 10);
        for (int c = 'A'; c <= 'F'; ++c) hex[c] = static_cast<signed char>(c - 'A' + 10);
    }
};
constexpr CharTable CHARS;

inline int hexOf(char c) { return CHARS.hex[static_cast<unsigned char>(c)]; }
inline bool isBlank(char c) { return CHARS.blank[static_cast<unsigned char>(c)]; }

/*
 * A data line of the record file's text form, from its first item on: 32 items of two
 * hexadecimal digits (as the writer writes them) with blanks between them, the last one
 * followed by a blank or the line's end (the suffix behind it, the line's offset or block note,
 * is not read). An item of one digit is a byte whose other digit was lost: taking it would
 * give another byte than the line was written with. out[31] gets the first item. Null when
 * the line is taken, else what is wrong with it.
 */
const char* scanStdLine(const char* p, uint8_t out[MRFR_LINE_BYTES])
{
    for (int i = MRFR_LINE_BYTES - 1;; --i) {
        const int hi = hexOf(p[0]);
        if (hi < 0) return MRFR_TXT_STD_NOT_HEX;
        const int lo = hexOf(p[1]);
        if (lo < 0) return p[1] == '\0' || isBlank(p[1]) ? MRFR_TXT_STD_ONE_DIGIT : MRFR_TXT_STD_NOT_HEX;
        p += 2;
        if (hexOf(*p) >= 0) return MRFR_TXT_STD_WIDE;
        if (*p != '\0' && !isBlank(*p)) return MRFR_TXT_STD_NOT_HEX;
        out[i] = static_cast<uint8_t>((hi << 4) | lo);
        if (i == 0) return nullptr;
        while (isBlank(*p)) ++p;
        if (*p == '\0') return MRFR_TXT_STD_SHORT;
    }
}

/* Whether the line begins (behind blanks) with `items` items of the record file's text form,
   each followed by a blank. */
bool beginsLikeStd(const char* p, uint32_t items = MRFR_STD_ITEMS_SEEN)
{
    for (uint32_t i = 0; i < items; ++i) {
        while (isBlank(*p)) ++p;
        if (hexOf(*p) < 0) return false;
        ++p;
        if (hexOf(*p) >= 0) ++p;
        if (!isBlank(*p)) return false;
    }
    return true;
}

/* Whether the line at p (n bytes, up to its line end) is one of the record file's text form with
   one item damaged: of its first MRFR_STD_ITEMS_SEEN + 1 words (runs of bytes between blanks,
   any bytes but a line end: a NUL, a letter or a character put in front count as a word), one
   is no item and the others are items of one or two hexadecimal digits. A note has no such
   words, and raw trace bytes would have to hold that many blanks between digits. */
bool oneItemDamaged(const char* p, size_t n)
{
    // The line ends at its line feed, or at a carriage return before one or at the end.
    const auto ended = [p, n](size_t i) {
        return i == n || p[i] == '\n' || (p[i] == '\r' && (i + 1 == n || p[i + 1] == '\n'));
    };
    uint32_t words = 0, others = 0;
    size_t i = 0;
    while (words < MRFR_STD_ITEMS_SEEN + 1) {
        while (i < n && isBlank(p[i])) ++i;
        if (ended(i)) return false;
        size_t k = i;
        while (!ended(k) && !isBlank(p[k])) ++k;
        const size_t len = k - i;
        const bool item = (len == 1 || len == 2) && hexOf(p[i]) >= 0 && hexOf(p[k - 1]) >= 0;
        if (!item && ++others > 1) return false;
        ++words;
        i = k;
    }
    return others == 1;
}

/* Whether a first line that no layout took is still a line of the record file's text form,
   damaged in its first items: the text in front of its first byte that is no text (a NUL)
   begins with MRFR_STD_ITEMS_DAMAGED items, or the whole line is text of at least
   MRFR_STD_WORDS_DAMAGED words, the first beginning with a hexadecimal digit ("EG" for a byte),
   or its first items are there but one (oneItemDamaged: a first byte damaged, "G3", or a NUL in
   it). Raw trace bytes are no such text: they would have to hold that many blanks, and nothing
   but printable characters, before their first line feed byte. Tested only when no dump of
   another tool was found, whose lines may be text of any words. */
bool damagedStdLine(const char* line, size_t len)
{
    if (oneItemDamaged(line, std::min<size_t>(len, MRFR_PIECE_DETECT))) return true;
    char text[MRFR_PIECE_DETECT + 1];
    size_t n = 0;
    bool all_text = true;
    for (; n < len && n < MRFR_PIECE_DETECT; ++n) {
        const unsigned char c = static_cast<unsigned char>(line[n]);
        if (c == '\n' || (c == '\r' && n + 1 < len && line[n + 1] == '\n')) break;
        if (c != '\t' && (c < 0x20 || c > 0x7E)) {
            all_text = false;
            break;
        }
        text[n] = static_cast<char>(c);
    }
    text[n] = '\0';
    if (beginsLikeStd(text, MRFR_STD_ITEMS_DAMAGED)) return true;
    const char* p = text;
    while (isBlank(*p)) ++p;
    if (!all_text || hexOf(*p) < 0) return false;
    uint32_t words = 0;
    for (bool in_word = false; *p != '\0'; ++p) {
        const bool blank = isBlank(*p);
        if (!blank && !in_word) ++words;
        in_word = !blank;
    }
    return words >= MRFR_STD_WORDS_DAMAGED;
}

/* Makes room for `more` bytes behind those stored (at most up to out->max): false when the
   buffer cannot grow. */
bool mrfr_room(mrfr_out_st* out, uint32_t more)
{
    const uint32_t need = out->size + more;
    if (need <= out->capacity) return true;
    // Doubling keeps the copies of a growing buffer to the size of the trace.
    uint64_t c = std::max<uint64_t>({need, uint64_t{out->capacity} * 2, MRFR_FIRST_CAPACITY});
    if (c > out->max) c = out->max;
    uint8_t* grown = static_cast<uint8_t*>(realloc(out->data, static_cast<size_t>(c)));
    if (grown == nullptr) return false;
    out->data = grown;
    out->capacity = static_cast<uint32_t>(c);
    return true;
}

/*
 * Appends n bytes behind the bytes stored so far, as many as out->max leaves
 * room for. MORE while the buffer has room left for more.
 */
enum class Stored { MORE, FULL, NO_MEMORY };
Stored mrfr_store(mrfr_out_st* out, const uint8_t* src, uint32_t n)
{
    const uint32_t room = out->max - out->size;
    const uint32_t k = n < room ? n : room;
    if (k > 0) {
        if (!mrfr_room(out, k)) return Stored::NO_MEMORY;
        memcpy(out->data + out->size, src, k);
        out->size += k;
    }
    return out->size < out->max ? Stored::MORE : Stored::FULL;
}

/* The result of a reader that stopped storing. */
mrfr_result_et stopped(Stored s) { return s == Stored::NO_MEMORY ? MRFR_RESULT_NO_MEMORY : MRFR_RESULT_OK; }

/* Stores one KVX_SIM0 line: the first item is the highest byte of the line. */
Stored mrfr_store_reversed_line(const unsigned int v[32], mrfr_out_st* out)
{
    uint8_t b[MRFR_LINE_BYTES];
    for (uint32_t i = 0; i < MRFR_LINE_BYTES; ++i)
        b[MRFR_LINE_BYTES - 1 - i] = static_cast<uint8_t>(v[i]);
    return mrfr_store(out, b, MRFR_LINE_BYTES);
}

/* Stores 32-bit words least significant byte first. */
Stored mrfr_store_words(const unsigned int* w, uint32_t num_words, mrfr_out_st* out)
{
    uint8_t b[32];
    for (uint32_t i = 0; i < num_words; ++i) {
        b[4 * i + 0] = static_cast<uint8_t>(w[i]);
        b[4 * i + 1] = static_cast<uint8_t>(w[i] >> 8);
        b[4 * i + 2] = static_cast<uint8_t>(w[i] >> 16);
        b[4 * i + 3] = static_cast<uint8_t>(w[i] >> 24);
    }
    return mrfr_store(out, b, 4 * num_words);
}

/* The result of a reader whose line reader gave no more lines. */
mrfr_result_et linesEnded(const CMfioLineReader& lines, mrfr_fault_st* fault)
{
    if (lines.fault() == CMfioLineReader::FAULT_READ) return MRFR_RESULT_READ_FAILED;
    if (lines.fault() == CMfioLineReader::FAULT_NO_MEMORY) return MRFR_RESULT_NO_MEMORY;
    const char* what = CMfioLineReader::fault_what(lines.fault());
    if (what == nullptr) return MRFR_RESULT_OK;
    if (fault != nullptr) *fault = mrfr_fault_st{what, lines.number()};
    return MRFR_RESULT_REFUSED;
}

/* What the first line tells: a layout (type), and whether its reader begins behind the line. A
   type MRFR_TFT_ERROR asks for the searches, which begin behind the line with behind set. */
struct FirstLine {
    mrfr_tft_et type;
    bool behind;
};

/* piece: the first min(len, 1022) characters of the first line (its line end included when it
   is among them), terminated; len: the length of the whole line, line end included (any value
   above 1022 for a longer one). */
FirstLine firstLineType(const char* piece, size_t len)
{
    unsigned int v[32] = {};
    if (mrfr_scan_std(piece, v) == 32) return {MRFR_TFT_ASCII_STD, false};
    unsigned int a = 0, w0 = 0, w1 = 0, w2 = 0, w3 = 0;
    if (sscanf(piece, MRFR_FMT_PLS, &a, &w0, &w1, &w2, &w3) == 5) return {MRFR_TFT_ASCII_PLS, false};
    if (strncmp(piece, MRFR_RULER_8W, MRFR_RULER_8W_LEN) == 0)
        return {len <= MRFR_RULER_8W_MAX_LINE ? MRFR_TFT_ASCII_LAU_8W : MRFR_TFT_ERROR, true};
    if (strncmp(piece, MRFR_RULER_8W, MRFR_RULER_4W_LEN) == 0)
        return {len <= MRFR_RULER_4W_MAX_LINE ? MRFR_TFT_ASCII_LAU_4W : MRFR_TFT_ERROR, true};
    if (strncmp(piece, "EEC:", 4) == 0 || strncmp(piece, "  D:", 4) == 0) {
        unsigned int addr = 0;
        char marker = 0;
        unsigned int w[8] = {};
        const int n = mrfr_scan_lau(piece + 4, false, &addr, &marker, w);
        if (n == 10) return {MRFR_TFT_ASCII_LAU_8W, false};
        if (n == 6) return {MRFR_TFT_ASCII_LAU_4W, false};
    }
    // A line of the record file's text form that is not whole: its reader names what is wrong,
    // rather than the line's text being taken for raw bytes.
    if (beginsLikeStd(piece)) return {MRFR_TFT_ASCII_STD, false};
    return {MRFR_TFT_ERROR, false};
}

/* The first min(len, 1022) characters of a line as the detection looks at them (up to a NUL
   byte, as a C text). */
struct Piece {
    char text[MRFR_PIECE_DETECT + 1];
    Piece(const char* line, size_t len)
    {
        const size_t n = len < MRFR_PIECE_DETECT ? len : MRFR_PIECE_DETECT;
        if (n > 0) memcpy(text, line, n);
        text[n] = '\0';
    }
};

/* The tags the searches look for in a line. */
bool lineHolds(const char* line, size_t len, const char* tag)
{
    return strstr(Piece(line, len).text, tag) != nullptr;
}

/* Length of the line at data (line feed included), at most size. */
size_t lineLength(const char* data, size_t size)
{
    if (size == 0) return 0;  // an empty dump may come without bytes at all
    const void* nl = memchr(data, '\n', size);
    return nl != nullptr ? static_cast<size_t>(static_cast<const char*>(nl) - data) + 1 : size;
}

/* Offset of the first line in [data, data + n) that holds more than blanks: the whole lines of
   blanks in front of it (an empty line behind the section marker) tell no layout. */
size_t blankLead(const char* data, size_t n)
{
    size_t lead = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = data[i];
        if (c == '\n') lead = i + 1;
        else if (c != ' ' && c != '\t' && c != '\r') break;
    }
    return lead;
}

/* Whether the first line behind the one at `at` that holds more than blanks is a line of the
   record file's text form, whole or damaged: the line at `at` is then one of that form too,
   damaged so early that it tells nothing (a line feed or a NUL in its first columns), or a
   note in front of the trace. */
bool stdLineFollows(const char* data, size_t size, size_t at)
{
    const void* nl = at < size ? memchr(data + at, '\n', size - at) : nullptr;
    if (nl == nullptr) return false;
    size_t next = static_cast<size_t>(static_cast<const char*>(nl) - data) + 1;
    next += blankLead(data + next, size - next);
    const size_t len = lineLength(data + next, size - next);
    if (len == 0) return false;
    return firstLineType(Piece(data + next, len).text, len).type == MRFR_TFT_ASCII_STD ||
           damagedStdLine(data + next, len);
}

/* The searches over the lines of a dump as they come: the first line that holds the KVX_SIM0
   tag (looked for from search_from on), and whether a line holds "#SOF". */
struct Search {
    size_t search_from = 0;
    size_t scanned = 0;  // offset of the first line not looked at
    bool kvx0 = false;
    size_t kvx0_at = 0;
    bool sof = false;

    /* Looks at the whole lines of [0, size) not looked at yet (and at the last one when the
       dump ended). True once the KVX_SIM0 tag is found. */
    bool look(const char* data, size_t size, bool ended)
    {
        while (scanned < size) {
            const size_t len = lineLength(data + scanned, size - scanned);
            if (data[scanned + len - 1] != '\n' && !ended) break;
            const char* line = data + scanned;
            if (scanned >= search_from && lineHolds(line, len, MRFR_TAG_KVX_SIM0_DETECT)) {
                kvx0 = true;
                kvx0_at = scanned;
                return true;
            }
            if (!sof) sof = lineHolds(line, len, MRFR_TAG_SOF);
            scanned += len;
        }
        return false;
    }
};

/* Reads the dump of a layout from its lines. */
mrfr_result_et readLayout(mrfr_tft_et type, CMfioLineReader& lines, mrfr_out_st* out, uint32_t* start_addr,
                          mrfr_fault_st* fault)
{
    switch (type) {
    case MRFR_TFT_ASCII_STD: return mrfr_read_ASCII_STD(lines, out, start_addr, fault);
    case MRFR_TFT_ASCII_KVX_SIM0: return mrfr_read_ASCII_KVX_SIM0(lines, out, start_addr, fault);
    case MRFR_TFT_ASCII_KVX_SIM1: return mrfr_read_ASCII_KVX_SIM1(lines, out, start_addr, fault);
    case MRFR_TFT_ASCII_PLS: return mrfr_read_ASCII_PLS(lines, out, start_addr, fault);
    case MRFR_TFT_ASCII_LAU_4W:
    case MRFR_TFT_ASCII_LAU_8W: return mrfr_read_ASCII_LAU(lines, type, out, start_addr, fault);
    default: return MRFR_RESULT_OK;
    }
}

/* Lines in [data, data + n). */
uint32_t linesIn(const char* data, size_t n)
{
    uint32_t count = 0;
    for (const char* p = data; (p = static_cast<const char*>(memchr(p, '\n', n - static_cast<size_t>(p - data)))) != nullptr; ++p)
        ++count;
    return count;
}

/* A buffer of bytes taken from the stream, grown as the searches read on. */
struct Spool {
    char* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    ~Spool() { free(data); }
    bool reserve(size_t more)
    {
        if (size + more <= capacity) return true;
        size_t c = capacity == 0 ? MRFR_SPOOL_CHUNK * 2 : capacity;
        while (c < size + more) c *= 2;
        char* grown = static_cast<char*>(realloc(data, c));
        if (grown == nullptr) return false;
        data = grown;
        capacity = c;
        return true;
    }
};

}  // namespace

mrfr_tft_et mrfr_get_file_type(const char* data, size_t size, size_t* begin)
{
    *begin = 0;
    // The lines of blanks in front of the first line, within the bytes the reader takes first.
    const size_t lead = blankLead(data, std::min<size_t>(size, MRFR_PIECE_DETECT + 1));
    const size_t len = lineLength(data + lead, size - lead);
    const FirstLine first = firstLineType(Piece(data + lead, len).text, len);
    if (first.type != MRFR_TFT_ERROR) {
        if (first.behind) *begin = lead + len;
        return first.type;
    }
    Search search;
    search.search_from = first.behind ? lead + len : 0;
    if (search.look(data, size, true)) {
        *begin = search.kvx0_at;
        return MRFR_TFT_ASCII_KVX_SIM0;
    }
    if (search.sof) return MRFR_TFT_ASCII_KVX_SIM1;
    return damagedStdLine(data + lead, len) || stdLineFollows(data, size, lead) ? MRFR_TFT_ASCII_STD
                                                                                : MRFR_TFT_BINARY;
}

mrfr_result_et mrfr_read_ASCII_STD(CMfioLineReader& lines, mrfr_out_st* out, uint32_t* start_addr,
                                   mrfr_fault_st* fault)
{
    (void)start_addr;
    out->size = 0;
    if (out->max == 0) return MRFR_RESULT_OK;
    while (lines.next()) {
        const char* p = lines.text();
        while (isBlank(*p)) ++p;
        if (hexOf(*p) < 0) {
            // No data line (an empty line, a note), unless it is one whose first item is
            // damaged: passed over, its bytes would go missing without a word.
            if (!oneItemDamaged(p, strlen(p))) continue;
            if (fault != nullptr) *fault = mrfr_fault_st{MRFR_TXT_STD_NOT_HEX, lines.number()};
            return MRFR_RESULT_REFUSED;
        }
        // A whole line is scanned into its place in the buffer (the hot path of a text trace);
        // the last one, when the buffer ends inside it, beside it.
        const bool whole = out->max - out->size >= MRFR_LINE_BYTES;
        if (whole && !mrfr_room(out, MRFR_LINE_BYTES)) return MRFR_RESULT_NO_MEMORY;
        uint8_t last[MRFR_LINE_BYTES];
        if (const char* what = scanStdLine(p, whole ? out->data + out->size : last)) {
            if (fault != nullptr) *fault = mrfr_fault_st{what, lines.number()};
            return MRFR_RESULT_REFUSED;
        }
        if (whole) {
            out->size += MRFR_LINE_BYTES;
            if (out->size == out->max) return MRFR_RESULT_OK;
            continue;
        }
        return stopped(mrfr_store(out, last, MRFR_LINE_BYTES));
    }
    return linesEnded(lines, fault);
}

mrfr_result_et mrfr_read_ASCII_KVX_SIM0(CMfioLineReader& lines, mrfr_out_st* out, uint32_t* start_addr,
                                        mrfr_fault_st* fault)
{
    (void)start_addr;
    out->size = 0;
    if (out->max == 0) return MRFR_RESULT_OK;
    while (lines.next()) {
        const char* tag = strstr(lines.text(), MRFR_TAG_KVX_SIM0);
        if (tag == nullptr) continue;
        unsigned int v[32] = {};
        if (mrfr_scan_std(tag + sizeof(MRFR_TAG_KVX_SIM0) - 1, v) < 1) continue;
        const Stored s = mrfr_store_reversed_line(v, out);
        if (s != Stored::MORE) return stopped(s);
    }
    return linesEnded(lines, fault);
}

mrfr_result_et mrfr_read_ASCII_KVX_SIM1(CMfioLineReader& lines, mrfr_out_st* out, uint32_t* start_addr,
                                        mrfr_fault_st* fault)
{
    (void)start_addr;
    out->size = 0;
    if (out->max == 0) return MRFR_RESULT_OK;
    bool at_frame = false; /* the line just read opened a frame */
    for (;;) {
        while (!at_frame) {
            if (!lines.next()) return linesEnded(lines, fault);
            at_frame = strstr(lines.text(), MRFR_TAG_SOF) != nullptr;
        }
        at_frame = false;
        for (uint32_t blk = 0; blk < MRFR_KVX_SIM1_BLOCKS; ++blk) {
            uint32_t got = 0;
            while (got < MRFR_KVX_SIM1_BLOCK) {
                if (!lines.next()) return linesEnded(lines, fault);
                unsigned int a = 0, b = 0;
                if (sscanf(lines.text(), MRFR_FMT_KVX_SIM1, &a, &b) < 1) continue;
                const uint8_t two[2] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b)};
                got += 2;
                const Stored s = mrfr_store(out, two, 2);
                if (s != Stored::MORE) return stopped(s);
            }
            for (uint32_t i = 0; i < MRFR_KVX_SIM1_TRAILER; ++i)
                if (!lines.next()) return linesEnded(lines, fault);
        }
        /* The line behind the fourth block closes the frame ("#EOF"); a frame
           opened there instead is taken as the next one. */
        if (!lines.next()) return linesEnded(lines, fault);
        at_frame = strstr(lines.text(), MRFR_TAG_SOF) != nullptr;
    }
}

mrfr_result_et mrfr_read_ASCII_PLS(CMfioLineReader& lines, mrfr_out_st* out, uint32_t* start_addr,
                                   mrfr_fault_st* fault)
{
    out->size = 0;
    bool first = true;
    uint32_t prev_addr = 0;
    while (lines.next()) {
        unsigned int addr = 0;
        unsigned int w[4] = {};
        if (sscanf(lines.text(), MRFR_FMT_PLS, &addr, &w[0], &w[1], &w[2], &w[3]) < 1) continue;
        if (first) {
            *start_addr = addr;
            first = false;
        } else if (addr != prev_addr + 16u) {
            return MRFR_RESULT_OK; /* the address sequence breaks off: keep what was read */
        }
        prev_addr = addr;
        const Stored s = mrfr_store_words(w, 4, out);
        if (s != Stored::MORE) return stopped(s);
    }
    return linesEnded(lines, fault);
}

mrfr_result_et mrfr_read_ASCII_LAU(CMfioLineReader& lines, mrfr_tft_et tdr_file_type, mrfr_out_st* out,
                                   uint32_t* start_addr, mrfr_fault_st* fault)
{
    out->size = 0;
    const uint32_t num_words = tdr_file_type == MRFR_TFT_ASCII_LAU_8W ? 8 : 4;
    const uint32_t line_bytes = 4 * num_words;
    bool first = true;
    uint32_t prev_addr = 0;
    while (lines.next()) {
        const char* colon = strchr(lines.text(), ':');
        if (colon == nullptr) continue;
        unsigned int addr = 0;
        char marker = 0;
        unsigned int w[8] = {};
        if (mrfr_scan_lau(colon, true, &addr, &marker, w) < 1) continue;
        if (first) {
            *start_addr = addr;
            first = false;
        } else if (addr != prev_addr + line_bytes) {
            return MRFR_RESULT_OK; /* the address sequence breaks off: keep what was read */
        }
        prev_addr = addr;
        const Stored s = mrfr_store_words(w, num_words, out);
        if (s != Stored::MORE) return stopped(s);
    }
    return linesEnded(lines, fault);
}

mrfr_result_et mrfr_read_BINARY(FILE* tdr_file, mrfr_out_st* out, uint32_t* start_addr)
{
    out->size = 0;
    *start_addr = 0;
    // In the buffer as it is, then in a grown one while the stream gives more.
    while (out->size < out->max) {
        if (out->size >= out->capacity && !mrfr_room(out, 1)) return MRFR_RESULT_NO_MEMORY;
        const uint32_t want = std::min(out->capacity, out->max) - out->size;
        const size_t got = fread(out->data + out->size, 1, want, tdr_file);
        out->size += static_cast<uint32_t>(got);
        if (got < want) break;
    }
    return ferror(tdr_file) != 0 ? MRFR_RESULT_READ_FAILED : MRFR_RESULT_OK;
}

mrfr_result_et mcds_raw_file_reader(FILE* tdr_file, uint32_t first_line, mrfr_out_st* out, uint32_t* start_addr,
                                    mrfr_fault_st* fault)
{
    if (out == nullptr || start_addr == nullptr) return MRFR_RESULT_OK;
    out->size = 0;
    *start_addr = MRFR_START_ADDR_NONE;
    if (tdr_file == nullptr) return MRFR_RESULT_OK;

    /* The first line as bytes, as far as the detection looks at it (one byte more tells a
       longer line), behind the lines of blanks in front of it. */
    char first[MRFR_PIECE_DETECT + 1];
    size_t len = 0;
    size_t lead = 0;  // bytes of the lines of blanks
    bool ended = false;
    for (bool blank = true; len < sizeof first;) {
        const int c = getc(tdr_file);
        if (c == EOF) {
            ended = true;
            break;
        }
        first[len++] = static_cast<char>(c);
        if (c == '\n') {
            if (!blank) break;
            lead = len;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            blank = false;
        }
    }
    if (ferror(tdr_file) != 0) return MRFR_RESULT_READ_FAILED;
    /* The length of the first line, line end included: more than the detection looks at when
       the bytes taken end inside it. */
    const size_t line_len = ended || (len > lead && first[len - 1] == '\n') ? len - lead : sizeof first;
    const FirstLine type = firstLineType(Piece(first + lead, len - lead).text, line_len);
    if (type.type != MRFR_TFT_ERROR) {
        /* A ruler line is whole among the bytes taken: its reader begins behind it, on the stream. */
        CMfioLineReader lines(type.behind ? nullptr : first, type.behind ? 0 : len, tdr_file, MFIO_MAX_SECTION_LINE,
                              type.behind ? first_line + linesIn(first, len) : first_line);
        return readLayout(type.type, lines, out, start_addr, fault);
    }

    /* The searches: the dump is taken into memory as far as they must look. */
    Spool spool;
    if (!spool.reserve(len + MRFR_SPOOL_CHUNK)) return MRFR_RESULT_NO_MEMORY;
    memcpy(spool.data, first, len);
    spool.size = len;
    Search search;
    search.search_from = type.behind ? len : 0;
    const size_t binary_beyond = std::max<size_t>(out->max, MRFR_SEARCH_MIN_BYTES);
    while (!search.look(spool.data, spool.size, ended) && !ended) {
        if (!search.sof && spool.size > binary_beyond) break; /* raw bytes, more than the buffer holds */
        if (!spool.reserve(MRFR_SPOOL_CHUNK)) return MRFR_RESULT_NO_MEMORY;
        const size_t got = fread(spool.data + spool.size, 1, MRFR_SPOOL_CHUNK, tdr_file);
        spool.size += got;
        if (got < MRFR_SPOOL_CHUNK) {
            if (ferror(tdr_file) != 0) return MRFR_RESULT_READ_FAILED;
            ended = true;
        }
    }
    if (search.kvx0) {
        /* Its reader begins at the tagged line: the bytes from there, then the stream. */
        const size_t at = search.kvx0_at;
        CMfioLineReader lines(spool.data + at, spool.size - at, tdr_file, MFIO_MAX_SECTION_LINE,
                              first_line + linesIn(spool.data, at));
        return mrfr_read_ASCII_KVX_SIM0(lines, out, start_addr, fault);
    }
    if (search.sof) {
        CMfioLineReader lines(spool.data, spool.size, nullptr, MFIO_MAX_SECTION_LINE, first_line);
        return mrfr_read_ASCII_KVX_SIM1(lines, out, start_addr, fault);
    }
    if (damagedStdLine(first + lead, len - lead) || stdLineFollows(spool.data, spool.size, lead)) {
        /* Its reader names what is wrong with the line, rather than the text being taken for
           raw bytes. */
        CMfioLineReader lines(spool.data, spool.size, tdr_file, MFIO_MAX_SECTION_LINE, first_line);
        return mrfr_read_ASCII_STD(lines, out, start_addr, fault);
    }
    *start_addr = 0;
    const size_t n = std::min<size_t>(spool.size, out->max);
    return stopped(mrfr_store(out, reinterpret_cast<const uint8_t*>(spool.data), static_cast<uint32_t>(n)));
}
