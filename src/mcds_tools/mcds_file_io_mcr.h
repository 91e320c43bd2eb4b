// Configuration text files and the configuration model: writing a model's header and
// register write sequence, and rebuilding the library's model (Mcr, RegName) from a header.
// Built into both libraries; nothing here is exported.
//
// Readers of a ".mcdsc" file or ".mcds" head have two ways:
// - mfio_read_header: analyse and apply in one call (the stream then stands at the
//   section that follows);
// - mfio_analyze_header (mcds_file_io_basic.h), own checks, then mfio_apply_header: for a
//   caller that must refuse a file before anything of the library changes.
#pragma once

#include <cstdint>
#include <cstdio>

#include "mcds_config_regs.h"
#include "mcds_file_io_basic.h"

// A register write sequence of one start variant as the writers take it.
struct mfio_reg_sequence_st {
    uint32_t addr[MCDS_MAX_NUM_REGS];
    uint32_t value[MCDS_MAX_NUM_REGS];
    const char* name[MCDS_MAX_NUM_REGS];
    uint16_t num_reg;
};

// Builds the sequence of a start variant (at most MCDS_MAX_NUM_REGS entries). False for a
// variant the model does not serve (CLEANUP, DAPEA2G but on the second-generation full
// MCDS, values outside the set): nothing is to be written then.
bool mfio_get_config_reg_sequence(CMcdsConfigRegs* config_regs, orvo_crsv_et crsv, mfio_reg_sequence_st* seq);

// The header lines, ending with the empty line: MCDS device, start variant (not in a
// ".mcds" head, none for HOT), device used, tool, frequency (".mcds" head only, above
// 100000 Hz), recording date and time (when the model holds a time).
void mfio_write_header(FILE* fd, CMcdsConfigRegs* config_regs, const char* tool_name_ver, orvo_crsv_et crsv,
                       bool is_mcds_file);

// One register line per entry, in sequence order (repeated addresses stay repeated).
void mfio_write_config_regs(FILE* fd, const mfio_reg_sequence_st* seq);

// A whole ".mcdsc" file: the header and the sequence of the start variant. False, and
// nothing written, for a variant the model does not serve.
bool mfio_write_mcdsc_file(FILE* fd, CMcdsConfigRegs* config_regs, const char* tool_name_ver, orvo_crsv_et crsv);

// "START_OF_MCDS_CONFIG" and the NO_FRILLS register lines (the configuration block of a
// ".mcds" file). False, and nothing written, when the model gives no sequence.
bool mfio_write_config_regs_no_frills(FILE* fd, CMcdsConfigRegs* config_regs);

// A register line of an analysed header that the record check refuses (a register of an MCDS
// instance the device lacks): true, with what is wrong and the line (reg_lines of
// mfio_analyze_header) in *fault. False when the check names no register line.
bool mfio_refused_register_line(const orvo_mcdsc_st* mcdsc, const uint32_t* reg_lines, mfio_header_fault_st* fault);

// Makes an analysed header the library's configuration: checks the record as
// mcr_init_with_mcdsc does and, when it is refused, answers its code and reason and changes
// nothing. Otherwise loads the chip register names of the device into RegName (first: the
// model recognises trigger-bus registers by their names while it takes the file's
// registers), rebuilds Mcr from the record (also with 0 registers) and, with is_mcds_file,
// stores the frequency (MHz; a value the model does not take is passed over) and the
// recording time in the model. The record's device type must not be 0
// (mfio_header_device_type).
orvo_return_et mfio_apply_header(const orvo_mcdsc_st* mcdsc, double mcds_frequency_mhz, int64_t recording_time64,
                                 bool is_mcds_file, const char** error_text);

// Analyses the header at the stream's position and reports the device type
// (mfio_header_device_type), the register count and the section that follows. For a device
// type other than 0 it applies the header (mfio_apply_header), also with 0 registers.
// Answers ORVO_RET_SUCCESS, also for device type 0 (nothing changed), or the refusal of
// mfio_apply_header with its reason in *error_text (when given).
orvo_return_et mfio_read_header(FILE* fd, uint32_t* device_type, uint32_t* num_reg, mfio_section_et* next_section,
                                bool is_mcds_file, const char** error_text = nullptr);
