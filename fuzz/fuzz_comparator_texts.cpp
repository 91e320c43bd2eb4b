// Comparator and task texts, and the text <-> value conversions of the vocabulary:
// the input after seven control bytes is the text (comparator width, output size,
// line length and a value for the value-to-text direction come first). The printer
// also gets a comparator record made of the text's own bytes. Laws: the printer
// writes a terminated text inside the size it is given; a parsed text printed,
// parsed and printed again reads the same (the printed form is stable).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "mcds_control.h"

namespace {

constexpr size_t kFull = 255;

std::string print(uint8_t width, const mctrl_data_range_st& dr, uint8_t str_len, uint8_t line_len)
{
    // Exactly str_len bytes, so that a write past them is seen.
    std::vector<char> out(str_len == 0 ? 1 : str_len, '\x7F');
    mctrl_data_comp_string_printf(out.data(), width, &dr, str_len, line_len);
    if (str_len == 0) return std::string();
    if (std::memchr(out.data(), '\0', out.size()) == nullptr) orvo_fuzz::fail("printed text not terminated");
    return std::string(out.data());
}

void values_to_texts(uint32_t v)
{
    const char* texts[] = {
        mctrl_dienc_get_string(mctrl_dienc_et(v)),
        mctrl_acctp_get_string(mctrl_acctp_et(v & 0xFF)),
        mctrl_recbuf_get_string(mctrl_recbuf_et(v)),
        mctrl_delay_get_string(mctrl_delayed_trg_et(v & 0xFFFF)),
        mctrl_tritra_get_string(mctrl_tritra_et(v)),
        mctrl_recbuf_mem_type_get_string(mctrl_recbuf_mem_type_et(v)),
        mctrl_time_get_string(mctrl_time_et(v)),
        mctrl_rqual_get_string(mctrl_range_et(v)),
        mctrl_rcomp_get_string(mctrl_range_et(v)),
        mctrl_rqdop_get_string(mctrl_rqdop_et(v)),
        mctrl_tgact_get_string(mctrl_tgact_et(v)),
        mctrl_statecdtn_get_string(mctrl_statecdtn_et(v)),
        mctrl_dtubmq_get_string(mctrl_dtubmq_et(v)),
        mctrl_busma_get_string(mctrl_busma_et(v & 0xFFFF)),
        mctrl_bmsub_get_string(mctrl_bmsub_et(v & 0xFF)),
        mctrl_obdtm_get_string(mctrl_obdtm_et(v)),
        mctrl_pobptm_get_string(mctrl_pobptm_et(v)),
        mctrl_otgb_src_get_string(mctrl_otgb_src_et(v & 0xFF)),
        mctrl_otgb_ts16_get_string(mctrl_otgb_ts16_et(v & 0xFFFF)),
        mctrl_otgb_src_get_string_for_trace(mctrl_otgb_src_et(v & 0xFF), uint8_t(v >> 8)),
        mctrl_otgb_get_tos_string_a1g(v, v >> 16),
        mctrl_otgb_get_tos_string_a2g(v),
        mctrl_otgb_get_tos_string_a3g(v),
        mctrl_opoint_get_string(mctrl_opoint_et(v & 0xFF)),
        mctrl_opoint_get_string_for_trace(mctrl_opoint_et(v & 0xFF)),
    };
    for (const char* t : texts)
        if (t == nullptr) orvo_fuzz::fail("value without a text");
}

void text_to_values(const char* s)
{
    (void)mctrl_dienc_get_enum(s);
    (void)mctrl_acctp_get_enum(s);
    (void)mctrl_recbuf_get_enum(s);
    (void)mctrl_delay_get_enum(s);
    (void)mctrl_tritra_get_enum(s);
    (void)mctrl_time_get_enum(s);
    (void)mctrl_rqual_get_enum(s);
    (void)mctrl_rcomp_get_enum(s);
    (void)mctrl_rqdop_get_enum(s);
    (void)mctrl_tgact_get_enum(s);
    (void)mctrl_statecdtn_get_enum(s);
    (void)mctrl_dtubmq_get_enum(s);
    (void)mctrl_busma_get_enum(s);
    (void)mctrl_bmsub_get_enum(s);
    (void)mctrl_obdtm_get_enum(s);
    (void)mctrl_pobptm_get_enum(s);
    (void)mctrl_otgb_src_get_enum(s);
    (void)mctrl_otgb_ts16_get_enum(s);
    (void)mctrl_opoint_get_enum(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvo_fuzz::Input in(data, size);
    const uint8_t width = in.u8();
    const uint8_t str_len = in.u8();
    const uint8_t line_len = in.u8();
    const uint32_t value = in.u32();
    // The text: a terminated copy of exactly the remaining bytes.
    std::vector<char> text(in.rest(), in.rest() + in.rest_size());
    text.push_back('\0');

    mctrl_data_range_st dr;
    mctrl_data_comp_string_scanf(text.data(), width, &dr);
    (void)print(width, dr, str_len, line_len);

    const std::string once = print(width, dr, kFull, kFull);
    mctrl_data_range_st again;
    mctrl_data_comp_string_scanf(once.c_str(), width, &again);
    if (print(width, again, kFull, kFull) != once) orvo_fuzz::fail("printed comparator text reads otherwise");

    mctrl_data_range_st raw;
    std::memset(&raw, 0, sizeof raw);
    std::memcpy(&raw, in.rest(), std::min(sizeof raw, in.rest_size()));
    (void)print(width, raw, str_len, line_len);
    (void)print(width, raw, kFull, uint8_t(line_len | 0x20));

    mctrl_stdsw_task_st task;
    const bool found = mctrl_stdsw_task_string_scanf(text.data(), &task);
    if (found != (task.valid == 1)) orvo_fuzz::fail("task found but not valid");

    text_to_values(text.data());
    values_to_texts(value);
    return 0;
}
