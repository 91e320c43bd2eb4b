// Analysis pass: program flow of one CPU, an instruction per program-trace message.
//
// Each instruction message (IPA, IPC, IPE, IPI, IPR) is tied to the instruction of the program
// image it stands for (lookups in mcds_hl_pass_lookup.cpp): its address, its flow type and the
// address execution continues at, the function around it, and whether the device's code
// matches the ELF code there. A FIFO error of the program-trace unit loses the position: the
// IPA that resynchronises and the IPI right after it carry nothing of their own and are hidden.
#include "mcds_hl_decoder.h"

namespace {

// Program-trace FIFO error states of one CPU's pass.
enum ptu_err_state_et { ES_NO, ES_PTU_ERR, ES_FIRST_IPA };

// The ELF file holds zeros where code is copied into RAM at run time (segments 0 to 7 and the
// CPU-local segment C): a difference there is no mismatch.
bool isRamCopySegment(uint32_t addr)
{
    const uint32_t seg = addr >> 28;
    return seg <= 7 || seg == 0xC;
}

}  // namespace

bool CMcdsHlDecoder::mCpuOpointTakenBelow(uint8_t i_cpu) const
{
    for (uint8_t j = 0; j < i_cpu && j < NUM_CPU_ENTRIES; ++j)
        if (mCpu[j].smt_opoint == mCpu[i_cpu].smt_opoint) return true;
    return false;
}

bool CMcdsHlDecoder::mContainsDebugInstruction(uint64_t instr, bool aligned_only)
{
    const uint32_t w = static_cast<uint32_t>(instr);
    if ((w & 0xF0FFu) == 0xA000u) return true;           // 16-bit DEBUG
    if ((w & 0x0FC000FFu) == 0x0100000Du) return true;   // 32-bit DEBUG
    return !aligned_only && (w & 0x8000u) != 0 && (w & 0xF0FF0000u) == 0xA0000000u;
}

void CMcdsHlDecoder::mAnalyzeCpuMessages(uint8_t i_cpu)
{
    mhd_cpu_st& cpu = mCpu[i_cpu];
    const uint8_t opoint = cpu.smt_opoint;
    mErrorMsgs.clear();
    mNumDstMsgs = 0;
    if (mCpuOpointTakenBelow(i_cpu)) return;

    ptu_err_state_et state = ES_NO;
    bool isr = false;
    uint32_t first_ipa_candidate = FIRST_IPA_UNSET;
    uint32_t brom_ipas = 0;
    for (uint32_t m = 0; m < mNumMsg; ++m) {
        const mcds_msg_st& msg = mMsg[m];
        mhd_hl_msg_st& hl = mHlMsgAll[m];
        const uint8_t type = msg.smt.msg_type;
        if (type == MCDS_SMTT_TRIF_FIFO_OVERRUN) {
            // A gap: the next instruction message starts the flow anew.
            state = ES_NO;
            mIdxLastIpMsg[i_cpu] = IDX_NONE;
            continue;
        }
        if (msg.smt.oblk != MCDS_OBLK_CPU || msg.smt.opoint != opoint) continue;
        if (type == MCDS_SMTT_CPU_ERR_PTU) {
            state = ES_PTU_ERR;
            mIdxLastIpMsg[i_cpu] = IDX_PTU_ERR;
            continue;
        }
        if (state == ES_PTU_ERR && type == MCDS_SMTT_CPU_IPA) {
            mSetNoHlMsg(m);
            state = ES_FIRST_IPA;
            continue;
        }
        if (state == ES_FIRST_IPA) {
            if (type == MCDS_SMTT_CPU_IPA) {
                state = ES_NO;
            } else if (type == MCDS_SMTT_CPU_IPI) {
                mSetNoHlMsg(m);
                state = ES_NO;
                continue;
            }
        }
        // Reconstruction starts at the first IPA; one boot-ROM IPA before the program is the
        // start-up, two or more mean the program runs from the boot ROM.
        if (cpu.first_ipa >= mNumMsg && type == MCDS_SMTT_CPU_IPA && msg.data32 != 0) {
            if (first_ipa_candidate == FIRST_IPA_UNSET) first_ipa_candidate = m;
            if (mIsBromAddr(msg.data32)) {
                if (++brom_ipas > 1) cpu.first_ipa = first_ipa_candidate;
            } else {
                cpu.first_ipa = m;
            }
        }
        if (mcds_smt_is_ip_msg(type)) {
            mAnalyzeCpuIPxMsg(i_cpu, m);
            // Only the message looked up gets an error here.
            if (hl.hl_error != HME_NONE) mErrorMsgs.push_back(m);
        } else if (type == MCDS_SMTT_CPU_DST) {
            isr = (hl.mode & HMM_ISR) != 0;
            mHlMsgSel[mNumDstMsgs++] = m;
        }
        if (isr) hl.mode |= HMM_ISR;
    }

    // Later messages can take an error back (an IPE of call-flow trace clears its IPA's),
    // so the errors are counted when the walk is over.
    for (const uint32_t m : mErrorMsgs)
        if (mHlMsgAll[m].hl_error != HME_NONE) mAnalyzeCpuIPxMsg_SetErrorCountAndStatistics(i_cpu, m);
}

void CMcdsHlDecoder::mAnalyzeCpuIPxMsg(uint8_t i_cpu, uint32_t m)
{
    const mcds_msg_st& msg = mMsg[m];
    mhd_hl_msg_st& hl = mHlMsgAll[m];
    const bool cft = mCpu[i_cpu].cft_enabled;
    const uint8_t type = msg.smt.msg_type;
    const int32_t ilim = mIdxLastIpMsg[i_cpu];
    hl.idx_last_ip_msg = ilim >= 0 ? ilim : IDX_NONE;

    uint32_t addr = 0, incr = 0;
    if (type == MCDS_SMTT_CPU_IPE || type == MCDS_SMTT_CPU_IPI) {
        // The increment starts where the instruction message before ended (hl_ip_inc_start).
        incr = msg.data32;
        addr = ilim >= 0 ? mHlMsgAll[ilim].ip_next : 0;
    } else {
        addr = msg.data32;
    }
    // The CPU's first instruction message with nothing to look up tells nothing; the next
    // one still counts as the first.
    if (ilim == IDX_NONE && static_cast<uint64_t>(addr) + incr <= 3) return;

    mdm_content_st content = {};
    uint64_t instr = 0, instr_aux = 0;
    bool found = false;
    switch (type) {
    case MCDS_SMTT_CPU_IPA:
        found = cft ? mAnalyzeCpuIPxMsg_CftGetInstrBefore(i_cpu, m, addr, IB_CALL_IPA, &content, &instr, &instr_aux)
                    : mAnalyzeCpuIPxMsg_GetInstr(i_cpu, m, addr, &content, &instr, &instr_aux);
        break;
    case MCDS_SMTT_CPU_IPC:
        found = mAnalyzeCpuIPxMsg_CftGetInstrBefore(i_cpu, m, addr, IB_CALL_IPC, &content, &instr, &instr_aux);
        break;
    case MCDS_SMTT_CPU_IPR:
        found = mAnalyzeCpuIPxMsg_CftGetInstrBefore(i_cpu, m, addr, IB_RET_IPR, &content, &instr, &instr_aux);
        break;
    case MCDS_SMTT_CPU_IPE:
        found = mAnalyzeCpuIPxMsg_HandleIpeMsg(i_cpu, m, addr, incr, &content, &instr, &instr_aux);
        break;
    default:  // IPI
        if (cft) mAnalyzeCpuIPxMsg_HandleCftIpi0(i_cpu, m);
        else found = mAnalyzeCpuIPxMsg_GetInstrAtEndOfIncrement(i_cpu, m, addr, incr, &content, &instr, &instr_aux);
        break;
    }

    if (found) {
        // Device code against ELF code: a 16-bit instruction compares its own halfword only;
        // a DEBUG instruction the debugger placed in the device's code is no mismatch.
        if ((content.type & MDM_CONT_VALID_VALUE) != 0 && instr != instr_aux &&
            ((instr & 1) != 0 || (instr & 0xFFFF) != (instr_aux & 0xFFFF)) && !mContainsDebugInstruction(instr, false) &&
            !(isRamCopySegment(addr) && instr_aux == 0))
            hl.hl_error = HME_EDEM;
        mAnalyzeCpuIPxMsg_SetFlowInstrTypeAndIpNext(i_cpu, m, instr);
    } else if (mSmartMsgDisplay && ilim >= 0 && mHlMsgAll[ilim].idx_last_ip_msg < 0 && type == MCDS_SMTT_CPU_IPI &&
               hl.hl_error == HME_EIAA && !cft) {
        // The first increment after the start can begin inside an instruction.
        mSetNoHlMsgAndClearHlError(m);
    }
    // The function around the instruction; the offset never wraps.
    if (found && hl.hl_error == HME_NONE && (content.type & MDM_CONT_KNOWN_TYPE) != 0 && hl.ip_made != ADDR_INVALID &&
        hl.ip_made >= content.base_addr) {
        // The entry noted with the instruction the lookup took, while the table is the same.
        const CMcdsInstrCache::Instr* in = mFoundInstr;
        if (in != nullptr && in->content.symbol == content.symbol && in->content.base_addr == content.base_addr) {
            if (in->hl_symbol_epoch != mSymbolEpoch) {
                in->hl_symbol = mSymbolEntry(content.symbol, content.base_addr);
                in->hl_symbol_epoch = mSymbolEpoch;
            }
            hl.symbol = in->hl_symbol;
        } else {
            hl.symbol = mSymbolEntry(content.symbol, content.base_addr);
        }
    }
    mIdxLastIpMsg[i_cpu] = static_cast<int32_t>(m);
}

void CMcdsHlDecoder::mAnalyzeCpuIPxMsg_SetFlowInstrTypeAndIpNext(uint8_t i_cpu, uint32_t m, uint64_t instr)
{
    const mcds_msg_st& msg = mMsg[m];
    mhd_hl_msg_st& hl = mHlMsgAll[m];
    const uint32_t addr = hl.ip_made;
    const uint8_t type = msg.smt.msg_type;
    const bool cft = mCpu[i_cpu].cft_enabled;

    // Only the flow type and target are used: no text.
    tricore_flow_instr_type_et tfit = TFIT_NONE;
    uint32_t target = 0;
    bool absolute = false;
    const bool changes_flow = mInstrInfo(i_cpu, addr, instr, &tfit, &target, &absolute);

    if (tfit == TFIT_UNKNOWN) {
        if (type == MCDS_SMTT_CPU_IPC) hl.fit = QUENTA_FIT_CALLI;
        else if (type == MCDS_SMTT_CPU_IPR) hl.fit = QUENTA_FIT_RET;
        return;
    }
    hl.fit = QUENTA_FIT_NONE;
    switch (type) {
    case MCDS_SMTT_CPU_IPA:
        if (!cft) {
            // The address at which execution goes on; the next increment starts there.
            hl.ip_next = msg.data32;
            break;
        }
        [[fallthrough]];
    case MCDS_SMTT_CPU_IPI:
        if (changes_flow) {
            hl.fit = static_cast<uint8_t>(tfit);
            if (tfit == TFIT_BRANCH || tfit == TFIT_CALL) hl.ip_next = absolute ? target : addr + target;
        } else {
            hl.ip_next = type == MCDS_SMTT_CPU_IPA ? msg.data32 : hl_ip_inc_start(m) + msg.data32;
        }
        break;
    case MCDS_SMTT_CPU_IPC:
        hl.ip_next = static_cast<uint32_t>(msg.data64);
        hl.fit = tfit == TFIT_CALLI ? QUENTA_FIT_CALLI : QUENTA_FIT_CALL;
        break;
    case MCDS_SMTT_CPU_IPR:
        hl.fit = (tfit == TFIT_RET || tfit == TFIT_RFE || tfit == TFIT_RFM || tfit == TFIT_RFH)
                     ? static_cast<uint8_t>(tfit)
                     : static_cast<uint8_t>(QUENTA_FIT_RET);
        break;
    default:  // IPE: the end of the increment
        hl.ip_next = hl_ip_inc_start(m) + msg.data32;
        break;
    }
}

void CMcdsHlDecoder::mAnalyzeCpuIPxMsg_SetErrorCountAndStatistics(uint8_t /*i_cpu*/, uint32_t m)
{
    switch (mHlMsgAll[m].hl_error) {
    case HME_WCED: ++mErrorCounter->wced; break;
    case HME_EDEM: ++mErrorCounter->edem; break;
    case HME_EIAA: ++mErrorCounter->eiaa; break;
    case HME_EITM: ++mErrorCounter->eitm; break;
    default: break;
    }
}
