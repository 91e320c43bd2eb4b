// Checker of a JSON document against a schema given as constant rule tables, written by
// tools/gen_json_schema_rules.py from the schema's source at build time. It answers the first
// violation with its path and text ("<root>[general]: Missing required property 'rec_buf'."),
// as the JSON Schema validator whose texts the loader has always given (strict types: an
// integer is a number the parser read without fraction or exponent). Nothing is built for a
// check: the tables are constants, and only the text of a violation takes memory.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

enum mjs_kind_et : uint8_t {
    MJS_ALL_OF,      // a: first schema in lists, b: their number
    MJS_ANY_OF,      // as MJS_ALL_OF
    MJS_ENUM,        // a: first string in names, b: their number
    MJS_ITEMS,       // a: schema of every element
    MJS_IF,          // a: the condition, b: schema then, c: schema else (MJS_NO_SCHEMA: none)
    MJS_MAXIMUM,     // number; a: its text
    MJS_MAX_ITEMS,   // number; a: its text
    MJS_MINIMUM,     // number; a: its text
    MJS_MIN_ITEMS,   // number; a: its text
    MJS_NOT,         // a: the schema a value must not meet
    MJS_ONE_OF,      // as MJS_ALL_OF
    MJS_PATTERN,     // a: the pattern
    MJS_PROPERTIES,  // a: first in properties (sorted by name), b: their number; flags 1: no others
    MJS_REQUIRED,    // a: first name in names (sorted), b: their number
    MJS_TYPE,        // flags: the types a value may have
};

enum : uint8_t {
    MJS_TYPE_ARRAY = 1,
    MJS_TYPE_BOOLEAN = 2,
    MJS_TYPE_INTEGER = 4,
    MJS_TYPE_NULL = 8,
    MJS_TYPE_NUMBER = 16,
    MJS_TYPE_OBJECT = 32,
    MJS_TYPE_STRING = 64,
};

constexpr uint16_t MJS_NO_SCHEMA = 0xFFFF;

struct mjs_schema_st {
    uint16_t first_rule;
    uint16_t num_rules;
};

struct mjs_rule_st {
    mjs_kind_et kind;
    uint8_t flags;
    uint16_t a;
    uint16_t b;
    uint16_t c;
    double number;
};

struct mjs_property_st {
    const char* name;
    uint16_t schema;
};

// A pattern: its items in order, the whole string matched from its start to its end.
struct mjs_pattern_st {
    uint16_t first_item;
    uint16_t num_items;
};

// One item of a pattern: the bytes it takes (bit b of word b / 32), at least `min` times (0 or
// 1), at most once or without bound.
struct mjs_pattern_item_st {
    uint32_t set[8];
    uint8_t min;
    bool unbounded;
};

// The tables of a schema; schema 0 is the root.
struct mjs_tables_st {
    const mjs_schema_st* schemas;
    const mjs_rule_st* rules;
    const uint16_t* lists;
    const char* const* names;
    const mjs_property_st* properties;
    const mjs_pattern_st* patterns;
    const mjs_pattern_item_st* pattern_items;
    const char* const* texts;
};

// Whether the document meets the schema; when it does not, the first violation's path and text
// go to *error. Throws std::bad_alloc when the text finds no memory.
bool mjs_check(const mjs_tables_st& tables, const nlohmann::json& doc, std::string* error);
