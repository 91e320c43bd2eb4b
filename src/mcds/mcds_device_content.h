// What lies at a target address: the record that code and symbol sources and the device
// model answer address questions with.
#pragma once

#include <cstdint>

// Bits of mdm_content_st::type.
enum mdm_content_type_et : uint8_t {
    MDM_CONT_ERROR = 0,        // nothing is known at the address
    MDM_CONT_EXISTS = 1,       // a name is known: a symbol, a memory range or a register
    MDM_CONT_VALID_VALUE = 2,  // code bytes were delivered
    MDM_CONT_KNOWN_TYPE = 4,   // the name is a program symbol (function or data object)
    MDM_CONT_EX_KN = 5,
    MDM_CONT_EX_VA_KN = 7,
};

struct mdm_content_st {
    uint32_t base_addr;  // start of the named thing
    uint32_t size;       // a symbol's bytes; a range's last address minus its first; 0 for a register
    uint8_t type;        // mdm_content_type_et bits
    const char* symbol;  // the name, owned by its holder (source, range table, register names), or null
};
