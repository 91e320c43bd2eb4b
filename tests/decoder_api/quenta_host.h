/* The C host's functions (quenta_host.c), called by the GoogleTest driver. */
#ifndef QUENTA_HOST_H
#define QUENTA_HOST_H

#include "orvo_lib_decoder.h"

ORVO_EXTERN_C_BEGIN

/* Loads the library and resolves its interface; 0 when anything is missing. */
int qhost_open(const char* path);
void qhost_close(void);
uint32_t qhost_lib_init(uint8_t version_major);
const char* qhost_error(void);
/* Sets the configuration (when mcdsc is not null), decodes, reads the message count. */
uint32_t qhost_decode(const orvo_mcdsc_st* mcdsc, float frequency_hz, const uint8_t* trace, uint32_t size_kb,
                      uint32_t tdf, uint32_t mode, int32_t* num_msg);
/* Sets the configuration from a ".mcdsc" file. */
uint32_t qhost_set_config_file(const char* path);
void qhost_clear(void);
uint32_t qhost_error_sum(void);

ORVO_EXTERN_C_END

#endif
