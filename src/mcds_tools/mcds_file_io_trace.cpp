// Trace record files: writers and readers of the symbols, code and trace sections.
#include "mcds_file_io_trace.h"

#include <cstring>
#include <iterator>

#include "mcds_device_model.h"

const char* const MFIO_CODE_RULER =
    "           31    28 27    24 23    20 19    16 15    12 11     8  7     4  3     0\n";
const char* const MFIO_TXT_SYMBOLS_SECTION = "ERROR in section SYMBOLS_IN_TRACE)";
const char* const MFIO_TXT_CODE_SECTION = "ERROR in section CODE_IN_TRACE)";
const char* const MFIO_TXT_NO_TRACE_DATA = "ERROR no trace data in file";
const char* const MFIO_BINARY_TRACE_LINE = "TRACE_DATA_BINARY";

namespace {

constexpr uint32_t CODE_WORDS = 8;
constexpr uint32_t MFIO_LINE_PIECE_LEN = 254;
constexpr uint32_t CODE_BLOCK_BYTES = CODE_WORDS * 4;
constexpr uint32_t TRACE_LINE_BYTES = 32;
constexpr uint32_t TRACE_BLOCK_BYTES = 1024;
// Names of the symbol lines are written cut to this length.
constexpr int SYMBOL_NAME_WRITTEN = 128;

// Items read from a line that starts with prefix, as the C library's scanning counts them:
// -1 when the line ends right behind the prefix (blanks aside), 0 when it does not start
// with the prefix or its first item cannot be read, else the items read.
struct Items {
    int count = 0;
    const char* rest = nullptr;  // behind the prefix and its blanks; null without the prefix
};

Items startItems(const char* piece, const char* prefix)
{
    Items it;
    const size_t n = std::strlen(prefix);
    if (std::strncmp(piece, prefix, n) != 0) return it;
    const char* p = piece + n;
    mfio_skip_blanks(p);
    it.count = *p == '\0' ? -1 : 0;
    it.rest = p;
    return it;
}

// "<prefix>%8X %X %s": address, size (at most 8 digits), name (up to the first blank, cut).
int scanSymbolLine(const char* piece, const char* prefix, uint32_t* addr, uint32_t* size, char* name)
{
    Items it = startItems(piece, prefix);
    if (it.rest == nullptr || it.count != 0) return it.count;
    const char* p = it.rest;
    if (!mfio_scan_hex(p, 8, addr)) return 0;
    mfio_skip_blanks(p);
    if (!mfio_scan_hex(p, 8, size) || mfio_hex_digit(*p) >= 0) return 1;
    mfio_skip_blanks(p);
    size_t n = 0;
    while (p[n] != '\0' && !mfio_is_blank(p[n])) ++n;
    if (n == 0) return 2;
    if (n > MFIO_SYMBOL_NAME_MAX) n = MFIO_SYMBOL_NAME_MAX;
    std::memcpy(name, p, n);
    name[n] = '\0';
    return 3;
}

// "C@%8X" and eight more "%8X": address and words 7 down to 0; *rest behind the last item read.
int scanCodeLine(const char* piece, uint32_t* addr, uint32_t* words, const char** rest)
{
    Items it = startItems(piece, "C@");
    if (it.rest == nullptr || it.count != 0) return it.count;
    const char* p = it.rest;
    if (!mfio_scan_hex(p, 8, addr)) return 0;
    int count = 1;
    for (int w = CODE_WORDS - 1; w >= 0; --w, ++count) {
        mfio_skip_blanks(p);
        if (!mfio_scan_hex(p, 8, &words[w])) break;
    }
    *rest = p;
    return count;
}

// Behind the nine items of a code line: "ELF", the mask of a block of program-image code and,
// when the image holds it at another address than the line's, that address (a multiple of
// 32). 1: such a block (mask and *image_addr read), 0: device code (nothing or other text
// behind), -1: a mask or address that cannot be read.
int scanImageMask(const char* p, uint32_t* mask, uint32_t* image_addr)
{
    if (!mfio_is_blank(*p)) return 0;  // text glued to the last word is no tag
    mfio_skip_blanks(p);
    const size_t n = std::strlen(MFIO_CODE_IMAGE_TAG);
    if (std::strncmp(p, MFIO_CODE_IMAGE_TAG, n) != 0 || !mfio_is_blank(p[n])) return 0;
    p += n;
    mfio_skip_blanks(p);
    if (!mfio_scan_hex(p, 8, mask) || mfio_hex_digit(*p) >= 0) return -1;
    mfio_skip_blanks(p);
    if (mfio_hex_digit(*p) < 0) return 1;
    if (!mfio_scan_hex(p, 8, image_addr) || mfio_hex_digit(*p) >= 0 || (*image_addr & (CODE_BLOCK_BYTES - 1)) != 0)
        return -1;
    return 1;
}

void writeCodeLine(FILE* fd, uint32_t addr, const uint32_t* w)
{
    std::fprintf(fd, "C@%8.8X %8.8X %8.8X %8.8X %8.8X %8.8X %8.8X %8.8X %8.8X", addr, w[7], w[6], w[5], w[4], w[3],
                 w[2], w[1], w[0]);
}

// The section whose marker the piece holds among those that may follow, tested in order.
bool findMarker(const char* piece, const mfio_section_et* sections, size_t n, mfio_section_et* found)
{
    for (size_t i = 0; i < n; ++i) {
        if (std::strstr(piece, mfio_section_marker(sections[i])) != nullptr) {
            *found = sections[i];
            return true;
        }
    }
    return false;
}

// The number of the line a reader's pieces come from: a piece that ends its line moves it on.
struct LineCount {
    uint32_t* line;
    explicit LineCount(uint32_t* l) : line(l) {}
    void after(const char* piece) { *line += std::strchr(piece, '\n') != nullptr; }
    void ended() { *line = 0; }
};

void writeMarker(FILE* fd, mfio_section_et section) { std::fprintf(fd, "\n%s\n", mfio_section_marker(section)); }

}  // namespace

// ---------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------

void mfio_write_symbols_in_trace(FILE* fd, CMcdsDeviceModel* device_model)
{
    writeMarker(fd, MFIO_START_OF_SYMBOLS_IN_TRACE);
    mdm_content_st c;
    for (bool first = true; device_model->get_next_code_symbol_in_trace(&c, first); first = false)
        if (c.symbol != nullptr)
            std::fprintf(fd, "CS@%8.8X %4X %.*s\n", c.base_addr, c.size, SYMBOL_NAME_WRITTEN, c.symbol);
    bool any = false;
    for (bool first = true; device_model->get_next_data_symbol_in_trace(&c, first); first = false) {
        if (c.symbol == nullptr) continue;
        if (!any) std::fputc('\n', fd);
        any = true;
        std::fprintf(fd, "DS@%8.8X %4X %.*s\n", c.base_addr, c.size, SYMBOL_NAME_WRITTEN, c.symbol);
    }
}

void mfio_write_code_in_trace(FILE* fd, CMcdsDeviceModel* device_model)
{
    writeMarker(fd, MFIO_START_OF_CODE_IN_TRACE);
    std::fputs(MFIO_CODE_RULER, fd);
    // Device code and program-image code, ascending by device-access address; at the same
    // address the image's block first, so that a reader that takes every line as device code
    // keeps the device's.
    CMcdsInTrace::CodeBlock b;
    for (bool first = true; device_model->get_next_code_used(&b, first); first = false) {
        writeCodeLine(fd, b.addr, b.words);
        if (b.device) std::fputc('\n', fd);
        else if (b.image_addr == b.addr) std::fprintf(fd, "  %s %8.8X\n", MFIO_CODE_IMAGE_TAG, b.mask);
        else std::fprintf(fd, "  %s %8.8X %8.8X\n", MFIO_CODE_IMAGE_TAG, b.mask, b.image_addr);
    }
}

void mfio_write_trace_data(FILE* fd, const uint8_t* trace_data, uint32_t num_bytes, mctrl_trace_data_format_et tdf,
                           bool print_start_of, bool ascii_not_binary)
{
    const bool mtsc = tdf == MCTRL_TDF_MTSC;
    if (print_start_of) {
        // Binary trace may hold any bytes, also those of a text dump: the reader is told.
        if (!ascii_not_binary) std::fprintf(fd, "\n%s\n", MFIO_BINARY_TRACE_LINE);
        writeMarker(fd, mtsc ? MFIO_START_OF_MTSC : MFIO_START_OF_TDR);
    }
    if (trace_data == nullptr || num_bytes == 0) return;
    if (!ascii_not_binary) {
        std::fwrite(trace_data, 1, num_bytes, fd);
        return;
    }
    // 32 items of 3 characters and the longest suffix ("  qline 4294967295\n").
    char line[TRACE_LINE_BYTES * 3 + 32];
    static const char HEX[] = "0123456789ABCDEF";
    for (uint32_t lb = 0; lb < num_bytes; lb += TRACE_LINE_BYTES) {
        char* o = line;
        for (int i = TRACE_LINE_BYTES - 1; i >= 0; --i) {
            const uint32_t at = lb + static_cast<uint32_t>(i);
            const uint8_t b = at < num_bytes ? trace_data[at] : 0;
            *o++ = HEX[b >> 4];
            *o++ = HEX[b & 0xF];
            *o++ = ' ';
        }
        const size_t room = sizeof line - static_cast<size_t>(o - line);
        const uint32_t block = lb / TRACE_BLOCK_BYTES;
        if (mtsc && lb % TRACE_BLOCK_BYTES == 0)
            std::snprintf(o, room, "  MTSC  %u\n", block);
        else if (mtsc && (lb + TRACE_LINE_BYTES) % TRACE_BLOCK_BYTES == 0)
            std::snprintf(o, room, "  qline %u\n", block);
        else
            std::snprintf(o, room, "  %4.4X\n", lb);
        std::fputs(line, fd);
        if (lb > num_bytes - TRACE_LINE_BYTES) break;  // the last line: lb must not wrap
    }
}

// ---------------------------------------------------------------------------
// Readers
// ---------------------------------------------------------------------------

const char* mfio_read_symbols_in_trace(FILE* fd, CMcdsDeviceModel* device_model, mfio_section_et* next_section,
                                       uint32_t* line)
{
    static constexpr mfio_section_et FOLLOWING[] = {MFIO_START_OF_CODE_IN_TRACE, MFIO_START_OF_TDR,
                                                   MFIO_START_OF_MTSC};
    *next_section = MFIO_START_OF_UNDEFINED;
    uint32_t unused = 0;
    LineCount at(line != nullptr ? line : &unused);
    char piece[MFIO_LINE_PIECE_LEN + 1];
    char name[MFIO_SYMBOL_NAME_MAX + 1];
    for (; std::fgets(piece, sizeof piece, fd) != nullptr; at.after(piece)) {
        uint32_t addr = 0, size = 0;
        const bool code = std::strstr(piece, "CS@") != nullptr;
        int items = 0;
        if (code) items = scanSymbolLine(piece, "CS@", &addr, &size, name);
        else if (std::strstr(piece, "DS@") != nullptr) items = scanSymbolLine(piece, "DS@", &addr, &size, name);
        if (items == 3) {
            if (code) device_model->set_code_symbol_in_trace(addr, size, name);
            else device_model->set_data_symbol_in_trace(addr, size, name);
            continue;
        }
        if (items != 0) return MFIO_TXT_SYMBOLS_SECTION;
        if (findMarker(piece, FOLLOWING, std::size(FOLLOWING), next_section)) {
            at.after(piece);
            return nullptr;
        }
    }
    at.ended();
    return MFIO_TXT_NO_TRACE_DATA;
}

const char* mfio_read_code_in_trace(FILE* fd, CMcdsDeviceModel* device_model, mfio_section_et* next_section,
                                    uint32_t* line)
{
    static constexpr mfio_section_et FOLLOWING[] = {MFIO_START_OF_TDR, MFIO_START_OF_MTSC};
    *next_section = MFIO_START_OF_UNDEFINED;
    uint32_t unused = 0;
    LineCount at(line != nullptr ? line : &unused);
    char piece[MFIO_LINE_PIECE_LEN + 1];
    for (; std::fgets(piece, sizeof piece, fd) != nullptr; at.after(piece)) {
        uint32_t addr = 0, mask = 0;
        uint32_t words[CODE_WORDS] = {};
        const char* rest = nullptr;
        const int items = scanCodeLine(piece, &addr, words, &rest);
        if (items == 1 + static_cast<int>(CODE_WORDS)) {
            // Code is kept in whole blocks: a block address off the 32-byte grid names bytes
            // of two blocks.
            if ((addr & (CODE_BLOCK_BYTES - 1)) != 0) return MFIO_TXT_CODE_SECTION;
            uint32_t image_addr = addr;
            const int image = scanImageMask(rest, &mask, &image_addr);
            if (image < 0) return MFIO_TXT_CODE_SECTION;
            if (image > 0) device_model->set_image_code_in_trace(image_addr, words, mask);
            else device_model->set_code_in_trace(addr, words);
            continue;
        }
        if (items > 0) return MFIO_TXT_CODE_SECTION;
        if (findMarker(piece, FOLLOWING, std::size(FOLLOWING), next_section)) {
            at.after(piece);
            return nullptr;
        }
    }
    at.ended();
    return MFIO_TXT_NO_TRACE_DATA;
}

bool mfio_trace_marked_binary(FILE* fd, mfio_section_et section)
{
    // The bytes in front of the position, as the writer puts them: the line, an empty line,
    // the marker line.
    char expected[64];
    const int n = std::snprintf(expected, sizeof expected, "\n%s\n\n%s\n", MFIO_BINARY_TRACE_LINE,
                                mfio_section_marker(section) != nullptr ? mfio_section_marker(section) : "");
    const long pos = std::ftell(fd);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof expected || pos < n) return false;
    char seen[sizeof expected] = {};
    bool same = std::fseek(fd, pos - n, SEEK_SET) == 0 && std::fread(seen, 1, static_cast<size_t>(n), fd) == static_cast<size_t>(n) &&
                std::memcmp(seen, expected, static_cast<size_t>(n)) == 0;
    if (std::fseek(fd, pos, SEEK_SET) != 0) same = false;
    return same;
}
