// Packaged decoder: trace record files (".mcds"). A file keeps what decoding a recording again
// needs: the configuration, optionally the symbols and device code the decoding used, and the
// trace as it was handed in (a circular recording is stored as recorded and put in order again
// when it is loaded).
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "mcds_file_io_lines.h"
#include "mcds_file_io_mcr.h"
#include "mcds_file_io_trace.h"
#include "mcds_file_save.h"
#include "mcds_hl_decoder_packaged.h"
#include "mcds_mtsc.h"
#include "mcds_raw_file_reader.h"
#include "orvo_version.h"

const char* const CMcdsHlDecoderPackaged::TXT_NO_TRACE_DATA = "No trace data available";
const char* const CMcdsHlDecoderPackaged::TXT_MCDS_WRITE = "Could not write .mcds file";
const char* const CMcdsHlDecoderPackaged::TXT_MCDS_OPEN = "Could not open .mcds file";
const char* const CMcdsHlDecoderPackaged::TXT_MCDS_TOO_LARGE = "MCDS file larger than 1073741824 bytes";
static_assert(MFIO_MAX_MCDS_FILE_BYTES == 1073741824, "the text names the bound");
const char* const CMcdsHlDecoderPackaged::TXT_CODE_INCOMPLETE =
    "Not enough memory to keep the code the decoding used: decode again before saving symbols and code";

namespace {

// A file holds at most the trace quenta_decode takes in one call.
constexpr uint32_t MAX_TRACE_BYTES = 20480u * 1024u;

const char* const TXT_NO_DEVICE = "McdsDeviceUsed parameter in in .mcds file is missing or wrong";
const char* const TXT_HEAD_TOO_LARGE = "Header of .mcds file larger than 1048576 bytes";
static_assert(MFIO_MAX_HEADER_BYTES == 1048576, "the text names the bound");
const char* const TXT_TOO_MUCH_TRACE = "Maximum trace size in MCDS file is 20MB";
const char* const TXT_NO_SEQUENCE = "The configuration gives no register sequence to save";
const char* const TXT_NAME = "The name of a .mcds file must end in .mcds";

int fail(const char** alert_str, int result, const char* text)
{
    *alert_str = text;
    return result;
}

// The text write writes into a stream, made in memory (from malloc; *bytes its length):
// std::bad_alloc when memory runs short for it.
template <class Write>
char* memoryText(Write&& write, size_t* bytes)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&text, &size);
    if (f == nullptr) throw std::bad_alloc();
    try {
        write(f);
    } catch (...) {
        std::fclose(f);
        std::free(text);
        throw;
    }
    const bool written = std::ferror(f) == 0;
    if (std::fclose(f) != 0 || !written || text == nullptr) {
        std::free(text);
        throw std::bad_alloc();
    }
    *bytes = size;
    return text;
}

bool hasMcdsEnding(const char* name)
{
    const char* dot = name != nullptr ? std::strrchr(name, '.') : nullptr;
    return dot != nullptr && std::strcmp(dot, ".mcds") == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------

const char* CMcdsHlDecoderPackaged::mcds_file_save_refused(bool include_symbols_and_code) const
{
    if (mTraceData == nullptr || mTraceDataNumBytesEffective == 0) return TXT_NO_TRACE_DATA;
    // The snapshot of the decoding stays until the next decoding or analysis, whatever was set
    // up since: only what it could not record keeps a file from loading to the host's rows.
    if (include_symbols_and_code && mDeviceModel->code_used_incomplete()) return TXT_CODE_INCOMPLETE;
    return nullptr;
}

int CMcdsHlDecoderPackaged::mcds_file_save(FILE* mcds_file, bool include_symbols_and_code, bool ascii_not_binary,
                                           const char** alert_str)
{
    const char* dummy = nullptr;
    if (alert_str == nullptr) alert_str = &dummy;
    SaveText text;
    if (const int r = mcds_file_save_text(include_symbols_and_code, &text, alert_str)) return r;
    return mcds_file_save_write(mcds_file, text, ascii_not_binary, alert_str);
}

int CMcdsHlDecoderPackaged::mcds_file_save_text(bool include_symbols_and_code, SaveText* text, const char** alert_str)
{
    const char* dummy = nullptr;
    if (alert_str == nullptr) alert_str = &dummy;
    *alert_str = nullptr;
    if (const char* refused = mcds_file_save_refused(include_symbols_and_code)) return fail(alert_str, -1, refused);
    if (Mcr == nullptr) return fail(alert_str, -1, TXT_MCDS_WRITE);
    try {
        // The configuration the trace was decoded under, also when another one was set since.
        if (mTraceConfigHead != nullptr) {
            if (!mTraceConfigHasSequence) return fail(alert_str, -1, TXT_NO_SEQUENCE);
            text->head = mTraceConfigHead;
            text->head_bytes = mTraceConfigHeadBytes;
        } else {
            bool has_sequence = false;
            text->own_head.reset(mMakeFileHead(&text->head_bytes, &has_sequence));
            if (!has_sequence) return fail(alert_str, -1, TXT_NO_SEQUENCE);
            text->head = text->own_head.get();
        }
        if (include_symbols_and_code) {
            text->sections.reset(memoryText(
                [this](FILE* f) {
                    mfio_write_symbols_in_trace(f, mDeviceModel);
                    mfio_write_code_in_trace(f, mDeviceModel);
                },
                &text->sections_bytes));
            // The walk looks up the data objects of the data trace: one it could not record
            // would be missing from the file.
            if (mDeviceModel->code_used_incomplete()) return fail(alert_str, -1, TXT_CODE_INCOMPLETE);
        }
    } catch (const std::bad_alloc&) {
        return fail(alert_str, -1, MFIO_TXT_NO_MEMORY);
    }
    return 0;
}

int CMcdsHlDecoderPackaged::mcds_file_save_write(FILE* mcds_file, const SaveText& text, bool ascii_not_binary,
                                                 const char** alert_str) const
{
    const char* dummy = nullptr;
    if (alert_str == nullptr) alert_str = &dummy;
    *alert_str = nullptr;
    if (mcds_file == nullptr || text.head == nullptr) return fail(alert_str, -1, TXT_MCDS_WRITE);
    std::fwrite(text.head, 1, text.head_bytes, mcds_file);
    if (text.sections != nullptr) std::fwrite(text.sections.get(), 1, text.sections_bytes, mcds_file);
    // The layout the trace was handed in, which the loader decodes again: an RC1 configuration
    // decodes both.
    mfio_write_trace_data(mcds_file, mTraceData, mTraceDataNumBytesEffective, mTraceDataFormat, true,
                          ascii_not_binary);
    if (std::fflush(mcds_file) != 0 || std::ferror(mcds_file) != 0) return fail(alert_str, -1, TXT_MCDS_WRITE);
    return 0;
}

bool CMcdsHlDecoderPackaged::mWriteFileHead(FILE* mcds_file) const
{
    char tool[64];
    std::snprintf(tool, sizeof tool, "Orvo library C%d.%d.%d D%d.%d.%d", ORVO_PELRA_VERSION_MAJOR,
                  ORVO_PELRA_VERSION_MINOR, ORVO_PELRA_VERSION_PATCH, ORVO_QUENTA_VERSION_MAJOR,
                  ORVO_QUENTA_VERSION_MINOR, ORVO_QUENTA_VERSION_PATCH);
    mfio_write_header(mcds_file, Mcr, tool, ORVO_CRSV_HOT, true);
    return mfio_write_config_regs_no_frills(mcds_file, Mcr);
}

char* CMcdsHlDecoderPackaged::mMakeFileHead(size_t* bytes, bool* has_sequence) const
{
    char* head = memoryText([this, has_sequence](FILE* f) { *has_sequence = mWriteFileHead(f); }, bytes);
    if (!*has_sequence) {
        // The writer answers alike for a configuration without a register sequence and for
        // one whose sequence it had no memory for.
        std::unique_ptr<char, decltype(&std::free)> written_head(head, &std::free);
        const std::unique_ptr<mfio_reg_sequence_st> seq(new mfio_reg_sequence_st);
        if (mfio_get_config_reg_sequence(Mcr, ORVO_CRSV_NO_FRILLS, seq.get())) throw std::bad_alloc();
        static_cast<void>(written_head.release());
    }
    return head;
}

void CMcdsHlDecoderPackaged::mMakeTraceConfigurationHead(ConfigurationAside* aside) const
{
    if (mTraceConfigHead != nullptr || mTraceData == nullptr || mTraceDataNumBytesEffective == 0 || Mcr == nullptr)
        return;
    size_t bytes = 0;
    bool has_sequence = false;
    aside->head = mMakeFileHead(&bytes, &has_sequence);
    aside->head_bytes = bytes;
    aside->head_has_sequence = has_sequence;
}

void CMcdsHlDecoderPackaged::mDropKeptTraceConfiguration()
{
    std::free(mTraceConfigHead);
    mTraceConfigHead = nullptr;
    mTraceConfigHeadBytes = 0;
    mTraceConfigHasSequence = false;
}

int CMcdsHlDecoderPackaged::mcds_file_save(const char* mcds_file_name, bool include_symbols_and_code,
                                           bool ascii_not_binary, const char** alert_str)
{
    const char* dummy = nullptr;
    if (alert_str == nullptr) alert_str = &dummy;
    *alert_str = nullptr;
    if (!hasMcdsEnding(mcds_file_name)) return fail(alert_str, -1, TXT_NAME);
    SaveText text;
    if (const int r = mcds_file_save_text(include_symbols_and_code, &text, alert_str)) return r;
    CMfioSaveFile file;
    FILE* f = file.open(mcds_file_name, "wb+", nullptr);
    if (f == nullptr) return fail(alert_str, -1, errno == ENOMEM ? MFIO_TXT_NO_MEMORY : std::strerror(errno));
    if (const int r = mcds_file_save_write(f, text, ascii_not_binary, alert_str)) return r;
    if (!file.commit()) return fail(alert_str, -1, TXT_MCDS_WRITE);
    return 0;
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

void CMcdsHlDecoderPackaged::mReleaseFileTrace()
{
    if (mTraceDataFromFile != nullptr && mTraceData == mTraceDataFromFile) {
        mTraceData = nullptr;
        mTraceDataNumBytesEffective = 0;
    }
    std::free(mTraceDataFromFile);
    mTraceDataFromFile = nullptr;
}

int CMcdsHlDecoderPackaged::mcds_file_load(FILE* mcds_file, const char** alert_str, const mfio_read_bound_st* bound)
{
    const char* dummy = nullptr;
    if (alert_str == nullptr) alert_str = &dummy;
    int r = 0;
    try {
        r = mLoadFile(mcds_file, alert_str, bound != nullptr ? bound->regular_file_bytes : 0);
    } catch (const std::bad_alloc&) {
        // Before the file takes over (its decoding runs short without throwing): nothing
        // changed.
        if (mFileTaken) throw;
        return fail(alert_str, -1, MFIO_TXT_NO_MEMORY);
    }
    // The stream failed at the bound, or a signal ended its wait for the writer: whatever the
    // reader made of that, the file is too large, or it is not read.
    if (r != 0 && !mFileTaken && bound != nullptr && bound->exceeded) return fail(alert_str, -1, TXT_MCDS_TOO_LARGE);
    if (r != 0 && !mFileTaken && bound != nullptr && bound->interrupted) return fail(alert_str, -1, MFIO_TXT_WAIT_ENDED);
    return r;
}

int CMcdsHlDecoderPackaged::mLoadFile(FILE* mcds_file, const char** alert_str, uint64_t file_bytes)
{
    *alert_str = nullptr;
    mFileTaken = false;
    if (mcds_file == nullptr) return fail(alert_str, -1, TXT_MCDS_OPEN);

    // The whole file is read and checked aside: until it takes over, the decoding (messages,
    // analysis, error counter, trace reference), the configuration, the sources and the device
    // stay as they are, so that a refused file leaves the host what it had. One line reader
    // runs through its text part, head and sections, and the stream is read forward only: a
    // file read through a pipe gives what the file gives.
    std::unique_ptr<orvo_mcdsc_st> rec(new (std::nothrow) orvo_mcdsc_st);
    if (!rec) return fail(alert_str, -1, MFIO_TXT_NO_MEMORY);
    CMfioLineReader lines(mcds_file, MFIO_MAX_HEADER_BYTES);
    double mhz = 0.0;
    int64_t time64 = 0;
    mfio_header_fault_st fault;
    uint32_t reg_lines[MFIO_MAX_NUM_REG_LINES];
    // The head's own lines are those of a ".mcdsc" file, and so are other tools' lines there; a
    // symbol or code line, or a damaged marker, is not: passed over, it would take a section out
    // of the file without a word.
    mfio_section_et section =
        mfio_analyze_header(lines, rec.get(), &mhz, &time64, &fault, reg_lines, mfio_mcds_head_line);
    if (std::ferror(mcds_file) != 0) return fail(alert_str, -1, MFIO_TXT_READ_FAILED);
    if (fault.what == MFIO_TXT_NO_MEMORY) return fail(alert_str, -1, MFIO_TXT_NO_MEMORY);
    if (fault.what != nullptr)
        return fail(alert_str, -1, fault.line == 0 ? TXT_HEAD_TOO_LARGE : mLineText(fault.what, fault.line));
    if (mfio_header_device_type(rec.get()) == 0) return fail(alert_str, -1, TXT_NO_DEVICE);
    // A register line the device cannot have.
    if (mfio_refused_register_line(rec.get(), reg_lines, &fault))
        return fail(alert_str, -1, mLineText(fault.what, fault.line));

    // Symbols and code go into a device model of their own first.
    std::unique_ptr<CMcdsDeviceModel> file(new (std::nothrow) CMcdsDeviceModel);
    if (!file) return fail(alert_str, -1, MFIO_TXT_NO_MEMORY);
    lines.set_max_line(MFIO_MAX_SECTION_LINE);
    // Symbols, then code, as the writer writes them; a file that has its code first is read
    // in its order (each section once).
    bool with_symbols = false;
    bool with_code = false;
    uint32_t line = 0;
    while (section == MFIO_START_OF_SYMBOLS_IN_TRACE || section == MFIO_START_OF_CODE_IN_TRACE) {
        if (section == MFIO_START_OF_SYMBOLS_IN_TRACE) {
            with_symbols = true;
            if (const char* text = mfio_read_symbols_in_trace(lines, file.get(), &section, &line, !with_code))
                return fail(alert_str, -2, mLineText(text, line));
        } else {
            with_code = true;
            if (const char* text = mfio_read_code_in_trace(lines, file.get(), &section, &line, !with_symbols))
                return fail(alert_str, -3, mLineText(text, line));
        }
    }
    if (section != MFIO_START_OF_TDR && section != MFIO_START_OF_MTSC)
        return fail(alert_str, -4, MFIO_TXT_NO_TRACE_DATA);
    uint8_t* raw = nullptr;
    uint32_t num_bytes = 0;
    const int read = mReadTraceSection(mcds_file, lines, section, file_bytes, &raw, &num_bytes, alert_str);
    std::unique_ptr<uint8_t, decltype(&std::free)> trace(raw, &std::free);
    if (read != 0) return read;

    // The file's configuration, built beside the one in use, and its trace as that
    // configuration decodes it: a refusal leaves the configuration in use as it is.
    ConfigurationAside aside;
    const char* why = nullptr;
    if (mBuildConfiguration(rec.get(), mfio_frequency_hz(mhz), time64, &aside, &why) != ORVO_RET_SUCCESS)
        return fail(alert_str, -1, why != nullptr ? why : TXT_NO_DEVICE);
    bool mtsc = false;
    uint32_t count = 0;
    int prepared = 0;
    {
        const ConfigurationAside::Entered entered(aside);
        prepared = mPrepareFileTrace(section, trace.get(), num_bytes, &mtsc, &count, alert_str);
    }
    if (prepared != 0) return prepared;
    mPrepareTakeOver(&aside, true);

    // Everything is read and accepted: the file replaces configuration, sources, trace and
    // the decoding.
    mFileTaken = true;
    const uint32_t changes = mDeviceModel->sources_change_count();
    mTakeConfiguration(&aside, true);
    // The recorded configuration stays as the file has it until the host sets another one.
    Mcr->set_read_only(true);
    // The file's symbols replace the program images (also when the section holds none).
    if (with_symbols) mDeviceModel->elf_file_unload_all();
    mDeviceModel->take_file_in_trace(*file);
    mAfterSourcesChange(changes);
    mReleaseFileTrace();
    mTraceDataFromFile = trace.release();

    const char* alert = nullptr;
    const orvo_return_et ret = mtsc ? update_mtsc(mTraceDataFromFile, count, &alert, QUENTA_DM_SINGLE)
                                    : update_tdr(mTraceDataFromFile, count, &alert, QUENTA_DM_SINGLE);
    if (ret != ORVO_RET_SUCCESS || alert != nullptr) return fail(alert_str, -1, alert != nullptr ? alert : TXT_NO_MEMORY);
    return 0;
}

const char* CMcdsHlDecoderPackaged::mLineText(const char* text, uint32_t line)
{
    if (line == 0) return text;
    std::snprintf(mAlertString, sizeof mAlertString, "%s in line %u of .mcds file", text, static_cast<unsigned>(line));
    return mAlertString;
}

int CMcdsHlDecoderPackaged::mReadTraceSection(FILE* mcds_file, const CMfioLineReader& lines, mfio_section_et section,
                                              uint64_t file_bytes, uint8_t** buffer, uint32_t* num_bytes,
                                              const char** alert_str)
{
    *buffer = nullptr;
    *num_bytes = 0;
    // The lines that mark a binary trace, damaged: read unmarked, the trace could be other bytes.
    uint32_t damaged = 0;
    if (mfio_trace_mark_damaged(lines, section, &damaged))
        return fail(alert_str, -1, mLineText(MFIO_TXT_MARKER_DAMAGED, damaged));
    // The buffer takes every byte a decoding takes and one line more, so that a larger section
    // is seen. No layout stores more bytes than its text takes: the rest of a regular file
    // (with their conversion into blocks) is taken without growing the buffer; for any other
    // stream the buffer grows as the bytes come.
    mrfr_out_st out = {nullptr, 0, 0, MAX_TRACE_BYTES + MTSC_LINE_BYTES};
    if (file_bytes > lines.taken()) {
        const uint32_t left = static_cast<uint32_t>(std::min<uint64_t>(file_bytes - lines.taken(), out.max));
        out.capacity = std::max<uint32_t>(mtscutils_calc_num_mtsc(left) * MTSC_BLOCK_BYTES, 1);
        out.data = static_cast<uint8_t*>(std::malloc(out.capacity));
        if (out.data == nullptr) return fail(alert_str, -1, MFIO_TXT_NO_MEMORY);
    }
    uint32_t start_addr = 0;
    mrfr_fault_st fault = {nullptr, 0};
    // A binary section this library wrote is read as it stands, whatever its bytes hold; the
    // reader tells the layout of any other one by its first line (and, for the dumps of the
    // simulators, by the lines behind it).
    const mrfr_result_et read = mfio_trace_marked_binary(lines, section)
                                    ? mrfr_read_BINARY(mcds_file, &out, &start_addr)
                                    : mcds_raw_file_reader(mcds_file, lines.number() + 1, &out, &start_addr, &fault);
    *buffer = out.data;
    *num_bytes = out.size;
    if (read == MRFR_RESULT_READ_FAILED || std::ferror(mcds_file) != 0) return fail(alert_str, -1, MFIO_TXT_READ_FAILED);
    if (read == MRFR_RESULT_NO_MEMORY) return fail(alert_str, -1, MFIO_TXT_NO_MEMORY);
    if (read == MRFR_RESULT_REFUSED) return fail(alert_str, -1, mLineText(fault.what, fault.line));
    if (*num_bytes > MAX_TRACE_BYTES) return fail(alert_str, -1, TXT_TOO_MUCH_TRACE);
    // What the conversion into blocks may take beyond the bytes read starts as zero bytes; what
    // the buffer holds beyond that is given back.
    const size_t keep = std::max<size_t>({*num_bytes, MTSC_BLOCK_BYTES,
                                          static_cast<size_t>(mtscutils_calc_num_mtsc(*num_bytes)) * MTSC_BLOCK_BYTES});
    if (keep != out.capacity) {
        uint8_t* resized = static_cast<uint8_t*>(std::realloc(out.data, keep));
        if (resized == nullptr && keep > out.capacity) return fail(alert_str, -1, MFIO_TXT_NO_MEMORY);
        if (resized != nullptr) *buffer = resized;
    }
    std::memset(*buffer + *num_bytes, 0, keep - *num_bytes);
    return 0;
}

int CMcdsHlDecoderPackaged::mPrepareFileTrace(mfio_section_et section, uint8_t* buffer, uint32_t num_bytes, bool* mtsc,
                                              uint32_t* count, const char** alert_str)
{
    const mcds_device_des_t* des = Mcr->get_device_des();
    const mkdt_aurix_gen_t gen = des != nullptr ? des->aurix_gen : MKDT_AG_UNKNOWN;
    *mtsc = true;
    if (section == MFIO_START_OF_MTSC) {
        // Whole blocks only.
        *count = num_bytes / MTSC_BLOCK_BYTES;
    } else {
        // Whole lines only; trace of the memory layout exists on the first three generations
        // and RC1.
        uint32_t tdr_bytes = num_bytes & ~(MTSC_LINE_BYTES - 1);
        if (tdr_bytes == 0 || (gen != MKDT_A1G && gen != MKDT_A2G && gen != MKDT_A3G && gen != MKDT_RC1))
            return fail(alert_str, -4, MFIO_TXT_NO_TRACE_DATA);
        if (gen != MKDT_A3G) {
            // One MCDS instance: the stream is decoded as it was recorded.
            *mtsc = false;
            *count = tdr_bytes;
        } else {
            // A third-generation device records in blocks: the stream becomes the blocks of
            // trace source 0, put in order first when it was recorded in a circular buffer.
            mctrl_recbuf_ctrl_st rb = {};
            Mcr->get_recbuf(&rb);
            if (rb.mctrl_recbuf == MCTRL_RECBUF_CIRCULAR) mtscutils_convert_tdr_circular_to_tdr_fifo(des, buffer, &tdr_bytes);
            *count = mtscutils_calc_num_mtsc(tdr_bytes);
            if (*count == 0) return fail(alert_str, -4, MFIO_TXT_NO_TRACE_DATA);
            const size_t block_bytes = static_cast<size_t>(*count) * MTSC_BLOCK_BYTES;
            std::unique_ptr<uint8_t[]> blocks(new (std::nothrow) uint8_t[block_bytes]);
            if (!blocks) return fail(alert_str, -1, MFIO_TXT_NO_MEMORY);
            uint16_t counter = 0;
            if (mtscutils_convert_tdr_to_mtsc(des, 0, buffer, tdr_bytes, blocks.get(), block_bytes, &counter) ==
                MTSC_RET_REFUSED)
                return fail(alert_str, -4, MFIO_TXT_NO_TRACE_DATA);
            std::memcpy(buffer, blocks.get(), block_bytes);
        }
    }
    if (*count == 0) return fail(alert_str, -4, MFIO_TXT_NO_TRACE_DATA);
    // What the decoding refuses of the configuration is refused here, before anything changes.
    const char* refused = nullptr;
    if (check_trace(buffer, *count, *mtsc, &refused) != ORVO_RET_SUCCESS) return fail(alert_str, -1, refused);
    return 0;
}

int CMcdsHlDecoderPackaged::mcds_file_load(const char* mcds_file_name, const char** alert_str)
{
    const char* dummy = nullptr;
    if (alert_str == nullptr) alert_str = &dummy;
    *alert_str = nullptr;
    mFileTaken = false;
    if (!hasMcdsEnding(mcds_file_name)) return fail(alert_str, -1, TXT_NAME);
    mfio_read_bound_st bound;
    bound.max_bytes = MFIO_MAX_MCDS_FILE_BYTES;
    FILE* f = mfio_fopen_read(mcds_file_name, &bound);
    if (f == nullptr)
        return fail(alert_str, -1,
                    bound.exceeded      ? TXT_MCDS_TOO_LARGE
                    : bound.interrupted ? MFIO_TXT_WAIT_ENDED
                    : errno == ENOMEM   ? MFIO_TXT_NO_MEMORY
                                        : TXT_MCDS_OPEN);
    const int r = mcds_file_load(f, alert_str, &bound);
    std::fclose(f);
    return r;
}
