// Device descriptors, descriptor lookups and device identification.
#include "mcds_control_internal.h"

namespace {

// Used as the last two fields of the descriptors. The kOlda1g pair, used by the MKDT_A1G rows,
// lies inside the kOlda pair used by every later row.
constexpr uint32_t kOlda1gStart = 0x8FE70000;
constexpr uint32_t kOlda1gEnd = 0x8FE77FFF;
constexpr uint32_t kOldaStart = 0x8FE00000;
constexpr uint32_t kOldaEnd = 0x8FE7FFFF;
// kCbs12g goes into the MKDT_A1G and MKDT_A2G rows, kCbs3g into the MKDT_A3G and MKDT_RC1 rows;
// mdd_Unknown has 0.
constexpr uint32_t kCbs12g = 0xF0000400;
constexpr uint32_t kCbs3g = 0xFA180000;

// Every switch below compares this masked value, so bits outside MKDT_DEVICE_TYPE_FAMILY_MASK
// never change a lookup. Only the MKDT_DEVICE_TYPE_TC39X_A tests compare the whole code.
constexpr uint32_t family(uint32_t device_type) { return device_type & MKDT_DEVICE_TYPE_FAMILY_MASK; }

}  // namespace

// Defines one named constant descriptor by positional aggregate initialization, so the arguments
// must stay in the member order of mcds_device_des_t. ver and tdf are cast to their enums so the
// table can hold plain numbers.
#define MDD(obj, nm, dt, cpus, pobs, kb, gen, ver, tdf, cbs, mcds, olda, olda_end) \
    const mcds_device_des_t obj = {nm,                                             \
                                   dt,                                             \
                                   cpus,                                           \
                                   pobs,                                           \
                                   kb,                                             \
                                   gen,                                            \
                                   static_cast<mcds_version_et>(ver),              \
                                   static_cast<mctrl_trace_data_format_et>(tdf),   \
                                   cbs,                                            \
                                   mcds,                                           \
                                   olda,                                           \
                                   olda_end}

// clang-format off
MDD(mdd_Unknown, "Unknown",  0x0BADBAD0, 0, 0,  0, MKDT_AG_UNKNOWN, 0,     0,   0,       0,          0,            0);
// Returned by mcds_get_device_des for the MCDS_DEVICE_TYPE_A1G_ED family code as well as for the
// exact A-step code. The row below answers MCDS_DEVICE_TYPE_A1G_MM in both the full and the
// minimcds lookup.
MDD(mdd_A1G_ED,  "TC2xx",    0x0A00ED83, 3, 2, 16, MKDT_A1G, 0x310, 0,   kCbs12g, 0xF90E8000, kOlda1gStart, kOlda1gEnd);
MDD(mdd_A1G_MM,  "TC2xx",    0x0A00DD83, 3, 1,  8, MKDT_A1G, 0x320, 0,   kCbs12g, 0xF9100000, kOlda1gStart, kOlda1gEnd);
// mdd_TC29x and mdd_TC29xED share one device type code. mcds_get_device_des returns the ED row,
// while the minimcds and a1g_pd lookups return this one.
MDD(mdd_TC29x,   "TC29x",    0x001E9083, 3, 1,  8, MKDT_A1G, 0x320, 0,   kCbs12g, 0xF9100000, kOlda1gStart, kOlda1gEnd);
MDD(mdd_TC29xED, "TC29xED",  0x001E9083, 3, 2, 16, MKDT_A1G, 0x310, 0,   kCbs12g, 0xF90E8000, kOlda1gStart, kOlda1gEnd);
// Rows like this one, with ver 0, tdf 238 and 0 in the mcds column, are what
// mcds_get_device_des_a1g_pd returns for every case except MKDT_DEVICE_TYPE_TC29X.
MDD(mdd_TC27x,   "TC27x",    0x001DA083, 3, 0,  0, MKDT_A1G, 0,     238, kCbs12g, 0,          kOlda1gStart, kOlda1gEnd);
// mcds_get_device_des returns this ED row for MKDT_DEVICE_TYPE_TC27X; mcds_get_device_des_a1g_pd
// returns the row above.
MDD(mdd_TC27xED, "TC27xED",  0x001DA083, 3, 2,  0, MKDT_A1G, 0x310, 0,   kCbs12g, 0xF90E8000, kOlda1gStart, kOlda1gEnd);
MDD(mdd_TC26x,   "TC26x",    0x001E8083, 2, 0,  0, MKDT_A1G, 0,     238, kCbs12g, 0,          kOlda1gStart, kOlda1gEnd);
MDD(mdd_TC26xED, "TC26xED",  0x001E8083, 2, 2, 16, MKDT_A1G, 0x310, 0,   kCbs12g, 0xF90E8000, kOlda1gStart, kOlda1gEnd);
MDD(mdd_TC23x,   "TC23x",    0x00200083, 1, 0,  0, MKDT_A1G, 0,     238, kCbs12g, 0,          kOlda1gStart, kOlda1gEnd);
MDD(mdd_TC23xED, "TC23xED",  0x00200083, 1, 2, 16, MKDT_A1G, 0x310, 0,   kCbs12g, 0xF90E8000, kOlda1gStart, kOlda1gEnd);
MDD(mdd_TC22x,   "TC22x",    0x00201083, 1, 0,  0, MKDT_A1G, 0,     238, kCbs12g, 0,          kOlda1gStart, kOlda1gEnd);
MDD(mdd_TC21x,   "TC21x",    0x00202083, 1, 0,  0, MKDT_A1G, 0,     238, kCbs12g, 0,          kOlda1gStart, kOlda1gEnd);
// The first MKDT_A2G row, returned for the MCDS_DEVICE_TYPE_A2G_ED family code and for
// MKDT_DEVICE_TYPE_DAPEA2G.
MDD(mdd_A2G_ED,  "TC3xx",    0x0A20ED83, 6, 3, 16, MKDT_A2G, 0x410, 0,   kCbs12g, 0xFA010000, kOldaStart,   kOldaEnd);
MDD(mdd_A2G_MM,  "TC3xx",    0x0A20DD83, 6, 1,  8, MKDT_A2G, 0x420, 0,   kCbs12g, 0xFB718000, kOldaStart,   kOldaEnd);
MDD(mdd_TC39x,   "TC39x",    0x00205083, 6, 3, 16, MKDT_A2G, 0x410, 0,   kCbs12g, 0xFA010000, kOldaStart,   kOldaEnd);
// Shares its device type code with mdd_TC39x and has the cpus, pobs, kb and address columns of
// mdd_A2G_MM, but ver 0x320. Only mcds_get_device_des_minimcds returns it, for
// MKDT_DEVICE_TYPE_TC39X_A.
MDD(mdd_TC39xMM, "TC39x",    0x00205083, 6, 1,  8, MKDT_A2G, 0x320, 0,   kCbs12g, 0xFB718000, kOldaStart,   kOldaEnd);
MDD(mdd_TC3Ex,   "TC3Ex",    0x00215083, 4, 1,  8, MKDT_A2G, 0x420, 0,   kCbs12g, 0xFB718000, kOldaStart,   kOldaEnd);
MDD(mdd_TC38x,   "TC38x",    0x00206083, 4, 1,  8, MKDT_A2G, 0x420, 0,   kCbs12g, 0xFB718000, kOldaStart,   kOldaEnd);
MDD(mdd_TC37x,   "TC37x",    0x00207083, 3, 1,  8, MKDT_A2G, 0x420, 0,   kCbs12g, 0xFB718000, kOldaStart,   kOldaEnd);
MDD(mdd_TC37xED, "TC37xEXT", 0x00208083, 3, 3, 16, MKDT_A2G, 0x410, 0,   kCbs12g, 0xFA010000, kOldaStart,   kOldaEnd);
MDD(mdd_TC36x,   "TC36x",    0x00209083, 3, 0,  0, MKDT_A2G, 0,     238, kCbs12g, 0,          kOldaStart,   kOldaEnd);
MDD(mdd_TC35x,   "TC35x",    0x0020A083, 3, 2, 16, MKDT_A2G, 0x410, 0,   kCbs12g, 0xFA010000, kOldaStart,   kOldaEnd);
MDD(mdd_TC33xED, "TC33xEXT", 0x0020C083, 2, 2, 16, MKDT_A2G, 0x410, 0,   kCbs12g, 0xFA010000, kOldaStart,   kOldaEnd);
MDD(mdd_TC33x,   "TC3xx",    0x0020B083, 3, 0,  0, MKDT_A2G, 0,     238, kCbs12g, 0,          kOldaStart,   kOldaEnd);
// mdd_A3G answers the MCDS_DEVICE_TYPE_A3G family code. All A3G rows use kCbs3g; the two with ver
// 0, mdd_TC42x and mdd_TC4Px, repeat the tdf 238 and zero mcds column of the earlier ver-0 rows.
MDD(mdd_A3G,     "TC4xx",    0x0A30ED83, 6, 6, 48, MKDT_A3G, 0x500, 16,  kCbs3g,  0xFA000000, kOldaStart,   kOldaEnd);
MDD(mdd_TC49aa,  "TC49xA",   0x0021E083, 6, 6, 48, MKDT_A3G, 0x500, 16,  kCbs3g,  0xFA000000, kOldaStart,   kOldaEnd);
MDD(mdd_TC49x,   "TC49x",    0x0022B083, 5, 6, 48, MKDT_A3G, 0x500, 16,  kCbs3g,  0xFA000000, kOldaStart,   kOldaEnd);
MDD(mdd_TC48x,   "TC48x",    0x0021D083, 4, 4, 32, MKDT_A3G, 0x500, 16,  kCbs3g,  0xFA000000, kOldaStart,   kOldaEnd);
MDD(mdd_TC46x,   "TC46x",    0x0021C083, 4, 4, 32, MKDT_A3G, 0x500, 16,  kCbs3g,  0xFA000000, kOldaStart,   kOldaEnd);
MDD(mdd_TC45x,   "TC45x",    0x0021B083, 2, 2, 16, MKDT_A3G, 0x500, 16,  kCbs3g,  0xFA000000, kOldaStart,   kOldaEnd);
MDD(mdd_TC44x,   "TC44x",    0x0021A083, 3, 4, 32, MKDT_A3G, 0x500, 16,  kCbs3g,  0xFA000000, kOldaStart,   kOldaEnd);
MDD(mdd_TC42x,   "TC42x",    0x00219083, 2, 0,  0, MKDT_A3G, 0,     238, kCbs3g,  0,          kOldaStart,   kOldaEnd);
MDD(mdd_TC4Dx,   "TC4Dx",    0x00225083, 6, 6, 48, MKDT_A3G, 0x500, 16,  kCbs3g,  0xFA000000, kOldaStart,   kOldaEnd);
MDD(mdd_TC4Ex,   "TC4Ex",    0x00231083, 3, 2, 16, MKDT_A3G, 0x500, 16,  kCbs3g,  0xFA000000, kOldaStart,   kOldaEnd);
MDD(mdd_TC4Px,   "TC4Px",    0x0022F083, 2, 0,  0, MKDT_A3G, 0,     238, kCbs3g,  0,          kOldaStart,   kOldaEnd);
MDD(mdd_TC4Zx,   "TC4Zx",    0x00230083, 6, 6, 48, MKDT_A3G, 0x500, 16,  kCbs3g,  0xFA000000, kOldaStart,   kOldaEnd);
// The only row with gen MKDT_RC1, returned only for MKDT_DEVICE_TYPE_RC1B3.
MDD(mdd_RC1B3,   "RC1B3",    0x00333083, 4, 2, 16, MKDT_RC1, 0x600, 16,  kCbs3g,  0xFA000000, kOldaStart,   kOldaEnd);
// clang-format on

const mcds_device_des_t* const mdd_all[] = {
    &mdd_Unknown, &mdd_A1G_ED,  &mdd_A1G_MM,  &mdd_TC29x,   &mdd_TC29xED, &mdd_TC27x,  &mdd_TC27xED, &mdd_TC26x,
    &mdd_TC26xED, &mdd_TC23x,   &mdd_TC23xED, &mdd_TC22x,   &mdd_TC21x,   &mdd_A2G_ED, &mdd_A2G_MM,  &mdd_TC39x,
    &mdd_TC39xMM, &mdd_TC3Ex,   &mdd_TC38x,   &mdd_TC37x,   &mdd_TC37xED, &mdd_TC36x,  &mdd_TC35x,   &mdd_TC33xED,
    &mdd_TC33x,   &mdd_A3G,     &mdd_TC49aa,  &mdd_TC49x,   &mdd_TC48x,   &mdd_TC46x,  &mdd_TC45x,   &mdd_TC44x,
    &mdd_TC42x,   &mdd_TC4Dx,   &mdd_TC4Ex,   &mdd_TC4Px,   &mdd_TC4Zx,   &mdd_RC1B3};
// Derived from the array, so it follows every change. The static_assert below pins the count at
// 38, so adding or removing a descriptor also means updating that number.
const uint32_t mdd_all_num = sizeof(mdd_all) / sizeof(mdd_all[0]);
static_assert(sizeof(mdd_all) / sizeof(mdd_all[0]) == 38, "38 device descriptors");

ORVO_API const mcds_device_des_t* mcds_get_device_des(uint32_t device_type) {
    // The TC39x A-step carries the first-generation full MCDS: compared whole, first.
    if (device_type == MKDT_DEVICE_TYPE_TC39X_A) return &mdd_A1G_ED;
    // Every path returns the address of a static descriptor and never null, so mcds_get_version
    // can read through the result. Unknown codes get mdd_Unknown, whose ver is 0.
    switch (family(device_type)) {
        case MCDS_DEVICE_TYPE_UNKNOWN: return &mdd_Unknown;
        case MCDS_DEVICE_TYPE_A3G: return &mdd_A3G;
        case MCDS_DEVICE_TYPE_A2G_ED: return &mdd_A2G_ED;
        case MCDS_DEVICE_TYPE_A2G_MM: return &mdd_A2G_MM;
        case MCDS_DEVICE_TYPE_A1G_ED: return &mdd_A1G_ED;
        case MCDS_DEVICE_TYPE_A1G_MM: return &mdd_A1G_MM;
        // MKDT_DEVICE_TYPE_DAPEA2G shares the mdd_A2G_ED descriptor with its family code.
        case MKDT_DEVICE_TYPE_DAPEA2G: return &mdd_A2G_ED;
        // For these four codes this lookup picks the ED rows; mcds_get_device_des_a1g_pd returns
        // the plain ones.
        case MKDT_DEVICE_TYPE_TC27X: return &mdd_TC27xED;
        case MKDT_DEVICE_TYPE_TC26X: return &mdd_TC26xED;
        case MKDT_DEVICE_TYPE_TC29X: return &mdd_TC29xED;
        case MKDT_DEVICE_TYPE_TC23X: return &mdd_TC23xED;
        // These two codes have no ED row, so every lookup that lists them returns the same
        // descriptor.
        case MKDT_DEVICE_TYPE_TC22X: return &mdd_TC22x;
        case MKDT_DEVICE_TYPE_TC21X: return &mdd_TC21x;
        case MKDT_DEVICE_TYPE_TC39X: return &mdd_TC39x;
        case MKDT_DEVICE_TYPE_TC38X: return &mdd_TC38x;
        case MKDT_DEVICE_TYPE_TC37X: return &mdd_TC37x;
        case MKDT_DEVICE_TYPE_TC3EX: return &mdd_TC3Ex;
        case MKDT_DEVICE_TYPE_TC37XE: return &mdd_TC37xED;
        case MKDT_DEVICE_TYPE_TC33XE: return &mdd_TC33xED;
        case MKDT_DEVICE_TYPE_TC36X: return &mdd_TC36x;
        case MKDT_DEVICE_TYPE_TC35X: return &mdd_TC35x;
        case MKDT_DEVICE_TYPE_TC33X: return &mdd_TC33x;
        case MKDT_DEVICE_TYPE_TC42X: return &mdd_TC42x;
        case MKDT_DEVICE_TYPE_TC44X: return &mdd_TC44x;
        case MKDT_DEVICE_TYPE_TC45X: return &mdd_TC45x;
        case MKDT_DEVICE_TYPE_TC46X: return &mdd_TC46x;
        case MKDT_DEVICE_TYPE_TC48X: return &mdd_TC48x;
        case MKDT_DEVICE_TYPE_TC49AA: return &mdd_TC49aa;
        case MKDT_DEVICE_TYPE_TC49X: return &mdd_TC49x;
        case MKDT_DEVICE_TYPE_TC4DX: return &mdd_TC4Dx;
        case MKDT_DEVICE_TYPE_TC4EX: return &mdd_TC4Ex;
        case MKDT_DEVICE_TYPE_TC4PX: return &mdd_TC4Px;
        case MKDT_DEVICE_TYPE_TC4ZX: return &mdd_TC4Zx;
        case MKDT_DEVICE_TYPE_RC1B3: return &mdd_RC1B3;
        default: return &mdd_Unknown;
    }
}

// Knows only six masked codes plus the exact MKDT_DEVICE_TYPE_TC39X_A. Any other code, such as
// MKDT_DEVICE_TYPE_TC39X, gets mdd_Unknown.
ORVO_API const mcds_device_des_t* mcds_get_device_des_minimcds(uint32_t device_type) {
    if (device_type == MKDT_DEVICE_TYPE_TC39X_A) return &mdd_TC39xMM;
    switch (family(device_type)) {
        case MKDT_DEVICE_TYPE_TC29X: return &mdd_TC29x;
        case MKDT_DEVICE_TYPE_TC38X: return &mdd_TC38x;
        case MKDT_DEVICE_TYPE_TC37X: return &mdd_TC37x;
        case MKDT_DEVICE_TYPE_TC3EX: return &mdd_TC3Ex;
        case MCDS_DEVICE_TYPE_A1G_MM: return &mdd_A1G_MM;
        case MCDS_DEVICE_TYPE_A2G_MM: return &mdd_A2G_MM;
        default: return &mdd_Unknown;
    }
}

// Has no MKDT_DEVICE_TYPE_TC39X_A test and returns mdd_Unknown for every code outside the six
// listed.
ORVO_API const mcds_device_des_t* mcds_get_device_des_a1g_pd(uint32_t device_type) {
    switch (family(device_type)) {
        case MKDT_DEVICE_TYPE_TC27X: return &mdd_TC27x;
        case MKDT_DEVICE_TYPE_TC26X: return &mdd_TC26x;
        case MKDT_DEVICE_TYPE_TC29X: return &mdd_TC29x;
        case MKDT_DEVICE_TYPE_TC23X: return &mdd_TC23x;
        case MKDT_DEVICE_TYPE_TC22X: return &mdd_TC22x;
        case MKDT_DEVICE_TYPE_TC21X: return &mdd_TC21x;
        default: return &mdd_Unknown;
    }
}

// The version depends on the lookup. For MKDT_DEVICE_TYPE_TC39X_A, the full lookup gives
// mdd_A1G_ED with 0x310 and the minimcds one gives mdd_TC39xMM with 0x320; an unknown code gives
// mdd_Unknown's 0.
ORVO_API mcds_version_et mcds_get_version(uint32_t device_type, bool is_minimcds) {
    const mcds_device_des_t* des =
        is_minimcds ? mcds_get_device_des_minimcds(device_type) : mcds_get_device_des(device_type);
    return des->mcds_version;
}

ORVO_API bool mcds_version_is_minimcds(mcds_version_et mcds_version) {
    return mcds_version == MCDS_VERSION_A1G_MM || mcds_version == MCDS_VERSION_A2G_MM;
}

// Returns a static string, or "Unknown" for codes not listed. is_a1g_ed matters only for the four
// codes that have both an ED and a plain row. Some names differ from the descriptors' nm column,
// so the two are not interchangeable.
ORVO_API const char* mcds_device_type_string(uint32_t device_type, bool is_a1g_ed) {
    switch (family(device_type)) {
        case MCDS_DEVICE_TYPE_RC1: return "RC1XX";
        case MCDS_DEVICE_TYPE_A3G: return "TC4XX";
        case MCDS_DEVICE_TYPE_A2G_ED: return "TC3XX_ED";
        case MCDS_DEVICE_TYPE_A2G_MM: return "TC3XX_MINIMCDS";
        case MCDS_DEVICE_TYPE_A1G_ED: return "TC2XX_ED";
        case MCDS_DEVICE_TYPE_A1G_MM: return "TC2XX_MINIMCDS";
        case MKDT_DEVICE_TYPE_RC1B3: return "RC1B3";
        case MKDT_DEVICE_TYPE_TC4EX: return "TC4Ex";
        case MKDT_DEVICE_TYPE_TC4ZX: return "TC4Zx";
        case MKDT_DEVICE_TYPE_TC4PX: return "TC4Px";
        case MKDT_DEVICE_TYPE_TC49X: return "TC49xN";
        case MKDT_DEVICE_TYPE_TC4DX: return "TC4Dx";
        case MKDT_DEVICE_TYPE_TC49AA: return "TC49xA";
        case MKDT_DEVICE_TYPE_TC48X: return "TC48x";
        case MKDT_DEVICE_TYPE_TC46X: return "TC46x";
        case MKDT_DEVICE_TYPE_TC45X: return "TC45x";
        case MKDT_DEVICE_TYPE_TC44X: return "TC44x";
        case MKDT_DEVICE_TYPE_TC42X: return "TC42x";
        case MKDT_DEVICE_TYPE_TC3EX: return "TC3Ex";
        case MKDT_DEVICE_TYPE_TC33XE: return "TC33xED";
        case MKDT_DEVICE_TYPE_TC33X: return "TC33x/32x";
        case MKDT_DEVICE_TYPE_TC35X: return "TC35x";
        case MKDT_DEVICE_TYPE_TC36X: return "TC36x";
        case MKDT_DEVICE_TYPE_TC37XE: return "TC37xED";
        case MKDT_DEVICE_TYPE_TC37X: return "TC37x";
        case MKDT_DEVICE_TYPE_TC38X: return "TC38x";
        case MKDT_DEVICE_TYPE_TC39X: return "TC39x";
        case MKDT_DEVICE_TYPE_TC21X: return "TC21x";
        case MKDT_DEVICE_TYPE_TC22X: return "TC22x";
        case MKDT_DEVICE_TYPE_TC23X: return is_a1g_ed ? "TC23xED" : "TC23x";
        case MKDT_DEVICE_TYPE_TC29X: return is_a1g_ed ? "TC29xED" : "TC29x";
        case MKDT_DEVICE_TYPE_TC27X: return is_a1g_ed ? "TC27xED" : "TC27x";
        case MKDT_DEVICE_TYPE_TC26X: return is_a1g_ed ? "TC26xED" : "TC26x";
        // A code the configurator accepts: it needs a name in configuration file headers.
        case MKDT_DEVICE_TYPE_DAPEA2G: return "DAPEA2G";
        default: return "Unknown";
    }
}

// No MCDS_DEVICE_TYPE_* family code appears in these four lists. Those codes are separate case
// labels beside the listed ones in the switches above, so mkdt_check_aurix_generation gives
// MKDT_AG_UNKNOWN for them.
ORVO_API bool mkdt_check_if_a1g(uint32_t device_type) {
    switch (family(device_type)) {
        case MKDT_DEVICE_TYPE_TC27X:
        case MKDT_DEVICE_TYPE_TC26X:
        case MKDT_DEVICE_TYPE_TC29X:
        case MKDT_DEVICE_TYPE_TC23X:
        case MKDT_DEVICE_TYPE_TC22X:
        case MKDT_DEVICE_TYPE_TC21X: return true;
        default: return false;
    }
}

// MKDT_DEVICE_TYPE_DAPEA2G counts as MKDT_A2G here, matching its mdd_A2G_ED descriptor.
ORVO_API bool mkdt_check_if_a2g(uint32_t device_type) {
    switch (family(device_type)) {
        case MKDT_DEVICE_TYPE_DAPEA2G:
        case MKDT_DEVICE_TYPE_TC39X:
        case MKDT_DEVICE_TYPE_TC38X:
        case MKDT_DEVICE_TYPE_TC37X:
        case MKDT_DEVICE_TYPE_TC37XE:
        case MKDT_DEVICE_TYPE_TC36X:
        case MKDT_DEVICE_TYPE_TC35X:
        case MKDT_DEVICE_TYPE_TC33X:
        case MKDT_DEVICE_TYPE_TC33XE:
        case MKDT_DEVICE_TYPE_TC3EX: return true;
        default: return false;
    }
}

ORVO_API bool mkdt_check_if_a3g(uint32_t device_type) {
    switch (family(device_type)) {
        case MKDT_DEVICE_TYPE_TC42X:
        case MKDT_DEVICE_TYPE_TC44X:
        case MKDT_DEVICE_TYPE_TC45X:
        case MKDT_DEVICE_TYPE_TC46X:
        case MKDT_DEVICE_TYPE_TC48X:
        case MKDT_DEVICE_TYPE_TC49AA:
        case MKDT_DEVICE_TYPE_TC4DX:
        case MKDT_DEVICE_TYPE_TC49X:
        case MKDT_DEVICE_TYPE_TC4PX:
        case MKDT_DEVICE_TYPE_TC4ZX:
        case MKDT_DEVICE_TYPE_TC4EX: return true;
        default: return false;
    }
}

// Only MKDT_DEVICE_TYPE_RC1B3 counts. MCDS_DEVICE_TYPE_RC1, a separate case label in
// mcds_device_type_string, gives false.
ORVO_API bool mkdt_check_if_rc1(uint32_t device_type) { return family(device_type) == MKDT_DEVICE_TYPE_RC1B3; }

// All codes of the four checks are separate case labels of mcds_device_type_string, so each code
// passes at most one check and the order of the tests does not change the result.
ORVO_API mkdt_aurix_gen_t mkdt_check_aurix_generation(uint32_t device_type) {
    if (mkdt_check_if_rc1(device_type)) return MKDT_RC1;
    if (mkdt_check_if_a3g(device_type)) return MKDT_A3G;
    if (mkdt_check_if_a2g(device_type)) return MKDT_A2G;
    if (mkdt_check_if_a1g(device_type)) return MKDT_A1G;
    return MKDT_AG_UNKNOWN;
}

// Maps an address in 0xC0000000-0xC03FFFFF or 0xD0000000-0xD03FFFFF to one that depends on the CPU
// index. It returns 0 for RC1 or unknown generations, for a CPU index at or above the limit, and
// for any other address.
ORVO_API uint32_t mkdt_get_global_addr_from_segment_c_d(mkdt_aurix_gen_t aurix_gen, uint8_t i_cpu,
                                                       uint32_t scd_addr) {
    uint32_t cpu_limit = 0;
    switch (aurix_gen) {
        case MKDT_A1G: cpu_limit = 3; break;
        case MKDT_A2G: cpu_limit = 6; break;
        case MKDT_A3G: cpu_limit = 7; break;
        default: return 0;  // RC1 and unknown generations
    }
    // The limits allow i_cpu 0 to 2 for MKDT_A1G, 0 to 5 for MKDT_A2G and 0 to 6 for MKDT_A3G. The
    // largest offset, 6 << 28 = 0x60000000, stays below the 0x70000000 it is subtracted from.
    if (i_cpu >= cpu_limit) return 0;
    // The CPU offset in unsigned 32-bit arithmetic, only after the limit check.
    const uint32_t cpu_offset = static_cast<uint32_t>(i_cpu) << 28;
    // CPU 5 of MKDT_A2G gets a fixed base, 0x10000000 or 0x10100000, instead of 0x70000000 minus 5
    // << 28.
    const bool cpu5_a2g = aurix_gen == MKDT_A2G && i_cpu == 5;
    if (scd_addr >= 0xC0000000u && scd_addr <= 0xC03FFFFFu) {
        // Example: MKDT_A1G, CPU 0 and 0xC0000100 give 0x70100100. Only bits 0x2FFFFF of the
        // address are kept in this window.
        if (cpu5_a2g) return (scd_addr & 0x2FFFFFu) | 0x10100000u;
        return ((scd_addr & 0x2FFFFFu) | 0x70100000u) - cpu_offset;
    }
    if (scd_addr >= 0xD0000000u && scd_addr <= 0xD03FFFFFu) {
        if (cpu5_a2g) return (scd_addr & 0x3FFFFFu) | 0x10000000u;
        // Example: MKDT_A1G, CPU 1 and 0xD0000100 give (0x100 | 0x70000000) - 0x10000000 =
        // 0x60000100. MKDT_A2G CPU 5 with the same address gives 0x10000100.
        return ((scd_addr & 0x3FFFFFu) | 0x70000000u) - cpu_offset;
    }
    return 0;
}
