// Trace record files: writers and readers of the symbols, code and trace sections.
#include "mcds_file_io_trace.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <iterator>
#include <utility>

#include "mcds_device_model.h"
#include "mcds_file_io_lines.h"

const char* const MFIO_CODE_RULER =
    "           31    28 27    24 23    20 19    16 15    12 11     8  7     4  3     0\n";
const char* const MFIO_TXT_SYMBOLS_SECTION = "ERROR in section SYMBOLS_IN_TRACE)";
const char* const MFIO_TXT_CODE_SECTION = "ERROR in section CODE_IN_TRACE)";
const char* const MFIO_TXT_NO_TRACE_DATA = "ERROR no trace data in file";
const char* const MFIO_TXT_READ_FAILED = "Could not read .mcds file";
const char* const MFIO_BINARY_TRACE_LINE = "TRACE_DATA_BINARY";
const char* const MFIO_TXT_MARKER_DAMAGED = "Section marker damaged";
const char* const MFIO_TXT_SECTION_LINE_IN_HEAD = "Symbol or code line outside its section";

namespace {

constexpr uint32_t CODE_WORDS = 8;
constexpr uint32_t CODE_BLOCK_BYTES = CODE_WORDS * 4;
constexpr uint32_t TRACE_LINE_BYTES = 32;
constexpr uint32_t TRACE_BLOCK_BYTES = 1024;
// Names of the symbol lines are written cut to this length.
constexpr int SYMBOL_NAME_WRITTEN = 128;
// The numbers of a code line have exactly this many digits, as the writer writes them.
constexpr unsigned CODE_DIGITS = 8;

// A hexadecimal number of min_digits to max_digits digits at p, read whole: it ends at a blank
// or the line's end (a number glued to a letter, or one digit more than the field has, is none:
// taking its first digits would give another value than the line holds). p moves behind it.
bool scanWhole(const char*& p, unsigned min_digits, unsigned max_digits, uint32_t* value)
{
    uint32_t v = 0;
    unsigned n = 0;
    for (int d; (d = mfio_hex_digit(p[n])) >= 0; ++n) {
        if (n == max_digits) return false;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    if (n < min_digits || (p[n] != '\0' && !mfio_is_blank(p[n]))) return false;
    p += n;
    *value = v;
    return true;
}

// Blanks, then a whole number of exactly CODE_DIGITS digits.
bool scanCodeNumber(const char*& p, uint32_t* value)
{
    mfio_skip_blanks(p);
    return scanWhole(p, CODE_DIGITS, CODE_DIGITS, value);
}

// A symbol line behind its prefix: address, size and the name up to the first blank.
bool scanSymbolLine(const char* p, uint32_t* addr, uint32_t* size, const char** name, size_t* name_len)
{
    mfio_skip_blanks(p);
    if (!scanWhole(p, 1, 8, addr)) return false;
    mfio_skip_blanks(p);
    if (!scanWhole(p, 1, 8, size)) return false;
    // A range that runs past the end of the address space: no program image has one, and
    // taken as it stands it would cover the addresses below its start.
    if (uint64_t{*addr} + *size > (uint64_t{1} << 32)) return false;
    mfio_skip_blanks(p);
    size_t n = 0;
    while (p[n] != '\0' && !mfio_is_blank(p[n])) ++n;
    if (n == 0 || n > MFIO_SYMBOL_NAME_MAX) return false;
    *name = p;
    *name_len = n;
    return true;
}

// A code line behind its prefix: the address and words 7 down to 0, then nothing, or the tag
// of program-image code with its mask and, when the image holds the block at another address
// than the line's, that address. *image: the block is program-image code.
bool scanCodeLine(const char* p, uint32_t* addr, uint32_t* words, bool* image, uint32_t* mask, uint32_t* image_addr)
{
    if (!scanCodeNumber(p, addr) || (*addr & (CODE_BLOCK_BYTES - 1)) != 0) return false;
    for (int w = CODE_WORDS - 1; w >= 0; --w)
        if (!scanCodeNumber(p, &words[w])) return false;
    mfio_skip_blanks(p);
    *image = false;
    *image_addr = *addr;
    if (*p == '\0') return true;
    const size_t n = std::strlen(MFIO_CODE_IMAGE_TAG);
    if (std::strncmp(p, MFIO_CODE_IMAGE_TAG, n) != 0 || !mfio_is_blank(p[n])) return false;
    p += n;
    if (!scanCodeNumber(p, mask)) return false;
    mfio_skip_blanks(p);
    *image = true;
    if (*p == '\0') return true;
    if (!scanCodeNumber(p, image_addr) || (*image_addr & (CODE_BLOCK_BYTES - 1)) != 0) return false;
    mfio_skip_blanks(p);
    return *p == '\0';
}

// Whether the text at s starts with prefix, its letters in either case (an editor or a tool
// may have changed the case of a whole line).
bool startsWith(const char* s, const char* prefix)
{
    for (; *prefix != '\0'; ++s, ++prefix)
        if (std::toupper(static_cast<unsigned char>(*s)) != *prefix) return false;
    return true;
}

// Whether the first word of a line (behind blanks) has the shape of a symbol or code line's:
// it holds the '@' of their prefixes, or ends in the 8 hexadecimal digits of their address
// behind a character that is no digit ("CS#80000100"). A line of that shape whose prefix is
// not the section's is one damaged in its first characters, or one of another section: passed
// over, it would take a symbol or a block of code out of the file without a word.
bool sectionLineShape(const char* p)
{
    size_t n = 0;
    bool at = false;
    bool other = false;  // a character that is no hexadecimal digit
    for (; p[n] != '\0' && !mfio_is_blank(p[n]); ++n) {
        at = at || p[n] == '@';
        other = other || mfio_hex_digit(p[n]) < 0;
    }
    if (at) return true;
    if (n <= CODE_DIGITS || !other) return false;
    for (size_t i = n - CODE_DIGITS; i < n; ++i)
        if (mfio_hex_digit(p[i]) < 0) return false;
    return true;
}

// Whether a line of the code section holds, behind its first word, the 8 words of 8 hexadecimal
// digits of a code line: a code line whose prefix is damaged ("C#A0000100 ...").
bool codeWordsShape(const char* p)
{
    while (*p != '\0' && !mfio_is_blank(*p)) ++p;
    for (unsigned w = 0; w < CODE_WORDS; ++w) {
        uint32_t unused = 0;
        if (!scanCodeNumber(p, &unused)) return false;
    }
    return true;
}

void writeCodeLine(FILE* fd, uint32_t addr, const uint32_t* w)
{
    std::fprintf(fd, "C@%8.8X %8.8X %8.8X %8.8X %8.8X %8.8X %8.8X %8.8X %8.8X", addr, w[7], w[6], w[5], w[4], w[3],
                 w[2], w[1], w[0]);
}

// The section whose marker the line holds among those that may follow, tested in order.
bool findMarker(const char* line, const mfio_section_et* sections, size_t n, mfio_section_et* found)
{
    for (size_t i = 0; i < n; ++i) {
        if (std::strstr(line, mfio_section_marker(sections[i])) != nullptr) {
            *found = sections[i];
            return true;
        }
    }
    return false;
}

// The text a section reader answers when the line reader gives no more lines.
const char* endOfLines(const CMfioLineReader& lines, uint32_t* line)
{
    if (const char* what = CMfioLineReader::fault_what(lines.fault())) {
        *line = lines.number();
        return what;
    }
    *line = 0;
    if (lines.fault() == CMfioLineReader::FAULT_NO_MEMORY) return MFIO_TXT_NO_MEMORY;
    return lines.fault() == CMfioLineReader::FAULT_READ ? MFIO_TXT_READ_FAILED : MFIO_TXT_NO_TRACE_DATA;
}

void writeMarker(FILE* fd, mfio_section_et section) { std::fprintf(fd, "\n%s\n", mfio_section_marker(section)); }

// The marker lines of the text part of a file: the section markers and the line that marks a
// binary trace.
constexpr size_t MARKER_LINES = 6;
const char* markerLine(size_t i)
{
    return i + 1 < MARKER_LINES ? mfio_section_marker(static_cast<mfio_section_et>(MFIO_START_OF_MCDS_CONFIG + i))
                                : MFIO_BINARY_TRACE_LINE;
}

// Whether a and b differ by at most one character changed, added or lost.
bool withinOneEdit(const char* a, size_t na, const char* b, size_t nb)
{
    if (na > nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    if (nb - na > 1) return false;
    size_t i = 0;
    while (i < na && a[i] == b[i]) ++i;
    if (i == na) return true;
    // Past the first difference the rest is the same: behind the changed character, or behind
    // the character b has more.
    if (na == nb) return std::memcmp(a + i + 1, b + i + 1, na - i - 1) == 0;
    return std::memcmp(a + i, b + i + 1, na - i) == 0;
}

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

const char* mfio_read_symbols_in_trace(CMfioLineReader& lines, CMcdsDeviceModel* device_model,
                                       mfio_section_et* next_section, uint32_t* line, bool code_may_follow)
{
    static constexpr mfio_section_et FOLLOWING[] = {MFIO_START_OF_CODE_IN_TRACE, MFIO_START_OF_TDR,
                                                   MFIO_START_OF_MTSC};
    *next_section = MFIO_START_OF_UNDEFINED;
    uint32_t unused = 0;
    if (line == nullptr) line = &unused;
    const size_t following = code_may_follow ? std::size(FOLLOWING) : std::size(FOLLOWING) - 1;
    const mfio_section_et* follows = code_may_follow ? FOLLOWING : FOLLOWING + 1;
    char name[MFIO_SYMBOL_NAME_MAX + 1];
    while (lines.next()) {
        const char* text = lines.text();
        mfio_skip_blanks(text);
        const bool code = startsWith(text, "CS@");
        if (code || startsWith(text, "DS@")) {
            uint32_t addr = 0, size = 0;
            const char* at = nullptr;
            size_t len = 0;
            if (!scanSymbolLine(text + 3, &addr, &size, &at, &len)) {
                *line = lines.number();
                return MFIO_TXT_SYMBOLS_SECTION;
            }
            std::memcpy(name, at, len);
            name[len] = '\0';
            if (code) device_model->set_code_symbol_in_trace(addr, size, name);
            else device_model->set_data_symbol_in_trace(addr, size, name);
            continue;
        }
        if (mfio_marker_damaged(lines.text())) {
            *line = lines.number();
            return MFIO_TXT_MARKER_DAMAGED;
        }
        if (findMarker(text, follows, following, next_section)) {
            *line = lines.number();
            return nullptr;
        }
        if (sectionLineShape(text)) {
            *line = lines.number();
            return MFIO_TXT_SYMBOLS_SECTION;
        }
    }
    return endOfLines(lines, line);
}

const char* mfio_read_code_in_trace(CMfioLineReader& lines, CMcdsDeviceModel* device_model,
                                    mfio_section_et* next_section, uint32_t* line, bool symbols_may_follow)
{
    static constexpr mfio_section_et FOLLOWING[] = {MFIO_START_OF_SYMBOLS_IN_TRACE, MFIO_START_OF_TDR,
                                                   MFIO_START_OF_MTSC};
    const size_t following = symbols_may_follow ? std::size(FOLLOWING) : std::size(FOLLOWING) - 1;
    const mfio_section_et* follows = symbols_may_follow ? FOLLOWING : FOLLOWING + 1;
    *next_section = MFIO_START_OF_UNDEFINED;
    uint32_t unused = 0;
    if (line == nullptr) line = &unused;
    while (lines.next()) {
        const char* text = lines.text();
        mfio_skip_blanks(text);
        if (startsWith(text, "C@")) {
            uint32_t addr = 0, mask = 0, image_addr = 0;
            uint32_t words[CODE_WORDS] = {};
            bool image = false;
            if (!scanCodeLine(text + 2, &addr, words, &image, &mask, &image_addr)) {
                *line = lines.number();
                return MFIO_TXT_CODE_SECTION;
            }
            if (image) device_model->set_image_code_in_trace(image_addr, words, mask);
            else device_model->set_code_in_trace(addr, words);
            continue;
        }
        if (mfio_marker_damaged(lines.text())) {
            *line = lines.number();
            return MFIO_TXT_MARKER_DAMAGED;
        }
        if (findMarker(text, follows, following, next_section)) {
            *line = lines.number();
            return nullptr;
        }
        if (sectionLineShape(text) || codeWordsShape(text)) {
            *line = lines.number();
            return MFIO_TXT_CODE_SECTION;
        }
    }
    return endOfLines(lines, line);
}

bool mfio_trace_marked_binary(const CMfioLineReader& lines, mfio_section_et section)
{
    const char* marker = mfio_section_marker(section);
    return marker != nullptr && std::strcmp(lines.text(), marker) == 0 && lines.earlier_line_is(1, "") &&
           lines.earlier_line_is(2, MFIO_BINARY_TRACE_LINE);
}

bool mfio_trace_mark_damaged(const CMfioLineReader& lines, mfio_section_et section, uint32_t* line)
{
    if (mfio_trace_marked_binary(lines, section)) return false;
    if (lines.earlier_line_is(2, MFIO_BINARY_TRACE_LINE) && !lines.earlier_line_is(1, "")) {
        *line = lines.number() - 1;
        return true;
    }
    *line = lines.number();
    return lines.earlier_line_is(2, MFIO_BINARY_TRACE_LINE) || lines.earlier_line_is(1, MFIO_BINARY_TRACE_LINE);
}

bool mfio_marker_damaged(const char* line)
{
    const char* end = nullptr;  // behind the last marker the line holds
    for (size_t i = 0; i < MARKER_LINES; ++i) {
        const char* marker = markerLine(i);
        const size_t n = std::strlen(marker);
        for (const char* at = std::strstr(line, marker); at != nullptr; at = std::strstr(at + 1, marker))
            if (end == nullptr || at + n > end) end = at + n;
    }
    if (end != nullptr) {
        // The line that marks a binary trace is read exactly as it is written.
        if (std::strstr(line, MFIO_BINARY_TRACE_LINE) != nullptr && std::strcmp(line, MFIO_BINARY_TRACE_LINE) != 0)
            return true;
        mfio_skip_blanks(end);
        return *end != '\0';
    }
    mfio_skip_blanks(line);
    size_t n = std::strlen(line);
    while (n > 0 && mfio_is_blank(line[n - 1])) --n;
    for (size_t i = 0; i < MARKER_LINES; ++i) {
        const char* marker = markerLine(i);
        const size_t m = std::strlen(marker);
        // A marker in another case is a marker damaged, not another tool's line: passed over,
        // the section behind it would be read as part of the one before (the bytes of a binary
        // trace as text lines).
        if (withinOneEdit(line, n, marker, m) || (n == m && strncasecmp(line, marker, m) == 0)) return true;
        if (n >= m / 2 && n < m &&
            (std::memcmp(line, marker, n) == 0 || std::memcmp(line, marker + (m - n), n) == 0))
            return true;
    }
    return false;
}

const char* mfio_mcds_head_line(const char* line)
{
    const char* p = line;
    mfio_skip_blanks(p);
    if (startsWith(p, "CS@") || startsWith(p, "DS@") || startsWith(p, "C@")) return MFIO_TXT_SECTION_LINE_IN_HEAD;
    return mfio_marker_damaged(line) ? MFIO_TXT_MARKER_DAMAGED : nullptr;
}
