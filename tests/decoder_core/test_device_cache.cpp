// Device memory cache over a fake device: address mapping, atom splitting, read sizes, short
// and empty reads (asked for once until the misses are forgotten), power-on resets, code
// recorded in a ".mcds" file and the code-in-trace walk.
#include <gtest/gtest.h>

#include "fake_device.h"
#include "mcds_device_cache.h"

using dctest::FakeDevice;

namespace {

constexpr uint32_t TC39X_B = 0x20205083;

struct Cache {
    FakeDevice dev;
    CMcdsDeviceCache cache;
    explicit Cache(uint32_t type = TC39X_B)
    {
        cache.set_device_type(type);
        cache.set_device_callback(&dev.cb);
    }
    bool get(uint32_t addr, uint8_t n, uint64_t* v, uint8_t cpu = 0) { return cache.get_code_value(cpu, addr, n, v); }
};

}  // namespace

TEST(DeviceCache, ReadsGoToTheDeviceAccessAddressUpToTheBlockBorder)
{
    struct Row {
        const char* what;
        uint32_t addr;
        uint8_t n;
        std::vector<FakeDevice::Read> reads;  // expected device reads
        uint32_t dev_addr;                    // where the bytes come from
    };
    const Row rows[] = {
        {"segment 8 is read uncached", 0x80001004, 4, {{0xA0001000, 256}}, 0xA0001004},
        {"to the end of the 256-byte block", 0xA0000048, 2, {{0xA0000040, 192}}, 0xA0000048},
        {"last atom of a block", 0x900000E4, 4, {{0x900000E0, 32}}, 0x900000E4},
        {"split over two device blocks", 0xA00000FE, 4, {{0xA00000E0, 32}, {0xA0000100, 256}}, 0xA00000FE},
        {"split inside one device block", 0xA000001E, 4, {{0xA0000000, 256}}, 0xA000001E},
        {"ending at an atom end is one part", 0xA000001C, 4, {{0xA0000000, 256}}, 0xA000001C},
        {"CPU1 data scratchpad", 0xD0000010, 4, {{0x60000000, 256}}, 0x60000010},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Cache c;
        const uint8_t cpu = (r.addr >> 28) == 0xD ? 1 : 0;
        uint64_t v = 0;
        ASSERT_TRUE(c.get(r.addr, r.n, &v, cpu));
        EXPECT_EQ(v, c.dev.value(r.dev_addr, r.n));
        ASSERT_EQ(c.dev.reads.size(), r.reads.size());
        for (size_t i = 0; i < r.reads.size(); ++i) {
            EXPECT_EQ(c.dev.reads[i].addr, r.reads[i].addr);
            EXPECT_EQ(c.dev.reads[i].num, r.reads[i].num);
        }
        // Answered from the cache afterwards, also through the other view of segment 8/A.
        uint64_t again = 0;
        ASSERT_TRUE(c.get(r.addr, r.n, &again, cpu));
        EXPECT_EQ(again, v);
        EXPECT_EQ(c.dev.reads.size(), r.reads.size());
    }
    Cache c;
    uint64_t v = 0;
    ASSERT_TRUE(c.get(0xA0002000, 4, &v));
    ASSERT_TRUE(c.get(0x80002000, 4, &v));
    EXPECT_EQ(c.dev.reads.size(), 1u);
}

TEST(DeviceCache, AddressesWithoutDeviceAccessAreNotRead)
{
    struct Row {
        const char* what;
        uint32_t type;
        uint8_t cpu;
        uint32_t addr;
    };
    const Row rows[] = {
        {"CPU index above 6", TC39X_B, 7, 0x80000000},
        {"CPU index 0xFF", TC39X_B, 0xFF, 0xD0000000},
        {"scratchpad offset outside the scratchpads", TC39X_B, 0, 0xC0400000},
        {"no CPU6 on the second generation", TC39X_B, 6, 0xD0000000},
        {"unknown generation", 0, 0, 0x80000000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Cache c(r.type);
        uint64_t v = 123;
        EXPECT_FALSE(c.get(r.addr, 4, &v, r.cpu));
        EXPECT_EQ(v, 0u);
        EXPECT_TRUE(c.dev.reads.empty());
    }
}

TEST(DeviceCache, ShortAndEmptyReads)
{
    {
        SCOPED_TRACE("100 bytes make three atoms valid");
        Cache c;
        c.dev.deliver = 100;
        uint64_t v = 0;
        ASSERT_TRUE(c.get(0xA0000000, 4, &v));
        c.dev.deliver = -1;
        ASSERT_TRUE(c.get(0xA0000040, 4, &v));  // third atom: cached
        EXPECT_EQ(c.dev.reads.size(), 1u);
        ASSERT_TRUE(c.get(0xA0000060, 4, &v));  // fourth atom: read again
        ASSERT_EQ(c.dev.reads.size(), 2u);
        EXPECT_EQ(c.dev.reads[1].addr, 0xA0000060u);
        EXPECT_EQ(v, c.dev.value(0xA0000060, 4));
    }
    {
        SCOPED_TRACE("fewer than 32 bytes: no atom, the request fails");
        Cache c;
        c.dev.deliver = 20;
        uint64_t v = 0;
        EXPECT_FALSE(c.get(0xA0000000, 4, &v));
        uint32_t addr = 0;
        EXPECT_EQ(c.cache.get_next_code_in_trace(&addr, nullptr, true), 0u);
        // The device is not asked for that atom again until the misses are forgotten.
        c.dev.deliver = -1;
        EXPECT_FALSE(c.get(0xA0000010, 4, &v));
        EXPECT_EQ(c.dev.reads.size(), 1u);
        c.cache.forget_misses();
        ASSERT_TRUE(c.get(0xA0000010, 4, &v));
        EXPECT_EQ(v, c.dev.value(0xA0000010, 4));
        EXPECT_EQ(c.dev.reads.size(), 2u);
    }
    {
        SCOPED_TRACE("more than asked is taken as asked");
        Cache c;
        c.dev.deliver = 100000;
        uint64_t v = 0;
        ASSERT_TRUE(c.get(0xA00000E4, 4, &v));
        EXPECT_EQ(v, c.dev.value(0xA00000E4, 4));
        ASSERT_TRUE(c.get(0xA0000100, 4, &v));  // the next device block was not marked valid
        EXPECT_EQ(c.dev.reads.size(), 2u);
    }
    {
        SCOPED_TRACE("a count the callback does not write counts as nothing");
        Cache c;
        c.dev.leave_count_unwritten = true;
        uint64_t v = 0;
        EXPECT_FALSE(c.get(0xA0000000, 4, &v));
    }
    {
        SCOPED_TRACE("an empty read keeps what was read and is not made again until the misses are forgotten");
        Cache c;
        uint64_t v = 0;
        ASSERT_TRUE(c.get(0xA0010000, 4, &v));
        const uint32_t generation = c.cache.generation();
        c.dev.deliver = 0;
        EXPECT_FALSE(c.get(0xA0020000, 4, &v));
        c.dev.deliver = -1;
        EXPECT_FALSE(c.get(0xA0020004, 4, &v));  // the same atom
        ASSERT_TRUE(c.get(0xA0010000, 4, &v));   // held
        ASSERT_TRUE(c.get(0xA0020020, 4, &v));   // the next atom is asked for on its own
        EXPECT_EQ(c.dev.reads.size(), 3u);
        EXPECT_EQ(c.cache.generation(), generation);
        c.cache.forget_misses();
        EXPECT_NE(c.cache.generation(), generation);
        ASSERT_TRUE(c.get(0xA0020000, 4, &v));
        EXPECT_EQ(v, c.dev.value(0xA0020000, 4));
        EXPECT_EQ(c.dev.reads.size(), 4u);
    }
    {
        SCOPED_TRACE("an atom missed stays missing when a read over it delivers");
        Cache c;
        uint64_t v = 0;
        c.dev.deliver = 0;
        EXPECT_FALSE(c.get(0xA0000040, 4, &v));
        c.dev.deliver = -1;
        ASSERT_TRUE(c.get(0xA0000000, 4, &v));  // reads 0x00 to 0xFF
        EXPECT_FALSE(c.get(0xA0000040, 4, &v));
        ASSERT_TRUE(c.get(0xA0000060, 4, &v));
        EXPECT_EQ(c.dev.reads.size(), 2u);
    }
}

TEST(DeviceCache, PowerOnResetKeepsOnlyTheBytesJustRead)
{
    Cache c;
    uint64_t v = 0;
    ASSERT_TRUE(c.get(0xA0010000, 4, &v));
    ASSERT_TRUE(c.get(0xA0030000, 4, &v));
    c.dev.mem[0xA0020010] = 0x42;
    c.dev.porst_next = true;
    ASSERT_TRUE(c.get(0xA0020010, 1, &v));
    EXPECT_EQ(v, 0x42u);
    EXPECT_EQ(c.dev.reads.size(), 3u);
    // The read that saw the reset is answered from the cache ...
    ASSERT_TRUE(c.get(0xA0020010, 1, &v));
    EXPECT_EQ(c.dev.reads.size(), 3u);
    // ... what was read before it comes from the device again.
    EXPECT_FALSE(c.cache.block_present(0xA001));
    ASSERT_TRUE(c.get(0xA0010000, 4, &v));
    EXPECT_EQ(c.dev.reads.size(), 4u);
}

TEST(DeviceCache, CodeInTrace)
{
    CMcdsDeviceCache cache;  // no device
    cache.set_device_type(TC39X_B);
    uint32_t addr = 1;
    uint32_t words[8] = {};
    EXPECT_EQ(cache.get_next_code_in_trace(&addr, words, true), 0u);

    uint32_t a[8], b[8];
    for (uint32_t i = 0; i < 8; ++i) {
        a[i] = 0x11110000u + i;
        b[i] = 0x22220000u + i;
    }
    cache.set_code_in_trace(0x70000020 + 7, b);  // low five bits ignored
    cache.set_code_in_trace(0x70000000, a);
    ASSERT_EQ(cache.get_next_code_in_trace(&addr, words, true), 32u);
    EXPECT_EQ(addr, 0x70000000u);
    EXPECT_EQ(std::memcmp(words, a, 32), 0);
    ASSERT_EQ(cache.get_next_code_in_trace(&addr, words, false), 32u);
    EXPECT_EQ(addr, 0x70000020u);
    EXPECT_EQ(std::memcmp(words, b, 32), 0);
    EXPECT_EQ(cache.get_next_code_in_trace(&addr, words, false), 0u);
    EXPECT_EQ(cache.get_next_code_in_trace(&addr, words, false), 0u);

    // Recorded code is answered without a device.
    uint64_t v = 0;
    ASSERT_TRUE(cache.get_code_value(0, 0x70000024, 4, &v));
    EXPECT_EQ(v, b[1]);
    EXPECT_FALSE(cache.get_code_value(0, 0x70000040, 4, &v));

    // Atoms a request used join the walk, in address order.
    FakeDevice dev;
    cache.set_device_callback(&dev.cb);
    ASSERT_TRUE(cache.get_code_value(0, 0x60000104, 4, &v));
    std::vector<uint32_t> walk;
    for (bool first = true; cache.get_next_code_in_trace(&addr, words, first) == 32; first = false) walk.push_back(addr);
    EXPECT_EQ(walk, (std::vector<uint32_t>{0x60000100, 0x70000000, 0x70000020}));
    cache.clear();
    EXPECT_EQ(cache.get_next_code_in_trace(&addr, words, true), 0u);
}

// A read runs from the atom asked for to the end of the device's block, over atoms the cache
// may hold already: those keep the bytes read first (what was decoded from them stays true),
// also where the device writes past the count it delivers; only a cache that let go of them
// (a power-on reset) reads them anew.
TEST(DeviceCache, AtomsHeldKeepTheirBytesWhenTheirBlockIsReadAgain)
{
    struct Row {
        const char* what;
        int64_t deliver;  // of the second read
        bool emptied;     // the second read reports a power-on reset
    };
    const Row rows[] = {
        {"whole block delivered", -1, false},
        {"one atom delivered, the device writes past it", 32, false},
        {"a power-on reset reported on the read", -1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Cache c;
        uint64_t v = 0;
        ASSERT_TRUE(c.get(0xA0000040, 4, &v));  // atoms 0x40 to 0xFF
        const uint64_t held = c.dev.value(0xA0000040, 4);
        const uint32_t generation = c.cache.generation();
        for (uint32_t a = 0xA0000000; a < 0xA0000100; ++a) c.dev.mem[a] = static_cast<uint8_t>(~FakeDevice::pattern(a));
        c.dev.porst_next = r.emptied;
        c.dev.deliver = r.deliver;
        ASSERT_TRUE(c.get(0xA0000000, 4, &v));
        EXPECT_EQ(v, c.dev.value(0xA0000000, 4));
        ASSERT_EQ(c.dev.reads.back().addr, 0xA0000000u);
        EXPECT_EQ(c.dev.reads.back().num, 256u);
        const size_t reads = c.dev.reads.size();
        c.dev.deliver = -1;
        ASSERT_TRUE(c.get(0xA0000040, 4, &v));
        EXPECT_EQ(v, r.emptied ? c.dev.value(0xA0000040, 4) : held);
        EXPECT_EQ(c.dev.reads.size(), reads) << "answered from the cache";
        EXPECT_EQ(c.cache.generation() == generation, !r.emptied);
    }
}
