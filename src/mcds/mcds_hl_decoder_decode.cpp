// High-level decoder: trace-memory images (TDR) in paragraphs, trace blocks (MTSC) in groups
// of qualified lines, into the shared array of low-level messages.
#include <cstring>

#include "mcds_hl_decoder.h"

namespace {

// Output room a message-decoder call needs for a chunk: the most messages the chunk can hold,
// the one carried over from the previous chunk, and one more (the decoder reports an array
// that its last message filled exactly as full). The shortest message of every generation
// that does not end the decoding is two bytes (a header nibble and 12 bits, also the error
// message); the end-of-trace message of three nibbles ends it.
constexpr uint32_t roomForChunk(uint32_t chunk_bytes) { return chunk_bytes / 2 + 2; }

}  // namespace

bool mhd_qline_get_tlq(const mtsc_qline_st* qline, uint32_t line_index, uint8_t* mcds_instance,
                       bool* paragraph_start, bool* fifo_overrun)
{
    uint8_t q = 0;
    if (line_index < 30) {
        const uint8_t b = qline->tlq[line_index / 2];
        q = (line_index & 1) != 0 ? static_cast<uint8_t>(b >> 4) : static_cast<uint8_t>(b & 0xF);
    } else if (line_index == 30) {
        // Line 30 has the low nibble of the byte behind the 15 qualifier bytes.
        q = qline->tlq31trcon & 0xF;
    }
    const uint8_t kind = static_cast<uint8_t>(q >> MTSC_TLQ_KIND_SHIFT);
    if (kind == MTSC_TLQ_KIND_EMPTY) {
        *mcds_instance = 0xFF;
        *paragraph_start = false;
        *fifo_overrun = false;
        return false;
    }
    *mcds_instance = q & MTSC_TLQ_SOURCE_MASK;
    *paragraph_start = kind >= MTSC_TLQ_KIND_PARAGRAPH;
    *fifo_overrun = kind == MTSC_TLQ_KIND_FIFO_OVERRUN;
    return true;
}

bool mhd_qline_get_next_tracelines(const mtsc_qline_st* qline, uint32_t* line_index, uint32_t* num_lines,
                                   uint8_t* mcds_instance, bool* paragraph_start, bool* fifo_overrun)
{
    const uint32_t start = *line_index;
    *line_index = MTSC_TRACE_LINES;
    *num_lines = 0;
    *mcds_instance = 0xFF;
    *paragraph_start = false;
    *fifo_overrun = false;
    bool found = false;
    for (uint32_t l = start; l < MTSC_TRACE_LINES; ++l) {
        uint8_t inst = 0;
        bool ps = false, fo = false;
        const bool trace = mhd_qline_get_tlq(qline, l, &inst, &ps, &fo);
        if (!found) {
            if (!trace) continue;
            found = true;
            *line_index = l;
            *num_lines = 1;
            *mcds_instance = inst;
            *paragraph_start = ps;
            *fifo_overrun = fo;
            continue;
        }
        // A gap, another instance or a new paragraph ends the group.
        if (!trace || inst != *mcds_instance || ps) break;
        ++*num_lines;
    }
    return found;
}

void CMcdsHlDecoder::mDecoderInitMcr()
{
    mMcr->update_derived_data();
    mMcr->get_recbuf(&mRecbufCtrl);
    mIsIftg = mRecbufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFTG;
    if (mOtgbDecoder != nullptr) mOtgbDecoder->init(mMcr);
}

void CMcdsHlDecoder::mAppendTrifFifoOverrun(uint8_t mcds_instance)
{
    mcds_msg_st& m = mMsg[mNumMsg++];
    std::memset(&m, 0, sizeof m);
    m.smt.mcds_instance = mcds_instance;
    m.smt.oblk = MCDS_OBLK_MCDS;
    m.smt.msg_type = MCDS_SMTT_TRIF_FIFO_OVERRUN;
    m.smt.opoint = MCTRL_OPOINT_MCDS;
}

bool CMcdsHlDecoder::decode_tdr(const uint8_t* tdr_data, unsigned num_bytes, uint32_t* num_msg, bool* syntax_error)
{
    *syntax_error = false;
    mNumMsg = 0;
    *num_msg = 0;
    if (mMcr == nullptr) return true;
    mDecoderInitMcr();
    CMcdsDecoder* dec = mMcdsDecoder[0];
    if (dec == nullptr || tdr_data == nullptr || num_bytes == 0) return true;

    const uint32_t para = mMcr->is_minimcds() ? 1024 : 4096;
    const uint32_t num_para = num_bytes / para + (num_bytes % para != 0 ? 1 : 0);
    // The array grows with the messages found, by what each chunk can hold at most, within
    // the room of every chunk's most.
    if (!mAllocateMsgBuf(static_cast<uint64_t>(num_bytes / 2) + uint64_t{num_para} * (roomForChunk(0) + 1)))
        return false;
    uint32_t remaining = num_bytes;
    for (uint32_t pg = 0; pg < num_para && remaining != 0; ++pg) {
        const uint32_t chunk = remaining < para ? remaining : para;
        if (!mReserveMsg(roomForChunk(chunk))) {
            *num_msg = mNumMsg;
            return false;
        }
        uint32_t len = chunk;
        uint32_t cap = mNumMsgAllocated - mNumMsg;
        uint8_t remainder_nibbles = 0;
        bool skip = false, eot = false;
        uint32_t errors = 0;
        const bool ok = dec->decode(tdr_data + static_cast<size_t>(pg) * para, &len, mMsg + mNumMsg, &cap,
                                    &remainder_nibbles, &skip, &eot, &errors, syntax_error, false, pg * para);
        mNumMsg += cap;
        if (!ok || *syntax_error) break;
        if (eot) {
            // The recording ends here, unless a FIFO recording with gaps goes on after one:
            // then the rest of the paragraph is the gap, and nothing carries over it.
            if (!mIsIftg) break;
            dec->clear_remainder();
        }
        // A skip message that stops the decoder leaves the rest of its paragraph: decoding
        // goes on with the next one, as the trace blocks do.
        remaining -= chunk;
    }
    *num_msg = mNumMsg;
    return true;
}

bool CMcdsHlDecoder::decode_mtsc(const uint8_t* mtsc_data, unsigned num_mtsc, uint32_t* num_msg, bool* syntax_error,
                                 bool init)
{
    *syntax_error = false;
    mNumMsg = 0;
    *num_msg = 0;
    if (mMcr == nullptr) return true;
    mDecoderInitMcr();
    if (mtsc_data == nullptr || num_mtsc == 0) return true;
    // The array grows with the messages found, by what each group of lines can hold at most,
    // within the room of every block's most: each line a group with its FIFO-overrun entry.
    constexpr uint32_t MOST_PER_BLOCK = MTSC_TRACE_LINES * (roomForChunk(MTSC_LINE_BYTES) + 1);
    if (!mAllocateMsgBuf(uint64_t{num_mtsc} * MOST_PER_BLOCK)) return false;

    bool eot[MAX_NUM_MCDS] = {false, false};
    // A continued decoding takes the lines before the first paragraph start: they continue
    // the data of the previous call. A new recording starts at a paragraph start.
    bool paragraph_found[MAX_NUM_MCDS] = {!init, !init};
    // These parts mark a FIFO overrun on a line that does not start a usable paragraph.
    const bool overrun_no_paragraph = mkdt_is_tc49a(mDeviceType) || mkdt_is_tc4d(mDeviceType);

    for (uint32_t c = 0; c < num_mtsc; ++c) {
        const uint8_t* block = mtsc_data + static_cast<size_t>(c) * MTSC_BLOCK_BYTES;
        mtsc_qline_st qline;
        std::memcpy(&qline, block + MTSC_TRACE_BYTES, sizeof qline);
        uint32_t next = 0;
        while (next < MTSC_TRACE_LINES) {
            uint32_t l = next, num_lines = 0;
            uint8_t inst = 0xFF;
            bool ps = false, fo = false;
            if (!mhd_qline_get_next_tracelines(&qline, &l, &num_lines, &inst, &ps, &fo)) break;
            next = l + num_lines;
            // Sources 2 and 3 do not exist, and a source without its decoder (a device with
            // one MCDS instance) cannot have written the line: the trace is corrupt.
            if (inst >= MAX_NUM_MCDS || mMcdsDecoder[inst] == nullptr) {
                *syntax_error = true;
                *num_msg = mNumMsg;
                return true;
            }
            if (eot[inst]) continue;
            if (fo && paragraph_found[inst]) {
                if (!mReserveMsg(1)) {
                    *num_msg = mNumMsg;
                    return false;
                }
                mAppendTrifFifoOverrun(inst);
                mMcdsDecoder[inst]->clear_remainder();
            }
            if (ps) paragraph_found[inst] = true;
            if (overrun_no_paragraph && fo) {
                // The instance waits for its next regular paragraph start, except at the start
                // of the recording, behind two empty lines.
                const bool recording_start = c == 0 && (l == 2 || l == 3) && qline.tlq[0] == 0;
                if (!recording_start) {
                    paragraph_found[inst] = false;
                    continue;
                }
            }
            if (!paragraph_found[inst]) continue;

            const uint32_t bytes = num_lines * MTSC_LINE_BYTES;
            if (!mReserveMsg(roomForChunk(bytes))) {
                *num_msg = mNumMsg;
                return false;
            }
            uint32_t len = bytes;
            uint32_t cap = mNumMsgAllocated - mNumMsg;
            uint8_t remainder_nibbles = 0;
            bool skip = false;
            uint32_t errors = 0;
            const uint32_t offset = (c * (MTSC_TRACE_LINES + 1) + l) * MTSC_LINE_BYTES;
            mMcdsDecoder[inst]->decode(block + static_cast<size_t>(l) * MTSC_LINE_BYTES, &len, mMsg + mNumMsg, &cap,
                                       &remainder_nibbles, &skip, &eot[inst], &errors, syntax_error, false, offset);
            mNumMsg += cap;
            if (*syntax_error) {
                *num_msg = mNumMsg;
                return true;
            }
            // A skip message that stops the decoder ends its work on this group only.
        }
    }
    *num_msg = mNumMsg;
    return true;
}
