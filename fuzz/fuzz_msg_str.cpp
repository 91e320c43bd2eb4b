// A host's message records through quenta_get_msg_str, after a decoding of a generated
// program's trace with its ELF file (so that program-trace records build instruction
// listings).
//
// Control bytes:
//   [0] column groups: one of 0, BASIC, BS, BSC, BSCM, BSCA, BSCMA, BSCAT, BSCMAT, all bits
//       (modulo 10)
//   [1] comment line: the value itself, or with bit 7 set the value times 256
//   [2] bit 0: the record's index is taken modulo the number of shown messages (a record of
//       a shown message with fields of the input); bit 1: the comment line at 0 first
// The rest is the record (48 bytes; a short input gives zeros).
//
// Laws: every one of the 18 texts is there and ends within 1 MiB, the index is copied, a
// record gives at least one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "msg_texts_trace.h"
#include "orvo_lib_decoder.h"

namespace {

const uint32_t kOptions[] = {0,
                             QUENTA_MSO_BASIC,
                             QUENTA_MSO_BS,
                             QUENTA_MSO_BSC,
                             QUENTA_MSO_BSCM,
                             QUENTA_MSO_BSCA,
                             QUENTA_MSO_BSCMA,
                             QUENTA_MSO_BSCAT,
                             QUENTA_MSO_BSCMAT,
                             0xFFFFFFFFu};

int32_t decodeOnce()
{
    static txtrace::Decoding d;
    const char* tmp = std::getenv("TMPDIR");
    if (!d.run(3000, tmp != nullptr && *tmp != '\0' ? tmp : "/tmp")) orvo_fuzz::fail("the decoding was refused");
    return quenta_get_num_msg();
}

void render(const quenta_msg_st& mb, uint32_t mso, uint32_t line)
{
    quenta_msg_str_st ms;
    const uint32_t lines = quenta_get_msg_str(&mb, static_cast<quenta_msg_str_option_et>(mso), line, &ms);
    if (lines < 1) orvo_fuzz::fail("a record without a line");
    if (ms.index != mb.index) orvo_fuzz::fail("index not copied");
    const mcd_char_t* const texts[] = {ms.time_a,      ms.time_r,  ms.ticks,        ms.opoint,  ms.origin,
                                       ms.operation,   ms.addr,    ms.data,         ms.trace_state,
                                       ms.symbol,      ms.symbol_offset, ms.comment, ms.stream_state,
                                       ms.cft,         ms.tdr_msg, ms.tdr_addr,     ms.tdr_len, ms.tdr_msg_head};
    for (const mcd_char_t* t : texts)
        if (t == nullptr || strnlen(t, 1u << 20) == (1u << 20)) orvo_fuzz::fail("row text missing or unbounded");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int32_t shown = decodeOnce();
    orvo_fuzz::Input in(data, size);
    const uint32_t mso = kOptions[in.u8() % 10];
    const uint8_t l = in.u8();
    const uint32_t line = (l & 0x80) != 0 ? (l & 0x7Fu) * 256u : l;
    const uint8_t flags = in.u8();
    quenta_msg_st mb;
    std::memset(&mb, 0, sizeof mb);
    std::memcpy(&mb, in.rest(), in.rest_size() < sizeof mb ? in.rest_size() : sizeof mb);
    if ((flags & 1) != 0 && shown > 0) mb.index %= static_cast<uint32_t>(shown);
    if ((flags & 2) != 0 && line != 0) render(mb, QUENTA_MSO_COMMENT, 0);
    render(mb, mso, line);
    return 0;
}
