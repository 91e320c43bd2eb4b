// Configuration text files: the opener of files read, line printers and the header reader.
#include "mcds_file_io_basic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "mcds_control_internal.h"
#include "mcds_file_io_lines.h"

static_assert(sizeof(time_t) == 8, "recording times are 64-bit seconds");

const char* const MFIO_TXT_HEADER_TOO_LARGE = "MCDS config file larger than 1048576 bytes";
const char* const MFIO_TXT_REG_UNALIGNED = "Register address not a multiple of 4";
const char* const MFIO_TXT_TOO_MANY_REGS = "More than 1499 register lines";
const char* const MFIO_TXT_DEVICE_USED_WIDE = "McdsDeviceUsed wider than 32 bits";
const char* const MFIO_TXT_DEVICE_USED_NOT_HEX = "McdsDeviceUsed not a hexadecimal number";
const char* const MFIO_TXT_FREQUENCY_NOT_NUMBER = "McdsFrequencyMHz not a number";
const char* const MFIO_TXT_NO_MEMORY = "Not enough memory";
const char* const MFIO_TXT_WAIT_ENDED = "Wait for the file ended by a signal";
static_assert(MFIO_MAX_NUM_REG_LINES == 1499, "the text names the count");
static_assert(MFIO_MAX_HEADER_BYTES == 1048576, "the text names the bound");

namespace {

// Reader keywords of the MCDS device line, in the order they are tested (a name that is
// the start of another one comes after it) and the generic code each gives. Both RC1 names
// read as the third-generation code: an RC1 file's back-end follows its device type.
struct McdsDeviceName {
    const char* key;
    uint32_t code;
};
constexpr McdsDeviceName MCDS_DEVICE_NAMES[] = {
    {"McdsDevice=RC1XX", MCDS_DEVICE_TYPE_A3G},
    {"McdsDevice=RC1", MCDS_DEVICE_TYPE_A3G},
    {"McdsDevice=TC4XX", MCDS_DEVICE_TYPE_A3G},
    {"McdsDevice=A3G", MCDS_DEVICE_TYPE_A3G},
    {"McdsDevice=TC3XX_ED", MCDS_DEVICE_TYPE_A2G_ED},
    {"McdsDevice=A2G_ED", MCDS_DEVICE_TYPE_A2G_ED},
    {"McdsDevice=TC2XX_ED", MCDS_DEVICE_TYPE_A1G_ED},
    {"McdsDevice=AURIX_ED", MCDS_DEVICE_TYPE_A1G_ED},
    {"McdsDevice=TC3XX_MINIMCDS", MCDS_DEVICE_TYPE_A2G_MM},
    {"McdsDevice=A2G_MINIMCDS", MCDS_DEVICE_TYPE_A2G_MM},
    {"McdsDevice=TC2XX_MINIMCDS", MCDS_DEVICE_TYPE_A1G_MM},
    {"McdsDevice=AURIX_MINIMCDS", MCDS_DEVICE_TYPE_A1G_MM},
};

struct CrsvText {
    orvo_crsv_et crsv;
    const char* text;  // written
    const char* key;   // read
};
constexpr CrsvText CRSV_TEXTS[] = {
    {ORVO_CRSV_HAR, "HAR (for device in Halt After Reset state)", "McdsConfigVariantUsed=HAR"},
    {ORVO_CRSV_NO_START, "NO_START (for additional configurations before start)", "McdsConfigVariantUsed=NO_START"},
    {ORVO_CRSV_NO_FRILLS, "NO_FRILLS (no full configuration sequence)", "McdsConfigVariantUsed=NO_FRILLS"},
    {ORVO_CRSV_DAPEA2G, "DAPEA2G (for TC3xxED DAPE)", "McdsConfigVariantUsed=DAPEA2G"},
};

struct SectionMarker {
    mfio_section_et section;
    const char* marker;
};
constexpr SectionMarker SECTION_MARKERS[] = {
    {MFIO_START_OF_MCDS_CONFIG, "START_OF_MCDS_CONFIG"},
    {MFIO_START_OF_SYMBOLS_IN_TRACE, "START_OF_SYMBOLS_IN_TRACE"},
    {MFIO_START_OF_CODE_IN_TRACE, "START_OF_CODE_IN_TRACE"},
    {MFIO_START_OF_TDR, "START_OF_TDR"},
    {MFIO_START_OF_MTSC, "START_OF_MTSC"},
};

constexpr uint32_t MCDS_DEVICE_NONE = MCDS_DEVICE_TYPE_UNKNOWN;

// 1 to 9 decimal digits (no sign): every value fits an int.
bool scanDec(const char*& p, int* value)
{
    int v = 0;
    unsigned n = 0;
    for (; n < 9 && p[n] >= '0' && p[n] <= '9'; ++n) v = v * 10 + (p[n] - '0');
    if (n == 0 || (p[n] >= '0' && p[n] <= '9')) return false;
    p += n;
    *value = v;
    return true;
}

// Three decimal numbers with a separator between them ("2024-03-02", "10:20:30").
bool scanTriple(const char* p, char sep, int* a, int* b, int* c)
{
    return scanDec(p, a) && *p++ == sep && scanDec(p, b) && *p++ == sep && scanDec(p, c);
}

bool startsWith(const char* s, const char* prefix, const char** rest)
{
    const size_t n = std::strlen(prefix);
    if (std::strncmp(s, prefix, n) != 0) return false;
    *rest = s + n;
    return true;
}

// A word (no white space) of at most max characters after the blanks at p; a longer word is
// none (out empty), rather than its first characters.
bool scanWord(const char* p, char* out, size_t max)
{
    mfio_skip_blanks(p);
    size_t n = 0;
    for (; n < max && p[n] != '\0' && !mfio_is_blank(p[n]); ++n) out[n] = p[n];
    if (p[n] != '\0' && !mfio_is_blank(p[n])) n = 0;
    out[n] = '\0';
    return n > 0;
}

// Days from 1970-01-01 to a date of the Gregorian calendar (month 1 to 12); a day beyond the
// month's end counts on into the next month, as a calendar date normalised.
int64_t daysFromCivil(int64_t year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t year_of_era = year - era * 400;
    const int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    return era * 146097 + year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year - 719468;
}

// The date of the Gregorian calendar a number of days after 1970-01-01: the inverse of
// daysFromCivil on normalised dates.
void civilFromDays(int64_t days, int64_t* year, int* month, int* day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t day_of_era = days - era * 146097;
    const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int64_t month_from_march = (5 * day_of_year + 2) / 153;
    *day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    *month = static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    *year = year_of_era + era * 400 + (*month <= 2 ? 1 : 0);
}

// A clock time as the seconds of the same fields read as UTC (a leap second, 23:59:60, as the
// next day's 00:00:00).
int64_t clockSeconds(const struct tm& tm)
{
    return daysFromCivil(static_cast<int64_t>(tm.tm_year) + 1900, tm.tm_mon + 1, tm.tm_mday) * 86400 +
           tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

bool sameClock(const struct tm& a, const struct tm& b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
           a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// Recording time from the date and time texts; 0 when either fails its test. The texts are
// the local time the writer wrote: whether daylight saving was in force follows the zone's
// rule for that date, so that a file read and written again holds the same time in every zone.
// The same texts give the same time whatever was read before: the C library's mktime guesses
// with the offset of its last call, which picks either time of the hour that repeats when
// summer time ends. So the instants whose local time the texts name are searched here by the
// zone's offsets around the date, as localtime_r gives them (which keeps no such state):
// - a clock time that names one instant (nearly every one) reads as that instant, as mktime
//   reads it;
// - the hour that repeats reads as its first time, the earlier instant (still summer time);
//   the writer writes both back as the same texts, which read as the first;
// - a clock time the clock skips when the offset grows names no instant: it is read with the
//   offset in force before the skip, and so names the instant the clock shows that much later
//   (02:30 is 03:30 in Berlin).
// The offset of an instant is what localtime_r shows for it less the instant, not the zone's
// tm_gmtoff: a zone with leap seconds (the right/ zones) counts them in every time_t, so that
// its local time lies the leap seconds so far behind the offset (27 s since 2017). For the same
// reason the fields sought are computed here, not by gmtime_r, which counts them too.
int64_t recordingTime(const char* date, const char* time)
{
    int year, month, day, hour, minute, second;
    if (!scanTriple(date, '-', &year, &month, &day) || !scanTriple(time, ':', &hour, &minute, &second)) return 0;
    if (year <= 2015 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
    if (hour > 24 || minute > 59 || second > 59) return 0;
    // The clock time as if it were UTC, normalised as a calendar does it (30 February 24:00 is
    // 2 March 00:00): the fields the local time of the instant must show.
    const int64_t shown = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    struct tm want = {};
    int64_t want_year;
    civilFromDays(shown / 86400, &want_year, &want.tm_mon, &want.tm_mday);
    // The writer writes no local year beyond 9999 (its date would be longer than the word read
    // here), so such a time is none here either: a file read and written again keeps what the
    // first reading held. 31 December 9999 24:00 is 1 January 10000.
    constexpr int64_t LAST_YEAR = 9999;
    if (want_year > LAST_YEAR) return 0;
    want.tm_year = static_cast<int>(want_year - 1900);
    want.tm_mon -= 1;
    want.tm_hour = static_cast<int>(shown % 86400 / 3600);
    want.tm_min = static_cast<int>(shown % 3600 / 60);
    want.tm_sec = static_cast<int>(shown % 60);
    // The zone as the process has it now, as mktime reads it (localtime_r alone reads it once).
    tzset();
    // The instant sought is the clock time less the offset in force at that instant. The
    // offsets in force a day before and after are tried, and any other offset in force at an
    // instant tried on the way.
    constexpr int MAX_OFFSETS = 4;
    int64_t offsets[MAX_OFFSETS];
    int num_offsets = 0;
    const auto offsetAt = [&](int64_t at, struct tm* local, int64_t* offset) {
        const time_t t = static_cast<time_t>(at);
        if (localtime_r(&t, local) == nullptr) return false;
        *offset = clockSeconds(*local) - at;
        bool known = false;
        for (int i = 0; i < num_offsets; ++i) known = known || offsets[i] == *offset;
        if (!known && num_offsets < MAX_OFFSETS) offsets[num_offsets++] = *offset;
        return true;
    };
    struct tm local;
    int64_t offset;
    offsetAt(shown - 86400, &local, &offset);
    offsetAt(shown + 86400, &local, &offset);
    // The earliest instant whose local time shows the clock time; without one (a skipped clock
    // time), the instant that shows it least later.
    bool found = false;
    int64_t first = 0, skipped = 0, skipped_by = 0, skipped_year = 0;
    for (int i = 0; i < num_offsets; ++i) {
        const int64_t at = shown - offsets[i];
        if (!offsetAt(at, &local, &offset)) continue;
        if (sameClock(local, want)) {
            if (!found || at < first) first = at;
            found = true;
            continue;
        }
        const int64_t later = offset - offsets[i];
        if (later > 0 && (skipped_by == 0 || later < skipped_by)) {
            skipped = at;
            skipped_by = later;
            skipped_year = static_cast<int64_t>(local.tm_year) + 1900;
        }
    }
    if (found) return first;
    // The clock shows a skipped time later, in the next year where it skips over midnight of
    // 31 December 9999.
    return skipped_by != 0 && skipped_year <= LAST_YEAR ? skipped : 0;
}

// Whether the line at p (blanks in front passed over) is a register line: a hexadecimal number
// of at most 32 bits (leading zeros allowed, no "0x") that ends at a blank, then blanks and a
// hexadecimal digit. Then *addr is the address and *value_at the value's first character. A
// longer first number is no register address but another tool's word (a time stamp, a commit
// hash), and a line with one number only is no register write.
bool isRegisterLine(const char* p, uint32_t* addr, const char** value_at)
{
    uint32_t v = 0;
    const char* q = p;
    for (int digit; (digit = mfio_hex_digit(*q)) >= 0; ++q) {
        if (v > 0x0FFFFFFFu) return false;
        v = (v << 4) | static_cast<uint32_t>(digit);
    }
    if (q == p || !mfio_is_blank(*q)) return false;
    mfio_skip_blanks(q);
    if (mfio_hex_digit(*q) < 0) return false;
    *addr = v;
    *value_at = q;
    return true;
}

// The value of a register line, read whole: leading zeros and "0x" are allowed, more than 32
// bits are not, and the value ends at a blank or the line's end ("1200000G" is no value, and
// taking 0x1200000 of it would load another configuration than the file holds). Null when it
// is read, else what is wrong.
const char* registerValue(const char* p, uint32_t* value)
{
    if (!mfio_scan_hex32(p, value)) return "Register value wider than 32 bits";
    if (*p != '\0' && !mfio_is_blank(*p)) return "Register value not a hexadecimal number";
    return nullptr;
}

// Whether a hexadecimal number (blanks and "0x" before it allowed) stands at p.
bool hexNumberFollows(const char* p)
{
    mfio_skip_blanks(p);
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    return mfio_hex_digit(*p) >= 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Scanning helpers
// ---------------------------------------------------------------------------

bool mfio_is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void mfio_skip_blanks(const char*& p)
{
    while (mfio_is_blank(*p)) ++p;
}

int mfio_hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool mfio_scan_hex32(const char*& p, uint32_t* value)
{
    const char* first = p;
    mfio_skip_blanks(first);
    if (first[0] == '0' && (first[1] == 'x' || first[1] == 'X') && mfio_hex_digit(first[2]) >= 0) first += 2;
    uint64_t v = 0;
    const char* q = first;
    for (; mfio_hex_digit(*q) >= 0; ++q) {
        v = (v << 4) | static_cast<uint64_t>(mfio_hex_digit(*q));
        if (v > 0xFFFFFFFFull) return false;
    }
    if (q == first) return false;
    p = q;
    *value = static_cast<uint32_t>(v);
    return true;
}

// ---------------------------------------------------------------------------
// Opener and texts
// ---------------------------------------------------------------------------

const char* mfio_section_marker(mfio_section_et section)
{
    for (const SectionMarker& m : SECTION_MARKERS)
        if (m.section == section) return m.marker;
    return nullptr;
}

const char* mfio_crsv_text(orvo_crsv_et crsv)
{
    for (const CrsvText& c : CRSV_TEXTS)
        if (c.crsv == crsv) return c.text;
    return nullptr;
}

namespace {

// Buffer of a stream: lines and trace sections are read in few calls of the system.
constexpr size_t READ_BUFFER_BYTES = 65536;

// A stream's own state: the file, the position in it, the bound and the stream's buffer.
struct ReadCookie {
    int fd = -1;
    uint64_t pos = 0;
    uint64_t max_bytes = UINT64_MAX;
    bool exceeded = false;
    bool interrupted = false;
    mfio_read_bound_st* report = nullptr;  // the caller's bound, told when the stream meets it
    // Given to the stream, which keeps it until it is closed (cookieClose frees it).
    std::unique_ptr<char[]> buffer;
};

// One read of the system. EINTR is not retried: a read of a regular file is never interrupted,
// and a signal that ends a wait for a pipe's writer ends the load: the stream fails, also at
// every later read.
ssize_t readOnce(ReadCookie* c, void* buf, size_t size)
{
    if (c->interrupted) {
        errno = EINTR;
        return -1;
    }
    const ssize_t n = ::read(c->fd, buf, size);
    if (n < 0 && errno == EINTR) {
        c->interrupted = true;
        if (c->report != nullptr) c->report->interrupted = true;
    }
    return n;
}

// The stream functions: the position is counted here, so that a device whose position stays 0
// (/dev/zero) meets the bound as a file does.
ssize_t cookieRead(void* cookie, char* buf, size_t size)
{
    ReadCookie* c = static_cast<ReadCookie*>(cookie);
    if (!c->exceeded && c->pos >= c->max_bytes) {
        // One byte more tells a file of exactly max_bytes from a larger one.
        char probe;
        const ssize_t n = readOnce(c, &probe, 1);
        if (n <= 0) return n;
        c->exceeded = true;
        if (c->report != nullptr) c->report->exceeded = true;
    }
    if (c->exceeded) {
        errno = EFBIG;
        return -1;
    }
    const ssize_t n = readOnce(c, buf, static_cast<size_t>(std::min<uint64_t>(size, c->max_bytes - c->pos)));
    if (n > 0) c->pos += static_cast<uint64_t>(n);
    return n;
}

int cookieSeek(void* cookie, off64_t* offset, int whence)
{
    ReadCookie* c = static_cast<ReadCookie*>(cookie);
    off64_t target = *offset;
    if (whence == SEEK_CUR) {
        target += static_cast<off64_t>(c->pos);
    } else if (whence == SEEK_END) {
        const off64_t end = lseek64(c->fd, 0, SEEK_END);
        if (end < 0) return -1;
        target += end;
    } else if (whence != SEEK_SET) {
        errno = EINVAL;
        return -1;
    }
    if (target < 0 || lseek64(c->fd, target, SEEK_SET) < 0) {
        // The stream stays where it stood (the end was sought to learn where it is).
        if (whence == SEEK_END) lseek64(c->fd, static_cast<off64_t>(c->pos), SEEK_SET);
        if (target < 0) errno = EINVAL;
        return -1;
    }
    c->pos = static_cast<uint64_t>(target);
    *offset = target;
    return 0;
}

int cookieClose(void* cookie)
{
    ReadCookie* c = static_cast<ReadCookie*>(cookie);
    const int r = ::close(c->fd);
    delete c;
    return r;
}

}  // namespace

FILE* mfio_fopen_read(const char* filename, mfio_read_bound_st* bound)
{
    if (bound != nullptr) {
        bound->exceeded = false;
        bound->regular_file_bytes = 0;
        bound->interrupted = false;
    }
    if (filename == nullptr) return nullptr;
    // A plain open: a named pipe waits for its writer here, as for every other reader, until
    // the writer comes or a signal ends the wait (EINTR: a regular file never gives it).
    const int fd = ::open(filename, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EINTR && bound != nullptr) bound->interrupted = true;
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }
    const uint64_t max_bytes = bound != nullptr ? bound->max_bytes : UINT64_MAX;
    if (bound != nullptr) bound->regular_file_bytes = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > max_bytes) {
        ::close(fd);
        bound->exceeded = true;
        return nullptr;
    }
    ReadCookie* cookie = new (std::nothrow) ReadCookie;
    if (cookie == nullptr) {
        ::close(fd);
        errno = ENOMEM;
        return nullptr;
    }
    cookie->fd = fd;
    cookie->max_bytes = max_bytes;
    cookie->report = bound;
    // Without memory for it the stream keeps the C library's own buffer (8 KiB): it reads the
    // same bytes in more calls.
    cookie->buffer.reset(new (std::nothrow) char[READ_BUFFER_BYTES]);
    FILE* f = fopencookie(cookie, "r", {cookieRead, nullptr, cookieSeek, cookieClose});
    if (f == nullptr) {
        ::close(fd);
        delete cookie;
        errno = ENOMEM;  // the stream's only failure is its memory
        return nullptr;
    }
    // A null buffer would leave the size at the C library's choice: the stream gets its own.
    if (cookie->buffer != nullptr) std::setvbuf(f, cookie->buffer.get(), _IOFBF, READ_BUFFER_BYTES);
    return f;
}

// ---------------------------------------------------------------------------
// Line printers
// ---------------------------------------------------------------------------

void mfio_print_mcds_device_type(FILE* fd, uint32_t mcds_device_type)
{
    std::fprintf(fd, "McdsDevice=%.32s\n", mcds_device_type_string(mcds_device_type, true));
}

void mfio_print_crsv_used(FILE* fd, orvo_crsv_et crsv)
{
    if (const char* text = mfio_crsv_text(crsv)) std::fprintf(fd, "McdsConfigVariantUsed=%.64s\n", text);
}

void mfio_print_mcds_device_used(FILE* fd, uint32_t device_type, bool is_a1g_ed)
{
    std::fprintf(fd, "McdsDeviceUsed=0x%8.8X  (%.32s)\n", device_type, mcds_device_type_string(device_type, is_a1g_ed));
}

void mfio_print_mcds_tool_used(FILE* fd, const char* tool_name_ver)
{
    std::fprintf(fd, "McdsToolUsed=\"%.64s\"\n", tool_name_ver ? tool_name_ver : "");
}

float mfio_frequency_hz(double mcds_frequency_mhz)
{
    // A double rounds to the largest float up to half the step between the largest floats
    // above it (2^104 / 2), and to infinity from there on (a tie rounds to the even one): the
    // largest float, written in MHz and read back, may come a little above it.
    constexpr double FLOAT_MAX = std::numeric_limits<float>::max();
    static_assert(FLOAT_MAX == 0x1.fffffep127, "the step between the largest floats is 2^104");
    constexpr double ROUNDS_TO_INFINITY = FLOAT_MAX + 0x1p103;
    const double hz = mcds_frequency_mhz * 1000000.0;
    if (!(hz > 0.0 && hz < ROUNDS_TO_INFINITY)) return 0.0f;
    const float clock = static_cast<float>(std::min(hz, FLOAT_MAX));
    return mctrl_takes_mcds_frequency(clock) ? clock : 0.0f;
}

void mfio_print_mcds_frequency(FILE* fd, float mcds_frequency)
{
    // Written without the C library's locale, so that a host that set a decimal comma
    // still writes files every reader takes. One decimal where it reads back to the same
    // clock, as for the usual clocks; more where the clock needs them (133.333336, 160.25).
    // Six decimals give every clock the model takes exactly (above 10 MHz a float clock is
    // a whole number of Hz).
    char text[64];
    const double mhz = static_cast<double>(mcds_frequency) / 1000000.0;
    for (int decimals = 1;; ++decimals) {
        const auto r = std::to_chars(text, text + sizeof(text) - 1, mhz, std::chars_format::fixed, decimals);
        if (r.ec != std::errc()) return;
        double back = 0.0;
        if (decimals >= 9 ||
            (std::from_chars(text, r.ptr, back).ec == std::errc() && mfio_frequency_hz(back) == mcds_frequency)) {
            *r.ptr = '\0';
            break;
        }
    }
    std::fprintf(fd, "McdsFrequencyMHz=%s\n", text);
}

void mfio_print_recording_time(FILE* fd, int64_t time64)
{
    if (time64 == 0) return;
    const time_t t = static_cast<time_t>(time64);
    struct tm tm;
    // A year of five digits makes a date the reader does not take: the file would load without
    // a time, and its next save would differ. The reader gives no such time, but one read in a
    // zone west of this one shows a year beyond 9999 here.
    if (localtime_r(&t, &tm) == nullptr || tm.tm_year > 9999 - 1900) return;
    std::fprintf(fd, "RecordingDate=%4.4lld-%2.2d-%2.2d\n", static_cast<long long>(tm.tm_year) + 1900, tm.tm_mon + 1,
                 tm.tm_mday);
    std::fprintf(fd, "RecordingTime=%2.2d:%2.2d:%2.2d\n", tm.tm_hour, tm.tm_min, tm.tm_sec);
}

void mfio_print_config_reg(FILE* fd, uint32_t addr, uint32_t value, const char* name)
{
    std::fprintf(fd, "%8.8X %8.8X %.64s\n", addr, value, name ? name : "");
}

// ---------------------------------------------------------------------------
// Header reader
// ---------------------------------------------------------------------------

void mfio_header_fault_text(const mfio_header_fault_st& fault, char* text, size_t size)
{
    if (fault.line == 0) std::snprintf(text, size, "%s", fault.what);
    else std::snprintf(text, size, "%s in line %u of MCDS config file", fault.what, static_cast<unsigned>(fault.line));
}

mfio_section_et mfio_analyze_header(FILE* fd, orvo_mcdsc_st* mcdsc, double* mcds_frequency_mhz,
                                    int64_t* recording_time64, mfio_header_fault_st* fault, uint32_t* reg_lines)
{
    CMfioLineReader lines(fd, MFIO_MAX_HEADER_BYTES);
    return mfio_analyze_header(lines, mcdsc, mcds_frequency_mhz, recording_time64, fault, reg_lines);
}

mfio_section_et mfio_analyze_header(CMfioLineReader& lines, orvo_mcdsc_st* mcdsc, double* mcds_frequency_mhz,
                                    int64_t* recording_time64, mfio_header_fault_st* fault, uint32_t* reg_lines,
                                    mfio_line_judge_ft other_line)
{
    std::memset(mcdsc, 0, sizeof(*mcdsc));
    mcdsc->hdr.mcds_device = MCDS_DEVICE_NONE;
    mcdsc->hdr.crsv = ORVO_CRSV_HOT;
    mcdsc->hdr.vsi = ORVO_MCDSC_MAX_NUM_REG;
    *mcds_frequency_mhz = 0.0;
    *recording_time64 = 0;
    mfio_header_fault_st dummy;
    if (fault == nullptr) fault = &dummy;
    *fault = mfio_header_fault_st{nullptr, 0};

    uint32_t num_reg = 0;
    bool device_type_read = false;
    bool crsv_read = false;
    char date[11] = "";
    char time[9] = "";
    mfio_section_et section = MFIO_START_OF_UNDEFINED;
    // A line that refuses the file: what is wrong with it.
    const char* why = nullptr;
    const uint64_t taken_before = lines.taken();

    while (why == nullptr && lines.next()) {
        if (lines.taken() - taken_before > MFIO_MAX_HEADER_BYTES) break;
        const char* line = lines.text();
        const char* p = line;
        const char* rest = nullptr;
        uint32_t addr = 0, value = 0;
        mfio_skip_blanks(p);
        const char* value_at = nullptr;
        if (isRegisterLine(p, &addr, &value_at)) {
            // Its value is read whole, so that a wider one is refused rather than cut to its
            // first eight digits.
            why = registerValue(value_at, &value);
            if (why == nullptr && (addr & 3) != 0) why = MFIO_TXT_REG_UNALIGNED;
            if (why == nullptr && num_reg >= MFIO_MAX_NUM_REG_LINES) why = MFIO_TXT_TOO_MANY_REGS;
            if (why != nullptr) break;
            mcdsc->d[num_reg] = addr;
            mcdsc->d[ORVO_MCDSC_MAX_NUM_REG + num_reg] = value;
            if (reg_lines != nullptr) reg_lines[num_reg] = lines.number();
            ++num_reg;
            continue;
        }
        // The keys of the writer's lines, behind blanks an editor may have put in front.
        if (startsWith(p, "McdsDeviceUsed=", &rest)) {
            // A device type read in part, cut to 32 bits, or passed over for the generic code of
            // the MCDS device line, would configure another device than the file names.
            uint32_t device_type = 0;
            if (!mfio_scan_hex32(rest, &device_type)) {
                why = hexNumberFollows(rest) ? MFIO_TXT_DEVICE_USED_WIDE : MFIO_TXT_DEVICE_USED_NOT_HEX;
                break;
            }
            if (*rest != '\0' && !mfio_is_blank(*rest)) {
                why = MFIO_TXT_DEVICE_USED_NOT_HEX;
                break;
            }
            mcdsc->hdr.device_type = device_type;
            device_type_read = true;
            continue;
        }
        if (startsWith(p, "McdsFrequencyMHz=", &rest)) {
            mfio_skip_blanks(rest);
            // A number may carry its sign ("+160"); a negative clock is left to the callers,
            // which pass it over as any clock the model does not take.
            if (rest[0] == '+' && rest[1] != '-' && rest[1] != '+') ++rest;
            // Read in double precision: a clock written with the digits a float clock needs
            // (133.333336) reads back to the same clock in Hz.
            double mhz = 0.0;
            const char* end = rest + std::strlen(rest);
            const auto r = std::from_chars(rest, end, mhz);
            // A number beyond a double (1e309, 1e-400) is one whole number still: no clock
            // the model takes, passed over as any other (mhz stays 0).
            if ((r.ec != std::errc() && r.ec != std::errc::result_out_of_range) ||
                (r.ptr != end && !mfio_is_blank(*r.ptr))) {
                why = MFIO_TXT_FREQUENCY_NOT_NUMBER;
                break;
            }
            if (r.ec == std::errc() && std::isfinite(mhz)) *mcds_frequency_mhz = mhz;
            continue;
        }
        if (startsWith(p, "RecordingDate=", &rest)) {
            scanWord(rest, date, sizeof(date) - 1);
            continue;
        }
        if (startsWith(p, "RecordingTime=", &rest)) {
            scanWord(rest, time, sizeof(time) - 1);
            continue;
        }
        if (std::strstr(line, "McdsDevice") != nullptr) {
            for (const McdsDeviceName& n : MCDS_DEVICE_NAMES) {
                if (std::strstr(line, n.key) == nullptr) continue;
                mcdsc->hdr.mcds_device = n.code;
                if (!device_type_read) mcdsc->hdr.device_type = n.code;
                break;
            }
            continue;  // an unknown name is passed over
        }
        if (std::strstr(line, "McdsConfigVariantUsed") != nullptr) {
            // The first known variant counts; unknown keywords and repeated lines are passed over.
            for (const CrsvText& c : CRSV_TEXTS) {
                if (crsv_read || std::strstr(line, c.key) == nullptr) continue;
                mcdsc->hdr.crsv = c.crsv;
                crsv_read = true;
            }
            continue;
        }
        bool marker = false;
        for (const SectionMarker& m : SECTION_MARKERS) {
            if (m.section == MFIO_START_OF_MCDS_CONFIG || std::strstr(line, m.marker) == nullptr) continue;
            section = m.section;
            marker = true;
            break;
        }
        if (other_line != nullptr && (why = other_line(line)) != nullptr) break;
        if (marker) break;
    }

    bool refused = true;
    // A refusal that leaves no device type to read: the device line itself, or no header.
    bool no_device = true;
    if (why != nullptr) {
        *fault = mfio_header_fault_st{why, lines.number()};
        no_device = why == MFIO_TXT_DEVICE_USED_WIDE || why == MFIO_TXT_DEVICE_USED_NOT_HEX;
    } else if (lines.fault() == CMfioLineReader::FAULT_NO_MEMORY) {
        *fault = mfio_header_fault_st{MFIO_TXT_NO_MEMORY, 0};
    } else if (lines.fault() == CMfioLineReader::FAULT_TOO_LONG || lines.taken() - taken_before > MFIO_MAX_HEADER_BYTES) {
        // No writer writes such a header: an endless stream, or no configuration file.
        *fault = mfio_header_fault_st{MFIO_TXT_HEADER_TOO_LARGE, 0};
    } else if (const char* what = CMfioLineReader::fault_what(lines.fault())) {
        *fault = mfio_header_fault_st{what, lines.number()};
        no_device = false;
    } else {
        // The end of the file or of the header; a read error shows in the stream's error flag.
        refused = lines.fault() == CMfioLineReader::FAULT_READ;
    }
    if (refused) {
        num_reg = 0;
        section = MFIO_START_OF_UNDEFINED;
        if (no_device) mcdsc->hdr.device_type = 0;
    }
    mcdsc->hdr.num_reg = num_reg;
    orvo_mcdsc_compactize(mcdsc);
    if (!refused && date[0] != '\0' && time[0] != '\0') *recording_time64 = recordingTime(date, time);
    return section;
}

uint32_t mfio_header_device_type(const orvo_mcdsc_st* mcdsc)
{
    const uint32_t device_type = mcdsc->hdr.device_type;
    if (device_type == 0) return 0;
    const mcds_device_des_t* des = mcds_get_device_des(device_type);
    return des->mcds_version == 0 ? 0 : device_type;
}
