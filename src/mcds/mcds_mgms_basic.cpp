// Basic columns of a trace-listing row (see mcds_mgms_basic.h).
#include "mcds_mgms_basic.h"

#include <cstring>

#include "mcds_hl_decoder_packaged.h"
#include "mcds_text_writer.h"

namespace {

// Every column a record leaves blank points here, as do operation and origin texts that no rule
// fills.
const char* const EMPTY = "";
// Shown for a sideband value no table names (corrupt trace).
const char* const UNKNOWN_ORIGIN = "??";

// Buffers of the columns. The absolute time holds "%llu.%03u.%03u.%03u" of 64-bit
// nanoseconds or "TSA %10llu" (24 characters at most); the times "%lld" (20).
char timeAStr[32];
// A row's strings point into these file-wide buffers, so each row built overwrites the texts of
// the row before.
char timeRStr[24];
char ticksStr[24];
char addrStr[12];
char dataStr[MGMS_HEX_STR_LEN];
char originStr[MGMS_ORIGIN_STR_LEN];
char operStr[MGMS_OPER_MAX + 1];
// The trigger-bus origin and the three source bytes it was built from.
char otgbOriginStr[32];
// Compared byte-wise with the next trigger-bus record's sources, so consecutive records with the
// same sources reuse the built text.
mctrl_otgb_src_et otgbSrcCache[3];
// Stays false until the first build, so the cache's initial contents never count as a match.
bool otgbOriginBuilt = false;

// Without a device description the generation is unknown, and callers fall to their default
// branches: no status data, no sideband origin.
mkdt_aurix_gen_t generation()
{
    const mcds_device_des_t* des = Mhd.get_device_des();
    return des != nullptr ? des->aurix_gen : MKDT_AG_UNKNOWN;
}

// Zero without a device description, so the end-of-trace and watchpoint texts take their few-block
// forms.
uint32_t numPobs()
{
    const mcds_device_des_t* des = Mhd.get_device_des();
    return des != nullptr ? des->num_pobs : 0;
}

// Points 192 to 207 show a data operation without access mode and keep their point name as origin
// when no sideband is given.
bool isPipelinePoint(uint8_t opoint) { return opoint >= 192 && opoint <= 207; }
bool isDmaPoint(uint8_t opoint) { return opoint >= 144 && opoint <= 154; }

// Fields of a data sideband: access mode in bit 0, then master and subchannel.
uint32_t masterA1g2g(uint32_t sb) { return (sb >> 1) & 0xF; }
// Third generation keeps five master bits, against four in masterA1g2g; for example sideband 0x2B
// gives master 0x15.
uint32_t masterA3g(uint32_t sb) { return (sb >> 1) & 0x1F; }

// The origin field's writer.
CMcdsTextWriter originOut(char* origin) { return CMcdsTextWriter(origin, MGMS_ORIGIN_STR_LEN); }

void cpuOrigin(char* origin, uint32_t cpu, uint32_t sub)
{
    const char* name = sub == 0 ? "D" : sub == 8 ? "DS" : sub == 16 ? "P" : nullptr;
    if (name == nullptr) originOut(origin).put(UNKNOWN_ORIGIN);
    else originOut(origin).put("CPU").dec(cpu).put('.').put(name);
}

// Overwrites the origin buffer from its start, up to MGMS_ORIGIN_STR_LEN characters.
void setText(char* origin, const char* text) { originOut(origin).put(text); }

// A name and a number behind it ("AMU%u").
void setTextNumber(char* origin, const char* text, uint32_t n) { originOut(origin).put(text).dec(n); }

// The three sources of a trigger-bus record: the third (never set by this decoder) in front.
const char* otgbOrigin(const quenta_mt_otgb& o)
{
    // The text is rebuilt only when one of the three sources differs from the cached ones.
    if (otgbOriginBuilt && std::memcmp(otgbSrcCache, o.otgb_src, sizeof otgbSrcCache) == 0) return otgbOriginStr;
    std::memcpy(otgbSrcCache, o.otgb_src, sizeof otgbSrcCache);
    otgbOriginBuilt = true;
    CMcdsTextWriter w(otgbOriginStr);
    // A disabled third source adds nothing, so most records show only the first two sources.
    if (o.otgb_src[2] != MCTRL_OTGB_SRC_DISABLED)
        w.put(mctrl_otgb_src_get_string_for_trace(o.otgb_src[2], 0), 8).put(' ');
    w.put(mctrl_otgb_src_get_string_for_trace(o.otgb_src[1], 1), 8).put(' ');
    w.put(mctrl_otgb_src_get_string_for_trace(o.otgb_src[0], 0), 8);
    return otgbOriginStr;
}

const char* ptuOperation(const quenta_mt_ptu& p)
{
    // At end of trace the unknown, sequence and sample subtypes all read "IP", so an unknown
    // subtype shows "IPx" only outside end of trace.
    if (p.end_of_trace != 0 &&
        (p.subtype == MCTRL_MSTP_UNKNOWN || p.subtype == MCTRL_MSTP_SEQUENCE || p.subtype == MCTRL_MSTP_CFT_SAMPLE))
        return "IP";
    switch (p.subtype) {
    case MCTRL_MSTP_UNKNOWN: return "IPx";
    case MCTRL_MSTP_SEQUENCE: return "IP";
    case MCTRL_MSTP_CFT_CALL: return "IP CALL";
    case MCTRL_MSTP_CFT_RET: return "IP RET";
    case MCTRL_MSTP_CFT_SAMPLE: return "IP";
    default: return EMPTY;
    }
}

const char* dataOperation(const quenta_msg_st* mb)
{
    const quenta_mt_data& d = mb->mt_data;
    // 0 is a write, 1 a read, 255 shows no letter; any other value leaves the whole operation
    // blank.
    const char* acc = d.r_not_w == 0 ? "W" : d.r_not_w == 1 ? "R" : d.r_not_w == 255 ? "" : nullptr;
    if (acc == nullptr) return EMPTY;
    CMcdsTextWriter w(operStr);
    w.put(acc);
    // The width is shown in bits: four bytes read give "R32".
    if (d.num_bytes != 0) w.dec(8u * d.num_bytes);
    // Bit 0 of the sideband picks the access mode; pipeline points never show it.
    if (d.sideband_valid != 0 && !isPipelinePoint(mb->opoint)) w.put(' ').put((d.sideband & 1) != 0 ? "SV" : "U");
    return operStr;
}

const char* watchOperation(const quenta_msg_st* mb, const mcr_watchp_info_st* info, unsigned instance)
{
    bool multi = false;
    const uint32_t wp = mgms_analyze_watchpoint(mb->mt_watch.watchpoints, &multi);
    // The instance is named only when more than four blocks are reported and the record comes from
    // the MCDS point.
    const bool mcds_of_many = mb->opoint == MCTRL_OPOINT_MCDS && numPobs() > 4;
    // Every text is cut to MGMS_OPER_MAX characters by the buffer.
    CMcdsTextWriter w(operStr);
    // Several watchpoints, no watchpoint description or no operation text in it all fall back to a
    // generic "Watch" text.
    if (multi || info == nullptr || info->oper == nullptr) {
        w.put("Watch ");
        // A single watchpoint without description is named by its point, for example "Watch
        // <point> 3"; with several, only the instance can stand in front.
        if (info == nullptr && !multi) w.put(mctrl_opoint_get_string_for_trace(mb->opoint)).put(' ');
        else if (mcds_of_many) w.put("MCDS").dec(instance).put(' ');
        if (multi) w.put("multi ").hex(mb->mt_watch.watchpoints, 2);
        else w.dec(wp);
    } else {
        w.put(info->oper);
    }
    return operStr;
}

void setTimes(const quenta_msg_st* mb, quenta_msg_str_st* ms)
{
    // A negative time means the record has none, and all three time columns stay blank.
    const int64_t t = mb->time_r;
    if (t < 0) return;
    // Ticks are the difference to the record at the previous index and are shown only when that
    // record has a time and the difference is positive.
    if (mb->index > 0) {
        const int64_t prev = Mhd.get_time_r_of_msg(mb->index - 1);
        if (prev >= 0 && prev < t) {
            CMcdsTextWriter(ticksStr).sdec(t - prev);
            ms->ticks = ticksStr;
        }
    }
    // Counted from the trigger's time (0 without trigger or when it has none), also for a
    // trigger at index 0 or in an earlier piece of a continued decoding.
    const int64_t t0 = Mhd.get_trigger_trace_time_r();
    CMcdsTextWriter(timeRStr).sdec(t - t0);
    ms->time_r = timeRStr;
    // The clock of the configuration the trace was decoded under (a later one may differ).
    const float hz = Mhd.get_mcds_frequency();
    // The range check keeps the float-to-integer conversion within what uint64_t holds; anything
    // outside gives 0 and no absolute time.
    const uint64_t f = hz >= 1.0f && hz < 1.8e19f ? static_cast<uint64_t>(hz) : 0;
    // Above 10000 the divisor f / 10000 is at least 1; for example at 100 MHz it is 10000, and 250
    // ticks give 250 * 100000 / 10000 = 2500 ns.
    if (f > 10000) {
        // Unsigned 64-bit arithmetic, the divisor truncated first.
        const uint64_t ns = static_cast<uint64_t>(t) * 100000u / (f / 10000u);
        CMcdsTextWriter(timeAStr)
            .dec(ns / 1000000000u)
            .put('.')
            .dec((ns % 1000000000u) / 1000000u, 3, '0')
            .put('.')
            .dec((ns % 1000000u) / 1000u, 3, '0')
            .put('.')
            .dec(ns % 1000u, 3, '0');
        ms->time_a = timeAStr;
    }
}

void setAddrAndData(const quenta_msg_st* mb, quenta_msg_str_st* ms)
{
    switch (mb->msg_type) {
    case MCTRL_MT_DATA:
    case MCTRL_MT_OTGB: {
        const quenta_mt_data& d = mb->mt_data;
        // Trigger-bus points pass 1 as the digit count, all others 8.
        if (d.addr_valid != 0) {
            const bool otgb = mb->opoint == MCTRL_OPOINT_OTGB || mb->opoint == MCTRL_OPOINT_OTGBM;
            CMcdsTextWriter(addrStr).hex(d.addr, otgb ? 1 : 8);
            ms->addr = addrStr;
        }
        if (d.num_bytes != 0) {
            // Only num_bytes bytes of the value are printed; see mgms_sprint_hex_value.
            mgms_sprint_hex_value(d.data, d.num_bytes, dataStr);
            ms->data = dataStr;
        }
        break;
    }
    case MCTRL_MT_PTU: {
        const quenta_mt_ptu& p = mb->mt_ptu;
        // A sequence shows its last address; call, return and sample records their first, when it
        // is nonzero; the unknown subtype shows none.
        if (p.subtype == MCTRL_MSTP_SEQUENCE) {
            CMcdsTextWriter(addrStr).hex(p.mstp_sequence.last, 8);
            ms->addr = addrStr;
        } else if (p.subtype != MCTRL_MSTP_UNKNOWN && p.mstp_sequence.first != 0) {
            // The first address word: the call's or return's source, or the sample.
            CMcdsTextWriter(addrStr).hex(p.mstp_sequence.first, 8);
            ms->addr = addrStr;
        }
        break;
    }
    case MCTRL_MT_STATUS: {
        // The status value has 4 hex digits on first and second generation and 8 on third and RC1;
        // any other generation leaves the data blank.
        const mkdt_aurix_gen_t gen = generation();
        if (gen == MKDT_A1G || gen == MKDT_A2G) CMcdsTextWriter(dataStr).hex(mb->mt_status.value, 4);
        else if (gen == MKDT_A3G || gen == MKDT_RC1) CMcdsTextWriter(dataStr).hex(mb->mt_status.value, 8);
        else break;
        ms->data = dataStr;
        break;
    }
    case MCTRL_MT_COUNTER:
        // The counter value is cut to its low 32 bits before printing.
        CMcdsTextWriter(dataStr).hex(static_cast<uint32_t>(mb->mt_counter.value), 4);
        ms->data = dataStr;
        break;
    default: break;
    }
}

const char* traceState(const quenta_msg_st* mb)
{
    switch (mb->msg_type) {
    case MCTRL_MT_WATCH:
        // IFSD wins over trigger trace when both flags are set.
        if (mb->mt_watch.ifsd != 0) return "IFSD";
        if (mb->mt_watch.trigger_trace != 0) return "TRIGGER TRACE";
        return EMPTY;
    case MCTRL_MT_PTU: {
        const quenta_mt_ptu& p = mb->mt_ptu;
        // Call-flow subtypes always carry "CFT", with start or end of trace added in front of it.
        if (mctrl_mstp_is_cft(p.subtype)) {
            if (p.start_of_trace != 0) return "CFT IP START";
            if (p.end_of_trace != 0) return "CFT IP END";
            return "CFT";
        }
        if (p.start_of_trace != 0) return "IP START";
        if (p.end_of_trace != 0) return "IP END";
        return EMPTY;
    }
    case MCTRL_MT_IFTG: return "IFTG";
    default: return EMPTY;
    }
}

}  // namespace

uint32_t mgms_analyze_watchpoint(uint32_t watchpoints, bool* is_multi_watchp)
{
    // Only the low 16 bits are searched; wp ends as the lowest set one, or MGMS_NO_WATCHPOINT with
    // none.
    uint32_t wp = MGMS_NO_WATCHPOINT;
    for (uint32_t b = 0; b < 16; ++b) {
        if ((watchpoints & (1u << b)) != 0) {
            wp = b;
            break;
        }
    }
    // No set bit: no single watchpoint either (the index is no bit number).
    if (is_multi_watchp != nullptr) *is_multi_watchp = wp >= 16 || watchpoints != (1u << wp);
    return wp;
}

void mgms_sprint_hex_value(uint64_t value, uint8_t num_bytes, mcd_char_t* hex_str)
{
    // Two digits per byte, at most 16; for example 3 bytes print 6 digits of value & 0xFFFFFF.
    const int digits = num_bytes >= 8 ? 16 : 2 * num_bytes;
    // The mask is skipped from 8 bytes on, where a shift by 64 would be undefined.
    if (num_bytes < 8) value &= (uint64_t{1} << (8u * num_bytes)) - 1;
    CMcdsTextWriter(hex_str, MGMS_HEX_STR_LEN).hex(value, static_cast<unsigned>(digits));
}

void mgms_get_origin_mt_data_a1g(const quenta_msg_st* mb, mcd_char_t* origin)
{
    // Master in bits 1 to 4, subchannel in bits 5 to 9.
    const uint32_t sb = mb->mt_data.sideband;
    const uint32_t master = masterA1g2g(sb);
    const uint32_t sub = (sb >> 5) & 0x1F;
    if (master == 0) setText(origin, "CBS");
    else if (master <= 3) cpuOrigin(origin, master - 1, sub);
    else if (master == 7) setText(origin, "AMU");
    else if (master >= 8 && master <= 11) originOut(origin).put("DMA.RP").dec(master - 8).put(".C").dec(sub);
    else if (master == 12) setText(origin, "HSSL");
    else if (master == 13) setText(origin, "GETH");
    else setText(origin, UNKNOWN_ORIGIN);
}

void mgms_get_origin_mt_data_a2g(const quenta_msg_st* mb, mcd_char_t* origin)
{
    const uint32_t sb = mb->mt_data.sideband;
    const uint32_t master = masterA1g2g(sb);
    // Second generation widens the subchannel to seven bits, and several masters carry it as a
    // number.
    const uint32_t sub = (sb >> 5) & 0x7F;
    if (master == 0) setText(origin, "CBS");
    else if (master <= 6) cpuOrigin(origin, master - 1, sub);
    else if (master == 7) setTextNumber(origin, "AMU", sub);
    else if (master <= 11) setTextNumber(origin, "DMA.C", sub);
    else if (master == 12) setTextNumber(origin, "HSSL", sub);
    else if (master == 13) setText(origin, "GETH");
    else if (master == 15) setText(origin, "HSM");
    else setText(origin, UNKNOWN_ORIGIN);
}

void mgms_get_origin_mt_data_a3g(const quenta_msg_st* mb, mcd_char_t* origin)
{
    // Indexed by the subchannel, so only subchannels 0 to 4 have a CPU name.
    static const char* const kCpuSub[] = {"D", "DS", "IIM", "D", "P"};
    const uint32_t sb = mb->mt_data.sideband;
    const uint32_t master = masterA3g(sb);
    // Master in bits 1 to 5, subchannel in bits 6 to 12.
    const uint32_t sub = (sb >> 6) & 0x7F;
    const char* sub_name = nullptr;
    switch (master) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6:
        if (sub < 5) {
            CMcdsTextWriter w = originOut(origin);
            if (master == 6) w.put("CPUcs");
            else w.put("CPU").dec(master);
            w.put('.').put(kCpuSub[sub]);
        } else {
            setText(origin, UNKNOWN_ORIGIN);
        }
        break;
    case 8: case 9:
        // At OLDA and the points above the channel is not recorded.
        if (mb->opoint < MCTRL_OPOINT_OLDA) originOut(origin).put("DMA").dec(master - 8).put(".C").dec(sub);
        else setTextNumber(origin, "DMA", master - 8);
        break;
    case 10: setTextNumber(origin, "RDMA.C", sub); break;
    case 12: setTextNumber(origin, "HSSL", sub); break;
    case 13: setTextNumber(origin, "GETH.C", sub); break;
    case 14: setTextNumber(origin, "DRE.T", sub); break;
    // Masters with a fixed name only set sub_name and leave the writing to the line after the
    // switch; the other branches write the origin themselves.
    case 15: sub_name = sub == 0 ? "CBS" : sub == 1 ? "IOCE" : sub == 4 ? "OTGB" : UNKNOWN_ORIGIN; break;
    case 20:
        sub_name = sub == 0 ? "PPU.CBU" : sub == 1 ? "PPU.STU" : sub == 2 ? "PPU.IIM" : sub == 4 ? "PPU.RTT" : UNKNOWN_ORIGIN;
        break;
    case 23:
        if (sub <= 2) setTextNumber(origin, "RIF", sub);
        else sub_name = sub == 3 ? "SPU.IIM" : UNKNOWN_ORIGIN;
        break;
    case 24: sub_name = "RMEM"; break;
    case 25: sub_name = "SDMMC"; break;
    case 26: sub_name = "XSPI"; break;
    case 27: sub_name = sub == 0 ? "GTM" : sub == 4 ? "GTM.OTGBM" : UNKNOWN_ORIGIN; break;
    case 29: sub_name = "PCIE"; break;
    case 30: sub_name = "TRIF"; break;
    default: sub_name = UNKNOWN_ORIGIN; break;
    }
    if (sub_name != nullptr) setText(origin, sub_name);
    // CPU and DMA masters carry the virtual machine and the protection set (width 19).
    if (mb->mt_data.sideband_valid == 19) {
        const unsigned vm = (sb >> 13) & 7;
        const unsigned prs = (sb >> 16) & 7;
        CMcdsTextWriter w = CMcdsTextWriter::behind(origin, MGMS_ORIGIN_STR_LEN);
        w.put(" V").dec(vm);
        if (prs != 0) w.put(" P").dec(prs);
    }
}

void mgms_get_origin(const quenta_msg_st* mb, const mcd_char_t* opoint, const mcd_char_t** origin)
{
    *origin = opoint;
    switch (mb->msg_type) {
    case MCTRL_MT_DATA:
        // Without a sideband, pipeline and DMA points keep their point name and every other point
        // shows none.
        if (mb->mt_data.sideband_valid != 0) {
            switch (generation()) {
            case MKDT_A1G: mgms_get_origin_mt_data_a1g(mb, originStr); break;
            case MKDT_A2G: mgms_get_origin_mt_data_a2g(mb, originStr); break;
            case MKDT_A3G:
            case MKDT_RC1: mgms_get_origin_mt_data_a3g(mb, originStr); break;
            default: originStr[0] = '\0'; break;
            }
            *origin = originStr;
        } else if (!isPipelinePoint(mb->opoint) && !isDmaPoint(mb->opoint)) {
            *origin = EMPTY;
        }
        break;
    case MCTRL_MT_OTGB: *origin = otgbOrigin(mb->mt_otgb); break;
    case MCTRL_MT_TIME: *origin = "MCDS Time"; break;
    case MCTRL_MT_COUNTER: *origin = "MCDS Counter"; break;
    case MCTRL_MT_PTU:
    case MCTRL_MT_STATUS: {
        const uint8_t vm = mb->msg_type == MCTRL_MT_PTU ? mb->mt_ptu.vm : mb->mt_status.vm;
        // Machines 0 to 7 are added to the point name, 255 keeps the point name alone, and any
        // value from 8 to 254 leaves the origin blank.
        if (vm <= 7) {
            CMcdsTextWriter(originStr).put(opoint).put(" V").dec(vm);
            *origin = originStr;
        } else if (vm != 255) {
            *origin = EMPTY;
        }
        break;
    }
    default: break;
    }
}

void mgms_get_operation(const quenta_msg_st* mb, const mcr_watchp_info_st* watchp_info, const mcd_char_t** operation)
{
    // The instance number is the block value shifted right by 6, as shown in the end-of-trace and
    // watchpoint texts.
    const unsigned instance = mb->oblock >> 6;
    operStr[0] = '\0';
    const char* op = EMPTY;
    switch (mb->msg_type) {
    case MCTRL_MT_ENDOFTRACE:
        // With at most four blocks the plain text suffices; otherwise the instance is named, as in
        // "EOT MCDS1".
        if (numPobs() <= 4) {
            op = "EndOfTrace";
        } else {
            CMcdsTextWriter(operStr).put("EOT MCDS").dec(instance);
            op = operStr;
        }
        break;
    case MCTRL_MT_IFTG:
        CMcdsTextWriter(operStr).put("IFTG TB").dec(mb->mt_iftg.tbuf_index);
        op = operStr;
        break;
    case MCTRL_MT_ERROR_MSG_FIFO: op = "ERR msg"; break;
    case MCTRL_MT_ERROR_MSG_FIFO_PTU: op = "IP ERR msg"; break;
    case MCTRL_MT_ERROR_MSG_OTHER: op = "ERR other"; break;
    case MCTRL_MT_DATA: op = dataOperation(mb); break;
    case MCTRL_MT_OTGB: op = mb->mt_otgb.otgb2_valid != 0 ? "O210" : "O10"; break;
    case MCTRL_MT_WATCH: op = watchOperation(mb, watchp_info, instance); break;
    case MCTRL_MT_COUNTER:
        CMcdsTextWriter(operStr).put("Counter ").dec(mb->mt_counter.index);
        op = operStr;
        break;
    case MCTRL_MT_TIME: op = mb->mt_time.is_tsa != 0 ? "Time absolute" : "Time stamp"; break;
    case MCTRL_MT_STATUS: op = "STATE"; break;
    case MCTRL_MT_PTU: op = ptuOperation(mb->mt_ptu); break;
    default: break;  // IGNORE and unknown records: no operation
    }
    *operation = op;
}

void mgms_get_msg_str_basic(const quenta_msg_st* mb, const mcr_watchp_info_st* watchp_info, quenta_msg_str_st* ms)
{
    if (mb == nullptr || ms == nullptr) return;
    // Every column starts blank, so a column no step below fills shows nothing.
    ms->time_a = ms->time_r = ms->ticks = EMPTY;
    ms->opoint = ms->origin = ms->operation = EMPTY;
    ms->addr = ms->data = ms->trace_state = EMPTY;
    setTimes(mb, ms);
    if (mb->msg_type == MCTRL_MT_TIME && mb->mt_time.is_tsa != 0) {
        // Shown only where the absolute time would stand.
        CMcdsTextWriter(timeAStr).put("TSA ").dec(mb->mt_time.time, 10);
    }
    // A disabled point keeps the point column blank, and the origin below starts from that text.
    if (mb->opoint != MCTRL_OPOINT_DISABLED) ms->opoint = mctrl_opoint_get_string_for_trace(mb->opoint);
    // The origin is built from the point text, so the point column must be set before it.
    mgms_get_origin(mb, ms->opoint, &ms->origin);
    mgms_get_operation(mb, watchp_info, &ms->operation);
    setAddrAndData(mb, ms);
    ms->trace_state = traceState(mb);
}
