/*
 * Example host: loads the configurator library the way a debug tool does, sets up a
 * TC39x (B-step) for program trace of CPU0 into a circular record buffer, with a data
 * trigger on CPU0's writes to a variable that stops the recording, and prints the
 * register write sequence for a running device (HOT) and the cleanup sequence.
 * It then saves the HOT configuration as the ".mcdsc" file configure_tc39x_hot.mcdsc in
 * the working folder, loads it back, loads the JSON configuration tc39x_trace.json (the
 * same trace set up as a document; the JSON loader adds ticks as time stamps, fixed
 * triggers and status trace, so its sequence is longer) and prints that HOT sequence.
 *
 *   configure_tc39x [TC39X_TRACE.json]
 *
 *   TC39X_TRACE.json  the JSON configuration, installed beside this file in
 *                     share/doc/orvo/examples; without it, tc39x_trace.json of the working
 *                     folder (the build tree's program takes the one of its checkout)
 *
 * It uses only the installed headers, and loads libpelra.so with dlopen:
 *   cc -std=c11 configure_tc39x.c $(pkg-config --cflags pelra) -ldl -o configure_tc39x
 *   ./configure_tc39x /usr/local/share/doc/orvo/examples/tc39x_trace.json
 * A prefix outside the system folders needs LD_LIBRARY_PATH for the dlopen (docs/guide.md,
 * "Build and install").
 */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "orvo_lib_configurator.h"

#ifndef ORVO_PELRA_PATH
#define ORVO_PELRA_PATH "libpelra.so"
#endif
/* The folder of tc39x_trace.json when no file is named: the build tree sets the checkout's
 * examples folder. */
#ifndef ORVO_EXAMPLE_DIR
#define ORVO_EXAMPLE_DIR "."
#endif
/* The folder the ".mcdsc" file is written to: the build tree sets its examples folder. */
#ifndef ORVO_EXAMPLE_OUT_DIR
#define ORVO_EXAMPLE_OUT_DIR "."
#endif

#define TC39X_B_STEP 0x20205083u

typedef const orvo_version_st* (*lib_version_fn)(void);
typedef orvo_return_et (*lib_init_fn)(uint8_t);
typedef orvo_return_et (*init_fn)(uint32_t);
typedef const char* (*get_error_fn)(void);
typedef orvo_return_et (*setup_opoint_fn)(mctrl_opoint_et);
typedef orvo_return_et (*set_recbuf_fn)(const mctrl_recbuf_ctrl_st*);
typedef orvo_return_et (*set_ptu_ctrl_fn)(mctrl_opoint_et, const pelra_ptu_ctrl_st*);
typedef orvo_return_et (*set_dtu_ctrl_fn)(mctrl_opoint_et, const pelra_dtu_ctrl_st*);
typedef orvo_return_et (*get_mcdsconfig_fn)(orvo_crsv_et, const orvo_mcdsc_st**, const orvo_mcdsc_st**);
typedef orvo_return_et (*save_mcdsc_file_fn)(orvo_crsv_et, const mcd_char_t*);
typedef orvo_return_et (*load_file_fn)(const mcd_char_t*);
typedef const mcds_device_des_t* (*get_device_des_fn)(uint32_t);
typedef uint16_t (*reg_get_sel_fn)(uint32_t);

static void* lib;

static void* sym(const char* name)
{
    void* p = dlsym(lib, name);
    if (p == NULL) {
        fprintf(stderr, "missing symbol %s\n", name);
    }
    return p;
}

/* Name of a register of the sequence: trace-unit registers from the library's
 * register map, the few device registers around it from a small table. */
static const char* reg_name(uint32_t addr, uint32_t mcds_base, reg_get_sel_fn get_sel, const char* const* names)
{
    static const struct {
        uint32_t addr;
        const char* name;
    } others[] = {
        {0xF0000478, "CBS_OEC"},     {0xF000047C, "CBS_OCNTRL"},   {0xF000043C, "CBS_TRMC"},
        {0xF0000490, "CBS_TLC"},     {0xF0000494, "CBS_TL1ST"},    {0xF881F000, "CPU0_TR0EVT"},
        {0xF881FD00, "CPU0_DBGSR"},  {0xFA006000, "EMEM_CLC"},     {0xFA006020, "EMEM_TILECONFIG"},
        {0xFA006028, "EMEM_TILECT"}, {0xFA006034, "EMEM_SBRCTR"},
    };
    size_t i;
    if (addr >= mcds_base && addr - mcds_base < 0x10000) {
        uint16_t sel = get_sel(addr - mcds_base);
        if (sel != 0xFFFF) return names[sel];
    }
    for (i = 0; i < sizeof(others) / sizeof(others[0]); ++i)
        if (others[i].addr == addr) return others[i].name;
    if (addr >= 0xB9000000 && addr < 0xB9800000) return "EMEM (trace memory fill)";
    return "-";
}

static void print_record(const char* title, const orvo_mcdsc_st* r, uint32_t mcds_base, reg_get_sel_fn get_sel,
                         const char* const* names, int with_names)
{
    uint32_t i;
    printf("%s: %u registers\n", title, r->hdr.num_reg);
    for (i = 0; i < r->hdr.num_reg; ++i) {
        uint32_t a = r->d[i];
        uint32_t v = r->d[r->hdr.vsi + i];
        if (with_names)
            printf("  0x%08X = 0x%08X  %s\n", a, v, reg_name(a, mcds_base, get_sel, names));
        else
            printf("  0x%08X = 0x%08X\n", a, v);
    }
}

int main(int argc, char** argv)
{
    lib_version_fn lib_version;
    lib_init_fn lib_init;
    init_fn init;
    get_error_fn get_error;
    setup_opoint_fn setup_opoint;
    set_recbuf_fn set_recbuf;
    set_ptu_ctrl_fn set_ptu_ctrl;
    set_dtu_ctrl_fn set_dtu_ctrl;
    get_mcdsconfig_fn get_mcdsconfig;
    save_mcdsc_file_fn save_mcdsc_file;
    load_file_fn load_mcdsc_file;
    load_file_fn load_json_file;
    get_device_des_fn get_device_des;
    reg_get_sel_fn get_sel;
    const char* const* names;
    const orvo_version_st* ver;
    const orvo_mcdsc_st* mcdsc = NULL;
    const orvo_mcdsc_st* cleanup = NULL;
    mctrl_recbuf_ctrl_st rc;
    pelra_ptu_ctrl_st ptu;
    pelra_dtu_ctrl_st dtu;
    orvo_return_et ret;
    const char* json = ORVO_EXAMPLE_DIR "/tc39x_trace.json";

    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        fprintf(stderr, "usage: %s [TC39X_TRACE.json]\n", argv[0]);
        return 2;
    }
    if (argc == 2) json = argv[1];

    lib = dlopen(ORVO_PELRA_PATH, RTLD_NOW | RTLD_LOCAL);
    if (lib == NULL) {
        fprintf(stderr, "cannot load %s: %s\n", ORVO_PELRA_PATH, dlerror());
        return 1;
    }
    lib_version = (lib_version_fn)sym("pelra_lib_version");
    lib_init = (lib_init_fn)sym("pelra_lib_init");
    init = (init_fn)sym("pelra_init");
    get_error = (get_error_fn)sym("pelra_get_error");
    setup_opoint = (setup_opoint_fn)sym("pelra_setup_opoint");
    set_recbuf = (set_recbuf_fn)sym("pelra_set_recbuf");
    set_ptu_ctrl = (set_ptu_ctrl_fn)sym("pelra_set_ptu_ctrl");
    set_dtu_ctrl = (set_dtu_ctrl_fn)sym("pelra_set_dtu_ctrl");
    get_mcdsconfig = (get_mcdsconfig_fn)sym("pelra_get_mcdsconfig");
    save_mcdsc_file = (save_mcdsc_file_fn)sym("pelra_save_mcdsc_file");
    load_mcdsc_file = (load_file_fn)sym("pelra_load_mcdsc_file");
    load_json_file = (load_file_fn)sym("pelra_load_json_file");
    get_device_des = (get_device_des_fn)sym("mcds_get_device_des");
    get_sel = (reg_get_sel_fn)sym("mcds_reg_mod_get_sel");
    names = (const char* const*)sym("mcds_reg_mod_name");
    if (!lib_version || !lib_init || !init || !get_error || !setup_opoint || !set_recbuf || !set_ptu_ctrl ||
        !set_dtu_ctrl || !get_mcdsconfig || !save_mcdsc_file || !load_mcdsc_file || !load_json_file ||
        !get_device_des || !get_sel || !names) {
        dlclose(lib);
        return 1;
    }

    ver = lib_version();
    printf("libpelra %u.%u.%u\n", ver->v.major, ver->v.minor, ver->v.patch);
    if ((ret = lib_init(3)) != ORVO_RET_SUCCESS || (ret = init(TC39X_B_STEP)) != ORVO_RET_SUCCESS ||
        (ret = setup_opoint(MCTRL_OPOINT_CPU0)) != ORVO_RET_SUCCESS) {
        fprintf(stderr, "error 0x%X: %s\n", (unsigned)ret, get_error() ? get_error() : "");
        dlclose(lib);
        return 1;
    }
    memset(&rc, 0, sizeof(rc));
    rc.addr_kb_start = 0;
    rc.size_kb = 256;
    rc.mem_type = MCTRL_RECBUF_TCM;
    rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    rc.mctrl_tritra = MCTRL_TRITRA_90;

    /* Program flow of CPU0, everywhere. */
    memset(&ptu, 0, sizeof(ptu));
    ptu.pobptm = MCTRL_POBPTM_FLOW;

    /* No data trace, but a trigger on every write of CPU0 to one 32-bit variable
     * whose value leaves 0..99: it writes a watchpoint message and stops the recording
     * of the circular buffer, which records from the end of the HOT sequence on, once
     * the 10 % of the buffer kept for the trace after the trigger is written. */
    pelra_dtu_ctrl_st_init(&dtu);
    dtu.trig.tgact = MCTRL_TGACT_TRACE_REC;
    dtu.trig.acctp = MCTRL_ACCTP_WRITE;
    dtu.trig.ar.ctrl = MCTRL_RANGE_IN;
    dtu.trig.ar.start = 0x70001000;
    dtu.trig.ar.end = 0x70001003;
    dtu.trig.dr.ctrl = MCTRL_RANGE_OO;
    dtu.trig.dr.drep = MCTRL_DREP_DEC;
    dtu.trig.dr.start = 0;
    dtu.trig.dr.end = 99;
    dtu.trig.dr.mask = 0xFFFFFFFF;

    if ((ret = set_recbuf(&rc)) != ORVO_RET_SUCCESS || (ret = set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu)) != ORVO_RET_SUCCESS ||
        (ret = set_dtu_ctrl(MCTRL_OPOINT_CPU0, &dtu)) != ORVO_RET_SUCCESS ||
        (ret = get_mcdsconfig(ORVO_CRSV_HOT, &mcdsc, &cleanup)) != ORVO_RET_SUCCESS) {
        fprintf(stderr, "error 0x%X: %s\n", (unsigned)ret, get_error() ? get_error() : "");
        dlclose(lib);
        return 1;
    }
    {
        const uint32_t base = get_device_des(TC39X_B_STEP)->addr_mcds;
        print_record("HOT register write sequence", mcdsc, base, get_sel, names, 1);
        print_record("Cleanup sequence", cleanup, base, get_sel, names, 1);
    }

    /* The same configuration as a file: saved (".mcdsc" is added to the name), loaded back
     * into a fresh model, and the JSON form of it. */
    {
        const char* saved = ORVO_EXAMPLE_OUT_DIR "/configure_tc39x_hot";
        if ((ret = save_mcdsc_file(ORVO_CRSV_HOT, saved)) != ORVO_RET_SUCCESS ||
            (ret = load_mcdsc_file(ORVO_EXAMPLE_OUT_DIR "/configure_tc39x_hot.mcdsc")) != ORVO_RET_SUCCESS) {
            fprintf(stderr, "error 0x%X: %s\n", (unsigned)ret, get_error() ? get_error() : "");
            dlclose(lib);
            return 1;
        }
        printf("Saved and loaded again: %s.mcdsc\n", saved);
        if ((ret = load_json_file(json)) != ORVO_RET_SUCCESS ||
            (ret = get_mcdsconfig(ORVO_CRSV_HOT, &mcdsc, NULL)) != ORVO_RET_SUCCESS) {
            fprintf(stderr, "%s: error 0x%X: %s\n", json, (unsigned)ret, get_error() ? get_error() : "");
            dlclose(lib);
            return 1;
        }
        print_record("HOT register write sequence of tc39x_trace.json", mcdsc,
                     get_device_des(TC39X_B_STEP)->addr_mcds, get_sel, names, 1);
    }
    dlclose(lib);
    return 0;
}
