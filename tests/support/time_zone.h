// Time zones with daylight saving for the tests of recording times: a zone for a scope (TZ set
// and the C library told, the zone before given back at its end), and the zones the tests walk.
#pragma once

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace orvo_test {

struct DstZone {
    const char* name;
    const char* rule;  // the same zone as a rule, for a system without the zone data
};

// Summer time in the middle of the year, in the south at its turn.
inline constexpr DstZone DST_ZONES[] = {
    {"Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"America/New_York", "EST5EDT,M3.2.0,M11.1.0"},
    {"Australia/Sydney", "AEST-10AEDT,M10.1.0,M4.1.0/3"},
};

// The zone by its name where the system has its data, else by its rule (the rule of the years
// the tests use).
inline std::string zoneSpec(const DstZone& zone)
{
    const std::string data = std::string("/usr/share/zoneinfo/") + zone.name;
    return access(data.c_str(), R_OK) == 0 ? zone.name : zone.rule;
}

class TimeZoneScope {
public:
    explicit TimeZoneScope(const std::string& tz)
    {
        const char* before = getenv("TZ");
        mHad = before != nullptr;
        if (mHad) mBefore = before;
        setenv("TZ", tz.c_str(), 1);
        tzset();
    }
    explicit TimeZoneScope(const DstZone& zone) : TimeZoneScope(zoneSpec(zone)) {}
    ~TimeZoneScope()
    {
        if (mHad) setenv("TZ", mBefore.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    bool mHad = false;
    std::string mBefore;
};

}  // namespace orvo_test
