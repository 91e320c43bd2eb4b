// TAB text export of the decoded messages: one line per listing line of each shown message,
// sixteen TAB-separated columns, optionally the raw view of the trace message behind the last
// line. Nothing inside the library calls it; it serves hosts and the tests.
#include <cstring>
#include <memory>
#include <new>

#include "mcds_hl_decoder_packaged.h"

size_t CMcdsHlDecoderPackaged::get_tab_str_buf_size() const
{
    return static_cast<size_t>(mHlDecoder->get_msg_str_multiline_max_num_lines()) * sizeof(mcds_hl_msg_str_st);
}

size_t CMcdsHlDecoderPackaged::get_tab_str(unsigned mi, char* str_buf, bool tdr_info)
{
    if (str_buf == nullptr) return 0;
    str_buf[0] = '\0';
    if (mi >= mNumHlMsg) return 0;
    const size_t size = get_tab_str_buf_size();
    const int32_t trigger = mHlDecoder->get_trace_marker()->mi_trigger_trace;
    const int index = trigger > 0 ? static_cast<int>(mi) - trigger : static_cast<int>(mi);

    mcds_hl_msg_str_st str;
    unsigned num_lines = 0;
    mHlDecoder->get_msg_str_multiline(mi, &str, &num_lines, nullptr);
    if (num_lines == 0) num_lines = 1;
    size_t pos = 0;
    char line[CMcdsHlDecoder::MSG_TAB_STR_SIZE];
    for (unsigned l = 0; l < num_lines; ++l) {
        unsigned n = 0;
        mHlDecoder->get_msg_str_multiline_line(mi, l, &str, &n);
        if (!tdr_info) str.cft_jlf_tmf[0] = '\0';
        const int len = CMcdsHlDecoder::print_msg_to_tab_str(line, index, &str, static_cast<int>(l) - static_cast<int>(num_lines) + 1);
        // A line with its line feed and the NUL always fits behind the lines before (the
        // buffer holds a record's size per line).
        if (pos + static_cast<size_t>(len) + 2 > size) break;
        std::memcpy(str_buf + pos, line, static_cast<size_t>(len));
        pos += static_cast<size_t>(len);
        str_buf[pos++] = '\n';
    }
    if (tdr_info && pos > 0) {
        mcds_tdr_msg_str_st tms;
        get_tdr_msg_str(mi, &tms);
        char tdr[MCDS_MSG_TAB_LINE_SIZE] = {};
        const int len = mHlDecoder->print_tdr_msg_to_tab_str(tdr, &tms);
        if (pos + static_cast<size_t>(len) + 2 <= size) {
            str_buf[pos - 1] = '\t';
            std::memcpy(str_buf + pos, tdr, static_cast<size_t>(len));
            pos += static_cast<size_t>(len);
            str_buf[pos++] = '\n';
        }
    }
    str_buf[pos] = '\0';
    return pos;
}

int CMcdsHlDecoderPackaged::save_tab_file(const char* tab_file_name, unsigned msg_start, unsigned max_num_msg,
                                          bool tdr_info)
{
    if (tab_file_name == nullptr || msg_start >= mNumHlMsg || (max_num_msg == 0 && msg_start != 0)) return -1;
    const uint64_t end64 = max_num_msg == 0 ? mNumHlMsg : static_cast<uint64_t>(msg_start) + max_num_msg;
    const unsigned end = end64 < mNumHlMsg ? static_cast<unsigned>(end64) : mNumHlMsg;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[get_tab_str_buf_size()]);
    if (!buf) return -1;
    FILE* fd = std::fopen(tab_file_name, "w");
    if (fd == nullptr) return -1;
    for (unsigned mi = msg_start; mi < end; ++mi) {
        get_tab_str(mi, buf.get(), tdr_info);
        std::fputs(buf.get(), fd);
    }
    const bool write_error = std::ferror(fd) != 0;
    const bool closed = std::fclose(fd) == 0;
    return write_error || !closed ? -1 : 0;
}
