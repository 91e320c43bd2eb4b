// Seeds of the configurator's outside input: configuration records written by the
// configuration model of every back-end of this build, comparator and task texts with a
// dictionary of every text of the vocabulary, and the inputs from which the JSON target
// builds documents of the schema's shape (its text documents live in the source tree).
#include <cstring>
#include <set>

#include "config_devices.h"
#include "mcds_config_regs.h"
#include "seed_writer.h"

namespace seeds {

namespace {

Bytes record_bytes(const orvo_mcdsc_st* r)
{
    const auto* p = reinterpret_cast<const uint8_t*>(r);
    return Bytes(p, p + orvo_mcdsc_size(r));
}

}  // namespace

void config_record_seeds(const std::filesystem::path& root)
{
    SeedWriter s(root, "fuzz_config_record");
    // A model of every device with a back-end (built from an empty record of the device,
    // as the target builds its models), configured a little, writes the seeds.
    uint32_t n = 0;
    for (const mcds_device_des_t* des : orvo_fuzz::modelled_devices()) {
        orvo_mcdsc_st empty{};
        orvo_fuzz::name_device(empty.hdr, des, 0);
        if (mcr_init_with_mcdsc(&empty) != ORVO_RET_SUCCESS) continue;
        CMcdsConfigRegs& m = *Mcr;
        (void)m.allocate_ob(MCTRL_OPOINT_CPU0);
        (void)m.allocate_ob(MCTRL_OPOINT_CPU1);
        // RC1 has neither on a POB: CPUcs and a bus point give its seeds observed points.
        if (des->aurix_gen == MKDT_RC1) {
            (void)m.allocate_ob(MCTRL_OPOINT_CPUCS);
            (void)m.allocate_ob(MCTRL_OPOINT_DMA1M0);
        }
        // 64 KB from the start of the trace memory, circular, trigger at 60 %.
        const mctrl_recbuf_ctrl_st rc = {0, 64, 0, MCTRL_RECBUF_CIRCULAR, MCTRL_TRITRA_60, MCTRL_RECBUF_TCM};
        m.set_recbuf(&rc);
        m.set_mcx_time(MCTRL_TIME_R_AND_TICKS);
        // Control bytes: 0xFF keeps the record as the model wrote it; the variant that goes
        // round is (second byte / 4) mod 5: 0 HOT, 3 NO_FRILLS.
        for (orvo_crsv_et crsv : {ORVO_CRSV_HOT, ORVO_CRSV_NO_FRILLS}) {
            const orvo_mcdsc_st* rec = nullptr;
            const orvo_mcdsc_st* cleanup = nullptr;
            if (!m.get_mcdsconfig(crsv, &rec, &cleanup)) continue;
            const std::string name = std::to_string(n) + "_" + des->name + "_" + std::to_string(crsv);
            s.add(name, {0xFF, uint8_t(crsv == ORVO_CRSV_HOT ? 0 : 3 << 2)}, record_bytes(rec));
            if (crsv == ORVO_CRSV_HOT) s.add(name + "_cleanup", {0xFF, 0}, record_bytes(cleanup));
        }
        ++n;
    }
    delete Mcr;
    Mcr = nullptr;
    // A header aimed at a device by the target, two registers of the input, setters on.
    orvo_mcdsc_st small{};
    small.hdr.num_reg = 2;
    small.hdr.vsi = 2;
    small.d[0] = 0x210;
    small.d[1] = 0x80000000;
    small.d[2] = 0x4400;
    small.d[3] = 0x8000;
    s.add("aimed", {0, 0x82}, record_bytes(&small));
}

void json_loader_seeds(const std::filesystem::path& root)
{
    SeedWriter s(root, "fuzz_json_loader");
    // Control bytes: 0x80 builds documents with forms the schema refuses too, 0x81 only forms
    // it admits; the next byte chooses the model before the load (and, from 0x80 on, an
    // indented text). The builder reads any bytes: runs of a fixed generator, of every
    // length class, and two constant runs.
    uint32_t x = 0x2545F491;
    for (uint8_t mode : {0x80, 0x81}) {
        for (uint8_t k = 0; k < 12; ++k) {
            Bytes body(48 + 40 * k);
            for (uint8_t& b : body) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                b = uint8_t(x >> 24);
            }
            s.add("built" + std::to_string(mode & 1) + "_" + std::to_string(k), {mode, uint8_t(k * 0x15)}, body);
        }
        s.add("built" + std::to_string(mode & 1) + "_zeros", {mode, 0}, Bytes(256, 0));
        s.add("built" + std::to_string(mode & 1) + "_ones", {mode, 0x83}, Bytes(256, 0xFF));
    }
}

void comparator_texts_seeds(const std::filesystem::path& root)
{
    SeedWriter s(root, "fuzz_comparator_texts");
    // Control bytes: comparator width, output size, line length, a value (4 bytes).
    const char* const texts[] = {
        "i8 == -5", "(u16 & 0x3FF) != 0x100", "-27 < i32 < 200", "!(0x300 <= (u64 & 0xFFF) <= 0x400)",
        "u16 < 68", "56 >= u16 >= 13", "i16  &  -2 ==0x3210", "u17 == 0x76543210", "0x0100 < (u16 & 0xFF00) < 0x8000",
        "T12 C1 VM3", "task 7 cpu 2", "t\t5 v 1",
    };
    uint8_t n = 0;
    for (const char* t : texts) {
        const Bytes control = {64, uint8_t(n % 2 == 0 ? 255 : 30), 40, n, 0, 0, 0};
        s.add("text" + std::to_string(n++), control, std::string(t));
    }
    s.add("width32", {32, 255, 255, 193, 0, 0, 0}, std::string("-2147483648 <= i32 <= 4"));

    // Every text of the vocabulary, and the tokens of comparator and task texts.
    std::set<std::string> words = {"i8",  "i16", "i32", "i64", "u8",  "u16", "u32", "u64", "==",  "!=", "<=",
                                   ">=",  "<",   ">",   "!(",  "&",   "0x",  "-",   "T",   "TASK", "C",  "CPU",
                                   "V",   "VM",  " "};
    for (uint32_t v = 0; v <= 0xFFFF; ++v) {
        for (const char* t : {mctrl_busma_get_string(mctrl_busma_et(v)), mctrl_otgb_ts16_get_string(mctrl_otgb_ts16_et(v)),
                              mctrl_delay_get_string(mctrl_delayed_trg_et(v))})
            words.insert(t);
        if (v > 0xFF) continue;
        for (const char* t :
             {mctrl_dienc_get_string(mctrl_dienc_et(v)), mctrl_acctp_get_string(mctrl_acctp_et(v)),
              mctrl_recbuf_get_string(mctrl_recbuf_et(v)), mctrl_tritra_get_string(mctrl_tritra_et(v)),
              mctrl_time_get_string(mctrl_time_et(v)), mctrl_rqual_get_string(mctrl_range_et(v)),
              mctrl_rcomp_get_string(mctrl_range_et(v)), mctrl_rqdop_get_string(mctrl_rqdop_et(v)),
              mctrl_tgact_get_string(mctrl_tgact_et(v)), mctrl_statecdtn_get_string(mctrl_statecdtn_et(v)),
              mctrl_dtubmq_get_string(mctrl_dtubmq_et(v)), mctrl_bmsub_get_string(mctrl_bmsub_et(v)),
              mctrl_obdtm_get_string(mctrl_obdtm_et(v)), mctrl_pobptm_get_string(mctrl_pobptm_et(v)),
              mctrl_otgb_src_get_string(mctrl_otgb_src_et(v)), mctrl_opoint_get_string(mctrl_opoint_et(v))})
            words.insert(t);
    }
    words.erase("Unknown");
    words.erase("");
    s.dictionary(std::vector<std::string>(words.begin(), words.end()));
}

}  // namespace seeds
