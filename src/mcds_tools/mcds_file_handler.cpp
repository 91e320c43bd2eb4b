#include "mcds_file_handler.h"

#include <cerrno>
#include <cstring>

namespace {

// A bounded copy; a null name is stored empty.
void copyName(char* to, const char* from)
{
    std::snprintf(to, CMcdsFileHandler::MFH_FILE_NAME_LEN, "%s", from != nullptr ? from : "");
}

}  // namespace

int CMcdsFileHandler::open_mcds_record_file(const char* file_name)
{
    // What is open is written out before the new file is created: a new file of the same name
    // starts empty, and the old stream, closed behind it, has nothing left to write there.
    if (mRecordFile != nullptr) std::fflush(mRecordFile);
    errno = 0;
    FILE* created = file_name != nullptr ? std::fopen(file_name, "wb+") : nullptr;
    if (created == nullptr && file_name != nullptr && errno == ENOMEM) {
        // No memory for the stream: the call changes nothing, the file open before stays.
        std::snprintf(mErrStr, sizeof mErrStr, "%s", "Not enough memory");
        return -1;
    }
    close_mcds_file();
    mRecordFile = created;
    if (mRecordFile == nullptr) {
        std::snprintf(mErrStr, sizeof mErrStr, "%s", "Could not open .mcds file");
        return -1;
    }
    copyName(mRecordFileName, file_name);
    return 0;
}

void CMcdsFileHandler::set_mcds_view_file(const char* file_name)
{
    close_mcds_file();
    copyName(mViewFileName, file_name);
}

void CMcdsFileHandler::close_mcds_file()
{
    if (mRecordFile != nullptr) std::fclose(mRecordFile);
    mRecordFile = nullptr;
    mRecordFileName[0] = '\0';
    mViewFileName[0] = '\0';
}

void CMcdsFileHandler::flush_mcds_record_file()
{
    if (mRecordFile != nullptr && mViewFileName[0] == '\0') std::fflush(mRecordFile);
}

const char* CMcdsFileHandler::get_mcds_file_name() const
{
    return mViewFileName[0] != '\0' ? mViewFileName : mRecordFileName;
}

void CMcdsFileHandler::set_mcdsc_file_name(const char* file_name) { copyName(mConfigFileName, file_name); }
