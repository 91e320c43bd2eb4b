// Checker of JSON documents against constant rule tables.
#include "mcds_json_schema.h"

#include <algorithm>
#include <cstring>
#include <string_view>

using json = nlohmann::json;

namespace {

// The rules of a schema are taken in their order, and a value's first violation is the one
// answered: a rule over other schemas answers what their first violation says (for anyOf
// and oneOf the first alternative's, when none fits), so a check stops at the first rule
// that fails. The path and text are made only where a violation is answered (record set).
class Checker {
public:
    Checker(const mjs_tables_st& t, std::string& path) : mT(t), mPath(path) {}

    // Whether v meets schema s; when it does not and `error` is given, the violation's path
    // and text go there.
    bool meets(uint16_t s, const json& v, std::string* error)
    {
        const mjs_schema_st& schema = mT.schemas[s];
        for (uint16_t i = 0; i < schema.num_rules; ++i)
            if (!rule(mT.rules[schema.first_rule + i], v, error)) return false;
        return true;
    }

private:
    // The path grows by one step ("[name]", "[3]") for a member or an element, while error
    // texts are wanted.
    class Step {
    public:
        Step(Checker& c, const std::string* error, const char* name, size_t len) : mC(c), mLen(c.mPath.size())
        {
            if (error == nullptr) return;
            c.mPath += '[';
            c.mPath.append(name, len);
            c.mPath += ']';
        }
        ~Step() { mC.mPath.resize(mLen); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        Checker& mC;
        size_t mLen;
    };

    // A violation: false, with the path and the text's pieces in *error when it is given.
    bool fail(std::string* error, std::string_view text, std::string_view more = {}, std::string_view tail = {})
    {
        if (error == nullptr) return false;
        *error = mPath;
        *error += ": ";
        *error += text;
        *error += more;
        *error += tail;
        return false;
    }

    // A number as the validator compares it: a float as it is, an integer through its signed
    // 64-bit value (an unsigned one above that range counts as the negative number of the
    // same bits).
    static double asDouble(const json& v)
    {
        if (v.is_number_float()) return v.get<double>();
        return static_cast<double>(v.get<int64_t>());
    }

    static bool hasType(const json& v, uint8_t types)
    {
        return ((types & MJS_TYPE_ARRAY) && v.is_array()) || ((types & MJS_TYPE_BOOLEAN) && v.is_boolean()) ||
               ((types & MJS_TYPE_INTEGER) && v.is_number_integer()) || ((types & MJS_TYPE_NULL) && v.is_null()) ||
               ((types & MJS_TYPE_NUMBER) && v.is_number()) || ((types & MJS_TYPE_OBJECT) && v.is_object()) ||
               ((types & MJS_TYPE_STRING) && v.is_string());
    }

    bool matches(const mjs_pattern_st& p, const std::string& s) const
    {
        return matchFrom(mT.pattern_items + p.first_item, p.num_items, reinterpret_cast<const unsigned char*>(s.data()),
                         s.size());
    }

    // Whether the items match the bytes whole. At most one item of a pattern is unbounded
    // (the generator checks it), so the tries stay linear in the length.
    static bool matchFrom(const mjs_pattern_item_st* items, size_t n, const unsigned char* s, size_t len)
    {
        if (n == 0) return len == 0;
        const mjs_pattern_item_st& it = items[0];
        const size_t cap = it.unbounded ? len : std::min<size_t>(len, 1);
        size_t k = 0;
        while (k < cap && (it.set[s[k] / 32] >> (s[k] % 32) & 1u) != 0) ++k;
        for (size_t take = k + 1; take-- > it.min;)
            if (matchFrom(items + 1, n - 1, s + take, len - take)) return true;
        return false;
    }

    // The first alternative's violation, or the validator's text for an alternative that
    // failed without one.
    bool failAlternative(std::string* error, std::string& first, bool any_first)
    {
        if (error == nullptr) return false;
        if (any_first) *error = std::move(first);
        else fail(error, "Failed to validate against child schema #0.");
        return false;
    }

    bool rule(const mjs_rule_st& r, const json& v, std::string* error)
    {
        switch (r.kind) {
        case MJS_ALL_OF:
            for (uint16_t i = 0; i < r.b; ++i) {
                if (meets(mT.lists[r.a + i], v, error)) continue;
                if (error != nullptr && error->empty())
                    return fail(error, "Failed to validate against child schema #", std::to_string(i), ".");
                return false;
            }
            return true;
        case MJS_ANY_OF: {
            std::string first;
            for (uint16_t i = 0; i < r.b; ++i) {
                std::string e;
                if (meets(mT.lists[r.a + i], v, error != nullptr ? &e : nullptr)) return true;
                if (i == 0) first = std::move(e);
            }
            return failAlternative(error, first, !first.empty());
        }
        case MJS_ONE_OF: {
            std::string first;
            unsigned fits = 0;
            for (uint16_t i = 0; i < r.b && fits < 2; ++i) {
                std::string e;
                if (meets(mT.lists[r.a + i], v, error != nullptr && i == 0 ? &e : nullptr)) ++fits;
                else if (i == 0) first = std::move(e);
            }
            if (fits == 1) return true;
            if (fits > 1) return fail(error, "Failed to validate against exactly one child schema.");
            return failAlternative(error, first, !first.empty());
        }
        case MJS_ENUM:
            if (v.is_string()) {
                const std::string& s = v.get_ref<const std::string&>();
                for (uint16_t i = 0; i < r.b; ++i)
                    if (s == mT.names[r.a + i]) return true;
            }
            return fail(error, "Failed to match against any enum values.");
        case MJS_ITEMS:
            if (!v.is_array()) return true;
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string index = error != nullptr ? std::to_string(i) : std::string();
                const Step step(*this, error, index.data(), index.size());
                if (!meets(r.a, v[i], error)) return false;
            }
            return true;
        case MJS_IF: {
            const uint16_t then_else = meets(r.a, v, nullptr) ? r.b : r.c;
            return then_else == MJS_NO_SCHEMA || meets(then_else, v, error);
        }
        case MJS_MAXIMUM:
            if (!v.is_number() || !(asDouble(v) > r.number)) return true;
            return fail(error, "Expected number less than or equal to ", mT.texts[r.a]);
        case MJS_MINIMUM:
            if (!v.is_number() || !(asDouble(v) < r.number)) return true;
            return fail(error, "Expected number greater than or equal to ", mT.texts[r.a]);
        case MJS_MAX_ITEMS:
            if (!v.is_array() || static_cast<double>(v.size()) <= r.number) return true;
            return fail(error, "Array should contain no more than ", mT.texts[r.a], " elements.");
        case MJS_MIN_ITEMS:
            if (!v.is_array() || static_cast<double>(v.size()) >= r.number) return true;
            return fail(error, "Array should contain no fewer than ", mT.texts[r.a], " elements.");
        case MJS_NOT:
            if (!meets(r.a, v, nullptr)) return true;
            return fail(error, "Target should not validate against schema specified in 'not' constraint.");
        case MJS_PATTERN:
            if (!v.is_string() || matches(mT.patterns[r.a], v.get_ref<const std::string&>())) return true;
            return fail(error, "Failed to match regex specified by 'pattern' constraint.");
        case MJS_PROPERTIES:
            return properties(r, v, error);
        case MJS_REQUIRED:
            if (!v.is_object()) return true;
            for (uint16_t i = 0; i < r.b; ++i)
                if (v.find(mT.names[r.a + i]) == v.end())
                    return fail(error, "Missing required property '", mT.names[r.a + i], "'.");
            return true;
        case MJS_TYPE:
            if (hasType(v, r.flags)) return true;
            return fail(error, "Value type not permitted by 'type' constraint.");
        }
        return true;
    }

    bool properties(const mjs_rule_st& r, const json& v, std::string* error)
    {
        if (!v.is_object()) return true;
        const mjs_property_st* first = mT.properties + r.a;
        const mjs_property_st* last = first + r.b;
        for (const mjs_property_st* p = first; p != last; ++p) {
            const auto it = v.find(p->name);
            if (it == v.end()) continue;
            const Step step(*this, error, p->name, std::strlen(p->name));
            if (!meets(p->schema, *it, error)) return false;
        }
        if ((r.flags & 1) == 0) return true;
        // A member the properties do not name (the first in the object's order).
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            const bool named = std::binary_search(first, last, key, [](const auto& a, const auto& b) {
                return nameOf(a).compare(nameOf(b)) < 0;
            });
            if (!named)
                return fail(error,
                            "Object contains a property that could not be validated using 'properties' or "
                            "'additionalProperties' constraints: '",
                            key, "'.");
        }
        return true;
    }

    static std::string_view nameOf(const mjs_property_st& p) { return p.name; }
    static std::string_view nameOf(const std::string& s) { return s; }

    const mjs_tables_st& mT;
    std::string& mPath;
};

}  // namespace

bool mjs_check(const mjs_tables_st& tables, const json& doc, std::string* error)
{
    if (error != nullptr) error->clear();
    std::string path = "<root>";
    Checker c(tables, path);
    return c.meets(0, doc, error);
}
