// Memory of the high-level decoder's arrays: one reserved range that grows in place, in
// populated steps, and keeps what the array holds; under a limit of the address space a
// smaller range that moves when it is outgrown.
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "child_peak_memory.h"
#include "mcds_hl_decoder.h"

namespace {

const size_t PAGE = static_cast<size_t>(sysconf(_SC_PAGESIZE));

size_t roundUp(size_t n) { return (n + PAGE - 1) / PAGE * PAGE; }

// Whether this kernel populates a range on request (Linux 5.14 and later); without it the
// pages come at their first touch and only the residency checks are left out.
bool kernelPopulates()
{
    void* p = mmap(nullptr, PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return false;
    const bool ok = madvise(p, PAGE, 23 /* MADV_POPULATE_WRITE */) == 0;
    munmap(p, PAGE);
    return ok;
}

size_t residentPages(const void* p, size_t bytes)
{
    std::vector<unsigned char> v(bytes / PAGE);
    if (v.empty() || mincore(const_cast<void*>(p), bytes, v.data()) != 0) return 0;
    return static_cast<size_t>(std::count_if(v.begin(), v.end(), [](unsigned char c) { return (c & 1) != 0; }));
}

uint8_t pattern(size_t i) { return static_cast<uint8_t>(i * 131 + (i >> 12)); }

void fill(const CMhdArrayMemory& mem, size_t from, size_t to)
{
    auto* b = static_cast<uint8_t*>(mem.data());
    for (size_t i = from; i < to; ++i) b[i] = pattern(i);
}

// Index of the first byte in [0, n) that lost its pattern, n when none did.
size_t firstLost(const CMhdArrayMemory& mem, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(mem.data());
    for (size_t i = 0; i < n; ++i)
        if (b[i] != pattern(i)) return i;
    return n;
}

}  // namespace

// Requests of every kind of size against a step of 256 KiB: the array never moves, is populated
// up to the request and one step ahead at most, and keeps every byte written before.
TEST(HlArrayMemory, GrowsInPlaceInPopulatedStepsKeepingItsContent)
{
    const bool populates = kernelPopulates();
    const size_t step = size_t(256) << 10, bound = 16 * step;
    CMhdArrayMemory mem;
    ASSERT_TRUE(mem.reserve(bound));
    EXPECT_EQ(mem.size(), 0u);
    EXPECT_EQ(mem.reserved(), bound);
    const uint8_t* const base = static_cast<uint8_t*>(mem.data());
    const size_t wants[] = {1, 100, PAGE + 1, step, step + 1, 3 * step + 5 * PAGE, 3 * step + 6 * PAGE,
                            8 * step - 1, 15 * step + 3, bound - 1, bound};
    size_t written = 0;
    for (size_t want : wants) {
        SCOPED_TRACE(want);
        const size_t before = mem.size();
        ASSERT_TRUE(mem.grow(want, step));
        ASSERT_EQ(mem.data(), base);
        ASSERT_GE(mem.size(), want);
        if (want > before) {
            EXPECT_EQ(mem.size(), std::min(bound, roundUp(std::max(want, before + step))));
            if (populates) {
                EXPECT_EQ(residentPages(base + before, mem.size() - before), (mem.size() - before) / PAGE);
            }
        } else {
            EXPECT_EQ(mem.size(), before);
        }
        ASSERT_EQ(firstLost(mem, written), written);
        fill(mem, written, want);
        written = std::max(written, want);
    }
    EXPECT_EQ(mem.size(), bound);
}

// A new reservation within the old one keeps the range, its pages and its content; a larger
// one starts empty. Past its reservation the array moves once with its content.
TEST(HlArrayMemory, ReservationKeptReplacedOrOutgrown)
{
    const size_t step = size_t(256) << 10;
    CMhdArrayMemory mem;
    ASSERT_TRUE(mem.reserve(size_t(1) << 20));
    ASSERT_TRUE(mem.grow(300000, step));
    fill(mem, 0, 300000);
    const void* const base = mem.data();
    const size_t populated = mem.size();

    ASSERT_TRUE(mem.reserve(4096));
    EXPECT_EQ(mem.data(), base);
    EXPECT_EQ(mem.size(), populated);
    EXPECT_EQ(firstLost(mem, 300000), 300000u);

    // Grown past the reservation: a step past the request in a range twice as large.
    ASSERT_TRUE(mem.grow((size_t(1) << 20) + 3, step));
    EXPECT_GE(mem.reserved(), size_t(2) << 20);
    EXPECT_EQ(mem.size(), roundUp((size_t(1) << 20) + 3));
    EXPECT_EQ(firstLost(mem, 300000), 300000u);
    fill(mem, 300000, (size_t(1) << 20) + 3);
    EXPECT_EQ(firstLost(mem, (size_t(1) << 20) + 3), (size_t(1) << 20) + 3);

    ASSERT_TRUE(mem.reserve(size_t(8) << 20));
    EXPECT_EQ(mem.size(), 0u);
    EXPECT_EQ(mem.reserved(), size_t(8) << 20);
    ASSERT_TRUE(mem.grow(10, 0));
    EXPECT_EQ(mem.size(), PAGE);

    // Growing with nothing reserved reserves.
    CMhdArrayMemory fresh;
    ASSERT_TRUE(fresh.grow(5000, 0));
    EXPECT_EQ(fresh.size(), roundUp(5000));
    fill(fresh, 0, 5000);
    EXPECT_EQ(firstLost(fresh, 5000), 5000u);
}

// Under a limit of the address space (64 MiB beyond what the process uses, in a child process)
// a reservation of 1 GiB takes a smaller range, at most half of what is left and at least the
// least asked for; the array moves past it with its content, and a request beyond the limit
// fails with the array as it was. Without the least the reservation fails.
TEST(HlArrayMemory, LimitedAddressSpaceReservesLessAndMoves)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves terabytes of shadow memory";
#endif
    struct Result {
        bool limited, whole_refused, reserved, moved, refused_beyond, kept;
        size_t first_range;
    };
    const orvo_test::ChildRun<Result> run = orvo_test::run_in_child<Result>([] {
        Result r{};
        const size_t step = size_t(256) << 10, gib = size_t(1) << 30, least = size_t(1) << 20;
        const rlim_t bytes = static_cast<rlim_t>(orvo_test::status_kib("VmSize")) * 1024 + (rlim_t{64} << 20);
        const rlimit l = {bytes, bytes};
        r.limited = setrlimit(RLIMIT_AS, &l) == 0;
        CMhdArrayMemory whole;
        r.whole_refused = !whole.reserve(gib);
        CMhdArrayMemory mem;
        r.reserved = mem.reserve(gib, least) && mem.grow(least, step);
        r.first_range = mem.reserved();
        fill(mem, 0, least);
        const size_t past = mem.reserved() + 3;
        r.moved = mem.grow(past, step) && mem.reserved() >= past && firstLost(mem, least) == least;
        fill(mem, least, past);
        const void* base = mem.data();
        const size_t size = mem.size();
        r.refused_beyond = !mem.grow(size_t(128) << 20, step);
        r.kept = mem.data() == base && mem.size() == size && firstLost(mem, past) == past;
        return r;
    });
    ASSERT_TRUE(run.ran);
    ASSERT_TRUE(run.result.limited);
    EXPECT_TRUE(run.result.whole_refused);
    EXPECT_TRUE(run.result.reserved);
    EXPECT_GE(run.result.first_range, size_t(1) << 20);
    EXPECT_LE(run.result.first_range, size_t(32) << 20);
    EXPECT_TRUE(run.result.moved);
    EXPECT_TRUE(run.result.refused_beyond);
    EXPECT_TRUE(run.result.kept);
}
