// Helpers of the message decoder tests: decoders by generation, chunked decoding.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mcds_decoder.h"
#include "mcds_decoder_a1g.h"
#include "mcds_decoder_a2g.h"
#include "mcds_decoder_a3g.h"
#include "mcds_decoder_a3g_tc49a.h"
#include "mcds_decoder_fast.h"
#include "mcds_decoder_rc1.h"
#include "tdr_encoder.h"

namespace msgtest {

using tdrenc::Gen;

// A Gen value that no case names gives nullptr.
inline std::unique_ptr<CMcdsDecoder> make_decoder(Gen g) {
    switch (g) {
    case Gen::A1G: return std::make_unique<CMcdsDecoderA1g>();
    case Gen::A2G: return std::make_unique<CMcdsDecoderA2g>();
    case Gen::A3G: return std::make_unique<CMcdsDecoderA3g>();
    case Gen::TC49A: return std::make_unique<CMcdsDecoderA3gTc49a>();
    case Gen::RC1: return std::make_unique<CMcdsDecoderRc1>();
    }
    return nullptr;
}

// The device type comes from the encoder's model of the same generation, so decoder and encoded
// data agree on the device.
inline uint32_t device_of(Gen g) { return tdrenc::make_model(g).device_type; }

// A decoder of generation g, initialised for instance 0 with the given MUX values.
inline std::unique_ptr<CMcdsDecoder> ready_decoder(Gen g, uint32_t mux = 0, uint32_t muxtcrc = 0,
                                                   uint8_t instance = 0) {
    auto d = make_decoder(g);
    // A1G always gets muxtcrc 0, whatever the caller passes; EXPECT rather than ASSERT still
    // returns the decoder when init fails.
    EXPECT_TRUE(d->init(instance, device_of(g), mux, g == Gen::A1G ? 0 : muxtcrc, false, true, nullptr));
    return d;
}

struct Result {
    std::vector<mcds_msg_st> recs;
    uint32_t errors = 0;
    bool syntax = false;
    bool eot = false;
    bool ntn = false;
};

// Decodes data cut at the given borders (ascending, inside the data), each
// chunk with its own trace-memory address start_addr + offset.
inline Result decode_cuts(CMcdsDecoder& d, const std::vector<uint8_t>& data,
                          const std::vector<uint32_t>& cuts, uint32_t start_addr = 0,
                          bool allowed = false) {
    Result r;
    // Borders become 0, the cuts and the data size; 10 bytes cut at {4} give chunks [0,4) and
    // [4,10) at addresses start_addr and start_addr + 4.
    std::vector<uint32_t> b = {0};
    b.insert(b.end(), cuts.begin(), cuts.end());
    b.push_back((uint32_t)data.size());
    std::vector<mcds_msg_st> out(4096);
    for (size_t i = 0; i + 1 < b.size(); i++) {
        uint32_t n = b[i + 1] - b[i];
        // cap goes in as the room in `out` (4096 records) and comes back as the number of records
        // written.
        uint32_t cap = (uint32_t)out.size();
        uint8_t rem = 0;
        bool ntn = false, eot = false, syn = false;
        uint32_t errs = 0;
        bool ok = d.decode(data.data() + b[i], &n, out.data(), &cap, &rem, &ntn, &eot, &errs, &syn,
                           allowed, start_addr + b[i]);
        EXPECT_TRUE(ok);
        r.recs.insert(r.recs.end(), out.begin(), out.begin() + cap);
        // Errors are overwritten on each call, so the result holds the count from the last chunk
        // decoded.
        r.errors = errs;
        if (syn) r.syntax = true;
        // Decoding stops at the first end of trace, ntn flag or syntax error, and later chunks are
        // never passed in.
        if (eot || ntn || syn) {
            r.eot = eot;
            r.ntn = ntn;
            break;
        }
        // n comes back as the bytes consumed, and every chunk before a stop must be consumed
        // whole.
        EXPECT_EQ(n, b[i + 1] - b[i]);
    }
    return r;
}

inline Result decode_whole(CMcdsDecoder& d, const std::vector<uint8_t>& data, uint32_t start_addr = 0) {
    return decode_cuts(d, data, {}, start_addr);
}

// Data shorter than n is padded with zero bytes up to n; longer data is returned unchanged.
inline std::vector<uint8_t> padded(std::vector<uint8_t> v, size_t n = 16) {
    if (v.size() < n) v.resize(n, 0);
    return v;
}

} // namespace msgtest
