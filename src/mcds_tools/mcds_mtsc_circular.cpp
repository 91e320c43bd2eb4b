/*
 * Circular TDR trace into oldest-first order, with the fast message finder.
 */
#include <algorithm>

#include "mcds_decoder_fast.h"
#include "mcds_mtsc.h"

namespace {

constexpr uint32_t MTSC_NO_POSITION = 0xFFFFFFFFu;

}  // namespace

mtsc_ret_et mtscutils_convert_tdr_circular_to_tdr_fifo(const mcds_device_des_t* device_des, uint8_t* tdr,
                                                       uint32_t* tdr_bytes)
{
    if (device_des == nullptr || tdr_bytes == nullptr || (tdr == nullptr && *tdr_bytes > 0))
        return MTSC_RET_REFUSED;
    /* The finder knows the stream syntax of the parts of the first three
       generations only (not RC1, not the generic device codes). */
    const mkdt_aurix_gen_t gen = mkdt_check_aurix_generation(device_des->device_type);
    if (gen != MKDT_A1G && gen != MKDT_A2G && gen != MKDT_A3G) return MTSC_RET_REFUSED;

    const uint32_t para = mcds_get_paragraph_size(device_des->mcds_version);
    const uint32_t num_para = *tdr_bytes / para;
    mtsc_ret_et ret = MTSC_RET_OK;
    if (*tdr_bytes % para != 0) {
        /* Only whole paragraphs can be put in order: the cut one is dropped. */
        *tdr_bytes = num_para * para;
        ret = MTSC_RET_ADJUSTED;
    }
    if (num_para == 0) return ret;
    const uint32_t len = num_para * para;

    CMcdsDecoderFast finder;
    finder.init(device_des->device_type);

    uint32_t eot = MTSC_NO_POSITION;
    if (finder.find_msg_endoftrace(tdr, len, &eot)) {
        const uint32_t eot_para = eot / para;
        if (eot_para == num_para - 1) return ret;
        /* Trace behind the paragraph of the end-of-trace message is older
           trace of a wrapped buffer, unless it ends or breaks itself. */
        const uint32_t later = (eot_para + 1) * para;
        uint32_t pos = MTSC_NO_POSITION;
        uint32_t err = MTSC_NO_POSITION;
        const bool later_eot = finder.find_msg_endoftrace(tdr + later, len - later, &pos);
        finder.get_decoding_error_position(&err);
        if (later_eot || err != MTSC_NO_POSITION) {
            *tdr_bytes = later;
            return ret;
        }
        std::rotate(tdr, tdr + later, tdr + len);
        return ret;
    }

    uint32_t err = MTSC_NO_POSITION;
    finder.get_decoding_error_position(&err);
    if (err != MTSC_NO_POSITION && err < len) *tdr_bytes = (err / para + 1) * para;
    return ret;
}
