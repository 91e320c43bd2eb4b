// A decoding saved as a ".mcds" trace record file and loaded again through the exported
// functions: trace of a device of every generation (the third and RC1 included) under the
// record its configuration model builds, optionally with the generated program's ELF file and
// a device behind the callbacks, quenta_decode, quenta_mcds_file_save, then the library is set
// to another device without sources or device and quenta_mcds_file_load reads the file.
//
// Control bytes:
//   [0] device: 0 TC27x, 1 TC39x, 2 TC38x (miniMCDS), 3 TC49x, 4 TC49aa A-step, 5 RC1B3
//       (modulo 6)
//   [1] bits 1..0 record buffer (stop when full, circular, FIFO with gaps, FIFO that halts),
//       bit 2 trace blocks (RC1, which records in both layouts; the first two generations
//       record into the trace memory only, the third in blocks only),
//       bits 4..3 buffer size (16 KiB << n)
//   [2] bit 0 the generated program's ELF file loaded, bit 1 saved as text, bit 2 with symbols
//       and code, bit 3 decoded in raw display (else single), bit 4 records and rows read
//       before the save (else after it), bits 6..5 a device holding the program (one byte
//       changed) read 1 always, 2 where no image has code, 3 never (only with symbols and
//       code: without them a file keeps no device code), bit 7 the library set to another
//       device before the load (else only sources and device dropped)
// The rest is the trace, taken in whole KiB (blocks).
//
// Laws: the load answers what the decoding answered (the corrupt-trace alert again for a
// corrupt trace), and every host record (quenta_get_msg), every line of its BSCMAT row, the
// error counter and the trace marker are the same after the load (in raw display after a
// display switch). A file without symbols and code of a decoding with the ELF file is loaded
// with that file loaded, as a host does. A decoding without messages leaves the error counter
// of the analysis before it (and with it the result of a call): its counter and a result
// that stands on it are not compared.
// Each input runs in one of the time zones of orvo_fuzz::ZONES (by its size).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "flow_program.h"
#include "fake_device.h"
#include "fuzz_input.h"
#include "hex_bytes.h"
#include "msg_str_texts.h"
#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_a2g.h"
#include "mcds_config_regs_a3g.h"
#include "mcds_config_regs_mm.h"
#include "mcds_config_regs_rc1.h"
#include "orvo_lib_decoder.h"
#include "orvo_lib_decoder_internal.h"

namespace {

struct Device {
    uint32_t type;
    bool in_blocks;  // records in trace blocks
    bool in_memory;  // records into the trace memory
};
const Device kDevices[6] = {{0x001DA083, false, true}, {0x20205083, false, true}, {0x00206083, false, true},
                            {0x0022B083, true, false}, {0x1021E083, true, false}, {0x00333083, true, true}};
// The most lines a listing has.
constexpr uint32_t ALL_LINES = 2048;
const mctrl_recbuf_et kModes[4] = {MCTRL_RECBUF_STOP_FULL, MCTRL_RECBUF_CIRCULAR, MCTRL_RECBUF_FIFO_IFTG,
                                   MCTRL_RECBUF_FIFO_IFSD};

// The record a configuration model of the device builds: a CPU traced, the record buffer.
bool configure(unsigned kind, mctrl_recbuf_et mode, uint32_t size_kb)
{
    CMcdsConfigRegsA1g a1g;
    CMcdsConfigRegsA2g a2g;
    CMcdsConfigRegsMm mm;
    CMcdsConfigRegsA3g a3g;
    CMcdsConfigRegsRc1 rc1;
    CMcdsConfigRegs* const models[6] = {&a1g, &a2g, &mm, &a3g, &a3g, &rc1};
    CMcdsConfigRegs* m = models[kind];
    m->init(kDevices[kind].type);
    m->init_regs();
    const bool rc1_device = kind == 5;
    m->allocate_ob(rc1_device ? MCTRL_OPOINT_CPUCS : MCTRL_OPOINT_CPU0);
    mctrl_recbuf_mem_type_et mem = MCTRL_RECBUF_XTM;
    uint32_t base = 0;
    if (kind == 2) mem = MCTRL_RECBUF_TRAM;
    if (kDevices[kind].in_blocks) {
        mem = MCTRL_RECBUF_RAM;
        base = 0x90040000;
    }
    const mctrl_recbuf_ctrl_st rb = {0, size_kb, base, mode, MCTRL_TRITRA_END, mem};
    m->set_recbuf(&rb);
    const orvo_mcdsc_st* r = nullptr;
    if (!m->get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr) || r == nullptr) return false;
    return quenta_set_mcdsconfig(r, 0) == ORVO_RET_SUCCESS;
}

std::string tmpName(const char* what)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + std::to_string(getpid()) +
           "_fuzz_mcds_roundtrip" + what;
}

// The generated program of the analysis tests, its ELF file, and device memory that holds
// it (read through the uncached view) with one byte of main changed.
struct Program {
    flowgen::Program p = flowgen::ProgramBuilder(2024).build();
    std::string elf = tmpName(".elf");
    dctest::FakeDevice device;
    Program()
    {
        p.code.write_elf_to(elf);
        device.device_type = 0x20205083;
        const std::vector<uint8_t>& code = p.code.code();
        for (size_t i = 0; i < code.size(); ++i) device.mem[0xA0000000u + static_cast<uint32_t>(i)] = code[i];
        device.mem[(p.main_entry | 0x20000000u) + 1] ^= 0x10;
    }
    ~Program() { std::remove(elf.c_str()); }
};

Program& program()
{
    static Program p;
    return p;
}

// Every shown message's record and its BSCMAT row with every line, the error counter (of a
// decoding with messages) and the trace marker.
std::vector<std::string> view()
{
    std::vector<std::string> v;
    const int32_t n = quenta_get_num_msg();
    for (int32_t mi = 0; mi < n; ++mi) {
        // Fields the message type leaves unused keep what the caller had there.
        quenta_msg_st mb;
        std::memset(&mb, 0, sizeof mb);
        const int32_t got = quenta_get_msg(mi, &mb);
        v.push_back(std::to_string(got) + " " + orvo_test::hexBytes(&mb, sizeof mb));
        // Every line of the listing at once.
        quenta_msg_str_st ms;
        std::string row = std::to_string(quenta_get_msg_str(&mb, QUENTA_MSO_BSCMAT, ALL_LINES, &ms));
        for (const char* t : orvo_test::msgStrTexts(ms)) row += std::string("|") + (t != nullptr ? t : "(null)");
        v.push_back(row);
    }
    const quenta_error_counter_st* e = quenta_get_error_counter();
    const quenta_trace_marker_st* t = quenta_get_trace_marker();
    if (Mhd.get_num_ll_msg() != 0) v.push_back(orvo_test::hexBytes(e, sizeof *e));
    v.push_back(orvo_test::hexBytes(t, sizeof *t));
    return v;
}

void compare(const std::vector<std::string>& before, const std::vector<std::string>& after)
{

    if (before.size() != after.size()) {
        std::fprintf(stderr, "%zu items before, %zu after the load\n", before.size(), after.size());
        orvo_fuzz::fail("the loaded file shows another number of messages or lines");
    }
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        std::fprintf(stderr, "item %zu:\n  %s\n  %s\n", i, before[i].c_str(), after[i].c_str());
        orvo_fuzz::fail("the loaded file decodes to other records or texts");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvo_fuzz::use_zone(static_cast<unsigned>(size));
    orvo_fuzz::Input in(data, size);
    const unsigned kind = in.u8() % 6;
    const uint8_t buffer = in.u8();
    const uint8_t how = in.u8();
    const mctrl_recbuf_et mode = kModes[buffer & 3];
    const bool mtsc = !kDevices[kind].in_memory || (kDevices[kind].in_blocks && (buffer & 4) != 0);
    const uint32_t size_kb = 16u << ((buffer >> 3) & 3);
    const bool with_elf = (how & 1) != 0;
    const bool ascii = (how & 2) != 0;
    const bool symbols_and_code = (how & 4) != 0;
    const bool raw = (how & 8) != 0;
    const bool read_before_save = (how & 16) != 0;
    const unsigned device = symbols_and_code ? (how >> 5) & 3 : 0;
    const bool other_device = (how & 0x80) != 0;

    const size_t kb = (in.rest_size() + 1023) / 1024;
    if (kb == 0) return 0;
    std::vector<uint8_t> trace(kb * 1024, 0);
    std::copy(in.rest(), in.rest() + in.rest_size(), trace.begin());

    Program& prog = program();
    quenta_elf_file_unload_all();
    if (!configure(kind, mode, size_kb)) return 0;
    if (device != 0) {
        static const mctrl_rcfd_et kRcfd[4] = {MCTRL_RCFD_ALWAYS, MCTRL_RCFD_ALWAYS, MCTRL_RCFD_IF_NOT_IN_ELF,
                                               MCTRL_RCFD_NEVER};
        prog.device.device_type = kDevices[kind].type;
        quenta_set_device_callback(kRcfd[device], &prog.device.cb);
    }
    if (with_elf && quenta_elf_file_load(prog.elf.c_str(), 0) == ORVO_RET_ERROR_ELF_FILE)
        orvo_fuzz::fail("the program's ELF file was refused");

    const orvo_return_et decoded = quenta_decode(trace.data(), static_cast<uint32_t>(kb),
                                                 mtsc ? MCTRL_TDF_MTSC : MCTRL_TDF_TDR,
                                                 raw ? QUENTA_DM_RAW : QUENTA_DM_SINGLE);
    if (decoded != ORVO_RET_SUCCESS && decoded != ORVO_RET_TRACE_DECODING_ERRORS &&
        decoded != ORVO_RET_ERROR_TRACE_FILE)
        return 0;  // refused: nothing decoded

    std::vector<std::string> before;
    if (read_before_save) before = view();
    const std::string file = tmpName(".mcds");
    if (quenta_mcds_file_save(file.c_str(), symbols_and_code, ascii) != ORVO_RET_SUCCESS)
        orvo_fuzz::fail("a decoding could not be saved");
    if (!read_before_save) before = view();

    // No sources, no device, maybe another device; the ELF file again for a file without
    // symbols.
    const bool counted = Mhd.get_num_ll_msg() != 0;
    quenta_elf_file_unload_all();
    quenta_set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    quenta_clear();
    if (other_device && !configure(kind == 1 ? 0 : 1, MCTRL_RECBUF_STOP_FULL, 16))
        orvo_fuzz::fail("a configuration was refused");
    if (with_elf && !symbols_and_code && quenta_elf_file_load(prog.elf.c_str(), 0) == ORVO_RET_ERROR_ELF_FILE)
        orvo_fuzz::fail("the program's ELF file was refused");

    orvo_return_et loaded = quenta_mcds_file_load(file.c_str());
    std::remove(file.c_str());
    if (raw && loaded != ORVO_RET_ERROR_TRACE_FILE) loaded = quenta_decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW);
    if (raw && loaded == ORVO_RET_ERROR_TRACE_FILE && decoded == ORVO_RET_ERROR_TRACE_FILE)
        quenta_decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW);
    if (loaded != decoded && (counted || decoded == ORVO_RET_ERROR_TRACE_FILE)) {
        std::fprintf(stderr, "decoded: 0x%X, loaded: 0x%X (%s)\n", decoded, loaded,
                     quenta_get_error() != nullptr ? quenta_get_error() : "");
        orvo_fuzz::fail("the load answers other than the decoding");
    }
    compare(before, view());
    return 0;
}
