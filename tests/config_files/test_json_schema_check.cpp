// The library's checker of the JSON configuration schema (rules generated from the schema's
// source) against the JSON Schema validator valijson over the schema source itself: over the
// documents of json_corpus.h and some thousands of random documents with several faults at
// once, both find a document valid or both answer the same first violation, path and text for
// path and text. The loader's texts were the validator's; the checker must keep them.
#define VALIJSON_USE_EXCEPTIONS 1

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validation_results.hpp>
#include <valijson/validator.hpp>
#include <vector>

#include "file_bytes.h"
#include "json_corpus.h"
#include "mcds_configuration_schema_rules.h"
#include "mcds_json_loader.h"

namespace {

using json = nlohmann::json;

const json& schemaSource()
{
    static const json s =
        json::parse(orvo_test::readFile(std::string(ORVO_SOURCE_DIR) + "/src/mcds_tools/mcds_configuration_schema.json"));
    return s;
}

// The validator over the schema source, as the loader used it: draft-07, strict types, the
// first error's path and text.
class Reference {
public:
    Reference()
    {
        valijson::SchemaParser parser(valijson::SchemaParser::kDraft7);
        valijson::adapters::NlohmannJsonAdapter adapter(schemaSource());
        parser.populateSchema(adapter, mSchema);
    }

    bool check(const json& doc, std::string* error)
    {
        valijson::Validator validator(valijson::Validator::kStrongTypes);
        valijson::ValidationResults results;
        if (validator.validate(mSchema, valijson::adapters::NlohmannJsonAdapter(doc), &results)) return true;
        error->clear();
        if (results.begin() != results.end()) {
            for (const std::string& c : results.begin()->context) *error += c;
            *error += ": " + results.begin()->description;
        }
        return false;
    }

private:
    valijson::Schema mSchema;
};

// Whether any string of the document (member names too) is longer than the loader lets
// through to the check: the validator's pattern matcher recurses once per character.
bool holdsLongString(const json& v)
{
    if (v.is_string()) return v.get_ref<const std::string&>().size() > MCDS_JSON_MAX_PATTERN_STRING;
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key().size() > MCDS_JSON_MAX_PATTERN_STRING || holdsLongString(it.value())) return true;
    } else if (v.is_array()) {
        for (const json& e : v)
            if (holdsLongString(e)) return true;
    }
    return false;
}

// Checks one document both ways; false (with a failure naming it) when they differ.
bool sameAnswer(Reference& ref, const json& doc)
{
    std::string want, got;
    const bool valid = ref.check(doc, &want);
    const bool checked = mjs_check(MCDS_CONFIGURATION_SCHEMA, doc, &got);
    if (valid == checked && (valid || want == got)) return true;
    ADD_FAILURE() << doc.dump() << "\n  validator: " << (valid ? "valid" : want) << "\n  checker:   "
                  << (checked ? "valid" : got);
    return false;
}

// The schema source is a draft-07 document of the keywords the checker knows.
TEST(JsonSchemaCheck, SchemaSource)
{
    const json& s = schemaSource();
    EXPECT_EQ(s.at("$schema"), "http://json-schema.org/draft-07/schema#");
    EXPECT_FALSE(s.contains("$id"));
    EXPECT_EQ(s.at("definitions").at("bus_master").at("enum").size(), 36u);
    // No "format" keyword anywhere: a validator would check date formats wherever it stands.
    EXPECT_EQ(s.dump().find("\"format\""), std::string::npos);
}

TEST(JsonSchemaCheck, CorpusAsTheValidator)
{
    Reference ref;
    size_t checked = 0, differ = 0;
    for (const std::string& text : orvo_test::jsonCorpus(ORVO_SOURCE_DIR)) {
        json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded() || holdsLongString(doc)) continue;
        ++checked;
        if (!sameAnswer(ref, doc) && ++differ == 10) break;
    }
    EXPECT_GT(checked, 2000u);
}

// Values that the corpus does not bring: numbers the validator reads through their signed
// 64-bit value, fractions, a text ending in a line feed for a pattern, NUL characters.
TEST(JsonSchemaCheck, EdgeValuesAsTheValidator)
{
    Reference ref;
    const json base = json::parse(orvo_test::JSON_FULL_TC39X);
    const json values[] = {json(18446744073709551615ull),
                           json(9223372036854775808ull),
                           json(9223372036854775807ll),
                           json(-9223372036854775807ll - 1),
                           json(5.0),
                           json(-0.0),
                           json(100.5),
                           json(7.000001),
                           json(1e300),
                           json("0x1F\n"),
                           json("\n0x1F"),
                           json("0x"),
                           json("0X1F"),
                           json("0x1f1F"),
                           json(std::string("0x1\0", 4)),
                           json(std::string("CPU0\0", 5)),
                           json::array({1, 2, 3}),
                           json::array({json::object(), json::object(), json::object()})};
    std::vector<json::json_pointer> places;
    orvo_test::jsonPlaces(base, json::json_pointer(), places);
    for (const json::json_pointer& p : places) {
        for (const json& v : values) {
            json d = base;
            d.at(p) = v;
            ASSERT_TRUE(sameAnswer(ref, d));
        }
    }
    // Members of no meaning, also with bytes outside ASCII and names that sort around those
    // the schema knows.
    for (const char* name : {"", "a", "bus_master", "bus_masterx", "mode ", "\xC3\xA4", "zzz", "MODE"}) {
        json d = base;
        d["opoints"][1]["dt_config"]["trace"][name] = 1;
        ASSERT_TRUE(sameAnswer(ref, d));
    }
}

// Documents with several faults at once: which one is answered first depends on the order in
// which the rules are taken, in a schema and over its members.
TEST(JsonSchemaCheck, SeveralFaultsAsTheValidator)
{
    Reference ref;
    std::mt19937 random(20240607);
    const std::vector<json> replacements = orvo_test::jsonReplacements(true);
    size_t differ = 0;
    for (const char* text : {orvo_test::JSON_FULL_TC39X, orvo_test::JSON_FULL_TC4DX}) {
        const json base = json::parse(text);
        std::vector<json::json_pointer> places;
        orvo_test::jsonPlaces(base, json::json_pointer(), places);
        for (int n = 0; n < 2000; ++n) {
            json d = base;
            const int faults = 2 + static_cast<int>(random() % 3);
            for (int f = 0; f < faults; ++f) {
                const json::json_pointer& p = places[1 + random() % (places.size() - 1)];
                if (!d.contains(p)) continue;
                if (random() % 4 == 0) {
                    json& parent = d.at(p.parent_pointer());
                    if (parent.is_object()) parent.erase(p.back());
                    else if (parent.is_array() && !parent.empty()) parent.erase(parent.size() - 1);
                } else {
                    const json& r = replacements[random() % replacements.size()];
                    if (r.is_string() && r.get_ref<const std::string&>().size() > MCDS_JSON_MAX_PATTERN_STRING)
                        continue;
                    d.at(p) = r;
                }
            }
            if (!sameAnswer(ref, d) && ++differ == 10) return;
        }
    }
}

}  // namespace
