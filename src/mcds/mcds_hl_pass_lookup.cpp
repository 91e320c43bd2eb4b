// Instruction lookups of the program-flow pass: the instruction at an address, the one that
// ends at an address (call-flow trace reports the address right after a call or return), the
// one that ends an increment, the one of a zero increment; and the two rewrites call-flow trace
// needs (an IPE after an IPA starts at that IPA, a zero IPI turns the IPC or IPR before it into
// the call or return behind a branch).
//
// TriCore code is a mix of 16- and 32-bit instructions; bit 0 of an instruction's first
// halfword tells its size. Code words hold the halfword at the address read in bits 0 to 15
// and the next one in bits 16 to 31. The device model answers no code for an odd address.
// Four-byte lookups go through the decoded-instruction cache (mInstr); two-byte lookups of
// the halfword before an address go to the device model, since they record less in trace.
#include "mcds_hl_decoder.h"

namespace {

constexpr uint32_t HALF_BIT_LOW = 0x1;        // size bit of the halfword at the address read
constexpr uint32_t HALF_BIT_HIGH = 0x10000;   // size bit of the halfword two bytes higher
// 16-bit CALL in the second halfword of a word.
constexpr uint32_t CALL16_OP = 0x5C;
// Instructions searched behind the branch of a zero IPI of call-flow trace.
constexpr int CFT_IPI_SEARCH = 3;

bool valid(const mdm_content_st& c) { return (c.type & MDM_CONT_VALID_VALUE) != 0; }

uint32_t sizeOf(uint64_t word) { return (word & HALF_BIT_LOW) != 0 ? 4 : 2; }


// 32-bit call forms at the word's address: CALL, FCALL, CALLA, FCALLA and the register forms.
bool isCall32(uint32_t w)
{
    const uint32_t op = w & 0xFF;
    return op == 0x6D || op == 0x61 || op == 0xED || op == 0xE1 || (w & 0x0F0000FFu) == 0x040000ADu;
}

}  // namespace

void CMcdsHlDecoder::mTake(const CMcdsInstrCache::Instr& in, mdm_content_st* content, uint64_t* instr,
                           uint64_t* instr_aux)
{
    *content = in.content;
    *instr = in.value();
    *instr_aux = in.value_aux();
    mFoundInstr = &in;
}

bool CMcdsHlDecoder::mCodeWordAt(uint8_t i_cpu, uint32_t addr, uint64_t* word)
{
    if ((addr & 1) != 0) {
        // No code at an odd address (and nothing recorded in trace).
        uint64_t aux = 0;
        return mDeviceModel->get_code_value(i_cpu, addr, 4, word, &aux) == MDM_CONT_VALID_VALUE;
    }
    const CMcdsInstrCache::Instr& in = mInstr.get(i_cpu, addr);
    *word = in.value();
    return in.has_code();
}

bool CMcdsHlDecoder::mInstrInfoLookedUp(uint8_t i_cpu, uint32_t addr, uint64_t instr, tricore_flow_instr_type_et* tfit,
                                        uint32_t* target, bool* absolute)
{
    // The word just read there is decoded already.
    const CMcdsInstrCache::Instr* in = mInstr.find(i_cpu, addr);
    if (in != nullptr && in->decodes(i_cpu, addr, instr)) return in->instruction_info(tfit, target, absolute);
    mDisDec->decode_without_text(instr);
    return mDisDec->get_instruction_info(tfit, target, absolute);
}

void CMcdsHlDecoder::mSetWcedUnlessFirstIpa(uint8_t i_cpu, uint32_t m)
{
    // Before the first IPA is known, and at the first IPA itself, code may be missing for
    // good reason (start-up code without image).
    const uint32_t first = mCpu[i_cpu].first_ipa;
    if (first < mNumMsg && m != first) mHlMsgAll[m].hl_error = HME_WCED;
}

bool CMcdsHlDecoder::mAnalyzeCpuIPxMsg_GetInstr(uint8_t i_cpu, uint32_t m, uint32_t addr, mdm_content_st* content,
                                                uint64_t* instr, uint64_t* instr_aux)
{
    mTake(mInstr.get(i_cpu, addr), content, instr, instr_aux);
    if (!valid(*content)) return false;
    mHlMsgAll[m].ip_made = addr;
    return true;
}

bool CMcdsHlDecoder::mAnalyzeCpuIPxMsg_CftGetInstrBefore(uint8_t i_cpu, uint32_t m, uint32_t addr_msg,
                                                         ib_type_et ib_type, mdm_content_st* content, uint64_t* instr,
                                                         uint64_t* instr_aux)
{
    mhd_hl_msg_st& hl = mHlMsgAll[m];
    *content = {};
    *instr = *instr_aux = 0;
    if (addr_msg < 4) return false;
    const uint32_t a4 = addr_msg - 4, a2 = addr_msg - 2;
    // The halfword right before the address is a 16-bit instruction: read it alone.
    auto read2 = [&]() -> uint32_t {
        mDeviceModel->get_content_code(i_cpu, a2, 2, content, instr, instr_aux);
        if (valid(*content)) return 2;
        mSetWcedUnlessFirstIpa(i_cpu, m);
        return 0;
    };

    uint32_t size = 0;
    mTake(mInstr.get(i_cpu, a4), content, instr, instr_aux);
    if (!valid(*content)) {
        mDeviceModel->get_content_code(i_cpu, a2, 2, content, instr, instr_aux);
        if (!valid(*content)) hl.hl_error = HME_WCED;
        else if ((*instr & HALF_BIT_LOW) == 0) size = 2;
        else hl.hl_error = HME_EIAA;  // it would start a 32-bit instruction running past the address
    } else {
        const uint32_t w = static_cast<uint32_t>(*instr);
        const bool lo = (w & HALF_BIT_LOW) != 0, hi = (w & HALF_BIT_HIGH) != 0;
        bool open = false;
        if (content->symbol != nullptr && static_cast<uint64_t>(content->base_addr) + content->size == a2) {
            // The function holding addr_msg - 4 ends there: the last halfword is another's.
            size = read2();
        } else if (lo && hi) {
            size = 4;  // the halfword at addr_msg - 2 is the second half of a 32-bit instruction
        } else if (!lo && !hi) {
            size = read2();
        } else {
            switch (ib_type) {
            case IB_CALL_IPA: {
                const int32_t p = hl.idx_last_ip_msg;
                const bool after_ipe = p >= 0 && mIsMsgType(static_cast<uint32_t>(p), MCDS_SMTT_CPU_IPE);
                const bool call16 = ((w >> 16) & 0xFF) == CALL16_OP;
                // After an IPE the IPA is a sample point, not a call: the bits prove nothing.
                if (after_ipe || (isCall32(w) && call16)) open = true;
                else if (isCall32(w)) size = 4;
                else if (call16) size = read2();
                else open = true;
                break;
            }
            case IB_CALL_IPC: size = 4; break;
            case IB_RET_IPR:
                if ((w & 0x0FC000FFu) == 0x0180000Du || (w & 0x0FC000FFu) == 0x00C0000Du) size = 4;  // RET, FRET
                else if ((w & 0xF0FF0000u) == 0x90000000u || (w & 0xF0FF0000u) == 0x70000000u) size = read2();
                else open = true;
                break;
            default: open = true; break;
            }
        }
        if (open) {
            // The bits cannot tell: walk the function the address lies in from its start.
            if (content->symbol != nullptr && content->base_addr == a4) {
                size = 4;
            } else if (content->symbol != nullptr) {
                if (static_cast<uint64_t>(content->base_addr) + content->size < addr_msg)
                    mDeviceModel->get_content_code(i_cpu, a2, 2, content, instr, instr_aux);
                const uint32_t base = content->base_addr;
                if (content->symbol == nullptr || base >= addr_msg ||
                    static_cast<uint64_t>(base) + content->size < addr_msg) {
                    mSetWcedUnlessFirstIpa(i_cpu, m);
                } else if (mAnalyzeCpuIPxMsg_GetInstrAtEndOfIncrement(i_cpu, m, base, addr_msg - base, content, instr,
                                                                      instr_aux)) {
                    size = sizeOf(*instr);
                } else if (hl.hl_error != HME_EIAA) {
                    mSetWcedUnlessFirstIpa(i_cpu, m);
                }
            } else {
                mSetWcedUnlessFirstIpa(i_cpu, m);
            }
        }
    }
    if (size == 0) return false;
    hl.ip_made = addr_msg - size;
    return true;
}

bool CMcdsHlDecoder::mAnalyzeCpuIPxMsg_GetInstrAtEndOfIncrement(uint8_t i_cpu, uint32_t m, uint32_t addr,
                                                                uint32_t incr, mdm_content_st* content,
                                                                uint64_t* instr, uint64_t* instr_aux)
{
    if (addr == 0) {
        *content = {};
        return false;
    }
    if (incr == 0) return mAnalyzeCpuIPxMsg_GetInstrIpi0(i_cpu, m, addr, content, instr, instr_aux);

    const uint64_t end = static_cast<uint64_t>(addr) + incr;
    uint64_t pos = addr;
    uint32_t len = 0, last_len = 0;
    if (const CMcdsInstrCache::Run* run = mInstr.find_run(i_cpu, addr, incr)) {
        pos = run->pos;
        len = run->len;
        last_len = run->last_len;
    } else {
        const CMcdsInstrCache::WalkStart start = mInstr.walk_start();
        for (;;) {
            uint64_t word = 0;
            if (pos > 0xFFFFFFFFu || !mCodeWordAt(i_cpu, static_cast<uint32_t>(pos), &word)) {
                len = 0;
                break;
            }
            len = sizeOf(word);
            if (pos + len >= end) break;
            last_len = len;
            pos += len;
        }
        mInstr.keep_run({0, addr, incr, static_cast<uint32_t>(pos), i_cpu, static_cast<uint8_t>(len),
                         static_cast<uint8_t>(last_len)},
                        start);
    }
    if (len == 0) {
        *content = {};  // the code ran out: no instruction, no error
        return false;
    }
    if (pos + len > end) {
        if (mIsMsgType(m, MCDS_SMTT_CPU_IPE) && incr == 4 && last_len != 0) {
            // A 16-bit instruction followed by a 32-bit one: the trace unit counts the
            // 16-bit one as the end of an increment of 4.
            pos -= last_len;
            len = last_len;
        } else {
            *content = {};
            mHlMsgAll[m].hl_error = HME_EIAA;
            return false;
        }
    }
    // The walk read the word at pos: its lookup answers the instruction's bytes.
    const CMcdsInstrCache::Instr& in = mInstr.get(i_cpu, static_cast<uint32_t>(pos));
    if (len == 4) {
        mTake(in, content, instr, instr_aux);
    } else if (in.two_bytes_alike()) {
        mTake(in, content, instr, instr_aux);
        *instr &= 0xFFFF;
        *instr_aux &= 0xFFFF;
    } else {
        mDeviceModel->get_content_code(i_cpu, static_cast<uint32_t>(pos), 2, content, instr, instr_aux);
    }
    mHlMsgAll[m].ip_made = static_cast<uint32_t>(pos);
    return true;
}

bool CMcdsHlDecoder::mAnalyzeCpuIPxMsg_GetInstrIpi0(uint8_t i_cpu, uint32_t m, uint32_t addr, mdm_content_st* content,
                                                    uint64_t* instr, uint64_t* instr_aux)
{
    mhd_hl_msg_st& hl = mHlMsgAll[m];
    const CMcdsInstrCache::Instr& in = mInstr.get(i_cpu, addr);
    mTake(in, content, instr, instr_aux);
    if (mIsMsgType(m, MCDS_SMTT_CPU_IPE)) {
        hl.ip_made = addr;
        return valid(*content);
    }
    if (!valid(*content)) return false;
    // An IPI of count 0 stands for the flow instruction at the address or right after it.
    tricore_flow_instr_type_et tfit = TFIT_NONE;
    uint32_t target = 0;
    bool absolute = false;
    const uint32_t size = in.size == INSTR_SIZE_32BIT ? 4 : 2;
    hl.ip_made = addr;
    if (in.instruction_info(&tfit, &target, &absolute)) return true;
    const uint32_t next_addr = addr + size;
    const CMcdsInstrCache::Instr& next = mInstr.get(i_cpu, next_addr);
    if (next.has_code() && next.instruction_info(&tfit, &target, &absolute)) {
        hl.ip_made = next_addr;
        mTake(next, content, instr, instr_aux);
    }
    return true;
}

bool CMcdsHlDecoder::mAnalyzeCpuIPxMsg_HandleIpeMsg(uint8_t i_cpu, uint32_t m, uint32_t addr, uint32_t incr,
                                                    mdm_content_st* content, uint64_t* instr, uint64_t* instr_aux)
{
    mhd_hl_msg_st& hl = mHlMsgAll[m];
    const int32_t ilim = hl.idx_last_ip_msg;
    if (ilim < 0) return false;
    if (mCpu[i_cpu].cft_enabled && mIsMsgType(static_cast<uint32_t>(ilim), MCDS_SMTT_CPU_IPA)) {
        // Call-flow trace reports the start of straight-line code with an IPA: the increment
        // starts at its address, and the IPA itself tells nothing more.
        // (The IPE's start follows: it is the IPA's next address.)
        addr = mMsg[ilim].data32;
        mhd_hl_msg_st& ipa = mHlMsgAll[ilim];
        ipa.ip_next = addr;
        mSetNoHlMsgAndClearHlError(static_cast<uint32_t>(ilim));
        ipa.symbol = 0;
    }
    return mAnalyzeCpuIPxMsg_GetInstrAtEndOfIncrement(i_cpu, m, addr, incr, content, instr, instr_aux);
}

void CMcdsHlDecoder::mAnalyzeCpuIPxMsg_HandleCftIpi0(uint8_t i_cpu, uint32_t m)
{
    // Without an instruction of its own the message's start is never read (its record view and
    // the passes go by ip_made).
    mhd_hl_msg_st& hl = mHlMsgAll[m];
    hl.ip_made = ADDR_INVALID;
    hl.mode |= HMM_NO_HL_MSG;
    const int32_t ilim = hl.idx_last_ip_msg;
    if (ilim < 0) return;
    const uint32_t prev = static_cast<uint32_t>(ilim);
    const bool ipc = mIsMsgType(prev, MCDS_SMTT_CPU_IPC);
    if (!ipc && !mIsMsgType(prev, MCDS_SMTT_CPU_IPR)) return;

    // The call or return was reported at the branch that led to it: find the branch.
    const uint32_t addr_msg = mMsg[prev].data32;
    mdm_content_st content = {};
    uint64_t instr = 0, instr_aux = 0;
    const bool found =
        mAnalyzeCpuIPxMsg_CftGetInstrBefore(i_cpu, m, addr_msg, IB_UNKNOWN, &content, &instr, &instr_aux);
    hl.hl_error &= static_cast<uint8_t>(~HME_WCED);
    if (!valid(content)) return;
    tricore_flow_instr_type_et tfit = TFIT_NONE;
    uint32_t target = 0;
    bool absolute = false;
    const uint32_t size = mDisDec->decode_without_text(instr) == INSTR_SIZE_32BIT ? 4 : 2;
    // Without a found size the word read was the one at addr_msg - 4: only a 32-bit
    // instruction there ends at the address.
    if (!found && size != 4) return;
    mDisDec->get_instruction_info(&tfit, &target, &absolute);
    if (tfit != TFIT_BRANCH) return;
    const uint32_t branch = addr_msg - size;
    uint32_t at = absolute ? target : branch + target;

    for (int k = 0; k < CFT_IPI_SEARCH; ++k) {
        const CMcdsInstrCache::Instr& in = mInstr.get(i_cpu, at);
        if (!in.has_code()) return;
        const uint32_t n = in.size == INSTR_SIZE_32BIT ? 4 : 2;
        in.instruction_info(&tfit, &target, &absolute);
        if (tfit == TFIT_CALL || tfit == TFIT_CALLI || tfit == TFIT_RET) {
            // A call behind an IPC, a return behind an IPR; the other kind explains nothing.
            if (ipc == (tfit != TFIT_RET)) {
                mhd_hl_msg_st& p = mHlMsgAll[prev];
                p.fit = ipc ? QUENTA_FIT_CALLI : QUENTA_FIT_RET;
                // The symbol found for the reported address keeps its offset.
                if (p.symbol != 0) {
                    const uint32_t offset = hl_symbol_offset(prev);
                    p.symbol = mSymbolEntry(hl_symbol(prev), at - offset);
                }
                p.ip_made = at;
                p.mode = static_cast<uint8_t>((p.mode & ~HMM_NO_HL_MSG) | HMM_CFT);
            }
            return;
        }
        at += n;
    }
}
