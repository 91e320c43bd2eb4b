// Feeds arbitrary bytes as a ".mcds" trace record file to the packaged decoder's loader, which
// sets the file's configuration up, reads its symbols and code and decodes its trace.
//
// Control byte:
//   [0] bit 0: the file written back is text (else binary); bit 1: with symbols and code;
//       bits 3..2: the time zone (UTC, and three with daylight saving: orvo_fuzz::ZONES)
// The rest is the file.
//
// Laws: the loader answers 0 or -1 to -4, with a text for every failure; a loaded file holds
// at most 20 MiB of trace and shows no more messages than it decoded. A loaded file written
// back loads again to the same messages, and written back once more gives the same head lines
// (the clock and the recording time among them) and the same symbols, code and trace
// sections. A file whose configuration gives no register sequence (a register line the
// sequence refuses, such as a FIFOBOT other than 0) loads, but its save is refused with a text.
#include <stdio.h>
#include <stdlib.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "mcds_file_io_mcr.h"
#include "orvo_lib_decoder_internal.h"

namespace {

int load(const void* bytes, size_t size, const char** alert)
{
    // fmemopen wants a buffer of at least one byte: an empty file reads as a NUL byte.
    static const char empty = 0;
    FILE* f = fmemopen(const_cast<void*>(size != 0 ? bytes : &empty), size != 0 ? size : 1, "rb");
    if (f == nullptr) return 1;
    *alert = nullptr;
    const int r = Mhd.mcds_file_load(f, alert);
    fclose(f);
    return r;
}

std::string save(bool ascii, bool symbols_and_code)
{
    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    if (f == nullptr) return std::string();
    const char* alert = nullptr;
    if (Mhd.mcds_file_save(f, symbols_and_code, ascii, &alert) != 0) orvo_fuzz::fail("a loaded file could not be saved");
    fclose(f);
    std::string s(buf, len);
    free(buf);
    return s;
}

// Whether the loaded configuration gives the register sequence a file's head is written from.
bool givesSequence()
{
    const auto seq = std::make_unique<mfio_reg_sequence_st>();
    return Mcr != nullptr && mfio_get_config_reg_sequence(Mcr, ORVO_CRSV_NO_FRILLS, seq.get());
}

std::vector<uint8_t> llMessages()
{
    const CMcdsHlDecoder* d = Mhd.get_hl_decoder();
    std::vector<uint8_t> v;
    for (uint32_t m = 0; m < d->get_num_ll_msg(); ++m) {
        const auto* p = reinterpret_cast<const uint8_t*>(d->get_ll_msg(m));
        v.insert(v.end(), p, p + sizeof(mcds_msg_st));
    }
    return v;
}

// The head lines before the configuration block: device, tool, clock, recording time.
std::string head(const std::string& file) { return file.substr(0, file.find("START_OF_MCDS_CONFIG\n")); }

// What follows the configuration block (its first empty line): symbols, code and trace. The
// configuration is the one the model's NO_FRILLS sequence gives, which may leave registers of
// a configuration read from a file out.
std::string sections(const std::string& file)
{
    const size_t config = file.find("START_OF_MCDS_CONFIG\n");
    const size_t end = file.find("\n\n", config == std::string::npos ? 0 : config);
    return end == std::string::npos ? file : file.substr(end);
}

void checkLoaded(int r, const char* alert)
{
    if (r > 0 || r < -4) orvo_fuzz::fail("result outside 0 to -4");
    if (r != 0) {
        if (alert == nullptr || strnlen(alert, 4096) == 4096) orvo_fuzz::fail("failure without a text");
        return;
    }
    if (Mhd.get_trace_data_num_bytes_effective() > 20u * 1024 * 1024) orvo_fuzz::fail("more than 20 MiB of trace");
    if (Mhd.get_num_msg() > Mhd.get_num_ll_msg()) orvo_fuzz::fail("more shown than decoded messages");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvo_fuzz::Input in(data, size);
    const uint8_t control = in.u8();
    const bool ascii = (control & 1) != 0;
    const bool symbols_and_code = (control & 2) != 0;
    orvo_fuzz::use_zone(control >> 2);

    const char* alert = nullptr;
    const int r = load(in.rest(), in.rest_size(), &alert);
    checkLoaded(r, alert);
    if (r != 0 || Mhd.get_trace_data_num_bytes_effective() == 0) return 0;

    if (!givesSequence()) {
        FILE* f = fopen("/dev/null", "w");
        if (f == nullptr) return 0;
        alert = nullptr;
        const int refused = Mhd.mcds_file_save(f, symbols_and_code, ascii, &alert);
        fclose(f);
        if (refused == 0 || alert == nullptr) orvo_fuzz::fail("a configuration without a sequence was saved");
        return 0;
    }
    const std::vector<uint8_t> messages = llMessages();
    const std::string once = save(ascii, symbols_and_code);
    const int r1 = load(once.data(), once.size(), &alert);
    if (r1 != 0) orvo_fuzz::fail("a saved file does not load again");
    if (llMessages() != messages) orvo_fuzz::fail("a saved file decodes to other messages");
    const std::string twice = save(ascii, symbols_and_code);
    if (head(twice) != head(once)) orvo_fuzz::fail("saving a reloaded file gives another head");
    if (sections(twice) != sections(once)) orvo_fuzz::fail("saving a reloaded file gives other sections");
    return 0;
}
