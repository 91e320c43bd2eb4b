// Decoding and disassembling allocate nothing per instruction.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "decoder_disasm.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
// The library allocates with the non-throwing form too (objects made while the library
// is loaded): it takes its memory from malloc as well, so that delete releases it.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

TEST(DecoderAllocation, NoAllocationPerInstruction) {
    DisasmDecoder dec(TC_18);
    dec.new_instr_architecture(TC_18);
    std::mt19937_64 rng(3);
    std::vector<int64_u> words(50000);
    for (auto& w : words) w = rng();
    const long before = g_allocations.load();
    size_t total = 0;
    for (int64_u w : words) {
        total += dec.decode(w);
        tricore_flow_instr_type_et flow;
        uint32_t target = 0;
        bool absolute = false;
        dec.get_instruction_info(&flow, &target, &absolute);
        total += dec.get_disassembled_instruction()[0] != '\0';
    }
    EXPECT_EQ(g_allocations.load(), before);
    EXPECT_GT(total, 0u);
    // The counter does count: building tables allocates.
    dec.new_instr_architecture(TC_18);
    EXPECT_GT(g_allocations.load(), before);
}

}  // namespace
