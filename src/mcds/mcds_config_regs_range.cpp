// Address-range conversion between user form and comparator form, sign extension,
// observation-point sort order, and the comment texts of data and IP triggers.
#include <cstdio>
#include <cstring>

#include "mcds_config_regs.h"

namespace {

// Top of the 32-bit address space; the range code compares against it before every end + 1 so that
// the sum can't wrap to 0.
constexpr uint32_t ADDR_MAX = 0xFFFFFFFFu;
// A comment stays below this many characters.
constexpr size_t COMMENT_TEXT_LIMIT = MCDS_STRLEN_COMMENT - 20;
// A data-comparator text longer than this gives way to "(data condition)".
constexpr size_t DATA_TEXT_LIMIT = 79;

// Only inside and outside count as enabled; any other ctrl value is handled like a disabled range.
bool rangeEnabled(const mctrl_addr_range_st& r) { return r.ctrl == MCTRL_RANGE_IN || r.ctrl == MCTRL_RANGE_OO; }

void rangeSet(mctrl_addr_range_st* r, mctrl_range_et ctrl, uint32_t start, uint32_t end)
{
    r->ctrl = ctrl;
    r->start = start;
    r->end = end;
}

// Appends a formatted piece at the running end of a text of capacity cap.
template <typename... Args>
[[gnu::noinline]] void appendf(char* text, size_t cap, const char* fmt, Args... args)
{
    // Once the text fills cap - 1 characters nothing more is added; otherwise snprintf cuts the
    // piece at the remaining space.
    const size_t len = std::strlen(text);
    if (len + 1 >= cap) return;
    std::snprintf(text + len, cap - len, fmt, args...);
}

// Each prefix ends in " && " so the next term can follow it directly.
const char* taskText(mctrl_statecdtn_et statecdtn)
{
    switch (statecdtn) {
    case MCTRL_STATECDTN_IN: return "TASK && ";
    case MCTRL_STATECDTN_OO: return "!TASK && ";
    default: return "";
    }
}

// Range text of a comparator operand (%s is the operand text); empty when disabled.
void printRange(char* out, size_t cap, const mctrl_addr_range_st& r, const char* operand, bool parenthesised)
{
    // Emptied first, so a disabled range yields an empty string.
    out[0] = '\0';
    if (r.ctrl == MCTRL_RANGE_IN) {
        if (r.start == r.end)
            std::snprintf(out, cap, parenthesised ? "(%s == 0x%8.8X)" : "%s == 0x%8.8X", operand, r.start);
        else
            std::snprintf(out, cap, parenthesised ? "(0x%8.8X <= %s <= 0x%8.8X)" : "0x%8.8X <= %s <= 0x%8.8X",
                          r.start, operand, r.end);
    } else if (r.ctrl == MCTRL_RANGE_OO) {
        if (r.start == r.end)
            std::snprintf(out, cap, parenthesised ? "(%s != 0x%8.8X)" : "%s != 0x%8.8X", operand, r.start);
        else
            std::snprintf(out, cap, "!(0x%8.8X <= %s <= 0x%8.8X)", r.start, operand, r.end);
    }
}

}  // namespace

// Only start and end are swapped, e.g. {0x20, 0x10} becomes {0x10, 0x20}; ctrl is kept.
void mcr_addr_range_sort(mctrl_addr_range_st* addr_range)
{
    if (addr_range->end < addr_range->start) {
        const uint32_t t = addr_range->start;
        addr_range->start = addr_range->end;
        addr_range->end = t;
    }
}

// Rewrites two user ranges as three out-of comparators. An address outside all three lies in one
// of the inside ranges: IN [0x1000,0x1FFF] and IN [0x3000,0x3FFF] give OO [0,0xFFF], OO
// [0x2000,0x2FFF] and OO [0x4000,ADDR_MAX].
void mcr_addr_range_convert_to_out_of(const mctrl_addr_range_st* ar, mctrl_addr_range_st* ar_out_of)
{
    std::memset(ar_out_of, 0, 3 * sizeof(mctrl_addr_range_st));
    // Works on copies, so the caller's ranges stay unsorted and unchanged.
    mctrl_addr_range_st w[2] = {ar[0], ar[1]};
    for (auto& r : w) {
        if (!rangeEnabled(r)) rangeSet(&r, MCTRL_RANGE_DISABLED, 0, 0);
        mcr_addr_range_sort(&r);
    }

    // Moving a lone second range into slot 0 lets the steps below test only w[0].
    if (!rangeEnabled(w[0]) && rangeEnabled(w[1])) {
        w[0] = w[1];
        rangeSet(&w[1], MCTRL_RANGE_DISABLED, 0, 0);
    } else if (rangeEnabled(w[0]) && rangeEnabled(w[1])) {
        if (w[1].start < w[0].start) {
            const mctrl_addr_range_st t = w[0];
            w[0] = w[1];
            w[1] = t;
        }
        // Overlapping or adjacent: one range. The first ending at the top reaches every start.
        if (w[0].end == ADDR_MAX || w[1].start <= w[0].end + 1) {
            if (w[1].end > w[0].end) w[0].end = w[1].end;
            rangeSet(&w[1], MCTRL_RANGE_DISABLED, 0, 0);
        }
    }

    // An inside range covering every address excludes nothing, so no comparator is set.
    if (w[0].ctrl == MCTRL_RANGE_IN && w[0].start == 0 && w[0].end == ADDR_MAX) w[0].ctrl = MCTRL_RANGE_DISABLED;

    if (w[0].ctrl == MCTRL_RANGE_IN) {
        if (w[0].start != 0) rangeSet(&ar_out_of[0], MCTRL_RANGE_OO, 0, w[0].start - 1);
        if (w[1].ctrl == MCTRL_RANGE_IN) {
            // The gap can't be empty, because ranges that meet were merged above.
            rangeSet(&ar_out_of[1], MCTRL_RANGE_OO, w[0].end + 1, w[1].start - 1);
            if (w[1].end != ADDR_MAX) rangeSet(&ar_out_of[2], MCTRL_RANGE_OO, w[1].end + 1, ADDR_MAX);
        } else if (w[0].end != ADDR_MAX) {
            rangeSet(&ar_out_of[1], MCTRL_RANGE_OO, w[0].end + 1, ADDR_MAX);
        }
        // A spare third slot repeats an exclusion that is already set. An inside range always
        // leaves slot 0 or slot 1 set, so slot 2 ends up out-of on this path, and the reverse
        // conversion uses that as its marker.
        if (ar_out_of[2].ctrl == MCTRL_RANGE_DISABLED)
            ar_out_of[2] = ar_out_of[1].ctrl != MCTRL_RANGE_DISABLED ? ar_out_of[1] : ar_out_of[0];
    } else if (w[0].ctrl == MCTRL_RANGE_OO) {
        ar_out_of[0] = w[0];
        ar_out_of[1] = w[1];
    }
}

void mcr_addr_range_convert_from_out_of(const mctrl_addr_range_st* ar_out_of, mctrl_addr_range_st* ar)
{
    std::memset(ar, 0, 2 * sizeof(mctrl_addr_range_st));
    const mctrl_addr_range_st& c0 = ar_out_of[0];
    const mctrl_addr_range_st& c1 = ar_out_of[1];
    const mctrl_addr_range_st& c2 = ar_out_of[2];
    // Slot 2 set to out-of means the comparators came from inside ranges. This branch rebuilds
    // them from the gaps between the exclusions.
    if (c2.ctrl == MCTRL_RANGE_OO) {
        ar[0].ctrl = MCTRL_RANGE_IN;
        ar[0].start = c0.ctrl == MCTRL_RANGE_OO ? c0.end + 1 : 0;
        if (c1.ctrl == MCTRL_RANGE_OO) {
            ar[0].end = c1.start - 1;
            if (c1.end != ADDR_MAX) {
                ar[1].ctrl = MCTRL_RANGE_IN;
                ar[1].start = c1.end + 1;
                // When slot 2 only repeats slot 1, c1.end is not below c2.start and the range runs
                // to ADDR_MAX.
                ar[1].end = c1.end < c2.start ? c2.start - 1 : ADDR_MAX;
            }
        } else {
            ar[0].end = ADDR_MAX;
        }
    } else if (c0.ctrl == MCTRL_RANGE_OO) {
        ar[0] = c0;
        ar[1] = c1;
    }
}

// Reads only the first byte of each element and returns b - a, so a qsort-style sort puts larger
// values first.
int mctrl_opoint_et_compare(const void* a, const void* b)
{
    const int va = *static_cast<const uint8_t*>(a);
    const int vb = *static_cast<const uint8_t*>(b);
    return vb - va;
}

// Bit sign_bit is taken as the sign, e.g. value 0x80 with sign_bit 7 gives -128. Zero or anything
// above 63 returns the value unchanged, which also keeps the shift below 64.
int64_t mcr_convert_to_int64(uint64_t value, uint8_t sign_bit)
{
    if (sign_bit == 0 || sign_bit > 63) return static_cast<int64_t>(value);
    if (value & (uint64_t{1} << sign_bit)) value |= ~uint64_t{0} << sign_bit;
    return static_cast<int64_t>(value);
}

// Builds text such as "TASK && IP && (0x... <= Aw <= 0x...) && (data)". The range gets parentheses
// whenever a task, IP or data term joins it.
void CMcdsConfigRegs::mPrintCtrlTrigData(char* comment, const pelra_dtu_ctrl_trig_st* ct, uint8_t comp_width)
{
    const size_t cap = MCDS_STRLEN_COMMENT;
    comment[0] = '\0';
    const char* access;
    switch (ct->acctp) {
    case MCTRL_ACCTP_ALL: access = "A"; break;
    case MCTRL_ACCTP_READ: access = "Ar"; break;
    case MCTRL_ACCTP_WRITE: access = "Aw"; break;
    case MCTRL_ACCTP_COMPLEX: access = "A"; break;
    default: access = "??"; break;
    }
    const char* task = taskText(ct->statecdtn);
    const char* ip = ct->ip_trig_condition != MCTRL_RANGE_DISABLED ? "IP && " : "";
    const bool data_on = ct->dr.ctrl != MCTRL_RANGE_DISABLED;
    const bool paren = task[0] != '\0' || ip[0] != '\0' || data_on;

    char range_text[48];
    printRange(range_text, sizeof(range_text), ct->ar, access, paren);

    appendf(comment, cap, "%s%s", task, ip);
    // Without an address range the comment keeps only the task and IP prefixes, and the data
    // condition is not printed.
    if (!rangeEnabled(ct->ar)) return;
    if (!data_on) {
        appendf(comment, cap, "%s", range_text);
        return;
    }
    char data_text[204];
    data_text[0] = '\0';
    mctrl_data_comp_string_printf(data_text, comp_width, &ct->dr, 200, 200);
    // Forced terminator, so strlen stays inside the buffer whatever the formatter wrote.
    data_text[sizeof(data_text) - 1] = '\0';
    const size_t data_len = std::strlen(data_text);
    // The 6 counts the added " && (" and ")".
    const size_t total = std::strlen(comment) + std::strlen(range_text) + 6 + data_len;
    if (data_len > DATA_TEXT_LIMIT || total >= COMMENT_TEXT_LIMIT)
        appendf(comment, cap, "%s && (data condition)", range_text);
    else
        appendf(comment, cap, "%s && (%s)", range_text, data_text);
}

// The range operand is "IP"; its parentheses appear only after a task prefix, and a disabled range
// leaves only that prefix.
void CMcdsConfigRegs::mPrintCtrlTrigIp(char* comment, mctrl_statecdtn_et statecdtn, const mctrl_addr_range_st* range)
{
    const size_t cap = MCDS_STRLEN_COMMENT;
    comment[0] = '\0';
    const char* task = taskText(statecdtn);
    char range_text[48];
    printRange(range_text, sizeof(range_text), *range, "IP", task[0] != '\0');
    appendf(comment, cap, "%s%s", task, range_text);
}
