// The decoder functions of the tests, resolved from a loaded libquenta.so as a host resolves
// them: orvo_test::QuentaApi holds every exported quenta_ function (named without the prefix).
#pragma once

#include <string>

#include "dl_lib.h"
#include "orvo_lib_decoder.h"

namespace orvo_test {

#define ORVO_QUENTA_FN(name) decltype(&::quenta_##name) name = ORVO_SYM(dl, quenta_##name)
struct QuentaApi {
    // The copy every test of the process shares, or another loaded copy.
    explicit QuentaApi(const DlLib& from = quenta()) : dl(from) {}
    const DlLib& dl;  // first: every function below is resolved from it

    ORVO_QUENTA_FN(lib_version);
    ORVO_QUENTA_FN(lib_init);
    ORVO_QUENTA_FN(get_error);
    ORVO_QUENTA_FN(set_mcdsconfig);
    ORVO_QUENTA_FN(set_mcdsconfig_with_file);
    ORVO_QUENTA_FN(set_device_callback);
    ORVO_QUENTA_FN(elf_file_load);
    ORVO_QUENTA_FN(elf_file_unload_all);
    ORVO_QUENTA_FN(decode);
    ORVO_QUENTA_FN(clear);
    ORVO_QUENTA_FN(mcds_file_save);
    ORVO_QUENTA_FN(mcds_file_load);
    ORVO_QUENTA_FN(get_num_msg);
    ORVO_QUENTA_FN(get_msg);
    ORVO_QUENTA_FN(get_next_msg);
    ORVO_QUENTA_FN(get_previous_msg);
    ORVO_QUENTA_FN(get_error_counter);
    ORVO_QUENTA_FN(get_trace_marker);
    ORVO_QUENTA_FN(get_instr);
    ORVO_QUENTA_FN(get_instr_type);
    ORVO_QUENTA_FN(get_code_symbol);
    ORVO_QUENTA_FN(get_data_symbol);
    ORVO_QUENTA_FN(get_code_symbol_addr);
    ORVO_QUENTA_FN(get_data_symbol_addr);
    ORVO_QUENTA_FN(get_msg_str);

    // The text of the last failed call ("<null>" when there is none).
    std::string error() const
    {
        const char* e = get_error();
        return e ? e : "<null>";
    }
};
#undef ORVO_QUENTA_FN

// A copy of libquenta.so loaded from a path of its own, with its functions: a copy under
// another name has globals of its own, as a host process that starts anew has.
struct OwnLib {
    explicit OwnLib(const char* path) : own(path) {}
    DlLib own;
};
struct QuentaCopy : OwnLib, QuentaApi {
    explicit QuentaCopy(const char* path) : OwnLib(path), QuentaApi(own) {}
};

}  // namespace orvo_test

namespace dapi {

using Quenta = orvo_test::QuentaApi;

inline const Quenta& api()
{
    static const Quenta q;
    return q;
}

}  // namespace dapi
