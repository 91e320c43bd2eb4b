// Decoding and disassembling 1 MiB of TriCore code: a generated mix of every instruction
// form of the TC_18 tables with random register and constant fields.
//
// Reference, timed in the same run: a walk over the same code that only steps from one
// instruction to the next by its size bit (the sequential ceiling of any decoder). The counter
// ratio_to_ref is the time per instruction over the reference's time per instruction.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "../tests/support/instr_forms.h"
#include "bench_timing.h"
#include "decoder.h"
#include "decoder_disasm.h"

namespace {

// Decoder without rendering: measures the table lookups and operand extraction alone.
class PlainDecoder : public Decoder {
public:
    explicit PlainDecoder(TC_IMPLEMENTATION_TYPE v) : Decoder(v) {}
    tricore_instr_size decode(int64_u instr) override {
        allocate(instr);
        return get_instr_size();
    }
#define PLAIN_FORMAT(name, ...) \
    void name() override {}
    DECODER_GEN_FCT_LIST(PLAIN_FORMAT)
#undef PLAIN_FORMAT
};

const std::vector<uint8_t>& code_block() {
    static const std::vector<uint8_t> code = [] {
        InstructionBlock tables(TC_18);
        const std::vector<uint32_t> forms = iw::table_forms(tables);
        std::mt19937 rng(1);
        std::vector<uint8_t> out;
        out.reserve((1u << 20) + 4);
        while (out.size() < (1u << 20)) {
            const uint32_t form = forms[rng() % forms.size()];
            uint32_t w = form;
            // Random register fields a and b; for 32-bit forms also c and the low constant bits
            // that no operation field uses.
            const uint32_t r = static_cast<uint32_t>(rng());
            w |= r & 0x0000FF00u;
            if ((form & 1u) != 0 && tables.get_virtual_opc(w | (r & 0xF0000000u)) == tables.get_virtual_opc(form)) {
                w |= r & 0xF0000000u;
            }
            if (tables.get_virtual_opc(w) != tables.get_virtual_opc(form)) w = form;
            const size_t n = (w & 1u) != 0 ? 4 : 2;
            for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
        }
        out.resize(1u << 20);
        out.insert(out.end(), 8, 0);  // room for the last 64-bit read
        return out;
    }();
    return code;
}

// Instructions of the block, stepped through by their size bit alone.
size_t walk_sizes(const std::vector<uint8_t>& code, size_t end, uint64_t& sum) {
    size_t pc = 0;
    size_t n = 0;
    while (pc + 4 <= end) {
        uint32_t word;
        std::memcpy(&word, &code[pc], sizeof(word));
        pc += (word & 1u) != 0 ? 4 : 2;
        sum += word;
        ++n;
    }
    return n;
}

template <class D>
void run(benchmark::State& state) {
    const std::vector<uint8_t>& code = code_block();
    const size_t end = 1u << 20;
    uint64_t ref_sum = 0;
    const double ref_ns = bench_timing::median_ns_per_item([&] { return walk_sizes(code, end, ref_sum); });
    benchmark::DoNotOptimize(ref_sum);
    D dec(TC_18);
    size_t instructions = 0;
    const bench_timing::Stopwatch clock;
    for (auto _ : state) {
        size_t pc = 0;
        uint64_t sum = 0;
        while (pc + 4 <= end) {
            int64_u word;
            std::memcpy(&word, &code[pc], sizeof(word));
            pc += dec.decode(word);
            tricore_flow_instr_type_et flow;
            uint32_t target = 0;
            bool absolute = false;
            sum += dec.get_instruction_info(&flow, &target, &absolute) ? target : 1;
            sum += static_cast<unsigned char>(dec.get_disassembled_instruction()[0]);
            ++instructions;
        }
        benchmark::DoNotOptimize(sum);
    }
    const double ns = clock.ns() / static_cast<double>(std::max<size_t>(instructions, 1));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(end));
    state.SetItemsProcessed(static_cast<int64_t>(instructions));
    state.counters["ns_per_instr"] = ns;
    state.counters["ref_ns_per_instr"] = ref_ns;
    state.counters["ratio_to_ref"] = ns / ref_ns;
}

void BM_Decode1MiB(benchmark::State& state) { run<PlainDecoder>(state); }
void BM_DecodeDisassemble1MiB(benchmark::State& state) { run<DisasmDecoder>(state); }

BENCHMARK(BM_Decode1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDisassemble1MiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
