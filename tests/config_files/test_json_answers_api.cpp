// What pelra_load_json_file answers to some thousands of documents (json_corpus.h), through
// libpelra.so as a host loads it: the result, the text and, for a load that succeeds, the
// configuration record it leaves, against the recorded answers in json_answers_golden.txt.
// A change of the loader or its validation must keep every answer, text for text.
//
// Recording (only when the answers are meant to change):
//   ORVO_JSON_ANSWERS_RECORD=tests/config_files/json_answers_golden.txt build/test/tests/config_files/test_json_answers_api
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <set>

#include "files_api.h"
#include "hash64.h"
#include "json_corpus.h"

using namespace filetest;

namespace {

// A text as one line of the golden file: bytes other than printable ASCII as \xNN.
std::string escaped(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
        }
    }
    return out;
}

std::string hex64(uint64_t v)
{
    char b[20];
    std::snprintf(b, sizeof b, "%016" PRIx64, v);
    return b;
}

struct Answer {
    std::string doc;    // hash of the document's bytes
    std::string code;   // result code
    std::string text;   // escaped text, "-" for none
    std::string model;  // hash of the HOT record after a success, "-" after a refusal
};

Answer answer(const Pelra& p, const std::string& doc, const std::string& path)
{
    orvo_test::writeFile(path, doc);
    Answer a;
    orvo_test::Hash64 h;
    h.bytes(doc.data(), doc.size());
    a.doc = hex64(h.h);
    const orvo_return_et ret = p.load_json_file(path.c_str());
    char code[16];
    std::snprintf(code, sizeof code, "%X", static_cast<unsigned>(ret));
    a.code = code;
    a.text = p.get_error() != nullptr ? escaped(p.get_error()) : "-";
    a.model = "-";
    if (ret == ORVO_RET_SUCCESS) {
        const orvo_mcdsc_st r = p.record(ORVO_CRSV_HOT);
        orvo_test::Hash64 m;
        m.u32(r.hdr.device_type);
        m.u32(r.hdr.mcds_device);
        for (const orvo_test::Entry& e : orvo_test::entries(&r)) {
            m.u32(e.addr);
            m.u32(e.value);
        }
        a.model = hex64(m.h);
    }
    return a;
}

// A text's name in the golden file: its FNV-1a hash, so that a text that comes or goes leaves
// the names of the others as they are.
std::string textName(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    char b[12];
    std::snprintf(b, sizeof b, "T%08x", h);
    return b;
}

// The golden file: the texts by name in the order of their first answer, then one line per
// document naming its text.
std::string goldenText(const std::vector<Answer>& answers)
{
    std::set<std::string> named;
    std::string texts, lines;
    for (const Answer& a : answers) {
        const std::string name = textName(a.text);
        if (named.insert(name).second) texts += name + " " + a.text + "\n";
        lines += a.doc + " " + a.code + " " + name + " " + a.model + "\n";
    }
    return "# texts\n" + texts + "# document, result, text, record\n" + lines;
}

TEST(JsonAnswers, EveryDocumentAsRecorded)
{
    const Pelra& p = api();
    const std::vector<std::string> corpus = orvo_test::jsonCorpus(ORVO_SOURCE_DIR);
    ASSERT_GT(corpus.size(), 1000u);
    std::vector<Answer> answers;
    for (size_t i = 0; i < corpus.size(); ++i) {
        // A new file each time: rewriting one file in place makes the file system write it out.
        const std::string path = tmpPath(std::to_string(i) + ".json");
        answers.push_back(answer(p, corpus[i], path));
        std::remove(path.c_str());
    }
    const std::string now = goldenText(answers);

    if (const char* record = std::getenv("ORVO_JSON_ANSWERS_RECORD")) {
        std::ofstream(record, std::ios::binary) << now;
        GTEST_SKIP() << "recorded into " << record;
    }
    const std::string golden = orvo_test::readFile(ORVO_JSON_ANSWERS_GOLDEN_FILE);
    ASSERT_FALSE(golden.empty()) << ORVO_JSON_ANSWERS_GOLDEN_FILE;
    if (now == golden) return;
    // The first lines that differ, with the documents they answer.
    std::istringstream a(golden), b(now);
    std::string la, lb;
    int shown = 0;
    for (size_t line = 1; std::getline(a, la) && std::getline(b, lb) && shown < 10; ++line) {
        if (la == lb) continue;
        ADD_FAILURE() << "line " << line << "\n  recorded: " << la << "\n  now:      " << lb;
        ++shown;
    }
    FAIL() << "the answers differ from " << ORVO_JSON_ANSWERS_GOLDEN_FILE;
}

}  // namespace
