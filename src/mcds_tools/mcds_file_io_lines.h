// The one reader of text lines of the files the libraries read (".mcdsc" files, the head, the
// sections and a text trace of ".mcds" files). Built into both libraries; nothing here is
// exported.
//
// A line is taken whole or not at all: the reader hands out the whole text of a line, or it
// stops with a fault that names what is wrong, so that no caller ever scans a piece of a line
// or a line cut at a NUL byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CMfioLineReader {
public:
    enum Fault : uint8_t {
        FAULT_NONE = 0,  // no fault: the file ended
        FAULT_READ,      // the stream failed (a read error, or a bounded stream at its bound)
        FAULT_TOO_LONG,  // a line longer than the reader takes
        FAULT_NUL,       // a NUL byte in a line: no text file holds one
        FAULT_CR,        // a carriage return inside a line (a lone CR ends no line here)
        FAULT_NO_MEMORY, // no memory for a longer line
    };

    // Reads the lines of f from its position on; the first line read is line first_line of
    // the file. A line of more than max_line characters (its line end not counted) is a fault.
    // At line 1 a UTF-8 byte order mark, as Windows editors write it, is no part of the text.
    CMfioLineReader(FILE* f, size_t max_line, uint32_t first_line = 1);
    // Reads the bytes [data, data + size) first and then, when f is not null, the stream f from
    // its position on: bytes a caller already took from a stream that cannot go back (the first
    // line of a trace section, looked at to tell its layout), or a text held in memory. The
    // caller keeps the bytes until the reader is done with them.
    CMfioLineReader(const char* data, size_t size, FILE* f, size_t max_line, uint32_t first_line);
    ~CMfioLineReader();
    CMfioLineReader(const CMfioLineReader&) = delete;
    CMfioLineReader& operator=(const CMfioLineReader&) = delete;

    // The next line: its text without the line end (a line feed, with the carriage returns
    // right before it), terminated. A last line without line feed counts as a line; carriage
    // returns at the very end of the file end it as well. False at the end of the file (fault() FAULT_NONE) and
    // on a fault, after which the reader gives no more lines. The stream stands right behind
    // the line end of the line read (once the bytes given first are read), so that a caller can
    // read on behind any line itself.
    bool next();

    // The longest line taken from here on.
    void set_max_line(size_t max_line) { mMax = max_line; }

    const char* text() const { return mBuf; }
    size_t size() const { return mSize; }
    // Number of the line last read, or of the line that failed.
    uint32_t number() const { return mNumber; }
    // Bytes taken from the stream, line ends included.
    uint64_t taken() const { return mTaken; }
    Fault fault() const { return mFault; }

    // Whether the line `back` lines before the one last read (1: the line right before it)
    // was exactly `text` (at most EARLIER_MAX characters; a longer text never matches).
    static constexpr size_t EARLIER_MAX = 31;
    bool earlier_line_is(unsigned back, const char* text) const;

    // What is wrong with a line of the fault, as a refusal names it ("<what> in line <n> of
    // ..."); null for FAULT_NONE, FAULT_READ and FAULT_NO_MEMORY, which name no line.
    static const char* fault_what(Fault fault);

private:
    static constexpr unsigned EARLIER = 2;
    bool mGrow();
    void mKeepEarlier();

    FILE* mFile;
    // Bytes read before the stream.
    const unsigned char* mFirstBytes = nullptr;
    const unsigned char* mFirstEnd = nullptr;
    size_t mMax;
    char* mBuf;
    size_t mSize = 0;
    size_t mCapacity = 0;
    uint32_t mNumber;
    uint64_t mTaken = 0;
    Fault mFault = FAULT_NONE;
    bool mEnded = false;
    bool mFirst;
    bool mHave = false;  // a line was read
    // The lines before the current one, newest first (a longer one is kept as not matching).
    char mEarlier[EARLIER][EARLIER_MAX + 1] = {};
    bool mEarlierKept[EARLIER] = {};
    char mEmpty[1] = {'\0'};
};

// The longest line the readers behind the head of a ".mcds" file take (symbols, code, a text
// trace): the writer's lines have at most 150 characters, other tools' dumps some 200.
constexpr size_t MFIO_MAX_SECTION_LINE = 65536;

// Texts of the faults (the "what" of a refusal that names the line).
extern const char* const MFIO_TXT_LINE_NUL;
extern const char* const MFIO_TXT_LINE_CR;
extern const char* const MFIO_TXT_LINE_TOO_LONG;
