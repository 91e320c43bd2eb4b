// The packaged decoder's text functions: the TAB export of the decoded messages (a line per
// listing line, the raw view behind the last one, indexes from the trigger message, files of a
// range of messages) and the range checks of shown-message indexes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "msg_texts_trace.h"
#include "orvo_lib_decoder_internal.h"

namespace {

std::vector<std::string> split(const std::string& s, char c)
{
    std::vector<std::string> v;
    std::string cur;
    for (char x : s) {
        if (x == c) {
            v.push_back(cur);
            cur.clear();
        } else {
            cur += x;
        }
    }
    v.push_back(cur);
    return v;
}

std::string readFile(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(TabExport, LinesOfAMessageAndFiles)
{
    txtrace::Decoding d;
    ASSERT_TRUE(d.run(200, ORVO_TEST_TMP_DIR));
    const uint32_t num = Mhd.get_num_msg();
    ASSERT_GT(num, 20u);
    EXPECT_EQ(Mhd.get_tab_str_buf_size(), 2048 * sizeof(mcds_hl_msg_str_st));
    std::vector<char> buf(Mhd.get_tab_str_buf_size());

    // Message 2 of the walk: a run of six instructions, six lines.
    size_t n = Mhd.get_tab_str(2, buf.data(), false);
    std::string text(buf.data());
    EXPECT_EQ(n, text.size());
    std::vector<std::string> lines = split(text, '\n');
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines.back(), "") << "every line ends with a line feed";
    for (size_t l = 0; l < 6; ++l) {
        const std::vector<std::string> c = split(lines[l], '\t');
        ASSERT_EQ(c.size(), 16u) << lines[l];
        EXPECT_EQ(c[0], "2");
        EXPECT_EQ(c[3], l == 5 ? "" : std::to_string(static_cast<int>(l) - 5)) << "lines before the last count back";
        EXPECT_EQ(c[8], l == 5 ? "IP CALL" : "IP");
        EXPECT_EQ(c[10], "main");
        EXPECT_EQ(c[15], "") << "the call-flow column needs the raw view";
    }
    EXPECT_EQ(split(lines[0], '\t')[9], "80000002");
    EXPECT_EQ(split(lines[5], '\t')[12], "CALL 0xee");

    // With the raw view: behind the last line, after a TAB.
    n = Mhd.get_tab_str(2, buf.data(), true);
    text = buf.data();
    lines = split(text, '\n');
    ASSERT_EQ(lines.size(), 7u);
    const std::vector<std::string> last = split(lines[5], '\t');
    ASSERT_GT(last.size(), 16u);
    EXPECT_EQ(last[16], "PTU_TCZ.IPI");

    // Indexes past the shown messages: an empty text, a zero raw view.
    EXPECT_EQ(Mhd.get_tab_str(num, buf.data(), true), 0u);
    EXPECT_STREQ(buf.data(), "");
    mcds_tdr_msg_str_st tms;
    std::memset(&tms, 'x', sizeof tms);
    Mhd.get_tdr_msg_str(num + 100, &tms);
    const mcds_tdr_msg_str_st zero{};
    EXPECT_EQ(std::memcmp(&tms, &zero, sizeof tms), 0);

    // Files: messages 10 to 14, and every message.
    const std::string path = std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_export.tab";
    ASSERT_EQ(Mhd.save_tab_file(path.c_str(), 10, 5, false), 0);
    std::string want;
    for (uint32_t mi = 10; mi < 15; ++mi) {
        Mhd.get_tab_str(mi, buf.data(), false);
        want += buf.data();
    }
    EXPECT_EQ(readFile(path), want);
    ASSERT_EQ(Mhd.save_tab_file(path.c_str(), 0, 0, true), 0);
    const std::string all = readFile(path);
    size_t rows = 0;
    for (const std::string& l : split(all, '\n')) rows += !l.empty() && split(l, '\t')[3].empty();
    EXPECT_EQ(rows, num) << "one last line per message";
    // A range past the end ends at the last message; refused ranges and paths.
    EXPECT_EQ(Mhd.save_tab_file(path.c_str(), num - 2, 100, false), 0);
    EXPECT_EQ(Mhd.save_tab_file(path.c_str(), num, 1, false), -1);
    EXPECT_EQ(Mhd.save_tab_file(path.c_str(), 3, 0, false), -1);
    EXPECT_EQ(Mhd.save_tab_file((std::string(ORVO_TEST_TMP_DIR) + "/no/such/dir.tab").c_str(), 0, 1, false), -1);
    EXPECT_EQ(Mhd.save_tab_file(nullptr, 0, 1, false), -1);
    std::remove(path.c_str());
}

}  // namespace
