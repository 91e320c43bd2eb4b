/* A host program built against the libraries as another project gets them (installed
 * package or sub-project): it configures a TC39x through the linked configurator, checks
 * the linked decoder's version and names the library files it loaded, so that the caller
 * can check where they came from. ORVO_EXPECT_PELRA_VERSION and ORVO_EXPECT_QUENTA_VERSION
 * are the versions that the package states; the macros of orvo_version.h must name the
 * same versions as the libraries it loaded. */
#define _GNU_SOURCE
#include <link.h>
#include <stdio.h>
#include <string.h>

#include <orvo_lib_configurator.h>
#include <orvo_lib_decoder.h>
#include <orvo_version.h>

#ifndef ORVO_EXPECT_PELRA_VERSION
#error "ORVO_EXPECT_PELRA_VERSION: the configurator version that the package states"
#endif
#ifndef ORVO_EXPECT_QUENTA_VERSION
#error "ORVO_EXPECT_QUENTA_VERSION: the decoder version that the package states"
#endif

static int printOrvoLibrary(struct dl_phdr_info* info, size_t size, void* data)
{
    (void)size;
    (void)data;
    if (strstr(info->dlpi_name, "libpelra.so") != NULL || strstr(info->dlpi_name, "libquenta.so") != NULL)
        printf("loaded %s\n", info->dlpi_name);
    return 0;
}

static int fail(const char* what, const char* text)
{
    fprintf(stderr, "%s: %s\n", what, text != NULL ? text : "(no text)");
    return 1;
}

int main(void)
{
    const orvo_version_st* v = pelra_lib_version();
    char text[32];
    snprintf(text, sizeof text, "%u.%u.%u", v->v.major, v->v.minor, v->v.patch);
    printf("pelra %s\n", text);
    if (strcmp(text, ORVO_EXPECT_PELRA_VERSION) != 0)
        return fail("pelra_lib_version differs from the package version " ORVO_EXPECT_PELRA_VERSION, text);
    if (v->v.major != ORVO_PELRA_VERSION_MAJOR || v->v.minor != ORVO_PELRA_VERSION_MINOR ||
        v->v.patch != ORVO_PELRA_VERSION_PATCH)
        return fail("pelra_lib_version differs from the macros of orvo_version.h", text);
    /* The interface version is the major version. */
    if (pelra_lib_init(ORVO_PELRA_VERSION_MAJOR) != ORVO_RET_SUCCESS) return fail("pelra_lib_init", pelra_get_error());

    if (pelra_init(MKDT_DEVICE_TYPE_TC39X) != ORVO_RET_SUCCESS) return fail("pelra_init(TC39x)", pelra_get_error());
    const orvo_mcdsc_st* record = NULL;
    if (pelra_get_mcdsconfig(ORVO_CRSV_HOT, &record, NULL) != ORVO_RET_SUCCESS)
        return fail("pelra_get_mcdsconfig", pelra_get_error());
    if (record == NULL || record->hdr.num_reg == 0 || record->hdr.device_type != MKDT_DEVICE_TYPE_TC39X)
        return fail("pelra_get_mcdsconfig", "no TC39x register sequence");
    printf("TC39x write sequence: %u registers\n", (unsigned)record->hdr.num_reg);

    const orvo_version_st* qv = quenta_lib_version();
    snprintf(text, sizeof text, "%u.%u.%u", qv->v.major, qv->v.minor, qv->v.patch);
    printf("quenta %s\n", text);
    if (strcmp(text, ORVO_EXPECT_QUENTA_VERSION) != 0)
        return fail("quenta_lib_version differs from the package version " ORVO_EXPECT_QUENTA_VERSION, text);
    if (qv->v.major != ORVO_QUENTA_VERSION_MAJOR || qv->v.minor != ORVO_QUENTA_VERSION_MINOR ||
        qv->v.patch != ORVO_QUENTA_VERSION_PATCH)
        return fail("quenta_lib_version differs from the macros of orvo_version.h", text);
    if (quenta_lib_init(ORVO_QUENTA_VERSION_MAJOR) != ORVO_RET_SUCCESS) return fail("quenta_lib_init", quenta_get_error());

    /* A constant table that the libraries export as data. */
    if (strcmp(mcds_reg_mod_name[RS_MCDS_CLC], "MCDS_CLC") != 0)
        return fail("mcds_reg_mod_name[RS_MCDS_CLC]", mcds_reg_mod_name[RS_MCDS_CLC]);

    dl_iterate_phdr(printOrvoLibrary, NULL);
    return 0;
}
