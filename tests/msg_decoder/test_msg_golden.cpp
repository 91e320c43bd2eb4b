// Golden outputs of the message decoders and the fast finder.
//
// A fixed set of streams per decoder set-up (valid streams of the test
// encoder, the same with corrupted bytes, random bytes) is decoded whole and
// cut into chunks at many borders; every call's outputs, every record, the
// output slot after the last record, the text views and the finder's
// positions are folded into one hash per case. The hashes were recorded from
// the decoder before its inner loop was rewritten for speed: any change a
// caller could see shows here. The literal records below say in readable form
// what a few of the hashed records hold.
#include "msg_test_util.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace msgtest;

namespace {

// ---- hash ----

struct Hash {
    uint64_t h = 0xCBF29CE484222325ull; // FNV-1a offset basis
    void bytes(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; i++) {
            h ^= b[i];
            h *= 0x100000001B3ull;
        }
    }
    // A value of n bytes, folded in as one word (the same on every host).
    void u(uint64_t v, int n = 8) {
        if (n < 8) v &= (1ull << (8 * n)) - 1;
        h ^= v + ((uint64_t)n << 56);
        h *= 0x100000001B3ull;
        h ^= h >> 31;
    }
    void rec(const mcds_msg_st& m) {
        u(m.stc, 2);
        u(m.num_bytes, 1);
        u(m.sideband_valid, 1);
        u(m.sideband, 4);
        u(m.smt.mcds_instance, 1);
        u(m.smt.oblk, 1);
        u(m.smt.msg_type, 1);
        u(m.smt.opoint, 1);
        u(m.tdr.data, 2);
        u(m.tdr.addr, 2);
        u(m.ticks, 4);
        u(m.data32, 4);
        u(m.data64, 8);
    }
};

// ---- set-ups and streams ----

struct DecoderSetup {
    const char* name;
    Gen g;
    uint32_t device;
    bool mini;
    uint8_t instance;
    uint32_t mux, muxtcrc;
    bool skip1st;
};

const DecoderSetup kSetups[] = {
    {"A1G", Gen::A1G, 0x001DA083, false, 0, 0x00310704, 0, true},
    {"A1G mini", Gen::A1G, 0x001E9083, true, 0, 0x00200001, 0, false},
    {"A2G", Gen::A2G, 0x00205083, false, 0, 0x1C090D03, 0x0A6, true},
    {"A2G mini", Gen::A2G, 0x00206083, true, 0, 0x0C0C0C08, 0x55, true},
    {"A3G", Gen::A3G, 0x0022B083, false, 0, 0x0C0C0C08, 0x55, true},
    {"A3G inst 1", Gen::A3G, 0x00225083, false, 1, 0x0B0A0908, 0xE4, false},
    {"TC49A", Gen::TC49A, 0x1021E083, false, 0, 0x0C0C0C08, 0x55, true},
    {"RC1", Gen::RC1, 0x00333083, false, 1, 0x08090A0B, 0x1B, true},
};

bool init(CMcdsDecoder& d, const DecoderSetup& s, FILE* tf = nullptr) {
    return d.init(s.instance, s.device, s.mux, s.g == Gen::A1G ? 0 : s.muxtcrc, s.mini, s.skip1st, tf);
}

enum Kind { VALID, VALID_OPEN, CORRUPT, RANDOM };

// A valid stream ending with the end-of-trace message (VALID), a longer one
// without it (VALID_OPEN), a valid stream with a corrupted byte about every
// 60 bytes (CORRUPT), random bytes with many zero nibbles (RANDOM).
std::vector<uint8_t> make_stream(Gen g, Kind k, uint32_t seed) {
    tdrenc::Generator gen(g, seed * 104729u + (uint32_t)g * 31u + (uint32_t)k);
    std::vector<uint8_t> data;
    if (k == RANDOM) {
        data.resize(1500);
        for (uint8_t& b : data) {
            uint32_t r = gen.rng();
            b = (uint8_t)r;
            if ((r >> 8) % 5 == 0) b &= 0xF0;
            if ((r >> 12) % 7 == 0) b &= 0x0F;
        }
        return data;
    }
    tdrenc::Stream s;
    gen.random_stream(s, k == VALID_OPEN ? 1500 : 300, k != VALID_OPEN);
    data = s.bytes();
    if (k == CORRUPT) {
        for (size_t i = gen.rnd(60); i < data.size(); i += 1 + gen.rnd(120)) data[i] = (uint8_t)gen.rng();
    }
    return data;
}

// ---- decoding with a driver ----

struct Driver {
    std::vector<uint32_t> borders; // chunk ends, ascending, the last is the data size
    bool allowed = true;           // syntax errors allowed
    uint32_t cap = 0;              // output slots per call; 0: len / 2 + 2
    bool keep_addr_odd = false;    // odd chunks pass 0xFFFFFFFF (keep the address)
    bool texts = false;            // hash the text views of every record
};

// Decodes data chunk by chunk (a chunk longer than a paragraph in pieces of a
// paragraph). A call that stops early (end of trace, NTN skip, syntax error,
// full array) is followed by one for the rest of the chunk; a syntax error
// skips one byte, and the syntax-error state (syntax errors not allowed) is
// left by a new init.
void run(Hash& h, CMcdsDecoder& d, const DecoderSetup& s, const std::vector<uint8_t>& data, const Driver& drv) {
    const uint32_t base = 0x7C00;
    std::vector<mcds_msg_st> out((drv.cap ? drv.cap : 4096 / 2 + 2) + 1);
    uint32_t a = 0;
    for (size_t ci = 0; ci < drv.borders.size(); ci++) {
        const uint32_t b = drv.borders[ci];
        uint32_t off = a;
        while (off < b) {
            const uint32_t len = std::min(b - off, d.paragraph_size());
            uint32_t n = len;
            uint32_t cap = drv.cap ? drv.cap : len / 2 + 2;
            memset(out.data(), 0xA5, (cap + 1) * sizeof out[0]);
            uint8_t rem = 0xCC;
            bool ntn = false, eot = false, syn = false;
            uint32_t errs = 0x12345678;
            const uint32_t start = drv.keep_addr_odd && (ci & 1) ? 0xFFFFFFFFu : base + off;
            const bool ok = d.decode(data.data() + off, &n, out.data(), &cap, &rem, &ntn, &eot, &errs, &syn,
                                     drv.allowed, start);
            h.u(off, 4);
            h.u(len, 4);
            h.u(ok, 1);
            h.u(n, 4);
            h.u(cap, 4);
            h.u(rem, 1);
            h.u(ntn, 1);
            h.u(eot, 1);
            h.u(syn, 1);
            h.u(errs, 4);
            h.u(d.in_syntax_error_state(), 1);
            h.u(d.msg_index(), 4);
            for (uint32_t i = 0; i < cap; i++) {
                h.rec(out[i]);
                if (drv.texts) {
                    mcds_msg_str_st ms;
                    mcds_tdr_msg_str_st tms;
                    char line[MCDS_MSG_TAB_LINE_SIZE];
                    d.get_msg_string(&out[i], &ms);
                    d.get_tdr_msg_string(&out[i], &tms);
                    h.bytes(&ms, sizeof ms);
                    h.bytes(&tms, sizeof tms);
                    const int ln = d.print_msg_to_tab_str(line, &ms, &tms);
                    h.u((uint32_t)ln, 4);
                    h.bytes(line, strlen(line));
                }
            }
            // The slot after the last record: untouched or cleared, as the decoder leaves it.
            h.rec(out[cap]);
            if (!ok) {
                if (d.in_syntax_error_state()) {
                    EXPECT_TRUE(init(d, s));
                }
                off += 1;
                continue;
            }
            if (d.in_syntax_error_state()) {
                EXPECT_TRUE(init(d, s));
            }
            off += n;
            if (n < len && (syn || n == 0)) off += 1;
        }
        a = b;
    }
}

std::vector<uint32_t> chunks_of(uint32_t size, uint32_t para) {
    std::vector<uint32_t> b;
    for (uint32_t p = para; p < size; p += para) b.push_back(p);
    b.push_back(size);
    return b;
}

std::vector<uint32_t> random_chunks(uint32_t size, uint32_t lo, uint32_t hi, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> b;
    uint32_t p = 0;
    for (;;) {
        p += lo + rng() % (hi - lo + 1);
        if (p >= size) break;
        b.push_back(p);
    }
    b.push_back(size);
    return b;
}

// Hash of one set-up and stream kind: the stream decoded whole (with texts),
// in two chunks cut at every border (every 29th for the longer streams), in
// random chunks of 1..40 and 16..79 bytes, in chunks of one byte, with 7
// output slots, with the address kept on odd chunks, and, where syntax errors
// may occur, with syntax errors not allowed; then the text file of init.
uint64_t decode_case(const DecoderSetup& s, Kind k, uint32_t seed) {
    const std::vector<uint8_t> data = make_stream(s.g, k, seed);
    const uint32_t size = (uint32_t)data.size();
    auto d = make_decoder(s.g);
    EXPECT_TRUE(init(*d, s));
    const uint32_t para = d->paragraph_size();
    Hash h;
    auto fresh = [&]() { EXPECT_TRUE(init(*d, s)); };

    Driver whole;
    whole.borders = chunks_of(size, para);
    whole.texts = true;
    run(h, *d, s, data, whole);

    const uint32_t step = size > 2000 ? 29 : 1;
    for (uint32_t c = 1; c < size; c += step) {
        fresh();
        Driver two;
        two.borders = {c, size};
        run(h, *d, s, data, two);
    }
    for (uint32_t r = 0; r < 3; r++) {
        fresh();
        Driver small;
        small.borders = random_chunks(size, 1, 40, seed * 7 + r);
        run(h, *d, s, data, small);
        fresh();
        Driver mid;
        mid.borders = random_chunks(size, 16, 79, seed * 11 + r);
        mid.keep_addr_odd = r == 1;
        run(h, *d, s, data, mid);
    }
    fresh();
    Driver bytes;
    bytes.borders = random_chunks(size, 1, 1, 0);
    run(h, *d, s, data, bytes);
    fresh();
    Driver few;
    few.borders = chunks_of(size, std::min<uint32_t>(para, 200));
    few.cap = 7;
    run(h, *d, s, data, few);
    if (k == CORRUPT || k == RANDOM) {
        fresh();
        Driver strict;
        strict.borders = random_chunks(size, 16, 79, seed * 13);
        strict.allowed = false;
        run(h, *d, s, data, strict);
    }

    // The text file of init gets one TAB line per record.
    FILE* tf = tmpfile();
    EXPECT_NE(tf, nullptr);
    if (tf != nullptr) {
        auto dt = make_decoder(s.g);
        EXPECT_TRUE(init(*dt, s, tf));
        Driver file;
        file.borders = random_chunks(size, 16, 79, seed * 17);
        Hash ignored;
        run(ignored, *dt, s, data, file);
        fflush(tf);
        rewind(tf);
        char buf[4096];
        size_t got;
        while ((got = fread(buf, 1, sizeof buf, tf)) > 0) h.bytes(buf, got);
        fclose(tf);
    }
    return h.h;
}

// ---- the finder ----

void finder_state(Hash& h, CMcdsDecoderFast& f, bool found, uint32_t pos) {
    uint32_t err = 0;
    f.get_decoding_error_position(&err);
    h.u(found, 1);
    h.u(pos, 4);
    h.u(err, 4);
    h.u(f.mMsgPosition, 4);
    h.u(f.mMsgShiftReg, 4);
}

// End of trace over the data and over every prefix (every 13th for longer
// data), a walk with a pattern that never matches, and the skip test on whole
// KiB: the data's first KiB, and the first KiB ending in each element of the
// data's first 40 bytes.
uint64_t finder_case(uint32_t device, const std::vector<uint8_t>& data) {
    Hash h;
    CMcdsDecoderFast f;
    f.init(device);
    const uint32_t size = (uint32_t)data.size();
    uint32_t pos = 0;
    bool found = f.find_msg_endoftrace(data.data(), size, &pos);
    finder_state(h, f, found, pos);
    const uint32_t step = size > 2000 ? 13 : 1;
    for (uint32_t n = 0; n < size; n += step) {
        std::vector<uint8_t> prefix(data.begin(), data.begin() + n);
        pos = 0x5A5A5A5A;
        found = f.find_msg_endoftrace(prefix.data(), n, &pos);
        finder_state(h, f, found, pos);
        f.mTdr = prefix.data();
        f.mNumTdrByte = n;
        uint32_t p2 = 0x5A5A5A5A, msg = 0x5A5A5A5A;
        uint8_t nn = 0x5A;
        found = f.mFindMsg(0xF, 0x1, &p2, &msg, &nn);
        finder_state(h, f, found, p2);
        h.u(msg, 4);
        h.u(nn, 1);
    }
    std::vector<uint8_t> kib(1024, 0);
    std::memcpy(kib.data(), data.data(), std::min<size_t>(1024, data.size()));
    found = f.find_msg_skip(kib.data(), 1024, &pos);
    finder_state(h, f, found, pos);
    for (uint32_t t = 1; t <= 40 && t <= size; t++) {
        std::vector<uint8_t> end(1024, 0);
        std::memcpy(end.data() + 1024 - t, data.data(), t);
        pos = 0x5A5A5A5A;
        found = f.find_msg_skip(end.data(), 1024, &pos);
        finder_state(h, f, found, pos);
    }
    return h.h;
}

struct Golden {
    const char* name;
    uint64_t hash;
};

// Recorded hashes, in the order the tests below compute them.
const Golden kDecodeGolden[] = {
    {"A1G valid 1", 0x4b6de2c4d26fa7eeull},
    {"A1G valid 2", 0xedd8a623adea8f58ull},
    {"A1G open 1", 0xc4b244d8ba0a13a1ull},
    {"A1G corrupt 1", 0xb6a00649eee67107ull},
    {"A1G corrupt 2", 0x146469caf3c95c3cull},
    {"A1G random 1", 0xcbad3dd673d16a0dull},
    {"A1G random 2", 0x52143323ad72a72ull},
    {"A1G mini valid 1", 0x84a832d17934105aull},
    {"A1G mini valid 2", 0x84f7ec77c86782b0ull},
    {"A1G mini open 1", 0xc33e4dedca42ed34ull},
    {"A1G mini corrupt 1", 0x3ff9fd533407880cull},
    {"A1G mini corrupt 2", 0x48891a340b94cbcaull},
    {"A1G mini random 1", 0x781aa39d8ca4ea8full},
    {"A1G mini random 2", 0xed1cfbe4198b6166ull},
    {"A2G valid 1", 0xe60af07973ed84dbull},
    {"A2G valid 2", 0x4560c3ccf7fc643cull},
    {"A2G open 1", 0x522ebc573375867cull},
    {"A2G corrupt 1", 0xe69db5f04665325aull},
    {"A2G corrupt 2", 0xbae8d38908d1742dull},
    {"A2G random 1", 0x7df41e5686d78b42ull},
    {"A2G random 2", 0xed28edbd9ae6472full},
    {"A2G mini valid 1", 0xa561b7025b4f8b10ull},
    {"A2G mini valid 2", 0xf090aef2dc5cae0cull},
    {"A2G mini open 1", 0x1a91f166a1bd7b8dull},
    {"A2G mini corrupt 1", 0x441089921635b131ull},
    {"A2G mini corrupt 2", 0x15a15a969fd2e1a1ull},
    {"A2G mini random 1", 0x27aa5ccc52eb4055ull},
    {"A2G mini random 2", 0xbb980bd9a03397c4ull},
    {"A3G valid 1", 0x2ef9f2da8f4bd512ull},
    {"A3G valid 2", 0x9a73b72056232f58ull},
    {"A3G open 1", 0x3dccda0fcb93936cull},
    {"A3G corrupt 1", 0xfa57c5daa589c199ull},
    {"A3G corrupt 2", 0xd301cf2979fce5caull},
    {"A3G random 1", 0x11f346c97999206aull},
    {"A3G random 2", 0x3e0036b5282a0c90ull},
    {"A3G inst 1 valid 1", 0x8f3b2341c888cdf7ull},
    {"A3G inst 1 valid 2", 0x5ca03f3b38297241ull},
    {"A3G inst 1 open 1", 0xbd9f24e31890bb0aull},
    {"A3G inst 1 corrupt 1", 0x3c0b071a604260baull},
    {"A3G inst 1 corrupt 2", 0x738047759f7a1d2full},
    {"A3G inst 1 random 1", 0x89b73231908dbbccull},
    {"A3G inst 1 random 2", 0xf09e0418978d0a28ull},
    {"TC49A valid 1", 0x58a2b1d52b79102bull},
    {"TC49A valid 2", 0x7e26408c3b2b3c73ull},
    {"TC49A open 1", 0xb0d4ee11644d7990ull},
    {"TC49A corrupt 1", 0x312585d3043f079full},
    {"TC49A corrupt 2", 0x8f438b4f704186e9ull},
    {"TC49A random 1", 0xb803ce0cc2f0af3cull},
    {"TC49A random 2", 0x8e1ccc50bca5c8f8ull},
    {"RC1 valid 1", 0xfec0e8869ed6a4d4ull},
    {"RC1 valid 2", 0xae31c2d24af92813ull},
    {"RC1 open 1", 0x74d46a35e060c6ddull},
    {"RC1 corrupt 1", 0x185980e528a087fdull},
    {"RC1 corrupt 2", 0x67a89263ec9bdfcfull},
    {"RC1 random 1", 0xace87e2193201bbdull},
    {"RC1 random 2", 0x70441762e5ccb1bdull},
};
const Golden kFinderGolden[] = {
    {"A1G on A1G valid", 0xbc7f12dd63edb2b2ull},
    {"A1G on A1G open", 0x4ca7a8c6d4619646ull},
    {"A1G on A1G corrupt", 0xa790b90dd8c02fbbull},
    {"A1G on A1G random", 0x919a47fb3a96746cull},
    {"A1G on A2G valid", 0x24125edf5dfe49afull},
    {"A1G on A2G open", 0xba79b1f0b0ed9045ull},
    {"A1G on A2G corrupt", 0xda22bd6e3ea9787eull},
    {"A1G on A2G random", 0x9c222db25bee3b28ull},
    {"A1G on A3G valid", 0x9db46682ebdd90c7ull},
    {"A1G on A3G open", 0xff80a205de88ac29ull},
    {"A1G on A3G corrupt", 0x7cd3c22db8c235ull},
    {"A1G on A3G random", 0x63e07f135d153d92ull},
    {"A1G on TC49A valid", 0x2d8901eeec74a4bbull},
    {"A1G on TC49A open", 0xb0591db0828a3fcaull},
    {"A1G on TC49A corrupt", 0x59265550b7839dceull},
    {"A1G on TC49A random", 0x954d0a0079f4ce5bull},
    {"A2G on A1G valid", 0xa83e45b73a80564cull},
    {"A2G on A1G open", 0xf52645ff6aa87c0cull},
    {"A2G on A1G corrupt", 0x330b67408e4b8ef9ull},
    {"A2G on A1G random", 0xde2180bce33b6d72ull},
    {"A2G on A2G valid", 0xf7cd2e968927272full},
    {"A2G on A2G open", 0xa8f0d6b011e285c8ull},
    {"A2G on A2G corrupt", 0x2edbede3d97a5a7cull},
    {"A2G on A2G random", 0xbb0f5ff3a4538608ull},
    {"A2G on A3G valid", 0xa878722a2874a5d1ull},
    {"A2G on A3G open", 0xff80a205de88ac29ull},
    {"A2G on A3G corrupt", 0xe329b482a8fabb43ull},
    {"A2G on A3G random", 0x63e07f135d153d92ull},
    {"A2G on TC49A valid", 0xc90e3927d527a6b9ull},
    {"A2G on TC49A open", 0x26749e45c951162ull},
    {"A2G on TC49A corrupt", 0x799d3ed0329d08d1ull},
    {"A2G on TC49A random", 0x5f5780e0369dfa06ull},
    {"TC39x_A_step on A1G valid", 0xbc7f12dd63edb2b2ull},
    {"TC39x_A_step on A1G open", 0x4ca7a8c6d4619646ull},
    {"TC39x_A_step on A1G corrupt", 0xa790b90dd8c02fbbull},
    {"TC39x_A_step on A1G random", 0x919a47fb3a96746cull},
    {"TC39x_A_step on A2G valid", 0x24125edf5dfe49afull},
    {"TC39x_A_step on A2G open", 0xba79b1f0b0ed9045ull},
    {"TC39x_A_step on A2G corrupt", 0xda22bd6e3ea9787eull},
    {"TC39x_A_step on A2G random", 0x9c222db25bee3b28ull},
    {"TC39x_A_step on A3G valid", 0x9db46682ebdd90c7ull},
    {"TC39x_A_step on A3G open", 0xff80a205de88ac29ull},
    {"TC39x_A_step on A3G corrupt", 0x7cd3c22db8c235ull},
    {"TC39x_A_step on A3G random", 0x63e07f135d153d92ull},
    {"TC39x_A_step on TC49A valid", 0x2d8901eeec74a4bbull},
    {"TC39x_A_step on TC49A open", 0xb0591db0828a3fcaull},
    {"TC39x_A_step on TC49A corrupt", 0x59265550b7839dceull},
    {"TC39x_A_step on TC49A random", 0x954d0a0079f4ce5bull},
    {"A3G on A1G valid", 0xe9f85ab79d502ff1ull},
    {"A3G on A1G open", 0xeb601090c86fabebull},
    {"A3G on A1G corrupt", 0x456c4b1132a8b917ull},
    {"A3G on A1G random", 0xce74a50b58a5a8abull},
    {"A3G on A2G valid", 0x36c8d8f4b0558fe9ull},
    {"A3G on A2G open", 0x9a208ca360a9fc94ull},
    {"A3G on A2G corrupt", 0x3b5b8dd4242322f9ull},
    {"A3G on A2G random", 0x7833d4cc12dc997eull},
    {"A3G on A3G valid", 0x1143f110855807e0ull},
    {"A3G on A3G open", 0xaaad50c85f11cf93ull},
    {"A3G on A3G corrupt", 0xf7a363bf1b249482ull},
    {"A3G on A3G random", 0xbe8c65665f5ecde7ull},
    {"A3G on TC49A valid", 0x8f486228386821c8ull},
    {"A3G on TC49A open", 0xc866f58879bb9a63ull},
    {"A3G on TC49A corrupt", 0xbb2995318541fbd2ull},
    {"A3G on TC49A random", 0x6443e7451a3f615ull},
    {"TC49A on A1G valid", 0xa83e45b73a80564cull},
    {"TC49A on A1G open", 0xf52645ff6aa87c0cull},
    {"TC49A on A1G corrupt", 0x330b67408e4b8ef9ull},
    {"TC49A on A1G random", 0xde2180bce33b6d72ull},
    {"TC49A on A2G valid", 0xf7cd2e968927272full},
    {"TC49A on A2G open", 0xa8f0d6b011e285c8ull},
    {"TC49A on A2G corrupt", 0x2edbede3d97a5a7cull},
    {"TC49A on A2G random", 0xbb0f5ff3a4538608ull},
    {"TC49A on A3G valid", 0xa878722a2874a5d1ull},
    {"TC49A on A3G open", 0xff80a205de88ac29ull},
    {"TC49A on A3G corrupt", 0xe329b482a8fabb43ull},
    {"TC49A on A3G random", 0x63e07f135d153d92ull},
    {"TC49A on TC49A valid", 0xc90e3927d527a6b9ull},
    {"TC49A on TC49A open", 0x26749e45c951162ull},
    {"TC49A on TC49A corrupt", 0x799d3ed0329d08d1ull},
    {"TC49A on TC49A random", 0x5f5780e0369dfa06ull},
    {"RC1 on A1G valid", 0xe8badf7354a114a0ull},
    {"RC1 on A1G open", 0x791f0e58909b1ae2ull},
    {"RC1 on A1G corrupt", 0x652bfe01ecca7f21ull},
    {"RC1 on A1G random", 0x9ce58b005c6e813full},
    {"RC1 on A2G valid", 0x8e5ca4dd4151e21ull},
    {"RC1 on A2G open", 0x7da72f9c61651761ull},
    {"RC1 on A2G corrupt", 0x9a4b5c9f7f24c5b2ull},
    {"RC1 on A2G random", 0x9ce58b005c6e813full},
    {"RC1 on A3G valid", 0x4f58b891638bdf62ull},
    {"RC1 on A3G open", 0xd09b75f2c2479ee6ull},
    {"RC1 on A3G corrupt", 0x45e761ba3ed6c2c8ull},
    {"RC1 on A3G random", 0x9ce58b005c6e813full},
    {"RC1 on TC49A valid", 0x72e2e7bce6207d4bull},
    {"RC1 on TC49A open", 0xc3699d449abb4664ull},
    {"RC1 on TC49A corrupt", 0x877f08f4e787caeeull},
    {"RC1 on TC49A random", 0x9ce58b005c6e813full},
};

const Golden* find_golden(const Golden* table, size_t n, const std::string& name) {
    for (size_t i = 0; i < n; i++)
        if (name == table[i].name) return &table[i];
    return nullptr;
}

// Compares a hash with the recorded one; a case without a recorded hash
// fails with the line to record.
void check_golden(const Golden* table, size_t n, const std::string& name, uint64_t got) {
    const Golden* want = find_golden(table, n, name);
    if (want == nullptr) {
        ADD_FAILURE() << "no recorded hash: {\"" << name << "\", 0x" << std::hex << got << "ull},";
        return;
    }
    EXPECT_EQ(got, want->hash) << name;
}

const char* kKindName[] = {"valid", "open", "corrupt", "random"};
const char* kGenName[] = {"A1G", "A2G", "A3G", "TC49A", "RC1"};

} // namespace

// A few of the hashed records, whole: the first valid stream of a set-up
// decoded in one piece at trace-memory address 0x7C00.
TEST(MsgGolden, LiteralRecords) {
    struct Case {
        size_t setup;
        size_t index;
        mcds_msg_st rec;
        const char* why;
    } cases[] = {
        {0, 7, {0x25F, 8, 0, 0x0, {0, 0xB2, 134, 240}, {0xA5F9, 0xFC18}, 0, 0x0, 0x3C45C4E9796ull},
         "first generation DTRD of the SRI: 8 bytes wide, begins in a high nibble"},
        {0, 21, {0x15B, 0, 10, 0x7A, {0, 0xB2, 129, 248}, {0x95B6, 0xFC5F}, 96, 0xE9, 0x0},
         "compressed DTWA keeps its sideband on a bus observation point, after 96 ticks"},
        {2, 12, {0x141, 0, 12, 0x1C, {0, 0xC1, 129, 208}, {0x130F, 0x7C36}, 0, 0x14A4, 0x0},
         "second generation DTWA of a processor observed on the SRI keeps its sideband"},
        {2, 22, {0x501A, 0, 0, 0x53, {0, 0xB0, 254, 249}, {0xA7A1, 0xFC61}, 0, 0x0, 0x0},
         "error message of trace unit 26"},
        {5, 3, {0x99, 1, 13, 0x35, {1, 0xC1, 131, 148}, {0x1999, 0xFC07}, 0, 0x1CD9638, 0x1},
         "third generation DTW of instance 1: 13 sideband bits for its bus master"},
        {6, 4, {0xE00C, 0, 19, 0x21C0, {0, 0xE1, 0, 0}, {0x8699, 0x7C17}, 0, 0xA3EA3A, 0x0},
         "compressed message without reference keeps what was extracted"},
    };
    for (const Case& c : cases) {
        const DecoderSetup& s = kSetups[c.setup];
        auto d = make_decoder(s.g);
        ASSERT_TRUE(init(*d, s));
        Result r = decode_whole(*d, make_stream(s.g, VALID, 1), 0x7C00);
        ASSERT_GT(r.recs.size(), c.index) << c.why;
        EXPECT_EQ(std::memcmp(&r.recs[c.index], &c.rec, sizeof c.rec), 0) << c.why;
    }
}

class MsgGoldenDecoder : public testing::TestWithParam<size_t> {};

TEST_P(MsgGoldenDecoder, Outputs) {
    const DecoderSetup& s = kSetups[GetParam()];
    for (Kind k : {VALID, VALID_OPEN, CORRUPT, RANDOM}) {
        for (uint32_t seed = 1; seed <= (k == VALID_OPEN ? 1u : 2u); seed++) {
            const std::string name = std::string(s.name) + " " + kKindName[k] + " " + std::to_string(seed);
            check_golden(kDecodeGolden, std::size(kDecodeGolden), name, decode_case(s, k, seed));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EverySetup, MsgGoldenDecoder, testing::Range<size_t>(0, std::size(kSetups)),
                         [](const testing::TestParamInfo<size_t>& i) {
                             std::string n = kSetups[i.param].name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

struct FinderDevice {
    const char* name;
    uint32_t device;
};
const FinderDevice kFinderDevices[] = {{"A1G", 0x001DA083}, {"A2G", 0x00205083}, {"TC39x_A_step", 0x10205083},
                                       {"A3G", 0x0022B083}, {"TC49A", 0x1021E083}, {"RC1", 0x00333083}};

class MsgGoldenFinder : public testing::TestWithParam<size_t> {};

TEST_P(MsgGoldenFinder, Outputs) {
    const FinderDevice& dv = kFinderDevices[GetParam()];
    for (Gen g : {Gen::A1G, Gen::A2G, Gen::A3G, Gen::TC49A}) {
        for (Kind k : {VALID, VALID_OPEN, CORRUPT, RANDOM}) {
            const std::string name = std::string(dv.name) + " on " + kGenName[(int)g] + " " + kKindName[k];
            check_golden(kFinderGolden, std::size(kFinderGolden), name, finder_case(dv.device, make_stream(g, k, 1)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTable, MsgGoldenFinder, testing::Range<size_t>(0, std::size(kFinderDevices)),
                         [](const testing::TestParamInfo<size_t>& i) { return std::string(kFinderDevices[i.param].name); });
