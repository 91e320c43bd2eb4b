// Decoding and disassembling allocate nothing per instruction.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "decoder_disasm.h"
#include "alloc_counter.h"


namespace {

// Over 50000 random words, decode, get_instruction_info and the disassembly text must not
// allocate.
TEST(DecoderAllocation, NoAllocationPerInstruction) {
    DisasmDecoder dec(TC_18);
    dec.new_instr_architecture(TC_18);
    std::mt19937_64 rng(3);
    std::vector<int64_u> words(50000);
    for (auto& w : words) w = rng();
    // The count is taken after the tables are built, so only per-instruction work is measured.
    const long before = orvo_test::allocations();
    size_t total = 0;
    for (int64_u w : words) {
        total += dec.decode(w);
        tricore_flow_instr_type_et flow;
        uint32_t target = 0;
        bool absolute = false;
        dec.get_instruction_info(&flow, &target, &absolute);
        // Summing results keeps the calls from being dropped and checks that some words decode.
        total += dec.get_disassembled_instruction()[0] != '\0';
    }
    EXPECT_EQ(orvo_test::allocations(), before);
    EXPECT_GT(total, 0u);
    // The counter does count: building tables allocates.
    dec.new_instr_architecture(TC_18);
    EXPECT_GT(orvo_test::allocations(), before);
}

}  // namespace
