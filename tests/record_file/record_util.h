// Helpers of the trace record file tests inside the library: configuration records built by
// the configuration models, trace of the test encoder and the test block writer, and views of
// a decoding that two decodings are compared by.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "library_state.h"
#include "model_record.h"
#include "msg_str_texts.h"
#include "orvo_lib_decoder_internal.h"
#include "tdr_encoder.h"
#include "trace_block_writer.h"

namespace rftest {

using tdrenc::Gen;

constexpr uint32_t TC27X = 0x001DA083;
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC49X = 0x0022B083;
constexpr float MHZ_300 = 300000000.0f;

inline std::string tmpPath(const std::string& name) { return std::string(ORVO_TEST_TMP_DIR) + "/" + name; }

using orvo_test::hexBytes;
using orvo_test::readFile;
using orvo_test::writeFile;

// The record a configuration model of the device gives with CPU0 traced and the record buffer.
inline orvo_mcdsc_st record(uint32_t device, mctrl_recbuf_et mode = MCTRL_RECBUF_STOP_FULL, uint32_t size_kb = 16)
{
    orvo_mcdsc_st r{};
    EXPECT_TRUE(orvo_test::modelRecord(device, mode, size_kb, &r));
    return r;
}

// Decodes a host buffer of whole KiB (blocks).
inline orvo_return_et decode(const std::vector<uint8_t>& trace, mctrl_trace_data_format_et tdf,
                             quenta_decoding_mode_et mode = QUENTA_DM_RAW)
{
    return quenta_decode(trace.data(), static_cast<uint32_t>(trace.size() / 1024), tdf, mode);
}

// A random stream of the test encoder, padded with zero bytes to pad_to (0: whole KiB).
inline std::vector<uint8_t> stream(Gen g, uint32_t seed, int elements, bool end_of_trace = true, size_t pad_to = 0,
                                   size_t* records = nullptr)
{
    tdrenc::Generator gen(g, seed);
    gen.allow_error_messages = false;  // the analysis counts them as errors
    tdrenc::Stream s;
    gen.random_stream(s, elements, end_of_trace);
    std::vector<uint8_t> b = s.bytes();
    if (records != nullptr) *records = s.recs.size();
    EXPECT_LE(b.size(), pad_to == 0 ? b.size() : pad_to);
    b.resize(pad_to != 0 ? pad_to : (b.size() + 1023) / 1024 * 1024, 0);
    return b;
}

inline std::vector<uint8_t> blocks(const std::vector<uint8_t>& s0, const std::vector<uint8_t>* s1 = nullptr)
{
    blockw::Writer w;
    w.streams(s0, s1, 3);
    return w.out;
}

// ---------------------------------------------------------------------------
// Views of the current decoding: each gives one text line per item, so that a difference
// shows what differs. A round trip compares every view before saving and after loading.
// ---------------------------------------------------------------------------

using View = std::function<std::vector<std::string>()>;

inline std::vector<std::string> llMessagesView()
{
    std::vector<std::string> v;
    const CMcdsHlDecoder* d = Mhd.get_hl_decoder();
    for (uint32_t m = 0; m < d->get_num_ll_msg(); ++m) v.push_back(hexBytes(d->get_ll_msg(m), sizeof(mcds_msg_st)));
    return v;
}

inline std::vector<std::string> shownView()
{
    std::vector<std::string> v;
    const int32_t n = quenta_get_num_msg();
    for (int32_t mi = 0; mi < n; ++mi)
        v.push_back(std::to_string(Mhd.get_hl_decoder()->get_ll_msg_index(static_cast<uint32_t>(mi))));
    return v;
}

inline std::vector<std::string> analysisView()
{
    std::vector<std::string> v;
    const CMcdsHlDecoder* d = Mhd.get_hl_decoder();
    auto text = [](const char* s) { return std::string(s != nullptr ? s : "-"); };
    for (uint32_t m = 0; m < d->get_num_ll_msg(); ++m) {
        const mhd_hl_msg_st* h = d->get_hl_msg(m);
        if (h == nullptr) continue;
        std::ostringstream o;
        o << h->time_r << ' ' << d->hl_symbol_offset(m) << ' ' << int(h->fit) << ' ' << int(h->gui_instr_type) << ' '
          << int(h->vm) << ' ' << int(h->hl_error) << ' ' << int(h->mode) << ' ' << h->stack_level << ' '
          << h->isr_stack_level << ' ' << d->hl_ip_inc_start(m) << ' ' << h->ip_made << ' ' << h->ip_next << ' '
          << h->idx_last_ip_msg << ' ' << text(d->hl_symbol(m)) << ' ' << text(d->hl_cft_jlf_tmf(m));
        v.push_back(o.str());
    }
    return v;
}

// The texts of every shown message as a listing shows them (every column, all lines at once).
inline std::vector<std::string> textsView()
{
    std::vector<std::string> v;
    const int32_t n = quenta_get_num_msg();
    for (int32_t mi = 0; mi < n; ++mi) {
        quenta_msg_st mb;
        quenta_msg_str_st ms;
        if (quenta_get_msg(mi, &mb) != mi) {
            v.push_back("no record");
            continue;
        }
        const uint32_t lines = quenta_get_msg_str(&mb, QUENTA_MSO_BSCMAT, 64, &ms);
        std::string row = std::to_string(lines);
        for (const char* t : orvo_test::msgStrTexts(ms))
            row += std::string("|") + t;
        v.push_back(row);
    }
    return v;
}

inline std::vector<std::string> countersView()
{
    const quenta_error_counter_st* e = quenta_get_error_counter();
    const quenta_trace_marker_st* t = Mhd.get_trace_marker();
    return {hexBytes(e, sizeof *e), hexBytes(t, sizeof *t)};
}

// The host's record of every shown message.
inline std::vector<std::string> msgRecordsView()
{
    std::vector<std::string> v;
    const int32_t n = quenta_get_num_msg();
    for (int32_t mi = 0; mi < n; ++mi) {
        quenta_msg_st m;
        const int32_t got = quenta_get_msg(mi, &m);
        v.push_back(std::to_string(got) + " " + hexBytes(&m, sizeof m));
    }
    return v;
}

// The views a round trip compares; the views of the message texts join here as they come.
inline const std::vector<std::pair<const char*, View>>& decodingViews()
{
    static const std::vector<std::pair<const char*, View>> views = {
        {"low-level messages", llMessagesView},
        {"shown messages", shownView},
        {"analysis records", analysisView},
        {"error counter and trace marker", countersView},
        {"message records", msgRecordsView},
        {"texts (BSCMAT)", textsView},
    };
    return views;
}

using Snapshot = std::vector<std::vector<std::string>>;

inline Snapshot snapshot()
{
    Snapshot s;
    for (const auto& v : decodingViews()) s.push_back(v.second());
    return s;
}

inline void expectSameDecoding(const Snapshot& before, const Snapshot& after)
{
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(decodingViews()[i].first);
        ASSERT_EQ(before[i].size(), after[i].size());
        for (size_t k = 0; k < before[i].size(); ++k) ASSERT_EQ(before[i][k], after[i][k]) << "item " << k;
    }
}

// Back to the library's start: a TC39x with every register at reset, no sources.
inline void resetLibrary()
{
    quenta_elf_file_unload_all();
    dctest::resetLibrary();
}

}  // namespace rftest
