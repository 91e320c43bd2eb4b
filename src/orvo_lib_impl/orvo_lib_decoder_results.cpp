// Decoder library: what a decoding leaves to read. Message count and records (by shown
// index and by neighbour), error counter, trace marker, the instruction at an address and
// the flow type of an instruction word, code and data symbols by address and by name.
// Null outputs a function needs give its "nothing" answer and write nothing.
#include <new>

#include "orvo_lib_decoder.h"
#include "orvo_lib_decoder_internal.h"

namespace {

const char* const TXT_NULL_POINTER = "Null pointer argument not allowed";
const char* const TXT_NOT_A_CPU = "Not a CPU opoint";
const char* const TXT_NO_BINARY_CODE = "Binary code not avialable for this instruction";

// A query that runs out of memory finds nothing; the error text, which the queries leave as it
// was otherwise, says why.
mdm_content_st noMemory()
{
    QuentaErrorStr = TXT_NO_MEMORY;
    return {};
}

// Observation point of a query to the CPU whose local addresses are meant: a pipeline
// point's CPU index, 0 for any other point and for a pipeline point without CPU index.
uint8_t cpuOfOpoint(mctrl_opoint_et opoint)
{
    if (!mctrl_opoint_is_cpu_pipeline(opoint)) return 0;
    const mcds_device_des_t* des = Mhd.get_device_des();
    const uint8_t i_cpu = mctrl_get_cpu_index(des != nullptr ? des->aurix_gen : MKDT_AG_UNKNOWN, opoint);
    return i_cpu == 0xFF ? 0 : i_cpu;
}

}  // namespace

ORVO_API int32_t quenta_get_num_msg(void)
{
    QuentaErrorStr = nullptr;
    return static_cast<int32_t>(Mhd.get_num_msg());
}

ORVO_API int32_t quenta_get_msg(int mi, quenta_msg_st* msg)
{
    QuentaErrorStr = nullptr;
    if (msg == nullptr) return -1;
    if (mi < 0) {
        // The answer for an index that names no message: a cleared record.
        return Mhd.get_msg(0xFFFFFFFFu, msg);
    }
    return Mhd.get_msg(static_cast<uint32_t>(mi), msg);
}

ORVO_API int32_t quenta_get_next_msg(const quenta_msg_st* msg_ref, quenta_msg_st* msg)
{
    QuentaErrorStr = nullptr;
    if (msg_ref == nullptr || msg == nullptr) return -1;
    return Mhd.get_next_msg(msg_ref, msg);
}

ORVO_API int32_t quenta_get_previous_msg(const quenta_msg_st* msg_ref, quenta_msg_st* msg)
{
    QuentaErrorStr = nullptr;
    if (msg_ref == nullptr || msg == nullptr) return -1;
    return Mhd.get_previous_msg(msg_ref, msg);
}

ORVO_API const quenta_error_counter_st* quenta_get_error_counter(void)
{
    QuentaErrorStr = nullptr;
    return Mhd.get_error_counter();
}

ORVO_API const quenta_trace_marker_st* quenta_get_trace_marker(void)
{
    QuentaErrorStr = nullptr;
    return Mhd.get_trace_marker();
}

ORVO_API orvo_return_et quenta_get_instr(mctrl_opoint_et opoint_ptu, uint32_t addr, uint32_t* instr,
                                         uint32_t* instr_size, const mcd_char_t** instr_str)
{
    if (opoint_ptu < MCTRL_OPOINT_CPU0 || opoint_ptu > MCTRL_OPOINT_CPU5) {
        QuentaErrorStr = TXT_NOT_A_CPU;
        return ORVO_RET_FUNCTION_USED_WRONGLY;
    }
    if (instr == nullptr || instr_size == nullptr) {
        QuentaErrorStr = TXT_NULL_POINTER;
        return ORVO_RET_FUNCTION_USED_WRONGLY;
    }
    try {
        Mhd.start();
        const uint8_t i_cpu = static_cast<uint8_t>(opoint_ptu - MCTRL_OPOINT_CPU0);
        uint64_t value = 0, value_aux = 0;
        // The device and the sources of the moment; the decoding's snapshot stays as it is.
        const CMcdsDeviceModel::Live live(Mdm);
        // The device's word ranks first when the device and an ELF file both hold code there.
        if ((addr & 1) != 0 || Mdm.get_code_value(i_cpu, addr, 4, &value, &value_aux) != MDM_CONT_VALID_VALUE) {
            *instr = 0;
            *instr_size = 0;
            if (instr_str != nullptr) *instr_str = nullptr;
            QuentaErrorStr = TXT_NO_BINARY_CODE;
            return ORVO_RET_FUNCTION_FAILED;
        }
        init_DisasmDecoder();
        const uint32_t size = DisDec->decode(value) == INSTR_SIZE_32BIT ? 4 : 2;
        *instr = size == 4 ? static_cast<uint32_t>(value) : static_cast<uint32_t>(value & 0xFFFF);
        *instr_size = size;
        if (instr_str != nullptr) *instr_str = DisDec->get_disassembled_instruction();
        QuentaErrorStr = nullptr;
        return ORVO_RET_SUCCESS;
    } catch (...) {
        QuentaErrorStr = TXT_NO_MEMORY;
        return ORVO_RET_FUNCTION_FAILED;
    }
}

ORVO_API quenta_flow_instr_type_et quenta_get_instr_type(uint32_t instr, int32_t* offset, mcd_bool_t* absolute)
{
    if (offset == nullptr || absolute == nullptr) return QUENTA_FIT_UNKNOWN;
    try {
        init_DisasmDecoder();
    } catch (...) {
        noMemory();
        return QUENTA_FIT_UNKNOWN;
    }
    DisDec->decode(instr);
    tricore_flow_instr_type_et flow = TFIT_NONE;
    uint32_t target = 0;
    bool abs = false;
    if (!DisDec->get_instruction_info(&flow, &target, &abs)) {
        *offset = 0;
        *absolute = 0;
        return QUENTA_FIT_NONE;
    }
    *offset = static_cast<int32_t>(target);
    *absolute = abs ? 1 : 0;
    return static_cast<quenta_flow_instr_type_et>(flow);
}

ORVO_API mcd_bool_t quenta_get_code_symbol(mctrl_opoint_et opoint_ptu, uint32_t addr, const mcd_char_t** symbol,
                                           uint32_t* start_addr, uint32_t* size)
{
    if (symbol == nullptr || start_addr == nullptr || size == nullptr) return 0;
    mdm_content_st content{};
    if ((addr & 1) == 0) {
        try {
            Mhd.start();
            const CMcdsDeviceModel::Live live(Mdm);
            Mdm.get_content_code(cpuOfOpoint(opoint_ptu), addr, 0, &content, nullptr, nullptr);
        } catch (...) {
            content = noMemory();
        }
    }
    const bool found = content.symbol != nullptr;
    *symbol = found ? content.symbol : nullptr;
    *start_addr = found ? content.base_addr : 0;
    *size = found ? content.size : 0;
    return found ? 1 : 0;
}

ORVO_API mcd_bool_t quenta_get_data_symbol(mctrl_opoint_et opoint_ptu, uint32_t addr, const mcd_char_t** symbol,
                                           uint32_t* start_addr, uint32_t* size)
{
    if (start_addr == nullptr || size == nullptr) return 0;
    mdm_content_st content{};
    try {
        Mhd.start();
        const CMcdsDeviceModel::Live live(Mdm);
        Mdm.get_content_data(cpuOfOpoint(opoint_ptu), addr, &content, 0);
    } catch (...) {
        content = noMemory();
    }
    const bool found = content.symbol != nullptr;
    if (symbol != nullptr) *symbol = found ? content.symbol : nullptr;
    *start_addr = found ? content.base_addr : 0;
    *size = found ? content.size : 0;
    return found ? 1 : 0;
}

namespace {

mcd_bool_t symbolAddr(bool is_code, const mcd_char_t* symbol, uint32_t* start_addr, uint32_t* size)
{
    if (symbol == nullptr || start_addr == nullptr || size == nullptr) return 0;
    uint32_t base = 0, last = 0;
    bool found = false;
    try {
        Mhd.start();
        const CMcdsDeviceModel::Live live(Mdm);
        found = Mdm.get_symbol_info(is_code, symbol, &base, &last, 255);
    } catch (...) {
        noMemory();
        found = false;
    }
    // The size answered is the last address minus the start.
    *start_addr = found ? base : 0;
    *size = found && last >= base ? last - base : 0;
    return found ? 1 : 0;
}

}  // namespace

ORVO_API mcd_bool_t quenta_get_code_symbol_addr(mctrl_opoint_et /*opoint_ptu*/, const mcd_char_t* symbol,
                                                uint32_t* start_addr, uint32_t* size)
{
    return symbolAddr(true, symbol, start_addr, size);
}

ORVO_API mcd_bool_t quenta_get_data_symbol_addr(mctrl_opoint_et /*opoint_ptu*/, const mcd_char_t* symbol,
                                                uint32_t* start_addr, uint32_t* size)
{
    return symbolAddr(false, symbol, start_addr, size);
}
