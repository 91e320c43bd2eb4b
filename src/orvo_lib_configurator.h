/*
 * Configurator library (libpelra): control records of the programming interface
 * and the exported functions. Usable from C and C++.
 */
#ifndef ORVO_LIB_CONFIGURATOR_H
#define ORVO_LIB_CONFIGURATOR_H

#include <stdbool.h>
#include <stdint.h>
#include <string.h>

#include "orvo_lib.h"
#include "mcds_control.h"
/* Register maps of the trace units: selectors, offsets, names and reset values. */
#include "mcds/mcds_regs_a1g2g_mcds.h"
#include "mcds/mcds_regs_a1g2g_mm.h"
#include "mcds/mcds_regs_a3g.h"

/* In C++ this opens an extern "C" block, closed by ORVO_EXTERN_C_END at the end of the file, so
   the exported functions keep plain C names. In C it expands to nothing, so the same declarations
   read as plain C. */
ORVO_EXTERN_C_BEGIN

/* Character type of file names and texts of the interface. */
typedef char mcd_char_t;

/* ------------------------------------------------------------------------ */
/* Data trace control                                                       */
/* ------------------------------------------------------------------------ */

/* Qualification part: which accesses of an observation block are traced. */
typedef struct _pelra_dtu_ctrl_tq_st {
    /* The enumeration types of these fields come from mcds_control.h. The offset checks below fix
       how many bytes each one takes, so the record reads the same from C and from C++. */
    mctrl_statecdtn_et statecdtn;  /* state condition */
    mctrl_obdtm_et obdtm;          /* trace mode */
    mctrl_dtubmq_et dtubmq;        /* bus-master qualification */
    mctrl_busma_et busma;          /* bus master */
    /* The checks pin busma at 12 and busma_sub at 14, so busma takes at most two bytes. The value
       -1 means no sub-channel, which is why this field is signed and not an enumeration. */
    int16_t busma_sub;             /* sub-channel of the bus master, -1 none */
    /* vm and prs share one 16-bit pair at 16 and 17. After them come two padding bytes, which put
       rqdop at 20. */
    int8_t vm;                     /* virtual machine 0..7, -1 none */
    int8_t prs;                    /* access qualifier 0..7, -1 none */
    mctrl_rqdop_et rqdop;          /* range and program-trace qualification */
    /* Starts at byte 24 and runs to the end of the 48-byte record, which leaves room for 12 bytes
       per range. */
    mctrl_addr_range_st ar_data[2];
} pelra_dtu_ctrl_tq_st;

/* Trigger part: the data trigger of an observation block. */
typedef struct _pelra_dtu_ctrl_trig_st {
    mctrl_statecdtn_et statecdtn;
    /* Only a POB uses this condition; other observation points leave it as set, for example 0
       after pelra_dtu_ctrl_st_init. */
    mctrl_range_et ip_trig_condition; /* POB only: condition on the POB's IP trigger */
    mctrl_tgact_et tgact;
    /* The address range sits at 12 and the data range at 24, so statecdtn, ip_trig_condition and
       tgact share the first 12 bytes. The data range then has the 40 bytes up to acctp at 64. */
    mctrl_addr_range_st ar;
    mctrl_data_range_st dr;
    mctrl_acctp_et acctp;
} pelra_dtu_ctrl_trig_st;

typedef struct _pelra_dtu_ctrl_st {
    pelra_dtu_ctrl_tq_st tq;
    pelra_dtu_ctrl_trig_st trig;
} pelra_dtu_ctrl_st;

/* The record crosses the library boundary as raw bytes. If a compiler picks other enumeration
   widths or other padding, the build stops here rather than letting one side misread the other's
   fields. */
ORVO_STATIC_ASSERT(sizeof(pelra_dtu_ctrl_tq_st) == 48, "pelra_dtu_ctrl_tq_st is 48 bytes");
ORVO_STATIC_ASSERT(offsetof(pelra_dtu_ctrl_tq_st, busma) == 12, "busma at 12");
ORVO_STATIC_ASSERT(offsetof(pelra_dtu_ctrl_tq_st, busma_sub) == 14, "busma_sub at 14");
ORVO_STATIC_ASSERT(offsetof(pelra_dtu_ctrl_tq_st, vm) == 16, "vm at 16");
ORVO_STATIC_ASSERT(offsetof(pelra_dtu_ctrl_tq_st, prs) == 17, "prs at 17");
ORVO_STATIC_ASSERT(offsetof(pelra_dtu_ctrl_tq_st, rqdop) == 20, "rqdop at 20");
ORVO_STATIC_ASSERT(offsetof(pelra_dtu_ctrl_tq_st, ar_data) == 24, "ar_data at 24");
ORVO_STATIC_ASSERT(offsetof(pelra_dtu_ctrl_trig_st, ar) == 12, "trig.ar at 12");
ORVO_STATIC_ASSERT(offsetof(pelra_dtu_ctrl_trig_st, dr) == 24, "trig.dr at 24");
ORVO_STATIC_ASSERT(offsetof(pelra_dtu_ctrl_trig_st, acctp) == 64, "trig.acctp at 64");
ORVO_STATIC_ASSERT(sizeof(pelra_dtu_ctrl_trig_st) == 72, "pelra_dtu_ctrl_trig_st is 72 bytes");
/* trig follows tq with no gap (48 = sizeof tq), and 48 + 72 gives the 120-byte total. */
ORVO_STATIC_ASSERT(offsetof(pelra_dtu_ctrl_st, trig) == 48, "trig at 48");
ORVO_STATIC_ASSERT(sizeof(pelra_dtu_ctrl_st) == 120, "pelra_dtu_ctrl_st is 120 bytes");

/* Data trace off: every field 0, the "none" markers -1. */
static inline void pelra_dtu_ctrl_st_init(pelra_dtu_ctrl_st* dtu_ctrl)
{
    /* memset also zeroes the padding bytes, so byte-wise copies or compares of two initialised
       records see defined bytes. Every enumeration field gets its value 0. The pointer is not
       checked, so the caller must pass a record. */
    memset(dtu_ctrl, 0, sizeof(*dtu_ctrl));
    /* The "none" markers must be set after the memset. Left at 0, they would select sub-channel 0,
       virtual machine 0 and access qualifier 0. */
    dtu_ctrl->tq.busma_sub = -1;
    dtu_ctrl->tq.vm = -1;
    dtu_ctrl->tq.prs = -1;
}

/* ------------------------------------------------------------------------ */
/* Program trace control                                                    */
/* ------------------------------------------------------------------------ */

typedef struct _pelra_ptu_ctrl_st {
    mctrl_pobptm_et pobptm;            /* program trace mode */
    /* A set bit excludes that virtual machine: 0x05 stops trace of machines 0 and 2, and 0 traces
       all of them. The check below puts this field at 4, so pobptm takes at most four bytes. */
    uint8_t vmeft;                     /* bit n: virtual machine n not traced */
    mctrl_tgact_et tgact;              /* action of the IP trigger */
    mctrl_statecdtn_et statecdtn_ip;   /* state condition of the IP qualification */
    mctrl_statecdtn_et statecdtn_ip_tg;/* state condition of the IP trigger */
    mctrl_addr_range_st ar_ip[2];      /* IP qualification ranges */
    mctrl_addr_range_st ar_ip_tg;      /* IP range of the trigger */
} pelra_ptu_ctrl_st;

/* vmeft at 4 and tgact at 8 leave three padding bytes. ar_ip at 20 and ar_ip_tg at 44 give the two
   qualification ranges 24 bytes, and the 56-byte total leaves the trigger range 12 bytes. */
ORVO_STATIC_ASSERT(offsetof(pelra_ptu_ctrl_st, vmeft) == 4, "vmeft at 4");
ORVO_STATIC_ASSERT(offsetof(pelra_ptu_ctrl_st, tgact) == 8, "tgact at 8");
ORVO_STATIC_ASSERT(offsetof(pelra_ptu_ctrl_st, ar_ip) == 20, "ar_ip at 20");
ORVO_STATIC_ASSERT(offsetof(pelra_ptu_ctrl_st, ar_ip_tg) == 44, "ar_ip_tg at 44");
ORVO_STATIC_ASSERT(sizeof(pelra_ptu_ctrl_st) == 56, "pelra_ptu_ctrl_st is 56 bytes");

/* ------------------------------------------------------------------------ */
/* Performance counters                                                     */
/* ------------------------------------------------------------------------ */

typedef struct _mctrl_pc_ctrl_st {
    /* There are thirteen one-byte fields with no padding; the 13-byte check below also confirms
       that bool is one byte in both languages. */
    uint8_t master_cpu;     /* 4-bit selection */
    uint8_t master_dflash;  /* 4-bit selection */
    uint8_t master_pflash;  /* 4-bit selection */
    bool dlmu_hit;
    bool dspr_hit;
    bool pspr_hit;
    bool cpumem_master;
    bool pflash_line;
    bool pflash_pre;
    bool pflash_wait;
    bool pflash_acc;
    bool pflash_master;
    bool dflash_master;
} mctrl_pc_ctrl_st;

/* The enumerators are unscoped, so NONE and the event names enter the enclosing scope directly.
   The events run without a gap from 24 to 72, which makes 49 values, the size of the table below. */
ORVO_ENUM_BEGIN(_PerformanceEvent, uint32_t){
    NONE = 0,
    tcx_ninstPAL_TCXNumber = 24,
    tcx_iraPAL_TCXNumber = 25,
    tcx_stallPAL_TCXNumber = 26,
    tcx_brhitPAL_TCXNumber = 27,
    tcx_brmissPAL_TCXNumber = 28,
    tcx_ichitPAL_TCXNumber = 29,
    tcx_icmissPAL_TCXNumber = 30,
    tcx_dchitPAL_TCXNumber = 31,
    tcx_dcmissPAL_TCXNumber = 32,
    tcx_psphitPAL_TCXNumber = 33,
    tcx_dsphitPAL_TCXNumber = 34,
    tcy_ninstPAL_TCYNumber = 35,
    tcy_iraPAL_TCYNumber = 36,
    tcy_stallPAL_TCYNumber = 37,
    tcy_brhitPAL_TCYNumber = 38,
    tcy_brmissPAL_TCYNumber = 39,
    tcy_ichitPAL_TCYNumber = 40,
    tcy_icmissPAL_TCYNumber = 41,
    tcy_dchitPAL_TCYNumber = 42,
    tcy_dcmissPAL_TCYNumber = 43,
    tcy_psphitPAL_TCYNumber = 44,
    tcy_dsphitPAL_TCYNumber = 45,
    tcz_ninstPAL_TCZNumber = 46,
    tcz_iraPAL_TCZNumber = 47,
    tcz_stallPAL_TCZNumber = 48,
    tcz_brhitPAL_TCZNumber = 49,
    tcz_brmissPAL_TCZNumber = 50,
    tcz_ichitPAL_TCZNumber = 51,
    tcz_icmissPAL_TCZNumber = 52,
    tcz_dchitPAL_TCZNumber = 53,
    tcz_dcmissPAL_TCZNumber = 54,
    tcz_psphitPAL_TCZNumber = 55,
    tcz_dsphitPAL_TCZNumber = 56,
    dfl_dhitBAL_SRINumber = 57,
    pfl0_accessBAL_SRINumber = 58,
    pfl1_accessBAL_SRINumber = 59,
    pfl2_accessBAL_SRINumber = 60,
    pfl3_accessBAL_SRINumber = 61,
    pfl4_accessBAL_SRINumber = 62,
    pfl5_accessBAL_SRINumber = 63,
    cpu0mem_accessBAL_SRINumber = 64,
    cpu1mem_accessBAL_SRINumber = 65,
    cpu2mem_accessBAL_SRINumber = 66,
    cpu3mem_accessBAL_SRINumber = 67,
    cpu4mem_accessBAL_SRINumber = 68,
    cpu5mem_accessBAL_SRINumber = 69,
    spb_cpuBAL_FPINumber = 70,
    spb_dmaBAL_FPINumber = 71,
    spb_hspiBAL_FPINumber = 72
};
/* In C, PerformanceEvent is a plain uint32_t, so a C caller may store values outside the
   enumeration; the type does not check them. */
ORVO_ENUM_TYPEDEF(_PerformanceEvent, PerformanceEvent, uint32_t);

typedef struct _mctrl_perf_cnt_st {
    mctrl_pc_ctrl_st per_config;
    /* Three padding bytes follow the 13-byte per_config, so this limit lands at byte 16. */
    uint32_t num_inst;             /* limit of the instruction counter (counter 0) */
    /* There are eight 4-byte slots from byte 20 to byte 52. A slot holding NONE (0) selects no
       event. */
    PerformanceEvent event_list[8];
} mctrl_perf_cnt_st;

/* These checks fix the layout of mctrl_perf_cnt_st that pelra_set_performance_counters and
   pelra_get_performance_counters pass across the interface. */
ORVO_STATIC_ASSERT(sizeof(mctrl_pc_ctrl_st) == 13, "mctrl_pc_ctrl_st is 13 bytes");
ORVO_STATIC_ASSERT(sizeof(PerformanceEvent) == 4, "PerformanceEvent is 32 bits");
ORVO_STATIC_ASSERT(offsetof(mctrl_perf_cnt_st, num_inst) == 16, "num_inst at 16");
ORVO_STATIC_ASSERT(offsetof(mctrl_perf_cnt_st, event_list) == 20, "event_list at 20");
ORVO_STATIC_ASSERT(sizeof(mctrl_perf_cnt_st) == 52, "mctrl_perf_cnt_st is 52 bytes");

/* ------------------------------------------------------------------------ */
/* Fixed triggers                                                           */
/* ------------------------------------------------------------------------ */

ORVO_ENUM_BEGIN(_pelra_tg_type_et, uint32_t){
    /* These values select which fixed trigger pelra_set_tg and pelra_get_tg act on. The numbers
       0..2 are part of the interface, because the type is a 32-bit word in C. */
    PELRA_TGT_RESET = 0,     /* system or application reset */
    PELRA_TGT_OCDS_SUS = 1,  /* OCDS suspend */
    PELRA_TGT_BUS_ERR = 2    /* bus error seen by the bus observation blocks */
};
ORVO_ENUM_TYPEDEF(_pelra_tg_type_et, pelra_tg_type_et, uint32_t);

/* ------------------------------------------------------------------------ */
/* Exported functions                                                       */
/* ------------------------------------------------------------------------ */

/* Frame */
ORVO_API const orvo_version_st* pelra_lib_version(void);
/* Every exported function below except pelra_lib_version, pelra_get_error and
   pelra_get_active_opoints answers an orvo_return_et, with ORVO_RET_SUCCESS (0) for success. */
ORVO_API const char* pelra_get_error(void);
ORVO_API orvo_return_et pelra_lib_init(uint8_t version_major);
ORVO_API orvo_return_et pelra_init(uint32_t device_type);

/* Observation points */
ORVO_API orvo_return_et pelra_setup_opoint(mctrl_opoint_et opoint);
ORVO_API orvo_return_et pelra_release_opoint(mctrl_opoint_et opoint);
/* The caller passes the address of a pointer, which receives an array pointer; the element count
   comes back as the return value, not as a result code. */
ORVO_API uint32_t pelra_get_active_opoints(const mctrl_opoint_et** opoint_array);

/* Settings and queries */
ORVO_API orvo_return_et pelra_set_recbuf(const mctrl_recbuf_ctrl_st* recbuf_ctrl);
/* Each setter takes a const record and its getter a writable record of the same type, so a record
   that was read can be changed and written back. */
ORVO_API orvo_return_et pelra_get_recbuf(mctrl_recbuf_ctrl_st* recbuf_ctrl);
/* Sets the record buffer and the trigger delay in one call; the getter fills both records. */
ORVO_API orvo_return_et pelra_set_recbuf_with_delay(const mctrl_recbuf_ctrl_st* recbuf_ctrl,
                                                    const mctrl_trg_delay_ctrl_st* delay_ctrl);
ORVO_API orvo_return_et pelra_get_recbuf_with_delay(mctrl_recbuf_ctrl_st* recbuf_ctrl,
                                                    mctrl_trg_delay_ctrl_st* delay_ctrl);
ORVO_API orvo_return_et pelra_set_trg_delay(const mctrl_trg_delay_ctrl_st* delay_ctrl);
ORVO_API orvo_return_et pelra_get_trg_delay(mctrl_trg_delay_ctrl_st* delay_ctrl);
ORVO_API orvo_return_et pelra_set_performance_counters(const mctrl_perf_cnt_st* perf_cnt);
ORVO_API orvo_return_et pelra_get_performance_counters(mctrl_perf_cnt_st* perf_cnt);
ORVO_API orvo_return_et pelra_set_mcx_time(mctrl_time_et ctrl_time);
ORVO_API orvo_return_et pelra_get_mcx_time(mctrl_time_et* ctrl_time);
ORVO_API orvo_return_et pelra_set_tg(pelra_tg_type_et tg_type, mctrl_tgact_et tgact);
ORVO_API orvo_return_et pelra_get_tg(pelra_tg_type_et tg_type, mctrl_tgact_et* tgact);
ORVO_API orvo_return_et pelra_set_dcu(mctrl_opoint_et opoint, mctrl_dienc_et dienc);
ORVO_API orvo_return_et pelra_get_dcu(mctrl_opoint_et opoint, mctrl_dienc_et* dienc);
ORVO_API orvo_return_et pelra_set_dtu_ctrl(mctrl_opoint_et opoint, const pelra_dtu_ctrl_st* dtu_ctrl);
ORVO_API orvo_return_et pelra_get_dtu_ctrl(mctrl_opoint_et opoint, pelra_dtu_ctrl_st* dtu_ctrl);
ORVO_API orvo_return_et pelra_set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl);
ORVO_API orvo_return_et pelra_get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl);
ORVO_API orvo_return_et pelra_set_dtu_exclude_csa(mctrl_opoint_et opoint, const mctrl_addr_range_st* range);
ORVO_API orvo_return_et pelra_get_dtu_exclude_csa(mctrl_opoint_et opoint, mctrl_addr_range_st* range);
ORVO_API orvo_return_et pelra_set_ptu_ctrl(mctrl_opoint_et opoint, const pelra_ptu_ctrl_st* ptu_ctrl);
ORVO_API orvo_return_et pelra_get_ptu_ctrl(mctrl_opoint_et opoint, pelra_ptu_ctrl_st* ptu_ctrl);
ORVO_API orvo_return_et pelra_set_reg(uint32_t addr, uint32_t value);
ORVO_API orvo_return_et pelra_get_reg(uint32_t addr, uint32_t* value);

/* Configuration records and files */
ORVO_API orvo_return_et pelra_get_mcdsconfig(orvo_crsv_et crsv, const orvo_mcdsc_st** mcdsc,
                                             const orvo_mcdsc_st** cleanup);
/* The counterpart of pelra_get_mcdsconfig, which hands out a const record for a start variant and
   a separate cleanup record. This call takes one orvo_mcdsc_st, laid out as orvo_lib.h describes. */
ORVO_API orvo_return_et pelra_set_mcdsconfig(const orvo_mcdsc_st* mcdsc);
/* Writes the register write sequence of a start variant as a ".mcdsc" text file
 * (".mcdsc" is added to a name that does not end in it). */
ORVO_API orvo_return_et pelra_save_mcdsc_file(orvo_crsv_et crsv, const mcd_char_t* mcdsc_file_name);
/* Replaces the configuration by the one of a ".mcdsc" file; a refused file changes nothing. */
ORVO_API orvo_return_et pelra_load_mcdsc_file(const mcd_char_t* mcdsc_file_name);
/* Configures the library from a JSON document validated against the library's schema. */
ORVO_API orvo_return_et pelra_load_json_file(const mcd_char_t* json_file_name);

/* ---- trace settings ---- */
/* Name and description of every performance event, in ascending order: the vocabulary
 * a host shows for mctrl_perf_cnt_st.event_list. */
typedef struct _PerformanceEventInfo {
    /* The table below holds the entries in event order, so entry i has event 24 + i:
       tcx_ninstPAL_TCXNumber (24) is entry 0 and spb_hspiBAL_FPINumber (72) is entry 48. */
    PerformanceEvent event;
    const char* name;
    const char* description;
} PerformanceEventInfo;

/* The # operator turns the enumerator into its own name string, so name always matches the
   identifier. For example, PELRA_PERF_EVENTS_TC(tcx, PAL_TCXNumber) pastes tcx_ninstPAL_TCXNumber
   and gives the name "tcx_ninstPAL_TCXNumber". */
#define PELRA_PERF_EVENT(e, d) {e, #e, d}
/* The eleven events of one CPU trace block (TCX, TCY, TCZ). */
#define PELRA_PERF_EVENTS_TC(p, s)                                                                          \
    PELRA_PERF_EVENT(p##_ninst##s, "TriCore instructions executed in the previous emulation clock cycle"), \
    PELRA_PERF_EVENT(p##_ira##s, "Interrupts acknowledged by the TriCore during the previous emulation clock cycle"), \
    PELRA_PERF_EVENT(p##_stall##s, "Stall cycles (TriCore clocks) during the previous emulation clock cycle"),       \
    PELRA_PERF_EVENT(p##_brhit##s, "Correctly predicted taken branches during the previous emulation clock cycle"),  \
    PELRA_PERF_EVENT(p##_brmiss##s, "Incorrectly predicted taken branches during the previous emulation clock cycle"), \
    PELRA_PERF_EVENT(p##_ichit##s, "Instruction Cache Hits during the previous emulation clock cycle"),              \
    PELRA_PERF_EVENT(p##_icmiss##s, "Instruction Cache Misses during the previous emulation clock cycle"),           \
    PELRA_PERF_EVENT(p##_dchit##s, "Data Cache Hits during the previous emulation clock cycle"),                     \
    PELRA_PERF_EVENT(p##_dcmiss##s, "Data Cache Misses during the previous emulation clock cycle"),                  \
    PELRA_PERF_EVENT(p##_psphit##s, "PMI Scratch Pad Hits (TriCore outputs an address which is in the range of the PSPR address map) during the previous emulation clock cycle"), \
    PELRA_PERF_EVENT(p##_dsphit##s, "DMI Scratch Pad Hits (from the TriCore side of the dual ported RAM) during the previous emulation clock cycle")
/* For n = 3 this pastes pfl3_accessBAL_SRINumber and joins the adjacent literals into "Read
   transactions from PFLASH3 during the previous emulation clock cycle". */
#define PELRA_PERF_EVENT_PFL(n) \
    PELRA_PERF_EVENT(pfl##n##_accessBAL_SRINumber, "Read transactions from PFLASH" #n " during the previous emulation clock cycle")
/* For n = 4 this gives cpu4mem_accessBAL_SRINumber with the description "Accesses to CPU4 PSPR,
   DSPR, DLMU during the previous emulation clock cycle". */
#define PELRA_PERF_EVENT_CPUMEM(n)              \
    PELRA_PERF_EVENT(cpu##n##mem_accessBAL_SRINumber, \
                     "Accesses to CPU" #n " PSPR, DSPR, DLMU during the previous emulation clock cycle")

/* 49 = three CPU blocks of 11 + 1 DFLASH + 6 PFLASH + 6 CPU memory + 3 SPB. The array has this
   fixed size, so too many initialisers fail to compile, while too few would leave zeroed trailing
   entries with NONE and null strings. */
#define PELRA_NUM_PERFORMANCE_EVENTS 49
/* Being static const in a header, each translation unit that includes it gets its own copy. NONE
   has no entry here. */
static const PerformanceEventInfo performanceEventTable[PELRA_NUM_PERFORMANCE_EVENTS] = {
    PELRA_PERF_EVENTS_TC(tcx, PAL_TCXNumber),
    PELRA_PERF_EVENTS_TC(tcy, PAL_TCYNumber),
    PELRA_PERF_EVENTS_TC(tcz, PAL_TCZNumber),
    PELRA_PERF_EVENT(dfl_dhitBAL_SRINumber, "DMI read transactions from the DFLASH during the previous emulation clock cycle"),
    PELRA_PERF_EVENT_PFL(0), PELRA_PERF_EVENT_PFL(1), PELRA_PERF_EVENT_PFL(2),
    PELRA_PERF_EVENT_PFL(3), PELRA_PERF_EVENT_PFL(4), PELRA_PERF_EVENT_PFL(5),
    PELRA_PERF_EVENT_CPUMEM(0), PELRA_PERF_EVENT_CPUMEM(1), PELRA_PERF_EVENT_CPUMEM(2),
    PELRA_PERF_EVENT_CPUMEM(3), PELRA_PERF_EVENT_CPUMEM(4), PELRA_PERF_EVENT_CPUMEM(5),
    PELRA_PERF_EVENT(spb_cpuBAL_FPINumber, "SPB read or write transactions done by any CPU during the previous emulation clock cycle"),
    PELRA_PERF_EVENT(spb_dmaBAL_FPINumber, "SPB read or write transactions done by DMA during the previous emulation clock cycle"),
    PELRA_PERF_EVENT(spb_hspiBAL_FPINumber, "SPB read or write transactions done by HSSL during the previous emulation clock cycle"),
};
/* ---- end trace settings ---- */

ORVO_EXTERN_C_END

#endif /* ORVO_LIB_CONFIGURATOR_H */
