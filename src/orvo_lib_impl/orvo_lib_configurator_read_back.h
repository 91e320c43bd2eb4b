// Configurator library: a setting read back is written again without a change. A setter
// whose request equals what its getter reads now takes it without touching a register: the
// models' setters write their own encoding of a setting, or defaults for what a reading could
// not express, so writing a reading back through them could change the record. Settings are
// compared field by field: the padding of a host's record is not part of its setting.
#pragma once

#include <cstring>

#include "orvo_lib_configurator.h"

namespace pelra_frame {

inline bool sameSetting(const mctrl_addr_range_st& a, const mctrl_addr_range_st& b)
{
    return a.ctrl == b.ctrl && a.start == b.start && a.end == b.end;
}

inline bool sameSetting(const mctrl_data_range_st& a, const mctrl_data_range_st& b)
{
    return a.ctrl == b.ctrl && a.drep == b.drep && a.sign_bit == b.sign_bit && a.start == b.start &&
           a.end == b.end && a.mask == b.mask;
}

inline bool sameSetting(mctrl_time_et a, mctrl_time_et b) { return a == b; }
inline bool sameSetting(mctrl_tgact_et a, mctrl_tgact_et b) { return a == b; }
inline bool sameSetting(mctrl_dienc_et a, mctrl_dienc_et b) { return a == b; }

inline bool sameSetting(const mctrl_recbuf_ctrl_st& a, const mctrl_recbuf_ctrl_st& b)
{
    return a.addr_kb_start == b.addr_kb_start && a.size_kb == b.size_kb && a.base_addr == b.base_addr &&
           a.mctrl_recbuf == b.mctrl_recbuf && a.mctrl_tritra == b.mctrl_tritra && a.mem_type == b.mem_type;
}

inline bool sameSetting(const mctrl_trg_delay_ctrl_st& a, const mctrl_trg_delay_ctrl_st& b)
{
    return a.mctrl_delay == b.mctrl_delay && a.delay == b.delay;
}

inline bool sameSetting(const mctrl_perf_cnt_st& a, const mctrl_perf_cnt_st& b)
{
    // The flags are compared as the bytes the host wrote: a byte other than 0 or 1 is no
    // flag and must not be read as a bool.
    return std::memcmp(&a.per_config, &b.per_config, sizeof(a.per_config)) == 0 && a.num_inst == b.num_inst &&
           std::memcmp(a.event_list, b.event_list, sizeof(a.event_list)) == 0;
}

inline bool sameSetting(const pelra_dtu_ctrl_st& a, const pelra_dtu_ctrl_st& b)
{
    const pelra_dtu_ctrl_tq_st& q = a.tq;
    const pelra_dtu_ctrl_tq_st& r = b.tq;
    const pelra_dtu_ctrl_trig_st& t = a.trig;
    const pelra_dtu_ctrl_trig_st& u = b.trig;
    return q.statecdtn == r.statecdtn && q.obdtm == r.obdtm && q.dtubmq == r.dtubmq && q.busma == r.busma &&
           q.busma_sub == r.busma_sub && q.vm == r.vm && q.prs == r.prs && q.rqdop == r.rqdop &&
           sameSetting(q.ar_data[0], r.ar_data[0]) && sameSetting(q.ar_data[1], r.ar_data[1]) &&
           t.statecdtn == u.statecdtn && t.ip_trig_condition == u.ip_trig_condition && t.tgact == u.tgact &&
           sameSetting(t.ar, u.ar) && sameSetting(t.dr, u.dr) && t.acctp == u.acctp;
}

inline bool sameSetting(const pelra_ptu_ctrl_st& a, const pelra_ptu_ctrl_st& b)
{
    return a.pobptm == b.pobptm && a.vmeft == b.vmeft && a.tgact == b.tgact && a.statecdtn_ip == b.statecdtn_ip &&
           a.statecdtn_ip_tg == b.statecdtn_ip_tg && sameSetting(a.ar_ip[0], b.ar_ip[0]) &&
           sameSetting(a.ar_ip[1], b.ar_ip[1]) && sameSetting(a.ar_ip_tg, b.ar_ip_tg);
}

inline bool sameSetting(const mctrl_otgb_ctrl_st& a, const mctrl_otgb_ctrl_st& b)
{
    for (int h = 0; h < 2; ++h) {
        const mctrl_otgb16_ctrl_st& x = a.otgb16[h];
        const mctrl_otgb16_ctrl_st& y = b.otgb16[h];
        if (x.src != y.src || x.instance != y.instance || x.ts16 != y.ts16 || x.param.num_param != y.param.num_param ||
            x.param.reset != y.param.reset || std::memcmp(&x.param.a1g2g, &y.param.a1g2g, sizeof(x.param.a1g2g)) != 0)
            return false;
    }
    return true;
}

// Whether request is what read(&setting) reads now. read answers false when the reading is
// refused (the point has no block, the index is not served): the setter then goes its own way
// and refuses as its getter does.
template <class T, class Read>
bool readsAlready(const T& request, Read read)
{
    T now;
    std::memset(&now, 0, sizeof(now));
    return read(&now) && sameSetting(request, now);
}

}  // namespace pelra_frame
