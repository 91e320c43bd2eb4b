// Comments on data writes into the device's OLDA range. Target software reports to the trace
// tool by writing there, and the MCDS records the writes as data trace. Two conventions are
// recognised:
//
// - the print channel: a string in 8-byte pieces, one aligned 8-byte write each by one CPU, to
//   three consecutive 8-byte words: the start word once, the continuation word any number of
//   times, the end word once. The end word carries the stream (bits 0..15), the message type
//   (bits 16..19, 1 = print), the number of valid bytes counted from the start of the piece
//   before it (bits 20..23, 1 to 13) and up to 5 further characters (bits 24..63). The comment
//   of the end write is the whole string, gathered backwards from the earlier writes of the
//   same CPU (and virtual machine): "C0S3 Hello, world!", or "C0S3 ... " and the end of the
//   string when its start is missing from the trace.
// - ARTI trace words (their low 32 bits): operating-system task and category-2 interrupt
//   states ("ARTI C1 T5 TASK_START"), RTE runnables ("ARTI C2 Runnable 10") and RTE API calls
//   ("ARTI C0 RTEAPI 7").
//
// The addresses come from 4-byte data symbols of the loaded program image, with fixed
// offsets into the OLDA range as fall-back. All OLDA addresses are compared with bit 29
// cleared: segment 0xA is the uncached view of segment 0x8.
//
// Everything read here was written by target software: any value gives a bounded text.
#pragma once

#include <cstdint>

#include "mcds_control.h"

class CMcdsDeviceModel;

// What the commentator reads of a message: its shown-message index, its observation point,
// whether it is a DATA record, and the fields of the DATA member of the host's message record.
struct mgms_olda_msg_st {
    uint32_t index = 0xFFFFFFFFu;  // shown-message index, 0xFFFFFFFF for none
    mctrl_opoint_et opoint = MCTRL_OPOINT_DISABLED;
    bool is_data = false;
    uint64_t data = 0;
    uint32_t addr = 0;
    uint32_t sideband = 0;
    uint8_t r_not_w = 0;
    uint8_t num_bytes = 0;
    uint8_t addr_valid = 0;
    uint8_t sideband_valid = 0;
};

// The view of a host message record (a record with index, opoint, msg_type and the data member
// mt_data, as the decoder interface hands it out).
template <class MsgRecord>
mgms_olda_msg_st mgms_olda_msg_of(const MsgRecord& mb)
{
    mgms_olda_msg_st m;
    m.index = mb.index;
    m.opoint = mb.opoint;
    m.is_data = mb.msg_type == MCTRL_MT_DATA;
    m.data = mb.mt_data.data;
    m.addr = mb.mt_data.addr;
    m.sideband = mb.mt_data.sideband;
    m.r_not_w = mb.mt_data.r_not_w;
    m.num_bytes = mb.mt_data.num_bytes;
    m.addr_valid = mb.mt_data.addr_valid;
    m.sideband_valid = mb.mt_data.sideband_valid;
    return m;
}

// The messages before a print write: the message before ref (by shown-message index) that has
// ref's observation point, or -1 when there is none.
class CMgmsMsgHistory {
public:
    virtual int32_t get_previous_msg(const mgms_olda_msg_st* ref, mgms_olda_msg_st* found) = 0;

protected:
    ~CMgmsMsgHistory() = default;
};

// A history over a decoder that builds host message records and walks to the previous one of
// an observation point and type (get_previous_msg(ref, found) -> shown index or -1).
template <class Decoder, class MsgRecord>
class CMgmsMsgHistoryOf final : public CMgmsMsgHistory {
public:
    explicit CMgmsMsgHistoryOf(Decoder& decoder) : mDecoder(decoder) {}
    int32_t get_previous_msg(const mgms_olda_msg_st* ref, mgms_olda_msg_st* found) override
    {
        MsgRecord r{};
        r.index = ref->index;
        r.opoint = ref->opoint;
        r.msg_type = MCTRL_MT_DATA;
        MsgRecord f{};
        const int32_t i = mDecoder.get_previous_msg(&r, &f);
        *found = mgms_olda_msg_of(f);
        return i;
    }

private:
    Decoder& mDecoder;
};

class CMgmsOlda {
public:
    static constexpr uint32_t COMMENT_LEN = 272;
    // Pieces gathered before the end word's own characters.
    static constexpr uint32_t MAX_PIECES = 31;
    // Fall-back offsets into the OLDA range.
    static constexpr uint32_t OFF_VEP_PRINT = 64;
    static constexpr uint32_t OFF_ARTI_OS = 128;
    static constexpr uint32_t OFF_ARTI_RTE = 132;
    static constexpr uint32_t OFF_ARTI_RTEAPI = 136;

    explicit CMgmsOlda(CMcdsDeviceModel* device_model) : mDeviceModel(device_model) {}

    // The device and the addresses, from the device model's device type and symbols.
    void init();
    // For a DATA message: false, comment untouched, outside the OLDA range; otherwise the
    // comment (empty for an address without convention) and true, or for the print words the
    // print-channel reader's result. history gives the earlier messages (null: none).
    bool get_comment(const mgms_olda_msg_st* mb, CMgmsMsgHistory* history, const char** comment);

    const mcds_device_des_t* get_device_des() const { return mDeviceDes; }
    uint32_t get_addr_vep_print_start() const { return mAddrVepPrintStart; }
    uint32_t get_addr_arti_os_trace() const { return mAddrArtiOsTrace; }
    uint32_t get_addr_arti_rte_trace() const { return mAddrArtiRteTrace; }
    uint32_t get_addr_arti_rteapi_trace() const { return mAddrArtiRteApiTrace; }

private:
    bool mGetComment_VepPrint(uint32_t addr, const mgms_olda_msg_st* mb, CMgmsMsgHistory* history,
                              const char** comment);
    uint32_t mGetAddrBySymbol(const char* symbol);
    bool mInOlda(uint32_t addr) const;

    CMcdsDeviceModel* mDeviceModel;
    const mcds_device_des_t* mDeviceDes = nullptr;
    uint32_t mAddrVepPrintStart = 0;
    uint32_t mAddrVepPrintCont = 0;
    uint32_t mAddrVepPrintEnd = 0;
    uint32_t mAddrArtiOsTrace = 0;
    uint32_t mAddrArtiRteTrace = 0;
    uint32_t mAddrArtiRteApiTrace = 0;
    char mComment[COMMENT_LEN] = {};
};

// Name of an ARTI state id; ids outside the convention give "UNKNOWN_STATE".
const char* arti_state_name(uint8_t state_id);
// CPU (0 to 6) of a data access: a CPU pipeline point's own, else the master in the sideband;
// 0xFF when no CPU can be known.
uint8_t mgms_get_cpu_from_sideband(mkdt_aurix_gen_t aurix_gen, const mgms_olda_msg_st* mb);
// Virtual machine of a data access (third generation and RC1): bits 13..15 of the sideband,
// 0 without sideband.
uint8_t mgms_get_vm_from_sideband(mkdt_aurix_gen_t aurix_gen, const mgms_olda_msg_st* mb);
