/*
 * Fast message finder: walks a TDR stream element by element, reading only
 * headers and lengths, to find the end-of-trace message or the place where
 * the stream stops making sense.
 */
#ifndef ORVO_MCDS_DECODER_FAST_H
#define ORVO_MCDS_DECODER_FAST_H

#include <stdint.h>

class CMcdsDecoderFast {
public:
    /* Chooses the symbol-length table of the device. A device of a generation
     * without table (RC1, unknown codes) leaves the finder without table: every
     * walk then finds nothing. */
    void init(uint32_t device_type);
    bool find_msg_endoftrace(const uint8_t* tdr, uint32_t num_tdr_byte, uint32_t* position);
    void get_decoding_error_position(uint32_t* position);
    /* For data of a whole number of KiB: true when the data ends with a skip
     * message that fills it to the last byte. */
    bool find_msg_skip(const uint8_t* tdr, uint32_t num_tdr_byte, uint32_t* position);
    bool mFindMsg(uint32_t bitmask, uint32_t pattern, uint32_t* position, uint32_t* msg,
                  uint8_t* num_nibble_msg);
    void mAnalyzeMsgHeader(uint32_t shift_reg, uint8_t* num_nibble_msg);
    /* The walk meets the message at byte i with header window w of nn
     * nibbles: it becomes the last message analysed. Returns 1 when it is the
     * one sought (3 nibbles, window matching), -1 without a valid length
     * (the decoding-error position), 0 to walk on. */
    int mLookAtMsg(uint32_t i, uint32_t w, uint8_t nn, uint32_t bitmask, uint32_t pattern, uint32_t* position,
                   uint32_t* msg, uint8_t* num_nibble_msg);

    uint32_t mDeviceType = 0;
    const uint8_t* mTdr = nullptr;
    uint32_t mNumTdrByte = 0;
    uint32_t mMsgPosition = 0xFFFFFFFFu;
    uint32_t mMsgShiftReg = 0;
    uint32_t mDecodingErrorPosition = 0xFFFFFFFFu;
    const uint8_t* mSymlengthTable = nullptr;
    /* The 7/15-bit multi-tick forms of the third generation. */
    bool mHas20BitMultickMsg = false;
    /* Step of the walk by the low 12 bits of an element's window, by the
     * table and multi-tick forms of the device. */
    const uint8_t* mSteps = nullptr;
};

#endif /* ORVO_MCDS_DECODER_FAST_H */
