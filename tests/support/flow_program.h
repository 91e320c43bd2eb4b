// A generated TriCore program, a reference walk of it, and the program trace a CPU without
// call-flow trace records of that walk, with the instruction sequence the trace stands for.
//
// The program: main loops forever over a direct call, an indirect call, a counted loop and a
// conditional branch; fa runs a backward conditional loop and calls fc; fb jumps indirectly
// inside itself and calls fc; fc is a leaf with a forward branch; the interrupt handler calls
// fc and returns with RFE. Every function is shorter than 256 bytes, so every straight run
// between taken flow changes is too.
//
// The trace, as the program-trace unit and the time-stamp unit write it: an IPA where the walk
// starts and after every indirect flow change (the address execution goes on at), an IPI at
// every taken flow change (the bytes from the run's start to the end of the flow instruction),
// at an interrupt an IPI of the run so far, the flush IPI of count 0 and a status message with
// the interrupt bit, and after the handler's RFE a status message without it; relative time
// stamps every few messages with the running time; between messages the ticks of the
// instructions' cycles as idle nibbles and multi-tick elements.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tc_program.h"
#include "tdr_encoder.h"

namespace flowgen {

enum class Kind { PLAIN, COND, LOOP, CALL, CALLI, JI, J, RET, RFE };

struct Insn {
    uint32_t addr = 0;
    uint32_t size = 0;
    Kind kind = Kind::PLAIN;
    uint32_t target = 0;  // direct targets, and where the indirect ones go
};

struct Program {
    tcprog::Asm code{0x80000000};
    std::map<uint32_t, Insn> insns;
    uint32_t main_entry = 0, isr_entry = 0;
    const Insn& at(uint32_t addr) const { return insns.at(addr); }
};

class ProgramBuilder {
public:
    explicit ProgramBuilder(uint32_t seed) : rng_(seed) {}

    Program build()
    {
        Program p;
        p_ = &p;
        tcprog::Asm& a = p.code;
        const uint32_t B = a.base();
        const uint32_t FA = B + 0x100, FB = B + 0x200, FC = B + 0x300, ISR = B + 0x400;

        a.func_begin("main");
        p.main_entry = a.pc();
        const uint32_t l0 = a.pc();
        straight(3, 6);
        const uint32_t cond = put(0, Kind::COND, 0);
        straight(2, 2);
        patch(cond, Kind::COND, a.pc(), tcprog::jne32(cond, a.pc()));
        put(tcprog::call32(a.pc(), FA), Kind::CALL, FA);
        straight(1, 3);
        put(tcprog::calli32(2), Kind::CALLI, FB);
        straight(1, 3);
        const uint32_t loop = a.pc();
        straight(2, 4);
        put(tcprog::loop32(a.pc(), loop), Kind::LOOP, loop);
        straight(1, 1);
        put(tcprog::j32(a.pc(), l0), Kind::J, l0);
        a.func_end();

        a.pad_to(FA);
        a.func_begin("fa");
        straight(2, 4);
        const uint32_t lb = a.pc();
        straight(1, 3);
        put(tcprog::jne32(a.pc(), lb), Kind::LOOP, lb);
        put(tcprog::call32(a.pc(), FC), Kind::CALL, FC);
        straight(1, 2);
        put(tcprog::RET16, Kind::RET, 0);
        a.func_end();

        a.pad_to(FB);
        a.func_begin("fb");
        straight(1, 3);
        const uint32_t ji = put(0, Kind::JI, 0);
        straight(2, 2);  // jumped over
        patch(ji, Kind::JI, a.pc(), tcprog::ji32(3));
        straight(1, 2);
        put(tcprog::call32(a.pc(), FC), Kind::CALL, FC);
        put(tcprog::RET32, Kind::RET, 0);
        a.func_end();

        a.pad_to(FC);
        a.func_begin("fc");
        straight(2, 5);
        const uint32_t fwd = put(0, Kind::COND, 0);
        straight(1, 2);
        patch(fwd, Kind::COND, a.pc(), tcprog::jne32(fwd, a.pc()));
        straight(1, 1);
        put(tcprog::RET16, Kind::RET, 0);
        a.func_end();

        a.pad_to(ISR);
        a.func_begin("isr");
        p.isr_entry = a.pc();
        straight(2, 4);
        put(tcprog::call32(a.pc(), FC), Kind::CALL, FC);
        straight(1, 2);
        put(tcprog::RFE32, Kind::RFE, 0);
        a.func_end();
        return p;
    }

private:
    uint32_t put(uint32_t word, Kind kind, uint32_t target)
    {
        // A forward reference: a 32-bit placeholder, patched when the target is known.
        const uint32_t at = p_->code.w(word == 0 ? tcprog::mov32(0, 0) : word);
        p_->insns[at] = Insn{at, p_->code.size_at(at), kind, target};
        return at;
    }
    void patch(uint32_t at, Kind kind, uint32_t target, uint32_t word)
    {
        p_->code.patch(at, word);
        p_->insns[at] = Insn{at, 4, kind, target};
    }
    void straight(uint32_t lo, uint32_t hi)
    {
        const uint32_t n = lo + rng_() % (hi - lo + 1);
        for (uint32_t i = 0; i < n; ++i) {
            // One draw a statement: the order in which a call's arguments are evaluated is the
            // compiler's, and the program must be the same from every compiler (the golden
            // listings come from it). The second operand is drawn first, as recorded.
            const bool wide = rng_() % 2 != 0;
            const uint32_t second = wide ? (rng_() & 0xFFFF) : rng_() % 16;
            const uint32_t first = rng_() % 16;
            const uint32_t w = wide ? tcprog::mov32(first, second) : tcprog::mov16(first, second);
            put(w, Kind::PLAIN, 0);
        }
    }
    std::mt19937 rng_;
    Program* p_ = nullptr;
};

// One executed instruction as the analysis must report it.
struct Exec {
    uint32_t addr;
    int64_t time;  // time of the message that reports it
    int level;
    int isr_level;
};

// The trace of a walk for one generation, and what it stands for.
class TraceWriter {
public:
    TraceWriter(const Program& p, tdrenc::Gen gen, uint32_t seed, int64_t start_time)
        : p_(p), enc_(gen, seed), rng_(seed ^ 0x5A5A5A5Au), time_(start_time)
    {
        a3g_ = gen == tdrenc::Gen::A3G;
        // The multiplexer of a second-generation trace unit puts CPU0 on the third processor
        // block (TCZ); the third generation gives it TCX.
        ptu_ = a3g_ ? "PTU_TCX" : "PTU_TCZ";
        dcu_ = a3g_ ? "DCU_TCX" : "DCU_TCZ";
        // The first stamp sets the time.
        tsr();
        pc_ = p.main_entry;
        ipa(pc_);
    }

    // Walks on until the trace holds at least `messages` more messages.
    void walk(uint64_t messages)
    {
        const uint64_t until = num_msgs_ + messages;
        while (num_msgs_ < until) step();
    }

    // The trace bytes so far (whole bytes; a last odd nibble stays for the next call).
    void drain(std::vector<uint8_t>& out)
    {
        const size_t n = s_.nib.size() & ~size_t(1);
        for (size_t i = 0; i < n; i += 2) out.push_back(static_cast<uint8_t>(s_.nib[i] | s_.nib[i + 1] << 4));
        s_.nib.erase(s_.nib.begin(), s_.nib.begin() + static_cast<std::ptrdiff_t>(n));
        s_.recs.clear();
    }

    // The rest of the trace: idle up to a whole byte.
    void finish(std::vector<uint8_t>& out)
    {
        if (s_.nib.size() & 1) s_.idle(1);
        drain(out);
    }

    std::vector<Exec> expected;
    bool keep_expected = true;
    uint64_t num_msgs() const { return num_msgs_; }
    uint64_t num_instructions() const { return num_instr_; }

private:
    void step()
    {
        // An interrupt between two instructions of a run (not of the handler).
        if (!in_isr_ && !run_.empty() && rng_() % 97 == 0) {
            ipi(run_end_ - run_start_);
            ipi(0);
            dst(true);
            isr_level_ = 128 + depth_;
            in_isr_ = true;
            isr_return_ = pc_;
            pc_ = p_.isr_entry;
            ipa(pc_);
            return;
        }
        const Insn& in = p_.at(pc_);
        execute(in);
        const uint32_t next = pc_ + in.size;
        switch (in.kind) {
        case Kind::PLAIN: pc_ = next; break;
        case Kind::COND:
            if (rng_() % 2) flow(in.target);
            else pc_ = next;
            break;
        case Kind::LOOP: {
            int& left = loops_[pc_];
            if (left == 0) left = 1 + static_cast<int>(rng_() % 4);
            if (--left > 0) flow(in.target);
            else pc_ = next;
            break;
        }
        case Kind::J: flow(in.target); break;
        case Kind::CALL:
            stack_.push_back(next);
            flow(in.target);
            ++depth_;
            break;
        case Kind::CALLI:
            stack_.push_back(next);
            flow(0);
            ++depth_;
            resume(in.target);
            break;
        case Kind::JI:
            flow(0);
            resume(in.target);
            break;
        case Kind::RET: {
            flow(0);
            const uint32_t back = stack_.back();
            stack_.pop_back();
            --depth_;
            resume(back);
            break;
        }
        case Kind::RFE:
            flow(0);
            dst(false);
            in_isr_ = false;
            resume(isr_return_);
            break;
        }
    }

    void execute(const Insn& in)
    {
        if (run_.empty()) run_start_ = in.addr;
        run_.push_back(in.addr);
        run_levels_.push_back(128 + depth_);
        run_end_ = in.addr + in.size;
        ticks_ += 1 + rng_() % 3;
        ++num_instr_;
    }
    // A taken flow change at the end of the run: the IPI, execution goes on at `to` (0: an IPA follows).
    void flow(uint32_t to)
    {
        ipi(run_end_ - run_start_);
        if (to != 0) pc_ = to;
    }
    void resume(uint32_t addr)
    {
        pc_ = addr;
        ipa(addr);
    }

    void ipa(uint32_t addr)
    {
        emit(ptu_, "IPA", addr);
        // The IPA stands for the instruction at its address, which the next run counts again.
        if (keep_expected) expected.push_back({addr, time_, 128 + depth_, in_isr_ ? isr_level_ : 0});
        skip_first_ = true;
        run_.clear();
        run_levels_.clear();
    }
    void ipi(uint32_t incr)
    {
        emit(ptu_, "IPI", incr);
        for (size_t i = skip_first_ ? 1 : 0; keep_expected && i < run_.size(); ++i)
            expected.push_back({run_[i], time_, run_levels_[i], in_isr_ ? isr_level_ : 0});
        skip_first_ = false;
        run_.clear();
        run_levels_.clear();
        if (++since_tsr_ >= 23) tsr();
    }
    void dst(bool isr) { emit(dcu_, "DST", isr ? (a3g_ ? 0x1 : 0x8) : 0); }
    void tsr()
    {
        // The stamp holds the running time; its own ticks are part of it.
        time_ += ticks_;
        ticks_ = 0;
        ticksOut(0);
        enc_.named_message(s_, "TSU_MCX", "TSR", static_cast<uint32_t>(time_));
        ++num_msgs_;
        since_tsr_ = 0;
    }
    void emit(const char* unit, const char* name, uint32_t d32)
    {
        const uint32_t t = ticks_;
        ticks_ = 0;
        time_ += t;
        ticksOut(t);
        enc_.named_message(s_, unit, name, d32);
        ++num_msgs_;
    }
    // Ticks before a message: idle nibbles and multi-tick elements.
    void ticksOut(uint32_t t)
    {
        while (t > 3) {
            const uint32_t most = a3g_ ? 127 : 255;
            const uint32_t n = t < most ? t - rng_() % 3 : most;
            s_.multitick(enc_.m, n, false);
            t -= n;
        }
        s_.idle(static_cast<int>(t));
    }

    const Program& p_;
    tdrenc::Generator enc_;
    tdrenc::Stream s_;
    std::mt19937 rng_;
    bool a3g_ = false;
    const char* ptu_ = nullptr;
    const char* dcu_ = nullptr;
    int64_t time_;
    uint32_t ticks_ = 0;
    uint32_t pc_ = 0;
    int depth_ = 0;
    bool in_isr_ = false;
    int isr_level_ = 0;
    uint32_t isr_return_ = 0;
    std::vector<uint32_t> stack_;
    std::map<uint32_t, int> loops_;
    std::vector<uint32_t> run_;
    std::vector<int> run_levels_;
    uint32_t run_start_ = 0, run_end_ = 0;
    bool skip_first_ = false;
    uint64_t num_msgs_ = 0, num_instr_ = 0;
    uint32_t since_tsr_ = 0;
};

}  // namespace flowgen
