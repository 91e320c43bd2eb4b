/*
 * Decoder library (libquenta): what it exports. Usable from C and C++.
 *
 * The decoder library exports the shared vocabulary and device functions
 * (mcds_control.h, mcds_kvx_devices_tools.h) and the register-map functions,
 * like the configurator library, and its own interface: the recorded
 * configuration, the device access, ELF files, the decoding call and what a
 * decoding leaves to read.
 *
 * Lifetimes: the library keeps the device callback record and the trace
 * buffer handed to quenta_decode by pointer; it copies neither. The host keeps
 * the record alive until the next set-up call (configuration, device callback),
 * and the trace buffer as long as it may save a record file of that decoding
 * (quenta_clear keeps the reference; the next decode or record-file load
 * replaces it). Pointers the library hands out (error
 * text, error counter, trace marker, texts) point into library memory; the
 * host frees nothing. The error counter and the trace marker stay where they
 * are while the library is loaded (each decoding fills them anew).
 */
#ifndef ORVO_LIB_DECODER_H
#define ORVO_LIB_DECODER_H

#include "orvo_lib.h"
#include "mcds_control.h"
#include "mcds_kvx_devices_tools.h"
/* Register maps of the trace units: selectors, offsets, names and reset values. */
#include "mcds/mcds_regs_a1g2g_mcds.h"
#include "mcds/mcds_regs_a1g2g_mm.h"
#include "mcds/mcds_regs_a3g.h"

ORVO_EXTERN_C_BEGIN

/* Character type of file names and texts, and the interface's truth value
 * (any non-zero value is true). */
typedef char mcd_char_t;
typedef uint32_t mcd_bool_t;

/* ------------------------------------------------------------------------ */
/* Records of the interface                                                 */
/* ------------------------------------------------------------------------ */

/* What quenta_decode does with the data it is given. */
ORVO_ENUM_BEGIN(_quenta_decoding_mode_et, uint32_t){
    QUENTA_DM_SINGLE = 5, /* one complete recording; smart message display on */
    QUENTA_DM_CONT = 12,  /* a piece of a FIFO recording that continues the previous one */
    QUENTA_DM_RAW = 240   /* as SINGLE, but every low-level message is shown */
};
ORVO_ENUM_TYPEDEF(_quenta_decoding_mode_et, quenta_decoding_mode_et, uint32_t);
ORVO_STATIC_ASSERT(sizeof(quenta_decoding_mode_et) == 4, "quenta_decoding_mode_et is 32 bits");

/* Access to the target device, filled by the host (quenta_set_device_callback).
 * A record with a null function counts as no record. */
typedef struct _quenta_device_callback_st {
    const mcd_char_t* name; /* not read by the library */
    /* Device type code of the connected device, 0 when none is connected. */
    uint32_t (*get_device_type)(void);
    /* Non-zero while the device is suspended (its CPUs halted). */
    mcd_bool_t (*check_device_suspended)(void);
    /* Non-zero when the device went through a power-on reset since it was last asked. */
    mcd_bool_t (*check_porst_occurred)(void);
    /* Reads num_bytes (32 to 256, never across a 256-byte boundary) of device memory
     * from addr into buf; stores in *num_bytes_ok how many bytes from the start were
     * delivered; answers non-zero when bytes were delivered. */
    mcd_bool_t (*read_block)(uint32_t addr, void* buf, uint32_t num_bytes, uint32_t* num_bytes_ok);
} quenta_device_callback_st;
ORVO_STATIC_ASSERT(sizeof(void*) != 8 || sizeof(quenta_device_callback_st) == 40, "quenta_device_callback_st size");
ORVO_STATIC_ASSERT(offsetof(quenta_device_callback_st, get_device_type) == sizeof(void*),
                   "quenta_device_callback_st.get_device_type offset");
ORVO_STATIC_ASSERT(offsetof(quenta_device_callback_st, read_block) == 4 * sizeof(void*),
                   "quenta_device_callback_st.read_block offset");

/* Problems the last decoding found; sum_of_all is kept with every decoding. */
typedef struct _quenta_error_counter_st {
    uint32_t sum_of_all; /* sum of the eight counters below */
    uint32_t wced;       /* warnings: instruction messages without explanation */
    uint32_t eiaa;       /* instruction address alignment errors */
    uint32_t eitm;       /* instruction type mismatches */
    uint32_t edem;       /* device code and ELF code differ */
    uint32_t etfo;       /* trace-unit FIFO error messages */
    uint32_t etfop;      /* program-trace-unit FIFO error messages */
    uint32_t ecthg;      /* trace gaps */
    uint32_t wctds;      /* device suspensions of a FIFO recording that halts when full */
} quenta_error_counter_st;
ORVO_STATIC_ASSERT(sizeof(quenta_error_counter_st) == 36, "quenta_error_counter_st is 36 bytes");
ORVO_STATIC_ASSERT(offsetof(quenta_error_counter_st, wced) == 4, "quenta_error_counter_st.wced offset");
ORVO_STATIC_ASSERT(offsetof(quenta_error_counter_st, wctds) == 32, "quenta_error_counter_st.wctds offset");

/* Landmarks in the list of shown messages (shown-message indexes, -1 for none). */
typedef struct _quenta_trace_marker_st {
    int32_t num_msg;           /* number of shown messages */
    int32_t mi_trigger_trace;  /* the message that triggered the trace */
    int32_t mi_all_mcds_start; /* first message of the stretch every MCDS instance recorded */
    int32_t mi_all_mcds_end;   /* last message of that stretch */
    int32_t reserved[12];      /* all -1 */
} quenta_trace_marker_st;
ORVO_STATIC_ASSERT(sizeof(quenta_trace_marker_st) == 64, "quenta_trace_marker_st is 64 bytes");
ORVO_STATIC_ASSERT(offsetof(quenta_trace_marker_st, mi_all_mcds_end) == 12,
                   "quenta_trace_marker_st.mi_all_mcds_end offset");
ORVO_STATIC_ASSERT(offsetof(quenta_trace_marker_st, reserved) == 16, "quenta_trace_marker_st.reserved offset");

/* Flow type of an instruction (the same numbers as the instruction decoder's). */
ORVO_ENUM_BEGIN(_quenta_flow_instr_type_et, uint32_t){
    QUENTA_FIT_UNKNOWN = 0, /* not determined */
    QUENTA_FIT_NONE = 1,    /* no change of the program flow */
    QUENTA_FIT_BRANCH = 2,  /* direct jump or branch, loops included */
    QUENTA_FIT_JI = 3,      /* indirect jump */
    QUENTA_FIT_CALL = 4,
    QUENTA_FIT_CALLI = 5,   /* indirect call */
    QUENTA_FIT_RET = 6,
    QUENTA_FIT_RFE = 7,
    QUENTA_FIT_RFM = 8,
    QUENTA_FIT_RFH = 9
};
ORVO_ENUM_TYPEDEF(_quenta_flow_instr_type_et, quenta_flow_instr_type_et, uint32_t);
ORVO_STATIC_ASSERT(sizeof(quenta_flow_instr_type_et) == 4, "quenta_flow_instr_type_et is 32 bits");

/* Members of a message record, selected by its msg_type (and, for the program
 * trace, by its subtype). */
typedef struct _quenta_mt_iftg {
    uint8_t tbuf_index; /* MCDS instance of the gap */
} quenta_mt_iftg;

typedef struct _quenta_mt_time {
    uint64_t time;  /* the stamp's value */
    uint8_t is_tsa; /* 1: absolute time stamp, 0: relative */
} quenta_mt_time;

typedef struct _quenta_mt_status {
    uint32_t value;
    uint32_t value_last;      /* previous status of the same observation point */
    uint8_t value_last_valid; /* 0: no previous status */
    uint8_t vm;               /* virtual machine, 255 unknown */
} quenta_mt_status;

typedef struct _quenta_mt_watch {
    uint32_t watchpoints;  /* bit mask */
    uint8_t trigger_trace; /* 1: the trigger of the recording */
    uint8_t ifsd;          /* 1: the device suspension of a FIFO recording that halts when full */
} quenta_mt_watch;

typedef struct _quenta_mt_counter {
    uint64_t value;
    uint32_t index; /* counter number */
} quenta_mt_counter;

typedef struct _quenta_mt_data {
    uint64_t data;
    uint32_t addr;
    uint32_t sideband;
    uint8_t r_not_w; /* 1 read, 0 write, 255 unknown */
    uint8_t num_bytes;
    uint8_t addr_valid;
    uint8_t sideband_valid; /* number of valid sideband bits */
} quenta_mt_data;

/* Trigger-bus value; overlays quenta_mt_data (the 64-bit value lands in otgb and otgb2). */
typedef struct _quenta_mt_otgb {
    uint16_t otgb[2];
    uint32_t otgb2;
    uint8_t otgb2_valid;
    mctrl_otgb_src_et otgb_src[3];
} quenta_mt_otgb;

typedef struct _quenta_mstp_sequence {
    uint32_t first; /* first instruction of a run executed in order */
    uint32_t last;  /* last instruction of that run */
} quenta_mstp_sequence;

typedef struct _quenta_mstp_cft_call {
    uint32_t source; /* the calling instruction */
    uint32_t target;
} quenta_mstp_cft_call;

typedef struct _quenta_mstp_cft_ret {
    uint32_t source; /* the return instruction */
    uint32_t target;
} quenta_mstp_cft_ret;

typedef struct _quenta_mstp_cft_sample {
    uint32_t sample; /* an instruction address */
} quenta_mstp_cft_sample;

typedef struct _quenta_mt_ptu {
    mctrl_msg_subtype_ptu_et subtype;
    uint8_t start_of_trace;
    uint8_t end_of_trace;
    uint8_t vm;
    union {
        quenta_mstp_sequence mstp_sequence;
        quenta_mstp_cft_call mstp_cft_call;
        quenta_mstp_cft_ret mstp_cft_ret;
        quenta_mstp_cft_sample mstp_cft_sample;
    };
} quenta_mt_ptu;

/* One shown message, built on request from the decoded message and its analysis. */
typedef struct _quenta_msg_st {
    int64_t time_r;           /* relative time in MCDS clock ticks, -1 when none */
    uint32_t index;           /* shown-message index, 0xFFFFFFFF in a record of no message */
    mctrl_opoint_et opoint;   /* observation point the message is attributed to */
    uint8_t oblock;           /* MCDS instance times 64 */
    mctrl_msg_type_et msg_type; /* selects the member of the union */
    uint8_t res_dbg;          /* low byte of the message code */
    union {
        quenta_mt_iftg mt_iftg;
        quenta_mt_time mt_time;
        quenta_mt_status mt_status;
        quenta_mt_watch mt_watch;
        quenta_mt_counter mt_counter;
        quenta_mt_data mt_data;
        quenta_mt_otgb mt_otgb;
        quenta_mt_ptu mt_ptu;
    };
} quenta_msg_st;
ORVO_STATIC_ASSERT(sizeof(quenta_msg_st) == 48, "quenta_msg_st is 48 bytes");
ORVO_STATIC_ASSERT(offsetof(quenta_msg_st, index) == 8, "quenta_msg_st.index offset");
ORVO_STATIC_ASSERT(offsetof(quenta_msg_st, opoint) == 12, "quenta_msg_st.opoint offset");
ORVO_STATIC_ASSERT(offsetof(quenta_msg_st, oblock) == 13, "quenta_msg_st.oblock offset");
ORVO_STATIC_ASSERT(offsetof(quenta_msg_st, msg_type) == 16, "quenta_msg_st.msg_type offset");
ORVO_STATIC_ASSERT(offsetof(quenta_msg_st, res_dbg) == 20, "quenta_msg_st.res_dbg offset");
ORVO_STATIC_ASSERT(offsetof(quenta_msg_st, mt_data) == 24, "quenta_msg_st union offset");
ORVO_STATIC_ASSERT(sizeof(quenta_mt_data) == 24, "quenta_mt_data is 24 bytes");
ORVO_STATIC_ASSERT(offsetof(quenta_mt_data, addr) == 8, "quenta_mt_data.addr offset");
ORVO_STATIC_ASSERT(offsetof(quenta_mt_data, sideband_valid) == 19, "quenta_mt_data.sideband_valid offset");
ORVO_STATIC_ASSERT(offsetof(quenta_mt_otgb, otgb2) == 4, "quenta_mt_otgb.otgb2 offset");
ORVO_STATIC_ASSERT(offsetof(quenta_mt_otgb, otgb_src) == 9, "quenta_mt_otgb.otgb_src offset");
ORVO_STATIC_ASSERT(offsetof(quenta_mt_status, value_last_valid) == 8, "quenta_mt_status.value_last_valid offset");
ORVO_STATIC_ASSERT(offsetof(quenta_mt_watch, trigger_trace) == 4, "quenta_mt_watch.trigger_trace offset");
ORVO_STATIC_ASSERT(offsetof(quenta_mt_counter, index) == 8, "quenta_mt_counter.index offset");
ORVO_STATIC_ASSERT(offsetof(quenta_mt_time, is_tsa) == 8, "quenta_mt_time.is_tsa offset");
ORVO_STATIC_ASSERT(offsetof(quenta_mt_ptu, vm) == 6, "quenta_mt_ptu.vm offset");
ORVO_STATIC_ASSERT(offsetof(quenta_mt_ptu, mstp_sequence) == 8, "quenta_mt_ptu union offset");
ORVO_STATIC_ASSERT(sizeof(quenta_mt_ptu) == 16, "quenta_mt_ptu is 16 bytes");
ORVO_STATIC_ASSERT(offsetof(quenta_msg_st, mt_ptu) == 24, "quenta_msg_st.mt_ptu offset");
ORVO_STATIC_ASSERT(offsetof(quenta_msg_st, mt_otgb) == 24, "quenta_msg_st.mt_otgb offset");

/* Column groups of a message's texts (quenta_get_msg_str), bits and the named
 * combinations. COMMENT_MULTILINE is bit 8 together with COMMENT; bit 8 alone
 * does nothing, nor do the bits 16, 64 and those above 128. */
ORVO_ENUM_BEGIN(_quenta_msg_str_option_et, uint32_t){
    QUENTA_MSO_BASIC = 1,              /* times, ticks, point, origin, operation, address, data, trace state */
    QUENTA_MSO_SYMBOL = 2,             /* symbol and symbol offset */
    QUENTA_MSO_COMMENT = 4,            /* comment, one line per call */
    QUENTA_MSO_COMMENT_MULTILINE = 12, /* comment with all its lines at once */
    QUENTA_MSO_ADVANCED = 32,          /* stream state and call-flow columns */
    QUENTA_MSO_TDR = 128,              /* raw view of the trace message */
    QUENTA_MSO_BS = 3,
    QUENTA_MSO_BSC = 7,
    QUENTA_MSO_BSCM = 15,
    QUENTA_MSO_BSCA = 39,
    QUENTA_MSO_BSCMA = 47,
    QUENTA_MSO_BSCAT = 167,
    QUENTA_MSO_BSCMAT = 175
};
ORVO_ENUM_TYPEDEF(_quenta_msg_str_option_et, quenta_msg_str_option_et, uint32_t);
ORVO_STATIC_ASSERT(sizeof(quenta_msg_str_option_et) == 4, "quenta_msg_str_option_et is 32 bits");

/* Texts of one row of a trace listing. Every pointer is valid after a call (a
 * column not asked for, or with nothing to show, points to an empty text) and
 * points into library memory until the next call rewrites it. */
typedef struct _quenta_msg_str_st {
    uint32_t index;              /* index of the rendered message record */
    const mcd_char_t* time_a;    /* absolute time */
    const mcd_char_t* time_r;    /* MCDS clock ticks relative to the trigger message */
    const mcd_char_t* ticks;     /* ticks since the previous message */
    const mcd_char_t* opoint;    /* observation point */
    const mcd_char_t* origin;    /* bus master, trigger-bus sources, or point with VM */
    const mcd_char_t* operation;
    const mcd_char_t* addr;
    const mcd_char_t* data;
    const mcd_char_t* trace_state; /* start or end of the trace, trigger, gaps */
    const mcd_char_t* symbol;
    const mcd_char_t* symbol_offset;
    const mcd_char_t* comment;
    const mcd_char_t* stream_state; /* call-stack level */
    const mcd_char_t* cft;          /* call-flow column */
    const mcd_char_t* tdr_msg;      /* raw message name */
    const mcd_char_t* tdr_addr;     /* trace-memory address */
    const mcd_char_t* tdr_len;      /* message length */
    const mcd_char_t* tdr_msg_head; /* raw header digits */
} quenta_msg_str_st;
ORVO_STATIC_ASSERT(sizeof(void*) != 8 || sizeof(quenta_msg_str_st) == 152, "quenta_msg_str_st is 152 bytes");
ORVO_STATIC_ASSERT(offsetof(quenta_msg_str_st, time_a) == sizeof(void*), "quenta_msg_str_st.time_a offset");
ORVO_STATIC_ASSERT(offsetof(quenta_msg_str_st, trace_state) == 9 * sizeof(void*),
                   "quenta_msg_str_st.trace_state offset");
ORVO_STATIC_ASSERT(offsetof(quenta_msg_str_st, comment) == 12 * sizeof(void*), "quenta_msg_str_st.comment offset");
ORVO_STATIC_ASSERT(offsetof(quenta_msg_str_st, tdr_msg_head) == 18 * sizeof(void*),
                   "quenta_msg_str_st.tdr_msg_head offset");

/* ------------------------------------------------------------------------ */
/* Functions                                                                */
/* ------------------------------------------------------------------------ */

/* Version of the library (constant record). */
ORVO_API const orvo_version_st* quenta_lib_version(void);
/* Checks the interface version the host was written for (4). */
ORVO_API orvo_return_et quenta_lib_init(uint8_t version_major);
/* Text of the last failed call, null after a successful one. */
ORVO_API const mcd_char_t* quenta_get_error(void);

/* The configuration that was active while recording, and the MCDS clock in Hz
 * (0: not given, else above 10 MHz). A refused record changes nothing, also one
 * refused for want of memory. An accepted one leaves the last decoding as it was
 * decoded (messages, records, rows, error counter, trace marker and what a save
 * writes) until the next decoding, which decodes under the new configuration;
 * meanwhile a display switch of that decoding is refused and an ELF load does
 * not analyse it again. The configuration the decoding was decoded under, set
 * again (the same device, registers, MCDS clock and recording time), changes
 * nothing of it: the switch and an ELF load analyse it again as without the
 * call. It drops the device callback. */
ORVO_API orvo_return_et quenta_set_mcdsconfig(const orvo_mcdsc_st* mcdsc, float mcds_frequency_hz);

/* The same from a ".mcdsc" configuration file (its frequency and recording time when it
 * has them; a frequency the configuration cannot take is ignored). */
ORVO_API orvo_return_et quenta_set_mcdsconfig_with_file(const char* mcdsc_file_name);

/* Device access (after the configuration: setting a configuration drops it).
 * A null record, or one with a null function, means no device. The record is
 * kept by pointer. An rcfd outside the set leaves everything as it was, and so
 * does a call that runs out of memory: quenta_get_error then answers "Not enough
 * memory" (the error text is left as it was otherwise). */
ORVO_API void quenta_set_device_callback(mctrl_rcfd_et rcfd, const quenta_device_callback_st* device_callback);

/* Loads an ELF file as code and symbol source; without add_file the loaded files
 * are unloaded first. */
ORVO_API orvo_return_et quenta_elf_file_load(const mcd_char_t* elf_file_name, mcd_bool_t add_file);
/* Unloads every code and symbol source (a call that runs out of memory unloads
 * nothing and leaves "Not enough memory" as the error text). */
ORVO_API void quenta_elf_file_unload_all(void);

/* Decodes trace: MCTRL_TDF_TDR (trace-memory image, size in KiB) or MCTRL_TDF_MTSC
 * (1 KiB blocks, size in blocks), at most 20480. A call with null data, size 0 and
 * MCTRL_TDF_KEEP only switches the smart message display (SINGLE on, RAW off). */
ORVO_API orvo_return_et quenta_decode(const uint8_t* trace_data, uint32_t trace_size_kb,
                                      mctrl_trace_data_format_et tdf, quenta_decoding_mode_et decoding_mode);
/* Forgets the decoded messages: none is shown, the trace marker is reset; the
 * error counter keeps its values and a save still writes the last trace. The
 * next QUENTA_DM_CONT call starts anew. */
ORVO_API void quenta_clear(void);

/* Writes the last decoding to a ".mcds" trace record file: the configuration, with
 * include_symbols_and_code the symbols and device code the decoding used, and the trace
 * last handed to quenta_decode (or loaded from a file), binary or as text lines. ".mcds"
 * is appended to the name unless it ends in it. The host keeps its trace buffer alive
 * until it has saved. */
ORVO_API orvo_return_et quenta_mcds_file_save(const mcd_char_t* mcds_file_name, mcd_bool_t include_symbols_and_code,
                                              mcd_bool_t ascii_not_binary);
/* Replaces configuration, symbols, code and trace by those of a ".mcds" file (opened under
 * the name as it stands) and decodes its trace in QUENTA_DM_SINGLE mode. The file's
 * configuration stays read-only until the host sets another one; a device callback must be
 * set again. */
ORVO_API orvo_return_et quenta_mcds_file_load(const char* mcds_file_name);

/* Number of shown messages of the last decoding (0 before any and after quenta_clear).
 * Shown-message indexes run from 0 to that number - 1; a new decoding, an ELF load or a
 * switch of the smart display renumbers them. */
ORVO_API int32_t quenta_get_num_msg(void);
/* Record of shown message mi: mi, or -1 with a cleared record (index 0xFFFFFFFF) when there
 * is no such message. A null record gives -1 and nothing is written. */
ORVO_API int32_t quenta_get_msg(int mi, quenta_msg_st* msg);
/* The shown message after (before) msg_ref->index of the point msg_ref->opoint (0: any) and,
 * when msg_ref->msg_type is not MCTRL_MT_UNKNOWN, of that type: its index with its record in
 * msg, or -1 with msg cleared. msg may be msg_ref; null records give -1 and nothing is written. */
ORVO_API int32_t quenta_get_next_msg(const quenta_msg_st* msg_ref, quenta_msg_st* msg);
ORVO_API int32_t quenta_get_previous_msg(const quenta_msg_st* msg_ref, quenta_msg_st* msg);
/* Error counter of the last decoding: a record in library memory that every
 * decoding fills anew; until then it keeps its values (also over quenta_clear
 * and configurations of any device). The pointer holds as long as the library
 * is loaded, so a host may keep it and read it after each decoding. */
ORVO_API const quenta_error_counter_st* quenta_get_error_counter(void);
/* Trace marker of the last decoding: kept like the error counter (the pointer
 * holds as long as the library is loaded). */
ORVO_API const quenta_trace_marker_st* quenta_get_trace_marker(void);

/* The instruction of CPU opoint_ptu (MCTRL_OPOINT_CPU0 to CPU5) at addr: its code (the low
 * 16 bits for a 16-bit instruction), its size (2 or 4) and, when instr_str is not null, its
 * disassembly (valid until the next quenta_get_instr or quenta_get_instr_type). No code there
 * or an odd address: zeros, ORVO_RET_FUNCTION_FAILED. instr and instr_size are required. */
ORVO_API orvo_return_et quenta_get_instr(mctrl_opoint_et opoint_ptu, uint32_t addr, uint32_t* instr,
                                         uint32_t* instr_size, const mcd_char_t** instr_str);
/* Flow type of an instruction word (bit 0 set: 32 bits): QUENTA_FIT_NONE with offset and
 * absolute 0, or the type with the target (a displacement, or the address when *absolute is
 * 1). Both outputs are required (QUENTA_FIT_UNKNOWN otherwise, and for a call that runs out of
 * memory, with "Not enough memory" as the error text). The error text stays otherwise. */
ORVO_API quenta_flow_instr_type_et quenta_get_instr_type(uint32_t instr, int32_t* offset, mcd_bool_t* absolute);

/* Symbols (names valid while their source stays loaded; the error text stays). A pipeline
 * point selects the CPU whose local addresses are meant. Not found: null and zeros, 0; a
 * query that runs out of memory answers so too, with "Not enough memory" as the error text. */
/* The code symbol around addr (even): name, start and size in bytes; all three required. */
ORVO_API mcd_bool_t quenta_get_code_symbol(mctrl_opoint_et opoint_ptu, uint32_t addr, const mcd_char_t** symbol,
                                           uint32_t* start_addr, uint32_t* size);
/* The data object, else address range, else register at addr; symbol may be null. */
ORVO_API mcd_bool_t quenta_get_data_symbol(mctrl_opoint_et opoint_ptu, uint32_t addr, const mcd_char_t** symbol,
                                           uint32_t* start_addr, uint32_t* size);
/* Start of a named code (data) symbol and its last address minus the start (n - 1 for a
 * symbol of n bytes). opoint_ptu is not used; all outputs required. */
ORVO_API mcd_bool_t quenta_get_code_symbol_addr(mctrl_opoint_et opoint_ptu, const mcd_char_t* symbol,
                                                uint32_t* start_addr, uint32_t* size);
ORVO_API mcd_bool_t quenta_get_data_symbol_addr(mctrl_opoint_et opoint_ptu, const mcd_char_t* symbol,
                                                uint32_t* start_addr, uint32_t* size);

/* Texts of one row of a trace listing for a message record (as quenta_get_msg and its
 * neighbours give it; any record is taken: an index past the shown messages gives empty
 * columns of the decoder's own texts). mso selects the column groups. line: with
 * QUENTA_MSO_COMMENT alone the comment line to render (line 0 first: it builds the message's
 * instruction listing and answers its line count); with QUENTA_MSO_COMMENT_MULTILINE the most
 * lines wanted (11 at least; smaller values count as 11); otherwise not read. Answers the
 * number of comment lines, or 0 (nothing written) for a null record or output, and for a call
 * that runs out of memory (the error text then answers "Not enough memory"). The texts stay
 * valid until the next call; the error text is left as it was otherwise. */
ORVO_API uint32_t quenta_get_msg_str(const quenta_msg_st* mb, quenta_msg_str_option_et mso, uint32_t line,
                                     quenta_msg_str_st* ms);

ORVO_EXTERN_C_END

#endif /* ORVO_LIB_DECODER_H */
