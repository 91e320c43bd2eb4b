// Configurator library: configuration files - saving and loading ".mcdsc" files and
// loading JSON configurations.
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#include "mcds_config_regs.h"
#include "mcds_file_io_mcr.h"
#include "mcds_file_save.h"
#include "mcds_json_loader.h"
#include "orvo_lib_configurator.h"
#include "orvo_lib_configurator_internal.h"

using namespace pelra_frame;

namespace {
const char* const TXT_CRSV = "crsv value not supported";
const char* const TXT_OPEN_WRITE = "Could not open .mcdsc file for writing";
const char* const TXT_WRITE = "Could not write .mcdsc file";
const char* const TXT_OPEN_READ = "Could not open .mcdsc file for reading";
const char* const TXT_READ = "Could not read .mcdsc file";
const char* const TXT_NO_DEVICE = "McdsDeviceUsed is not defined in MCDS config file";
const char* const TXT_NO_REGS = "No registers found in MCDS config file";

// Text of the last failure that is not a constant (the loader's text lives only as long as
// the loader; a file's text names its line): the library keeps it until the next failure.
char ComposedErrorText[1024];

orvo_return_et failJson(orvo_return_et code, const char* text)
{
    std::snprintf(ComposedErrorText, sizeof(ComposedErrorText), "%s", text ? text : "");
    return fail(code, ComposedErrorText);
}

orvo_return_et failMcdscLine(const mfio_header_fault_st& fault)
{
    mfio_header_fault_text(fault, ComposedErrorText, sizeof(ComposedErrorText));
    return fail(ORVO_RET_ERROR_MCDSC_FILE, ComposedErrorText);
}
}  // namespace

ORVO_API orvo_return_et pelra_save_mcdsc_file(orvo_crsv_et crsv, const mcd_char_t* mcdsc_file_name)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (mcdsc_file_name == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    // The sequence first: a variant the model does not serve must neither create nor
    // truncate a file.
    std::unique_ptr<mfio_reg_sequence_st> seq(new (std::nothrow) mfio_reg_sequence_st);
    if (!seq) return failNoMemory();
    if (!mfio_get_config_reg_sequence(Mcr, crsv, seq.get())) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_CRSV);

    // A file the save replaces is written beside it: a save that runs short of memory or cannot
    // be written leaves that file as it was.
    CMfioSaveFile file;
    FILE* fd = file.open(mcdsc_file_name, "w", ".mcdsc");
    if (fd == nullptr) return errno == ENOMEM ? failNoMemory() : fail(ORVO_RET_ERROR_MCDSC_FILE, TXT_OPEN_WRITE);
    char tool[64];
    std::snprintf(tool, sizeof(tool), "Orvo library C%d.%d.%d", PelraVersion.v.major, PelraVersion.v.minor,
                  PelraVersion.v.patch);
    mfio_write_header(fd, Mcr, tool, crsv, false);
    mfio_write_config_regs(fd, seq.get());
    if (!file.commit()) return fail(ORVO_RET_ERROR_MCDSC_FILE, TXT_WRITE);
    return succeed();
}

ORVO_API orvo_return_et pelra_load_mcdsc_file(const mcd_char_t* mcdsc_file_name)
{
    if (mcdsc_file_name == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    mfio_read_bound_st stream;
    errno = 0;
    FILE* fd = mfio_fopen_read(mcdsc_file_name, &stream);
    if (fd == nullptr && errno == ENOMEM) return failNoMemory();
    if (fd == nullptr) return fail(ORVO_RET_ERROR_MCDSC_FILE, stream.interrupted ? MFIO_TXT_WAIT_ENDED : TXT_OPEN_READ);
    std::unique_ptr<orvo_mcdsc_st> mcdsc(new (std::nothrow) orvo_mcdsc_st);
    if (!mcdsc) {
        std::fclose(fd);
        return failNoMemory();
    }
    double mhz = 0.0;
    int64_t time64 = 0;
    mfio_header_fault_st fault;
    uint32_t reg_lines[MFIO_MAX_NUM_REG_LINES];
    mfio_analyze_header(fd, mcdsc.get(), &mhz, &time64, &fault, reg_lines);
    const bool read_error = std::ferror(fd) != 0;
    std::fclose(fd);

    // Everything is checked before the model, the register names, the frequency or the
    // time change: a refused file leaves the configuration as it was.
    if (read_error) return fail(ORVO_RET_ERROR_MCDSC_FILE, stream.interrupted ? MFIO_TXT_WAIT_ENDED : TXT_READ);
    if (fault.what == MFIO_TXT_NO_MEMORY) return failNoMemory();
    if (fault.what != nullptr) return failMcdscLine(fault);
    if (mfio_header_device_type(mcdsc.get()) == 0) return fail(ORVO_RET_ERROR_MCDSC_FILE, TXT_NO_DEVICE);
    if (mcdsc->hdr.num_reg == 0) return fail(ORVO_RET_ERROR_MCDSC_FILE, TXT_NO_REGS);
    const char* why = nullptr;
    // A register line the device cannot have.
    if (mfio_refused_register_line(mcdsc.get(), reg_lines, &fault)) return failMcdscLine(fault);
    // The file's configuration is built aside, with the names of its device loaded first (the
    // header's own loading then finds them): a refusal, also for want of memory, keeps the
    // configuration there was.
    CConfigurationAside aside;
    if (!setNames(mcdsc->hdr.device_type)) return failNoMemory();
    const orvo_return_et ret = mfio_apply_header(mcdsc.get(), mhz, time64, true, &why);
    if (ret != ORVO_RET_SUCCESS) return fail(ret, why);
    aside.keep();
    return succeed();
}

ORVO_API orvo_return_et pelra_load_json_file(const mcd_char_t* json_file_name)
{
    if (json_file_name == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    try {
        // The document configures a new model aside; it replaces the current one only when
        // the whole document applied.
        CConfigurationAside aside;
        JsonConfiguration loader;
        const orvo_return_et ret = loader.load_configuration_file(json_file_name);
        if (ret != ORVO_RET_SUCCESS) return failJson(ret, loader.get_error().c_str());
        aside.keep();
    } catch (const std::bad_alloc&) {
        return failNoMemory();
    } catch (const std::exception& e) {
        return failJson(ORVO_RET_ERROR_JSON_FILE, e.what());
    } catch (...) {
        return fail(ORVO_RET_ERROR_JSON_FILE, "Unknown error while loading the JSON configuration");
    }
    return succeed();
}
