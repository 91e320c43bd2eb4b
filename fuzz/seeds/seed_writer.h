// Seed corpora of the fuzz targets, made by the project's own writers: one folder per
// target below a root, one file per seed. Every target's seeds start with the control
// bytes its LLVMFuzzerTestOneInput reads first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace seeds {

using Bytes = std::vector<uint8_t>;

class SeedWriter {
public:
    // Empties (or makes) the target's folder below root.
    SeedWriter(const std::filesystem::path& root, const std::string& target);

    void add(const std::string& name, const Bytes& control, const Bytes& body);
    void add(const std::string& name, const Bytes& control, const std::string& text);
    // A dictionary of the target, beside its folder (root/<target>.dict).
    void dictionary(const std::vector<std::string>& words);
    size_t count() const { return m_count; }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_dir;
    std::string m_target;
    size_t m_count = 0;
};

Bytes concat(const Bytes& a, const Bytes& b);
Bytes le32(uint32_t v);

// One function per target (or group of targets over the same kind of input).
void elf_loader_seeds(const std::filesystem::path& root);
void instr_decoder_seeds(const std::filesystem::path& root);
void raw_file_reader_seeds(const std::filesystem::path& root);
void trace_blocks_seeds(const std::filesystem::path& root);
void msg_decoder_seeds(const std::filesystem::path& root);
void config_record_seeds(const std::filesystem::path& root);
void json_loader_seeds(const std::filesystem::path& root);
void config_roundtrip_seeds(const std::filesystem::path& root);
void comparator_texts_seeds(const std::filesystem::path& root);
void quenta_decode_seeds(const std::filesystem::path& root);
void mcds_file_seeds(const std::filesystem::path& root);
void msg_str_seeds(const std::filesystem::path& root);
void mcds_roundtrip_seeds(const std::filesystem::path& root);

}  // namespace seeds
