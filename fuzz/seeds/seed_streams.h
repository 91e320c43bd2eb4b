// Trace of the test encoder and the test block writer for the seeds of the decoding targets.
#pragma once

#include "seed_writer.h"
#include "tdr_encoder.h"
#include "trace_block_writer.h"

namespace seeds {

// A random stream of a generation; without error messages of the trace units when asked
// (the analysis counts them as errors).
inline Bytes streamOf(tdrenc::Gen gen, uint32_t seed, int elements, bool end_of_trace, bool error_messages = true)
{
    tdrenc::Generator g(gen, seed);
    g.allow_error_messages = error_messages;
    tdrenc::Stream s;
    g.random_stream(s, elements, end_of_trace);
    return s.bytes();
}

// Blocks of one or two streams (MCDS instances).
inline Bytes blocksOf(const Bytes& s0, const Bytes* s1)
{
    blockw::Writer w;
    w.streams(s0, s1, 3);
    return w.out;
}

}  // namespace seeds
