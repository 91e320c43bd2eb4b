// Seeds of the row-text target: the records of shown messages of the generated program's
// decoding, each with a few choices of column groups and comment lines.
#include <cstdlib>
#include <stdexcept>

#include "msg_texts_trace.h"
#include "seed_writer.h"

namespace seeds {

void msg_str_seeds(const std::filesystem::path& root)
{
    SeedWriter s(root, "fuzz_msg_str");
    txtrace::Decoding d;
    const char* tmp = std::getenv("TMPDIR");
    if (!d.run(3000, tmp != nullptr && *tmp != '\0' ? tmp : "/tmp")) throw std::runtime_error("seed decoding refused");
    const int32_t num = quenta_get_num_msg();
    const int32_t step = num / 24 > 0 ? num / 24 : 1;
    unsigned k = 0;
    for (int32_t mi = 0; mi < num; mi += step, ++k) {
        quenta_msg_st mb;
        if (quenta_get_msg(mi, &mb) != mi) throw std::runtime_error("seed record missing");
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&mb);
        // BSCMAT; BSC; BSCM from comment line 1 after the listing was built at line 0.
        const Bytes control = {static_cast<uint8_t>(k % 3 == 0 ? 8 : k % 3 == 1 ? 3 : 4),
                               static_cast<uint8_t>(k % 3 == 2 ? 1 : 0), static_cast<uint8_t>(k % 3 == 2 ? 3 : 1)};
        s.add("msg_" + std::to_string(mi), control, Bytes(b, b + sizeof mb));
    }
}

}  // namespace seeds
