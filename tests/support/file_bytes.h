// Whole files as bytes for the tests (and bytes as hexadecimal text, hex_bytes.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

}  // namespace orvo_test
