/*
 * Example host: loads the configurator library with dlopen, as a debug tool
 * does, and prints the descriptor of every device family.
 */
#include <dlfcn.h>
#include <stdio.h>

#include "mcds_control.h"

#ifndef ORVO_PELRA_PATH
/* A bare file name, which dlopen looks up in the dynamic linker's search path; a build can define
   ORVO_PELRA_PATH beforehand to load another file. */
#define ORVO_PELRA_PATH "libpelra.so"
#endif

/* Pointer types that match the two exported device functions, so the addresses dlsym returns can
   be called with their arguments and results. */
typedef const mcds_device_des_t* (*get_device_des_fn)(uint32_t device_type);
typedef const char* (*device_type_string_fn)(uint32_t device_type, bool is_a1g_ed);

/* Each row pairs a printable family name with the device-type code passed to both functions; the
   loop counts rows with sizeof, so adding a family needs only a new entry. */
static const struct {
    const char* family;
    uint32_t code;
} families[] = {
    {"TC21X", MKDT_DEVICE_TYPE_TC21X},   {"TC22X", MKDT_DEVICE_TYPE_TC22X},     {"TC23X", MKDT_DEVICE_TYPE_TC23X},
    {"TC26X", MKDT_DEVICE_TYPE_TC26X},   {"TC27X", MKDT_DEVICE_TYPE_TC27X},     {"TC29X", MKDT_DEVICE_TYPE_TC29X},
    {"TC33X", MKDT_DEVICE_TYPE_TC33X},   {"TC33XE", MKDT_DEVICE_TYPE_TC33XE},   {"TC35X", MKDT_DEVICE_TYPE_TC35X},
    {"TC36X", MKDT_DEVICE_TYPE_TC36X},   {"TC37X", MKDT_DEVICE_TYPE_TC37X},     {"TC37XE", MKDT_DEVICE_TYPE_TC37XE},
    {"TC38X", MKDT_DEVICE_TYPE_TC38X},   {"TC39X", MKDT_DEVICE_TYPE_TC39X},     {"TC3EX", MKDT_DEVICE_TYPE_TC3EX},
    {"DAPEA2G", MKDT_DEVICE_TYPE_DAPEA2G}, {"TC41X", MKDT_DEVICE_TYPE_TC41X},   {"TC42X", MKDT_DEVICE_TYPE_TC42X},
    {"TC44X", MKDT_DEVICE_TYPE_TC44X},   {"TC45X", MKDT_DEVICE_TYPE_TC45X},     {"TC46X", MKDT_DEVICE_TYPE_TC46X},
    {"TC48X", MKDT_DEVICE_TYPE_TC48X},   {"TC49AA", MKDT_DEVICE_TYPE_TC49AA},   {"TC49X", MKDT_DEVICE_TYPE_TC49X},
    {"TC4DX", MKDT_DEVICE_TYPE_TC4DX},   {"TC4EX", MKDT_DEVICE_TYPE_TC4EX},     {"TC4PX", MKDT_DEVICE_TYPE_TC4PX},
    {"TC4ZX", MKDT_DEVICE_TYPE_TC4ZX},   {"RC1B3", MKDT_DEVICE_TYPE_RC1B3},
};

int main(void) {
    void* lib = dlopen(ORVO_PELRA_PATH, RTLD_NOW | RTLD_LOCAL);
    if (lib == NULL) {
        fprintf(stderr, "cannot load %s: %s\n", ORVO_PELRA_PATH, dlerror());
        return 1;
    }
    get_device_des_fn get_device_des = (get_device_des_fn)dlsym(lib, "mcds_get_device_des");
    device_type_string_fn type_string = (device_type_string_fn)dlsym(lib, "mcds_device_type_string");
    /* If either lookup fails, the library is closed and nothing is printed. */
    if (get_device_des == NULL || type_string == NULL) {
        fprintf(stderr, "libpelra does not export the device functions\n");
        dlclose(lib);
        return 1;
    }

    /* The header widths match the row format below, so each column lines up under its title. */
    printf("%-8s %-10s %-10s %-12s %3s %-5s %4s %4s %4s\n", "family", "code", "name", "file name", "gen",
           "ver", "CPUs", "POBs", "KB");
    for (size_t i = 0; i < sizeof families / sizeof families[0]; ++i) {
        /* The row reads the descriptor's fields directly, so each listed code must be one
           get_device_des returns a descriptor for. */
        const mcds_device_des_t* d = get_device_des(families[i].code);
        /* The file-name column always passes false for is_a1g_ed; the version is printed as three
           hexadecimal digits. */
        printf("%-8s 0x%08X %-10s %-12s %3u 0x%03X %4u %4u %4u\n", families[i].family, (unsigned)families[i].code,
               d->name, type_string(families[i].code, false), (unsigned)d->aurix_gen, (unsigned)d->mcds_version,
               (unsigned)d->num_cpus, (unsigned)d->num_pobs, (unsigned)d->trace_buf_kb);
    }
    /* The library is closed only after the loop, once no descriptor or string from it is used. */
    dlclose(lib);
    return 0;
}
