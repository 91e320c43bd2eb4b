// Trigger-bus message comments. A message of the trigger-bus observation point carries the
// bus value: half 0 (OTGB0) in bits 0 to 15 of data64, half 1 (OTGB1) in bits 16 to 31. Each
// half is driven by one trigger set of one source module, as the configuration model reports
// it; a commentator reads each half by its trigger set and writes a short text.
//
// Comments are written into the 128-character comment field of a message text, half 1 first,
// the halves joined by three blanks. Every piece is bounded by its own limit and by what is
// left of the field. A half whose set, source or type of service has no text gets the default
// text "OTGB<h> <data>"; data bits a set does not define are ignored.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "mcds_config_regs.h"
#include "mcds_decoder.h"
#include "mcds_text_writer.h"

class CMcdsOtgbDecoder {
public:
    static constexpr size_t COMMENT_SIZE = 128;

    virtual ~CMcdsOtgbDecoder() = default;
    // Reads the trigger-bus configuration of the model (again at every call).
    virtual void init(CMcdsConfigRegs* config_regs) = 0;
    // Writes the comment of a trigger-bus message into comment (COMMENT_SIZE characters).
    // When neither half has a text nothing is written: the field keeps what it held.
    virtual void get_otgb_trace_comment(const mcds_msg_st* msg, char* comment) = 0;

protected:
    // Appends pieces at a running offset, each bounded by its own limit and by the field.
    class Writer {
    public:
        // A piece of at most bound - 1 characters and no more than the field has left; the
        // running offset moves behind it at the end of the statement that writes it.
        class Piece : public CMcdsTextWriter {
        public:
            Piece(Writer& w, size_t room) : CMcdsTextWriter(w.mField + w.mOffset, room), mWriter(w) {}
            ~Piece() { mWriter.mOffset = static_cast<size_t>(end() - mWriter.mField); }
            Piece(const Piece&) = delete;
            Piece& operator=(const Piece&) = delete;

        private:
            Writer& mWriter;
        };

        explicit Writer(char* field) : mField(field) {}
        size_t offset() const { return mOffset; }
        // Every piece ends before the field's last character, so some room is always left.
        Piece piece(size_t bound) { return Piece(*this, std::min(bound, COMMENT_SIZE - mOffset)); }
        void put(size_t bound, const char* text) { piece(bound).put(text); }
        // The separator between the halves, when something was written before.
        void separator() {
            if (mOffset != 0) put(32, "   ");
        }

    private:
        char* mField;
        size_t mOffset = 0;
    };

    // Reads the configuration shared by the forms: the halves and whether any is configured.
    void mReadConfig(CMcdsConfigRegs* config_regs);
    // The default text of half h (after the separator); a disabled half of a configured bus
    // shows it only for non-zero data.
    void mDefaultText(Writer& w, unsigned h, uint32_t d, bool disabled) const;
    // Texts of the DMA trigger sets (every generation); flag_bound bounds the error flags.
    static bool mDmaText(Writer& w, mctrl_otgb_ts16_et ts16, uint32_t d, size_t flag_bound);
    // Half 1 first, then half 0; half_text writes the text of a configured half and answers
    // false when it has none (the default text then stands).
    template <class F>
    void mComment(const mcds_msg_st* msg, char* comment, F half_text) const {
        if (msg == nullptr || comment == nullptr) return;
        Writer w(comment);
        for (int h = 1; h >= 0; --h) {
            const uint32_t d = static_cast<uint32_t>(msg->data64 >> (16 * h)) & 0xFFFFu;
            const mctrl_otgb_ts16_et ts16 = mOtgbCtrl.otgb16[h].ts16;
            if (ts16 == MCTRL_OTGB_TS16_DISABLED || ts16 == MCTRL_OTGB_TS16_COMPLEX) {
                mDefaultText(w, static_cast<unsigned>(h), d, ts16 == MCTRL_OTGB_TS16_DISABLED);
            } else if (!half_text(w, static_cast<unsigned>(h), d)) {
                mDefaultText(w, static_cast<unsigned>(h), d, false);
            }
        }
    }

    mctrl_otgb_ctrl_st mOtgbCtrl = {};
    bool mOtgb01IsConfigured = false;
    CMcdsConfigRegs* mMcr = nullptr;
    uint32_t mDeviceType = 0;
};

// First and second generation (MCDS version major 0x300 and 0x400, miniMCDS included).
class CMcdsOtgbDecoderA1g2g : public CMcdsOtgbDecoder {
public:
    void init(CMcdsConfigRegs* config_regs) override;
    void get_otgb_trace_comment(const mcds_msg_st* msg, char* comment) override;

private:
    bool mHalfText(Writer& w, unsigned h, uint32_t d) const;
    bool mIntText(Writer& w, unsigned h, uint32_t d) const;
    bool mSmuPmsAdcText(Writer& w, unsigned h, uint32_t d) const;

    bool mIsA1g = false;
    // Type-of-service name of an INT_SP half; null when the type of service has no name.
    const char* mOtgb16Ts16SpAsr[2] = {};
    uint32_t mNumCpu = 0;
};

// Third generation (MCDS version major 0x500).
class CMcdsOtgbDecoderA3g : public CMcdsOtgbDecoder {
public:
    void init(CMcdsConfigRegs* config_regs) override;
    void get_otgb_trace_comment(const mcds_msg_st* msg, char* comment) override;

private:
    bool mHalfText(Writer& w, unsigned h, uint32_t d) const;
    bool mIntText(Writer& w, unsigned h, uint32_t d) const;

    const char* mOtgb16Ts16SpAsr[2] = {};
};

// RC1: configured halves get no text, only disabled and COMPLEX halves the default text.
class CMcdsOtgbDecoderRc1 : public CMcdsOtgbDecoder {
public:
    void init(CMcdsConfigRegs* config_regs) override;
    void get_otgb_trace_comment(const mcds_msg_st* msg, char* comment) override;
};
