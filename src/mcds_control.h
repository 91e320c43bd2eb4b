/*
 * Control vocabulary of the MCDS trace unit, shared by the configurator
 * (libpelra) and the decoder (libquenta): device descriptors, the control
 * enumerations with their display texts, observation points, comparator and
 * task texts, and the control records of the shared vocabulary.
 * Every function declared here is exported by both libraries.
 * Usable from C and C++.
 */
#ifndef ORVO_MCDS_CONTROL_H
#define ORVO_MCDS_CONTROL_H

#include "orvo_lib.h"
#include "mcds_kvx_devices_tools.h"

/* ======================================================================== */
/* Device descriptors                                                       */
/* ======================================================================== */

/* Generic device type codes: the kind of trace unit rather than a part. */
ORVO_ENUM_BEGIN(_mcds_device_type_t, uint32_t){
    MCDS_DEVICE_TYPE_UNKNOWN = 0x0BADBAD0,
    MCDS_DEVICE_TYPE_A1G_ED = 0x0A00ED83,
    MCDS_DEVICE_TYPE_A1G_MM = 0x0A00DD83,
    MCDS_DEVICE_TYPE_A2G_ED = 0x0A20ED83,
    MCDS_DEVICE_TYPE_A2G_MM = 0x0A20DD83,
    MCDS_DEVICE_TYPE_A3G = 0x0A30ED83,
    MCDS_DEVICE_TYPE_RC1 = 0x0C10DD83
};
ORVO_ENUM_TYPEDEF(_mcds_device_type_t, mcds_device_type_t, uint32_t);
ORVO_STATIC_ASSERT(sizeof(mcds_device_type_t) == 4, "mcds_device_type_t is 32 bits");

/* MCDS version: bits 15..8 generation, 7..4 configuration, 3..0 minor. */
ORVO_ENUM_BEGIN(_mcds_version_et, uint16_t){
    MCDS_VERSION_ERROR = 0,
    MCDS_VERSION_MINOR_MASK = 0x0F,
    MCDS_VERSION_CONFIG_MASK = 0xF0,
    MCDS_VERSION_CONFIG_ED = 0x10,
    MCDS_VERSION_CONFIG_MM = 0x20,
    MCDS_VERSION_MAJOR_MASK = 0xFF00,
    MCDS_VERSION_MACONF_MASK = 0xFFF0,
    MCDS_VERSION_A1G = 0x300,
    MCDS_VERSION_A1G_ED = 0x310,
    MCDS_VERSION_A1G_MM = 0x320,
    MCDS_VERSION_A2G = 0x400,
    MCDS_VERSION_A2G_ED = 0x410,
    MCDS_VERSION_A2G_MM = 0x420,
    MCDS_VERSION_A3G = 0x500,
    MCDS_VERSION_RC1 = 0x600
};
ORVO_ENUM_TYPEDEF(_mcds_version_et, mcds_version_et, uint16_t);
ORVO_STATIC_ASSERT(sizeof(mcds_version_et) == 2, "mcds_version_et is 16 bits");

/* Layout of the raw trace data. */
ORVO_ENUM_BEGIN(_mctrl_trace_data_format_et, uint32_t){
    MCTRL_TDF_TDR = 0,   /* trace-memory layout, first and second generation */
    MCTRL_TDF_MTSC = 16, /* block layout, third generation and RC1 */
    MCTRL_TDF_KEEP = 128, /* a decode call that brings no new data */
    MCTRL_TDF_ERR = 238  /* device without trace unit */
};
ORVO_ENUM_TYPEDEF(_mctrl_trace_data_format_et, mctrl_trace_data_format_et, uint32_t);
ORVO_STATIC_ASSERT(sizeof(mctrl_trace_data_format_et) == 4, "mctrl_trace_data_format_et is 32 bits");

/* Constant descriptor of a device (never freed by the caller). */
typedef struct _mcds_device_des_t {
    const char* name;
    uint32_t device_type;
    uint16_t num_cpus;
    uint16_t num_pobs;
    uint16_t trace_buf_kb;
    mkdt_aurix_gen_t aurix_gen;
    mcds_version_et mcds_version;
    mctrl_trace_data_format_et trace_data_format;
    uint32_t addr_cbs;
    uint32_t addr_mcds;
    uint32_t addr_olda;
    uint32_t addr_olda_end;
} mcds_device_des_t;
ORVO_STATIC_ASSERT(sizeof(void*) != 8 || sizeof(mcds_device_des_t) == 48, "mcds_device_des_t size");
ORVO_STATIC_ASSERT(offsetof(mcds_device_des_t, device_type) == sizeof(void*), "device_type offset");
ORVO_STATIC_ASSERT(offsetof(mcds_device_des_t, num_cpus) == sizeof(void*) + 4, "num_cpus offset");
ORVO_STATIC_ASSERT(offsetof(mcds_device_des_t, num_pobs) == sizeof(void*) + 6, "num_pobs offset");
ORVO_STATIC_ASSERT(offsetof(mcds_device_des_t, trace_buf_kb) == sizeof(void*) + 8, "trace_buf_kb offset");
ORVO_STATIC_ASSERT(offsetof(mcds_device_des_t, aurix_gen) == sizeof(void*) + 12, "aurix_gen offset");
ORVO_STATIC_ASSERT(offsetof(mcds_device_des_t, mcds_version) == sizeof(void*) + 16, "mcds_version offset");
ORVO_STATIC_ASSERT(offsetof(mcds_device_des_t, trace_data_format) == sizeof(void*) + 20,
                   "trace_data_format offset");
ORVO_STATIC_ASSERT(offsetof(mcds_device_des_t, addr_cbs) == sizeof(void*) + 24, "addr_cbs offset");
ORVO_STATIC_ASSERT(offsetof(mcds_device_des_t, addr_mcds) == sizeof(void*) + 28, "addr_mcds offset");
ORVO_STATIC_ASSERT(offsetof(mcds_device_des_t, addr_olda) == sizeof(void*) + 32, "addr_olda offset");
ORVO_STATIC_ASSERT(offsetof(mcds_device_des_t, addr_olda_end) == sizeof(void*) + 36, "addr_olda_end offset");

/* Descriptor of a device; the TC39x A-step (compared whole) gives the generic
 * first-generation full-MCDS descriptor; unknown codes the "Unknown" one. */
ORVO_API const mcds_device_des_t* mcds_get_device_des(uint32_t device_type);
/* miniMCDS descriptor of a device; "Unknown" for devices without one. */
ORVO_API const mcds_device_des_t* mcds_get_device_des_minimcds(uint32_t device_type);
/* Descriptor of a first-generation production part; "Unknown" otherwise. */
ORVO_API const mcds_device_des_t* mcds_get_device_des_a1g_pd(uint32_t device_type);
/* MCDS version of a device (of its miniMCDS when is_minimcds). */
ORVO_API mcds_version_et mcds_get_version(uint32_t device_type, bool is_minimcds);
/* True for the miniMCDS versions 0x320 and 0x420. */
ORVO_API bool mcds_version_is_minimcds(mcds_version_et mcds_version);
/* Display name of a device type code for configuration file headers; never null. */
ORVO_API const char* mcds_device_type_string(uint32_t device_type, bool is_a1g_ed);

/* ======================================================================== */
/* Control enumerations                                                     */
/* ======================================================================== */

/* Enable with a complex state. */
ORVO_ENUM_BEGIN(_mctrl_dienc_et, uint32_t){
    MCTRL_DIENC_DISABLED = 0,
    MCTRL_DIENC_ENABLED = 1,
    MCTRL_DIENC_COMPLEX = 255
};
ORVO_ENUM_TYPEDEF(_mctrl_dienc_et, mctrl_dienc_et, uint32_t);

/* Access type of a data trigger (8 bits). */
ORVO_ENUM_BEGIN(_mctrl_acctp_et, uint8_t){
    MCTRL_ACCTP_ALL = 0,
    MCTRL_ACCTP_READ = 1,
    MCTRL_ACCTP_WRITE = 2,
    MCTRL_ACCTP_COMPLEX = 255
};
ORVO_ENUM_TYPEDEF(_mctrl_acctp_et, mctrl_acctp_et, uint8_t);

/* Record-buffer mode. */
ORVO_ENUM_BEGIN(_mctrl_recbuf_et, uint32_t){
    MCTRL_RECBUF_STOP_FULL = 0,
    MCTRL_RECBUF_CIRCULAR = 1,
    MCTRL_RECBUF_FIFO_IFTG = 2,
    MCTRL_RECBUF_FIFO_IFSD = 3,
    MCTRL_RECBUF_COMPLEX = 255
};
ORVO_ENUM_TYPEDEF(_mctrl_recbuf_et, mctrl_recbuf_et, uint32_t);

/* Delayed-trigger mode (16 bits). */
ORVO_ENUM_BEGIN(_mctrl_delayed_trg_et, uint16_t){
    MCTRL_DELAYED_TRG_DIS = 0,
    MCTRL_DELAYED_TRG_CLK = 1,
    MCTRL_DELAYED_TRG_CNT = 2
};
ORVO_ENUM_TYPEDEF(_mctrl_delayed_trg_et, mctrl_delayed_trg_et, uint16_t);

/* Trigger position within the recorded buffer, in per cent from its start. */
ORVO_ENUM_BEGIN(_mctrl_tritra_et, uint32_t){
    MCTRL_TRITRA_START = 0,
    MCTRL_TRITRA_10 = 10,
    MCTRL_TRITRA_30 = 30,
    MCTRL_TRITRA_60 = 60,
    MCTRL_TRITRA_90 = 90,
    MCTRL_TRITRA_END = 100,
    MCTRL_TRITRA_COMPLEX = 255
};
ORVO_ENUM_TYPEDEF(_mctrl_tritra_et, mctrl_tritra_et, uint32_t);

/* Memory that holds the record buffer. */
ORVO_ENUM_BEGIN(_mctrl_recbuf_mem_type_et, uint32_t){
    MCTRL_RECBUF_UNDEFINED = 0,
    MCTRL_RECBUF_TCM = 1,
    MCTRL_RECBUF_XTM = 2,
    MCTRL_RECBUF_TRAM = 3,
    MCTRL_RECBUF_TBUF = 4,
    MCTRL_RECBUF_RAM = 8
};
ORVO_ENUM_TYPEDEF(_mctrl_recbuf_mem_type_et, mctrl_recbuf_mem_type_et, uint32_t);

/* Time-stamp mode. */
ORVO_ENUM_BEGIN(_mctrl_time_et, uint32_t){
    MCTRL_TIME_DISABLED = 0,
    MCTRL_TIME_TICKS = 8,
    MCTRL_TIME_R_AND_TICKS = 9,
    MCTRL_TIME_BY_TRIGGERS = 20,
    MCTRL_TIME_COMPLEX = 255
};
ORVO_ENUM_TYPEDEF(_mctrl_time_et, mctrl_time_et, uint32_t);

/* Range control of an address or data comparator. */
ORVO_ENUM_BEGIN(_mctrl_range_et, uint32_t){
    MCTRL_RANGE_DISABLED = 0,
    MCTRL_RANGE_IN = 1,
    MCTRL_RANGE_OO = 2
};
ORVO_ENUM_TYPEDEF(_mctrl_range_et, mctrl_range_et, uint32_t);

/* Data-trace range qualification combined with program qualification. */
ORVO_ENUM_BEGIN(_mctrl_rqdop_et, uint32_t){
    MCTRL_RQDOP_DISABLED = 0,
    MCTRL_RQDOP_IN = 1,
    MCTRL_RQDOP_OO = 2,
    MCTRL_RQDOP_PQ_ONLY = 16,
    MCTRL_RQDOP_PQ_OR_IN = 17,
    MCTRL_RQDOP_PQ_OR_OO = 18,
    MCTRL_RQDOP_COMPLEX = 255
};
ORVO_ENUM_TYPEDEF(_mctrl_rqdop_et, mctrl_rqdop_et, uint32_t);

/* Representation of comparator values. */
ORVO_ENUM_BEGIN(_mctrl_drep_et, uint32_t){
    MCTRL_DREP_HEX = 0,
    MCTRL_DREP_DEC = 1
};
ORVO_ENUM_TYPEDEF(_mctrl_drep_et, mctrl_drep_et, uint32_t);

/* Trigger action. */
ORVO_ENUM_BEGIN(_mctrl_tgact_et, uint32_t){
    MCTRL_TGACT_DISABLED = 0,
    MCTRL_TGACT_TRACE_REC = 2,
    MCTRL_TGACT_WATCHPOINT = 4,
    MCTRL_TGACT_WP_WITH_TS = 5,
    MCTRL_TGACT_TIMESTAMP = 6,
    MCTRL_TGACT_COND_4DT = 8,
    MCTRL_TGACT_COMPLEX = 255
};
ORVO_ENUM_TYPEDEF(_mctrl_tgact_et, mctrl_tgact_et, uint32_t);

/* State condition of a trigger or qualification. */
ORVO_ENUM_BEGIN(_mctrl_statecdtn_et, uint32_t){
    MCTRL_STATECDTN_NOCO = 0,
    MCTRL_STATECDTN_IN = 1,
    MCTRL_STATECDTN_OO = 2,
    MCTRL_STATECDTN_COMPLEX = 255
};
ORVO_ENUM_TYPEDEF(_mctrl_statecdtn_et, mctrl_statecdtn_et, uint32_t);

/* Bus-master qualification of data trace. */
ORVO_ENUM_BEGIN(_mctrl_dtubmq_et, uint32_t){
    MCTRL_DTUBMQ_DISABLED = 0,
    MCTRL_DTUBMQ_ONLY = 1,
    MCTRL_DTUBMQ_EXCLUDE = 2
};
ORVO_ENUM_TYPEDEF(_mctrl_dtubmq_et, mctrl_dtubmq_et, uint32_t);

/* Sub-channel of a CPU bus master (8 bits). */
ORVO_ENUM_BEGIN(_mctrl_bmsub_et, uint8_t){
    MCTRL_BMSUB_CPU_DISABLED = 0,
    MCTRL_BMSUB_CPU_DMI = 1,
    MCTRL_BMSUB_CPU_DMISAFE = 2,
    MCTRL_BMSUB_CPU_PMI = 3
};
ORVO_ENUM_TYPEDEF(_mctrl_bmsub_et, mctrl_bmsub_et, uint8_t);

/* Data-trace mode of an observation block (A address, D data). */
ORVO_ENUM_BEGIN(_mctrl_obdtm_et, uint32_t){
    MCTRL_OBDTM_DISABLED = 0,
    MCTRL_OBDTM_A__W = 33,
    MCTRL_OBDTM_A_R = 34,
    MCTRL_OBDTM_A_RW = 35,
    MCTRL_OBDTM_AD_W = 49,
    MCTRL_OBDTM_ADR = 50,
    MCTRL_OBDTM_ADRW = 51,
    MCTRL_OBDTM_COMPLEX = 192
};
ORVO_ENUM_TYPEDEF(_mctrl_obdtm_et, mctrl_obdtm_et, uint32_t);

/* Program-trace mode of a processor observation block. */
ORVO_ENUM_BEGIN(_mctrl_pobptm_et, uint32_t){
    MCTRL_POBPTM_DISABLED = 0,
    MCTRL_POBPTM_INSTR = 1,
    MCTRL_POBPTM_FLOW = 2,
    MCTRL_POBPTM_FUNC = 3,
    MCTRL_POBPTM_COMPLEX = 192
};
ORVO_ENUM_TYPEDEF(_mctrl_pobptm_et, mctrl_pobptm_et, uint32_t);

/* Bus master of an SRI or SPB access (16 bits). */
ORVO_ENUM_BEGIN(_mctrl_busma_et, uint16_t){
    MCTRL_BUSMA_DISABLED = 0,
    MCTRL_BUSMA_CPU0 = 0x0C00,
    MCTRL_BUSMA_CPU1 = 0x0C01,
    MCTRL_BUSMA_CPU2 = 0x0C02,
    MCTRL_BUSMA_CPU3 = 0x0C03,
    MCTRL_BUSMA_CPU4 = 0x0C04,
    MCTRL_BUSMA_CPU5 = 0x0C05,
    MCTRL_BUSMA_CPUCS = 0x0C0F,
    MCTRL_BUSMA_CPU_C0 = 0x0CFF, /* all CPUs */
    MCTRL_BUSMA_PPU0 = 0x1C20,
    MCTRL_BUSMA_DMA0 = 0x40D0,
    MCTRL_BUSMA_DMA1 = 0x40D1,
    MCTRL_BUSMA_CBS = 0x4400,
    MCTRL_BUSMA_TRIF = 0x4410,
    MCTRL_BUSMA_GETH0 = 0x8000,
    MCTRL_BUSMA_GETH1 = 0x8001,
    MCTRL_BUSMA_LETH0 = 0x8010,
    MCTRL_BUSMA_LETH1 = 0x8011,
    MCTRL_BUSMA_CANXL0 = 0x8020,
    MCTRL_BUSMA_HSSL0 = 0x8040,
    MCTRL_BUSMA_HSSL1 = 0x8041,
    MCTRL_BUSMA_GTM0 = 0x8080,
    MCTRL_BUSMA_PCIE0 = 0x80C0,
    MCTRL_BUSMA_PCIE1 = 0x80C1,
    MCTRL_BUSMA_DRET0 = 0x8100,
    MCTRL_BUSMA_DRET1 = 0x8101,
    MCTRL_BUSMA_SDMMC0 = 0x8140,
    MCTRL_BUSMA_XSPI0 = 0x8180,
    MCTRL_BUSMA_CIF = 0x8804,
    MCTRL_BUSMA_RIF0 = 0x8810,
    MCTRL_BUSMA_RIF1 = 0x8811,
    MCTRL_BUSMA_RMEM = 0x8820,
    MCTRL_BUSMA_RDMA = 0x8828,
    MCTRL_BUSMA_AMU = 0xF802,
    MCTRL_BUSMA_HSM = 0xF804,
    MCTRL_BUSMA_ERR = 0xFE00, /* marker, no text */
    MCTRL_BUSMA_COMPLEX = 0xFFFF
};
ORVO_ENUM_TYPEDEF(_mctrl_busma_et, mctrl_busma_et, uint16_t);

/* Source module of one half of the on-chip trigger bus (8 bits). */
ORVO_ENUM_BEGIN(_mctrl_otgb_src_et, uint8_t){
    MCTRL_OTGB_SRC_DISABLED = 0,
    MCTRL_OTGB_SRC_INT = 1,
    MCTRL_OTGB_SRC_DMA = 2,
    MCTRL_OTGB_SRC_SMU = 3,
    MCTRL_OTGB_SRC_ADC = 4,
    MCTRL_OTGB_SRC_PMS = 5,
    MCTRL_OTGB_SRC_ERAY = 7,
    MCTRL_OTGB_SRC_CAN = 8,
    MCTRL_OTGB_SRC_HSSL = 9,
    MCTRL_OTGB_SRC_HSCT = 10,
    MCTRL_OTGB_SRC_GTM = 11,
    MCTRL_OTGB_SRC_EGTM = 12,
    MCTRL_OTGB_SRC_SBCU = 13,
    MCTRL_OTGB_SRC_CBCU = 14,
    MCTRL_OTGB_SRC_CSS = 15,
    MCTRL_OTGB_SRC_PCIE = 16,
    MCTRL_OTGB_SRC_PPUC = 17,
    MCTRL_OTGB_SRC_COMPLEX = 255
};
ORVO_ENUM_TYPEDEF(_mctrl_otgb_src_et, mctrl_otgb_src_et, uint8_t);

/* 16-bit trigger set that a trigger-bus half carries (16 bits). */
ORVO_ENUM_BEGIN(_mctrl_otgb_ts16_et, uint16_t){
    MCTRL_OTGB_TS16_DISABLED = 0,
    MCTRL_OTGB_TS16_INT_SSI = 101,
    MCTRL_OTGB_TS16_INT_SP = 102,
    MCTRL_OTGB_TS16_INT_IS = 111,
    MCTRL_OTGB_TS16_INT_SPA = 112,
    MCTRL_OTGB_TS16_DMA_PF = 201,
    MCTRL_OTGB_TS16_DMA_ERR = 202,
    MCTRL_OTGB_TS16_DMA_C15 = 208,
    MCTRL_OTGB_TS16_DMA_C31 = 209,
    MCTRL_OTGB_TS16_DMA_C47 = 210,
    MCTRL_OTGB_TS16_DMA_C63 = 211,
    MCTRL_OTGB_TS16_DMA_C79 = 212,
    MCTRL_OTGB_TS16_DMA_C95 = 213,
    MCTRL_OTGB_TS16_DMA_C111 = 214,
    MCTRL_OTGB_TS16_DMA_C127 = 215,
    MCTRL_OTGB_TS16_SMU_SMU = 301,
    MCTRL_OTGB_TS16_SMU_SAFE0 = 302,
    MCTRL_OTGB_TS16_SMU_SAFE1 = 303,
    MCTRL_OTGB_TS16_SMU_CS = 304,
    MCTRL_OTGB_TS16_VADC_SSIGC = 401,
    MCTRL_OTGB_TS16_VADC_SSIGF = 402,
    MCTRL_OTGB_TS16_TMADC_SOC_TS1 = 403,
    MCTRL_OTGB_TS16_TMADC_SOC_TS2 = 404,
    MCTRL_OTGB_TS16_PMS_ADCMON = 501,
    MCTRL_OTGB_TS16_PMS_EVRCON = 502,
    MCTRL_OTGB_TS16_PMS_PMS = 511,
    MCTRL_OTGB_TS16_PMS_EVRC = 512,
    MCTRL_OTGB_TS16_ERAY_SEP = 601,
    MCTRL_OTGB_TS16_ERAY_MC = 602,
    MCTRL_OTGB_TS16_CAN = 701,
    MCTRL_OTGB_TS16_HSSL_STR = 801,
    MCTRL_OTGB_TS16_HSSL_ERR = 802,
    MCTRL_OTGB_TS16_HSCT = 901,
    MCTRL_OTGB_TS16_GTM_IOS = 1001,
    MCTRL_OTGB_TS16_GTM_MCSI = 1002,
    MCTRL_OTGB_TS16_GTM_MCSE = 1003,
    MCTRL_OTGB_TS16_GTM_MCSO = 1004,
    MCTRL_OTGB_TS16_EGTM_IOS = 1101,
    MCTRL_OTGB_TS16_BCU_PERF_EVTS = 1201,
    MCTRL_OTGB_TS16_CSS = 1301,
    MCTRL_OTGB_TS16_PCIE_PCIE0 = 1401,
    MCTRL_OTGB_TS16_PCIE_PCIE1 = 1402,
    MCTRL_OTGB_TS16_PCIE_PCIE2 = 1403,
    MCTRL_OTGB_TS16_PPUC = 1501,
    MCTRL_OTGB_TS16_COMPLEX = 0xC000
};
ORVO_ENUM_TYPEDEF(_mctrl_otgb_ts16_et, mctrl_otgb_ts16_et, uint16_t);

ORVO_STATIC_ASSERT(sizeof(mctrl_dienc_et) == 4, "mctrl_dienc_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_acctp_et) == 1, "mctrl_acctp_et is 8 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_recbuf_et) == 4, "mctrl_recbuf_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_delayed_trg_et) == 2, "mctrl_delayed_trg_et is 16 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_tritra_et) == 4, "mctrl_tritra_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_recbuf_mem_type_et) == 4, "mctrl_recbuf_mem_type_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_time_et) == 4, "mctrl_time_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_range_et) == 4, "mctrl_range_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_rqdop_et) == 4, "mctrl_rqdop_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_drep_et) == 4, "mctrl_drep_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_tgact_et) == 4, "mctrl_tgact_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_statecdtn_et) == 4, "mctrl_statecdtn_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_dtubmq_et) == 4, "mctrl_dtubmq_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_bmsub_et) == 1, "mctrl_bmsub_et is 8 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_obdtm_et) == 4, "mctrl_obdtm_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_pobptm_et) == 4, "mctrl_pobptm_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_busma_et) == 2, "mctrl_busma_et is 16 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_otgb_src_et) == 1, "mctrl_otgb_src_et is 8 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_otgb_ts16_et) == 2, "mctrl_otgb_ts16_et is 16 bits");

/* ======================================================================== */
/* Observation points                                                       */
/* ======================================================================== */

/* Observation point (8 bits). CPU points: family base + CPU number 0..5,
 * CPUcs = base + 15 (pipeline 192, SRI view 208, instruction memory 224). */
ORVO_ENUM_BEGIN(_mctrl_opoint_et, uint8_t){
    MCTRL_OPOINT_UNKNOWN = 0,
    MCTRL_OPOINT_DISABLED = 0,
    MCTRL_OPOINT_MCDS = 16,
    MCTRL_OPOINT_OTGB = 20,
    MCTRL_OPOINT_OTGBM = 22,
    MCTRL_OPOINT_DMA = 144,
    MCTRL_OPOINT_DMA0M0 = 145,
    MCTRL_OPOINT_DMA0M1 = 146,
    MCTRL_OPOINT_DMA1M0 = 147,
    MCTRL_OPOINT_DMA1M1 = 148,
    MCTRL_OPOINT_RDMA = 154,
    MCTRL_OPOINT_SPU0 = 160,
    MCTRL_OPOINT_SPU1 = 161,
    MCTRL_OPOINT_RIF = 164,
    MCTRL_OPOINT_PPU = 168,
    MCTRL_OPOINT_PPUIIM = 169,
    MCTRL_OPOINT_SPB = 176,
    MCTRL_OPOINT_CPB = 177,
    MCTRL_OPOINT_COMPB = 178,
    MCTRL_OPOINT_OLDA = 191,
    MCTRL_OPOINT_CPU0 = 192,
    MCTRL_OPOINT_CPU1 = 193,
    MCTRL_OPOINT_CPU2 = 194,
    MCTRL_OPOINT_CPU3 = 195,
    MCTRL_OPOINT_CPU4 = 196,
    MCTRL_OPOINT_CPU5 = 197,
    MCTRL_OPOINT_CPUCS = 207,
    MCTRL_OPOINT_SRICPU0 = 208,
    MCTRL_OPOINT_SRICPU1 = 209,
    MCTRL_OPOINT_SRICPU2 = 210,
    MCTRL_OPOINT_SRICPU3 = 211,
    MCTRL_OPOINT_SRICPU4 = 212,
    MCTRL_OPOINT_SRICPU5 = 213,
    MCTRL_OPOINT_SRICPUCS = 223,
    MCTRL_OPOINT_IIMCPU0 = 224,
    MCTRL_OPOINT_IIMCPU1 = 225,
    MCTRL_OPOINT_IIMCPU2 = 226,
    MCTRL_OPOINT_IIMCPU3 = 227,
    MCTRL_OPOINT_IIMCPU4 = 228,
    MCTRL_OPOINT_IIMCPU5 = 229,
    MCTRL_OPOINT_IIMCPUCS = 239,
    MCTRL_OPOINT_PMU_PF0 = 240,
    MCTRL_OPOINT_PMU_PF01 = 241,
    MCTRL_OPOINT_PMU_PF1 = 244,
    MCTRL_OPOINT_PMU_PF23 = 245,
    MCTRL_OPOINT_PMU_DF = 246,
    MCTRL_OPOINT_XBAR = 247,
    MCTRL_OPOINT_SRI_LMU = 248,
    MCTRL_OPOINT_SRI = 249,
    MCTRL_OPOINT_LMU0 = 250,
    MCTRL_OPOINT_COMPLEX = 255
};
ORVO_ENUM_TYPEDEF(_mctrl_opoint_et, mctrl_opoint_et, uint8_t);
ORVO_STATIC_ASSERT(sizeof(mctrl_opoint_et) == 1, "mctrl_opoint_et is 8 bits");

/* Observation point of each POB (column 0..5) for each trace-multiplexer
 * selection (row = TMUX - 8); 0 where the selection shows nothing. */
#define MCTRL_OPOINT_MATRIX_ROWS 8
#define MCTRL_OPOINT_MATRIX_COLS 6
typedef struct _mctrl_opoint_matrix_st {
    mctrl_opoint_et o[MCTRL_OPOINT_MATRIX_ROWS][MCTRL_OPOINT_MATRIX_COLS];
} mctrl_opoint_matrix_st;
ORVO_STATIC_ASSERT(sizeof(mctrl_opoint_matrix_st) == 48, "mctrl_opoint_matrix_st is 8 x 6 bytes");

/* ======================================================================== */
/* Control records of the shared vocabulary                                 */
/* ======================================================================== */

/* Address range of an address comparator, inclusive on both ends. */
typedef struct _mctrl_addr_range_st {
    mctrl_range_et ctrl;
    uint32_t start;
    uint32_t end;
} mctrl_addr_range_st;
ORVO_STATIC_ASSERT(sizeof(mctrl_addr_range_st) == 12, "mctrl_addr_range_st size");
ORVO_STATIC_ASSERT(offsetof(mctrl_addr_range_st, start) == 4, "mctrl_addr_range_st.start offset");
ORVO_STATIC_ASSERT(offsetof(mctrl_addr_range_st, end) == 8, "mctrl_addr_range_st.end offset");

/* Data comparator; start and end are already masked with mask. */
typedef struct _mctrl_data_range_st {
    mctrl_range_et ctrl;
    mctrl_drep_et drep;
    uint8_t sign_bit; /* bit number of the sign of a signed type, 0 for unsigned */
    uint64_t start;
    uint64_t end;
    uint64_t mask;
} mctrl_data_range_st;
ORVO_STATIC_ASSERT(sizeof(mctrl_data_range_st) == 40, "mctrl_data_range_st size");
ORVO_STATIC_ASSERT(offsetof(mctrl_data_range_st, drep) == 4, "mctrl_data_range_st.drep offset");
ORVO_STATIC_ASSERT(offsetof(mctrl_data_range_st, sign_bit) == 8, "mctrl_data_range_st.sign_bit offset");
ORVO_STATIC_ASSERT(offsetof(mctrl_data_range_st, start) == 16, "mctrl_data_range_st.start offset");
ORVO_STATIC_ASSERT(offsetof(mctrl_data_range_st, end) == 24, "mctrl_data_range_st.end offset");
ORVO_STATIC_ASSERT(offsetof(mctrl_data_range_st, mask) == 32, "mctrl_data_range_st.mask offset");

/* Software task selection for SRI data trace. */
typedef struct _mctrl_stdsw_task_st {
    uint8_t valid;
    uint8_t cpu;
    uint8_t vm;
    uint8_t vm_valid;
    uint32_t id;
} mctrl_stdsw_task_st;
ORVO_STATIC_ASSERT(sizeof(mctrl_stdsw_task_st) == 8, "mctrl_stdsw_task_st size");
ORVO_STATIC_ASSERT(offsetof(mctrl_stdsw_task_st, vm_valid) == 3, "mctrl_stdsw_task_st.vm_valid offset");
ORVO_STATIC_ASSERT(offsetof(mctrl_stdsw_task_st, id) == 4, "mctrl_stdsw_task_st.id offset");

/* Record buffer. */
typedef struct _mctrl_recbuf_ctrl_st {
    uint32_t addr_kb_start;
    uint32_t size_kb;
    uint32_t base_addr;
    mctrl_recbuf_et mctrl_recbuf;
    mctrl_tritra_et mctrl_tritra;
    mctrl_recbuf_mem_type_et mem_type;
} mctrl_recbuf_ctrl_st;
ORVO_STATIC_ASSERT(sizeof(mctrl_recbuf_ctrl_st) == 24, "mctrl_recbuf_ctrl_st size");
ORVO_STATIC_ASSERT(offsetof(mctrl_recbuf_ctrl_st, mctrl_recbuf) == 12, "mctrl_recbuf_ctrl_st.mctrl_recbuf offset");
ORVO_STATIC_ASSERT(offsetof(mctrl_recbuf_ctrl_st, mem_type) == 20, "mctrl_recbuf_ctrl_st.mem_type offset");

/* Delayed trigger. */
typedef struct _mctrl_trg_delay_ctrl_st {
    mctrl_delayed_trg_et mctrl_delay;
    uint32_t delay;
} mctrl_trg_delay_ctrl_st;
ORVO_STATIC_ASSERT(sizeof(mctrl_trg_delay_ctrl_st) == 8, "mctrl_trg_delay_ctrl_st size");
ORVO_STATIC_ASSERT(offsetof(mctrl_trg_delay_ctrl_st, delay) == 4, "mctrl_trg_delay_ctrl_st.delay offset");

/* Parameter records of the trigger sets; each overlays the words of `value`. */
#define MCTRL_OTGB_PARAM_MAX_NUM 32
typedef struct _mctrl_otgb_param_int_is_st {
    uint32_t irq0;
    uint32_t irq1;
    uint32_t irq2;
    uint32_t irq3;
    uint32_t mirq;
} mctrl_otgb_param_int_is_st;
typedef struct _mctrl_otgb_param_int_sp_st {
    uint32_t tos;
} mctrl_otgb_param_int_sp_st;
typedef struct _mctrl_otgb_param_pms_adcmon_st {
    uint32_t lam;
    uint32_t ham;
} mctrl_otgb_param_pms_adcmon_st;
typedef struct _mctrl_otgb_param_pms_evrcon_st {
    uint32_t ec;
    uint32_t dmonad;
    uint32_t smcdbg;
} mctrl_otgb_param_pms_evrcon_st;
typedef struct _mctrl_otgb_param_pms_pms_st {
    uint32_t bxpms;
} mctrl_otgb_param_pms_pms_st;
typedef struct _mctrl_otgb_param_pms_evrc_st {
    uint32_t bxevrc;
    uint32_t evrcout;
} mctrl_otgb_param_pms_evrc_st;
typedef struct _mctrl_otgb_param_tmadc_ts_st {
    uint32_t trig1sel;
    uint32_t trig2sel;
} mctrl_otgb_param_tmadc_ts_st;
typedef struct _mctrl_otgb_param_ios_st {
    uint32_t tbu0_cm;
    uint32_t tbu0_cv;
    uint32_t tbu1_en;
    uint32_t tbu1_cv;
    uint32_t tbu2_en;
    uint32_t tbu2_cv;
    uint32_t tbu3_en;
    uint32_t tbu3_cv;
    uint32_t b0lmt;
    uint32_t b0lmi;
    uint32_t b0hmt;
    uint32_t b0hmi;
    uint32_t b1lmt;
    uint32_t b1lmi;
    uint32_t b1hmt;
    uint32_t b1hmi;
} mctrl_otgb_param_ios_st;

typedef union _mctrl_otgb_param_a1g2g_st {
    uint32_t value[MCTRL_OTGB_PARAM_MAX_NUM];
    mctrl_otgb_param_int_is_st int_is;
    mctrl_otgb_param_int_sp_st int_sp;
    mctrl_otgb_param_pms_adcmon_st pms_adcmon;
    mctrl_otgb_param_pms_evrcon_st pms_evrcon;
} mctrl_otgb_param_a1g2g_st;

typedef union _mctrl_otgb_param_a3g_st {
    uint32_t value[MCTRL_OTGB_PARAM_MAX_NUM];
    mctrl_otgb_param_int_is_st int_is;
    mctrl_otgb_param_int_sp_st int_sp;
    mctrl_otgb_param_pms_pms_st pms_pms;
    mctrl_otgb_param_pms_evrc_st pms_evrc;
    mctrl_otgb_param_tmadc_ts_st tmadc_ts;
    mctrl_otgb_param_ios_st gtm_ios;
    mctrl_otgb_param_ios_st egtm_ios;
} mctrl_otgb_param_a3g_st;

typedef struct _mctrl_otgb_param_st {
    uint16_t num_param; /* meaningful 32-bit parameter words (filled by getters) */
    uint8_t reset;      /* non-zero: setters write the reset values instead */
    union {
        mctrl_otgb_param_a1g2g_st a1g2g;
        mctrl_otgb_param_a3g_st a3g;
    };
} mctrl_otgb_param_st;
ORVO_STATIC_ASSERT(sizeof(mctrl_otgb_param_a1g2g_st) == 128, "mctrl_otgb_param_a1g2g_st size");
ORVO_STATIC_ASSERT(sizeof(mctrl_otgb_param_a3g_st) == 128, "mctrl_otgb_param_a3g_st size");
ORVO_STATIC_ASSERT(sizeof(mctrl_otgb_param_st) == 132, "mctrl_otgb_param_st size");
ORVO_STATIC_ASSERT(offsetof(mctrl_otgb_param_st, reset) == 2, "mctrl_otgb_param_st.reset offset");
ORVO_STATIC_ASSERT(offsetof(mctrl_otgb_param_st, a1g2g) == 4, "mctrl_otgb_param_st.a1g2g offset");
ORVO_STATIC_ASSERT(offsetof(mctrl_otgb_param_st, a3g) == 4, "mctrl_otgb_param_st.a3g offset");

/* One 16-bit half of the on-chip trigger bus. */
typedef struct _mctrl_otgb16_ctrl_st {
    mctrl_otgb_src_et src;
    uint16_t instance;
    mctrl_otgb_ts16_et ts16;
    mctrl_otgb_param_st param;
} mctrl_otgb16_ctrl_st;
ORVO_STATIC_ASSERT(sizeof(mctrl_otgb16_ctrl_st) == 140, "mctrl_otgb16_ctrl_st size");
ORVO_STATIC_ASSERT(offsetof(mctrl_otgb16_ctrl_st, instance) == 2, "mctrl_otgb16_ctrl_st.instance offset");
ORVO_STATIC_ASSERT(offsetof(mctrl_otgb16_ctrl_st, ts16) == 4, "mctrl_otgb16_ctrl_st.ts16 offset");
ORVO_STATIC_ASSERT(offsetof(mctrl_otgb16_ctrl_st, param) == 8, "mctrl_otgb16_ctrl_st.param offset");

/* Trigger bus: half 0 (lower) and half 1 (upper). */
typedef struct _mctrl_otgb_ctrl_st {
    mctrl_otgb16_ctrl_st otgb16[2];
} mctrl_otgb_ctrl_st;
ORVO_STATIC_ASSERT(sizeof(mctrl_otgb_ctrl_st) == 280, "mctrl_otgb_ctrl_st size");

/* ======================================================================== */
/* Decoder vocabulary (used by the decoder library only)                    */
/* ======================================================================== */

/* Type of a decoded message record. */
ORVO_ENUM_BEGIN(_mctrl_msg_type_et, uint32_t){
    MCTRL_MT_UNKNOWN = 0,
    MCTRL_MT_ENDOFTRACE = 1,
    MCTRL_MT_IFTG = 4,
    MCTRL_MT_IGNORE = 9,
    MCTRL_MT_ERROR_MSG_FIFO = 10,
    MCTRL_MT_ERROR_MSG_FIFO_PTU = 11,
    MCTRL_MT_ERROR_MSG_OTHER = 13,
    MCTRL_MT_DATA = 20,
    MCTRL_MT_WATCH = 21,
    MCTRL_MT_COUNTER = 22,
    MCTRL_MT_TIME = 23,
    MCTRL_MT_STATUS = 24,
    MCTRL_MT_OTGB = 27,
    MCTRL_MT_PTU = 30
};
ORVO_ENUM_TYPEDEF(_mctrl_msg_type_et, mctrl_msg_type_et, uint32_t);

/* Subtype of a program-trace message record. */
ORVO_ENUM_BEGIN(_mctrl_msg_subtype_ptu_et, uint32_t){
    MCTRL_MSTP_UNKNOWN = 0,
    MCTRL_MSTP_SEQUENCE = 1,
    MCTRL_MSTP_CFT_CALL = 5,
    MCTRL_MSTP_CFT_RET = 6,
    MCTRL_MSTP_CFT_SAMPLE = 7
};
ORVO_ENUM_TYPEDEF(_mctrl_msg_subtype_ptu_et, mctrl_msg_subtype_ptu_et, uint32_t);

/* True for the subtypes of call-flow trace (call, return, sample). */
static inline bool mctrl_mstp_is_cft(mctrl_msg_subtype_ptu_et subtype)
{
    return subtype == MCTRL_MSTP_CFT_CALL || subtype == MCTRL_MSTP_CFT_RET || subtype == MCTRL_MSTP_CFT_SAMPLE;
}

/* When the decoder reads code from the device. */
ORVO_ENUM_BEGIN(_mctrl_rcfd_et, uint32_t){
    MCTRL_RCFD_WHEN_SUSP = 0,
    MCTRL_RCFD_IF_NOT_IN_ELF = 1,
    MCTRL_RCFD_ALWAYS = 2,
    MCTRL_RCFD_NEVER = 3
};
ORVO_ENUM_TYPEDEF(_mctrl_rcfd_et, mctrl_rcfd_et, uint32_t);
ORVO_STATIC_ASSERT(sizeof(mctrl_msg_type_et) == 4, "mctrl_msg_type_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_msg_subtype_ptu_et) == 4, "mctrl_msg_subtype_ptu_et is 32 bits");
ORVO_STATIC_ASSERT(sizeof(mctrl_rcfd_et) == 4, "mctrl_rcfd_et is 32 bits");

/* ======================================================================== */
/* Value <-> text conversions                                               */
/* ======================================================================== */
/* Value to text: a constant text for every value ("Unknown" outside the set).
 * Text to value: exact, case-sensitive; null or unknown text gives the set's
 * COMPLEX value (sets without one: their DISABLED value). */

ORVO_API const char* mctrl_dienc_get_string(mctrl_dienc_et v);
ORVO_API mctrl_dienc_et mctrl_dienc_get_enum(const char* s);
ORVO_API const char* mctrl_acctp_get_string(mctrl_acctp_et v);
ORVO_API mctrl_acctp_et mctrl_acctp_get_enum(const char* s);
ORVO_API const char* mctrl_recbuf_get_string(mctrl_recbuf_et v);
ORVO_API mctrl_recbuf_et mctrl_recbuf_get_enum(const char* s);
ORVO_API const char* mctrl_delay_get_string(mctrl_delayed_trg_et v);
ORVO_API mctrl_delayed_trg_et mctrl_delay_get_enum(const char* s);
ORVO_API const char* mctrl_tritra_get_string(mctrl_tritra_et v);
ORVO_API mctrl_tritra_et mctrl_tritra_get_enum(const char* s);
ORVO_API const char* mctrl_recbuf_mem_type_get_string(mctrl_recbuf_mem_type_et v);
ORVO_API const char* mctrl_time_get_string(mctrl_time_et v);
ORVO_API mctrl_time_et mctrl_time_get_enum(const char* s);
ORVO_API const char* mctrl_rqual_get_string(mctrl_range_et v);
ORVO_API mctrl_range_et mctrl_rqual_get_enum(const char* s);
ORVO_API const char* mctrl_rcomp_get_string(mctrl_range_et v);
ORVO_API mctrl_range_et mctrl_rcomp_get_enum(const char* s);
ORVO_API const char* mctrl_rqdop_get_string(mctrl_rqdop_et v);
ORVO_API mctrl_rqdop_et mctrl_rqdop_get_enum(const char* s);
ORVO_API const char* mctrl_tgact_get_string(mctrl_tgact_et v);
ORVO_API mctrl_tgact_et mctrl_tgact_get_enum(const char* s);
ORVO_API const char* mctrl_statecdtn_get_string(mctrl_statecdtn_et v);
ORVO_API mctrl_statecdtn_et mctrl_statecdtn_get_enum(const char* s);
ORVO_API const char* mctrl_dtubmq_get_string(mctrl_dtubmq_et v);
ORVO_API mctrl_dtubmq_et mctrl_dtubmq_get_enum(const char* s);
ORVO_API const char* mctrl_busma_get_string(mctrl_busma_et v);
ORVO_API mctrl_busma_et mctrl_busma_get_enum(const char* s);
ORVO_API const char* mctrl_bmsub_get_string(mctrl_bmsub_et v);
ORVO_API mctrl_bmsub_et mctrl_bmsub_get_enum(const char* s);
ORVO_API const char* mctrl_obdtm_get_string(mctrl_obdtm_et v);
ORVO_API mctrl_obdtm_et mctrl_obdtm_get_enum(const char* s);
ORVO_API const char* mctrl_pobptm_get_string(mctrl_pobptm_et v);
ORVO_API mctrl_pobptm_et mctrl_pobptm_get_enum(const char* s);
ORVO_API const char* mctrl_otgb_src_get_string(mctrl_otgb_src_et v);
ORVO_API mctrl_otgb_src_et mctrl_otgb_src_get_enum(const char* s);
ORVO_API const char* mctrl_otgb_ts16_get_string(mctrl_otgb_ts16_et v);
ORVO_API mctrl_otgb_ts16_et mctrl_otgb_ts16_get_enum(const char* s);

/* Range part of a combined qualification (COMPLEX gives DISABLED). */
ORVO_API mctrl_range_et mctrl_rqdop_get_range(mctrl_rqdop_et rqdop);
/* Short source text for message texts; otgb_index (0 or 1) names the half. */
ORVO_API const char* mctrl_otgb_src_get_string_for_trace(mctrl_otgb_src_et otgb_src, uint8_t otgb_index);
/* Interrupt type-of-service names; "ERROR" for a tos without a name. */
ORVO_API const char* mctrl_otgb_get_tos_string_a1g(uint32_t device_type, uint32_t tos);
ORVO_API const char* mctrl_otgb_get_tos_string_a2g(uint32_t tos);
ORVO_API const char* mctrl_otgb_get_tos_string_a3g(uint32_t tos);
/* Half (0 or 1) of oc that carries otgb_src; 0xFFFF when neither does. */
ORVO_API uint32_t mcr_otgb_ctrl_find_tgs16(const mctrl_otgb_ctrl_st* oc, mctrl_otgb_src_et otgb_src);
/* True when the sources of both halves are DISABLED. */
ORVO_API bool mctrl_otgb_ctrl_is_disabled(const mctrl_otgb_ctrl_st* otgb_ctrl);

/* ======================================================================== */
/* Observation-point functions                                              */
/* ======================================================================== */

ORVO_API const char* mctrl_opoint_get_string(mctrl_opoint_et opoint);
/* "??" for DISABLED, otherwise the point's text. */
ORVO_API const char* mctrl_opoint_get_string_for_trace(mctrl_opoint_et opoint);
ORVO_API mctrl_opoint_et mctrl_opoint_get_enum(const char* s);
/* 192..239 */
ORVO_API bool mctrl_opoint_is_cpu(mctrl_opoint_et opoint);
/* 192..207 */
ORVO_API bool mctrl_opoint_is_cpu_pipeline(mctrl_opoint_et opoint);
/* Pipeline point of an SRI or IIM CPU point; other values unchanged. */
ORVO_API mctrl_opoint_et mctrl_get_pobopoint_cpu(mctrl_opoint_et opoint);
ORVO_API bool mctrl_opoint_cpu_same_instance(mctrl_opoint_et opoint0, mctrl_opoint_et opoint1);
ORVO_API bool mctrl_opoint_has_subchannel(mctrl_opoint_et opoint);
/* CPU index of a pipeline point (CPUcs 6 on the third generation and RC1); 0xFF otherwise. */
ORVO_API uint8_t mctrl_get_cpu_index(mkdt_aurix_gen_t aurix_gen, mctrl_opoint_et opoint);
/* Observation-point matrix of a third-generation or RC1 device; null for others. */
ORVO_API const mctrl_opoint_matrix_st* mctrl_get_opoint_matrix(uint32_t device_type);

/* ======================================================================== */
/* Comparator and task texts                                                */
/* ======================================================================== */

/* Writes the text of dr into cs (at most str_len bytes with the terminator).
 * comp_width is the hardware comparator width (32 or 64); line_len wraps the
 * text when it is smaller than str_len and above 25. */
ORVO_API void mctrl_data_comp_string_printf(char* cs, uint8_t comp_width, const mctrl_data_range_st* dr,
                                            uint8_t str_len, uint8_t line_len);
/* Parses a comparator text into dr (always fully written; DISABLED when malformed). */
ORVO_API void mctrl_data_comp_string_scanf(const char* cs, uint8_t comp_width, mctrl_data_range_st* dr);
/* Parses a task text into task (always fully written); true when a task id was found. */
ORVO_API bool mctrl_stdsw_task_string_scanf(const char* task_str, mctrl_stdsw_task_st* task);
/* Self-check of comparator parser and printer; stops the process on a mismatch. */
ORVO_API void mctrl_data_comp_string_test(void);

#endif /* ORVO_MCDS_CONTROL_H */
