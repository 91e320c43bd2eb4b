// Decoding and disassembling 1 MiB of TriCore code: a generated mix of every instruction
// form of the TC_18 tables with random register and constant fields.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "../tests/instr_decoder/instr_forms.h"
#include "decoder.h"
#include "decoder_disasm.h"

namespace {

// Decoder without rendering: measures the table lookups and operand extraction alone.
class PlainDecoder : public Decoder {
public:
    explicit PlainDecoder(TC_IMPLEMENTATION_TYPE v) : Decoder(v) {}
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

template <class D>
void run(benchmark::State& state) {
    const std::vector<uint8_t>& code = code_block();
    const size_t end = 1u << 20;
    D dec(TC_18);
    size_t instructions = 0;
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
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(end));
    state.SetItemsProcessed(static_cast<int64_t>(instructions));
}

void BM_Decode1MiB(benchmark::State& state) { run<PlainDecoder>(state); }
void BM_DecodeDisassemble1MiB(benchmark::State& state) { run<DisasmDecoder>(state); }

BENCHMARK(BM_Decode1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDisassemble1MiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
