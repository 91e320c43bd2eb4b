/*
 * Message decoder of the MCDS trace: the TDR nibble stream, the 32-byte
 * message record, the message-type table and its rules, the decode loop with
 * the carry of elements cut at a chunk end, field extraction, decompression
 * and the text views of a record.
 *
 * The per-generation classes (mcds_decoder_a1g.h, mcds_decoder_a2g.h,
 * mcds_decoder_a3g.h, mcds_decoder_a3g_tc49a.h, mcds_decoder_rc1.h) supply
 * the message-type table and the mapping of the multiplexer registers to
 * observation points.
 */
#ifndef ORVO_MCDS_DECODER_H
#define ORVO_MCDS_DECODER_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <bit>

#include "../mcds_control.h"

/* ------------------------------------------------------------------------ */
/* Vocabulary used by the decoder                                           */
/* ------------------------------------------------------------------------ */

/* Observation point of the slots that table entries refer to. */
typedef mctrl_opoint_et mcds_dec_opoint_t;

/* MCDS version numbers as the decoder compares them. */
enum : uint16_t {
    MCDS_DEC_VERSION_A1G_ED = 0x310,
    MCDS_DEC_VERSION_A1G_MM = 0x320,
    MCDS_DEC_VERSION_A2G_ED = 0x410,
    MCDS_DEC_VERSION_A2G_MM = 0x420,
    MCDS_DEC_VERSION_A3G = 0x500,
    MCDS_DEC_VERSION_RC1 = 0x600,
    MCDS_DEC_VERSION_MACONF_MASK = 0xFFF0
};

/* Device type codes the decoders compare whole. */
#define MCDS_DEC_DEVICE_TC39X_A 0x10205083u
#define MCDS_DEC_DEVICE_TC49AA_A 0x1021E083u
#define MCDS_DEC_DEVICE_TC29X 0x001E9083u

/* ------------------------------------------------------------------------ */
/* Message record                                                           */
/* ------------------------------------------------------------------------ */

typedef struct {
    uint8_t mcds_instance; /* MCDS instance of the decoder, 0 or 1 */
    uint8_t oblk;          /* mcds_smt_oblk_et */
    uint8_t msg_type;      /* message type of the block */
    uint8_t opoint;        /* observation point */
} mcds_std_msg_type_st;

typedef struct {
    uint16_t data; /* first 16 bits of the message from its header nibble on */
    uint16_t addr; /* bits 0..14 byte address (mod 0x8000), bit 15 high nibble */
} mcds_tdr_st;

typedef struct {
    uint16_t stc;
    uint8_t num_bytes;
    uint8_t sideband_valid;
    uint32_t sideband;
    mcds_std_msg_type_st smt;
    mcds_tdr_st tdr;
    uint32_t ticks;
    uint32_t data32;
    uint64_t data64;
} mcds_msg_st;

static_assert(sizeof(mcds_std_msg_type_st) == 4, "mcds_std_msg_type_st is 4 bytes");
static_assert(offsetof(mcds_std_msg_type_st, oblk) == 1, "mcds_std_msg_type_st.oblk");
static_assert(offsetof(mcds_std_msg_type_st, msg_type) == 2, "mcds_std_msg_type_st.msg_type");
static_assert(offsetof(mcds_std_msg_type_st, opoint) == 3, "mcds_std_msg_type_st.opoint");
static_assert(sizeof(mcds_tdr_st) == 4 && offsetof(mcds_tdr_st, addr) == 2, "mcds_tdr_st");
static_assert(sizeof(mcds_msg_st) == 32, "mcds_msg_st is 32 bytes");
static_assert(offsetof(mcds_msg_st, stc) == 0, "mcds_msg_st.stc");
static_assert(offsetof(mcds_msg_st, num_bytes) == 2, "mcds_msg_st.num_bytes");
static_assert(offsetof(mcds_msg_st, sideband_valid) == 3, "mcds_msg_st.sideband_valid");
static_assert(offsetof(mcds_msg_st, sideband) == 4, "mcds_msg_st.sideband");
static_assert(offsetof(mcds_msg_st, smt) == 8, "mcds_msg_st.smt");
static_assert(offsetof(mcds_msg_st, tdr) == 12, "mcds_msg_st.tdr");
static_assert(offsetof(mcds_msg_st, ticks) == 16, "mcds_msg_st.ticks");
static_assert(offsetof(mcds_msg_st, data32) == 20, "mcds_msg_st.data32");
static_assert(offsetof(mcds_msg_st, data64) == 24, "mcds_msg_st.data64");

/* ------------------------------------------------------------------------ */
/* Enumerations and constants                                               */
/* ------------------------------------------------------------------------ */

typedef enum : uint8_t {
    MCDS_OBLK_UNKNOWN = 0,
    MCDS_OBLK_MCDS = 0x10,
    MCDS_OBLK_MCX = 0x11,
    MCDS_OBLK_SPB = 0xA0,
    MCDS_OBLK_SRI = 0xB0,
    MCDS_OBLK_SRI_DTU0 = 0xB1,
    MCDS_OBLK_SRI_DTU1 = 0xB2,
    MCDS_OBLK_CPU = 0xC0,
    MCDS_OBLK_CPU_DTU0 = 0xC1,
    MCDS_OBLK_CPU_DTU1 = 0xC2,
    MCDS_OBLK_ERROR = 0xE0,
    MCDS_OBLK_ERROR_IGNORE = 0xE1,
    MCDS_OBLK_ERROR_FATAL = 0xE3,
    MCDS_OBLK_MASK_MAIN = 0xF0,
    MCDS_OBLK_MASK_SUBTYPE = 0x0F
} mcds_smt_oblk_et;
typedef uint8_t mcds_smt_oblk_et8;

typedef enum {
    MCDS_SMTT_DTWA = 129,
    MCDS_SMTT_DTWD = 130,
    MCDS_SMTT_DTW = 131,
    MCDS_SMTT_DTRA = 133,
    MCDS_SMTT_DTRD = 134,
    MCDS_SMTT_DTR = 135,
    MCDS_SMTT_DTA = 136,
    MCDS_SMTT_WPS = 160,
    MCDS_SMTT_WPM = 161,
    MCDS_SMTT_EVC = 168,
    MCDS_SMTT_DST = 176,
    MCDS_SMTT_ERR = 254
} mcds_smt_type_et;

typedef enum {
    MCDS_SMTT_CPU_PID = 48,
    MCDS_SMTT_CPU_IPA = 49,
    MCDS_SMTT_CPU_IPC = 50,
    MCDS_SMTT_CPU_IPE = 51,
    MCDS_SMTT_CPU_IPI = 52,
    MCDS_SMTT_CPU_IPR = 53,
    MCDS_SMTT_CPU_DTWA = 129,
    MCDS_SMTT_CPU_DTWD = 130,
    MCDS_SMTT_CPU_DTW = 131,
    MCDS_SMTT_CPU_DTRA = 133,
    MCDS_SMTT_CPU_DTRD = 134,
    MCDS_SMTT_CPU_DTR = 135,
    MCDS_SMTT_CPU_WPS = 160,
    MCDS_SMTT_CPU_WPM = 161,
    MCDS_SMTT_CPU_DST = 176,
    MCDS_SMTT_CPU_ERR_PTU = 241,
    MCDS_SMTT_CPU_ERR = 254
} mcds_smt_type_cpu_et;

typedef enum {
    MCDS_SMTT_SPB_DTWA = 129,
    MCDS_SMTT_SPB_DTWD = 130,
    MCDS_SMTT_SPB_DTW = 131,
    MCDS_SMTT_SPB_DTRA = 133,
    MCDS_SMTT_SPB_DTRD = 134,
    MCDS_SMTT_SPB_DTR = 135,
    MCDS_SMTT_SPB_WPS = 160,
    MCDS_SMTT_SPB_WPM = 161,
    MCDS_SMTT_SPB_DST = 176,
    MCDS_SMTT_SPB_ERR = 254
} mcds_smt_type_spb_et;

typedef enum {
    MCDS_SMTT_SRI_DTWA = 129,
    MCDS_SMTT_SRI_DTWD = 130,
    MCDS_SMTT_SRI_DTW = 131,
    MCDS_SMTT_SRI_DTRA = 133,
    MCDS_SMTT_SRI_DTRD = 134,
    MCDS_SMTT_SRI_DTR = 135,
    MCDS_SMTT_SRI_DTA = 136,
    MCDS_SMTT_SRI_WPS = 160,
    MCDS_SMTT_SRI_WPM = 161,
    MCDS_SMTT_SRI_DST = 176,
    MCDS_SMTT_SRI_ERR = 254
} mcds_smt_type_sri_et;

typedef enum {
    MCDS_SMTT_MCX_TSA = 17,
    MCDS_SMTT_MCX_TSR = 18,
    MCDS_SMTT_MCX_WPS = 160,
    MCDS_SMTT_MCX_WPM = 161,
    MCDS_SMTT_MCX_EVC = 168,
    MCDS_SMTT_MCX_ERR = 254
} mcds_smt_type_mcx_et;

typedef enum {
    MCDS_SMTT_UNKNOWN = 0,
    MCDS_SMTT_MCDS_SKIP = 1,
    MCDS_SMTT_MCDS_ENDOFTRACE = 2,
    MCDS_SMTT_TRIF_FIFO_OVERRUN = 12
} mcds_smt_type_mcds_et;

typedef enum {
    MCDS_TTB75_TT0 = 0,
    MCDS_TTB75_TT1 = 32,
    MCDS_TTB75_TT2 = 64,
    MCDS_TTB75_TT3 = 96,
    MCDS_TTB75_TT4 = 128,
    MCDS_TTB75_TT5 = 160,
    MCDS_TTB75_TT6 = 192,
    MCDS_TTB75_TT7 = 224,
    MCDS_TTB75_COMPR = 0x20
} mcds_stc_ttb75_et;

typedef enum {
    MCDS_TTB98_ST0 = 0,
    MCDS_TTB98_ST1 = 256,
    MCDS_TTB98_ST2 = 512,
    MCDS_TTB98_ST3 = 768
} mcds_stc_ttb98_et;

typedef enum {
    MCDS_CID_SKIP = 0,
    MCDS_CID_MASC = 31,
    MCDS_CID_ENDOFTRACE = 224,
    MCDS_CID_NUM_CORES = 32,
    MCDS_CID_NAME_LEN = 16
} cid_misc_et;

/* Error codes the decoder writes into stc. */
#define MCDS_MERR_PREFIX 0xE000u
#define MCDS_MERR_PREFIX_MASK 0xF000u
#define MCDS_MERR_COMPRESSED 0xE00Cu
#define MCDS_MERR_MSG_SYNTAX 0xE0F0u
#define MCDS_MERR_UNKNOWN_MSG 0xE0F1u
#define MCDS_MERR_FIELD_LEN 0xE0F2u
#define MCDS_STC_ERROR_MSG 0x5000u

#define TTCID_BITSIZE 8
#define STC_BITSIZE 10
#define STC_MAX 1024
#define NUM_TRACE_UNITS 32
#define NUM_BYTES_MSG_MAX 16

/* Longest element the stream syntax allows: a long-form message of 244 body
 * bits (64 nibbles), which may begin in a high nibble: 33 bytes. The carry
 * buffer holds such an element whole, followed by the first bytes of the next
 * chunk. */
#define MCDS_DEC_MAX_ELEMENT_BYTES 33
#define MCDS_DEC_CARRY_BYTES 40

typedef enum {
    MDER_INVALID = 0,
    MDER_SUBTYPES_ONLY = 1,
    MDER_1D_D32 = 2,
    MDER_1D_DSB_D32_A1G = 3,
    MDER_1D_D32_DSB = 4,
    MDER_1D_D64 = 5,
    MDER_1D_D64_A1G = 6,
    MDER_2D_NU_D32 = 7,
    MDER_2D_DSB_D32 = 8,
    MDER_2D_D32_D64 = 9,
    MDER_2D_D64_D32_A1G = 10,
    MDER_2D_D64_D32_DSB = 11,
    MDER_2D_D64_DSB_D32_A1G = 12
} msg_data_extract_rule_et;

typedef enum {
    MDDR_DEFAULT = 0,
    MDDR_D64_D32_COMMON = 1,
    MDDR_A1GDW_BIUM = 2,
    MDDR_A1GDW_KEEP = 3
} msg_data_decompr_rule_et;

typedef enum {
    MDIR_D32D = 1,
    MDIR_D32O = 3,
    MDIR_DW = 64,
    MDIR_READ = 128
} msg_data_interpret_rule_et;

typedef enum : uint8_t {
    UCV_INVALID = 0,
    UCV_VALID = 1,
    UCV_INVALID_2ND = 225
} ucv_valid_et;

/* One entry of the message-type table, indexed by stc. */
typedef struct {
    uint8_t d64Bits;
    uint8_t d32Bits;
    uint8_t dsbBits;
    uint8_t subtypeBits;
    uint8_t ucv64Bits;
    uint8_t ucv32Bits;
    uint8_t ucvSbBits;
    uint8_t extractRule;
    uint8_t decomprRule;
    uint8_t interprRule;
    uint16_t stcUcv;
    mcds_std_msg_type_st smt;
    mcds_dec_opoint_t* smtOpoint;
    const char* name;
} stc_st;

/* One reference value of the decompression. */
typedef struct {
    uint64_t data64;
    uint32_t data32;
    uint32_t sideband;
    uint8_t num_bytes;
} ucv_st;

/* Decoded text view of a record. */
typedef struct {
    char ticks[16];
    char opoint[24];
    char origin[16];
    char data[24];
    char oper[24];
    char addr[16];
    char comment[128];
} mcds_msg_str_st;

/* Raw text view of a record. */
typedef struct {
    char tdr_msg[24];
    char tdr_addr[16];
    char tdr_len[8];
    char tdr_raw[16];
} mcds_tdr_msg_str_st;

static_assert(sizeof(mcds_msg_str_st) == 248, "mcds_msg_str_st is 248 bytes");
static_assert(offsetof(mcds_msg_str_st, opoint) == 16 && offsetof(mcds_msg_str_st, origin) == 40 &&
                  offsetof(mcds_msg_str_st, data) == 56 && offsetof(mcds_msg_str_st, oper) == 80 &&
                  offsetof(mcds_msg_str_st, addr) == 104 && offsetof(mcds_msg_str_st, comment) == 120,
              "mcds_msg_str_st fields");
static_assert(sizeof(mcds_tdr_msg_str_st) == 64, "mcds_tdr_msg_str_st is 64 bytes");
static_assert(offsetof(mcds_tdr_msg_str_st, tdr_addr) == 24 && offsetof(mcds_tdr_msg_str_st, tdr_len) == 40 &&
                  offsetof(mcds_tdr_msg_str_st, tdr_raw) == 48,
              "mcds_tdr_msg_str_st fields");

/* Length of one TAB line of both views, terminator included. */
#define MCDS_MSG_TAB_LINE_SIZE 312

/* True for the read types DTRA, DTRD, DTR; false for DTWA, DTWD, DTW. */
bool mcds_smtt_dtr_not_dtw(mcds_smt_type_et smt_type);
/* True for the program trace types IPA, IPC, IPE, IPI, IPR (49..53). */
bool mcds_smt_is_ip_msg(uint8_t smt_type);
/* Copies num_bits (at most 64) bits beginning at bit skip_bits of src into
 * the low bits of dst; writes ceil(num_bits / 8) bytes, the last one masked. */
void mcds_copy_bits(void* dst, const void* src, uint8_t num_bits, int8_t skip_bits);
/* Upper-case hexadecimal text of a field of n_bits bits into hex_str of size
 * characters (terminator included; the text is cut to fit). 1..32 bits give
 * ceil(n_bits / 4) digits of the low 32 bits, 33 bits and more 16 digits,
 * 0 bits an empty text. */
void sprintf_hex_value(char* hex_str, uint64_t value, unsigned n_bits, size_t size = 17);

/* The 8 bytes at p as a little-endian word (the window of the decode loop
 * and the finder). */
inline uint64_t mcds_load_le64(const uint8_t* p) {
    uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        memcpy(&v, p, 8);
    } else {
        for (int i = 7; i >= 0; i--) v = (v << 8) | p[i];
    }
    return v;
}

/* Device services the decoders use (device descriptors and observation-point
 * matrices of the device model). A device type outside the descriptor table
 * gives false / null. */
bool mcds_dec_device_version(uint32_t device_type, bool is_minimcds, uint16_t* version);
/* Generation of a device type: 0 unknown, 1 first, 2 second, 3 third, 4 RC1. */
uint32_t mcds_dec_device_generation(uint32_t device_type);
/* The 8 x 6 observation-point matrix of a third-generation or RC1 device
 * (row = trace-mux value - 8, column = processor observation block), or null. */
const uint8_t* mcds_dec_opoint_matrix(uint32_t device_type);
bool mcds_dec_opoint_is_cpu(uint8_t opoint);

/* ------------------------------------------------------------------------ */
/* CMcdsDecoder                                                             */
/* ------------------------------------------------------------------------ */

class CMcdsDecoder {
public:
    /* One message of a unit kind, as the generation tables list them. */
    struct msg_row_st {
        const char* msg;   /* message name after the dot */
        uint8_t tt;        /* 0, 2, 4, 6 */
        uint8_t st;        /* 0..3 */
        uint8_t d64, d32, dsb, subtypeBits;
        const char* ref;   /* null: own reference; else the message whose reference is used */
        uint8_t ucv64, ucv32, ucvSb;
        uint8_t extractRule, decomprRule, interprRule, msgType;
    };

    CMcdsDecoder();
    virtual ~CMcdsDecoder();
    CMcdsDecoder(const CMcdsDecoder&) = delete;
    CMcdsDecoder& operator=(const CMcdsDecoder&) = delete;

    /* Adjusts sideband_valid of a decoded data message: a 19-bit data trace
     * sideband gets the width of its bus master (bits 1..5), from the table
     * the generation class gives (third generation); without table nothing
     * changes. */
    virtual void mAdaptSidebandValidToMaster(mcds_msg_st* msg);
    /* Frame constants and message-type table of the generation. */
    virtual void mInit() = 0;
    /* True when the trace unit is a program trace unit. */
    virtual bool mIsCidOfPtu(uint16_t cid) = 0;
    /* Observation-point slots from the MUX and MUXTCRC register values
     * (mConfigSlots of the generation class), then taken into the fast
     * table with the instance. */
    void mConfigWithRvMcdsMux(uint32_t rv_mcds_mux, uint32_t rv_mcds_muxtcrc);

    /* Prepares a new decoding of one instance. Returns false (and changes
     * nothing) for an instance above 1 or a device type whose MCDS version
     * does not belong to this class. */
    bool init(uint8_t mcds_instance, uint32_t device_type, uint32_t rv_mcds_mux,
              uint32_t rv_mcds_muxtcrc, bool is_minimcds, bool skip_1st_compr_msg, FILE* tf);
    /* Forgets a carried element, the pending ticks and every reference value. */
    void clear_remainder();
    /* Decodes one chunk. Returns false for a call the decoder refuses (no
     * init, no data, a chunk longer than the paragraph, a null argument, or
     * the syntax-error state); such a call consumes nothing and writes no
     * record; in the syntax-error state it reports *syntax_error true. */
    bool decode(const uint8_t* trace_data_raw, uint32_t* num_tdr_byte, mcds_msg_st* mcds_msg,
                uint32_t* num_mcds_msg, uint8_t* num_remainder_nibbles, bool* found_ntn_skip_msg,
                bool* found_end_of_trace_msg, uint32_t* num_decoding_errors, bool* syntax_error,
                bool syntax_errors_allowed, uint32_t tdr_start_address);

    /* Text views. */
    void get_msg_string(const mcds_msg_st* msg, mcds_msg_str_st* ms);
    void get_tdr_msg_string(const mcds_msg_st* msg, mcds_tdr_msg_str_st* tms);
    /* Writes one TAB line (at most 311 characters) into str, which holds at
     * least MCDS_MSG_TAB_LINE_SIZE characters; -1 when both views are null. */
    int print_msg_to_tab_str(char* str, const mcds_msg_str_st* ms, const mcds_tdr_msg_str_st* tms);
    int print_msg_to_tab_file(FILE* fd, const mcds_msg_str_st* ms, const mcds_tdr_msg_str_st* tms);
    /* Message name of the raw view into tdr_str (at least 24 characters). */
    int mMsgStrPrintTdrMsg(const mcds_msg_st* msg, char* tdr_str);

    /* Header analysis and lengths. */
    void mAnalyzeMsgHeader(uint32_t shift_reg, uint8_t* msg_len, uint16_t* stc,
                           uint8_t* num_nibble_msg_size, bool* found_ntn_skip_msg,
                           bool* found_end_of_trace_msg);
    uint8_t mGetMsgNibbleLen(uint32_t tdr_data) const;

    /* Table checks (programming errors of a table builder show here). */
    bool mStcCheckArray() const;
    bool mStcCheckCidEquivalence(unsigned cid1, unsigned cid2, const char* cid1Name,
                                 const char* cid2Name) const;
    /* Number of valid entries of the message-type table. */
    unsigned mStcCountEntries() const;

    /* Read access for the high-level decoder and the tests. */
    const stc_st& stc_entry(uint16_t stc) const { return mStc[stc & (STC_MAX - 1)]; }
    const char* cid_name(unsigned cid) const { return mCidName[cid & 31]; }
    uint16_t mcds_version() const { return mMcdsVersion; }
    uint32_t paragraph_size() const { return mParagraphSize; }
    bool in_syntax_error_state() const { return mSyntaxError; }
    uint32_t msg_index() const { return mMsgIndex; }

    static uint8_t mA1gCalcNumBytesDataField(uint8_t num_bits);
    static uint8_t minimum(uint8_t a, uint8_t b) { return a < b ? a : b; }

protected:
    /* What the decode loop needs of one message type, taken from the
     * message-type table when init builds it. A compressed type is typed as
     * its uncompressed twin. */
    struct msg_type_fast_st {
        const mcds_dec_opoint_t* opoint; /* observation point of a record: a slot, or fixedOpoint */
        mcds_std_msg_type_st smt;        /* standard message type of a record */
        uint32_t smtWord;                /* its instance, block, type and observation point as a word */
        uint16_t ucv;                    /* index of the reference value */
        uint8_t extractRule;             /* MDER_INVALID: a ttcid without messages */
        uint8_t decomprRule;
        uint8_t d64Bits, d32Bits, dsbBits;
        uint8_t d64Read, d32Read, dsbRead; /* bits read into data64 (at most 64), data32 and the sideband */
        uint8_t subtypeBits;             /* of the entry itself (read at the ttcid) */
        uint8_t handler;                 /* the code that decodes a message of this type */
        uint8_t dropSideband;            /* 1: a record drops its sideband (first and second
                                          * generation: the observation point is not a bus) */
        mcds_dec_opoint_t fixedOpoint;
        uint16_t fitBits;                /* the most data bits a message of a one-field rule (and
                                          * MDER_2D_NU_D32) may have: its widths and the overhead */
        uint32_t refSb, refD32;          /* masks of the fields that use and take the reference */
        uint64_t refD64;
    };

    /* Where and how far one run of the decode loop goes. */
    struct run_st {
        uint32_t c;           /* nibble position: 2 x byte + 1 for a high nibble */
        uint32_t cLast;       /* nibble position after the last record (or at the start) */
        uint32_t addrBase;    /* trace-memory address of byte 0 */
        mcds_msg_st* out;     /* record slots */
        uint32_t nrec, cap;   /* records written, slots */
        uint32_t ticks;       /* pending ticks */
        bool ntn, eot;
    };
    enum run_end_et { RUN_NEED_BOUNDED, RUN_IDLE_END, RUN_CARRY, RUN_SYNTAX, RUN_STOP, RUN_FULL };

    /* Decodes elements of data[0, len) from r.c on, up to the end of the
     * data, a carried element, a stop (NTN skip, end of trace, syntax error)
     * or r.cap records. The first form reads only inside the data and
     * returns RUN_NEED_BOUNDED for an element near its end, which the second
     * form, given the same bytes followed by zeros, finishes. */
    template <bool kBounded>
    run_end_et mRun(const uint8_t* data, uint32_t len, run_st& r);
    /* Both forms over any buffer: the last bytes go through a zero-padded copy. */
    run_end_et mRunChunk(const uint8_t* data, uint32_t len, run_st& r);
    /* The TAB line of a record into the text file. */
    void mPrintTabLine(const mcds_msg_st* msg);
    /* Builds mFast and the loop constants from the message-type table. */
    void mBuildFastTable();
    /* Takes the observation points of the slots and the instance into mFast. */
    void mRefreshOpoints();
    /* Sets the observation-point slots from the MUX and MUXTCRC register values. */
    virtual void mConfigSlots(uint32_t rv_mcds_mux, uint32_t rv_mcds_muxtcrc) = 0;
    /* Extraction, decompression and typing of one data message, shared by
     * the loop and the members below (mcds_decoder_loop.cpp). */
    struct msg_steps;

    /* Decodes the next element at byte tdr_offset up to the next record;
     * true when it wrote a record. has_absolute_addr tells whether
     * tdr_absolute_addr (any value, 0 included) gives the address of that
     * byte. */
    bool mDecodeMsg(const uint8_t* trace_data_raw, uint32_t tdr_offset, uint32_t num_tdr_byte,
                    mcds_msg_st* msg, uint8_t* skip_start_nibble, uint32_t* num_tdr_byte_fully_used,
                    bool* found_ntn_skip_msg, bool* found_end_of_trace_msg,
                    uint32_t tdr_absolute_addr, bool has_absolute_addr);
    void mExtractData(uint16_t stc, const uint8_t* tdr_data, uint8_t num_bits, uint8_t skip_bits,
                      mcds_msg_st* mcds_msg);
    /* First data field with a 4-bit length code at bit k: returns the coded
     * length F (255 for an invalid code) and the bits copied in *copied; no
     * bit at or beyond `end` is read. */
    unsigned mExtractDataField1(const uint8_t* data, unsigned k, unsigned end, int limit,
                                uint64_t* field, unsigned* copied);
    unsigned mExtractDataField1Edw(const uint8_t* data, unsigned k, unsigned end, int limit,
                                   uint64_t* field, unsigned* copied, uint8_t* width);
    /* Both; with the 2-bit width code after the length code (the field then
     * begins 2 bits later and may be 10 bits over the limit, not 7). */
    unsigned mExtractFirstField(const uint8_t* data, unsigned k, unsigned end, int limit, uint64_t* value,
                                unsigned* copied, bool withWidth, uint8_t* width);

    void mUncompressMsg(uint16_t stc_raw, mcds_msg_st* mcds_msg);
    void mUncompressMsgAbsolute(uint16_t stc, mcds_msg_st* mcds_msg);
    void mUncompressMsgCompressed(uint16_t* stc, mcds_msg_st* mcds_msg);

    /* Table builders. */
    void mStcClone(unsigned cidRef, unsigned cidNew);
    void mUpdateCidNames();
    void mStcClear();

    /* Writes the messages of one unit (and their compressed twins) at cid.
     * Markers (extractRule MDER_SUBTYPES_ONLY) get only the rule and
     * subtypeBits. */
    void mStcWriteUnit(unsigned cid, const char* unitName, const msg_row_st* rows, size_t numRows,
                       uint8_t oblk, mcds_dec_opoint_t* slot, uint8_t fixedOpoint);
    /* Gives the entries of a cloned unit their name, block and observation-point source. */
    void mStcRenameUnit(unsigned cid, const char* unitName, uint8_t oblk, mcds_dec_opoint_t* slot,
                        uint8_t fixedOpoint);
    /* Clone followed by the new unit's name, block and observation-point source. */
    void mStcCloneAs(unsigned cidRef, unsigned cidNew, const char* unitName, uint8_t oblk,
                     mcds_dec_opoint_t* slot, uint8_t fixedOpoint) {
        mStcClone(cidRef, cidNew);
        mStcRenameUnit(cidNew, unitName, oblk, slot, fixedOpoint);
    }
    /* Message rows of the unit kinds shared by the generations; each returns
     * the number of rows written (at most 8). */
    static size_t mRowsDcu(msg_row_st* o, uint8_t d32);
    static size_t mRowsOtu(msg_row_st* o, uint8_t d32);
    static size_t mRowsPtu(msg_row_st* o);
    static size_t mRowsDtu(msg_row_st* o, uint8_t d64, uint8_t dsb, uint8_t ucvSb, bool withDta);
    static size_t mRowsWtu(msg_row_st* o);
    static size_t mRowsEvc(msg_row_st* o);
    static size_t mRowsTsu(msg_row_st* o);
    /* Sets the MCDS version's generation parameters that the base uses. */
    void mSetFrame(uint32_t paragraphSize, const uint8_t* symlengthTable, uint8_t fieldOverhead);

    /* State, in declaration order. */
    bool mSyntaxErrorsAllowed;
    uint16_t mMcdsVersion;
    uint8_t mMcdsInstance;
    uint32_t mDeviceType;
    bool mIsMiniMcds;
    uint32_t mParagraphSize;
    const uint8_t* mSymlengthTable;
    const uint8_t* mSymlengthTableLength1;
    uint32_t mSymlengthTableLength1_MaxValue;
    uint8_t mMaxMsgFieldOverheadForDataWidth;
    stc_st mStc[STC_MAX];
    char mCidName[NUM_TRACE_UNITS][MCDS_CID_NAME_LEN];
    bool mHas20BitMultickMsg;
    FILE* mTf;
    uint32_t mTdrStartAddr;
    uint64_t mRemainder64[MCDS_DEC_CARRY_BYTES / 8];
    uint8_t* mRemainder;
    uint8_t mRemainderNumBytes;
    uint8_t mRemainderSkipStartNibble;
    uint32_t mRemainderTdrAbsoluteAddr;
    uint32_t mRemainderTicks;
    uint32_t mNumDecodingErrors;
    bool mSyntaxError;
    bool mSkip1stComprMsg;
    uint32_t mMsgIndex;
    ucv_st mUcv[STC_MAX];
    ucv_valid_et mUcvValid[STC_MAX];

    /* Taken from the table and the MCDS version by mBuildFastTable when init
     * builds the table; the loop reads these, not mStc. */
    msg_type_fast_st mFast[STC_MAX];
    /* By the first 10 body bits (ttcid and the subtype): the stc in the low
     * half, the subtype bits of the ttcid in bits 16..23 and the handler of
     * the stc in bits 24..31 (the loop calls the handler through kHandlers
     * by it without waiting for the entry). */
    uint32_t mStcOfCode[STC_MAX];
    /* A message by its first 12 bits (header nibble and the 8 bits after
     * it): the bits of its header (4, or 12 for the long form) in bits 2..3,
     * the bits of its body (a multiple of 4) from bit 8 on; the end of trace
     * has 1 body bit there (it has none). 0 for no message and a long form
     * of an invalid length. Bit 16 marks the error message. A body of at
     * least 10 bits has the nibbles of the whole message from bit 24 on
     * (other entries have none there). An idle nibble or a multi-tick
     * element has bit 23 and the shift, mask and nibbles of its ticks
     * (MSG_OF_WINDOW_SKIP in mcds_decoder_loop.cpp). */
    uint32_t mMsgOfWindow[4096];
    uint32_t mPtuCidMask;        /* bit c: trace unit c is a program trace unit */
    bool mDropSidebandOffBus;    /* first and second generation sideband rule */
    bool mMask64ToWidth;         /* compressed 64-bit data masked to its width */
    /* Sideband width per bus master (32 entries), or null; set by the
     * generation class. When mMasterWithoutSidebandIsSyntax, a decoded
     * message whose master has no sideband is a syntax error unless syntax
     * errors are allowed. */
    const uint8_t* mSidebandValidOfMaster;
    bool mMasterWithoutSidebandIsSyntax;
    /* The same for the decode loop, taken at init: the width of a 19-bit
     * sideband by its master (19, unchanged, without a table), bit 8 set
     * where a master without sideband is a syntax error. */
    uint16_t mSidebandOfMaster[32];

    /* Whether the decoder was initialised, and its name storage. */
    bool mInitialised;
    bool mCarryPending; /* an element was carried by the last mDecodeMsg */
    char mStcName[STC_MAX][MCDS_CID_NAME_LEN];

    /* What the generation class accepts at init (set by its constructor):
     * MCDS version under MCDS_DEC_VERSION_MACONF_MASK (full MCDS and, where
     * the generation has one, miniMCDS) and the highest instance. */
    uint16_t mClassVersionEd;
    uint16_t mClassVersionMm;
    uint8_t mClassMaxInstance;
};

#endif /* ORVO_MCDS_DECODER_H */
