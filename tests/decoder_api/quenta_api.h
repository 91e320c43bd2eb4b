// The decoder functions of the tests, resolved from the built libquenta.so.
#pragma once

#include <string>

#include "dl_lib.h"
#include "orvo_lib_decoder.h"

namespace dapi {

// Each member is a pointer typed by decltype of the library header's own declaration and set by
// ORVO_SYM when the one shared instance is built, so a call through it is checked against the
// declared signature.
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

    // Substitutes "<null>" for a null error text, because building a std::string from a null
    // pointer is undefined; the result can then be streamed into assertion messages.
    std::string error() const
    {
        const char* e = get_error();
        return e ? e : "<null>";
    }
};

// Function-local static: built on the first call, with C++11 initialization that runs once, so
// every test shares one set of resolved pointers.
inline const Quenta& api()
{
    static const Quenta q;
    return q;
}

}  // namespace dapi
