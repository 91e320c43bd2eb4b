// Documents for the tests of the JSON configuration loader: the shipped example, the text
// seeds of the loader's fuzz target, the example damaged as text, and variants of three whole
// configurations in which one member at a time is dropped, replaced by a value of another
// type or of another member's names, or joined by a member of no meaning. The same sources give
// the same documents in the same order on every machine.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "file_bytes.h"

namespace orvo_test {

// A configuration with every member the schema knows, for a TC39x: program trace with a trigger
// and two ranges, data trace of a DMA channel with a data trigger, the bus point excluding a
// CPU's sub-channel, a FIFO in RAM with a delayed trigger.
inline const char* const JSON_FULL_TC39X = R"({
  "device_type": "0x20205083",
  "opoints": [
    {"opoint": "CPU0",
     "pt_config": {
       "trigger": {"status": true, "state": "STATE_IN",
                   "range": {"in_range": true, "start": "0x80000000", "end": "0x80000100"}},
       "trace": {"mode": "FLOW", "state": "STATE_OO",
                 "ranges": [{"in_range": true, "start": "0x80000000", "end": "0x8000FFFF"},
                            {"in_range": false, "start": 2147483648}]}},
     "dcu": "ENABLED"},
    {"opoint": "CPU1",
     "dt_config": {
       "trace": {"mode": "ADRW", "state": "STATE_IN",
                 "ranges": [{"in_range": true, "start": "0x70000000", "end": "0x70000FFF"}],
                 "bus_master": "DMA0", "dma_channel": 3},
       "trigger": {"range": {"in_range": true, "start": "0x70001000"}, "accept": "R", "status": false,
                   "state": "STATE_NOCO",
                   "data_range": {"range_type": "IN", "start": -26, "end": 199, "mask": "0xFFFF",
                                  "unsigned": false}}},
     "dcu": "DISABLED"},
    {"opoint": "SPB",
     "dt_config": {"trace": {"mode": "A_RW", "exclude_bus_master": "CPU2", "cpu_subchannel": "DMI"}}}
  ],
  "general": {"rec_buf": "FIFO_IFTG", "mem": "RAM", "offset": "0x10", "address": "0xB0000000", "size": 64,
              "delayed_trigger": {"type": "CNT", "value": 5}}
})";

// A third-generation configuration (TC4Dx): virtual machine and PRS of the data trace, a
// circular trace buffer with its trigger position.
inline const char* const JSON_FULL_TC4DX = R"({
  "device_type": "0x00225083",
  "opoints": [
    {"opoint": "CPU2", "pt_config": {"trace": {"mode": "INSTR"}}},
    {"opoint": "CPU3",
     "dt_config": {"trace": {"mode": "AD_W", "ranges": [{"in_range": true, "start": 1879048192, "end": 1879052287}],
                             "bus_master": "CPU3", "cpu_subchannel": "PMI", "vm": 5, "prs": 2},
                   "trigger": {"range": {"in_range": false, "start": "0x70000000", "end": "0x7000FFFF"},
                               "accept": "ALL"}},
     "dcu": "COMPLEX"}
  ],
  "general": {"rec_buf": "CIRCULAR", "tritra": 30, "mem": "TBUF", "size": 16}
})";

// Values put in place of a member: every type, the edges of the numbers, hexadecimal texts
// (one longer than the loader takes for a pattern), and names the schema gives other members.
inline std::vector<nlohmann::json> jsonReplacements(bool with_names)
{
    using json = nlohmann::json;
    std::vector<json> v = {json(nullptr), json(true), json(0), json(-1), json(8), json(4294967296ull), json(1.5),
                           json(""), json("x"), json("0x1F"), json("0x" + std::string(300, '0')),
                           json::array(), json::object()};
    if (with_names)
        for (const char* n : {"CPU0", "SPB", "FLOW", "ADRW", "STATE_IN", "W", "CIRCULAR", "TCM", "CLK", "DMA0", "DMI",
                              "DISABLED", "CPUAll", "GTM0", "IN"})
            v.emplace_back(n);
    return v;
}

// The places of every value of a document, its root first, then each value before what it holds.
inline void jsonPlaces(const nlohmann::json& v, const nlohmann::json::json_pointer& at,
                       std::vector<nlohmann::json::json_pointer>& out)
{
    out.push_back(at);
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) jsonPlaces(it.value(), at / it.key(), out);
    } else if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i) jsonPlaces(v[i], at / i, out);
    }
}

// The variants of one document: for each of its values in turn, the value dropped (a member or
// an element), replaced, and, for an object, joined by a member the schema does not know.
inline std::vector<std::string> jsonVariants(const std::string& text)
{
    using json = nlohmann::json;
    const json base = json::parse(text);
    std::vector<json::json_pointer> places;
    jsonPlaces(base, json::json_pointer(), places);
    std::vector<std::string> out;
    for (const json::json_pointer& p : places) {
        const json& value = base.at(p);
        if (!p.empty()) {
            json d = base;
            json& parent = d.at(p.parent_pointer());
            if (parent.is_object())
                parent.erase(p.back());
            else
                parent.erase(static_cast<size_t>(std::stoul(p.back())));
            out.push_back(d.dump());
        }
        for (const json& r : jsonReplacements(value.is_string())) {
            json d = base;
            d.at(p) = r;
            out.push_back(d.dump());
        }
        if (value.is_object()) {
            json d = base;
            d.at(p)["extra"] = 1;
            out.push_back(d.dump());
        }
    }
    return out;
}

// The example damaged as text: cut at every seventh byte, a NUL byte at places and behind the
// document, other bytes around it, its nesting too deep, its size too large.
inline std::vector<std::string> jsonTextDamage(const std::string& example)
{
    std::vector<std::string> out;
    for (size_t n = 0; n < example.size(); n += 7) out.push_back(example.substr(0, n));
    for (size_t at : {size_t{0}, size_t{1}, size_t{20}, example.size() / 2, example.size() - 2, example.size()}) {
        std::string s = example;
        s.insert(at, 1, '\0');
        out.push_back(s);
    }
    out.push_back(example + std::string("\0 this is not json {{{", 22));
    out.push_back(example + std::string(1, '\0'));
    out.push_back("\xEF\xBB\xBF" + example);
    out.push_back("/* a comment */" + example);
    out.push_back(example + ",");
    out.push_back(example + "{}");
    out.push_back(example + "\n\n   \t\r\n");
    out.push_back(std::string(70, '[') + std::string(70, ']'));
    out.push_back(std::string(64, '[') + std::string(64, ']'));
    out.push_back(std::string(65, '[') + std::string(65, ']'));
    out.push_back("{\"a\": \"" + std::string(70, '[') + "\"}");
    out.push_back(example + std::string(1u << 20, ' '));
    std::string bad_utf8 = example;
    bad_utf8.replace(bad_utf8.find("CIRCULAR"), 8, "CIRC\xC3\x28LAR");
    out.push_back(bad_utf8);
    std::string escaped_nul = example;
    escaped_nul.replace(escaped_nul.find("CIRCULAR"), 8, "CIRC\\u0000ULAR");
    out.push_back(escaped_nul);
    std::string dup = example;
    dup.insert(dup.find("\"general\""), "\"general\": 5, ");
    out.push_back(dup);
    for (const char* s : {"", " ", "null", "[]", "{}", "1", "\"text\"", "{\"device_type\": \"0x20205083\"}"})
        out.push_back(s);
    return out;
}

// The text seeds of the loader's fuzz target (those whose first byte makes the whole input the
// document), in the order of their names.
inline std::vector<std::string> jsonFuzzSeeds(const std::string& source_dir)
{
    const std::string dir = source_dir + "/fuzz/seeds/fuzz_json_loader";
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    for (const std::string& n : names) {
        std::string bytes = readFile(dir + "/" + n);
        const unsigned char first = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
        if (first < 0x80 || first == 0xEF) out.push_back(std::move(bytes));
    }
    return out;
}

// The whole corpus.
inline std::vector<std::string> jsonCorpus(const std::string& source_dir)
{
    const std::string example = readFile(source_dir + "/examples/tc39x_trace.json");
    std::vector<std::string> out = {example};
    for (const std::string& base : {example, std::string(JSON_FULL_TC39X), std::string(JSON_FULL_TC4DX)}) {
        out.push_back(base);
        for (std::string& v : jsonVariants(base)) out.push_back(std::move(v));
    }
    for (std::string& v : jsonTextDamage(example)) out.push_back(std::move(v));
    for (std::string& v : jsonFuzzSeeds(source_dir)) out.push_back(std::move(v));
    return out;
}

}  // namespace orvo_test
