// The reader of text lines shared by every file reader of both libraries.
#include "mcds_file_io_lines.h"

#include <cstdlib>
#include <cstring>

const char* const MFIO_TXT_LINE_NUL = "NUL byte";
const char* const MFIO_TXT_LINE_CR = "Carriage return without line feed";
const char* const MFIO_TXT_LINE_TOO_LONG = "Line too long";

namespace {
constexpr size_t FIRST_CAPACITY = 256;
constexpr unsigned char BOM[3] = {0xEF, 0xBB, 0xBF};
}  // namespace

CMfioLineReader::CMfioLineReader(FILE* f, size_t max_line, uint32_t first_line)
    : CMfioLineReader(nullptr, 0, f, max_line, first_line)
{
}

CMfioLineReader::CMfioLineReader(const char* data, size_t size, FILE* f, size_t max_line, uint32_t first_line)
    : mFile(f), mMax(max_line), mBuf(mEmpty), mNumber(first_line > 0 ? first_line - 1 : 0), mFirst(first_line == 1)
{
    if (data != nullptr && size > 0) {
        mFirstBytes = reinterpret_cast<const unsigned char*>(data);
        mFirstEnd = mFirstBytes + size;
    }
    if (mFile == nullptr && mFirstBytes == nullptr) mEnded = true;
}

CMfioLineReader::~CMfioLineReader()
{
    if (mBuf != mEmpty) std::free(mBuf);
}

bool CMfioLineReader::mGrow()
{
    // Room for the text up to the longest line, a carriage return held back and the terminator.
    size_t capacity = mCapacity == 0 ? FIRST_CAPACITY : mCapacity * 2;
    if (capacity > mMax + 3) capacity = mMax + 3;
    if (capacity <= mSize + 1) return false;
    char* grown = static_cast<char*>(std::realloc(mBuf == mEmpty ? nullptr : mBuf, capacity));
    if (grown == nullptr) return false;
    mBuf = grown;
    mCapacity = capacity;
    return true;
}

void CMfioLineReader::mKeepEarlier()
{
    for (unsigned i = EARLIER - 1; i > 0; --i) {
        std::memcpy(mEarlier[i], mEarlier[i - 1], sizeof mEarlier[i]);
        mEarlierKept[i] = mEarlierKept[i - 1];
    }
    mEarlierKept[0] = mSize <= EARLIER_MAX;
    if (mEarlierKept[0]) std::memcpy(mEarlier[0], mBuf, mSize + 1);
}

bool CMfioLineReader::next()
{
    if (mEnded || mFault != FAULT_NONE) return false;
    if (mHave) mKeepEarlier();
    mSize = 0;
    mBuf[0] = '\0';
    // The loop runs once per byte of every text file the libraries read (a text trace of 69 MiB
    // among them): the state lives in locals, and the stream is read without its lock.
    size_t size = 0;
    uint64_t taken = 0;
    bool any = false;
    bool cr = false;  // the bytes before were carriage returns
    if (mFile != nullptr) flockfile(mFile);
    for (;;) {
        int c;
        if (mFirstBytes != nullptr) {
            c = *mFirstBytes++;
            if (mFirstBytes == mFirstEnd) mFirstBytes = nullptr;
        } else if (mFile != nullptr) {
            c = getc_unlocked(mFile);
        } else {
            c = EOF;
        }
        if (c == EOF) {
            // Carriage returns at the very end of the file end its last line.
            if (mFile != nullptr && std::ferror(mFile) != 0) mFault = FAULT_READ;
            mEnded = true;
            break;
        }
        any = true;
        ++taken;
        if (c == '\n') break;
        if (c == '\r') {
            // Carriage returns right before the line feed belong to the line end (a file
            // converted to Windows line ends twice has two).
            cr = true;
            continue;
        }
        if (cr) {
            mFault = FAULT_CR;
            break;
        }
        if (c == '\0') {
            mFault = FAULT_NUL;
            break;
        }
        if (size >= mMax) {
            mFault = FAULT_TOO_LONG;
            break;
        }
        if (size + 1 >= mCapacity && (mSize = size, !mGrow())) {
            mFault = FAULT_NO_MEMORY;
            break;
        }
        mBuf[size++] = static_cast<char>(c);
    }
    if (mFile != nullptr) funlockfile(mFile);
    mTaken += taken;
    if (any || mFault != FAULT_NONE) ++mNumber;
    if (mFault != FAULT_NONE) {
        mSize = 0;
        if (mBuf != mEmpty) mBuf[0] = '\0';
        return false;
    }
    if (!any) {
        mHave = false;
        return false;
    }
    mSize = size;
    if (mBuf != mEmpty) mBuf[mSize] = '\0';
    if (mFirst) {
        mFirst = false;
        if (mSize >= sizeof BOM && std::memcmp(mBuf, BOM, sizeof BOM) == 0) {
            std::memmove(mBuf, mBuf + sizeof BOM, mSize - sizeof BOM + 1);
            mSize -= sizeof BOM;
        }
    }
    mHave = true;
    return true;
}

bool CMfioLineReader::earlier_line_is(unsigned back, const char* text) const
{
    if (back == 0 || back > EARLIER || text == nullptr) return false;
    const unsigned i = back - 1;
    return mEarlierKept[i] && std::strlen(text) <= EARLIER_MAX && std::strcmp(mEarlier[i], text) == 0;
}

const char* CMfioLineReader::fault_what(Fault fault)
{
    switch (fault) {
    case FAULT_TOO_LONG: return MFIO_TXT_LINE_TOO_LONG;
    case FAULT_NUL: return MFIO_TXT_LINE_NUL;
    case FAULT_CR: return MFIO_TXT_LINE_CR;
    default: return nullptr;
    }
}
