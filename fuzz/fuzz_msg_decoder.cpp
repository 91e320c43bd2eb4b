// Feeds arbitrary bytes to the message decoder of every generation (cut into
// chunks whose sizes the input chooses) and to the fast finder; renders every
// record as text. Any crash, sanitizer report or broken bound is a finding.
//
// Input: byte 0 the decoder (mod 7: first generation, its miniMCDS, second,
// its miniMCDS, third, TC49aa A-step, RC1; bit 7 skips the first compressed
// message), byte 1 the multiplexer byte, byte 2 bit 0 syntax errors allowed,
// bit 1 instance 1 (third generation and RC1), bits 2-3 a device variant (the
// TC39x A-step finder; TC4Dx, TC4Ex), byte 3 the chunk sizes (odd: whole
// paragraphs, else 1 to 80 bytes); then the trace. Every chunk is copied into
// a heap buffer of exactly its length, so that the address sanitizer sees a
// read past the end of a chunk.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <memory>
#include <vector>

#include "mcds_decoder.h"
#include "mcds_decoder_a1g.h"
#include "mcds_decoder_a2g.h"
#include "mcds_decoder_a3g.h"
#include "mcds_decoder_a3g_tc49a.h"
#include "mcds_decoder_fast.h"
#include "mcds_decoder_rc1.h"

namespace {

struct Setup {
    std::unique_ptr<CMcdsDecoder> d;
    uint32_t device;
    bool mini;
    bool two_instances;      // the class has an instance 1
    uint32_t finder_device;  // the finder's device code, when it differs
};

// Every decoder class and both MCDS kinds where the generation has a
// miniMCDS, by sel % 7; the variant picks device codes whose finder table or
// observation points differ.
Setup make(unsigned sel, unsigned variant) {
    switch (sel % 7) {
    case 0: return {std::make_unique<CMcdsDecoderA1g>(), 0x001DA083, false, false, 0}; // TC27x
    case 1: return {std::make_unique<CMcdsDecoderA1g>(), 0x001E9083, true, false, 0};  // TC29x miniMCDS
    case 2: // TC39x; the finder takes first-generation lengths on the A-step
        return {std::make_unique<CMcdsDecoderA2g>(), 0x00205083, false, false, variant & 1 ? 0x10205083u : 0};
    case 3: return {std::make_unique<CMcdsDecoderA2g>(), 0x00206083, true, false, 0}; // TC38x miniMCDS
    case 4: { // TC49x, TC4Dx, TC4Ex
        static const uint32_t kDevices[4] = {0x0022B083, 0x00225083, 0x00231083, 0x0022B083};
        return {std::make_unique<CMcdsDecoderA3g>(), kDevices[variant & 3], false, true, 0};
    }
    case 5: return {std::make_unique<CMcdsDecoderA3gTc49a>(), 0x1021E083, false, true, 0};
    default: return {std::make_unique<CMcdsDecoderRc1>(), 0x00333083, false, true, 0};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const unsigned sel = data[0];
    const uint32_t mux = (uint32_t)data[1] * 0x01010101u;
    const bool allowed = data[2] & 1;
    const bool second_instance = (data[2] & 2) != 0;
    const unsigned variant = (data[2] >> 2) & 3;
    const unsigned chunk_sel = data[3];
    data += 4;
    size -= 4;

    Setup s = make(sel, variant);
    const uint8_t instance = s.two_instances && second_instance ? 1 : 0;
    if (!s.d->init(instance, s.device, mux, s.mini ? 0 : (mux & 0xFFF), s.mini, (sel & 0x80) != 0, nullptr))
        abort();
    const uint32_t para = s.d->paragraph_size();
    std::vector<mcds_msg_st> out(para / 2 + 2);
    size_t pos = 0;
    unsigned k = 0;
    while (pos < size) {
        uint32_t want = 1 + ((chunk_sel * 7u + k++ * 13u) % 80u);
        if (chunk_sel & 1) want = para;
        uint32_t n = (uint32_t)std::min<size_t>(want, size - pos);
        // A buffer of exactly the chunk, so that a read past it is seen.
        const std::vector<uint8_t> chunk(data + pos, data + pos + n);
        uint32_t cap = (uint32_t)out.size();
        uint8_t rem = 0;
        bool ntn = false, eot = false, syn = false;
        uint32_t errs = 0;
        const uint32_t len = n;
        bool ok = s.d->decode(chunk.data(), &n, out.data(), &cap, &rem, &ntn, &eot, &errs, &syn, allowed,
                              (uint32_t)pos);
        if (n > len || cap > out.size()) abort();
        for (uint32_t i = 0; i < cap; i++) {
            mcds_msg_str_st ms;
            mcds_tdr_msg_str_st tms;
            char line[MCDS_MSG_TAB_LINE_SIZE];
            s.d->get_msg_string(&out[i], &ms);
            s.d->get_tdr_msg_string(&out[i], &tms);
            if (s.d->print_msg_to_tab_str(line, &ms, &tms) >= MCDS_MSG_TAB_LINE_SIZE) abort();
        }
        if (!ok || syn || eot || ntn) {
            if (!allowed || !ok) break;
        }
        if (n == 0) n = len; // skip what could not be consumed
        pos += n;
    }

    CMcdsDecoderFast f;
    f.init(s.finder_device ? s.finder_device : s.device);
    uint32_t p = 0;
    const std::vector<uint8_t> whole(data, data + size);
    f.find_msg_endoftrace(whole.data(), (uint32_t)whole.size(), &p);
    if (size >= 1024) {
        const std::vector<uint8_t> kib(data, data + size / 1024 * 1024);
        f.find_msg_skip(kib.data(), (uint32_t)kib.size(), &p);
    }
    return 0;
}
