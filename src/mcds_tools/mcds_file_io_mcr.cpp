// Configuration text files and the configuration model: writers of a model's header and
// sequence, and the header applied to the library's model.
#include "mcds_file_io_mcr.h"

#include <memory>
#include <new>

#include "reg_name.h"

namespace {
// The model's frequency is a value in Hz; a header line in MHz below this is not written.
constexpr float FREQUENCY_LINE_MIN_HZ = 100000.0f;
}  // namespace

bool mfio_get_config_reg_sequence(CMcdsConfigRegs* config_regs, orvo_crsv_et crsv, mfio_reg_sequence_st* seq)
{
    // MCDS_MAX_NUM_REGS goes in as the capacity of seq's arrays; the model writes back how many
    // entries it filled.
    uint16_t n = MCDS_MAX_NUM_REGS;
    config_regs->get_config_reg_sequence(seq->addr, seq->value, seq->name, &n, crsv);
    // A count above the capacity is taken as 0, so the call answers false and the writers write
    // nothing. For example, a reported 600 entries against a capacity of 512 gives num_reg 0.
    seq->num_reg = n <= MCDS_MAX_NUM_REGS ? n : 0;
    return seq->num_reg != 0;
}

void mfio_write_header(FILE* fd, CMcdsConfigRegs* config_regs, const char* tool_name_ver, orvo_crsv_et crsv,
                       bool is_mcds_file)
{
    mfio_print_mcds_device_type(fd, config_regs->get_mcds_device_type());
    // The start variant line is written only in a ".mcdsc" file, never in the head of a ".mcds"
    // file.
    if (!is_mcds_file) mfio_print_crsv_used(fd, crsv);
    mfio_print_mcds_device_used(fd, config_regs->get_device_type(), !config_regs->is_minimcds());
    mfio_print_mcds_tool_used(fd, tool_name_ver);
    // The frequency line is written only in a ".mcds" head and only above 100000 Hz, so a model
    // frequency of 0 or 50000 Hz gives no line.
    if (is_mcds_file && config_regs->get_mcds_frequency() > FREQUENCY_LINE_MIN_HZ)
        mfio_print_mcds_frequency(fd, config_regs->get_mcds_frequency());
    mfio_print_recording_time(fd, config_regs->get_recording_time());
    // This empty line ends the header; the register lines follow it.
    std::fputc('\n', fd);
}

void mfio_write_config_regs(FILE* fd, const mfio_reg_sequence_st* seq)
{
    for (uint16_t i = 0; i < seq->num_reg; ++i) mfio_print_config_reg(fd, seq->addr[i], seq->value[i], seq->name[i]);
}

bool mfio_write_mcdsc_file(FILE* fd, CMcdsConfigRegs* config_regs, const char* tool_name_ver, orvo_crsv_et crsv)
{
    // The allocation uses nothrow, so a failure answers false instead of throwing.
    std::unique_ptr<mfio_reg_sequence_st> seq(new (std::nothrow) mfio_reg_sequence_st);
    // The sequence is built before anything is written, so a false answer leaves the stream
    // untouched.
    if (!seq || !mfio_get_config_reg_sequence(config_regs, crsv, seq.get())) return false;
    mfio_write_header(fd, config_regs, tool_name_ver, crsv, false);
    mfio_write_config_regs(fd, seq.get());
    return true;
}

bool mfio_write_config_regs_no_frills(FILE* fd, CMcdsConfigRegs* config_regs)
{
    std::unique_ptr<mfio_reg_sequence_st> seq(new (std::nothrow) mfio_reg_sequence_st);
    if (!seq || !mfio_get_config_reg_sequence(config_regs, ORVO_CRSV_NO_FRILLS, seq.get())) return false;
    // The marker line comes first, so a reader finds the configuration block before its register
    // lines.
    std::fprintf(fd, "%s\n", mfio_section_marker(MFIO_START_OF_MCDS_CONFIG));
    mfio_write_config_regs(fd, seq.get());
    return true;
}

bool mfio_refused_register_line(const orvo_mcdsc_st* mcdsc, const uint32_t* reg_lines, mfio_header_fault_st* fault)
{
    const char* why = nullptr;
    uint32_t refused = MCR_NO_REFUSED_REG;
    // The function answers false when the check passes, names no register, or names an index
    // outside the header's registers or outside reg_lines.
    if (mcr_check_mcdsc(mcdsc, &why, &refused) == ORVO_RET_SUCCESS || refused == MCR_NO_REFUSED_REG ||
        refused >= mcdsc->hdr.num_reg || refused >= MFIO_MAX_NUM_REG_LINES)
        return false;
    *fault = mfio_header_fault_st{why, reg_lines[refused]};
    return true;
}

orvo_return_et mfio_apply_header(const orvo_mcdsc_st* mcdsc, double mcds_frequency_mhz, int64_t recording_time64,
                                 bool is_mcds_file, const char** error_text)
{
    const orvo_return_et checked = mcr_check_mcdsc(mcdsc, error_text);
    if (checked != ORVO_RET_SUCCESS) return checked;
    RegName.init(mcdsc->hdr.device_type);
    const orvo_return_et built = mcr_init_with_mcdsc(mcdsc, error_text);
    if (built != ORVO_RET_SUCCESS) return built;
    if (is_mcds_file) {
        Mcr->set_mcds_frequency(mfio_frequency_hz(mcds_frequency_mhz));
        Mcr->set_recording_time(recording_time64);
    }
    return ORVO_RET_SUCCESS;
}

orvo_return_et mfio_read_header(FILE* fd, uint32_t* device_type, uint32_t* num_reg, mfio_section_et* next_section,
                                bool is_mcds_file, const char** error_text)
{
    std::unique_ptr<orvo_mcdsc_st> mcdsc(new (std::nothrow) orvo_mcdsc_st);
    // Without memory the outputs are zeroed, so a caller reads no device and no registers.
    if (!mcdsc) {
        *device_type = 0;
        *num_reg = 0;
        *next_section = MFIO_START_OF_UNDEFINED;
        if (error_text) *error_text = "Out of memory";
        return ORVO_RET_UNKNOWN_ERROR;
    }
    double mhz = 0.0;
    int64_t time64 = 0;
    *next_section = mfio_analyze_header(fd, mcdsc.get(), &mhz, &time64);
    *num_reg = mcdsc->hdr.num_reg;
    *device_type = mfio_header_device_type(mcdsc.get());
    // The error text is cleared first, so a device type 0 success leaves it null.
    if (error_text) *error_text = nullptr;
    // Device type 0 applies nothing: RegName and Mcr stay as they were.
    if (*device_type == 0) return ORVO_RET_SUCCESS;
    return mfio_apply_header(mcdsc.get(), mhz, time64, is_mcds_file, error_text);
}
