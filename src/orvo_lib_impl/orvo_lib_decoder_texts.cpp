// Decoder library: the texts of a message record (one row of a trace listing).
#include "orvo_lib_decoder.h"

#include "orvo_lib_decoder_internal.h"

namespace {
// The messages before an OLDA print write, by shown index.
CMgmsMsgHistoryOf<CMcdsHlDecoderPackaged, quenta_msg_st> MgmsHistory(Mhd);
}  // namespace

// Over the packaged decoder, the device model and the OLDA commentator (it keeps their
// addresses only: the order of construction does not matter).
CMgmsMsgStr MgmsMsgStr(&Mhd, &Mdm, &MgmsOlda, &MgmsHistory);

ORVO_API uint32_t quenta_get_msg_str(const quenta_msg_st* mb, quenta_msg_str_option_et mso, uint32_t line,
                                     quenta_msg_str_st* ms)
{
    // The host's record and output are required; nothing is written without them.
    if (mb == nullptr || ms == nullptr) return 0;
    // A row that runs out of memory writes nothing either; the error text, which rows leave
    // as it was otherwise, says why.
    quenta_msg_str_st row;
    uint32_t lines = 0;
    try {
        Mhd.start();
        lines = MgmsMsgStr.get_msg_str(mb, mso, line, &row);
    } catch (...) {
        QuentaErrorStr = TXT_NO_MEMORY;
        return 0;
    }
    *ms = row;
    return lines;
}
