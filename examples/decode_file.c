/*
 * decode_file: decodes a recording kept in files and prints its trace listing, one row per
 * shown message, program-trace messages with the lines of their instruction listing.
 *
 *   decode_file [-t | -b] [-r] [-s SAVED.mcds] RECORDING.mcdsc TRACE [PROGRAM.elf ...]
 *
 *   RECORDING.mcdsc  the configuration the trace unit had while recording: the ".mcdsc" file
 *                    the configurator wrote for the device (any start variant)
 *   TRACE            the raw trace: the bytes read from the device's record buffer, from its
 *                    start (at most 20480 KiB)
 *   PROGRAM.elf      the ELF files of the program the CPUs ran (none: addresses only)
 *   -t, -b           the layout of TRACE: a trace-memory image (first and second generation)
 *                    or 1 KiB trace blocks (third generation, RC1). By default the layout the
 *                    device named in RECORDING.mcdsc records in.
 *   -r               every low-level message (QUENTA_DM_RAW) instead of the smart display
 *   -s SAVED.mcds    also saves the decoding as a ".mcds" trace record file with the symbols
 *                    and code it used, which decodes again without the ELF files
 *
 * It uses only the installed headers and libquenta:
 *   cc -std=c11 decode_file.c $(pkg-config --cflags --libs quenta) -o decode_file
 * A walk through it: docs/guide.md ("Decode a recording").
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <orvo_lib_decoder.h>
#include <orvo_version.h>

/* quenta_decode takes at most 20480 KiB (20 MiB) in one call. */
#define MAX_TRACE_KB 20480u
/* Most listing lines one row shows; a longer listing ends with a "..." line. */
#define MAX_LISTING_LINES 256u

/* The device a ".mcdsc" file names on its McdsDeviceUsed line; 0 without one. */
static uint32_t device_of_mcdsc(const char* name)
{
    static const char key[] = "McdsDeviceUsed=";
    char line[256];
    uint32_t device = 0;
    FILE* f = fopen(name, "r");
    if (f == NULL) return 0;
    while (device == 0 && fgets(line, sizeof line, f) != NULL)
        if (strncmp(line, key, sizeof key - 1) == 0) device = (uint32_t)strtoul(line + sizeof key - 1, NULL, 16);
    fclose(f);
    return device;
}

/* Reads a whole file into memory, with room for whole KiB behind it (zero bytes). */
static uint8_t* read_trace(const char* name, size_t* num_bytes)
{
    const size_t limit = (size_t)MAX_TRACE_KB * 1024u;
    size_t size = 0, room = 64u * 1024u;
    uint8_t* buf = malloc(room);
    FILE* f = fopen(name, "rb");
    if (buf == NULL || f == NULL) {
        fprintf(stderr, "decode_file: cannot read %s\n", name);
        free(buf);
        if (f != NULL) fclose(f);
        return NULL;
    }
    for (;;) {
        size_t got;
        if (size == room) {
            uint8_t* more = room <= limit ? realloc(buf, room * 2) : NULL;
            if (more == NULL) break;
            buf = more;
            room *= 2;
        }
        got = fread(buf + size, 1, room - size, f);
        size += got;
        if (got == 0) break;
    }
    if (ferror(f) || size > limit) {
        fprintf(stderr, "decode_file: %s: %s\n", name, size > limit ? "more than 20480 KiB" : "read error");
        fclose(f);
        free(buf);
        return NULL;
    }
    fclose(f);
    /* A trace-memory image is decoded in whole KiB: the rest of the last KiB becomes zero
     * bytes, which the message decoders take as idle ticks (no message). The room is a
     * multiple of 1 KiB and larger than a size that is not. */
    if (size % 1024u != 0) memset(buf + size, 0, 1024u - size % 1024u);
    *num_bytes = size;
    return buf;
}

/* Line l of a column text whose lines are joined by '\n', into out (empty past its end). */
static const char* line_of(const char* text, uint32_t l, char* out, size_t out_size)
{
    const char* p = text;
    const char* e;
    size_t n;
    for (; l > 0 && p != NULL; --l) {
        p = strchr(p, '\n');
        if (p != NULL) ++p;
    }
    if (p == NULL) p = "";
    e = strchr(p, '\n');
    n = e != NULL ? (size_t)(e - p) : strlen(p);
    if (n >= out_size) n = out_size - 1;
    memcpy(out, p, n);
    out[n] = '\0';
    return out;
}

/* One row of the listing: the lines of the instruction listing (address, symbol and offset,
 * disassembly) above, the message's own columns on its last line. */
static void print_row(int32_t mi, const quenta_msg_str_st* s, uint32_t lines)
{
    char addr[64], sym[320], off[32], comment[320], index[16];
    uint32_t l;
    snprintf(index, sizeof index, "%d", (int)mi);
    for (l = 0; l < lines; ++l) {
        const int last = l + 1 == lines;
        line_of(s->symbol, l, sym, sizeof sym);
        line_of(s->symbol_offset, l, off, sizeof off);
        if (off[0] != '\0' && strlen(sym) + strlen(off) + 4 < sizeof sym) {
            strcat(sym, "+0x");
            strcat(sym, off);
        }
        printf("%6s %12s %6s %-6s %-12s %-9s %-20s %-12s %s\n", last ? index : "", last ? s->time_r : "",
               last ? s->ticks : "", last ? s->opoint : "", last ? s->operation : "",
               line_of(s->addr, l, addr, sizeof addr), sym, last ? s->trace_state : "",
               line_of(s->comment, l, comment, sizeof comment));
    }
}

static void usage(void)
{
    fprintf(stderr, "usage: decode_file [-t | -b] [-r] [-s SAVED.mcds] RECORDING.mcdsc TRACE [PROGRAM.elf ...]\n");
}

/* The library's text of the last failed call. */
static const char* error_text(void)
{
    const char* e = quenta_get_error();
    return e != NULL ? e : "(no text)";
}

int main(int argc, char** argv)
{
    mctrl_trace_data_format_et layout = MCTRL_TDF_ERR; /* not chosen yet */
    quenta_decoding_mode_et mode = QUENTA_DM_SINGLE;
    const char* saved = NULL;
    const char* mcdsc;
    const char* trace_name;
    uint8_t* trace;
    size_t num_bytes = 0;
    uint32_t size;
    orvo_return_et ret;
    int32_t num, mi;
    int a = 1, i;

    for (; a < argc && argv[a][0] == '-'; ++a) {
        if (strcmp(argv[a], "-t") == 0) layout = MCTRL_TDF_TDR;
        else if (strcmp(argv[a], "-b") == 0) layout = MCTRL_TDF_MTSC;
        else if (strcmp(argv[a], "-r") == 0) mode = QUENTA_DM_RAW;
        else if (strcmp(argv[a], "-s") == 0 && a + 1 < argc) saved = argv[++a];
        else {
            usage();
            return 2;
        }
    }
    if (argc - a < 2) {
        usage();
        return 2;
    }
    mcdsc = argv[a];
    trace_name = argv[a + 1];

    /* The interface this host was written for: the major version of the headers it was
     * compiled with. */
    if (quenta_lib_init(ORVO_QUENTA_VERSION_MAJOR) != ORVO_RET_SUCCESS) {
        fprintf(stderr, "decode_file: libquenta %u.x: %s\n", (unsigned)quenta_lib_version()->v.major, error_text());
        return 1;
    }
    /* 1. The configuration of the recording. */
    if (quenta_set_mcdsconfig_with_file(mcdsc) != ORVO_RET_SUCCESS) {
        fprintf(stderr, "decode_file: %s: %s\n", mcdsc, error_text());
        return 1;
    }
    if (layout == MCTRL_TDF_ERR) {
        /* The layout the device records in (the descriptor of a code without trace unit
         * says MCTRL_TDF_ERR: then the trace-memory image). */
        layout = mcds_get_device_des(device_of_mcdsc(mcdsc))->trace_data_format;
        if (layout != MCTRL_TDF_MTSC) layout = MCTRL_TDF_TDR;
    }
    /* 2. The program: the first file replaces what was loaded, the others are added. */
    for (i = a + 2; i < argc; ++i) {
        ret = quenta_elf_file_load(argv[i], i > a + 2);
        if (ret != ORVO_RET_SUCCESS && ret != ORVO_RET_TRACE_DECODING_ERRORS) {
            fprintf(stderr, "decode_file: %s: %s\n", argv[i], error_text());
            return 1;
        }
    }

    /* 3. The trace, in whole KiB (trace-memory image) or whole 1 KiB blocks. The library
     * keeps a pointer to it, not a copy: it stays alive until the ".mcds" file is saved. */
    trace = read_trace(trace_name, &num_bytes);
    if (trace == NULL) return 1;
    if (layout == MCTRL_TDF_TDR) {
        size = (uint32_t)((num_bytes + 1023u) / 1024u);
    } else {
        size = (uint32_t)(num_bytes / 1024u);
        if (num_bytes % 1024u != 0)
            fprintf(stderr, "decode_file: %s: the last %u bytes are no whole block and are left out\n", trace_name,
                    (unsigned)(num_bytes % 1024u));
    }
    if (size == 0) {
        fprintf(stderr, "decode_file: %s holds no trace\n", trace_name);
        free(trace);
        return 1;
    }
    ret = quenta_decode(trace, size, layout, mode);
    if (ret == ORVO_RET_TRACE_DECODING_ERRORS) {
        /* Decoded: the listing shows where (the error counter tells what). */
        const char* text = error_text();
        const quenta_error_counter_st* ec = quenta_get_error_counter();
        fprintf(stderr,
                "decode_file: %s: eiaa %u, eitm %u, edem %u, etfo %u, etfop %u, ecthg %u, wctds %u (wced %u)\n",
                text, (unsigned)ec->eiaa, (unsigned)ec->eitm, (unsigned)ec->edem, (unsigned)ec->etfo,
                (unsigned)ec->etfop, (unsigned)ec->ecthg, (unsigned)ec->wctds, (unsigned)ec->wced);
    } else if (ret == ORVO_RET_ERROR_TRACE_FILE) {
        /* Corrupt trace: the messages before the corrupt point are listed. */
        fprintf(stderr, "decode_file: %s\n", error_text());
    } else if (ret != ORVO_RET_SUCCESS) {
        fprintf(stderr, "decode_file: %s: %s\n", trace_name, error_text());
        free(trace);
        return 1;
    }

    /* 4. The listing. */
    num = quenta_get_num_msg();
    printf("%d messages from %lu trace bytes\n", (int)num, (unsigned long)num_bytes);
    printf("%6s %12s %6s %-6s %-12s %-9s %-20s %-12s %s\n", "index", "time", "ticks", "point", "oper", "addr",
           "symbol", "state", "comment");
    for (mi = 0; mi < num; ++mi) {
        quenta_msg_st m;
        quenta_msg_str_st s;
        uint32_t lines;
        if (quenta_get_msg(mi, &m) != mi) continue;
        lines = quenta_get_msg_str(&m, QUENTA_MSO_BSCMA, MAX_LISTING_LINES, &s);
        print_row(mi, &s, lines);
    }

    /* 5. The recording as a ".mcds" file: configuration, symbols, code and trace in one. */
    if (saved != NULL && quenta_mcds_file_save(saved, 1, 0) != ORVO_RET_SUCCESS) {
        fprintf(stderr, "decode_file: %s: %s\n", saved, error_text());
        free(trace);
        return 1;
    }
    free(trace);
    return 0;
}
