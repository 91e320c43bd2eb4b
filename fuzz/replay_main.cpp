// Replay program of a fuzz target: passes every file named on the command line (the
// files of a folder, in name order) to LLVMFuzzerTestOneInput once. Built with any
// compiler, it runs the seed corpus as a regression test. Each input is named before
// it runs, so that the last name printed is the one that stopped the process.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::string> inputs_of(const std::filesystem::path& arg)
{
    std::vector<std::string> files;
    if (std::filesystem::is_directory(arg)) {
        for (const auto& e : std::filesystem::directory_iterator(arg))
            if (e.is_regular_file()) files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(arg.string());
    }
    return files;
}

}  // namespace

int main(int argc, char** argv)
{
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::string& name : inputs_of(argv[i])) {
            std::ifstream in(name, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", name.c_str());
                return 1;
            }
            // Built from a range of known length: the buffer is exactly the input, so
            // that a read past its end is seen by the address sanitizer.
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            const std::vector<uint8_t> bytes(text.begin(), text.end());
            std::printf("%s\n", name.c_str());
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++count;
        }
    }
    if (count == 0) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    std::printf("%zu inputs replayed\n", count);
    return 0;
}
