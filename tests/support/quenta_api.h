// The decoder functions of the tests, resolved from the built libquenta.so.
#pragma once

#include <string>

#include "dl_lib.h"
#include "orvo_lib_decoder.h"

namespace dapi {

struct Quenta {
    decltype(&quenta_lib_version) lib_version = ORVO_SYM(orvo_test::quenta(), quenta_lib_version);
    decltype(&quenta_lib_init) lib_init = ORVO_SYM(orvo_test::quenta(), quenta_lib_init);
    decltype(&quenta_get_error) get_error = ORVO_SYM(orvo_test::quenta(), quenta_get_error);
    decltype(&quenta_set_mcdsconfig) set_mcdsconfig = ORVO_SYM(orvo_test::quenta(), quenta_set_mcdsconfig);
    decltype(&quenta_set_mcdsconfig_with_file) set_mcdsconfig_with_file =
        ORVO_SYM(orvo_test::quenta(), quenta_set_mcdsconfig_with_file);
    decltype(&quenta_set_device_callback) set_device_callback =
        ORVO_SYM(orvo_test::quenta(), quenta_set_device_callback);
    decltype(&quenta_elf_file_load) elf_file_load = ORVO_SYM(orvo_test::quenta(), quenta_elf_file_load);
    decltype(&quenta_elf_file_unload_all) elf_file_unload_all =
        ORVO_SYM(orvo_test::quenta(), quenta_elf_file_unload_all);
    decltype(&quenta_decode) decode = ORVO_SYM(orvo_test::quenta(), quenta_decode);
    decltype(&quenta_clear) clear = ORVO_SYM(orvo_test::quenta(), quenta_clear);
    decltype(&quenta_get_num_msg) get_num_msg = ORVO_SYM(orvo_test::quenta(), quenta_get_num_msg);
    decltype(&quenta_get_error_counter) get_error_counter = ORVO_SYM(orvo_test::quenta(), quenta_get_error_counter);
    decltype(&quenta_mcds_file_save) mcds_file_save = ORVO_SYM(orvo_test::quenta(), quenta_mcds_file_save);
    decltype(&quenta_mcds_file_load) mcds_file_load = ORVO_SYM(orvo_test::quenta(), quenta_mcds_file_load);
    decltype(&quenta_get_msg) get_msg = ORVO_SYM(orvo_test::quenta(), quenta_get_msg);
    decltype(&quenta_get_next_msg) get_next_msg = ORVO_SYM(orvo_test::quenta(), quenta_get_next_msg);
    decltype(&quenta_get_previous_msg) get_previous_msg = ORVO_SYM(orvo_test::quenta(), quenta_get_previous_msg);
    decltype(&quenta_get_trace_marker) get_trace_marker = ORVO_SYM(orvo_test::quenta(), quenta_get_trace_marker);
    decltype(&quenta_get_instr) get_instr = ORVO_SYM(orvo_test::quenta(), quenta_get_instr);
    decltype(&quenta_get_instr_type) get_instr_type = ORVO_SYM(orvo_test::quenta(), quenta_get_instr_type);
    decltype(&quenta_get_code_symbol) get_code_symbol = ORVO_SYM(orvo_test::quenta(), quenta_get_code_symbol);
    decltype(&quenta_get_data_symbol) get_data_symbol = ORVO_SYM(orvo_test::quenta(), quenta_get_data_symbol);
    decltype(&quenta_get_code_symbol_addr) get_code_symbol_addr =
        ORVO_SYM(orvo_test::quenta(), quenta_get_code_symbol_addr);
    decltype(&quenta_get_data_symbol_addr) get_data_symbol_addr =
        ORVO_SYM(orvo_test::quenta(), quenta_get_data_symbol_addr);

    std::string error() const
    {
        const char* e = get_error();
        return e ? e : "<null>";
    }
};

inline const Quenta& api()
{
    static const Quenta q;
    return q;
}

}  // namespace dapi
