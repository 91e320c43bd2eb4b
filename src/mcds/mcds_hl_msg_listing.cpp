// Multi-line instruction listing of a program-trace message: one line per instruction of the
// run the message accounts for (address, symbol, offset, disassembly, remarks where device
// memory and ELF file disagree), or, for a call or return of the call-flow trace, the
// instruction at the reconstructed address and the one at the target.
//
// The listing is kept as four column texts (lines joined by newline characters) with a table
// of line starts per column. Every column checks its remaining space before a line is begun:
// a listing that would not fit (the line maximum, or names of any length on many lines) ends
// with the "..." line. Nothing is allocated: the buffers belong to the decoder.
#include <cstring>

#include "mcds_hl_decoder.h"
#include "mcds_text_writer.h"

namespace {

const char* const TXT_EDEM = "ERROR Device ELF file Mismatch (EDEM)";
const char* const TXT_CALL_WARNING = " (ERROR - ELF file? First CALL after reset?)";
const char* const TXT_END = "...";

// Longest text of one line per column (the comment holds the disassembly, the ELF file's
// instruction in parentheses and the CALL remark), and what the end of a listing needs at most
// besides (the "..." line and the mismatch summary).
constexpr size_t LINE_MAX_ADDR = MCDS_STRLEN_ADDR;
constexpr size_t LINE_MAX_SYMBOL = MCDS_STRLEN_SYMBOL;
constexpr size_t LINE_MAX_OFFSET = 16;
constexpr size_t LINE_MAX_COMMENT = 320;
constexpr size_t END_RESERVE = 64;

uint8_t shownFlowType(const mhd_hl_msg_st& hl)
{
    return hl.gui_instr_type != QUENTA_FIT_UNKNOWN ? hl.gui_instr_type : hl.fit;
}

// One column: its buffer, the write position and its table of line starts.
struct Column {
    char* buf;
    size_t size;
    char** lines;
    size_t pos = 0;

    Column(char* b, size_t s, char** l) : buf(b), size(s), lines(l)
    {
        buf[0] = '\0';
        lines[0] = buf;
    }
    CMcdsTextWriter out() const { return CMcdsTextWriter(buf + pos, size - pos); }
    void done(const CMcdsTextWriter& w) { pos = static_cast<size_t>(w.end() - buf); }
    // Appends at most max_len characters of s, never past the buffer (a NUL stays behind).
    void put(const char* s, size_t max_len = static_cast<size_t>(-1)) { done(out().put(s, max_len)); }
    // An address ("%8.8X") or an offset ("%X").
    void put_hex(uint32_t v, unsigned min_digits) { done(out().hex(v, min_digits)); }
    bool room_for(size_t line_max) const { return size - pos > line_max + END_RESERVE; }
    // Ends the line: a newline, and the start of the next one in the table.
    void new_line(uint32_t line)
    {
        put("\n");
        lines[line] = buf + pos;
    }
    void end(uint32_t num_lines) { lines[num_lines] = buf + pos + 1; }
};

// The four columns of a listing, begun, broken and ended together.
struct Listing {
    Column addr, symbol, offset, comment;

    void put(const char* s)
    {
        for (Column* c : {&addr, &symbol, &offset, &comment}) c->put(s);
    }
    void new_line(uint32_t line)
    {
        for (Column* c : {&addr, &symbol, &offset, &comment}) c->new_line(line);
    }
    void end(uint32_t num_lines)
    {
        for (Column* c : {&addr, &symbol, &offset, &comment}) c->end(num_lines);
    }
};

}  // namespace

void CMcdsHlDecoder::mMsgStr_IpxMultilineCode(uint32_t m, uint32_t addr_start, uint32_t addr_end)
{
    const uint8_t i = mGetCpuIndex(&mMsg[m].smt);
    if (i > MAX_CPU_INDEX || mDeviceModel == nullptr) return;
    Listing lst{{mMsm_Addr, MSM_ADDR_SIZE, mMsmLine_Addr},
                {mMsm_Symbol, MSM_SYMBOL_SIZE, mMsmLine_Symbol},
                {mMsm_SymbolOffset, MSM_SYMBOLOFFSET_SIZE, mMsmLine_SymbolOffset},
                {mMsm_Comment, MSM_COMMENT_SIZE, mMsmLine_Comment}};
    mMsmNumLines = 1;
    uint32_t mismatches = 0;
    uint32_t addr = addr_start;
    char line[LINE_MAX_COMMENT];
    while (addr <= addr_end) {
        if (lst.addr.pos != 0) {
            lst.new_line(mMsmNumLines);
            ++mMsmNumLines;
            const bool room = lst.addr.room_for(LINE_MAX_ADDR) && lst.symbol.room_for(LINE_MAX_SYMBOL) &&
                              lst.offset.room_for(LINE_MAX_OFFSET) && lst.comment.room_for(LINE_MAX_COMMENT);
            if (mMsmNumLines > mMsmNumLinesMax || !room) {
                lst.put(TXT_END);
                break;
            }
        }
        const CMcdsInstrCache::Instr& in = mInstr.get(i, addr);
        const mdm_content_st content = in.content;
        const uint64_t instr = in.value(), aux = in.value_aux();
        uint32_t next = addr;
        bool symbol = true;
        if (in.has_code()) {
            lst.addr.put_hex(addr, 8);
            const uint32_t size = in.size == INSTR_SIZE_32BIT ? 4 : 2;
            mcds_copy_text(line, mInstr.text(in));
            const uint64_t mask = size == 2 ? 0xFFFFu : 0xFFFFFFFFu;
            if (((instr ^ aux) & mask) != 0) {
                if (!mContainsDebugInstruction(instr, false)) {
                    ++mismatches;
                } else if (mContainsDebugInstruction(instr, true)) {
                    // A DEBUG instruction the debugger put in place of the ELF file's one.
                    mDisDec->decode(aux);
                    const char* elf_text = mDisDec->get_disassembled_instruction();
                    CMcdsTextWriter::behind(line, sizeof line).put(" (").put(elf_text).put(')');
                }
            }
            // A call before the last instruction: the run cannot have gone on behind it.
            if (addr < addr_end && std::strncmp(line, "CALL", 4) == 0)
                CMcdsTextWriter::behind(line, sizeof line).put(TXT_CALL_WARNING);
            lst.comment.put(line);
            next = addr + size;
        } else if (addr < addr_end) {
            // No code: the line stands for the instructions that cannot be shown.
            lst.addr.put(TXT_END);
            symbol = false;
            next = addr_end;
        } else {
            lst.addr.put_hex(addr, 8);
        }
        if (symbol && content.symbol != nullptr) {
            lst.symbol.put(content.symbol, LINE_MAX_SYMBOL - 1);
            lst.offset.put_hex(addr - content.base_addr, 1);
        }
        // The last address done, or an address that would wrap.
        if (next <= addr) break;
        addr = next;
    }
    if (mismatches != 0) {
        CMcdsTextWriter(line).put("   Found ").put(TXT_EDEM);
        lst.comment.put(line);
    }
    lst.end(mMsmNumLines);
}

void CMcdsHlDecoder::mMsgStr_IpxCft_msm(uint32_t m, const mcds_hl_msg_str_st* msg_str, uint32_t addr2)
{
    const uint8_t i = mGetCpuIndex(&mMsg[m].smt);
    if (i > MAX_CPU_INDEX || mDeviceModel == nullptr) return;
    Listing lst{{mMsm_Addr, MSM_ADDR_SIZE, mMsmLine_Addr},
                {mMsm_Symbol, MSM_SYMBOL_SIZE, mMsmLine_Symbol},
                {mMsm_SymbolOffset, MSM_SYMBOLOFFSET_SIZE, mMsmLine_SymbolOffset},
                {mMsm_Comment, MSM_COMMENT_SIZE, mMsmLine_Comment}};
    mMsmNumLines = 2;

    // Line 0: the instruction of the message.
    lst.addr.put(msg_str->m.addr, 8);
    const uint32_t ip_made = mHlMsgAll[m].ip_made;
    bool symbol = false;
    if (ip_made != ADDR_INVALID) {
        const CMcdsInstrCache::Instr& in = mInstr.get(i, ip_made);
        if (in.content.symbol != nullptr) {
            lst.symbol.put(in.content.symbol, LINE_MAX_SYMBOL - 1);
            lst.offset.put_hex(ip_made - in.content.base_addr, 1);
            symbol = true;
        }
        if (in.has_code()) lst.comment.put(mInstr.text(in));
    }
    if (!symbol) {
        lst.symbol.put(msg_str->symbol, LINE_MAX_SYMBOL - 1);
        lst.offset.put(msg_str->symbol_offset, MCDS_STRLEN_SYMBOL_OFFSET - 1);
    }
    lst.new_line(1);

    // Line 1: the target; an instruction that is itself a call or return shows a blank (the
    // next message shows it).
    if (addr2 != 0) {
        lst.addr.put_hex(addr2, 8);
        const CMcdsInstrCache::Instr& in = mInstr.get(i, addr2);
        if (in.content.symbol != nullptr) {
            lst.symbol.put(in.content.symbol, LINE_MAX_SYMBOL - 1);
            lst.offset.put_hex(addr2 - in.content.base_addr, 1);
        }
        bool blank = true;
        if (in.has_code()) {
            tricore_flow_instr_type_et flow = TFIT_NONE;
            uint32_t target = 0;
            bool absolute = false;
            blank = in.instruction_info(&flow, &target, &absolute) &&
                    (flow == TFIT_CALL || flow == TFIT_CALLI || flow == TFIT_RET);
        }
        lst.comment.put(blank ? " " : mInstr.text(in));
    }
    lst.end(2);
}

void CMcdsHlDecoder::get_msg_str_multiline_line(uint32_t mi, unsigned ml, mcds_hl_msg_str_st* ms,
                                                unsigned* msm_num_lines)
{
    // A message the listing does not belong to gets its listing first.
    if (mMsmMsgIndex < 0 || static_cast<uint32_t>(mMsmMsgIndex) != mi) {
        unsigned n = 0;
        mGetMsgStr(mi, nullptr, &n, nullptr);
    }
    if (msm_num_lines != nullptr) *msm_num_lines = mMsmNumLines;
    if (ms == nullptr) return;
    *ms = mMsmMs;
    const uint32_t count = mMsmNumLines != 0 ? mMsmNumLines : 1;
    if (ml >= count) {
        // A line the message does not have: its listing columns stay empty.
        ms->m.addr[0] = ms->symbol[0] = ms->symbol_offset[0] = ms->m.comment[0] = '\0';
        return;
    }
    if (mMsmNumLines == 0) return;
    const auto copyLine = [ml](char* dst, size_t size, char* const* lines) {
        // Line ml runs up to the character before the start of the next one.
        size_t n = lines[ml + 1] > lines[ml] ? static_cast<size_t>(lines[ml + 1] - lines[ml]) - 1 : 0;
        if (n > size - 1) n = size - 1;
        std::memcpy(dst, lines[ml], n);
        dst[n] = '\0';
    };
    copyLine(ms->m.addr, sizeof ms->m.addr, mMsmLine_Addr);
    copyLine(ms->symbol, sizeof ms->symbol, mMsmLine_Symbol);
    copyLine(ms->symbol_offset, sizeof ms->symbol_offset, mMsmLine_SymbolOffset);
    copyLine(ms->m.comment, sizeof ms->m.comment, mMsmLine_Comment);

    const mhd_hl_msg_st* hl = nullptr;
    const int m = get_ll_msg_index(mi);
    if (m >= 0 && mHlMsgAll != nullptr && static_cast<uint32_t>(m) < mNumHlMsgAllocated) hl = &mHlMsgAll[m];
    const bool last = ml + 1 == mMsmNumLines;
    if (hl != nullptr) {
        if ((hl->mode & (HMM_CFT | HMM_CFT_CALL_SF)) != 0) {
            // The target line of a call-flow-trace listing.
            if (ml == 1) {
                ms->m.oper[2] = '\0';
                ms->stack_level[0] = '\0';
            }
        } else {
            const uint8_t t = shownFlowType(*hl);
            const bool flow = t == QUENTA_FIT_CALL || t == QUENTA_FIT_CALLI || t == QUENTA_FIT_RET ||
                              t == QUENTA_FIT_RFE || t == QUENTA_FIT_RFM || t == QUENTA_FIT_RFH;
            if (flow && !last) ms->m.oper[2] = '\0';
        }
    }
    if (!last) ms->trace_comment[0] = '\0';
}

int mhdDEBUG_check_PobDcuStatusTraceDisabled(CMcdsConfigRegs* configRegs, uint32_t pob_index, const char** alert_str)
{
    *alert_str = nullptr;
    if (configRegs == nullptr || configRegs->get_pob_dcu(pob_index) != MCTRL_DIENC_DISABLED) return 0;
    *alert_str = "Status trace of the observation block is disabled";
    return -1;
}
