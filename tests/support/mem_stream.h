// What a writer of FILE streams puts into a stream, as a string (an in-memory stream).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvo_test {

template <class Write>
std::string written(Write write)
{
    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    if (f == nullptr) return std::string();
    write(f);
    std::fclose(f);
    std::string s(buf, len);
    std::free(buf);
    return s;
}

}  // namespace orvo_test
