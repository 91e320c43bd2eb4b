// Configuration records written by hand for tests: the header of a device (MCDS device
// code, device type, start variant) and a list of (address, value) pairs, laid out as
// the library lays out its own records. Lets a test load a configuration that no
// pelra_init could set up (RC1 devices, loaded images with any register contents)
// without a file. Depends on the record type of orvo_lib.h only.
//
//   orvo_test::RecordWriter w(MCDS_DEVICE_TYPE_RC1, 0x00333083);
//   w.add(0xFA101010, 2).add({{0xFA040804, 0xFFDFFFFD}});
//   const orvo_mcdsc_st rec = w.record();
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "orvo_lib.h"

namespace orvo_test {

struct RegWrite {
    uint32_t addr;
    uint32_t value;
};

class RecordWriter {
public:
    RecordWriter(uint32_t mcds_device, uint32_t device_type, orvo_crsv_et crsv = ORVO_CRSV_HOT)
        : m_mcds_device(mcds_device), m_device_type(device_type), m_crsv(crsv)
    {
    }

    // Appends writes in record order; a record holds at most ORVO_MCDSC_MAX_NUM_REG of
    // them (record() keeps the first ones).
    RecordWriter& add(uint32_t addr, uint32_t value)
    {
        m_regs.push_back({addr, value});
        return *this;
    }
    RecordWriter& add(std::initializer_list<RegWrite> regs)
    {
        m_regs.insert(m_regs.end(), regs.begin(), regs.end());
        return *this;
    }
    RecordWriter& add(const std::vector<RegWrite>& regs)
    {
        m_regs.insert(m_regs.end(), regs.begin(), regs.end());
        return *this;
    }

    size_t size() const { return m_regs.size(); }
    const std::vector<RegWrite>& writes() const { return m_regs; }

    // The record. compact: the values follow the addresses directly (vsi = num_reg), as
    // in the records the library hands out; otherwise they start at word
    // ORVO_MCDSC_MAX_NUM_REG (vsi = 1500), as in the records it builds before compacting.
    orvo_mcdsc_st record(bool compact = true) const
    {
        orvo_mcdsc_st r;
        std::memset(&r, 0, sizeof(r));
        r.hdr.mcds_device = m_mcds_device;
        r.hdr.device_type = m_device_type;
        r.hdr.crsv = static_cast<uint32_t>(m_crsv);
        const uint32_t n =
            m_regs.size() < ORVO_MCDSC_MAX_NUM_REG ? static_cast<uint32_t>(m_regs.size()) : ORVO_MCDSC_MAX_NUM_REG;
        const uint32_t vsi = compact ? n : ORVO_MCDSC_MAX_NUM_REG;
        r.hdr.num_reg = n;
        r.hdr.vsi = vsi;
        for (uint32_t i = 0; i < n; ++i) {
            r.d[i] = m_regs[i].addr;
            r.d[vsi + i] = m_regs[i].value;
        }
        return r;
    }

private:
    uint32_t m_mcds_device;
    uint32_t m_device_type;
    orvo_crsv_et m_crsv;
    std::vector<RegWrite> m_regs;
};

// One call for the common case.
inline orvo_mcdsc_st make_record(uint32_t mcds_device, uint32_t device_type, std::initializer_list<RegWrite> regs,
                                 orvo_crsv_et crsv = ORVO_CRSV_HOT)
{
    return RecordWriter(mcds_device, device_type, crsv).add(regs).record();
}

// The (address, value) pairs of a record, in its order.
inline std::vector<RegWrite> record_writes(const orvo_mcdsc_st& r)
{
    std::vector<RegWrite> out;
    if (r.hdr.num_reg > ORVO_MCDSC_MAX_NUM_REG || uint64_t{r.hdr.vsi} + r.hdr.num_reg > ORVO_MCDSC_NUM_WORDS) return out;
    for (uint32_t i = 0; i < r.hdr.num_reg; ++i) out.push_back({r.d[i], r.d[r.hdr.vsi + i]});
    return out;
}

}  // namespace orvo_test
