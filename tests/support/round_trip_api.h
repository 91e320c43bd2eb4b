// Helpers of the trace record file tests through the built libquenta.so: the decoder functions
// of one loaded copy of the library, a second copy loaded beside the first (a library state
// of its own, as a host process that starts anew has), and the view of a decoding a round
// trip compares: every host record (quenta_get_msg) and every line of its BSCMAT row.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "file_bytes.h"
#include "msg_str_texts.h"
#include "orvo_lib_decoder.h"
#include "quenta_api.h"

namespace rtapi {

// The decoder functions of one copy of the library.
using QuentaLib = orvo_test::QuentaApi;

// The copy every test of the process shares (the one the other API tests use).
inline const QuentaLib& main_lib()
{
    static const QuentaLib q;
    return q;
}

// A copy of libquenta.so under a name of its own, loaded beside the first: the dynamic loader
// gives it globals of its own, so it starts from the library's start state.
class FreshQuenta {
public:
    FreshQuenta()
    {
        static int n = 0;
        path_ = std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_fresh_quenta_" +
                std::to_string(n++) + ".so";
        std::filesystem::copy_file(ORVO_QUENTA_PATH, path_, std::filesystem::copy_options::overwrite_existing);
        lib_ = std::make_unique<orvo_test::QuentaCopy>(path_.c_str());
    }
    ~FreshQuenta()
    {
        lib_.reset();
        std::remove(path_.c_str());
    }
    FreshQuenta(const FreshQuenta&) = delete;
    FreshQuenta& operator=(const FreshQuenta&) = delete;
    const QuentaLib& lib() const { return *lib_; }

private:
    std::string path_;
    std::unique_ptr<orvo_test::QuentaCopy> lib_;
};

// Shown message mi: its record, then its BSCMAT row with every line (all 18 texts).
inline std::pair<std::string, std::string> messageView(const QuentaLib& q, int32_t mi)
{
    // Fields the message type leaves unused keep what the caller had there.
    quenta_msg_st mb;
    std::memset(&mb, 0, sizeof mb);
    const int32_t got = q.get_msg(mi, &mb);
    std::string record = "record " + std::to_string(got) + " " + orvo_test::hexBytes(&mb, sizeof mb);
    // Every line of the listing at once (2048: the most a listing has).
    quenta_msg_str_st ms;
    const uint32_t lines = q.get_msg_str(&mb, QUENTA_MSO_BSCMAT, 2048, &ms);
    std::string row = "row " + std::to_string(mi) + " of " + std::to_string(lines) + " lines";
    for (const char* t : orvo_test::msgStrTexts(ms)) row += std::string("|") + (t != nullptr ? t : "(null)");
    return {record, row};
}

// Every shown message, as messageView gives it.
inline std::vector<std::string> decodingView(const QuentaLib& q)
{
    std::vector<std::string> v;
    const int32_t n = q.get_num_msg();
    for (int32_t mi = 0; mi < n; ++mi) {
        auto [record, row] = messageView(q, mi);
        v.push_back(std::move(record));
        v.push_back(std::move(row));
    }
    return v;
}

// What a host reads of its decoding: every view of decodingView, the error counter, the trace
// marker and the message count.
inline std::vector<std::string> decodingState(const QuentaLib& q)
{
    std::vector<std::string> v = decodingView(q);
    v.push_back("counter " + orvo_test::hexBytes(q.get_error_counter(), sizeof(quenta_error_counter_st)));
    v.push_back("marker " + orvo_test::hexBytes(q.get_trace_marker(), sizeof(quenta_trace_marker_st)));
    v.push_back("messages " + std::to_string(q.get_num_msg()));
    return v;
}

// How many items differ, and the first difference, for a readable failure.
inline std::string differences(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    if (a == b) return "";
    size_t differ = 0;
    std::string first;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)";
        const std::string y = i < b.size() ? b[i] : "(none)";
        if (x == y) continue;
        if (differ++ == 0) first = "item " + std::to_string(i) + ":\n  " + x + "\n  " + y;
    }
    return std::to_string(differ) + " of " + std::to_string(std::max(a.size(), b.size())) +
           " items differ; first " + first;
}

}  // namespace rtapi
