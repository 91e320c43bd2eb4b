// Decoder library: version and interface check, error text, the recorded configuration, the
// device access, ELF files, the decoding call, clearing and trace record files (what a decoding
// leaves to read: orvo_lib_decoder_results.cpp). Each function checks its arguments, calls one operation of the
// packaged decoder or the device model, and turns the outcome into a result code and text.
#include "orvo_lib_decoder.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#include "mcds_file_io_basic.h"
#include "mcds_file_io_mcr.h"
#include "mcds_file_io_trace.h"
#include "mcds_file_save.h"
#include "orvo_lib_decoder_internal.h"
#include "orvo_version.h"

const orvo_version_st QuentaVersion = {{ORVO_QUENTA_VERSION_MAJOR, ORVO_QUENTA_VERSION_MINOR,
                                        ORVO_QUENTA_VERSION_PATCH}};
const char* QuentaErrorStr = nullptr;

// Built in this order when the library is loaded (one translation unit: the order holds).
// Nothing of it throws: what a load short of memory could not make, the first call that needs
// it makes (Mhd.start()).
CMcdsDeviceModel Mdm(std::nothrow);
CMcdsHlDecoderPackaged Mhd(&Mdm);
CMgmsOlda MgmsOlda(&Mdm);
DisasmDecoder* DisDec = nullptr;

namespace {

constexpr uint32_t MAX_TRACE_SIZE_KB = 20480;

const char* const TXT_NULL_POINTER = "Null pointer argument not allowed";
const char* const TXT_DECODES_WITH_ERRORS = "Trace file decodes with errors";

// Frees the instruction decoder of the queries when the library is unloaded.
struct DisDecRelease {
    ~DisDecRelease()
    {
        delete DisDec;
        DisDec = nullptr;
    }
} disDecRelease;

orvo_return_et fail(orvo_return_et code, const char* text)
{
    QuentaErrorStr = text;
    return code;
}

// A file a call opened, closed also when the call ends for want of memory.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using OpenFile = std::unique_ptr<FILE, FileCloser>;

// Text of the last failure that names a line of a file: the library keeps it until the next
// such failure.
char LineErrorText[256];

orvo_return_et failMcdscLine(const mfio_header_fault_st& fault)
{
    mfio_header_fault_text(fault, LineErrorText, sizeof LineErrorText);
    return fail(ORVO_RET_ERROR_MCDSC_FILE, LineErrorText);
}

orvo_return_et succeed()
{
    QuentaErrorStr = nullptr;
    return ORVO_RET_SUCCESS;
}

// The OLDA addresses follow the device and the symbols of the decoding about to be read.
void mgmsOldaInit() { MgmsOlda.init(); }

// The OLDA addresses of a decoding call, found before it runs (as the device and the symbols
// are then; for a call without new data, as its analysis of the decoding takes them) and taken
// only when the call decodes or analyses: a refused call leaves the rows of the decoding before
// as they were. Nothing is recorded in that decoding's snapshot.
class OldaOfCall {
public:
    explicit OldaOfCall(bool analysis) : mOlda(MgmsOlda), mAnalyses(Mhd.analyses_started())
    {
        const CMcdsDeviceModel::Live live(Mdm, analysis);
        mOlda.init();
    }
    ~OldaOfCall()
    {
        if (Mhd.analyses_started() != mAnalyses) MgmsOlda = mOlda;
    }
    OldaOfCall(const OldaOfCall&) = delete;
    OldaOfCall& operator=(const OldaOfCall&) = delete;

private:
    CMgmsOlda mOlda;
    uint32_t mAnalyses;
};

// A record or a row text may read code and symbols the analysis did not (the instructions
// between a run and an interrupt, a call's target): every shown message's record and row is
// made once, so that a file with symbols and code holds them also when the host saves before
// it reads them. The rows are made with texts of their own (an OLDA reader, row buffers, the
// listing set aside) and without the basic columns, which read no code or symbol and share
// their buffers with the host's rows: the texts the host read before stay as they were.
void readShownMessages()
{
    CMcdsHlDecoder* hl = Mhd.get_hl_decoder();
    if (hl == nullptr) return;
    const CMcdsHlDecoder::ListingSetAside host_listing(*hl);
    CMgmsOlda olda = MgmsOlda;
    CMgmsMsgHistoryOf<CMcdsHlDecoderPackaged, quenta_msg_st> history(Mhd);
    CMgmsMsgStr texts(&Mhd, &Mdm, &olda, &history);
    quenta_msg_st mb;
    quenta_msg_str_st ms;
    // Every line of a listing.
    const uint32_t lines = static_cast<uint32_t>(hl->get_msg_str_multiline_max_num_lines());
    const uint32_t columns = QUENTA_MSO_BSCMAT & ~static_cast<uint32_t>(QUENTA_MSO_BASIC);
    const uint32_t n = Mhd.get_num_msg();
    for (uint32_t mi = 0; mi < n; ++mi)
        if (Mhd.get_msg(mi, &mb) >= 0) texts.get_msg_str(&mb, columns, lines, &ms);
}

// The result of a call after which the error counter of the last decoding counts: warnings
// alone (wced) are no error.
orvo_return_et resultOfErrorCounter()
{
    const quenta_error_counter_st* ec = Mhd.get_error_counter();
    if (ec->sum_of_all > ec->wced) return fail(ORVO_RET_TRACE_DECODING_ERRORS, TXT_DECODES_WITH_ERRORS);
    return succeed();
}

}  // namespace

void init_DisasmDecoder()
{
    if (DisDec != nullptr) return;
    // Kept only when made whole: a set-up that ran out of memory is tried again next time.
    std::unique_ptr<DisasmDecoder> made(new DisasmDecoder(TC_18));
    made->new_instr_architecture(TC_18);
    DisDec = made.release();
}

namespace {

// After a call has done its work: the instruction decoder of the queries is made now if there
// is memory for it, else by the first query that needs it (the call does not fail for it).
void initDisasmDecoderAfterSetUp()
{
    try {
        init_DisasmDecoder();
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

// No exception leaves the library: a failed allocation becomes a result code.
#define QUENTA_GUARD_BEGIN try {
#define QUENTA_GUARD_END                               \
    }                                                  \
    catch (...) {                                      \
        return fail(ORVO_RET_FUNCTION_FAILED, TXT_NO_MEMORY); \
    }
// A function without a result refused for want of memory changed nothing: the error text,
// left as it was otherwise, is the host's only sign of it.
#define QUENTA_GUARD_END_VOID         \
    }                                 \
    catch (...) {                     \
        QuentaErrorStr = TXT_NO_MEMORY; \
    }

ORVO_API const orvo_version_st* quenta_lib_version(void) { return &QuentaVersion; }

ORVO_API orvo_return_et quenta_lib_init(uint8_t version_major)
{
    if (version_major != ORVO_QUENTA_VERSION_MAJOR)
        return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Requested lib version not supported by lib implementation");
    return succeed();
}

ORVO_API const mcd_char_t* quenta_get_error(void) { return QuentaErrorStr; }

ORVO_API orvo_return_et quenta_set_mcdsconfig(const orvo_mcdsc_st* mcdsc, float mcds_frequency_hz)
{
    QUENTA_GUARD_BEGIN
    Mhd.start();
    const char* text = nullptr;
    const orvo_return_et ret = Mhd.set_mcdsconfig(mcdsc, mcds_frequency_hz, 0, &text);
    if (ret != ORVO_RET_SUCCESS) return fail(ret, text);
    initDisasmDecoderAfterSetUp();
    return succeed();
    QUENTA_GUARD_END
}

ORVO_API orvo_return_et quenta_set_mcdsconfig_with_file(const char* mcdsc_file_name)
{
    QUENTA_GUARD_BEGIN
    if (mcdsc_file_name == nullptr) return fail(ORVO_RET_FUNCTION_USED_WRONGLY, TXT_NULL_POINTER);
    Mhd.start();
    mfio_read_bound_st stream;
    OpenFile fd(mfio_fopen_read(mcdsc_file_name, &stream));
    if (fd == nullptr && errno == ENOMEM) return fail(ORVO_RET_FUNCTION_FAILED, TXT_NO_MEMORY);
    if (fd == nullptr)
        return fail(ORVO_RET_ERROR_MCDSC_FILE, stream.interrupted ? MFIO_TXT_WAIT_ENDED : "Could not open .mcdsc file");
    std::unique_ptr<orvo_mcdsc_st> mcdsc(new orvo_mcdsc_st);
    double mhz = 0.0;
    int64_t time64 = 0;
    mfio_header_fault_st fault;
    uint32_t reg_lines[MFIO_MAX_NUM_REG_LINES];
    mfio_analyze_header(fd.get(), mcdsc.get(), &mhz, &time64, &fault, reg_lines);
    const bool read_error = std::ferror(fd.get()) != 0;
    fd.reset();
    // The whole file is checked before anything of the library changes.
    if (read_error)
        return fail(ORVO_RET_ERROR_MCDSC_FILE, stream.interrupted ? MFIO_TXT_WAIT_ENDED : "Could not read .mcdsc file");
    if (fault.what == MFIO_TXT_NO_MEMORY) return fail(ORVO_RET_FUNCTION_FAILED, TXT_NO_MEMORY);
    if (fault.what != nullptr) return failMcdscLine(fault);
    if (mfio_header_device_type(mcdsc.get()) == 0)
        return fail(ORVO_RET_ERROR_MCDSC_FILE, "McdsDeviceUsed is not defined in MCDS config file");
    if (mcdsc->hdr.num_reg == 0) return fail(ORVO_RET_ERROR_MCDSC_FILE, "No registers found in MCDS config file");
    const char* text = nullptr;
    // A register line the device cannot have.
    if (mfio_refused_register_line(mcdsc.get(), reg_lines, &fault)) return failMcdscLine(fault);
    const orvo_return_et ret = Mhd.set_mcdsconfig_from_file(mcdsc.get(), mhz, time64, &text);
    if (ret != ORVO_RET_SUCCESS) return fail(ret, text);
    initDisasmDecoderAfterSetUp();
    return succeed();
    QUENTA_GUARD_END
}

ORVO_API void quenta_set_device_callback(mctrl_rcfd_et rcfd, const quenta_device_callback_st* device_callback)
{
    QUENTA_GUARD_BEGIN
    Mhd.start();
    Mhd.set_device_callback(rcfd, device_callback);
    QUENTA_GUARD_END_VOID
}

ORVO_API orvo_return_et quenta_elf_file_load(const mcd_char_t* elf_file_name, mcd_bool_t add_file)
{
    QUENTA_GUARD_BEGIN
    if (elf_file_name == nullptr) return fail(ORVO_RET_FUNCTION_USED_WRONGLY, TXT_NULL_POINTER);
    Mhd.start();
    const char* alert = nullptr;
    if (Mhd.elf_file_load(elf_file_name, add_file != 0, &alert) != 0)
        return fail(ORVO_RET_ERROR_ELF_FILE, alert != nullptr ? alert : "ELF file could not be loaded");
    initDisasmDecoderAfterSetUp();
    // Loaded, but the decoding analysed again with the new code ran out of memory.
    if (alert == CMcdsHlDecoderPackaged::TXT_NO_MEMORY) return fail(ORVO_RET_FUNCTION_FAILED, alert);
    return resultOfErrorCounter();
    QUENTA_GUARD_END
}

ORVO_API void quenta_elf_file_unload_all(void)
{
    QuentaErrorStr = nullptr;
    QUENTA_GUARD_BEGIN
    Mhd.start();
    Mhd.elf_file_unload_all();
    QUENTA_GUARD_END_VOID
}

ORVO_API orvo_return_et quenta_decode(const uint8_t* trace_data, uint32_t trace_size_kb,
                                      mctrl_trace_data_format_et tdf, quenta_decoding_mode_et decoding_mode)
{
    QUENTA_GUARD_BEGIN
    Mhd.start();
    const bool keep = trace_data == nullptr && trace_size_kb == 0 && tdf == MCTRL_TDF_KEEP;
    const OldaOfCall olda(keep);
    const char* alert = nullptr;
    orvo_return_et ret = ORVO_RET_SUCCESS;
    if (keep) {
        // No new data: only the display of the kept decoding changes.
        if (decoding_mode == QUENTA_DM_SINGLE) ret = Mhd.set_smart_msg_display(true, &alert);
        else if (decoding_mode == QUENTA_DM_RAW) ret = Mhd.set_smart_msg_display(false, &alert);
        else return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Decoding mode not supported without new trace data");
    } else {
        if (decoding_mode != QUENTA_DM_SINGLE && decoding_mode != QUENTA_DM_CONT && decoding_mode != QUENTA_DM_RAW)
            return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Decoding mode not supported");
        if (tdf != MCTRL_TDF_TDR && tdf != MCTRL_TDF_MTSC)
            return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Trace data format not supported");
        if (trace_data == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NULL_POINTER);
        if (trace_size_kb == 0) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "trace_size_kb must not be 0");
        if (trace_size_kb > MAX_TRACE_SIZE_KB)
            return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Maximum trace_size_kb is 20480 (20MB)");
        if (tdf == MCTRL_TDF_TDR) ret = Mhd.update_tdr(trace_data, trace_size_kb * 1024, &alert, decoding_mode);
        else ret = Mhd.update_mtsc(trace_data, trace_size_kb, &alert, decoding_mode);
    }
    if (ret != ORVO_RET_SUCCESS) return fail(ret, alert);
    if (alert != nullptr) return fail(ORVO_RET_ERROR_TRACE_FILE, alert);
    return resultOfErrorCounter();
    QUENTA_GUARD_END
}

ORVO_API void quenta_clear(void)
{
    QuentaErrorStr = nullptr;
    Mhd.clear();
}

ORVO_API orvo_return_et quenta_mcds_file_save(const mcd_char_t* mcds_file_name, mcd_bool_t include_symbols_and_code,
                                              mcd_bool_t ascii_not_binary)
{
    QUENTA_GUARD_BEGIN
    if (mcds_file_name == nullptr) return fail(ORVO_RET_FUNCTION_USED_WRONGLY, TXT_NULL_POINTER);
    if (Mhd.get_trace_data_num_bytes_effective() == 0)
        return fail(ORVO_RET_FUNCTION_USED_WRONGLY, CMcdsHlDecoderPackaged::TXT_NO_TRACE_DATA);
    // The rows record what they read before the file is opened: a save that cannot be
    // written leaves the file as it was.
    if (include_symbols_and_code != 0) readShownMessages();
    if (const char* refused = Mhd.mcds_file_save_refused(include_symbols_and_code != 0))
        return fail(refused == CMcdsHlDecoderPackaged::TXT_CODE_INCOMPLETE ? ORVO_RET_FUNCTION_FAILED
                                                                          : ORVO_RET_FUNCTION_USED_WRONGLY,
                    refused);
    // Everything the save needs memory for is made before the file is opened: a save that runs
    // short leaves the file as it was.
    CMcdsHlDecoderPackaged::SaveText text;
    const char* alert = nullptr;
    if (Mhd.mcds_file_save_text(include_symbols_and_code != 0, &text, &alert) != 0)
        return fail(ORVO_RET_FUNCTION_FAILED, alert != nullptr ? alert : TXT_NO_MEMORY);
    // A file the save replaces is written beside it and the new one takes its name only when
    // written whole: a save that cannot be written leaves that file as it was.
    CMfioSaveFile file;
    FILE* fd = file.open(mcds_file_name, "wb+", ".mcds");
    if (fd == nullptr && errno == ENOMEM) return fail(ORVO_RET_FUNCTION_FAILED, TXT_NO_MEMORY);
    if (fd == nullptr) return fail(ORVO_RET_ERROR_TRACE_FILE, "Cannot open .mcds file for writing");
    if (Mhd.mcds_file_save_write(fd, text, ascii_not_binary != 0, &alert) != 0)
        return fail(ORVO_RET_FUNCTION_FAILED, alert != nullptr ? alert : CMcdsHlDecoderPackaged::TXT_MCDS_WRITE);
    if (!file.commit()) return fail(ORVO_RET_FUNCTION_FAILED, CMcdsHlDecoderPackaged::TXT_MCDS_WRITE);
    return succeed();
    QUENTA_GUARD_END
}

ORVO_API orvo_return_et quenta_mcds_file_load(const char* mcds_file_name)
{
    QUENTA_GUARD_BEGIN
    if (mcds_file_name == nullptr) return fail(ORVO_RET_FUNCTION_USED_WRONGLY, TXT_NULL_POINTER);
    Mhd.start();
    // A file larger than any the library writes is refused, also one that never ends.
    mfio_read_bound_st bound;
    bound.max_bytes = MFIO_MAX_MCDS_FILE_BYTES;
    OpenFile fd(mfio_fopen_read(mcds_file_name, &bound));
    if (fd == nullptr && !bound.exceeded && !bound.interrupted && errno == ENOMEM)
        return fail(ORVO_RET_FUNCTION_FAILED, TXT_NO_MEMORY);
    if (fd == nullptr)
        return fail(ORVO_RET_ERROR_TRACE_FILE, bound.exceeded      ? CMcdsHlDecoderPackaged::TXT_MCDS_TOO_LARGE
                                               : bound.interrupted ? MFIO_TXT_WAIT_ENDED
                                                                   : CMcdsHlDecoderPackaged::TXT_MCDS_OPEN);
    const char* alert = nullptr;
    const int r = Mhd.mcds_file_load(fd.get(), &alert, &bound);
    fd.reset();
    // The OLDA addresses follow the file once it took over: a file refused before leaves
    // them, as everything else, as the decoding before had them (looking the OLDA words up
    // again would add to the record of what that decoding used).
    if (Mhd.mcds_file_taken()) mgmsOldaInit();
    initDisasmDecoderAfterSetUp();
    // Short of memory: before the file took over nothing changed; once it took over, its
    // decoding was dropped (as quenta_decode drops one).
    if (r != 0 && (alert == MFIO_TXT_NO_MEMORY || alert == CMcdsHlDecoderPackaged::TXT_NO_MEMORY))
        return fail(ORVO_RET_FUNCTION_FAILED, alert);
    if (r != 0) return fail(ORVO_RET_ERROR_TRACE_FILE, alert != nullptr ? alert : CMcdsHlDecoderPackaged::TXT_MCDS_OPEN);
    return resultOfErrorCounter();
    QUENTA_GUARD_END
}

