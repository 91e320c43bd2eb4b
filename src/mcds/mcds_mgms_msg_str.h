// Texts of one row of a trace listing, from a message record as the host holds it: the basic
// columns rendered from the record alone, symbols, comments (the high-level decoder's text
// with its instruction listing, status comments, OLDA comments, watchpoint descriptions), the
// high-level decoder's stack and call-flow columns and the raw view of the trace message.
//
// The record comes from the host: any record gives bounded texts. A column whose field breaks
// what a decoded record holds (an index past the shown messages, a point without CPU) stays
// empty; the other columns are rendered.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mcds_hl_msg_str.h"
#include "mcds_mgms_olda.h"
#include "orvo_lib_decoder.h"

class CMcdsHlDecoderPackaged;
class CMcdsDeviceModel;

// Every text pointer of the record to the empty text; index untouched.
void mgms_init_msg_str(quenta_msg_str_st* ms);
// Interrupt entry and exit of a CPU status message: the nesting level of its value (bit 3 on the
// first generation, bits 11..14 on the second, bits 0..3 on the third and RC1) against the one
// of the last value when that is valid.
void mgms_get_interrupt_status(const mcds_device_des_t* device_des, const quenta_msg_st* mb, bool* isr_start,
                               bool* isr_end, uint32_t* nesting_level);
// The status comments of CPU and bus points, into buffer (size characters with the NUL).
void mgms_get_comment_mt_status_cpu_a1g2g(const mcds_device_des_t* device_des, const quenta_msg_st* mb, char* buffer,
                                          size_t size);
void mgms_get_comment_mt_status_cpu_a3g(const quenta_msg_st* mb, char* buffer, size_t size);
void mgms_get_comment_mt_status_spb_sri_a1g2g(const quenta_msg_st* mb, char* buffer, size_t size);

class CMgmsMsgStr {
public:
    // The longest status comment (third generation, every flag: 54 characters) fits.
    static constexpr size_t STATUS_COMMENT_LEN = 80;
    static constexpr size_t DMA_COMMENT_LEN = 64;
    static constexpr size_t SYMBOL_LEN = 64;
    static constexpr size_t SYMBOL_OFFSET_LEN = 16;
    static constexpr size_t TICKS_TDR_LEN = 24;
    // A multi-line comment asks for more lines than this.
    static constexpr uint32_t COMMENT_MULTILINE_MIN = 11;

    // history: the earlier messages the OLDA print channel reads (null: none).
    CMgmsMsgStr(CMcdsHlDecoderPackaged* hl_decoder, CMcdsDeviceModel* device_model, CMgmsOlda* olda,
                CMgmsMsgHistory* history)
        : mHd(hl_decoder), mDm(device_model), mOlda(olda), mHistory(history)
    {
    }

    // Renders mb into ms with the column groups of mso; the number of comment lines. Both
    // pointers are given (the interface refuses null ones).
    uint32_t get_msg_str(const quenta_msg_st* mb, uint32_t mso, uint32_t line, quenta_msg_str_st* ms);

    // Symbol columns (SYMBOL).
    void mgms_get_symbol(const quenta_msg_st* mb, uint32_t mso, quenta_msg_str_st* ms);
    // Comment of a program-trace message (the high-level text into hl_msg_str, fetched then
    // true); *num_lines the message's line count.
    void mgms_get_comment_ptu(const quenta_msg_st* mb, uint32_t mso, uint32_t line, mcds_hl_msg_str_st* hl_msg_str,
                              bool* hl_msg_str_valid, quenta_msg_str_st* ms, uint32_t* num_lines);
    // Comment of a status message (empty on RC1 and for points without status form).
    void mgms_get_comment_mt_status(const quenta_msg_st* mb, const char** comment);

private:
    CMcdsHlDecoderPackaged* mHd;
    CMcdsDeviceModel* mDm;
    CMgmsOlda* mOlda;
    CMgmsMsgHistory* mHistory;
    char mCommentStr[DMA_COMMENT_LEN] = {};
    char mStatusCommentStr[STATUS_COMMENT_LEN] = {};
    char mSymbolStr[SYMBOL_LEN] = {};
    char mSymbolOffsetStr[SYMBOL_OFFSET_LEN] = {};
    char mTicksTdrStr[TICKS_TDR_LEN] = {};
    mcds_hl_msg_str_st mHlMsgStr = {};
    mcds_tdr_msg_str_st mTdrMsgStr = {};
};
