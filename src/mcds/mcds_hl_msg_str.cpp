// Texts of shown messages: the low-level text of the 32-byte message with what the analysis
// found (the instruction address, the operation word of program-trace messages, symbols and
// offsets of code and data addresses, the disassembly at the message address, the call-stack
// level, call-flow-trace remarks, context-save-area and trigger-bus comments, the analysis
// error), and the TAB-separated line of a text record.
//
// Every text is written with a bounded write into its fixed-size field; names of any length
// from symbol sources and analysis texts are cut to their field.
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "mcds_hl_decoder.h"
#include "mcds_text_writer.h"

namespace {

const char* const TXT_EDEM = "ERROR Device ELF file Mismatch (EDEM)";
const char* const TXT_EIAA = "ERROR Instruction Address Alignment (EIAA)";
const char* const TXT_EITM = "ERROR Instruction Type Mismatch (EITM)";

bool isIpMsg(const mcds_msg_st& msg)
{
    return msg.smt.oblk == MCDS_OBLK_CPU && msg.smt.msg_type >= MCDS_SMTT_CPU_IPA &&
           msg.smt.msg_type <= MCDS_SMTT_CPU_IPR;
}

bool isDtxMsg(uint8_t type)
{
    return type == MCDS_SMTT_DTA || type == MCDS_SMTT_DTR || type == MCDS_SMTT_DTRA || type == MCDS_SMTT_DTW ||
           type == MCDS_SMTT_DTWD || type == MCDS_SMTT_DTWA;
}

// The flow type a message shows: the one of its IPA address when known, else the one of the
// instruction that ends its range.
uint8_t shownFlowType(const mhd_hl_msg_st& hl)
{
    return hl.gui_instr_type != QUENTA_FIT_UNKNOWN ? hl.gui_instr_type : hl.fit;
}

}  // namespace

void CMcdsHlDecoder::mGetMsgStr(uint32_t mi, mcds_hl_msg_str_st* ms, unsigned* msm_num_lines,
                                const mcds_hl_msg_str_multiline_st** msm)
{
    // 1. The listing state: bound to mi and emptied when a line count is asked for.
    if (msm_num_lines != nullptr) {
        mMsmMsgIndex = mi <= static_cast<uint32_t>(INT_MAX) ? static_cast<int>(mi) : -1;
        mMsmNumLines = 0;
        const unsigned want = *msm_num_lines;
        mMsmNumLinesMax = want == 0 || want > MSM_NUM_LINES_MAX_DEFAULT ? MSM_NUM_LINES_MAX_DEFAULT
                          : want < 2                                    ? 2
                                                                        : want;
        mMsm_Addr[0] = mMsm_Symbol[0] = mMsm_SymbolOffset[0] = mMsm_Comment[0] = '\0';
    } else {
        mMsmMsgIndex = -1;
        mMsmNumLinesMax = MSM_NUM_LINES_MAX_DEFAULT;
    }
    mcds_hl_msg_str_st local;
    if (ms == nullptr) ms = &local;
    std::memset(ms, 0, sizeof *ms);

    // 2. A shown message without low-level message gets the empty record.
    const int mm = get_ll_msg_index(mi);
    if (mm >= 0 && mHlMsgAll != nullptr && static_cast<uint32_t>(mm) < mNumHlMsgAllocated) {
        const uint32_t m = static_cast<uint32_t>(mm);
        const mcds_msg_st& msg = mMsg[m];
        const mhd_hl_msg_st& hl = mHlMsgAll[m];

        // 3. The low-level text; the address field of an instruction message shows the
        // reconstructed instruction address (the stored message keeps its own).
        if (CMcdsDecoder* dec = mMcdsDecoder[0]) {
            if (hl.ip_made != ADDR_INVALID) {
                mcds_msg_st c = msg;
                c.data32 = hl.ip_made;
                dec->get_msg_string(&c, &ms->m);
            } else {
                dec->get_msg_string(&msg, &ms->m);
            }
        }
        // 4. Ticks, also 0, when the trace carries them.
        if (mHasTicks) CMcdsTextWriter(ms->m.ticks).dec(msg.ticks);
        // 5. The symbol of the analysis (no analysis pass writes a comment of its own).
        if (const char* symbol = hl_symbol(m)) {
            mcds_copy_text(ms->symbol, symbol);
            CMcdsTextWriter(ms->symbol_offset).hex(hl_symbol_offset(m));
        }

        // 8. By kind.
        const bool listing = msm_num_lines != nullptr;
        if (isIpMsg(msg)) {
            if ((hl.mode & HMM_CFT) != 0) mMsgStr_IpxCft(m, ms, listing);
            else mMsgStr_Ipx(m, ms, listing);
            mMsgStr_IpxStack(m, ms);
        } else if (isDtxMsg(msg.smt.msg_type)) {
            mMsgStr_Dtx(m, ms);
        }

        // 9. The analysis error, behind a comment that is there (cut to the field).
        const char* err = nullptr;
        if (hl.hl_error == HME_EDEM) err = TXT_EDEM;
        else if (hl.hl_error == HME_EIAA) err = TXT_EIAA;
        else if (hl.hl_error == HME_EITM) err = TXT_EITM;
        if (err != nullptr) {
            CMcdsTextWriter w = CMcdsTextWriter::behind(ms->m.comment, sizeof ms->m.comment);
            if (w.end() != ms->m.comment) w.put(' ');
            w.put(err);
        }
    }

    // 10. The finished record is the base of every line of the listing.
    if (msm_num_lines != nullptr) {
        *msm_num_lines = mMsmNumLines != 0 ? mMsmNumLines : 1;
        mMsmMs = *ms;
        if (msm != nullptr) *msm = mMsmNumLines != 0 ? &mMsmMl : nullptr;
    } else if (msm != nullptr) {
        *msm = nullptr;
    }
}

void CMcdsHlDecoder::mMsgStr_Ipx(uint32_t m, mcds_hl_msg_str_st* ms, bool msm)
{
    const mcds_msg_st& msg = mMsg[m];
    const mhd_hl_msg_st& hl = mHlMsgAll[m];
    // The run of instructions the message accounts for, from its program-trace view.
    quenta_msg_st q{};
    q.msg_type = MCTRL_MT_PTU;
    mGetMsgPtu(m, &q);
    uint32_t first = 0, last = 0;
    if (q.mt_ptu.subtype == MCTRL_MSTP_SEQUENCE) {
        first = q.mt_ptu.mstp_sequence.first;
        last = q.mt_ptu.mstp_sequence.last;
    }
    mcds_copy_text(ms->m.oper, "IPx");
    // A message with an analysis error shows neither operation nor instruction.
    if (hl.hl_error != HME_NONE) return;
    const uint8_t type = msg.smt.msg_type;
    if (type == MCDS_SMTT_CPU_IPA) {
        mMsgStr_IpxOperAIE(m, ms);
        if (last == 0) return;
        if (!msm) mMsgStr_IpxCommentA(m, ms);
        else if (first != 0 && first <= last) mMsgStr_IpxMultilineCode(m, first, last);
    } else if (type == MCDS_SMTT_CPU_IPI || type == MCDS_SMTT_CPU_IPE) {
        mMsgStr_IpxOperAIE(m, ms);
        if (first == 0 || last == 0) return;
        if (!msm) mMsgStr_IpxCommentIE(m, ms);
        else if (first <= last) mMsgStr_IpxMultilineCode(m, first, last);
    }
}

void CMcdsHlDecoder::mMsgStr_IpxOperAIE(uint32_t m, mcds_hl_msg_str_st* ms)
{
    if (mMsg[m].smt.msg_type == MCDS_SMTT_CPU_IPE) {
        mcds_copy_text(ms->m.oper, "IP");
        return;
    }
    const char* oper = nullptr;
    switch (shownFlowType(mHlMsgAll[m])) {
    case QUENTA_FIT_NONE:
    case QUENTA_FIT_BRANCH:
    case QUENTA_FIT_JI: oper = "IP"; break;
    case QUENTA_FIT_CALL:
    case QUENTA_FIT_CALLI: oper = "IP CALL"; break;
    case QUENTA_FIT_RET: oper = "IP RET"; break;
    case QUENTA_FIT_RFE: oper = "IP RFE"; break;
    case QUENTA_FIT_RFM: oper = "IP RFM"; break;
    case QUENTA_FIT_RFH: oper = "IP RFH"; break;
    default: break;  // unknown: "IPx" stays
    }
    if (oper != nullptr) mcds_copy_text(ms->m.oper, oper);
}

void CMcdsHlDecoder::mMsgStr_IpxCommentAt(uint32_t m, uint32_t addr, mcds_hl_msg_str_st* ms)
{
    const uint8_t cpu = mGetCpuIndex(&mMsg[m].smt);
    if (addr == ADDR_INVALID || cpu > MAX_CPU_INDEX || mDeviceModel == nullptr) return;
    const CMcdsInstrCache::Instr& in = mInstr.get(cpu, addr);
    if (in.content.symbol != nullptr) {
        mcds_copy_text(ms->symbol, in.content.symbol);
        CMcdsTextWriter(ms->symbol_offset).hex(addr - in.content.base_addr);
    }
    // The word the device model answers with: the device's where it delivered.
    if (in.has_code()) mcds_copy_text(ms->m.comment, mInstr.text(in));
}

void CMcdsHlDecoder::mMsgStr_IpxCommentA(uint32_t m, mcds_hl_msg_str_st* ms)
{
    mMsgStr_IpxCommentAt(m, mMsg[m].data32, ms);
}

void CMcdsHlDecoder::mMsgStr_IpxCommentIE(uint32_t m, mcds_hl_msg_str_st* ms)
{
    mMsgStr_IpxCommentAt(m, mHlMsgAll[m].ip_made, ms);
}

void CMcdsHlDecoder::mMsgStr_IpxStack(uint32_t m, mcds_hl_msg_str_st* ms)
{
    const mcds_msg_st& msg = mMsg[m];
    const mhd_hl_msg_st& hl = mHlMsgAll[m];
    // The CPU entry of the message's point; a point without entry shows no level.
    uint32_t i = 0;
    while (i < NUM_CPU_ENTRIES && (msg.smt.opoint == 0 || mCpu[i].smt_opoint != msg.smt.opoint)) ++i;
    if (i == NUM_CPU_ENTRIES) return;
    CMcdsTextWriter s(ms->stack_level);
    if (hl.stack_level != 0) {
        if ((hl.mode & HMM_STACK_ERR) != 0) s.put("ERR");
        else if ((hl.mode & HMM_ISR) != 0) s.put("I ").sdec(hl.stack_level - hl.isr_stack_level);
        else s.sdec(hl.stack_level - mCpuStack[i].stack_level_lowest);
    } else if ((hl.mode & HMM_ISR) != 0) {
        s.put("ISR");
    }
}

void CMcdsHlDecoder::mMsgStr_IpxCft(uint32_t m, mcds_hl_msg_str_st* ms, bool msm)
{
    const mcds_msg_st& msg = mMsg[m];
    const mhd_hl_msg_st& hl = mHlMsgAll[m];
    mcds_copy_text(ms->m.oper, "IPx");
    if (const char* text = hl_cft_jlf_tmf(m)) mcds_copy_text(ms->cft_jlf_tmf, text);
    mcds_copy_text(ms->trace_comment, (hl.mode & HMM_CFT_CALL_SF) != 0 ? "CFT short function call" : "CFT");
    const uint32_t target = static_cast<uint32_t>(msg.data64);
    switch (msg.smt.msg_type) {
    case MCDS_SMTT_CPU_IPA: {
        if (hl.fit == QUENTA_FIT_CALL && hl.hl_error == HME_NONE) {
            if (msm) mMsgStr_IpxCft_msm(m, ms, hl.ip_next);
            if (hl.ip_made != ADDR_INVALID) mcds_copy_text(ms->m.oper, "IP CALL");
        }
        // The first message after an end of trace, or the CPU's first IPA, starts the trace.
        const int32_t p = hl.idx_last_ip_msg;
        const bool after_ipe =
            p >= 0 && static_cast<uint32_t>(p) < mNumMsg && mMsg[p].smt.msg_type == MCDS_SMTT_CPU_IPE;
        const uint8_t i = mGetCpuIndex(&msg.smt);
        const bool first_ipa = i <= MAX_CPU_INDEX && mCpu[i].first_ipa == m;
        if (after_ipe || first_ipa) {
            mcds_copy_text(ms->trace_comment, "CFT IP START");
            if (hl.fit != QUENTA_FIT_CALL && hl.fit != QUENTA_FIT_CALLI && hl.ip_made != ADDR_INVALID)
                mcds_copy_text(ms->m.oper, "IP");
        }
        break;
    }
    case MCDS_SMTT_CPU_IPI: CMcdsTextWriter(ms->m.addr).hex(msg.data32); break;
    case MCDS_SMTT_CPU_IPE:
        if (hl.ip_made != ADDR_INVALID) mcds_copy_text(ms->m.oper, "IP");
        ms->m.comment[0] = '\0';
        break;
    case MCDS_SMTT_CPU_IPC:
    case MCDS_SMTT_CPU_IPR: {
        const bool call = msg.smt.msg_type == MCDS_SMTT_CPU_IPC;
        ms->m.data[0] = '\0';
        if (hl.ip_made != ADDR_INVALID) {
            mcds_copy_text(ms->m.oper, call ? "IP CALL" : "IP RET");
            if (msm) mMsgStr_IpxCft_msm(m, ms, target);
        } else {
            CMcdsTextWriter(ms->m.comment).put(call ? "CALLI of " : "RET to ").hex(target, 8);
        }
        break;
    }
    default: break;
    }
}

void CMcdsHlDecoder::mMsgStr_Dtx(uint32_t m, mcds_hl_msg_str_st* ms)
{
    const mcds_msg_st& msg = mMsg[m];
    if (msg.smt.opoint == MCTRL_OPOINT_OTGB) {
        if (mOtgbDecoder != nullptr) mOtgbDecoder->get_otgb_trace_comment(&msg, ms->m.comment);
        return;
    }
    // A point without CPU index looks no symbol up; its context-save comment stays.
    const uint8_t cpu = mGetCpuIndex(&msg.smt);
    mdm_content_st content{};
    if (cpu <= MAX_CPU_INDEX && mDeviceModel != nullptr) mDeviceModel->get_content_data(cpu, msg.data32, &content, 0);
    // The offset without the segment numbers: a CPU-local address finds its symbol through the
    // global one.
    const uint32_t offset = (msg.data32 & 0x0FFFFFFFu) - (content.base_addr & 0x0FFFFFFFu);
    if (msg.smt.msg_type == MCDS_SMTT_DTWD) return;
    uint32_t aolb = offset & 0x3F;
    if (mHlMsgAll[m].csa_addr != 0) mMsgStr_Dtx_CsaAccess(m, ms, &aolb);
    if (content.symbol == nullptr) return;
    mcds_copy_text(ms->symbol, content.symbol);
    if (content.size != 0 || offset != 0) CMcdsTextWriter(ms->symbol_offset).hex((offset & ~0x3Fu) | aolb);
}

void CMcdsHlDecoder::mMsgStr_Dtx_CsaAccess(uint32_t m, mcds_hl_msg_str_st* ms, uint32_t* aolb)
{
    const uint32_t csa = mHlMsgAll[m].csa_addr;
    const uint32_t at = mMsg[m].data32 & ~0x3Fu;
    // The comment: the part, the save or restore and the save area's address.
    const char* what = nullptr;
    const char* tail = "";
    uint32_t pos = 0;
    switch (csa & 0x3F) {
    case 0: what = "CSA[23:16] of save at "; pos = 16; break;
    case 1: what = "CSA[7:0] of save at "; tail = " (lower 32 bits are PCXI)"; pos = 0; break;
    case 2: what = "CSA[55:48] of save at "; pos = 48; break;
    case 3: what = "CSA[39:32] of save at "; pos = 32; break;
    case 16: what = "CSA[23:16] of restore from "; pos = 16; break;
    case 17: what = "CSA[7:0] of restore from "; pos = 0; break;
    case 18: what = "CSA[7:0] update of now free CSA (lower 32 bits are PCXI)"; pos = 0; break;
    case 19: what = "CSA[39:32] of restore from "; pos = 32; break;
    default: return;  // the analysis marks no other kind
    }
    CMcdsTextWriter w(ms->m.comment);
    w.put(what);
    if ((csa & 0x3F) != 18) w.hex(at, 8).put(tail);
    *aolb = pos;
}

int CMcdsHlDecoder::print_msg_to_tab_str(char* str, int msg_index, const mcds_hl_msg_str_st* ms, int past_index)
{
    if (str == nullptr) return 0;
    str[0] = '\0';
    if (ms == nullptr || past_index > 0) return 0;
    // Each field is read no further than its size: the line fits MSG_TAB_STR_SIZE.
    const mcds_msg_str_st& l = ms->m;
    int n;
    if (past_index == 0) {
        n = std::snprintf(str, MSG_TAB_STR_SIZE,
                          "%d\t%.15s\t%.15s\t\t%.15s\t%.23s\t%.15s\t%.23s\t%.23s\t%.15s\t%.255s\t%.7s\t%.127s\t%.11s\t%.63s\t%.255s",
                          msg_index, ms->time_a, ms->time_r, l.ticks, l.opoint, l.origin, l.data, l.oper, l.addr,
                          ms->symbol, ms->symbol_offset, l.comment, ms->stack_level, ms->trace_comment,
                          ms->cft_jlf_tmf);
    } else {
        n = std::snprintf(str, MSG_TAB_STR_SIZE,
                          "%d\t%.15s\t%.15s\t%d\t\t%.23s\t%.15s\t%.23s\t%.23s\t%.15s\t%.255s\t%.7s\t%.127s\t%.11s\t\t",
                          msg_index, ms->time_a, ms->time_r, past_index, l.opoint, l.origin, l.data, l.oper, l.addr,
                          ms->symbol, ms->symbol_offset, l.comment, ms->stack_level);
    }
    if (n < 0) return 0;
    return n < static_cast<int>(MSG_TAB_STR_SIZE) ? n : static_cast<int>(MSG_TAB_STR_SIZE) - 1;
}

// ---------------------------------------------------------------------------
// The host's listing set aside
// ---------------------------------------------------------------------------

struct CMcdsHlDecoder::ListingSetAside::Listing {
    mcds_hl_msg_str_st ms;
    mcds_hl_msg_str_multiline_st ml;
    uint32_t num_lines;
    uint32_t num_lines_max;
    int msg_index;
    char* addr;
    char* symbol;
    char* symbol_offset;
    char* comment;
    char* line_addr[MSM_NUM_LINES];
    char* line_symbol[MSM_NUM_LINES];
    char* line_symbol_offset[MSM_NUM_LINES];
    char* line_comment[MSM_NUM_LINES];
};

CMcdsHlDecoder::ListingSetAside::ListingSetAside(CMcdsHlDecoder& decoder) : mDecoder(decoder), mKept(nullptr)
{
    // The host's columns keep their buffers: the texts it points to stay where they are. The
    // decoder writes into buffers of its own until the scope ends. Everything is allocated
    // before anything changes.
    std::unique_ptr<Listing> own(new Listing{});
    std::unique_ptr<char[]> addr(new char[MSM_ADDR_SIZE]());
    std::unique_ptr<char[]> symbol(new char[MSM_SYMBOL_SIZE]());
    std::unique_ptr<char[]> symbol_offset(new char[MSM_SYMBOLOFFSET_SIZE]());
    std::unique_ptr<char[]> comment(new char[MSM_COMMENT_SIZE]());
    own->addr = addr.release();
    own->symbol = symbol.release();
    own->symbol_offset = symbol_offset.release();
    own->comment = comment.release();
    own->ml = {own->addr, own->symbol, own->symbol_offset, own->comment};
    own->num_lines_max = MSM_NUM_LINES_MAX_DEFAULT;
    own->msg_index = -1;
    mKept = own.release();
    mSwap();
}

CMcdsHlDecoder::ListingSetAside::~ListingSetAside()
{
    mSwap();
    delete[] mKept->addr;
    delete[] mKept->symbol;
    delete[] mKept->symbol_offset;
    delete[] mKept->comment;
    delete mKept;
}

void CMcdsHlDecoder::ListingSetAside::mSwap()
{
    CMcdsHlDecoder& d = mDecoder;
    Listing& k = *mKept;
    std::swap(k.ms, d.mMsmMs);
    std::swap(k.ml, d.mMsmMl);
    std::swap(k.num_lines, d.mMsmNumLines);
    std::swap(k.num_lines_max, d.mMsmNumLinesMax);
    std::swap(k.msg_index, d.mMsmMsgIndex);
    std::swap(k.addr, d.mMsm_Addr);
    std::swap(k.symbol, d.mMsm_Symbol);
    std::swap(k.symbol_offset, d.mMsm_SymbolOffset);
    std::swap(k.comment, d.mMsm_Comment);
    std::swap(k.line_addr, d.mMsmLine_Addr);
    std::swap(k.line_symbol, d.mMsmLine_Symbol);
    std::swap(k.line_symbol_offset, d.mMsmLine_SymbolOffset);
    std::swap(k.line_comment, d.mMsmLine_Comment);
}
