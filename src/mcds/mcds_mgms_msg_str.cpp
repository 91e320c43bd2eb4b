// Texts of one row of a trace listing (see mcds_mgms_msg_str.h). Nothing is allocated: every
// text lives in a buffer of this object, of the high-level decoder, of the configuration model
// or of a symbol source, or is constant.
#include "mcds_mgms_msg_str.h"

#include <cstring>

#include "mcds_hl_decoder_packaged.h"
#include "mcds_mgms_basic.h"
#include "mcds_text_writer.h"

namespace {

// The one empty text each column starts as and falls back to, so no column pointer is null after
// mgms_init_msg_str.
const char* const EMPTY = "";

// Takes the n-bit field that starts at bit lo; for example bits(0x0B00, 8, 4) is 0xB. n must stay
// below 32 because 1u << 32 is undefined; every call here uses 1 to 5 bits.
uint32_t bits(uint32_t v, unsigned lo, unsigned n) { return (v >> lo) & ((1u << n) - 1u); }

// Points 240 to 250, both ends included, get the SPB/SRI form of the status comment.
bool isSriPoint(mctrl_opoint_et opoint) { return opoint >= 240 && opoint <= 250; }

}  // namespace

void mgms_init_msg_str(quenta_msg_str_st* ms)
{
    ms->time_a = ms->time_r = ms->ticks = ms->opoint = ms->origin = ms->operation = ms->addr = ms->data = EMPTY;
    ms->trace_state = ms->symbol = ms->symbol_offset = ms->comment = ms->stream_state = ms->cft = EMPTY;
    ms->tdr_msg = ms->tdr_addr = ms->tdr_len = ms->tdr_msg_head = EMPTY;
}

void mgms_get_interrupt_status(const mcds_device_des_t* device_des, const quenta_msg_st* mb, bool* isr_start,
                               bool* isr_end, uint32_t* nesting_level)
{
    *isr_start = *isr_end = false;
    *nesting_level = 0;
    // Without a device, both flags stay false and the level stays 0.
    if (device_des == nullptr) return;
    unsigned lo = 0, n = 0;
    // Picks the nesting-level field for the generation. For example, on A2G a value with 2 in bits
    // 11..14 and a last value with 1 gives level 2 and isr_start true.
    switch (device_des->aurix_gen) {
    case MKDT_A1G: lo = 3, n = 1; break;
    case MKDT_A2G: lo = 11, n = 4; break;
    case MKDT_A3G:
    case MKDT_RC1: lo = 0, n = 4; break;
    // An unknown generation returns with level 0 and no entry or exit.
    default: return;
    }
    const quenta_mt_status& s = mb->mt_status;
    const uint32_t level = bits(s.value, lo, n);
    *nesting_level = level;
    // Without a valid last value no change can be seen, but the current level is still reported.
    if (s.value_last_valid == 0) return;
    const uint32_t last = bits(s.value_last, lo, n);
    *isr_start = last < level;
    *isr_end = last > level;
}

void mgms_get_comment_mt_status_cpu_a1g2g(const mcds_device_des_t* device_des, const quenta_msg_st* mb, char* buffer,
                                          size_t size)
{
    const uint32_t v = mb->mt_status.value;
    const bool last_valid = mb->mt_status.value_last_valid != 0;
    const uint32_t last = mb->mt_status.value_last;
    // Nested interrupt levels exist from the second generation on.
    const bool a1g = device_des == nullptr || (device_des->mcds_version & MCDS_VERSION_MAJOR_MASK) == MCDS_VERSION_A1G;
    const uint32_t nested = a1g ? 0 : bits(v, 11, 4);
    CMcdsTextWriter w(buffer, size);
    // ISR shows the nested level when it is nonzero and bit 3 otherwise. For example, value 0x0888
    // has 1 in bits 11..14 and bit 7 set, so the text is "ISR=1 IEN=1" with no flags.
    w.put("ISR=").dec(nested != 0 ? nested : bits(v, 3, 1)).put(" IEN=").dec(bits(v, 7, 1));
    // A flag that is set shows its name. A flag that was set in the valid last value and is now
    // clear shows "=0", which marks the drop.
    if (bits(v, 1, 1)) w.put(" IDLE");
    else if (last_valid && bits(last, 1, 1)) w.put(" IDLE=0");
    if (bits(v, 0, 1)) w.put(" SUS");
    else if (last_valid && bits(last, 0, 1)) w.put(" SUS=0");
    if (bits(v, 2, 1)) w.put(" HALT");
    else if (last_valid && bits(last, 2, 1)) w.put(" HALT=0");
    // HBRK and SBRK show only while set and get no cleared form.
    if (bits(v, 4, 1)) w.put(" HBRK");
    if (bits(v, 5, 1)) w.put(" SBRK");
}

void mgms_get_comment_mt_status_cpu_a3g(const quenta_msg_st* mb, char* buffer, size_t size)
{
    const uint32_t v = mb->mt_status.value;
    const bool last_valid = mb->mt_status.value_last_valid != 0;
    CMcdsTextWriter w(buffer, size);
    w.put("IEN=").dec(bits(v, 4, 1)).put(" NESTED=").dec(bits(v, 0, 4));
    w.put(" VM=").dec(bits(v, 5, 3)).put(" PRS=").dec(bits(v, 8, 3));
    // CpuStopped appears while bit 12 is set. CpuStart appears when bit 12 was set in the valid
    // last value and is now clear.
    if (bits(v, 12, 1)) w.put(" CpuStopped");
    else if (last_valid && bits(mb->mt_status.value_last, 12, 1)) w.put(" CpuStart");
    if (bits(v, 16, 1)) w.put(" BusError");
    if (bits(v, 17, 1)) w.put(" ResetRq");
}

void mgms_get_comment_mt_status_spb_sri_a1g2g(const quenta_msg_st* mb, char* buffer, size_t size)
{
    const uint32_t v = mb->mt_status.value;
    CMcdsTextWriter w(buffer, size);
    // Only the current value is read; nothing is compared with the last value.
    w.put("EI=").dec(bits(v, 0, 1)).put(" SAFEEI=").dec(bits(v, 8, 1));
    if (bits(v, 4, 1)) w.put(" SYSRST");
    if (bits(v, 5, 1)) w.put(" APPRST");
    if (bits(v, 2, 1)) w.put(" ERR");
    if (bits(v, 3, 1)) w.put(" RTY");
    if (bits(v, 9, 1)) w.put(" SLEEP");
    if (bits(v, 1, 1)) w.put(" SUS");
}

void CMgmsMsgStr::mgms_get_comment_mt_status(const quenta_msg_st* mb, const char** comment)
{
    *comment = EMPTY;
    // The buffer is cleared before any early return, so no text from an earlier row stays in it.
    mStatusCommentStr[0] = '\0';
    const mcds_device_des_t* des = mHd->get_device_des();
    if (des == nullptr) return;
    const mctrl_opoint_et op = mb->opoint;
    const bool cpu = mctrl_opoint_is_cpu(op);
    char* const b = mStatusCommentStr;
    const size_t n = sizeof mStatusCommentStr;
    // CPU points and SPB/SRI points choose their form by generation; other points leave the
    // comment empty.
    switch (des->aurix_gen) {
    case MKDT_A1G:
    case MKDT_A2G:
        if (cpu) mgms_get_comment_mt_status_cpu_a1g2g(des, mb, b, n);
        else if (op == MCTRL_OPOINT_SPB || isSriPoint(op)) mgms_get_comment_mt_status_spb_sri_a1g2g(mb, b, n);
        break;
    case MKDT_A3G:
        // The TC49aa A-step reports its SPB status in the form of the earlier generations.
        if (op == MCTRL_OPOINT_SPB && mHd->get_device_type() == MKDT_DEVICE_TYPE_TC49AAA)
            mgms_get_comment_mt_status_spb_sri_a1g2g(mb, b, n);
        else if (cpu || op == MCTRL_OPOINT_SPB) mgms_get_comment_mt_status_cpu_a3g(mb, b, n);
        break;
    default: return;  // RC1 and devices without generation: no comment
    }
    *comment = mStatusCommentStr;
}

void CMgmsMsgStr::mgms_get_symbol(const quenta_msg_st* mb, uint32_t mso, quenta_msg_str_st* ms)
{
    const mcds_device_des_t* des = mHd->get_device_des();
    const mkdt_aurix_gen_t gen = des != nullptr ? des->aurix_gen : MKDT_AG_UNKNOWN;
    mdm_content_st content{};
    switch (mb->msg_type) {
    case MCTRL_MT_PTU: {
        // With COMMENT the listing gives the symbol columns.
        if ((mso & QUENTA_MSO_COMMENT) != 0) return;
        // A disabled point or a zero address leaves both symbol columns empty.
        const uint32_t addr = mcds_ptu_symbol_addr(*mb);
        if (mb->opoint == MCTRL_OPOINT_DISABLED || addr == 0) return;
        const uint8_t cpu = mctrl_get_cpu_index(gen, mb->opoint);
        if (cpu == 0xFF) return;  // a point without CPU
        // Asks the device model which code symbol holds addr for that CPU.
        mDm->get_content_code(cpu, addr, 2, &content, nullptr, nullptr);
        if (content.base_addr == 0 || content.symbol == nullptr) return;
        ms->symbol = content.symbol;
        // The offset is the distance from the symbol's start: address 0x80001234 with base
        // 0x80001200 writes 0x34.
        CMcdsTextWriter(mSymbolOffsetStr).hex(addr - content.base_addr);
        ms->symbol_offset = mSymbolOffsetStr;
        return;
    }
    case MCTRL_MT_DATA: {
        const quenta_mt_data& d = mb->mt_data;
        if (d.addr_valid == 0) return;
        // Points outside a CPU pipeline look up their data symbol with CPU index 0.
        const uint8_t cpu = mctrl_opoint_is_cpu_pipeline(mb->opoint) ? mctrl_get_cpu_index(gen, mb->opoint) : 0;
        if (cpu == 0xFF) return;
        mDm->get_content_data(cpu, d.addr, &content, 0);
        if (content.base_addr == 0 || content.symbol == nullptr) return;
        ms->symbol = content.symbol;
        // A CPU-local address (segment 0xC or 0xD) found its symbol through the global one.
        const uint32_t offset = (d.addr & 0x0FFFFFFFu) - (content.base_addr & 0x0FFFFFFFu);
        if (content.size == 0 && offset == 0) return;  // a register or label at the address
        CMcdsTextWriter(mSymbolOffsetStr).hex(offset);
        ms->symbol_offset = mSymbolOffsetStr;
        return;
    }
    case MCTRL_MT_STATUS: {
        // For CPU points the symbol column always points at mSymbolStr, which stays empty when the
        // level does not change.
        if (!mctrl_opoint_is_cpu(mb->opoint)) return;
        mSymbolStr[0] = '\0';
        ms->symbol = mSymbolStr;
        bool start = false, end = false;
        uint32_t nl = 0;
        mgms_get_interrupt_status(des, mb, &start, &end, &nl);
        if (start) {
            // After an entry the new level is named. Level 1 is the plain start, and a deeper
            // entry carries its level.
            if (nl == 1) CMcdsTextWriter(mSymbolStr).put("ISR_START");
            else CMcdsTextWriter(mSymbolStr).put("ISR_START_NESTED").dec(nl);
        } else if (end) {
            // After an exit the level that was left is named, nl + 1. For example, going from 3 to
            // 2 writes ISR_END_NESTED3, and returning to 0 writes ISR_END.
            if (nl == 0) CMcdsTextWriter(mSymbolStr).put("ISR_END");
            else CMcdsTextWriter(mSymbolStr).put("ISR_END_NESTED").dec(nl + 1);
        }
        return;
    }
    default: return;
    }
}

void CMgmsMsgStr::mgms_get_comment_ptu(const quenta_msg_st* mb, uint32_t mso, uint32_t line,
                                       mcds_hl_msg_str_st* hl_msg_str, bool* hl_msg_str_valid, quenta_msg_str_st* ms,
                                       uint32_t* num_lines)
{
    *hl_msg_str_valid = false;
    const quenta_mt_ptu& p = mb->mt_ptu;
    // The end-of-trace CFT sample gives one line with no text; hl_msg_str_valid stays false and
    // the columns are not touched.
    if (p.subtype == MCTRL_MSTP_CFT_SAMPLE && p.end_of_trace != 0) {
        *num_lines = 1;
        return;
    }
    unsigned n = 0;
    uint32_t last_asked = line;  // the last line the caller asked for
    // Both bits of the multi-line option must be set, not just one of them.
    if ((mso & QUENTA_MSO_COMMENT_MULTILINE) == QUENTA_MSO_COMMENT_MULTILINE) {
        // Every line at once: the caller's maximum (above 10).
        unsigned lines = line < COMMENT_MULTILINE_MIN ? COMMENT_MULTILINE_MIN : line;
        last_asked = lines;
        const mcds_hl_msg_str_multiline_st* listing = nullptr;
        mHd->get_msg_str_multiline(mb->index, hl_msg_str, &lines, &listing);
        *hl_msg_str_valid = true;
        *num_lines = lines;
        n = lines;
        ms->operation = hl_msg_str->m.oper;
        // When a listing is present, its instruction-pointer columns take the place of the
        // message's own columns.
        if (listing != nullptr) {
            ms->addr = listing->ip_addr;
            ms->symbol = listing->ip_symbol;
            ms->symbol_offset = listing->ip_symbol_offset;
            ms->comment = listing->ip_comment;
        } else {
            ms->addr = hl_msg_str->m.addr;
            ms->symbol = hl_msg_str->symbol;
            ms->symbol_offset = hl_msg_str->symbol_offset;
            ms->comment = hl_msg_str->m.comment;
        }
    } else {
        // One line per call: line 0 builds the listing and tells its line count.
        if (line == 0) {
            unsigned lines = 0;
            mHd->get_msg_str_multiline(mb->index, hl_msg_str, &lines, nullptr);
            *num_lines = lines;
        }
        mHd->get_msg_str_multiline_line(mb->index, line, hl_msg_str, &n);
        *hl_msg_str_valid = true;
        ms->operation = hl_msg_str->m.oper;
        ms->addr = hl_msg_str->m.addr;
        ms->symbol = hl_msg_str->symbol;
        ms->symbol_offset = hl_msg_str->symbol_offset;
        ms->comment = hl_msg_str->m.comment;
    }
    // The trace state of the message (start, end) shows on its last line only; all lines at
    // once include the last.
    if (n > 1 && last_asked < n - 1) ms->trace_state = mctrl_mstp_is_cft(p.subtype) ? "CFT" : EMPTY;
}

uint32_t CMgmsMsgStr::get_msg_str(const quenta_msg_st* mb, uint32_t mso, uint32_t line, quenta_msg_str_st* ms)
{
    // 1., 2. The device, and the description of a watchpoint the configuration knows.
    const mcds_device_des_t* des = mHd->get_device_des();
    const mcr_watchp_info_st* info = nullptr;
    if (mb->msg_type == MCTRL_MT_WATCH) {
        // The lowest set watchpoint is used; MGMS_NO_WATCHPOINT (0xEE) lies above both limits, so
        // a mask with no set bit gives no description.
        const uint32_t wp = mgms_analyze_watchpoint(mb->mt_watch.watchpoints, nullptr);
        // MCDS-point watch records are looked up among 16 watchpoints and all other points among
        // 8.
        const uint32_t limit = mb->opoint == MCTRL_OPOINT_MCDS ? 16 : 8;
        CMcdsConfigRegs* mcr = mHd->get_hl_decoder()->get_config_regs();
        if (wp < limit && mcr != nullptr) info = mcr->get_watchp_info(mb->opoint, wp);
    }
    // 3. to 5.
    ms->index = mb->index;
    // The index is set first because mgms_init_msg_str leaves it untouched.
    mgms_init_msg_str(ms);
    if ((mso & QUENTA_MSO_BASIC) != 0) mgms_get_msg_str_basic(mb, info, ms);
    if ((mso & QUENTA_MSO_SYMBOL) != 0) mgms_get_symbol(mb, mso, ms);

    // 6., 7. Comments.
    uint32_t lines = 1;
    // fetched tells whether mHlMsgStr holds this message's high-level text; otherwise it still
    // holds an earlier row's text. fetch fills it and sets the flag.
    bool fetched = false;
    const auto fetch = [&] {
        mHd->get_msg_str(mb->index, &mHlMsgStr);
        fetched = true;
    };
    if ((mso & QUENTA_MSO_COMMENT) != 0) {
        switch (mb->msg_type) {
        // The PTU path fills mHlMsgStr itself and reports it through fetched.
        case MCTRL_MT_PTU: mgms_get_comment_ptu(mb, mso, line, &mHlMsgStr, &fetched, ms, &lines); break;
        case MCTRL_MT_STATUS: mgms_get_comment_mt_status(mb, &ms->comment); break;
        case MCTRL_MT_WATCH:
            // The suspension note takes precedence over the watchpoint's own comment.
            if (mb->mt_watch.ifsd != 0) ms->comment = "Device suspended due to fill level of on-chip trace buffer";
            else if (info != nullptr && info->comment != nullptr) ms->comment = info->comment;
            break;
        case MCTRL_MT_DATA: {
            fetch();
            // The high-level symbol offset replaces the one mgms_get_symbol may have written.
            ms->symbol_offset = mHlMsgStr.symbol_offset;
            ms->comment = mHlMsgStr.m.comment;
            const quenta_mt_data& d = mb->mt_data;
            // Only A1G records with a sideband can get the DMA text; every other data record goes
            // to the OLDA decoder together with the message history.
            if (des != nullptr && des->aurix_gen == MKDT_A1G && d.sideband_valid != 0) {
                // A DMA read port: the subchannel number stands for four channels.
                const uint32_t master = bits(d.sideband, 1, 4);
                // Masters 8 to 11 get the DMA text; for example, subchannel 3 writes "DMA
                // C3/35/67/99". Other masters keep the high-level comment.
                if (master >= 8 && master <= 11) {
                    const uint32_t sub = bits(d.sideband, 5, 5);
                    CMcdsTextWriter w(mCommentStr);
                    w.put("DMA C").dec(sub).put('/').dec(sub + 32).put('/').dec(sub + 64).put('/').dec(sub + 96);
                    ms->comment = mCommentStr;
                }
            } else {
                const mgms_olda_msg_st o = mgms_olda_msg_of(*mb);
                mOlda->get_comment(&o, mHistory, &ms->comment);
            }
            break;
        }
        case MCTRL_MT_OTGB:
            fetch();
            ms->comment = mHlMsgStr.m.comment;
            break;
        case MCTRL_MT_TIME:
            if (mb->mt_time.is_tsa != 0) ms->comment = "MCDS TSA time stamp";
            break;
        case MCTRL_MT_ERROR_MSG_FIFO: ms->comment = "MCDS message fifo overrun in observation block"; break;
        case MCTRL_MT_ERROR_MSG_FIFO_PTU: ms->comment = "MCDS message fifo overrun in observation block (PTU)"; break;
        case MCTRL_MT_IFTG: ms->comment = "Trace gap due to fill level of on-chip trace buffer"; break;
        case MCTRL_MT_ERROR_MSG_OTHER: ms->comment = "Message can't be decoded"; break;
        default: break;
        }
    }
    // 8. The high-level decoder's columns, only from a text fetched for the comment.
    if ((mso & QUENTA_MSO_ADVANCED) != 0 && fetched) {
        ms->stream_state = mHlMsgStr.stack_level;
        ms->cft = mHlMsgStr.cft_jlf_tmf;
    }
    // 9. The raw view.
    if ((mso & QUENTA_MSO_TDR) != 0) {
        mHd->get_tdr_msg_str(mb->index, &mTdrMsgStr);
        ms->tdr_msg = mTdrMsgStr.tdr_msg;
        ms->tdr_addr = mTdrMsgStr.tdr_addr;
        ms->tdr_len = mTdrMsgStr.tdr_len;
        ms->tdr_msg_head = mTdrMsgStr.tdr_raw;
        // The ticks need the high-level text, so it is fetched here if no comment path fetched it
        // already.
        if (!fetched) fetch();
        if (mHlMsgStr.m.ticks[0] != '\0') {
            // At most 15 tick characters plus " tdr" and the NUL fit in TICKS_TDR_LEN; when the
            // high-level ticks text is empty, the basic ticks column stays as it is.
            CMcdsTextWriter(mTicksTdrStr).put(mHlMsgStr.m.ticks, 15).put(" tdr");
            ms->ticks = mTicksTdrStr;
        }
    }
    // The result is 1 unless the PTU comment path wrote a line count.
    return lines;
}
