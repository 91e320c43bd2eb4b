// Trace-block utilities: the input after nine control bytes is trace memory, taken
// both as a TDR stream and as blocks. The control bytes choose the device descriptor
// (or none), the trace source, the room of every output buffer and the first block
// counter. Each conversion writes into a buffer of exactly the room it is told.
// Laws: results stay within the three codes, counts within the buffers; a stream of
// source 0 or 1 converted into blocks from counter 0 with room for all of them splits
// back into the same stream (its cut last line padded with zeros).
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "mcds_control_internal.h"
#include "mcds_mtsc.h"

namespace {

constexpr uint32_t kMaxBlocks = 80;

void check_result(mtsc_ret_et r)
{
    if (r != MTSC_RET_OK && r != MTSC_RET_ADJUSTED && r != MTSC_RET_REFUSED) orvo_fuzz::fail("result outside the set");
}

void convert_and_split_back(const mcds_device_des_t* des, uint8_t source, const uint8_t* tdr, uint32_t tdr_bytes,
                            uint32_t room_blocks, uint32_t room_extra, uint16_t first_cnt)
{
    const uint32_t mtsc_bytes = room_blocks * MTSC_BLOCK_BYTES + room_extra;
    std::vector<uint8_t> mtsc(mtsc_bytes);
    uint16_t cnt = first_cnt;
    const mtsc_ret_et r = mtscutils_convert_tdr_to_mtsc(des, source, tdr, tdr_bytes, mtsc.data(), mtsc_bytes, &cnt);
    check_result(r);
    if (r == MTSC_RET_REFUSED) {
        if (cnt != first_cnt) orvo_fuzz::fail("refused conversion moved the counter");
        return;
    }
    const uint32_t written = uint16_t(cnt - first_cnt);
    if (written > room_blocks) orvo_fuzz::fail("more blocks written than there is room for");

    const uint32_t all = mtscutils_calc_num_mtsc(tdr_bytes);
    if (first_cnt != 0 || written != all || source > 1) return;
    const uint32_t padded = (tdr_bytes + MTSC_LINE_BYTES - 1) / MTSC_LINE_BYTES * MTSC_LINE_BYTES;
    std::vector<uint8_t> back(padded + 1, 0xA5);
    mtsc_info_st info;
    (void)mtscutils_split_to_tdr(mtsc.data(), written, &info, source == 0 ? back.data() : nullptr,
                                 uint32_t(back.size()), source == 1 ? back.data() : nullptr, uint32_t(back.size()));
    if (info.num_line_trace[source] * MTSC_LINE_BYTES != padded) orvo_fuzz::fail("split lost or added lines");
    if (tdr_bytes != 0 && std::memcmp(back.data(), tdr, tdr_bytes) != 0) orvo_fuzz::fail("split changed the stream");
    for (uint32_t i = tdr_bytes; i < padded; ++i)
        if (back[i] != 0) orvo_fuzz::fail("cut line not padded with zeros");
}

void blocks(const uint8_t* data, size_t size, uint32_t tdr0_room, uint32_t tdr1_room)
{
    const uint32_t num = uint32_t(size / MTSC_BLOCK_BYTES);
    const std::vector<uint8_t> mtsc(data, data + size_t(num) * MTSC_BLOCK_BYTES);

    uint32_t found = 0xFFFFFFFFu;
    const bool circular = mtscutils_check_if_circular(mtsc.data(), num, &found);
    if (found > num) orvo_fuzz::fail("more blocks found than given");
    if (circular && found != num) orvo_fuzz::fail("a wrapped buffer must have all blocks valid");

    std::vector<uint8_t> fifo(mtsc.size());
    check_result(mtscutils_rearrange_from_circular_to_fifo(mtsc.data(), fifo.data(), num));

    std::vector<uint8_t> tdr0(tdr0_room), tdr1(tdr1_room);
    mtsc_info_st info;
    check_result(mtscutils_split_to_tdr(mtsc.data(), num, &info, tdr0.data(), tdr0_room, tdr1.data(), tdr1_room));
    if (info.num_mtsc != num) orvo_fuzz::fail("split counted other blocks");
    check_result(mtscutils_split_to_tdr(fifo.data(), num, &info, nullptr, 0, nullptr, 0));
}

void circular(const mcds_device_des_t* des, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> tdr(data, data + size);
    uint32_t n = uint32_t(size);
    check_result(mtscutils_convert_tdr_circular_to_tdr_fifo(des, tdr.data(), &n));
    if (n > size) orvo_fuzz::fail("circular conversion grew the trace");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvo_fuzz::Input in(data, size);
    const uint8_t dev = in.u8();
    const uint8_t source = in.u8() % 5;  // 0 to 3, and 4 (out of range)
    const uint32_t room_blocks = in.u8() % kMaxBlocks;
    const uint32_t room_extra = uint32_t(in.u8()) * 4;
    const uint8_t counter_given = in.u8();
    const uint16_t counter = in.u16();
    const uint16_t first_cnt = counter_given % 4 == 0 ? counter : 0;
    const uint32_t tdr0_room = uint32_t(in.u8()) * 64 + (dev & 0x1F);
    const uint32_t tdr1_room = uint32_t(in.u8()) * 64;
    const mcds_device_des_t* des = dev % (mdd_all_num + 1) == mdd_all_num ? nullptr : mdd_all[dev % (mdd_all_num + 1)];

    const uint8_t* trace = in.rest();
    const uint32_t trace_bytes = uint32_t(in.rest_size());
    const std::vector<uint8_t> tdr(trace, trace + trace_bytes);

    convert_and_split_back(des, source, tdr.data(), trace_bytes, room_blocks, room_extra, first_cnt);
    blocks(trace, trace_bytes, tdr0_room, tdr1_room);
    circular(des, trace, trace_bytes);
    return 0;
}
