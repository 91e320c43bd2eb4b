// Comparator and task texts: printer and parser of data-comparator texts
// such as "-26 <= i32 <= 199", and the parser of software-task texts.
#include "mcds_control_internal.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Every comparator text fits into this (the printer writes at most 120 characters).
constexpr size_t kTextMax = 256;

// Mask of the n lowest bits, e.g. low_bits(12) = 0xFFF and low_bits(0) = 0. An n of 64 or more is
// answered with all ones directly, because shifting a 64-bit value by 64 is undefined in C++.
uint64_t low_bits(uint32_t n) { return n >= 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1); }

// Rounds a bit count up to a width the texts name: 12 gives 16, 17 gives 32, and 0 gives 8.
uint32_t printed_width(uint32_t n_bits) {
    if (n_bits <= 8) return 8;
    if (n_bits <= 16) return 16;
    if (n_bits <= 32) return 32;
    return 64;
}

// Reads bit n_bits-1 as the sign. With value 0xFB and n_bits 8, sign is 0x80, 0xFB ^ 0x80 = 0x7B,
// and 0x7B - 0x80 = -5, while 0x7B itself stays 123. Callers pass printed widths, so n_bits is at
// least 8 and the shift stays defined.
int64_t sign_extend(uint64_t value, uint32_t n_bits) {
    if (n_bits >= 64) return static_cast<int64_t>(value);
    const uint64_t sign = uint64_t{1} << (n_bits - 1);
    value &= low_bits(n_bits);
    return static_cast<int64_t>((value ^ sign) - sign);
}

// Copies src into dst of dst_size bytes (always terminated when dst_size > 0).
void copy_bounded(char* dst, size_t dst_size, const char* src) {
    if (dst_size == 0) return;
    size_t n = std::strlen(src);
    if (n >= dst_size) n = dst_size - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// Number of a comparator text: single digits always decimal, otherwise as drep says.
void print_number(char* out, size_t size, uint64_t value, uint32_t width, bool is_signed, mctrl_drep_et drep) {
    // Values 0 to 9 read the same in every representation, so they are printed plain. A negative
    // value stored as a bit pattern is above 9 and takes one of the branches below.
    if (value <= 9) {
        std::snprintf(out, size, "%u", static_cast<unsigned>(value));
    } else if (drep == MCTRL_DREP_HEX) {
        mctrl_print_hex_value(out, size, value, width);
    } else if (is_signed) {
        mctrl_print_dec_signed_value(out, size, value, width);
    } else {
        std::snprintf(out, size, "%" PRIu64, value);
    }
}

int find_char(const char* s, char c) {
    const char* p = std::strchr(s, c);
    return p ? static_cast<int>(p - s) : -1;
}

// Result of reading one bound or value.
struct Number {
    bool found = false;
    uint64_t value = 0;
    // The representation the number was written in; the parser copies it into the record so the
    // printer writes the same form back.
    mctrl_drep_et drep = MCTRL_DREP_DEC;
};

// Reads a number with mdcss_get_value; a malformed number marks the whole text.
Number read_number(const char* cs, const char* oper, bool post_oper, bool* malformed) {
    Number n;
    bool bad = false;
    // The flag is collected locally and only ever sets *malformed, so a later good read cannot
    // clear an earlier bad one.
    n.found = mdcss_get_value(cs, oper, post_oper, &n.value, &n.drep, &bad);
    if (bad) *malformed = true;
    return n;
}

}  // namespace

void mctrl_print_dec_signed_value(char* dec_str, size_t size, uint64_t value, uint32_t n_bits) {
    // The sign is taken at the printed width, not at n_bits: with n_bits 12 the width is 16, so
    // 0xFFFB prints -5 while 0x0FFB prints 4091.
    std::snprintf(dec_str, size, "%" PRId64, sign_extend(value, printed_width(n_bits)));
}

void mctrl_print_hex_value(char* hex_str, size_t size, uint64_t value, uint32_t n_bits) {
    // Gives two digits for width 8, four for 16, eight for 32 and sixteen for 64. The count is a
    // minimum, so a longer value still prints whole; 0x100 at 16 bits gives "0x0100".
    const int digits = static_cast<int>(printed_width(n_bits) / 4);
    std::snprintf(hex_str, size, "0x%0*" PRIX64, digits, value);
}

// Finds the first oper_str in cs and reads the first number either after it (post_oper) or from
// the start of cs, for text written before the operator. It returns false without marking
// malformed when the operator is absent. It returns false with malformed set when the operator is
// there but no readable number follows.
bool mdcss_get_value(const char* cs, const char* oper_str, bool post_oper, uint64_t* value, mctrl_drep_et* drep,
                     bool* malformed) {
    const char* op = std::strstr(cs, oper_str);
    if (op == nullptr) return false;
    const char* p = cs;
    if (post_oper) {
        p = op + std::strlen(oper_str);
        // Skipping one '=' lets a search for "<" also read "<= 67". Callers then tell strict from
        // inclusive bounds by looking for "<=" themselves.
        if (*p == '=') ++p;
    }
    while (*p != '\0' && !std::isdigit(static_cast<unsigned char>(*p)) && *p != '-') ++p;
    const bool negative = *p == '-';
    const char* digits = negative ? p + 1 : p;
    char* end = nullptr;
    if (digits[0] == '0' && digits[1] == 'x') {
        // Hexadecimal, read as unsigned 64-bit.
        if (!std::isxdigit(static_cast<unsigned char>(digits[2]))) {
            *malformed = true;
            return false;
        }
        // errno is cleared first because strtoull only sets it on failure. An out-of-range number
        // then saturates to all ones.
        errno = 0;
        uint64_t v = std::strtoull(digits + 2, &end, 16);
        if (errno == ERANGE) v = ~uint64_t{0};
        *value = negative ? (~v + 1) : v;
        *drep = MCTRL_DREP_HEX;
        return true;
    }
    // Reached when the scan found a '-' followed by something other than a digit, or ran to the
    // end of the text without finding a digit.
    if (!std::isdigit(static_cast<unsigned char>(digits[0]))) {
        *malformed = true;  // no readable number after the operator
        return false;
    }
    // Decimal (a leading 0 means octal). Negative numbers as signed 64-bit,
    // others as unsigned 64-bit so that the whole range of u64 is readable.
    errno = 0;
    if (negative) {
        // strtoll takes the '-' from p itself. "i8 == -129" is stored as 0xFFFFFFFFFFFFFF7F, which
        // masking later turns into 0x7F, printed 127.
        const long long v = std::strtoll(p, &end, 0);
        *value = static_cast<uint64_t>(v);
    } else {
        uint64_t v = std::strtoull(p, &end, 0);
        if (errno == ERANGE) v = ~uint64_t{0};
        *value = v;
    }
    *drep = MCTRL_DREP_DEC;
    // The end pointer is not checked, so text after the number is ignored: "257!" reads as 257.
    return true;
}

// Writes dr as comparator text into cs, at most str_len-1 characters. The type name comes from the
// highest set bit of the mask and the bounds follow dr->drep. An equality, an inclusive range or a
// negated range is chosen from dr->ctrl and from whether start equals end.
ORVO_API void mctrl_data_comp_string_printf(char* cs, uint8_t comp_width, const mctrl_data_range_st* dr,
                                            uint8_t str_len, uint8_t line_len) {
    if (cs == nullptr || str_len == 0) return;
    cs[0] = '\0';
    if (dr == nullptr || dr->ctrl == MCTRL_RANGE_DISABLED) return;

    // A width above 64 is clamped before it is used as a shift count.
    const uint32_t cw = comp_width > 64 ? 64 : comp_width;
    // Only the comparator's own bits of the mask count: with comp_width 16, a mask of 0xFFFFFFFF
    // becomes 0xFFFF. A mask with no bits left prints nothing.
    const uint64_t mask = dr->mask & low_bits(cw);
    if (mask == 0) return;

    uint32_t n_bits = 64;
    while (n_bits > 1 && (mask >> (n_bits - 1)) == 0) --n_bits;
    const uint32_t width = printed_width(n_bits);
    const bool is_signed = dr->sign_bit != 0;
    const char letter = is_signed ? 'i' : 'u';

    char type[64];
    // A mask filling the whole printed width is left out of the text: 0xFFFF at width 16 prints
    // "i16", while 0xFFFE prints "(i16 & 0xFFFE)".
    if (mask == low_bits(width)) {
        std::snprintf(type, sizeof type, "%c%u", letter, width);
    } else {
        std::snprintf(type, sizeof type, "(%c%u & 0x%" PRIX64 ")", letter, width, mask);
    }

    char lo[32];
    char hi[32];
    print_number(lo, sizeof lo, dr->start, width, is_signed, dr->drep);
    print_number(hi, sizeof hi, dr->end, width, is_signed, dr->drep);

    // Wrapping needs a line length both below the buffer size and above 25. With equal values, as
    // the self-test passes, texts stay on one line.
    const bool wrap = line_len < str_len && line_len > 25;
    char text[kTextMax];
    if (dr->start == dr->end) {
        const char* op = dr->ctrl == MCTRL_RANGE_IN ? "==" : "!=";
        std::snprintf(text, sizeof text, "%s %s %s", type, op, lo);
        if (wrap && std::strlen(text) > line_len) std::snprintf(text, sizeof text, "%s\n %s %s", type, op, lo);
    } else if (dr->ctrl == MCTRL_RANGE_IN) {
        // An unsigned range from 0 drops its lower bound, as in "u16 <= 67". A signed range keeps
        // both bounds, as in "-2147483648 <= i32 <= 4". An upper bound at the type's maximum is
        // still written.
        if (!is_signed && dr->start == 0) {
            std::snprintf(text, sizeof text, "%s <= %s", type, hi);
        } else {
            std::snprintf(text, sizeof text, "%s <= %s <= %s", lo, type, hi);
        }
        if (wrap && std::strlen(text) > line_len) {
            std::snprintf(text, sizeof text, "%s <=\n%s\n<= %s", lo, type, hi);
        }
    } else {
        std::snprintf(text, sizeof text, "!(%s <= %s <= %s)", lo, type, hi);
        if (wrap && std::strlen(text) > line_len) {
            std::snprintf(text, sizeof text, "!( %s <=\n   %s\n   <= %s )", lo, type, hi);
        }
    }
    copy_bounded(cs, str_len, text);
}

// Parses comparator text into *dr, which is zeroed first so every refusal leaves an all-zero
// record. The type letter and bit count are read first, then an equality, a mask and one or two
// bounds. Strict bounds are made inclusive by the mask's lowest bit, and the result is then
// limited and masked.
ORVO_API void mctrl_data_comp_string_scanf(const char* cs, uint8_t comp_width, mctrl_data_range_st* dr) {
    if (dr == nullptr) return;
    std::memset(dr, 0, sizeof(*dr));
    if (cs == nullptr) return;

    // 1. Type letter: the first "i" makes the type signed, else the first "u".
    int type_pos = find_char(cs, 'i');
    // Any 'i' in the text makes the type signed; 'u' is looked for only when there is no 'i'.
    // type_pos later splits the text into the parts before and after the type.
    const bool is_signed = type_pos >= 0;
    if (!is_signed) type_pos = find_char(cs, 'u');
    if (type_pos < 0) return;

    // 2. Bit count.
    const char* count_str = cs + type_pos + 1;
    char* count_end = nullptr;
    errno = 0;
    const long count_read = std::strtol(count_str, &count_end, 10);
    if (count_end == count_str || errno == ERANGE || count_read < 0 || count_read > 64) return;
    const uint32_t cw = comp_width > 64 ? 64 : comp_width;
    uint32_t count = static_cast<uint32_t>(count_read);
    // The count is limited to the comparator width: "u32" at comp_width 16 counts as 16 bits, and
    // a comp_width of 0 refuses every text.
    if (count >= cw) count = cw;
    if (count == 0) return;
    const uint32_t width = printed_width(count);
    const uint64_t type_mask = low_bits(count);
    // Limits follow the printed width, not the count. For "u17" the width is 32, type_mask is
    // 0x1FFFF and umax is 0xFFFFFFFF. For i8, smax is 127 and smin is -128, computed as -smax-1 so
    // that width 64 reaches INT64_MIN without overflow.
    const int64_t smax = static_cast<int64_t>(low_bits(width - 1));
    const int64_t smin = -smax - 1;
    const uint64_t umax = low_bits(width);

    // 3. Positions.
    const int excl_pos = find_char(cs, '!');
    const int lt_pos = find_char(cs, '<');
    const int gt_pos = find_char(cs, '>');
    int num_pos = -1;
    // num_pos may fall inside the type name itself: in "i8 == 4" it is the 8 at index 1, after
    // type_pos 0.
    for (int i = 0; cs[i] != '\0'; ++i) {
        if (std::isdigit(static_cast<unsigned char>(cs[i])) || cs[i] == '-') {
            num_pos = i;
            break;
        }
    }
    // Decides the reading direction. "i8 > 257" is read after its operator; "3<=u8<=5" (num_pos 0,
    // type_pos 3) is read before and after the type.
    const bool type_first = num_pos < 0 || type_pos < num_pos;

    bool malformed = false;

    // 4. Equality.
    bool unequal = false;
    Number eq = read_number(cs, "==", type_first, &malformed);
    if (!eq.found && !malformed) {
        eq = read_number(cs, "!=", type_first, &malformed);
        unequal = eq.found;
    }

    // 5. Mask and the step of exclusive bounds.
    uint64_t mask = ~uint64_t{0};
    const Number m = read_number(cs, "&", true, &malformed);
    if (m.found) mask = m.value;
    // The lowest set bit of the mask is the distance between two maskable values: 0xFF00 gives
    // 0x100, and no mask gives 1. "0x0100 < (u16 & 0xFF00)" thus yields the lower bound 0x0200.
    const uint64_t step = mask & (~mask + 1);

    // 6. Range. A bound of a signed type written in hexadecimal within the type's width
    // is a bit pattern of that width, as the printer writes a negative bound: read back,
    // it is the same negative value, not a large positive one limited to the maximum.
    auto read_bound = [&](const char* text, const char* oper, bool post_oper) {
        Number n = read_number(text, oper, post_oper, &malformed);
        // With i8, a bound of 0xFB becomes -5. Hex above umax is not a pattern of the type's width
        // and stays as read.
        if (n.found && is_signed && n.drep == MCTRL_DREP_HEX && n.value <= umax)
            n.value = static_cast<uint64_t>(sign_extend(n.value, width));
        return n;
    };
    mctrl_range_et range_ctrl = MCTRL_RANGE_IN;
    Number lower;
    Number upper;
    if (!eq.found && !malformed) {
        // The range is negated only when '!' stands before both the type and the first number:
        // "!(56 >= u16 >= 13)" is negated, "i8!!>!!257!" is not.
        if (excl_pos >= 0 && excl_pos < type_pos && (num_pos < 0 || excl_pos < num_pos)) {
            range_ctrl = MCTRL_RANGE_OO;
        }
        if (type_first) {
            // With the type first, only one bound is read, on the side of whichever of '>' and '<'
            // comes first. Strictness depends on whether ">=" or "<=" appears anywhere in the
            // text.
            if (gt_pos >= 0 && (lt_pos < 0 || gt_pos < lt_pos)) {
                lower = read_bound(cs, ">", true);
                // "i8 > 257" gives lower 258 here and upper 127 below. Masking with 0xFF then
                // turns the start into 2, printed "2 <= i8 <= 127".
                if (lower.found && std::strstr(cs, ">=") == nullptr) lower.value += step;
            } else {
                upper = read_bound(cs, "<", true);
                if (upper.found && std::strstr(cs, "<=") == nullptr) upper.value -= step;
            }
        } else {
            char before[kTextMax];
            const size_t before_len = static_cast<size_t>(type_pos) < sizeof before - 1
                                          ? static_cast<size_t>(type_pos)
                                          : sizeof before - 1;
            std::memcpy(before, cs, before_len);
            before[before_len] = '\0';
            const char* rest = cs + type_pos;
            if (lt_pos >= 0 && (gt_pos < 0 || lt_pos < gt_pos)) {
                lower = read_bound(before, "<", false);
                // In "-27 < i32 < 200", the lower bound -26 comes from the part before the type
                // and the upper bound 199 from the rest. Each side's strictness is checked only in
                // its own part.
                if (lower.found && std::strstr(before, "<=") == nullptr) lower.value += step;
                upper = read_bound(rest, "<", true);
                if (upper.found && std::strstr(rest, "<=") == nullptr) upper.value -= step;
            } else {
                // ">=" forms are read mirrored: "56 >= u16 >= 13" takes upper 56 from the part
                // before the type and lower 13 from the rest.
                upper = read_bound(before, ">", false);
                if (upper.found && std::strstr(before, ">=") == nullptr) upper.value -= step;
                lower = read_bound(rest, ">", true);
                if (lower.found && std::strstr(rest, ">=") == nullptr) lower.value += step;
            }
        }
    }
    if (malformed) return;

    // 7. A range with equal bounds is an equality.
    if (!eq.found && lower.found && upper.found && lower.value == upper.value) {
        eq = lower;
        unequal = range_ctrl == MCTRL_RANGE_OO;
    }

    mctrl_data_range_st r{};
    r.sign_bit = static_cast<uint8_t>(is_signed ? count - 1 : 0);
    // "u17" gives 0x1FFFF, and "(u64 & -256)" gives 0xFFFFFFFFFFFFFF00. "i16 & -1" gives 0xFFFF
    // and so prints as plain "i16".
    r.mask = mask & type_mask;
    if (eq.found) {
        // 8. Equality result.
        r.ctrl = unequal ? MCTRL_RANGE_OO : MCTRL_RANGE_IN;
        r.drep = eq.drep;
        r.start = eq.value;
        r.end = eq.value;
    } else {
        // 9. Range result.
        if (!lower.found && !upper.found) return;
        // The missing side takes the type's limit and the found side's representation: "u16 < 68"
        // gets lower 0, and "1 <= i8" gets upper 127.
        if (!upper.found) {
            upper.value = is_signed ? static_cast<uint64_t>(smax) : umax;
            upper.drep = lower.drep;
        } else if (!lower.found) {
            lower.value = is_signed ? static_cast<uint64_t>(smin) : 0;
            lower.drep = upper.drep;
        } else if (is_signed) {
            if (static_cast<int64_t>(upper.value) > smax) upper.value = static_cast<uint64_t>(smax);
            if (static_cast<int64_t>(lower.value) < smin) lower.value = static_cast<uint64_t>(smin);
        } else {
            if (upper.value > umax) upper.value = umax;
            if (lower.value > umax) lower.value = umax;
            if (lower.value > upper.value) return;
        }
        r.ctrl = range_ctrl;
        r.drep = lower.drep == upper.drep ? lower.drep : MCTRL_DREP_HEX;
        r.start = lower.value;
        r.end = upper.value;
    }
    // 10. Values masked. A range the record shows as unsigned (sign bit 0: an unsigned
    // type, or a signed one of a single bit) whose masked bounds lie the wrong way round is
    // refused like an unsigned one whose limited bounds do: its printed text would not
    // read back.
    r.start &= r.mask;
    // Masking also folds oversized values. "u17 == 0x76543210" keeps 0x3210 under mask 0x1FFFF,
    // and "-4 >= u16" ends with upper 0xFFFC, printed 65532.
    r.end &= r.mask;
    if (!eq.found && r.sign_bit == 0 && r.start > r.end) return;
    *dr = r;
}

// Fills *task from text such as "TASK 12 CPU 1 VM 2". A task number is required; CPU and VM
// numbers are optional. On false, *task stays all zero, including valid.
ORVO_API bool mctrl_stdsw_task_string_scanf(const char* task_str, mctrl_stdsw_task_st* task) {
    if (task == nullptr) return false;
    std::memset(task, 0, sizeof(*task));
    if (task_str == nullptr) return false;

    // One leading blank, at most 253 characters of the text in upper case
    // (tabs as blanks, up to a line feed), one closing blank.
    char buf[256];
    size_t n = 0;
    buf[n++] = ' ';
    // Together, 1 + 253 + 1 characters and the terminator fill the 256 bytes exactly. Upper case
    // lets "task", "cpu" and "vm" match the forms.
    for (size_t i = 0; task_str[i] != '\0' && task_str[i] != '\n' && i < 253; ++i) {
        const char c = task_str[i] == '\t' ? ' ' : task_str[i];
        buf[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    buf[n++] = ' ';
    buf[n] = '\0';

    // The place just before the last occurrence of a letter (the leading blank
    // is never a letter, so the place is always inside the buffer).
    auto place_before_last = [&](char letter) -> const char* {
        const char* p = std::strrchr(buf, letter);
        return p ? p - 1 : nullptr;
    };
    // Tries each form in order until sscanf converts the number. The blanks in a form match any
    // run of white space, including none.
    auto scan_forms = [](const char* at, const char* const* forms, int num_forms, int* value) {
        if (at == nullptr) return false;
        for (int i = 0; i < num_forms; ++i) {
            if (std::sscanf(at, forms[i], value) == 1) return true;
        }
        return false;
    };
    // The field widths limit how much is read: at most six characters for the task, two for the
    // CPU and three for the VM.
    static const char* const kTaskForms[] = {" T%6d ", " T %6d ", " TASK%6d ", " TASK %6d "};
    static const char* const kCpuForms[] = {" C%2d ", " C %2d ", " CPU%2d ", " CPU %2d "};
    static const char* const kVmForms[] = {" V%3d ", " V %3d ", " VM%3d ", " VM %3d "};

    int id = 0;
    // Only the place before the last 'T' is tried, so the task number must follow the text's last
    // T. Without a task number, the whole text is refused.
    if (!scan_forms(place_before_last('T'), kTaskForms, 4, &id)) return false;
    task->id = static_cast<uint32_t>(id);
    int cpu = 0;
    // No flag records whether a CPU was found, so an absent CPU reads as 0; the VM has vm_valid
    // for that.
    if (scan_forms(place_before_last('C'), kCpuForms, 4, &cpu)) task->cpu = static_cast<uint8_t>(cpu);
    int vm = 0;
    if (scan_forms(place_before_last('V'), kVmForms, 4, &vm)) {
        task->vm = static_cast<uint8_t>(vm);
        task->vm_valid = 1;
    }
    task->valid = 1;
    return true;
}

namespace {

struct CompPair {
    const char* input;
    const char* printed;
};

// Texts and the form in which the printer writes them back.
constexpr CompPair kCompPairs[] = {
    {"i8 == -5", "i8 == -5"},
    {"(u16 & 0x3FF) != 0x100", "(u16 & 0x3FF) != 0x0100"},
    {"-27 < i32 < 200", "-26 <= i32 <= 199"},
    {"!(0x300 <= (u64 & 0xFFF) <= 0x400)", "!(0x0300 <= (u16 & 0xFFF) <= 0x0400)"},
    {"i8!!>!!257!", "2 <= i8 <= 127"},
    {"1 <= i8", "1 <= i8 <= 127"},
    {"1 < i8", "2 <= i8 <= 127"},
    {"-5 <= i8", "-5 <= i8 <= 127"},
    {"  i8 >= -5    ", "-5 <= i8 <= 127"},
    {"i8 > 257", "2 <= i8 <= 127"},
    {"3<=u8<=5", "3 <= u8 <= 5"},
    {"u16 < 68", "u16 <= 67"},
    {"67>=u16", "u16 <= 67"},
    {"-4 >= u16", "u16 <= 65532"},
    {"-0x4 >= u16", "u16 <= 0xFFFC"},
    {"56 >= u16 >= 13", "13 <= u16 <= 56"},
    {"!(56 >= u16 >= 13)", "!(13 <= u16 <= 56)"},
    {"i8 >= 7", "7 <= i8 <= 127"},
    {"i32 == 0x1234", "i32 == 0x00001234"},
    {"i8 == 4", "i8 == 4"},
    {"i8 == -44", "i8 == -44"},
    {"i8 == -129", "i8 == 127"},
    {"u8 == -129", "u8 == 127"},
    {"i32 < 5", "-2147483648 <= i32 <= 4"},
    {"i32 != 0x00000000", "i32 != 0"},
    {"i16  &  -1 ==0x543210", "i16 == 0x3210"},
    {"i16  &  -2 ==0x3210", "(i16 & 0xFFFE) == 0x3210"},
    {"0x3210!=i16&-2 ", "(i16 & 0xFFFE) != 0x3210"},
    {"0!=u16", "u16 != 0"},
    {"(u16 & 0xF0F0) == 0x3210", "(u16 & 0xF0F0) == 0x3010"},
    {"(u64 & -256) == 0x3210", "(u64 & 0xFFFFFFFFFFFFFF00) == 0x0000000000003200"},
    {"(u64 & -0x100) == 0x3210", "(u64 & 0xFFFFFFFFFFFFFF00) == 0x0000000000003200"},
    {"u17 == 0x76543210", "(u32 & 0x1FFFF) == 0x00003210"},
    {"0x0100 < (u16 & 0xFF00) < 0x8000", "0x0200 <= (u16 & 0xFF00) <= 0x7F00"},
    {"0x000B0000 < (u32 & 0xF0000) <  0x000E0000", "0x000C0000 <= (u32 & 0xF0000) <= 0x000D0000"},
    {"0x000C0000 <= (u32 & 0xF0000) <  0x000E0000", "0x000C0000 <= (u32 & 0xF0000) <= 0x000D0000"},
    {"0x000B0000 < (u32 & 0xF0000) <=  0x000D0000", "0x000C0000 <= (u32 & 0xF0000) <= 0x000D0000"},
};

void check_printed(const char* what, const char* input, const char* got, const char* expected) {
    if (std::strcmp(got, expected) != 0) {
        std::fprintf(stderr, "mctrl_data_comp_string_test: %s of \"%s\" gives \"%s\", expected \"%s\"\n", what, input,
                     got, expected);
        std::abort();
    }
}

}  // namespace

ORVO_API void mctrl_data_comp_string_test(void) {
    for (const CompPair& p : kCompPairs) {
        mctrl_data_range_st dr;
        char text[255];
        // Uses width 64 and 255 for both the buffer and the line length, so nothing is cut or
        // wrapped.
        mctrl_data_comp_string_scanf(p.input, 64, &dr);
        mctrl_data_comp_string_printf(text, 64, &dr, 255, 255);
        check_printed("printing the parsed text", p.input, text, p.printed);
        // Parsing the printed text and printing it again must give the same text, so each printed
        // form survives a second round trip unchanged.
        mctrl_data_comp_string_scanf(text, 64, &dr);
        char again[255];
        mctrl_data_comp_string_printf(again, 64, &dr, 255, 255);
        check_printed("printing the printed text parsed again", p.printed, again, p.printed);
    }
}
