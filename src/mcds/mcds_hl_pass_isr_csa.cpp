// Analysis passes: instruction messages before interrupt entries, context-save-area accesses.
//
// When a CPU's status changes (an interrupt entry, mostly), its program-trace unit flushes its
// position: an IPI of count 0, often after an IPA. The IPI carries no flow; the IPA is flow
// only when the code from the previous message's end runs straight into its address.
//
// A call, an interrupt entry or a return saves or restores a 64-byte context save area; with
// the CPU's data trace on, the save is four write messages at offsets 0x08, 0x18, 0x28 and
// 0x38 of the area, the restore three reads at 0x08, 0x18, 0x38 and the write of the freed
// area's link word at offset 0.
#include "mcds_hl_decoder.h"

namespace {

// Messages looked back from a status message for its flush IPI.
constexpr uint32_t ISR_FLUSH_WINDOW = 9;
// The IPA of a flush continues the flow only within this distance of the previous end.
constexpr uint32_t ISR_IPA_REACH = 256;
// Messages after an opening one in which the rest of a save or restore must lie.
constexpr uint32_t CSA_WINDOW = 31;
constexpr uint32_t CSA_OFFSET_MASK = 0x3F;
constexpr uint8_t CSA_RESTORE = 0x10;
constexpr uint8_t CMI_NOT_OPENING = 0xE0;
constexpr uint8_t CMI_NO_SLOT = 0xE4;
constexpr uint8_t CMI_OUT_OF_ORDER = 0xE5;
constexpr uint8_t CSA_ALL_SLOTS = 0xF;

enum csa_dir_et : uint8_t { CSA_DIR_NONE, CSA_DIR_WRITE, CSA_DIR_READ };

bool isCsaType(uint8_t t)
{
    return t == MCDS_SMTT_DTR || t == MCDS_SMTT_DTRA || t == MCDS_SMTT_DTW || t == MCDS_SMTT_DTWA ||
           t == MCDS_SMTT_DTA;
}

}  // namespace

// ---------------------------------------------------------------------------
// Instruction messages before a status message
// ---------------------------------------------------------------------------

void CMcdsHlDecoder::mAnalyzeIPxBeforeIsrStart(uint8_t i_cpu)
{
    const mhd_cpu_st& cpu = mCpu[i_cpu];
    // Call-flow trace handles its zero IPIs itself.
    if (cpu.smt_opoint == 0 || cpu.cft_enabled || mCpuOpointTakenBelow(i_cpu)) return;
    // The flow pass of the CPU noted its status messages.
    for (uint32_t d = 0; d < mNumDstMsgs; ++d)
        if (mHlMsgSel[d] >= cpu.first_ipa) mAnalyzeIPxBeforeIsrStart(i_cpu, mHlMsgSel[d]);
}

void CMcdsHlDecoder::mAnalyzeIPxBeforeIsrStart(uint8_t i_cpu, uint32_t m)
{
    const uint8_t opoint = mCpu[i_cpu].smt_opoint;
    uint32_t ipi = m;
    for (uint32_t k = m; k > 0 && m - k < ISR_FLUSH_WINDOW;) {
        --k;
        if (mIsCpuMsg(k, opoint)) {
            ipi = k;
            break;
        }
    }
    if (ipi == m || !mIsMsgType(ipi, MCDS_SMTT_CPU_IPI) || mMsg[ipi].data32 != 0) return;
    const int32_t p = mHlMsgAll[ipi].idx_last_ip_msg;
    if (p < 0) return;
    const uint32_t ipa = static_cast<uint32_t>(p);
    if (mIsMsgType(ipa, MCDS_SMTT_CPU_IPI)) {
        mHlMsgAll[ipi].fit = QUENTA_FIT_NONE;
        mSetNoHlMsg(ipi);
        return;
    }
    if (!mIsMsgType(ipa, MCDS_SMTT_CPU_IPA)) return;
    mHlMsgAll[ipi].fit = QUENTA_FIT_NONE;
    mSetNoHlMsg(ipi);

    bool flow = false;
    const int32_t q = mHlMsgAll[ipa].idx_last_ip_msg;
    if (mSmartMsgDisplay && q >= 0) {
        const uint32_t from = mHlMsgAll[q].ip_next;
        const uint32_t to = mMsg[ipa].data32;
        if (from < to && static_cast<uint64_t>(to) < static_cast<uint64_t>(from) + ISR_IPA_REACH) {
            mdm_content_st content = {};
            uint64_t instr = 0, instr_aux = 0;
            flow = mAnalyzeCpuIPxMsg_GetInstrAtEndOfIncrement(i_cpu, ipa, from, to - from, &content, &instr, &instr_aux);
        }
    }
    if (!flow) {
        // The flush, not program flow.
        mSetNoHlMsg(ipa);
        mHlMsgAll[ipa].hl_error = HME_WCED;
    }
}

// ---------------------------------------------------------------------------
// Context save areas
// ---------------------------------------------------------------------------

namespace {

// Direction of a data message: reads and writes by type, a DTA by the data message linked
// with it; an unlinked DTA and the data-only messages have none.
csa_dir_et csaDirection(const mcds_msg_st* msgs, const mhd_hl_msg_st* hls, uint32_t num, uint32_t m)
{
    switch (msgs[m].smt.msg_type) {
    case MCDS_SMTT_DTR:
    case MCDS_SMTT_DTRA: return CSA_DIR_READ;
    case MCDS_SMTT_DTW:
    case MCDS_SMTT_DTWA: return CSA_DIR_WRITE;
    case MCDS_SMTT_DTA: {
        const int32_t d = hls[m].idx_dtd_msg;
        if ((hls[m].mode & HMM_DTD_LINKED) == 0 || d < 0 || static_cast<uint32_t>(d) >= num) return CSA_DIR_NONE;
        const uint8_t t = msgs[d].smt.msg_type;
        return t == MCDS_SMTT_DTWD ? CSA_DIR_WRITE : t == MCDS_SMTT_DTRD ? CSA_DIR_READ : CSA_DIR_NONE;
    }
    default: return CSA_DIR_NONE;
    }
}

}  // namespace

bool CMcdsHlDecoder::mIsFirstCsaMsg(uint32_t m, uint8_t* emt, uint32_t* csa_base_addr, uint8_t* cmi,
                                    uint8_t* addr_slots_used)
{
    *cmi = CMI_NOT_OPENING;
    const mcds_msg_st& msg = mMsg[m];
    if (msg.smt.oblk != MCDS_OBLK_CPU_DTU0 && msg.smt.oblk != MCDS_OBLK_CPU_DTU1) return false;
    if (!isCsaType(msg.smt.msg_type)) return false;
    const csa_dir_et d = csaDirection(mMsg, mHlMsgAll, mNumMsg, m);
    if (d == CSA_DIR_NONE) return false;
    const uint32_t off = msg.data32 & CSA_OFFSET_MASK;
    if (off != 0x08 && off != 0x18) return false;
    *cmi = off == 0x08 ? 0 : 1;
    *emt = d == CSA_DIR_WRITE ? MCDS_SMTT_DTWA : MCDS_SMTT_DTRA;
    *csa_base_addr = msg.data32 & ~CSA_OFFSET_MASK;
    *addr_slots_used = static_cast<uint8_t>(1u << *cmi);
    return true;
}

bool CMcdsHlDecoder::mIsCsaMsg(uint32_t m, uint8_t emt, uint8_t smt_opoint, uint32_t csa_base_addr, uint8_t* cmi,
                               uint8_t* addr_slots_used)
{
    const mcds_msg_st& msg = mMsg[m];
    if (!isCsaType(msg.smt.msg_type) || msg.smt.opoint != smt_opoint) return false;
    const csa_dir_et d = csaDirection(mMsg, mHlMsgAll, mNumMsg, m);
    if (d == CSA_DIR_NONE) return false;
    const bool save = emt == MCDS_SMTT_DTWA;
    const csa_dir_et access = save ? CSA_DIR_WRITE : CSA_DIR_READ;
    const uint32_t a = msg.data32;
    uint8_t slot = CMI_NO_SLOT;
    if (a == csa_base_addr + 0x08 && d == access) slot = 0;
    else if (a == csa_base_addr + 0x18 && d == access) slot = 1;
    else if (a == csa_base_addr + 0x28 && save && d == CSA_DIR_WRITE) slot = 2;
    else if (a == csa_base_addr && !save && d == CSA_DIR_WRITE) slot = 2;  // the freed area's link word
    else if (a == csa_base_addr + 0x38 && d == access) slot = 3;
    if (slot == CMI_NO_SLOT) {
        *cmi = CMI_NO_SLOT;
        return true;
    }
    const uint8_t used = *addr_slots_used;
    const bool taken = (used & (1u << slot)) != 0;
    const bool in_order = (slot != 2 || (used & 1) != 0) && (slot != 3 || (used & 3) == 3);
    if (taken || !in_order) {
        *cmi = CMI_OUT_OF_ORDER;
        return true;
    }
    *cmi = slot;
    *addr_slots_used = static_cast<uint8_t>(used | (1u << slot));
    return true;
}

void CMcdsHlDecoder::mAnalyzeCsa()
{
    uint32_t m = 0;
    while (m < mNumMsg) {
        // Only the data trace of a CPU opens a save or restore.
        const uint8_t oblk = mMsg[m].smt.oblk;
        if (oblk != MCDS_OBLK_CPU_DTU0 && oblk != MCDS_OBLK_CPU_DTU1) {
            ++m;
            continue;
        }
        uint8_t emt = 0, cmi = 0, used = 0;
        uint32_t base = 0;
        if (!mIsFirstCsaMsg(m, &emt, &base, &cmi, &used)) {
            ++m;
            continue;
        }
        uint32_t slot_msg[4] = {};
        slot_msg[cmi] = m;
        const uint8_t opoint = mMsg[m].smt.opoint;
        const uint32_t last = mNumMsg - 1 - m > CSA_WINDOW ? m + CSA_WINDOW : mNumMsg - 1;
        uint32_t k = m + 1;
        bool complete = false;
        for (; k <= last; ++k) {
            uint8_t c = 0;
            if (!mIsCsaMsg(k, emt, opoint, base, &c, &used)) continue;
            if (c > 3) break;  // another access of the point, or a slot out of order
            slot_msg[c] = k;
            if (used == CSA_ALL_SLOTS) {
                complete = true;
                break;
            }
        }
        if (!complete) {
            ++m;
            continue;
        }
        const uint8_t restore = emt == MCDS_SMTT_DTRA ? CSA_RESTORE : 0;
        for (uint8_t s = 0; s < 4; ++s) mHlMsgAll[slot_msg[s]].csa_addr = base | s | restore;
        m = k + 1;
    }
}
