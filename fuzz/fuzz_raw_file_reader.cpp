// Raw trace file reader: the input after three control bytes is the dump file. The
// first byte chooses the entry (the reader that recognises the layout itself, or one
// of the per-layout readers over the lines of the same file) and whether the reader
// grows its buffer, the second the size of the trace buffer, the third where in the file the dump begins. Laws: nothing is
// stored beyond the buffer, the count of stored bytes never exceeds it, and a refused
// dump names one of its lines with a text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "mcds_file_io_lines.h"
#include "mcds_raw_file_reader.h"

namespace {

// Buffer sizes around the line sizes of the layouts (2, 16 and 32 bytes a line).
constexpr uint32_t kBufferSizes[] = {0, 1, 2, 15, 16, 17, 31, 32, 33, 1000, 1024, 4096, 8192, 65536};

uint32_t read_with(uint8_t entry, FILE* f, const std::vector<char>& file, mrfr_out_st* out, uint32_t* start,
                   mrfr_fault_st* fault, mrfr_result_et* result)
{
    CMfioLineReader lines(f, MFIO_MAX_SECTION_LINE, 7);
    switch (entry % 8) {
    case 0: *result = mcds_raw_file_reader(f, 7, out, start, fault); break;
    case 1: *result = mrfr_read_ASCII_STD(lines, out, start, fault); break;
    case 2: *result = mrfr_read_ASCII_KVX_SIM0(lines, out, start, fault); break;
    case 3: *result = mrfr_read_ASCII_KVX_SIM1(lines, out, start, fault); break;
    case 4: *result = mrfr_read_ASCII_PLS(lines, out, start, fault); break;
    case 5: *result = mrfr_read_ASCII_LAU(lines, MRFR_TFT_ASCII_LAU_4W, out, start, fault); break;
    case 6: *result = mrfr_read_ASCII_LAU(lines, MRFR_TFT_ASCII_LAU_8W, out, start, fault); break;
    default: {
        size_t begin = 0;
        (void)mrfr_get_file_type(file.data(), file.size(), &begin);
        if (begin > file.size()) orvo_fuzz::fail("the reader begins behind the dump");
        *result = mcds_raw_file_reader(f, 7, out, start, fault);
        break;
    }
    }
    return out->size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvo_fuzz::Input in(data, size);
    const uint8_t entry = in.u8();
    const uint32_t n_bytes = kBufferSizes[in.u8() % (sizeof kBufferSizes / sizeof kBufferSizes[0])];
    const uint8_t skip = in.u8();

    // The stream reads a copy of exactly the file's bytes.
    std::vector<char> file(in.rest(), in.rest() + in.rest_size());
    char empty = 0;
    FILE* f = fmemopen(file.empty() ? &empty : file.data(), file.size(), "r");
    if (f == nullptr) return 0;
    if (skip < file.size()) (void)fseek(f, skip, SEEK_SET);

    // A buffer of exactly n_bytes (an overrun shows under the address sanitizer), or, with the
    // control byte's top bit, one the reader grows.
    const bool grow = (entry & 0x80) != 0;
    mrfr_out_st out = {grow || n_bytes == 0 ? nullptr : static_cast<uint8_t*>(malloc(n_bytes)), 0, grow ? 0 : n_bytes,
                       n_bytes};
    uint32_t start = 0;
    mrfr_fault_st fault = {nullptr, 0};
    mrfr_result_et result = MRFR_RESULT_OK;
    const uint32_t n_ok = read_with(entry, f, file, &out, &start, &fault, &result);
    free(out.data);
    if (n_ok > n_bytes || n_ok > out.capacity) orvo_fuzz::fail("more bytes stored than the buffer holds");
    if (result == MRFR_RESULT_REFUSED && (fault.what == nullptr || fault.line < 7))
        orvo_fuzz::fail("a refused dump names no line of its own");
    fclose(f);
    return 0;
}
