// ELF loader: the input is the ELF file (written to an in-memory file and loaded by
// name, as a host's file is). A loaded file is then asked every lookup, with
// addresses and names taken from the input itself: its aligned words (addresses,
// sizes and symbol values all stand there) and its runs of printable characters
// (string-table names). Laws: a refused file leaves the loader empty; names are
// terminated; a code pointer has as many readable bytes as it claims.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "elf_loader.h"
#include "fuzz_input.h"
#include "memory_file.h"

namespace {

constexpr size_t kMaxAddresses = 256;  // two per word
constexpr size_t kMaxNames = 64;

std::vector<uint32_t> addresses_of(const uint8_t* data, size_t size)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 4 <= size && out.size() < kMaxAddresses; i += 4) {
        const uint32_t w = data[i] | data[i + 1] << 8 | data[i + 2] << 16 | static_cast<uint32_t>(data[i + 3]) << 24;
        out.push_back(w);
        out.push_back(w + 1);  // inside the object that starts there, or just behind it
    }
    out.push_back(0);
    out.push_back(0xFFFFFFFFu);
    return out;
}

std::vector<std::string> names_of(const uint8_t* data, size_t size)
{
    std::vector<std::string> out;
    std::string run;
    for (size_t i = 0; i <= size && out.size() < kMaxNames; ++i) {
        if (i < size && std::isprint(data[i])) {
            run.push_back(static_cast<char>(data[i]));
        } else if (!run.empty()) {
            out.push_back(run);
            run.clear();
        }
    }
    out.push_back("");
    return out;
}

void check_name(const char* name)
{
    if (name == nullptr) orvo_fuzz::fail("found symbol without a name");
    if (strnlen(name, ElfLoader::MAX_SYMBOL_NAME + 1) > ElfLoader::MAX_SYMBOL_NAME)
        orvo_fuzz::fail("symbol name longer than the cut");
}

// Touches every byte a code pointer claims, so that the address sanitizer sees a short image.
void check_code(const uint8_t* p, uint32_t left)
{
    if (p == nullptr) {
        if (left != 0) orvo_fuzz::fail("bytes left without code");
        return;
    }
    volatile uint8_t sink = 0;
    const uint32_t step = left > 4096 ? left / 64 : 1;
    for (uint32_t i = 0; i < left; i += step) sink = sink + p[i];
    if (left != 0) sink = sink + p[left - 1];
}

// Every lookup; answers the number of symbols found.
size_t lookups(ElfLoader& elf, const std::vector<uint32_t>& addresses, const std::vector<std::string>& names)
{
    size_t found = 0;
    for (uint32_t a : addresses) {
        char* name = nullptr;
        uint32_t base = 0, size = 0;
        if (elf.get_function_name(a, &name, &base, &size)) {
            check_name(name);
            ++found;
        }
        if (elf.get_data_name(a, &name, &base, &size)) {
            check_name(name);
            ++found;
        }
        uint32_t left = 0;
        check_code(elf.get_data_ptr_from_address(a, &left), left);
        (void)elf.get_data_ptr_from_address(a);
        (void)elf.get_segment_from_address(a);
    }
    for (const std::string& n : names) {
        uint32_t address = 0, size = 0;
        found += elf.get_function_address(n.c_str(), &address, &size);
        found += elf.get_data_address(n.c_str(), &address, &size);
    }
    const uint32_t num = elf.get_num_segments();
    for (uint32_t s = 0; s <= num + 1; ++s) {
        (void)elf.get_segment_size(s);
        (void)elf.get_segment_addr(s);
        (void)elf.get_segment_type_is_exe(s);
        const uint8_t* p = elf.get_segment_data_ptr(s);
        if (p != nullptr && s < num) check_code(p, elf.get_segment_size(s));
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path;
    if (!orvo_fuzz::write_memory_file(data, size, &path)) return 0;

    ElfLoader elf;
    elf.set_filename(path.c_str());
    char error[ElfLoader::ERROR_TEXT_SIZE];
    const bool ok = elf.load_elf_file(error);
    if (strnlen(error, sizeof error) == sizeof error) orvo_fuzz::fail("error text not terminated");
    if (!ok) {
        if (error[0] == '\0') orvo_fuzz::fail("refused without a text");
        if (elf.get_num_segments() != 0) orvo_fuzz::fail("refused file left segments");
    }

    const std::vector<uint32_t> addresses = addresses_of(data, size);
    const std::vector<std::string> names = names_of(data, size);
    size_t found = lookups(elf, addresses, names);
    elf.use_physical_address(false);
    found += lookups(elf, addresses, names);
    if (!ok && found != 0) orvo_fuzz::fail("a refused file answered a lookup");
    elf.destroy_elf_tables();
    if (lookups(elf, addresses, names) != 0) orvo_fuzz::fail("lookup answered after the tables were released");
    return 0;
}
