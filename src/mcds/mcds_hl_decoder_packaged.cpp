#include "mcds_hl_decoder_packaged.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "mcds_file_io_mcr.h"
#include "mcds_mtsc.h"
#include "reg_name.h"

const char* const CMcdsHlDecoderPackaged::TXT_CORRUPT_TRACE =
    "FATAL ERROR in MCDS message decoding.\n"
    "MCDS trace data is corrupted. Decoding stopped at this point.\n"
    "Possible root causes:\n"
    "Device software wrote to the trace memory\n"
    "Clocking is not properly configured (e.g. after reset)";
const char* const CMcdsHlDecoderPackaged::TXT_DEVICE_TYPES_DIFFER =
    "Device type of device callback and configuration differ";
const char* const CMcdsHlDecoderPackaged::TXT_NO_MEMORY = "Not enough memory for the decoded trace";
const char* const CMcdsHlDecoderPackaged::TXT_CONFIGURATION_CHANGED =
    "Configuration set since the decoding: decode again to show the trace another way";

namespace {

const char* const TXT_NULL_POINTER = "Null pointer argument not allowed";
const char* const TXT_A_STEP = "TC39x A-step not supported anymore by this library version";
const char* const TXT_FREQUENCY = "MCDS frequency must be 0 or above 10 MHz";
const char* const TXT_NO_DATA = "No trace data given";
const char* const TXT_MODE = "Decoding mode not supported";
const char* const TXT_TDR_BLOCK_DEVICE =
    "Trace data in the trace-memory layout (MCTRL_TDF_TDR) not supported for a device with trace blocks";
const char* const TXT_MTSC_SOURCE_MISSING = "Trace blocks name a trace source the device does not have";
const char* const TXT_CIRCULAR_OVERSIZE = "More trace data than the circular record buffer holds";
const char* const TXT_WRAPPED_NOT_CIRCULAR =
    "Trace blocks of a wrapped recording, but the record buffer is not a circular buffer in RAM";
const char* const TXT_CONT_NOT_FIFO = "Continued decoding needs a FIFO record buffer (FIFO_IFTG or FIFO_IFSD)";

constexpr uint32_t DEVICE_TYPE_TC39X_A = 0x10205083;

bool modeKnown(quenta_decoding_mode_et mode)
{
    return mode == QUENTA_DM_SINGLE || mode == QUENTA_DM_CONT || mode == QUENTA_DM_RAW;
}

bool isFifo(const mctrl_recbuf_ctrl_st& rb)
{
    return rb.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFTG || rb.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD;
}

// Whether a line with trace in the first num_mtsc blocks names a trace source above `highest`.
bool blocksNameOtherSource(const uint8_t* mtsc_data, uint32_t num_mtsc, uint8_t highest)
{
    for (uint32_t c = 0; c < num_mtsc; ++c) {
        mtsc_qline_st qline;
        std::memcpy(&qline, mtsc_data + static_cast<size_t>(c) * MTSC_BLOCK_BYTES + MTSC_TRACE_BYTES, sizeof qline);
        for (uint32_t l = 0; l < MTSC_TRACE_LINES; ++l) {
            uint8_t source = 0;
            bool paragraph_start = false, fifo_overrun = false;
            if (mhd_qline_get_tlq(&qline, l, &source, &paragraph_start, &fifo_overrun) && source > highest) return true;
        }
    }
    return false;
}

orvo_return_et refuse(const char** text_out, orvo_return_et code, const char* text)
{
    if (text_out != nullptr) *text_out = text;
    return code;
}

}  // namespace

CMcdsHlDecoderPackaged::CMcdsHlDecoderPackaged(CMcdsDeviceModel* device_model) : mDeviceModel(device_model)
{
    // What decoding uses from the sources is recorded, so that a trace record file with
    // symbols and code decodes without the program images and the device.
    mDeviceModel->set_options(MCTRL_RCFD_ALWAYS, true);
    mAlertString[0] = '\0';
    // Made while the library is loaded, nothing may throw: without memory for it, the start
    // is made by the first call that needs it.
    try {
        start();
    } catch (const std::bad_alloc&) {
    }
}

void CMcdsHlDecoderPackaged::start()
{
    mDeviceModel->start();
    // A configuration always exists: a decode before any configuration call decodes as a
    // TC39x with every trace-unit register at its reset value.
    if (mHlDecoder == nullptr) mSetDefaultConfiguration();
}

CMcdsHlDecoderPackaged::~CMcdsHlDecoderPackaged()
{
    delete mHlDecoder;
    delete mDecodingMcr;
    std::free(mTraceDataFromFile);
    std::free(mTraceConfigHead);
}

void CMcdsHlDecoderPackaged::mSetDefaultConfiguration()
{
    // Built aside and taken whole, as a recorded configuration is.
    ConfigurationAside aside;
    aside.load_names(DEFAULT_DEVICE_TYPE);
    {
        const ConfigurationAside::Entered entered(aside);
        CMcdsConfigRegs** mcr = mcr_set_to_a2g();
        if (mcr == nullptr || *mcr == nullptr) throw std::bad_alloc();
        Mcr->init(DEFAULT_DEVICE_TYPE);
        Mcr->init_regs();
    }
    mPrepareTakeOver(&aside, true);
    mTakeConfiguration(&aside, true);
}

// ---------------------------------------------------------------------------
// Set-up: a configuration built aside, then taken over
// ---------------------------------------------------------------------------

CMcdsHlDecoderPackaged::ConfigurationAside::~ConfigurationAside()
{
    if (mEntered) swap();
    std::free(head);
}

void CMcdsHlDecoderPackaged::ConfigurationAside::load_names(uint32_t device_type)
{
    mOwnNames = RegName.load_aside(device_type, &mNames);
}

void CMcdsHlDecoderPackaged::ConfigurationAside::swap() noexcept
{
    CMcdsConfigRegs* in_use = Mcr;
    Mcr = model.release();
    model.reset(in_use);
    if (mOwnNames) RegName.swap(mNames);
    mEntered = !mEntered;
}

void CMcdsHlDecoderPackaged::ConfigurationAside::take() noexcept
{
    if (!mEntered) swap();
    mEntered = false;
}

namespace {

// Whether two configurations are the same for a decoding: the same device (type, MCDS device,
// miniMCDS), the same register sequence (the register image as records and files carry it),
// the same MCDS clock (the rows' times) and recording time (the head of a save). The register
// names of their device must be loaded (the sequence finds trigger-bus registers by name).
bool sameConfiguration(CMcdsConfigRegs& a, CMcdsConfigRegs& b)
{
    if (&a == &b) return true;
    if (a.get_device_type() != b.get_device_type() || a.get_mcds_device_type() != b.get_mcds_device_type() ||
        a.is_minimcds() != b.is_minimcds() || a.get_mcds_frequency() != b.get_mcds_frequency() ||
        a.get_recording_time() != b.get_recording_time())
        return false;
    const std::unique_ptr<mfio_reg_sequence_st> sa(new mfio_reg_sequence_st);
    const std::unique_ptr<mfio_reg_sequence_st> sb(new mfio_reg_sequence_st);
    // A configuration without a sequence is not known to be the same as any.
    if (!mfio_get_config_reg_sequence(&a, ORVO_CRSV_NO_FRILLS, sa.get()) ||
        !mfio_get_config_reg_sequence(&b, ORVO_CRSV_NO_FRILLS, sb.get()) || sa->num_reg != sb->num_reg)
        return false;
    const size_t n = sa->num_reg;
    return std::equal(sa->addr, sa->addr + n, sb->addr) && std::equal(sa->value, sa->value + n, sb->value);
}

}  // namespace

orvo_return_et CMcdsHlDecoderPackaged::mBuildConfiguration(const orvo_mcdsc_st* mcdsc, float mcds_frequency_hz,
                                                           int64_t recording_time, ConfigurationAside* aside,
                                                           const char** error_text)
{
    if (error_text != nullptr) *error_text = nullptr;
    if (mcdsc == nullptr) return refuse(error_text, ORVO_RET_FUNCTION_USED_WRONGLY, TXT_NULL_POINTER);
    if (const char* bounds = mcr_check_mcdsc_bounds(mcdsc))
        return refuse(error_text, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, bounds);
    if (mcdsc->hdr.device_type == DEVICE_TYPE_TC39X_A)
        return refuse(error_text, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_A_STEP);
    if (!CMcdsConfigRegs::takes_mcds_frequency(mcds_frequency_hz))
        return refuse(error_text, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_FREQUENCY);

    const char* why = nullptr;
    const orvo_return_et checked = mcr_check_mcdsc(mcdsc, &why);
    if (checked != ORVO_RET_SUCCESS) return refuse(error_text, checked, why);

    // The record's trigger-bus registers are recognised by their names: the model is built
    // while the library holds the names of the record's device, and the model in use is aside
    // meanwhile (the factory would free it).
    aside->load_names(mcdsc->hdr.device_type);
    const ConfigurationAside::Entered entered(*aside);
    // The record passed its check: only a failed allocation leaves no model.
    if (mcr_init_with_mcdsc(mcdsc, &why) != ORVO_RET_SUCCESS || Mcr == nullptr) throw std::bad_alloc();
    Mcr->set_mcds_frequency(mcds_frequency_hz);
    Mcr->set_recording_time(recording_time);
    // The decoding's model: the one in use, or the one kept for the decoding.
    CMcdsConfigRegs* decoded = mHlDecoder != nullptr ? mHlDecoder->get_config_regs() : nullptr;
    if (decoded != aside->model.get() && decoded != mDecodingMcr) decoded = nullptr;
    aside->same_as_decoding = decoded != nullptr && sameConfiguration(*decoded, *Mcr);
    return ORVO_RET_SUCCESS;
}

void CMcdsHlDecoderPackaged::mPrepareTakeOver(ConfigurationAside* aside, bool rebind)
{
    // The trace of the last decoding stays for a save, which must write it with the
    // configuration it was decoded under.
    mMakeTraceConfigurationHead(aside);
    aside->device = mDeviceModel->set_up_memory();
    if (rebind) {
        // The decoder reads the new model with the names of its device.
        const ConfigurationAside::Entered entered(*aside);
        mPrepareDecoder(Mcr, &aside->decoder);
    }
}

void CMcdsHlDecoderPackaged::mTakeConfiguration(ConfigurationAside* aside, bool rebind) noexcept
{
    if (aside->head != nullptr) {
        mTraceConfigHead = aside->head;
        mTraceConfigHeadBytes = aside->head_bytes;
        mTraceConfigHasSequence = aside->head_has_sequence;
        aside->head = nullptr;
    }
    aside->take();
    CMcdsConfigRegs* previous = aside->model.release();
    mDeviceModel->set_up_configuration(Mcr->get_device_type(), std::move(aside->device));
    if (rebind) {
        // Nothing is bound any more to the model before, nor to one kept for a decoding.
        mTakeDecoder(&aside->decoder);
        delete previous;
        clear();
        return;
    }
    // The decoding stays as it was decoded (messages, rows, counter, marker, what a save
    // writes) until the next decoding, which sets the decoder up for the new configuration:
    // the model it was decoded under stays while the decoder is bound to it.
    mRetireConfiguration(previous);
    mDecoderWasInitialized = false;
}

void CMcdsHlDecoderPackaged::mKeepDecodingConfiguration(ConfigurationAside* aside) noexcept
{
    CMcdsConfigRegs* decoded = mHlDecoder->get_config_regs();
    aside->take();
    // The model just built, equal to the decoding's, goes; the decoding's is the one in use.
    delete Mcr;
    Mcr = decoded;
    if (aside->model.get() == decoded) {
        static_cast<void>(aside->model.release());
    } else {
        // The model in use was set after the decoding (the aside frees it): the decoding's is
        // no longer kept apart, nor is the head of a file for its trace.
        mDecodingMcr = nullptr;
        mDropKeptTraceConfiguration();
    }
    mDeviceModel->set_up_configuration(Mcr->get_device_type(), std::move(aside->device));
}

orvo_return_et CMcdsHlDecoderPackaged::set_mcdsconfig(const orvo_mcdsc_st* mcdsc, float mcds_frequency_hz,
                                                      int64_t recording_time, const char** error_text)
{
    ConfigurationAside aside;
    const orvo_return_et built = mBuildConfiguration(mcdsc, mcds_frequency_hz, recording_time, &aside, error_text);
    if (built != ORVO_RET_SUCCESS) return built;
    if (aside.same_as_decoding) {
        // The configuration the decoding was decoded under: nothing of the decoding changes.
        aside.device = mDeviceModel->set_up_memory();
        mKeepDecodingConfiguration(&aside);
        return ORVO_RET_SUCCESS;
    }
    // Nothing is shown: the decoder is bound to the new configuration at once (records the
    // host makes itself are rendered for its device).
    const bool rebind = mNumHlMsg == 0;
    mPrepareTakeOver(&aside, rebind);
    mTakeConfiguration(&aside, rebind);
    return ORVO_RET_SUCCESS;
}

void CMcdsHlDecoderPackaged::mRetireConfiguration(CMcdsConfigRegs* previous)
{
    if (previous == nullptr) return;
    if (mHlDecoder != nullptr && mHlDecoder->get_config_regs() == previous) {
        // Only the first replacement after a decoding finds the decoder bound to the model
        // it replaces.
        delete mDecodingMcr;
        mDecodingMcr = previous;
        return;
    }
    delete previous;
}

float CMcdsHlDecoderPackaged::get_mcds_frequency() const
{
    const CMcdsConfigRegs* regs = mHlDecoder != nullptr ? mHlDecoder->get_config_regs() : Mcr;
    return regs != nullptr ? regs->get_mcds_frequency() : 0.0f;
}

bool CMcdsHlDecoderPackaged::configuration_changed() const
{
    return mHlDecoder != nullptr && Mcr != nullptr && mHlDecoder->get_config_regs() != Mcr;
}

orvo_return_et CMcdsHlDecoderPackaged::set_mcdsconfig_from_file(const orvo_mcdsc_st* mcdsc, double mcds_frequency_mhz,
                                                                int64_t recording_time, const char** error_text)
{
    return set_mcdsconfig(mcdsc, mfio_frequency_hz(mcds_frequency_mhz), recording_time, error_text);
}

void CMcdsHlDecoderPackaged::rebind_configuration()
{
    // Nothing may read through the model the factory freed: bind anew, drop what was decoded.
    mSetHlDecoder();
    clear();
}

void CMcdsHlDecoderPackaged::set_device_callback(mctrl_rcfd_et rcfd, const quenta_device_callback_st* device_callback)
{
    if (static_cast<uint32_t>(rcfd) > MCTRL_RCFD_NEVER) return;
    const uint32_t changes = mDeviceModel->sources_change_count();
    // Without a device (no record, or one whose device reports no type) the model stays on the
    // configuration's device, as the configuration left it: decodings, re-analyses and ELF
    // loads go on with the program images. Device and read option are taken together, with
    // the memory they need had first: std::bad_alloc changes neither.
    mDeviceModel->init(Mcr != nullptr ? Mcr->get_device_type() : 0, device_callback, rcfd,
                       mDeviceModel->set_up_memory());
    mAfterSourcesChange(changes);
}

bool CMcdsHlDecoderPackaged::device_types_agree() const
{
    return Mcr != nullptr && mHlDecoder != nullptr && mDeviceModel->get_device_type() == Mcr->get_device_type();
}

void CMcdsHlDecoderPackaged::mSetHlDecoder()
{
    if (Mcr == nullptr) return;
    DecoderAside next;
    mPrepareDecoder(Mcr, &next);
    mTakeDecoder(&next);
}

void CMcdsHlDecoderPackaged::mPrepareDecoder(CMcdsConfigRegs* model, DecoderAside* next) const
{
    next->model = model;
    const mcds_device_des_t* des = model->get_device_des();
    const mkdt_aurix_gen_t gen = des != nullptr ? des->aurix_gen : MKDT_AG_UNKNOWN;
    const mcds_device_des_t* cur = mHlDecoder != nullptr ? mHlDecoder->get_device_des() : nullptr;
    if (cur != nullptr && cur->aurix_gen == gen) {
        mHlDecoder->make_binding(model, &next->binding);
        return;
    }
    if (gen == MKDT_RC1) next->decoder = std::make_unique<CMcdsHlDecoderRcx>();
    else next->decoder = std::make_unique<CMcdsHlDecoderAxg>();
    next->decoder->init(model, mDeviceModel);
}

void CMcdsHlDecoderPackaged::mTakeDecoder(DecoderAside* next) noexcept
{
    if (next->decoder != nullptr) {
        next->decoder->bind_results(&mErrorCounter, &mTraceMarker);
        delete mHlDecoder;
        mHlDecoder = next->decoder.release();
        mNumMsg = 0;
        mNumHlMsg = 0;
    } else {
        mHlDecoder->take_binding(next->model, mDeviceModel, &next->binding);
    }
    // Nothing is bound any more to the model of a decoding kept over a configuration change.
    if (mDecodingMcr != nullptr && mHlDecoder->get_config_regs() != mDecodingMcr) {
        delete mDecodingMcr;
        mDecodingMcr = nullptr;
    }
}

bool CMcdsHlDecoderPackaged::mInitMcdsDecoder(quenta_decoding_mode_et decoding_mode)
{
    bool setup = true;
    if (decoding_mode == QUENTA_DM_CONT) {
        mSmartMsgDisplay = true;
        setup = !mDecoderWasInitialized;
    } else {
        mSmartMsgDisplay = decoding_mode == QUENTA_DM_SINGLE;
    }
    mDecoderWasInitialized = true;
    if (setup) mSetHlDecoder();
    return setup;
}

// ---------------------------------------------------------------------------
// Decoding
// ---------------------------------------------------------------------------

orvo_return_et CMcdsHlDecoderPackaged::mCheckCall(const uint8_t* data, unsigned count,
                                                  quenta_decoding_mode_et decoding_mode, mctrl_recbuf_ctrl_st* rb,
                                                  const char** alert_str) const
{
    if (alert_str != nullptr) *alert_str = nullptr;
    if (data == nullptr) return refuse(alert_str, ORVO_RET_FUNCTION_USED_WRONGLY, TXT_NULL_POINTER);
    if (count == 0) return refuse(alert_str, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_DATA);
    if (!modeKnown(decoding_mode)) return refuse(alert_str, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_MODE);
    if (!device_types_agree()) return refuse(alert_str, ORVO_RET_FUNCTION_USED_WRONGLY, TXT_DEVICE_TYPES_DIFFER);
    Mcr->get_recbuf(rb);
    if (decoding_mode == QUENTA_DM_CONT && !isFifo(*rb))
        return refuse(alert_str, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_CONT_NOT_FIFO);
    return ORVO_RET_SUCCESS;
}

orvo_return_et CMcdsHlDecoderPackaged::check_trace(const uint8_t* data, unsigned count, bool mtsc,
                                                   const char** alert_str) const
{
    if (alert_str != nullptr) *alert_str = nullptr;
    if (Mcr == nullptr || data == nullptr || count == 0)
        return refuse(alert_str, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_DATA);
    mctrl_recbuf_ctrl_st rb = {};
    Mcr->get_recbuf(&rb);
    const mcds_device_des_t* des = Mcr->get_device_des();
    const mkdt_aurix_gen_t gen = des != nullptr ? des->aurix_gen : MKDT_AG_UNKNOWN;
    if (mtsc) {
        uint32_t valid = 0;
        const bool wrapped = mtscutils_check_if_circular(data, count, &valid);
        // The trace units of the first two generations (the miniMCDS included) have one MCDS
        // instance: their own stream packed into blocks names trace source 0 on every line.
        // A line of another source is no trace of theirs (other bytes read as blocks).
        if ((gen == MKDT_A1G || gen == MKDT_A2G || Mcr->is_minimcds()) &&
            blocksNameOtherSource(data, wrapped ? count : valid, 0))
            return refuse(alert_str, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_MTSC_SOURCE_MISSING);
        if (wrapped && !(rb.mem_type == MCTRL_RECBUF_RAM && rb.mctrl_recbuf == MCTRL_RECBUF_CIRCULAR))
            return refuse(alert_str, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_WRAPPED_NOT_CIRCULAR);
        return ORVO_RET_SUCCESS;
    }
    // The trace-memory image is the layout of the devices with one MCDS instance (the first two
    // generations and RC1): the third generation's two instances share one memory only in
    // blocks whose qualifier lines say which instance wrote a line.
    if (gen != MKDT_A1G && gen != MKDT_A2G && gen != MKDT_RC1)
        return refuse(alert_str, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_TDR_BLOCK_DEVICE);
    const uint64_t buffer_bytes = static_cast<uint64_t>(rb.size_kb) * 1024;
    if (rb.mctrl_recbuf == MCTRL_RECBUF_CIRCULAR && count > buffer_bytes)
        return refuse(alert_str, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_CIRCULAR_OVERSIZE);
    return ORVO_RET_SUCCESS;
}

orvo_return_et CMcdsHlDecoderPackaged::update_tdr(const uint8_t* tdr_data, unsigned num_bytes, const char** alert_str,
                                                  quenta_decoding_mode_et decoding_mode)
{
    mctrl_recbuf_ctrl_st rb = {};
    orvo_return_et usage = mCheckCall(tdr_data, num_bytes, decoding_mode, &rb, alert_str);
    if (usage == ORVO_RET_SUCCESS) usage = check_trace(tdr_data, num_bytes, false, alert_str);
    if (usage != ORVO_RET_SUCCESS) return usage;
    const mcds_device_des_t* des = Mcr->get_device_des();
    const uint64_t buffer_bytes = static_cast<uint64_t>(rb.size_kb) * 1024;
    const bool circular = rb.mctrl_recbuf == MCTRL_RECBUF_CIRCULAR;

    // A full circular buffer may have wrapped: its paragraphs are put into oldest-first order
    // in a copy (the host's buffer is never written).
    std::unique_ptr<uint8_t[]> copy;
    const uint8_t* data = tdr_data;
    uint32_t count = num_bytes;
    if (circular && num_bytes == buffer_bytes) {
        copy.reset(new (std::nothrow) uint8_t[static_cast<size_t>(num_bytes) + 16]);
        if (!copy) return refuse(alert_str, ORVO_RET_FUNCTION_FAILED, TXT_NO_MEMORY);
        std::memcpy(copy.get(), tdr_data, num_bytes);
        std::memset(copy.get() + num_bytes, 0, 16);
        mtscutils_convert_tdr_circular_to_tdr_fifo(des, copy.get(), &count);
        data = copy.get();
    }
    mTraceData = tdr_data;
    mTraceDataNumBytesEffective = num_bytes;
    mTraceDataFormat = MCTRL_TDF_TDR;
    mDropKeptTraceConfiguration();
    return mDecodeAndAnalyze(data, count, false, decoding_mode, alert_str);
}

orvo_return_et CMcdsHlDecoderPackaged::update_mtsc(const uint8_t* mtsc_data, unsigned num_mtsc, const char** alert_str,
                                                   quenta_decoding_mode_et decoding_mode)
{
    mctrl_recbuf_ctrl_st rb = {};
    orvo_return_et usage = mCheckCall(mtsc_data, num_mtsc, decoding_mode, &rb, alert_str);
    if (usage == ORVO_RET_SUCCESS) usage = check_trace(mtsc_data, num_mtsc, true, alert_str);
    if (usage != ORVO_RET_SUCCESS) return usage;
    uint32_t valid = 0;
    const bool wrapped = mtscutils_check_if_circular(mtsc_data, num_mtsc, &valid);

    std::unique_ptr<uint8_t[]> copy;
    const uint8_t* data = mtsc_data;
    if (wrapped) {
        copy.reset(new (std::nothrow) uint8_t[static_cast<size_t>(valid) * MTSC_BLOCK_BYTES]);
        if (!copy) return refuse(alert_str, ORVO_RET_FUNCTION_FAILED, TXT_NO_MEMORY);
        mtscutils_rearrange_from_circular_to_fifo(mtsc_data, copy.get(), valid);
        data = copy.get();
    }
    mTraceData = mtsc_data;
    mTraceDataNumBytesEffective = valid * MTSC_BLOCK_BYTES;
    mTraceDataFormat = MCTRL_TDF_MTSC;
    mDropKeptTraceConfiguration();
    return mDecodeAndAnalyze(data, valid, true, decoding_mode, alert_str);
}

orvo_return_et CMcdsHlDecoderPackaged::mDecodeAndAnalyze(const uint8_t* data, unsigned count, bool mtsc,
                                                         quenta_decoding_mode_et mode, const char** alert_str)
{
    mNumMsg = 0;
    mNumHlMsg = 0;
    ++mAnalysesStarted;
    bool analysed = false;
    try {
        const bool setup = mInitMcdsDecoder(mode);
        // What a new decoding uses is recorded afresh (a continued one adds to its first
        // piece's), from the sources and the device of now.
        if (setup) mDeviceModel->restart_in_trace();
        else mDeviceModel->continue_in_trace();
        const bool decoded = mtsc ? mHlDecoder->decode_mtsc(data, count, &mNumMsg, &mMcdsSyntaxError, setup)
                                  : mHlDecoder->decode_tdr(data, count, &mNumMsg, &mMcdsSyntaxError);
        Mcr->reset_flag_has_changed();
        if (decoded && mHlDecoder->analyze(mSmartMsgDisplay, &mNumHlMsg, setup)) {
            mEndDecoding();
            analysed = true;
        }
    } catch (const std::bad_alloc&) {
    }
    if (!analysed) return mDropDecoding(alert_str);
    mNumMsg = mHlDecoder->get_num_ll_msg();
    if (mMcdsSyntaxError && alert_str != nullptr) *alert_str = TXT_CORRUPT_TRACE;
    return ORVO_RET_SUCCESS;
}

void CMcdsHlDecoderPackaged::mEndDecoding()
{
    // What the rows will read of a device is read while it is the decoding's: later they
    // answer from what the decoding read.
    if (mDeviceModel->decoding_reads_device()) mHlDecoder->read_rows_code();
    // A lookup that could not note what it used (a name, a block of code) ran short of memory:
    // the analysis may have gone without a name, and a file would lack what the rows show.
    if (mDeviceModel->code_used_incomplete()) throw std::bad_alloc();
    mDeviceModel->end_in_trace();
}

orvo_return_et CMcdsHlDecoderPackaged::mDropDecoding(const char** alert_str)
{
    mHlDecoder->drop_decoding();
    mNumMsg = 0;
    mNumHlMsg = 0;
    mMcdsSyntaxError = false;
    // A continued decoding cannot go on from a piece that was dropped.
    mDecoderWasInitialized = false;
    // What the dropped analysis noted of code and symbols is no record of a decoding, and
    // without a decoding there is no trace to save.
    mDeviceModel->restart_in_trace();
    mDeviceModel->end_in_trace();
    mTraceData = nullptr;
    mTraceDataNumBytesEffective = 0;
    mDropKeptTraceConfiguration();
    return refuse(alert_str, ORVO_RET_FUNCTION_FAILED, TXT_NO_MEMORY);
}

orvo_return_et CMcdsHlDecoderPackaged::update(const char** alert_str)
{
    if (alert_str != nullptr) *alert_str = nullptr;
    // The messages were decoded under another configuration than the one in use: analysed
    // under this one they would show what neither configuration recorded.
    if (configuration_changed()) return refuse(alert_str, ORVO_RET_FUNCTION_USED_WRONGLY, TXT_CONFIGURATION_CHANGED);
    if (!device_types_agree()) return refuse(alert_str, ORVO_RET_FUNCTION_USED_WRONGLY, TXT_DEVICE_TYPES_DIFFER);
    ++mAnalysesStarted;
    bool analysed = false;
    try {
        mSetHlDecoder();
        mDeviceModel->restart_analysis_in_trace();
        if (mHlDecoder->analyze(mSmartMsgDisplay, &mNumHlMsg, true)) {
            mEndDecoding();
            analysed = true;
        }
    } catch (const std::bad_alloc&) {
    }
    if (!analysed) return mDropDecoding(alert_str);
    mNumMsg = mHlDecoder->get_num_ll_msg();
    if (mMcdsSyntaxError && alert_str != nullptr) *alert_str = TXT_CORRUPT_TRACE;
    return ORVO_RET_SUCCESS;
}

orvo_return_et CMcdsHlDecoderPackaged::set_smart_msg_display(bool smart_msg_display, const char** alert_str)
{
    if (alert_str != nullptr) *alert_str = nullptr;
    if (smart_msg_display == mSmartMsgDisplay) return ORVO_RET_SUCCESS;
    if (mNumMsg != 0 && configuration_changed())
        return refuse(alert_str, ORVO_RET_FUNCTION_USED_WRONGLY, TXT_CONFIGURATION_CHANGED);
    if (mNumMsg != 0 && !device_types_agree())
        return refuse(alert_str, ORVO_RET_FUNCTION_USED_WRONGLY, TXT_DEVICE_TYPES_DIFFER);
    mSmartMsgDisplay = smart_msg_display;
    return mNumMsg != 0 ? update(alert_str) : ORVO_RET_SUCCESS;
}

void CMcdsHlDecoderPackaged::clear()
{
    if (mHlDecoder != nullptr) mHlDecoder->clear();
    mNumMsg = 0;
    mNumHlMsg = 0;
    mMcdsSyntaxError = false;
    mDecoderWasInitialized = false;
}

// ---------------------------------------------------------------------------
// Sources and results
// ---------------------------------------------------------------------------

int CMcdsHlDecoderPackaged::elf_file_load(const char* file_name, bool add_file, const char** alert_str)
{
    const uint32_t changes = mDeviceModel->sources_change_count();
    const int r = mDeviceModel->elf_file_load(file_name, add_file, alert_str);
    // A decoding kept over a configuration change stays as it was decoded.
    if (r == 0 && mNumHlMsg != 0 && device_types_agree() && !configuration_changed()) {
        // The new code explains the decoded messages anew; a corrupt-trace alert of this
        // re-analysis is not reported here. The file is loaded also when the re-analysis ran
        // out of memory (the decoding is dropped then): the text says so.
        if (update(nullptr) != ORVO_RET_SUCCESS && alert_str != nullptr) *alert_str = TXT_NO_MEMORY;
        return r;
    }
    mAfterSourcesChange(changes);
    return r;
}

void CMcdsHlDecoderPackaged::elf_file_unload_all()
{
    const uint32_t changes = mDeviceModel->sources_change_count();
    mDeviceModel->elf_file_unload_all();
    mAfterSourcesChange(changes);
}

void CMcdsHlDecoderPackaged::mAfterSourcesChange(uint32_t change_count_before)
{
    // While the device model records, the texts name the record's own copies, which stay with
    // the snapshot of the decoding.
    if (mDeviceModel->sources_change_count() != change_count_before && mHlDecoder != nullptr &&
        !mDeviceModel->get_record_symbols_in_trace())
        mHlDecoder->drop_symbol_texts();
}

void CMcdsHlDecoderPackaged::get_tdr_msg_str(unsigned mi, mcds_tdr_msg_str_st* tms)
{
    if (tms == nullptr) return;
    const int m = mHlDecoder->get_ll_msg_index(mi);
    if (m >= 0 && static_cast<uint32_t>(m) < mNumMsg) {
        mHlDecoder->get_tdr_msg_string(static_cast<uint32_t>(m), tms);
        return;
    }
    std::memset(tms, 0, sizeof *tms);
}

namespace {

int32_t noMessage(quenta_msg_st* msg)
{
    if (msg != nullptr) {
        std::memset(msg, 0, sizeof *msg);
        msg->index = 0xFFFFFFFFu;
    }
    return -1;
}

}  // namespace

int32_t CMcdsHlDecoderPackaged::get_msg(uint32_t mi, quenta_msg_st* msg)
{
    if (mHlDecoder == nullptr || mi >= mNumHlMsg) return noMessage(msg);
    return mHlDecoder->get_msg(mi, msg);
}

int32_t CMcdsHlDecoderPackaged::get_next_msg(const quenta_msg_st* msg_ref, quenta_msg_st* msg)
{
    if (mHlDecoder == nullptr || mNumHlMsg == 0) return noMessage(msg);
    const int32_t mi = mHlDecoder->get_next_msg(msg_ref, msg);
    return mi < 0 || static_cast<uint32_t>(mi) < mNumHlMsg ? mi : noMessage(msg);
}

int32_t CMcdsHlDecoderPackaged::get_previous_msg(const quenta_msg_st* msg_ref, quenta_msg_st* msg)
{
    if (mHlDecoder == nullptr || mNumHlMsg == 0) return noMessage(msg);
    const int32_t mi = mHlDecoder->get_previous_msg(msg_ref, msg);
    return mi < 0 || static_cast<uint32_t>(mi) < mNumHlMsg ? mi : noMessage(msg);
}

// ---------------------------------------------------------------------------
// Trace source of a device with trace blocks
// ---------------------------------------------------------------------------

int CMcdsHlDecoderPackaged::mGetTlqTraceSource(const char** alert_str) const
{
    *alert_str = nullptr;
    // The configuration may name any device: only the trace units with trace blocks (third
    // generation and RC1) have these multiplexers.
    const mcds_device_type_t type = Mcr != nullptr ? Mcr->get_mcds_device_type() : MCDS_DEVICE_TYPE_UNKNOWN;
    if (type != MCDS_DEVICE_TYPE_A3G && type != MCDS_DEVICE_TYPE_RC1) {
        *alert_str = "No trace source multiplexer on this device";
        return -1;
    }
    const uint32_t mux[] = {ROA_TM_M0_MUX, ROA_TM_M1_MUX};
    for (int instance = 0; instance < 2; ++instance) {
        uint32_t value = 0;
        const uint16_t sel = mcdsxp_reg_mod_get_sel(mux[instance]);
        if (sel < RS_TM_REG_NUM && Mcr->get_reg(mux[instance], &value) && value != mcdsxp_reg_mod_reset_value[sel])
            return instance;
    }
    *alert_str = "No trace source multiplexer programmed";
    return -1;
}
