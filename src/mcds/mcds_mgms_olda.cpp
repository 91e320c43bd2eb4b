// OLDA print channel and ARTI trace words as comments of data messages.
#include "mcds_mgms_olda.h"

#include <bit>
#include <cstring>
#include <iterator>

#include "mcds_device_model.h"
#include "mcds_text_writer.h"

// The comment text is built by copying each 8-byte piece with memcpy, so the characters come out
// in the order the target wrote them only on a little-endian host; this assert stops other hosts
// at compile time.
static_assert(std::endian::native == std::endian::little, "a piece's characters are its value's bytes in memory order");

namespace {

// Segment 0xA is the uncached view of segment 0x8.
constexpr uint32_t OLDA_ALIAS_MASK = 0xDFFFFFFFu;
// This value both spaces the three print words apart and is the only write size accepted for them.
constexpr uint32_t VEP_WORD_BYTES = 8;
constexpr uint32_t VEP_TYPE_PRINT = 1;  // KvxOlda_VepChlMsg_Type_Print
constexpr uint32_t VEP_MAX_COUNT = 13;
constexpr uint8_t NO_CPU = 0xFF;

// Indexed by the 7-bit state id of the OS trace word. Ids 8 to 15 are null and ids above 20 lie
// past the table; both give "UNKNOWN_STATE".
const char* const ARTI_STATE_NAMES[] = {
    "TASK_ACTIVATE", "TASK_START", "TASK_WAIT", "TASK_RELEASE", "TASK_PREEMPT", "TASK_TERMINATE", "TASK_RESUME",
    "TASK_CONTINUE", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "CAT2ISR_START", "CAT2ISR_STOP", "CAT2ISR_ACTIVATE", "CAT2ISR_PREEMPT", "CAT2ISR_RESUME",
};

// Devices of the third generation and RC1 run virtual machines.
bool hasVm(mkdt_aurix_gen_t gen) { return gen == MKDT_A3G || gen == MKDT_RC1; }

}  // namespace

const char* arti_state_name(uint8_t state_id)
{
    if (state_id < std::size(ARTI_STATE_NAMES) && ARTI_STATE_NAMES[state_id] != nullptr)
        return ARTI_STATE_NAMES[state_id];
    return "UNKNOWN_STATE";
}

uint8_t mgms_get_cpu_from_sideband(mkdt_aurix_gen_t aurix_gen, const mgms_olda_msg_st* mb)
{
    // A CPU pipeline observation point names its CPU itself, so the sideband is read only for
    // other points.
    if (mctrl_opoint_is_cpu_pipeline(mb->opoint)) return mctrl_get_cpu_index(aurix_gen, mb->opoint);
    const uint32_t sb = mb->sideband;
    switch (aurix_gen) {
    case MKDT_A1G: {
        // The master is in bits 1 to 4 and counts only with a sideband_valid of 10. Masters 1 to 3
        // are CPUs 0 to 2: sideband 0x4 gives master 2, which is CPU 1.
        const uint32_t master = (sb >> 1) & 0xF;
        if (mb->sideband_valid == 10 && master >= 1 && master <= 3) return static_cast<uint8_t>(master - 1);
        break;
    }
    case MKDT_A2G: {
        const uint32_t master = (sb >> 1) & 0xF;
        if (mb->sideband_valid == 12 && master >= 1 && master <= 6) return static_cast<uint8_t>(master - 1);
        break;
    }
    case MKDT_A3G:
    case MKDT_RC1: {
        // Here the master field is 5 bits wide and is the CPU number itself. Any non-zero
        // sideband_valid is accepted.
        const uint32_t master = (sb >> 1) & 0x1F;
        if (mb->sideband_valid != 0 && master <= 6) return static_cast<uint8_t>(master);
        break;
    }
    default:
        break;
    }
    // Unknown generations, and masters outside the accepted ranges, end here.
    return NO_CPU;
}

uint8_t mgms_get_vm_from_sideband(mkdt_aurix_gen_t aurix_gen, const mgms_olda_msg_st* mb)
{
    if (!hasVm(aurix_gen) || mb->sideband_valid == 0) return 0;
    // Example: sideband 0x6000 gives virtual machine 3.
    return static_cast<uint8_t>((mb->sideband >> 13) & 7);
}

void CMgmsOlda::init()
{
    // mDeviceDes must be set before the lookups below: mGetAddrBySymbol returns 0 without it, and
    // then every address takes its fall-back.
    mDeviceDes = mcds_get_device_des(mDeviceModel != nullptr ? mDeviceModel->get_device_type() : 0);
    const uint32_t olda = mDeviceDes != nullptr ? mDeviceDes->addr_olda : 0;
    mAddrVepPrintStart = mGetAddrBySymbol("OLDA_VEP_PRINT");
    // A symbol that is absent, is not 4 bytes, or lies outside the OLDA range yields 0, and the
    // fixed offset is used instead.
    if (mAddrVepPrintStart == 0) mAddrVepPrintStart = olda + OFF_VEP_PRINT;
    mAddrVepPrintCont = mAddrVepPrintStart + VEP_WORD_BYTES;
    mAddrVepPrintEnd = mAddrVepPrintStart + 2 * VEP_WORD_BYTES;
    mAddrArtiOsTrace = mGetAddrBySymbol("arti_os_trace");
    if (mAddrArtiOsTrace == 0) mAddrArtiOsTrace = olda + OFF_ARTI_OS;
    mAddrArtiRteTrace = mGetAddrBySymbol("arti_rte_trace");
    if (mAddrArtiRteTrace == 0) mAddrArtiRteTrace = olda + OFF_ARTI_RTE;
    // The RTE API word has no fixed place of its own: the word behind the RTE word.
    mAddrArtiRteApiTrace = mGetAddrBySymbol("arti_rteapi_trace");
    if (mAddrArtiRteApiTrace == 0) mAddrArtiRteApiTrace = olda + OFF_ARTI_RTEAPI;
}

uint32_t CMgmsOlda::mGetAddrBySymbol(const char* symbol)
{
    uint32_t start = 0, end = 0;
    if (mDeviceDes == nullptr || mDeviceModel == nullptr ||
        !mDeviceModel->get_symbol_info(false, symbol, &start, &end, 255))
        return 0;
    // end is inclusive, so a 4-byte symbol ends at start + 3.
    if (end != start + 3) return 0;  // a 32-bit word
    const uint32_t a = start & OLDA_ALIAS_MASK;
    // After segment 0xA is folded onto 0x8, the address must lie in segment 0x8 and within
    // [addr_olda, addr_olda_end).
    if ((a >> 28) != 0x8 || a < mDeviceDes->addr_olda || a >= mDeviceDes->addr_olda_end) return 0;
    return a;
}

bool CMgmsOlda::mInOlda(uint32_t addr) const
{
    // An addr_olda_end of 0 means the device has no OLDA range, so no message gets a comment.
    return mDeviceDes != nullptr && mDeviceDes->addr_olda_end != 0 && addr >= mDeviceDes->addr_olda &&
           addr <= mDeviceDes->addr_olda_end;
}

bool CMgmsOlda::get_comment(const mgms_olda_msg_st* mb, CMgmsMsgHistory* history, const char** comment)
{
    if (mb == nullptr || comment == nullptr) return false;
    const uint32_t a = mb->addr & OLDA_ALIAS_MASK;
    if (!mInOlda(a)) return false;
    // The field is cleared so that an OLDA address matching no convention returns true with an
    // empty comment.
    mComment[0] = '\0';
    if (a >= mAddrVepPrintStart && a <= mAddrVepPrintEnd) {
        const bool cpu_known = mb->sideband_valid >= 10 || mctrl_opoint_is_cpu_pipeline(mb->opoint);
        // Only aligned 8-byte writes whose CPU can be known take part. Reads, narrower writes and
        // writes of unknown origin give false.
        if (a % VEP_WORD_BYTES == 0 && mb->num_bytes == VEP_WORD_BYTES && mb->r_not_w == 0 && cpu_known)
            return mGetComment_VepPrint(a, mb, history, comment);
        return false;
    }
    // ARTI words are 32-bit values.
    const uint32_t d = static_cast<uint32_t>(mb->data);
    CMcdsTextWriter w(mComment);
    if (a == mAddrArtiOsTrace) {
        const char* state = arti_state_name(static_cast<uint8_t>((d >> 8) & 0x7F));
        // Example: d = 0x00050101 gives CPU 1, task 5 and state 1, so "ARTI C1 T5 TASK_START".
        w.put("ARTI C").dec(d & 0xFF).put(" T").dec(d >> 16).put(' ').put(state);
    } else if (a == mAddrArtiRteTrace) {
        // The CPU is in the low byte and the runnable id in the upper 24 bits: d = 0x0A02 gives
        // "ARTI C2 Runnable 10".
        w.put("ARTI C").dec(d & 0xFF).put(" Runnable ").dec(d >> 8);
    } else if (a == mAddrArtiRteApiTrace) {
        w.put("ARTI C").dec(d & 0xFF).put(" RTEAPI ").dec(d >> 8);
    }
    *comment = mComment;
    return true;
}

bool CMgmsOlda::mGetComment_VepPrint(uint32_t addr, const mgms_olda_msg_st* mb, CMgmsMsgHistory* history,
                                     const char** comment)
{
    // comment points at the cleared field even when the function returns false.
    mComment[0] = '\0';
    *comment = mComment;
    const mkdt_aurix_gen_t gen = mDeviceDes->aurix_gen;
    const uint8_t cpu = mgms_get_cpu_from_sideband(gen, mb);
    if (cpu == NO_CPU) return false;
    const uint8_t vm = mgms_get_vm_from_sideband(gen, mb);

    // The string is told at its end write.
    if (addr != mAddrVepPrintEnd) return false;
    const uint64_t end_word = mb->data;
    const uint32_t stream = static_cast<uint32_t>(end_word & 0xFFFF);
    const uint32_t type = static_cast<uint32_t>((end_word >> 16) & 0xF);
    const uint32_t count = static_cast<uint32_t>((end_word >> 20) & 0xF);
    if (type != VEP_TYPE_PRINT || count == 0 || count > VEP_MAX_COUNT) return false;

    // Pieces from the end backwards: the end word's own characters first, then the earlier
    // writes of this CPU (and virtual machine) to the continuation and start words.
    uint64_t piece[1 + MAX_PIECES];
    uint32_t n = 0;
    // The low 24 bits hold the stream, type and count. Shifting them out leaves the five
    // characters in the low bytes.
    piece[n++] = end_word >> 24;
    bool start_found = false;
    mgms_olda_msg_st ref = *mb;
    // Index 0 has nothing before it, and 0xFFFFFFFF marks a message without an index. The piece
    // limit stops the walk once the array is full.
    while (history != nullptr && n <= MAX_PIECES && ref.index != 0 && ref.index != 0xFFFFFFFFu) {
        mgms_olda_msg_st prev;
        const int32_t i = history->get_previous_msg(&ref, &prev);
        // Every step goes back: the walk ends at the first message at the latest.
        if (i < 0 || static_cast<uint32_t>(i) >= ref.index) break;
        ref = prev;
        // The found index is carried into ref, so the next lookup starts below it.
        ref.index = static_cast<uint32_t>(i);
        if (!prev.is_data) continue;
        const uint32_t pa = prev.addr & OLDA_ALIAS_MASK;
        if (pa != mAddrVepPrintCont && pa != mAddrVepPrintStart) continue;
        // Writes by other CPUs that fall between the pieces of this string are skipped.
        if (mgms_get_cpu_from_sideband(gen, &prev) != cpu) continue;
        if (hasVm(gen) && mgms_get_vm_from_sideband(gen, &prev) != vm) continue;
        piece[n++] = prev.data;
        // The start word is the first piece of a string, so the walk ends there and the header
        // marks the string as complete.
        if (pa == mAddrVepPrintStart) {
            start_found = true;
            break;
        }
    }
    // If no earlier piece was found, no text is given.
    if (n == 1) return false;

    CMcdsTextWriter w(mComment);
    w.put('C').dec(cpu);
    if (hasVm(gen)) w.put('V').dec(vm);
    // " ... " marks a string whose start word was not reached: the history ended, the piece limit
    // was hit, or the first message was passed.
    w.put('S').dec(stream).put(start_found ? " " : " ... ");
    size_t t = static_cast<size_t>(w.end() - mComment);
    // The longest text, a header of 15 characters and 32 pieces, ends inside the field.
    static_assert(15 + (1 + MAX_PIECES) * VEP_WORD_BYTES < COMMENT_LEN, "print text fits its field");
    // Copying in the reverse of the gathering order puts the start piece first.
    for (uint32_t k = n; k-- > 0;) {
        std::memcpy(mComment + t, &piece[k], VEP_WORD_BYTES);
        t += VEP_WORD_BYTES;
    }
    // The string ends count bytes after the start of the piece before the end word's own.
    mComment[t - 2 * VEP_WORD_BYTES + count] = '\0';
    return true;
}
