// Whole files as bytes for the tests (and bytes as hexadecimal text, hex_bytes.h), and folders
// of a test's own that show what a call left in them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "hex_bytes.h"

namespace orvo_test {

// The file's bytes; empty when it cannot be read.
inline std::string readFile(const std::string& path)
{
    std::string s;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

// Writes the bytes as the whole file; a file that cannot be written fails the test.
inline void writeFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        ADD_FAILURE() << "cannot write " << path;
        return;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The names in a folder, sorted (hidden ones too); empty when it cannot be read.
inline std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A new empty folder in the test folder, removed with all it holds at the end of its scope.
class ScratchFolder {
public:
    // In the tests' folder, or in the folder `base`.
    explicit ScratchFolder(const std::string& name, const std::string& base = ORVO_TEST_TMP_DIR)
        : path_(base + "/" + std::to_string(::getpid()) + "_" + name)
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        if (!std::filesystem::create_directories(path_, ec)) ADD_FAILURE() << "cannot make " << path_;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> entries() const { return folderEntries(path_); }

private:
    std::string path_;
};

}  // namespace orvo_test
