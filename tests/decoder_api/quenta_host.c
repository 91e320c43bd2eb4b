/* A host program of the decoder library written in C: it loads libquenta.so with dlopen,
 * resolves the interface by name and drives a decoding. The GoogleTest driver
 * (test_decoder_api.cpp) hands it configuration records and trace data. */
#include <dlfcn.h>
#include <stddef.h>

#include "quenta_host.h"

/* Handle of the loaded library: null before qhost_open and after qhost_close. */
static void* lib;
/* Filled by dlsym in qhost_open; the qhost_ functions call through it unchecked, so they require a
   successful qhost_open first. */
static struct {
    orvo_return_et (*lib_init)(uint8_t);
    const mcd_char_t* (*get_error)(void);
    orvo_return_et (*set_mcdsconfig)(const orvo_mcdsc_st*, float);
    orvo_return_et (*set_mcdsconfig_with_file)(const char*);
    orvo_return_et (*decode)(const uint8_t*, uint32_t, mctrl_trace_data_format_et, quenta_decoding_mode_et);
    void (*clear)(void);
    int32_t (*get_num_msg)(void);
    const quenta_error_counter_st* (*get_error_counter)(void);
} q;

int qhost_open(const char* path)
{
    /* RTLD_NOW binds all of the library's own references at load, so a missing dependency fails
       here; RTLD_LOCAL keeps its symbols out of the global namespace. */
    lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (lib == NULL) return 0;
    *(void**)&q.lib_init = dlsym(lib, "quenta_lib_init");
    *(void**)&q.get_error = dlsym(lib, "quenta_get_error");
    *(void**)&q.set_mcdsconfig = dlsym(lib, "quenta_set_mcdsconfig");
    *(void**)&q.set_mcdsconfig_with_file = dlsym(lib, "quenta_set_mcdsconfig_with_file");
    *(void**)&q.decode = dlsym(lib, "quenta_decode");
    *(void**)&q.clear = dlsym(lib, "quenta_clear");
    *(void**)&q.get_num_msg = dlsym(lib, "quenta_get_num_msg");
    *(void**)&q.get_error_counter = dlsym(lib, "quenta_get_error_counter");
    /* Nonzero only when all eight names resolved; on 0 the library stays open and qhost_close
       still releases it. */
    return q.lib_init && q.get_error && q.set_mcdsconfig && q.set_mcdsconfig_with_file && q.decode && q.clear && q.get_num_msg &&
           q.get_error_counter;
}

void qhost_close(void)
{
    /* The guard lets qhost_close run without a prior open; afterwards the table's pointers must
       not be called until the next qhost_open. */
    if (lib != NULL) dlclose(lib);
    lib = NULL;
}

uint32_t qhost_lib_init(uint8_t version_major) { return q.lib_init(version_major); }

const char* qhost_error(void) { return q.get_error(); }

uint32_t qhost_decode(const orvo_mcdsc_st* mcdsc, float frequency_hz, const uint8_t* trace, uint32_t size_kb,
                      uint32_t tdf, uint32_t mode, int32_t* num_msg)
{
    orvo_return_et r = ORVO_RET_SUCCESS;
    /* A null mcdsc keeps the configuration already set; a refused configuration returns its code
       without decoding and leaves *num_msg unwritten. */
    if (mcdsc != NULL) {
        r = q.set_mcdsconfig(mcdsc, frequency_hz);
        if (r != ORVO_RET_SUCCESS) return r;
    }
    /* The message count is read whether or not the decode succeeded. */
    r = q.decode(trace, size_kb, (mctrl_trace_data_format_et)tdf, (quenta_decoding_mode_et)mode);
    *num_msg = q.get_num_msg();
    return r;
}

uint32_t qhost_set_config_file(const char* path) { return q.set_mcdsconfig_with_file(path); }

void qhost_clear(void) { q.clear(); }

uint32_t qhost_error_sum(void) { return q.get_error_counter()->sum_of_all; }
