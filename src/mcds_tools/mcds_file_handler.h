// Names and stream of the trace record file a tool records into (or views), and of the
// configuration file that goes with it. A helper for host-side tools; nothing in the library
// creates one. Names are kept as copies cut to MFH_FILE_NAME_LEN - 1 characters.
//
// libquenta exports this class (its members defined out of line, by their C++ names; see
// cmake/quenta.map): the one exception to the flat C functions the libraries export. Members
// defined here are compiled by the host itself.
#pragma once

#include <cstdio>

class __attribute__((visibility("default"))) CMcdsFileHandler {
public:
    static constexpr size_t MFH_FILE_NAME_LEN = 1024;
    static constexpr size_t ERR_STR_LEN = 256;

    CMcdsFileHandler() = default;
    ~CMcdsFileHandler() { close_mcds_file(); }
    CMcdsFileHandler(const CMcdsFileHandler&) = delete;
    CMcdsFileHandler& operator=(const CMcdsFileHandler&) = delete;

    // Closes what is open and creates the record file ("wb+"): 0, or -1 with the error text.
    // Without memory for the stream it answers -1 with "Not enough memory" and changes nothing.
    int open_mcds_record_file(const char* file_name);
    // Closes what is open; the file becomes the one viewed.
    void set_mcds_view_file(const char* file_name);
    // Closes the record file and forgets both names.
    void close_mcds_file();
    // Flushes the record file (nothing while none is open or a file is viewed).
    void flush_mcds_record_file();
    // The viewed file's name when one is set, else the record file's.
    const char* get_mcds_file_name() const;
    void set_mcdsc_file_name(const char* file_name);
    const char* get_mcdsc_file_name() const { return mConfigFileName; }
    const char* get_error() const { return mErrStr; }
    FILE* get_mcds_record_file() const { return mRecordFile; }

private:
    char mErrStr[ERR_STR_LEN] = {};
    char mConfigFileName[MFH_FILE_NAME_LEN] = {};
    char mRecordFileName[MFH_FILE_NAME_LEN] = {};
    char mViewFileName[MFH_FILE_NAME_LEN] = {};
    FILE* mRecordFile = nullptr;
};
