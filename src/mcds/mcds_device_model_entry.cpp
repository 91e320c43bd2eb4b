// Device model: addresses of names (symbols, memory ranges, registers) and address entries,
// the texts through which a user reads and types an address range.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mcds_device_model.h"
#include "reg_name.h"

namespace {

// Characters a name token of an entry may hold; a '+', a space or a tab ends the name.
bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.';
}

// "0x" and 1 to 16 hexadecimal digits, or 1 to 16 hexadecimal digits alone.
bool parseHexNumber(const char* s, uint32_t* value)
{
    // An optional "0x" is skipped before counting digits. Example: "0x1F" leaves "1F", n = 2,
    // value 0x1F; "0x" alone leaves n = 0 and fails.
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s += 2;
    const size_t n = std::strlen(s);
    if (n == 0 || n > 16) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::isxdigit(static_cast<unsigned char>(s[i])) == 0) return false;
    *value = static_cast<uint32_t>(std::strtoull(s, nullptr, 16));
    return true;
}

}  // namespace

bool CMcdsDeviceModel::get_symbol_info(bool is_code, const char* symbol, uint32_t* base_addr, uint32_t* end_addr,
                                       uint8_t segment)
{
    uint32_t b = 0, e = 0;
    // A null out-pointer is pointed at a local, so a caller may ask for only one end.
    if (base_addr == nullptr) base_addr = &b;
    if (end_addr == nullptr) end_addr = &e;
    *base_addr = 0;
    *end_addr = 0;
    if (symbol == nullptr) return false;

    // A name with a dot may name a memory range, compared in upper case; a range keeps its name
    // before a program symbol of the same name. Compilers make local names with a dot too
    // ("__sinit.part.0", "blanks.4051"), so a name no range has is looked up as a symbol.
    const size_t len = strnlen(symbol, RANGE_NAME_MAX + 1);
    // Names longer than RANGE_NAME_MAX skip the range lookup and go straight to the symbols.
    if (std::strchr(symbol, '.') != nullptr && len <= RANGE_NAME_MAX) {
        char upper[RANGE_NAME_MAX + 1];
        for (size_t i = 0; i < len; ++i) upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[i])));
        upper[len] = '\0';
        // Any name beginning with ".ALL", in any case, is the whole address space: 2..0xFFFFFFFF
        // for code, 0..0xFFFFFFFF for data. get_entry_str_for_addr_range writes ".ALL" for exactly
        // these pairs.
        if (std::strncmp(upper, ".ALL", 4) == 0) {
            *base_addr = is_code ? 2 : 0;
            *end_addr = 0xFFFFFFFFu;
            return true;
        }
        uint32_t first = 0, last = 0;
        // Ranges come from the model's own memory map (mNow), whether or not a decoding is
        // recording.
        if (mNow.ranges.get_addr_range_by_name(upper, &first, &last, segment)) {
            *base_addr = first;
            *end_addr = last;
            return true;
        }
    }

    uint32_t start = 0, size = 0;
    CMcdsElfFileLoader* source = nullptr;
    // For an analysis of the decoding, the sources it takes: those of the decoding that a
    // configuration took from the model.
    const Sources& s = mLive && mLiveForAnalysis && mAnalysisKeepsSources ? mDec : mNow;
    // The ".mcds" symbol source is asked first, and only when answering from mNow. Then the
    // sources follow in order, and the first that names the symbol wins.
    if (&s == &mNow && mMcdsSource->get_addr_by_name(is_code, symbol, &start, &size)) source = mMcdsSource.get();
    for (uint32_t i = 0; source == nullptr && i < s.num_elf; ++i)
        if (s.elf[i]->get_addr_by_name(is_code, symbol, &start, &size)) source = s.elf[i].get();
    if (source != nullptr) {
        mNoteNamedSymbol(source, is_code, symbol, start);
        *base_addr = start;
        *end_addr = size != 0 ? start + size - 1 : start;
        return true;
    }
    if (!is_code) {
        // Data names no source knows fall back to chip register names; a register address of 0
        // counts as not found.
        const uint32_t reg = RegName.get_addr_from_regname(symbol);
        if (reg != 0) {
            *base_addr = *end_addr = reg;
            return true;
        }
    }
    return false;
}

bool CMcdsDeviceModel::mGetEntryStrAddr(bool is_code, const char* entry_str, uint32_t* addr, uint32_t* addr_aux)
{
    *addr = 0;
    *addr_aux = 0;
    char name[ENTRY_TOKEN_MAX + 1];
    size_t n = 0;
    const char* p = entry_str;
    while (n < ENTRY_TOKEN_MAX && isNameChar(*p)) name[n++] = *p++;
    name[n] = '\0';
    if (n == 0) return false;

    bool has_offset = false, all = false;
    uint32_t offset = 0;
    // "+all" or "+ALL" selects the symbol's last address, and "+" with hex digits an offset from
    // its start. Any other text after '+' is ignored.
    if (*p == '+') {
        if (std::strncmp(p + 1, "all", 3) == 0 || std::strncmp(p + 1, "ALL", 3) == 0) {
            all = true;
        } else if (std::isxdigit(static_cast<unsigned char>(p[1])) != 0) {
            offset = static_cast<uint32_t>(std::strtoul(p + 1, nullptr, 16));
            has_offset = true;
        }
    }
    // A bare "0", with any suffix, gives address 0 without a lookup.
    if (std::strcmp(name, "0") == 0) return true;

    uint32_t start = 0, last = 0;
    // Example with main at 0x80000000..0x8000003F: "main" gives 0x80000000 and 0x8000003F,
    // "main+10" gives 0x80000010 twice, "main+all" gives 0x8000003F twice. A name that is also hex
    // digits resolves as a symbol first.
    if (get_symbol_info(is_code, name, &start, &last, 255)) {
        if (has_offset) {
            *addr = *addr_aux = start + offset;
        } else if (all) {
            *addr = *addr_aux = last;
        } else {
            *addr = start;
            *addr_aux = last;
        }
        return true;
    }
    uint32_t value = 0;
    // Only a plain number, with no suffix, is taken as an address, for example "0x80000000" for
    // both ends.
    if (!has_offset && !all && parseHexNumber(name, &value)) {
        *addr = *addr_aux = value;
        return true;
    }
    return false;
}

bool CMcdsDeviceModel::get_addr_range_from_entry_str(bool is_code, const char* entry_str, uint32_t* addr0,
                                                     uint32_t* addr1)
{
    uint32_t a0 = 0, a1 = 0;
    if (addr0 == nullptr) addr0 = &a0;
    if (addr1 == nullptr) addr1 = &a1;
    *addr0 = 0;
    *addr1 = 0;
    if (entry_str == nullptr) return false;
    char line[ENTRY_TEXT_MAX + 1];
    size_t n = 0;
    // Only the first line of the text is read, cut at ENTRY_TEXT_MAX characters.
    while (n < ENTRY_TEXT_MAX && entry_str[n] != '\0' && entry_str[n] != '\n') {
        line[n] = entry_str[n];
        ++n;
    }
    line[n] = '\0';

    char* tokens[2] = {nullptr, nullptr};
    int num = 0;
    char* p = line;
    // At most two tokens, split by spaces or tabs; any further tokens are ignored.
    while (num < 2) {
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '\0') break;
        tokens[num++] = p;
        while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
        // Each token is ended in place inside the local copy, so the tokens point into line.
        if (*p != '\0') *p++ = '\0';
    }
    if (num == 0) return false;
    uint32_t a = 0, aux = 0;
    // The first token sets both ends. A second token replaces only the end, with its last address:
    // "main foo" gives main's start and foo's last. A second token that fails to parse leaves the
    // first token's range.
    if (!mGetEntryStrAddr(is_code, tokens[0], &a, &aux)) return false;
    *addr0 = a;
    *addr1 = aux;
    if (num == 2 && mGetEntryStrAddr(is_code, tokens[1], &a, &aux)) *addr1 = aux;
    return true;
}

const char* CMcdsDeviceModel::get_entry_str_for_addr_range(bool is_code, uint32_t start, uint32_t end)
{
    // The text is kept in mEntryStr, so each call overwrites the text the last call returned.
    char* out = mEntryStr;
    const size_t size = sizeof mEntryStr;
    if (start == (is_code ? 2u : 0u) && end == 0xFFFFFFFFu) {
        std::snprintf(out, size, "0x%8.8X  0x%8.8X\n.ALL", start, end);
        return out;
    }
    auto contentAt = [&](uint32_t addr, uint32_t addr_end, mdm_content_st* c) {
        // Code is looked up for CPU 0 with n_bytes 0, which asks for the symbol only.
        if (is_code) get_content_code(0, addr, 0, c, nullptr, nullptr);
        else get_content_data(0, addr, c, addr_end);
    };
    // Suffix of an address within its symbol [b, e] that starts at the content start cs.
    auto suffix = [](char* buf, size_t n, uint32_t addr, uint32_t cs, uint32_t b, uint32_t e) {
        // The offset is taken from the content start with the top four address bits masked.
        // Example: 0x80000010 in a symbol starting at 0x80000000 gives "+10". A symbol's last
        // address gives "+all", and a one-address symbol gives no suffix.
        if (addr != e) std::snprintf(buf, n, "+%X", (addr & 0x0FFFFFFFu) - (cs & 0x0FFFFFFFu));
        else if (b != e) std::snprintf(buf, n, "+all");
        else buf[0] = '\0';
    };

    mdm_content_st cs = {};
    contentAt(start, end, &cs);
    const char* S = cs.symbol;
    uint32_t Sb = 0, Se = 0;
    // The symbol's extent is found again by its name, with range names restricted to the segment
    // in start's top four bits.
    if (S != nullptr) get_symbol_info(is_code, S, &Sb, &Se, static_cast<uint8_t>(start >> 28));
    char start_suffix[16];
    suffix(start_suffix, sizeof start_suffix, start, cs.base_addr, Sb, Se);

    const char* E = nullptr;
    char end_suffix[16] = "";
    // The end is looked up only when it is neither the start nor the last address of start's
    // symbol.
    if (end != start && end != Se) {
        mdm_content_st ce = {};
        contentAt(end, 0, &ce);
        E = ce.symbol;
        uint32_t Eb = 0, Ee = 0;
        if (E != nullptr) get_symbol_info(is_code, E, &Eb, &Ee, static_cast<uint8_t>(end >> 28));
        suffix(end_suffix, sizeof end_suffix, end, ce.base_addr, Eb, Ee);
    } else if (end == Se) {
        std::snprintf(end_suffix, sizeof end_suffix, "+all");
    }

    if (end == start) {
        if (S != nullptr) std::snprintf(out, size, "0x%8.8X\n%.128s%s", start, S, start_suffix);
        else std::snprintf(out, size, "0x%8.8X", start);
    } else if (S != nullptr && end == Se) {
        if (start == Sb) std::snprintf(out, size, "0x%8.8X  0x%8.8X\n%.128s", start, end, S);
        else std::snprintf(out, size, "0x%8.8X  0x%8.8X\n%.128s%s\n%.128s%s", start, end, S, start_suffix, S, end_suffix);
    } else if (S != nullptr && E != nullptr) {
        std::snprintf(out, size, "0x%8.8X  0x%8.8X\n%.128s%s\n%.128s%s", start, end, S, start_suffix, E, end_suffix);
    } else if (S != nullptr) {
        std::snprintf(out, size, "0x%8.8X  0x%8.8X\n%.128s%s\n??", start, end, S, start_suffix);
    } else if (E != nullptr) {
        std::snprintf(out, size, "0x%8.8X  0x%8.8X\n??\n%.128s%s", start, end, E, end_suffix);
    } else {
        std::snprintf(out, size, "0x%8.8X  0x%8.8X", start, end);
    }
    return out;
}
