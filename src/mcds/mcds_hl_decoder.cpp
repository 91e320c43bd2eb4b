// High-level decoder: structure, message arrays and the per-generation set-up.
#include "mcds_hl_decoder.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "mcds_decoder_a1g.h"
#include "mcds_decoder_a2g.h"
#include "mcds_decoder_a3g.h"
#include "mcds_decoder_a3g_tc49a.h"
#include "mcds_decoder_rc1.h"

namespace {

// Registers of the trace-source multiplexers, as offsets from the trace unit's base: MUX and
// MUX_TC_RC of the first and second generation, MCDS4P_MUX/MUXTCRC (instance 0) and
// MCDS2P_MUX/MUXTCRC (instance 1) of the third generation and RC1.
constexpr uint32_t OFF_MUX_0 = 0x14;
constexpr uint32_t OFF_MUXTCRC_0 = 0x20;
constexpr uint32_t OFF_MUX_1 = 0x40014;
constexpr uint32_t OFF_MUXTCRC_1 = 0x40020;
// No register read: MUXTCRC of the first generation.
constexpr uint32_t OFF_NONE = 0xFFFFFFFFu;

}  // namespace

CMcdsHlDecoder::CMcdsHlDecoder()
{
    // A decoder that cannot have all of its buffers releases those it had (no destructor runs).
    try {
        mMsm_Addr = new char[MSM_ADDR_SIZE]();
        mMsm_Symbol = new char[MSM_SYMBOL_SIZE]();
        mMsm_SymbolOffset = new char[MSM_SYMBOLOFFSET_SIZE]();
        mMsm_Comment = new char[MSM_COMMENT_SIZE]();
        mDisDec = new DisasmDecoder(TC_18);
    } catch (...) {
        mRelease();
        throw;
    }
    mMsmMl = {mMsm_Addr, mMsm_Symbol, mMsm_SymbolOffset, mMsm_Comment};
    mSetCpuOfOpoint();
    mResetTraceMarker();
}

CMcdsHlDecoder::~CMcdsHlDecoder() { mRelease(); }

void CMcdsHlDecoder::mRelease()
{
    delete[] mMsm_Addr;
    delete[] mMsm_Symbol;
    delete[] mMsm_SymbolOffset;
    delete[] mMsm_Comment;
    delete mDisDec;
    mDeleteMcdsDecoders();
    delete mOtgbDecoder;
}

void CMcdsHlDecoder::clear()
{
    mNumMsg = 0;
    mNumHlMsg = 0;
    mMsmMsgIndex = -1;
    mResetTraceMarker();
    mInstr.drop();
}

void CMcdsHlDecoder::drop_decoding()
{
    clear();
    *mErrorCounter = {};
}

void CMcdsHlDecoder::bind_results(quenta_error_counter_st* error_counter, quenta_trace_marker_st* trace_marker)
{
    // The records keep their values: a decoder made for another configuration counts nothing
    // of the decoding before, whose counter the host reads until the next decoding.
    mErrorCounter = error_counter != nullptr ? error_counter : &mOwnErrorCounter;
    mTraceMarker = trace_marker != nullptr ? trace_marker : &mOwnTraceMarker;
}

void CMcdsHlDecoder::mSumErrors()
{
    quenta_error_counter_st& e = *mErrorCounter;
    e.sum_of_all = e.wced + e.eiaa + e.eitm + e.edem + e.etfo + e.etfop + e.ecthg + e.wctds;
}

void CMcdsHlDecoder::mResetTraceMarker()
{
    std::memset(mTraceMarker, 0xFF, sizeof *mTraceMarker);
    mTraceMarker->num_msg = 0;
}

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

void CMcdsHlDecoder::init(CMcdsConfigRegs* config_regs, CMcdsDeviceModel* device_model)
{
    if (config_regs == nullptr || device_model == nullptr) return;
    Binding binding;
    make_binding(config_regs, &binding);
    take_binding(config_regs, device_model, &binding);
}

void CMcdsHlDecoder::mMakeBindingDevice(CMcdsConfigRegs* config_regs, Binding* binding) const
{
    binding->device_type = config_regs->get_device_type();
    binding->device_des = config_regs->get_device_des();
    if (binding->device_des == nullptr) binding->device_des = mcds_get_device_des(binding->device_type);
    // The decoder's own instruction decoder is made for TriCore 1.8; one set up otherwise is
    // replaced by a new one (its tables are rebuilt, which may run out of memory).
    if (mDisDec == nullptr || mDisDec->get_instruction_block().implementation() != TC_18)
        binding->dis_dec = std::make_unique<DisasmDecoder>(TC_18);
}

void CMcdsHlDecoder::take_binding(CMcdsConfigRegs* config_regs, CMcdsDeviceModel* device_model,
                                  Binding* binding) noexcept
{
    mDeviceModel = device_model;
    mMcr = config_regs;
    mDeviceType = binding->device_type;
    mDeviceTypeVmo = mDeviceType & MKDT_DEVICE_TYPE_FAMILY_MASK;
    mDeviceDes = binding->device_des;
    mAurixGen = mDeviceDes->aurix_gen;
    mSetCpuOfOpoint();
    mMcdsVersion = mDeviceDes->mcds_version;
    if (binding->dis_dec != nullptr) {
        delete mDisDec;
        mDisDec = binding->dis_dec.release();
    }
    mInstr.bind(device_model, mDisDec);
    mDeleteMcdsDecoders();
    for (uint32_t i = 0; i < MAX_NUM_MCDS; ++i) mMcdsDecoder[i] = binding->mcds_decoder[i].release();
    mSetOtgbDecoder(binding->otgb_decoder.release());
    mInitAfterDecoders();
}

void CMcdsHlDecoder::mDeleteMcdsDecoders()
{
    for (CMcdsDecoder*& d : mMcdsDecoder) {
        delete d;
        d = nullptr;
    }
}

std::unique_ptr<CMcdsDecoder> CMcdsHlDecoder::mNewMcdsDecoder(std::unique_ptr<CMcdsDecoder> decoder,
                                                              CMcdsConfigRegs* config_regs, uint32_t device_type,
                                                              uint8_t instance, uint32_t off_mux, uint32_t off_muxtcrc,
                                                              bool is_minimcds)
{
    uint32_t mux = 0, muxtcrc = 0;
    config_regs->get_reg(off_mux, &mux);
    if (off_muxtcrc != OFF_NONE) config_regs->get_reg(off_muxtcrc, &muxtcrc);
    // A decoder that does not know the device is dropped: that instance yields no messages.
    if (!decoder->init(instance, device_type, mux, muxtcrc, is_minimcds, true, nullptr)) decoder.reset();
    return decoder;
}

void CMcdsHlDecoder::mSetOtgbDecoder(CMcdsOtgbDecoder* otgb_decoder)
{
    delete mOtgbDecoder;
    mOtgbDecoder = otgb_decoder;
}

void CMcdsHlDecoder::mInitAfterDecoders()
{
    std::memset(mCpu, 0, sizeof mCpu);
    for (mhd_cpu_st& c : mCpu) {
        c.first_ipa = 0xFFFFFFFFu;
        c.vm = 255;
    }
    mMcxTime = mMcr->get_mcx_time();

    const mctrl_opoint_et* opoints = nullptr;
    const uint32_t num = mMcr->get_active_opoints(&opoints);
    std::memset(mSidebandValidPerOpoint, 0, sizeof mSidebandValidPerOpoint);
    for (uint32_t i = 0; opoints != nullptr && i < num; ++i)
        mSidebandValidPerOpoint[opoints[i]] = mMcr->get_sideband_valid(opoints[i]);

    if (num == 0) {
        // Nothing configured: every CPU the trace may hold is looked at.
        for (uint8_t i = 0; i < 6; ++i) mCpu[i].smt_opoint = static_cast<uint8_t>(MCTRL_OPOINT_CPU0 + i);
        return;
    }
    for (uint32_t pob = 0; pob < MCDS_MAX_NUM_POB; ++pob) {
        mctrl_opoint_et opoint = MCTRL_OPOINT_DISABLED;
        mMcr->get_pob_opoint(pob, &opoint);
        if (!mctrl_opoint_is_cpu_pipeline(opoint)) continue;
        const uint8_t i = mctrl_get_cpu_index(mAurixGen, opoint);
        if (i > MAX_CPU_INDEX) continue;  // a pipeline point without CPU on this generation
        mhd_cpu_st& c = mCpu[i];
        c.smt_opoint = opoint;
        c.cft_enabled = mMcr->get_pob_cft_config(pob, &c.cft_static, &c.cft_shrt_fct, &c.cft_vshrt_fct);
    }
}

void CMcdsHlDecoderAxg::make_binding(CMcdsConfigRegs* config_regs, Binding* binding) const
{
    mMakeBindingDevice(config_regs, binding);
    const uint32_t type = binding->device_type;
    const bool mini = config_regs->is_minimcds();
    auto decoder = [&](std::unique_ptr<CMcdsDecoder> d, uint8_t instance, uint32_t off_mux, uint32_t off_muxtcrc,
                       bool is_minimcds) {
        binding->mcds_decoder[instance] =
            mNewMcdsDecoder(std::move(d), config_regs, type, instance, off_mux, off_muxtcrc, is_minimcds);
    };
    switch (binding->device_des->mcds_version & MCDS_VERSION_MAJOR_MASK) {
    case MCDS_VERSION_A1G:
        decoder(std::make_unique<CMcdsDecoderA1g>(), 0, OFF_MUX_0, OFF_NONE, mini);
        binding->otgb_decoder = std::make_unique<CMcdsOtgbDecoderA1g2g>();
        break;
    case MCDS_VERSION_A2G:
        decoder(std::make_unique<CMcdsDecoderA2g>(), 0, OFF_MUX_0, OFF_MUXTCRC_0, mini);
        binding->otgb_decoder = std::make_unique<CMcdsOtgbDecoderA1g2g>();
        break;
    case MCDS_VERSION_A3G:
        // The TC49aa A-step has a stream syntax of its own (compared with its step).
        if (type == MKDT_DEVICE_TYPE_TC49AAA) {
            decoder(std::make_unique<CMcdsDecoderA3gTc49a>(), 0, OFF_MUX_0, OFF_MUXTCRC_0, false);
            decoder(std::make_unique<CMcdsDecoderA3gTc49a>(), 1, OFF_MUX_1, OFF_MUXTCRC_1, false);
        } else {
            decoder(std::make_unique<CMcdsDecoderA3g>(), 0, OFF_MUX_0, OFF_MUXTCRC_0, false);
            decoder(std::make_unique<CMcdsDecoderA3g>(), 1, OFF_MUX_1, OFF_MUXTCRC_1, false);
        }
        binding->otgb_decoder = std::make_unique<CMcdsOtgbDecoderA3g>();
        break;
    default:
        // No trace unit this class serves: no message decoder, no comments.
        break;
    }
    if (binding->otgb_decoder != nullptr) binding->otgb_decoder->init(config_regs);
}

void CMcdsHlDecoderRcx::make_binding(CMcdsConfigRegs* config_regs, Binding* binding) const
{
    mMakeBindingDevice(config_regs, binding);
    if ((binding->device_des->mcds_version & MCDS_VERSION_MAJOR_MASK) == MCDS_VERSION_RC1) {
        binding->mcds_decoder[0] = mNewMcdsDecoder(std::make_unique<CMcdsDecoderRc1>(), config_regs,
                                                   binding->device_type, 0, OFF_MUX_0, OFF_MUXTCRC_0, false);
        binding->otgb_decoder = std::make_unique<CMcdsOtgbDecoderRc1>();
        binding->otgb_decoder->init(config_regs);
    }
}

// ---------------------------------------------------------------------------
// Message arrays
// ---------------------------------------------------------------------------

namespace {

#ifdef MADV_POPULATE_WRITE
constexpr int ADVICE_POPULATE_WRITE = MADV_POPULATE_WRITE;
#else
constexpr int ADVICE_POPULATE_WRITE = 23;  // Linux 5.14; older kernels refuse it
#endif

size_t roundUpToPage(size_t bytes)
{
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace

CMhdArrayMemory::~CMhdArrayMemory() { mRelease(); }

void CMhdArrayMemory::mRelease()
{
    if (mBase != nullptr) munmap(mBase, mReserved);
    mBase = nullptr;
    mReserved = mUsable = mPopulated = 0;
}

bool CMhdArrayMemory::reserve(size_t bound, size_t least)
{
    const size_t bytes = roundUpToPage(bound != 0 ? bound : 1);
    if (mBase != nullptr && bytes <= mReserved) return true;
    const size_t least_bytes = least >= bytes ? bytes : roundUpToPage(least != 0 ? least : 1);
    // A new range only when it is larger than the one held.
    const size_t floor = std::max(least_bytes, mBase != nullptr ? mReserved + roundUpToPage(1) : 0);
    // Sizes between the floor and a size that did not fit, halving the distance.
    const auto between = [floor](size_t want) {
        const size_t next = roundUpToPage(floor + (want - floor) / 2);
        return next < want ? next : floor;
    };
    for (size_t want = bytes;;) {
        // Address space only: no memory is committed until a step makes it usable.
        void* p = mmap(nullptr, want, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p != MAP_FAILED && want < bytes && between(want) < want) {
            // The process's address space is limited (RLIMIT_AS): the array takes half of what
            // it found above the floor, so that the analysis records and the other tables find
            // room, and moves when it outgrows that.
            munmap(p, want);
            want = between(want);
            p = mmap(nullptr, want, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        }
        if (p != MAP_FAILED) {
            mRelease();
            mBase = static_cast<uint8_t*>(p);
            mReserved = want;
            return true;
        }
        if (want <= floor) break;
        want = between(want);
    }
    // The range held serves while it holds the least asked for.
    return mBase != nullptr && mReserved >= least_bytes;
}

bool CMhdArrayMemory::grow(size_t bytes, size_t step)
{
    if (bytes <= mPopulated) return true;
    if (bytes > mReserved) {
        CMhdArrayMemory larger;
        if (!larger.reserve(std::max(bytes, 2 * mReserved), bytes) || !larger.grow(mPopulated, 0)) return false;
        if (mPopulated != 0) std::memcpy(larger.mBase, mBase, mPopulated);
        std::swap(mBase, larger.mBase);
        std::swap(mReserved, larger.mReserved);
        std::swap(mUsable, larger.mUsable);
        std::swap(mPopulated, larger.mPopulated);
    }
    const size_t ahead = mReserved - mPopulated > step ? mPopulated + step : mReserved;
    const size_t end = std::min(roundUpToPage(std::max(bytes, ahead)), mReserved);
    if (end > mUsable) {
        if (mprotect(mBase + mUsable, end - mUsable, PROT_READ | PROT_WRITE) != 0) return false;
        mUsable = end;
    }
    // One call faults the step's pages in; a kernel that refuses the advice gives them at the
    // first touch instead.
    madvise(mBase + mPopulated, end - mPopulated, ADVICE_POPULATE_WRITE);
    mPopulated = end;
    return true;
}

bool CMcdsHlDecoder::mAllocateMsgBuf(uint64_t bound_num_msg)
{
    const uint64_t n = std::max<uint64_t>(bound_num_msg, MSG_BUF_MIN);
    const bool ok = mMsgMemory.reserve(sizeof(mcds_msg_st) * static_cast<size_t>(n), sizeof(mcds_msg_st) * MSG_BUF_MIN);
    mMsg = static_cast<mcds_msg_st*>(mMsgMemory.data());
    mNumMsgAllocated = static_cast<uint32_t>(std::min<size_t>(mMsgMemory.size() / sizeof(mcds_msg_st), 0xFFFFFFFFu));
    return ok;
}

bool CMcdsHlDecoder::mReserveMsg(uint32_t extra)
{
    const uint64_t need = static_cast<uint64_t>(mNumMsg) + extra;
    if (need <= mNumMsgAllocated && mMsg != nullptr) return true;
    if (need > 0xFFFFFFFFu) return false;
    const bool ok = mMsgMemory.grow(sizeof(mcds_msg_st) * static_cast<size_t>(need), MSG_BUF_STEP);
    mMsg = static_cast<mcds_msg_st*>(mMsgMemory.data());
    mNumMsgAllocated = static_cast<uint32_t>(std::min<size_t>(mMsgMemory.size() / sizeof(mcds_msg_st), 0xFFFFFFFFu));
    return ok;
}

bool CMcdsHlDecoder::mAllocateHlMsgBuf()
{
    if (mNumHlMsgAllocated >= mNumMsg && mHlMsgAll != nullptr && mHlMsgSel != nullptr) return true;
    const size_t n = mNumMsg > MSG_BUF_MIN ? mNumMsg : MSG_BUF_MIN;
    // The analysis writes every record: all their pages are populated at once.
    const size_t all = sizeof(mhd_hl_msg_st) * n, sel = sizeof(uint32_t) * n;
    if (!mHlMsgAllMemory.reserve(all) || !mHlMsgAllMemory.grow(all, 0) || !mHlMsgSelMemory.reserve(sel) ||
        !mHlMsgSelMemory.grow(sel, 0)) {
        mHlMsgAll = nullptr;
        mHlMsgSel = nullptr;
        mNumHlMsgAllocated = 0;
        return false;
    }
    mHlMsgAll = static_cast<mhd_hl_msg_st*>(mHlMsgAllMemory.data());
    mHlMsgSel = static_cast<uint32_t*>(mHlMsgSelMemory.data());
    mNumHlMsgAllocated = static_cast<uint32_t>(n);
    return true;
}

bool CMcdsHlDecoder::set_msgs(const mcds_msg_st* msgs, uint32_t num)
{
    mNumMsg = 0;
    mNumHlMsg = 0;
    mMsmMsgIndex = -1;
    if (num == 0) return true;
    if (msgs == nullptr || !mAllocateMsgBuf(num) || !mReserveMsg(num)) return false;
    std::memcpy(mMsg, msgs, sizeof(mcds_msg_st) * static_cast<size_t>(num));
    mNumMsg = num;
    return true;
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

int64_t CMcdsHlDecoder::get_time_r_of_msg(unsigned mi) const
{
    const int m = get_ll_msg_index(mi);
    if (m < 0 || mHlMsgAll == nullptr || static_cast<uint32_t>(m) >= mNumHlMsgAllocated) return -1;
    return mHlMsgAll[m].time_r;
}

void CMcdsHlDecoder::get_tdr_msg_string(uint32_t m, mcds_tdr_msg_str_st* tms)
{
    if (tms == nullptr) return;
    // The instance-0 decoder renders the messages of both instances.
    if (m >= mNumMsg || mMcdsDecoder[0] == nullptr) {
        std::memset(tms, 0, sizeof *tms);
        return;
    }
    mMcdsDecoder[0]->get_tdr_msg_string(&mMsg[m], tms);
}

int CMcdsHlDecoder::print_tdr_msg_to_tab_str(char* str, const mcds_tdr_msg_str_st* tms)
{
    if (str == nullptr || tms == nullptr || mMcdsDecoder[0] == nullptr) return 0;
    const int n = mMcdsDecoder[0]->print_msg_to_tab_str(str, nullptr, tms);
    return n > 0 ? n : 0;
}

const quenta_error_counter_st* CMcdsHlDecoder::get_error_counter()
{
    mSumErrors();
    return mErrorCounter;
}

void CMcdsHlDecoder::drop_symbol_texts()
{
    // The records keep their entries; the entries lose their names.
    for (mhd_symbol_st& e : mSymbols) e.name = nullptr;
    mCftJlfTmf.clear();
    ++mSymbolEpoch;
}

// ---------------------------------------------------------------------------
// Symbol table and call-flow-trace texts of the analysis records
// ---------------------------------------------------------------------------

namespace {

size_t symbolSlot(const char* name, uint32_t base_addr, size_t mask)
{
    const uint64_t k = (reinterpret_cast<uintptr_t>(name) ^ (uint64_t{base_addr} << 32)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(k >> 32) & mask;
}

}  // namespace

void CMcdsHlDecoder::mResetSymbols()
{
    mSymbols.resize(1);
    mSymbolLast = 0;
    ++mSymbolEpoch;
    std::fill(mSymbolIndex.begin(), mSymbolIndex.end(), 0u);
    mCftJlfTmf.clear();
}

uint32_t CMcdsHlDecoder::mSymbolEntry(const char* name, uint32_t base_addr)
{
    if (name == nullptr) return 0;
    const mhd_symbol_st& last = mSymbols[mSymbolLast];
    if (last.name == name && last.base_addr == base_addr) return mSymbolLast;
    // The index stays at most half full: grown (and filled again) before that.
    if (2 * mSymbols.size() >= mSymbolIndex.size()) {
        mSymbolIndex.assign(mSymbolIndex.empty() ? 256 : 2 * mSymbolIndex.size(), 0u);
        const size_t mask = mSymbolIndex.size() - 1;
        for (uint32_t e = 1; e < mSymbols.size(); ++e) {
            size_t i = symbolSlot(mSymbols[e].name, mSymbols[e].base_addr, mask);
            while (mSymbolIndex[i] != 0) i = (i + 1) & mask;
            mSymbolIndex[i] = e;
        }
    }
    const size_t mask = mSymbolIndex.size() - 1;
    size_t i = symbolSlot(name, base_addr, mask);
    for (; mSymbolIndex[i] != 0; i = (i + 1) & mask) {
        const mhd_symbol_st& e = mSymbols[mSymbolIndex[i]];
        if (e.name == name && e.base_addr == base_addr) return mSymbolLast = mSymbolIndex[i];
    }
    mSymbols.push_back(mhd_symbol_st{name, base_addr});
    mSymbolLast = static_cast<uint32_t>(mSymbols.size() - 1);
    mSymbolIndex[i] = mSymbolLast;
    return mSymbolLast;
}

void CMcdsHlDecoder::mSortCftJlfTmf()
{
    // A call given a text twice keeps the last one.
    std::stable_sort(mCftJlfTmf.begin(), mCftJlfTmf.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t n = 0;
    for (size_t i = 0; i < mCftJlfTmf.size(); ++i) {
        if (n != 0 && mCftJlfTmf[n - 1].first == mCftJlfTmf[i].first) mCftJlfTmf[n - 1] = mCftJlfTmf[i];
        else mCftJlfTmf[n++] = mCftJlfTmf[i];
    }
    mCftJlfTmf.resize(n);
}

const char* CMcdsHlDecoder::hl_cft_jlf_tmf(uint32_t m) const
{
    const auto it = std::lower_bound(mCftJlfTmf.begin(), mCftJlfTmf.end(), m,
                                     [](const std::pair<uint32_t, const char*>& e, uint32_t k) { return e.first < k; });
    return it != mCftJlfTmf.end() && it->first == m ? it->second : nullptr;
}

void CMcdsHlDecoder::mSetCpuOfOpoint()
{
    for (uint32_t op = 0; op < 256; ++op) {
        const mctrl_opoint_et opoint = static_cast<mctrl_opoint_et>(op);
        mIsPipelineOpoint[op] = mctrl_opoint_is_cpu_pipeline(opoint);
        mCpuOfOpoint[op] = mIsPipelineOpoint[op] ? mctrl_get_cpu_index(mAurixGen, opoint) : 0;
    }
}

void CMcdsHlDecoder::mSetNoHlMsg(uint32_t m)
{
    // Trace can bring a message that an earlier pass hid already: hiding it again is no error.
    if (m < mNumMsg && m < mNumHlMsgAllocated) mHlMsgAll[m].mode |= HMM_NO_HL_MSG;
}

void CMcdsHlDecoder::mSetNoHlMsgAndClearHlError(uint32_t m)
{
    if (m >= mNumMsg || m >= mNumHlMsgAllocated) return;
    mHlMsgAll[m].mode |= HMM_NO_HL_MSG;
    mHlMsgAll[m].hl_error = HME_NONE;
}
