// Writes the seed corpus (and the generated dictionaries) of every fuzz target:
//   fuzz_make_seeds <root>    ->  <root>/<target>/<seed>, <root>/<target>.dict
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "seed_writer.h"

namespace seeds {

SeedWriter::SeedWriter(const std::filesystem::path& root, const std::string& target)
    : m_root(root), m_dir(root / target), m_target(target)
{
    // Removing the folder first means a rerun leaves only the seeds written now, never stale files
    // from an earlier run.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
}

void SeedWriter::add(const std::string& name, const Bytes& control, const Bytes& body)
{
    std::ofstream out(m_dir / name, std::ios::binary);
    // The control bytes come first because every target reads them before the body.
    const Bytes all = concat(control, body);
    out.write(reinterpret_cast<const char*>(all.data()), static_cast<std::streamsize>(all.size()));
    // A failed open or write leaves the stream failed, so the throw covers both; m_count counts
    // only seeds that were written.
    if (!out) throw std::runtime_error("cannot write seed " + (m_dir / name).string());
    ++m_count;
}

void SeedWriter::add(const std::string& name, const Bytes& control, const std::string& text)
{
    // The text's bytes are taken as they are, without a terminating zero.
    add(name, control, Bytes(text.begin(), text.end()));
}

void SeedWriter::dictionary(const std::vector<std::string>& words)
{
    std::ofstream out(m_root / (m_target + ".dict"));
    for (const std::string& w : words) {
        out << '"';
        for (unsigned char c : w) {
            // Each word is written as one quoted dictionary line: quote and backslash get a
            // backslash, and bytes outside printable ASCII become \xHH, e.g. a tab (0x09) becomes
            // \x09.
            if (c == '"' || c == '\\') {
                out << '\\' << c;
            } else if (c < 0x20 || c >= 0x7F) {
                char hex[5];
                // Four characters plus the terminator fill hex exactly.
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out << hex;
            } else {
                out << c;
            }
        }
        out << "\"\n";
    }
}

Bytes concat(const Bytes& a, const Bytes& b)
{
    Bytes r = a;
    r.insert(r.end(), b.begin(), b.end());
    return r;
}

Bytes le32(uint32_t v)
{
    // Least significant byte first: 0x12345678 gives 78 56 34 12.
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

}  // namespace seeds

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed root>\n", argv[0]);
        // Exit code 2 marks a wrong call, apart from the exceptions the writers throw.
        return 2;
    }
    const std::filesystem::path root = argv[1];
    seeds::elf_loader_seeds(root);
    seeds::instr_decoder_seeds(root);
    seeds::raw_file_reader_seeds(root);
    seeds::trace_blocks_seeds(root);
    seeds::msg_decoder_seeds(root);
    seeds::config_record_seeds(root);
    seeds::json_loader_seeds(root);
    seeds::config_roundtrip_seeds(root);
    seeds::comparator_texts_seeds(root);
    seeds::quenta_decode_seeds(root);
    seeds::mcds_file_seeds(root);
    seeds::msg_str_seeds(root);
    seeds::mcds_roundtrip_seeds(root);
    return 0;
}
