// JSON configuration loader of the configurator: reads a JSON document, checks it against the
// library's schema (draft-07, its rules built into the library as constant tables) and
// configures the library by calling its exported functions in a fixed order, as a host would.
//
// Order of the calls: pelra_init(device_type); pelra_set_mcx_time(TICKS); pelra_set_tg with
// TRACE_REC for RESET, OCDS_SUS, BUS_ERR; per element of "opoints": pelra_setup_opoint, then
// pelra_set_ptu_ctrl ("pt_config"), pelra_set_dtu_ctrl ("dt_config"), pelra_set_dcu; then
// pelra_set_recbuf and pelra_set_trg_delay ("general"). The first call that fails ends the
// load with its code and text; pelra_load_json_file then puts the previous model back.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "mcds_error.h"
#include "orvo_lib_configurator.h"

// The configurator functions the loader calls. The library's exports by default; a test can
// give a table of its own to record the calls.
struct mcds_json_api_st {
    orvo_return_et (*init)(uint32_t device_type);
    orvo_return_et (*set_mcx_time)(mctrl_time_et ctrl_time);
    orvo_return_et (*set_tg)(pelra_tg_type_et tg_type, mctrl_tgact_et tgact);
    orvo_return_et (*setup_opoint)(mctrl_opoint_et opoint);
    orvo_return_et (*set_ptu_ctrl)(mctrl_opoint_et opoint, const pelra_ptu_ctrl_st* ptu_ctrl);
    orvo_return_et (*set_dtu_ctrl)(mctrl_opoint_et opoint, const pelra_dtu_ctrl_st* dtu_ctrl);
    orvo_return_et (*set_dcu)(mctrl_opoint_et opoint, mctrl_dienc_et dienc);
    orvo_return_et (*set_recbuf)(const mctrl_recbuf_ctrl_st* recbuf_ctrl);
    orvo_return_et (*set_trg_delay)(const mctrl_trg_delay_ctrl_st* delay_ctrl);
    const char* (*get_error)(void);
};

// The library's exported functions.
extern const mcds_json_api_st McdsJsonApiExports;

// Bus-master names of the loader and their codes (the enumerators of mctrl_busma_et without
// their prefix, all but CANXL0). The schema offers other names in places ("CPUAll", "PPU",
// "GTM", ...); the loader refuses those with "Invalid string value: <name>".
struct mcds_json_busma_name_st {
    const char* name;
    mctrl_busma_et code;
};
extern const mcds_json_busma_name_st stringToEnumMap[36];

// Strings longer than this in the members that the schema matches against a pattern are
// refused before the schema check (no address or number text is that long).
constexpr size_t MCDS_JSON_MAX_PATTERN_STRING = 256;

// Documents larger than this (in bytes) or nested deeper than this (objects and arrays, the
// root counting as the first level) are refused before they are parsed. A real configuration
// has a few kilobytes and 7 levels; a parsed document takes up to some 40 times its size.
constexpr size_t MCDS_JSON_MAX_DOCUMENT_SIZE = 1u << 20;
constexpr size_t MCDS_JSON_MAX_DEPTH = 64;

class JsonConfiguration {
public:
    explicit JsonConfiguration(const mcds_json_api_st& api = McdsJsonApiExports);

    // Reads, checks and applies a JSON configuration file: ORVO_RET_SUCCESS, the code of a
    // configurator call that failed, or ORVO_RET_ERROR_JSON_FILE; the text is get_error().
    // Throws nothing but std::bad_alloc (memory ran short, also for opening the file).
    orvo_return_et load_configuration_file(const std::string& file_name);
    // The same for a document from a stream.
    orvo_return_et load_configuration_stream(std::istream& in);

    // The device type of the last complete load, else 0.
    uint32_t get_device_type() const { return config_loaded ? device_type : 0; }
    const std::string& get_error() const { return error_msg; }

private:
    using json = nlohmann::json;
    friend struct JsonConfigurationProbe;  // tests reach the conversions the schema guards

    // Runs a load: its failures become the result code and error_msg.
    orvo_return_et mLoadGuarded(const std::function<void()>& load);
    // Checks and applies a document's text.
    void mLoadText(const std::string& text);
    // The document's text, refused above the size limit and when the stream fails.
    std::string mReadLimited(std::istream& in) const;
    // Throws McdsError with the code and the configurator's text (null read as empty) unless the
    // code is ORVO_RET_SUCCESS.
    void mcds_error_check(orvo_return_et code);

    // Conversions of JSON values (a null pointer is an absent member).
    // Number value of the member `name`: a hexadecimal text or a number, 0 when absent. A
    // value outside 32 bits (unsigned, or signed for the data comparisons) is refused with
    // McdsError "Value of "<name>" does not fit in 32 bits".
    uint32_t get_value(const json* v, const char* name) const;
    // The low bits (mask) of a number member whose field is narrower than 32 bits.
    uint32_t get_field(const json* v, const char* name, uint32_t mask) const;
    mctrl_opoint_et get_opoint(const std::string& s) const;
    mctrl_dienc_et get_dcu(const std::string& s) const;
    mctrl_tgact_et get_trigger_mode(bool status) const;
    mctrl_statecdtn_et get_state_condition(const json* v) const;
    mctrl_acctp_et get_dtu_trig_accept(const std::string& s) const;
    mctrl_range_et get_range_type(const std::string& s) const;
    mctrl_data_range_st get_data_range(const json* v) const;
    mctrl_addr_range_st get_mcds_addr_range(const json* v) const;
    void get_mcds_addr_ranges(const json* v, mctrl_addr_range_st* ranges, size_t num_ranges) const;
    // A hexadecimal address text (size 0); false for a text that is no number.
    bool symbol_2_address(const std::string& s, const char* name, uint32_t* addr, uint32_t* size) const;
    mctrl_obdtm_et get_mcds_dtu_trace_mode(const std::string& s) const;
    mctrl_pobptm_et get_mcds_ptu_trace_mode(const std::string& s) const;
    mctrl_busma_et get_mcds_dtu_busma(const std::string& s) const;
    int16_t get_mcds_dtu_busma_sub(const json& trace) const;
    int16_t get_mcds_dtu_busma_sub_cpu(const std::string& s) const;
    mctrl_recbuf_et get_recbuf(const std::string& s) const;
    mctrl_tritra_et get_tritra(const json* v) const;
    mctrl_recbuf_mem_type_et get_memtype(const std::string& s) const;
    mctrl_delayed_trg_et get_mctrl_delay(const json* v) const;
    void get_ptu_config(mctrl_opoint_et opoint, const json& pt_config);
    void get_dtu_config(mctrl_opoint_et opoint, const json& dt_config);
    void configure_buffer(const json& general);

    std::string error_msg;
    bool elf_file_loaded;
    bool config_loaded;
    uint32_t device_type;
    const mcds_json_api_st& mApi;
};
