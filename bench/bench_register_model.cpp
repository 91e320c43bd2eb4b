// Register names: loading the largest table (name-ordered copy) and the two lookups.
#include <benchmark/benchmark.h>

#include "mcds_kvx_devices_tools.h"
#include "mcds_regs_a3g.h"
#include "reg_name.h"

namespace {

// Each iteration times a whole init call on the same object; keeping num_entries alive stops the
// compiler from dropping the work.
void BM_RegNameInitTc49x(benchmark::State& state) {
    CRegName rn;
    for (auto _ : state) {
        rn.init(MKDT_DEVICE_TYPE_TC49X);
        benchmark::DoNotOptimize(rn.num_entries());
    }
}
BENCHMARK(BM_RegNameInitTc49x)->Unit(benchmark::kMillisecond);

void BM_RegNameInitTc39x(benchmark::State& state) {
    CRegName rn;
    for (auto _ : state) {
        rn.init(MKDT_DEVICE_TYPE_TC39X);
        benchmark::DoNotOptimize(rn.num_entries());
    }
}
BENCHMARK(BM_RegNameInitTc39x)->Unit(benchmark::kMillisecond);

void BM_RegNameByAddr(benchmark::State& state) {
    CRegName rn;
    rn.init(MKDT_DEVICE_TYPE_TC39X);
    // The address advances by 0x104 and the mask keeps it between 0xF0000000 and 0xF00FFFFF,
    // wrapping near the top: 0xF00FFF00 plus 0x104 gives 0xF0100004, masked to 0xF0000004.
    uint32_t a = 0xF0000000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rn.get_regname_from_addr(a));
        a = (a + 0x104) & 0xF00FFFFF;
    }
}
BENCHMARK(BM_RegNameByAddr);

void BM_RegNameByName(benchmark::State& state) {
    CRegName rn;
    rn.init(MKDT_DEVICE_TYPE_TC39X);
    const char* names[] = {"STM0_CLC", "DMA_OTSS", "INT_OSSIC", "EMEMMPU0_RGNACCENRB7", "NO_SUCH_REG"};
    // i++ % 5 cycles through the five names, so each one is looked up every fifth iteration.
    unsigned i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(rn.get_addr_from_regname(names[i++ % 5]));
}
BENCHMARK(BM_RegNameByName);

void BM_A3gGetSel(benchmark::State& state) {
    uint32_t off = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mcdsxp_reg_mod_get_sel(off));
        // The offset steps by 0x44 and wraps within 21 bits: 0x1FFFF0 plus 0x44 gives 0x200034,
        // masked to 0x34.
        off = (off + 0x44) & 0x1FFFFF;
    }
}
BENCHMARK(BM_A3gGetSel);

}  // namespace

BENCHMARK_MAIN();
