#!/usr/bin/env python3
"""Turns the JSON configuration schema into the constant rule tables of the library's checker.

usage: gen_json_schema_rules.py SCHEMA OUTPUT SYMBOL

The header defines `SYMBOL`, an mjs_tables_st (src/mcds_tools/mcds_json_schema.h) over
constant arrays: nothing is built or allocated when the library loads or checks a document.

Every schema becomes a list of rules in the order in which the checker takes them (the order
of the validator the loader's texts come from): allOf, anyOf, enum, items, if/then/else,
maximum, maxItems, minimum, minItems, not, oneOf, pattern, properties with
additionalProperties, required, type. The names of "properties" and "required" are sorted.
A "$ref" to "#/definitions/..." shares the schema it names (siblings of "$ref" count for
nothing). "$schema", "title", "description", "default", "definitions", "examples" and
"$comment" are notes. Any other keyword, a remote reference, an enum of other than strings or
a pattern outside the subset below stops the build, so that the checker never answers for a
rule it does not know.

Patterns: "^" ITEM... "$", an item being a literal character (a letter, a digit, "_", "-", or
an escaped punctuation character) or a class "[...]" of characters and ranges, each
optionally followed by "+", "*" or "?"; at most one item without bound.
"""
import json
import os
import sys

NOTES = {"$schema", "title", "description", "default", "definitions", "examples", "$comment"}
ORDER = ["allOf", "anyOf", "enum", "items", "if", "maximum", "maxItems", "minimum", "minItems", "not",
         "oneOf", "pattern", "properties", "required", "type"]
KNOWN = set(ORDER) | {"then", "else", "additionalProperties", "$ref"}
KINDS = {"allOf": "MJS_ALL_OF", "anyOf": "MJS_ANY_OF", "enum": "MJS_ENUM", "items": "MJS_ITEMS",
         "if": "MJS_IF", "maximum": "MJS_MAXIMUM", "maxItems": "MJS_MAX_ITEMS", "minimum": "MJS_MINIMUM",
         "minItems": "MJS_MIN_ITEMS", "not": "MJS_NOT", "oneOf": "MJS_ONE_OF", "pattern": "MJS_PATTERN",
         "properties": "MJS_PROPERTIES", "required": "MJS_REQUIRED", "type": "MJS_TYPE"}
TYPES = {"array": "MJS_TYPE_ARRAY", "boolean": "MJS_TYPE_BOOLEAN", "integer": "MJS_TYPE_INTEGER",
         "null": "MJS_TYPE_NULL", "number": "MJS_TYPE_NUMBER", "object": "MJS_TYPE_OBJECT",
         "string": "MJS_TYPE_STRING"}
NONE = 0xFFFF


class Failure(Exception):
    pass


class Tables:
    def __init__(self, root):
        self.root = root
        self.schemas = []       # (first rule, number of rules)
        self.rules = []         # (kind, flags, a, b, c, number text)
        self.lists = []         # schema numbers of allOf/anyOf/oneOf
        self.names = []         # strings of enum and required
        self.properties = []    # (name, schema)
        self.patterns = []      # (first item, number of items)
        self.items = []         # (byte set as 8 words, minimum, unbounded)
        self.texts = []         # the numbers of the texts, as the texts print them
        self.by_node = {}       # id of a schema node: its number

    def schema(self, node, path):
        node = self.resolve(node, path)
        key = id(node)
        if key in self.by_node:
            return self.by_node[key]
        if not isinstance(node, dict):
            raise Failure("%s: a schema is an object" % path)
        number = len(self.schemas)
        self.by_node[key] = number
        self.schemas.append(None)
        rules = []
        for word in node:
            if word not in KNOWN and word not in NOTES:
                raise Failure("%s: keyword \"%s\" is not known to the checker" % (path, word))
        if ("then" in node or "else" in node) and "if" not in node:
            raise Failure("%s: \"then\" or \"else\" without \"if\"" % path)
        if "additionalProperties" in node and "properties" not in node:
            raise Failure("%s: \"additionalProperties\" without \"properties\"" % path)
        for word in ORDER:
            if word in node:
                rules.append(self.rule(word, node, "%s/%s" % (path, word)))
        first = len(self.rules)
        self.rules.extend(rules)
        self.schemas[number] = (first, len(rules))
        return number

    def resolve(self, node, path):
        seen = 0
        while isinstance(node, dict) and "$ref" in node:
            ref = node["$ref"]
            if not isinstance(ref, str) or not ref.startswith("#/"):
                raise Failure("%s: only references into the schema itself are known" % path)
            target = self.root
            for part in ref[2:].split("/"):
                part = part.replace("~1", "/").replace("~0", "~")
                if not isinstance(target, dict) or part not in target:
                    raise Failure("%s: reference %s names nothing" % (path, ref))
                target = target[part]
            node = target
            seen += 1
            if seen > 32:
                raise Failure("%s: references that never end" % path)
        return node

    def schema_list(self, nodes, path):
        if not isinstance(nodes, list) or not nodes:
            raise Failure("%s: a list of schemas" % path)
        numbers = [self.schema(n, "%s/%d" % (path, i)) for i, n in enumerate(nodes)]
        first = len(self.lists)
        self.lists.extend(numbers)
        return first, len(numbers)

    def name_list(self, values, path, sort):
        if not isinstance(values, list) or not all(isinstance(v, str) and "\0" not in v for v in values):
            raise Failure("%s: a list of strings without NUL" % path)
        if sort:
            # The names as a sorted set, compared byte by byte.
            values = sorted(set(values), key=lambda s: s.encode("utf-8"))
        first = len(self.names)
        self.names.extend(values)
        return first, len(values)

    def number(self, value, path, whole):
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise Failure("%s: a number" % path)
        if whole and (not float(value).is_integer() or value < 0):
            raise Failure("%s: a count" % path)
        return value

    def rule(self, word, node, path):
        kind = KINDS[word]
        value = node[word]
        flags, a, b, c, number = 0, 0, 0, 0, 0.0
        if word in ("allOf", "anyOf", "oneOf"):
            a, b = self.schema_list(value, path)
        elif word == "enum":
            a, b = self.name_list(value, path, False)
        elif word == "required":
            a, b = self.name_list(value, path, True)
        elif word in ("items", "not"):
            if isinstance(value, list):
                raise Failure("%s: only one schema for every item" % path)
            a = self.schema(value, path)
        elif word == "if":
            a = self.schema(value, path)
            b = self.schema(node["then"], path + "/../then") if "then" in node else NONE
            c = self.schema(node["else"], path + "/../else") if "else" in node else NONE
        elif word in ("maximum", "minimum"):
            number = float(self.number(value, path, False))
            # The text prints the bound as C's "%f" does.
            a = self.text("%f" % number)
        elif word in ("maxItems", "minItems"):
            number = float(self.number(value, path, True))
            a = self.text("%d" % int(value))
        elif word == "pattern":
            a = self.pattern(value, path)
        elif word == "properties":
            if not isinstance(value, dict):
                raise Failure("%s: an object of schemas" % path)
            names = sorted(value, key=lambda s: s.encode("utf-8"))
            if any("\0" in n for n in names):
                raise Failure("%s: a property name without NUL" % path)
            entries = [(n, self.schema(value[n], "%s/%s" % (path, n))) for n in names]
            a = len(self.properties)  # behind the properties of the schemas just made
            self.properties.extend(entries)
            b = len(entries)
            extra = node.get("additionalProperties", True)
            if extra is False:
                flags = 1
            elif extra is not True:
                raise Failure("%s: only true or false for additionalProperties" % path)
        elif word == "type":
            names = value if isinstance(value, list) else [value]
            if not names or not all(isinstance(n, str) and n in TYPES for n in names):
                raise Failure("%s: type names" % path)
            flags = " | ".join(sorted({TYPES[n] for n in names}))
        return (kind, flags, a, b, c, number)

    def text(self, s):
        if s not in self.texts:
            self.texts.append(s)
        return self.texts.index(s)

    def pattern(self, text, path):
        if not isinstance(text, str) or not text.startswith("^") or not text.endswith("$") or text.endswith("\\$"):
            raise Failure("%s: a pattern from ^ to $" % path)
        body = text[1:-1]
        items = []
        i = 0
        while i < len(body):
            ch = body[i]
            if ch == "[":
                end = body.find("]", i + 1)
                if end < 0:
                    raise Failure("%s: class without ]" % path)
                chars = set()
                inner = body[i + 1:end]
                if not inner or inner.startswith("^"):
                    raise Failure("%s: only plain classes" % path)
                j = 0
                while j < len(inner):
                    if j + 2 < len(inner) and inner[j + 1] == "-":
                        lo, hi = ord(inner[j]), ord(inner[j + 2])
                        if lo > hi:
                            raise Failure("%s: range backwards" % path)
                        chars.update(range(lo, hi + 1))
                        j += 3
                    elif inner[j] == "\\":
                        raise Failure("%s: no escapes in classes" % path)
                    else:
                        chars.add(ord(inner[j]))
                        j += 1
                i = end + 1
            elif ch == "\\":
                if i + 1 >= len(body) or body[i + 1].isalnum():
                    raise Failure("%s: only escaped punctuation" % path)
                chars = {ord(body[i + 1])}
                i += 2
            elif ch.isalnum() or ch in "_-":
                chars = {ord(ch)}
                i += 1
            else:
                raise Failure("%s: \"%s\" is outside the patterns the checker knows" % (path, ch))
            if any(c > 127 for c in chars):
                raise Failure("%s: ASCII characters only" % path)
            low, unbounded = 1, False
            if i < len(body) and body[i] in "+*?":
                low = 0 if body[i] in "*?" else 1
                unbounded = body[i] in "+*"
                i += 1
            words = [0] * 8
            for cc in chars:
                words[cc // 32] |= 1 << (cc % 32)
            items.append((words, low, unbounded))
        if sum(1 for _, _, unbounded in items if unbounded) > 1:
            # One unbounded item keeps the checker's tries linear in the length of a string.
            raise Failure("%s: at most one item without bound" % path)
        first = len(self.items)
        self.items.extend(items)
        self.patterns.append((first, len(items)))
        return len(self.patterns) - 1


def c_string(s):
    out = '"'
    for byte in s.encode("utf-8"):
        ch = chr(byte)
        if ch in '"\\':
            out += "\\" + ch
        elif 0x20 <= byte < 0x7F:
            out += ch
        else:
            out += "\\%03o" % byte
    return out + '"'


def main():
    if len(sys.argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    src, out, symbol = sys.argv[1:]
    with open(src, encoding="utf-8") as f:
        root = json.load(f)
    t = Tables(root)
    try:
        if t.schema(root, "#") != 0:
            raise Failure("#: the root schema comes first")
        if len(t.rules) >= NONE or len(t.schemas) >= NONE:
            raise Failure("#: too many rules")
    except Failure as e:
        sys.stderr.write("gen_json_schema_rules: %s: %s\n" % (src, e))
        return 1

    p = "%s_" % symbol
    lines = ["// Generated from %s by tools/gen_json_schema_rules.py; do not edit." % os.path.basename(src),
             "#pragma once", "", '#include "mcds_json_schema.h"', ""]
    lines.append("inline constexpr mjs_schema_st %sschemas[] = {" % p)
    lines += ["    {%d, %d}," % s for s in t.schemas]
    lines.append("};")
    lines.append("inline constexpr mjs_rule_st %srules[] = {" % p)
    for kind, flags, a, b, c, number in t.rules:
        lines.append("    {%s, %s, %d, %d, %d, %r}," % (kind, flags if flags else 0, a, b, c, number))
    lines.append("};")
    lines.append("inline constexpr uint16_t %slists[] = {%s};" % (p, ", ".join(str(n) for n in t.lists) or "0"))
    lines.append("inline constexpr const char* %snames[] = {" % p)
    lines += ["    %s," % c_string(n) for n in t.names] or ['    "",']
    lines.append("};")
    lines.append("inline constexpr mjs_property_st %sproperties[] = {" % p)
    lines += ["    {%s, %d}," % (c_string(n), s) for n, s in t.properties] or ['    {"", 0},']
    lines.append("};")
    lines.append("inline constexpr mjs_pattern_st %spatterns[] = {" % p)
    lines += ["    {%d, %d}," % x for x in t.patterns] or ["    {0, 0},"]
    lines.append("};")
    lines.append("inline constexpr mjs_pattern_item_st %spattern_items[] = {" % p)
    for words, low, unbounded in t.items:
        lines.append("    {{%s}, %d, %s}," % (", ".join("0x%08Xu" % w for w in words), low,
                                             "true" if unbounded else "false"))
    if not t.items:
        lines.append("    {{0, 0, 0, 0, 0, 0, 0, 0}, 0, false},")
    lines.append("};")
    lines.append("inline constexpr const char* %stexts[] = {" % p)
    lines += ["    %s," % c_string(s) for s in t.texts] or ['    "",']
    lines.append("};")
    lines.append("inline constexpr mjs_tables_st %s = {%sschemas, %srules, %slists, %snames, %sproperties, "
                 "%spatterns, %spattern_items, %stexts};" % ((symbol,) + (p,) * 8))
    text = "\n".join(lines) + "\n"
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp = out + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
