#include "progress/LocalClock.h"

#include <cstdio>
#include <ctime>

LocalClock::Source LocalClock::nowSource = nullptr;

LocalClock::TimePoint LocalClock::Now() {
    return nowSource ? nowSource() : std::chrono::system_clock::now();
}

void LocalClock::SetNowSource(Source source) { nowSource = source; }

void LocalClock::ResetStatics() { nowSource = nullptr; }

std::string LocalClock::ToText(TimePoint time) {
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm local{};
    localtime_r(&t, &local);
    const long offset = local.tm_gmtoff; // seconds east of UTC
    const long absOffset = offset < 0 ? -offset : offset;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d %c%02ld%02ld",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', absOffset / 3600,
                  (absOffset % 3600) / 60);
    return buffer;
}

std::optional<LocalClock::TimePoint> LocalClock::FromText(std::string_view text) {
    const std::string s(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    char sign = 0;
    unsigned offsetDigits = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d %c%4u%n", &year, &month, &day, &hour,
                    &minute, &second, &sign, &offsetDigits, &consumed) != 8 ||
        consumed != static_cast<int>(s.size()) || (sign != '+' && sign != '-'))
        return std::nullopt;
    const unsigned offsetHours = offsetDigits / 100;
    const unsigned offsetMinutes = offsetDigits % 100;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60 || offsetHours > 18 || offsetMinutes > 59)
        return std::nullopt;
    // The fields are the local reading at the written offset: take them as UTC, then remove
    // the offset. No time-zone lookup, so no ambiguity around clock changes.
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year},
                              std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return std::nullopt;
    const long offset =
        (sign == '-' ? -1L : 1L) * static_cast<long>(offsetHours * 3600 + offsetMinutes * 60);
    const sys_seconds utc =
        sys_days{date} + hours{hour} + minutes{minute} + seconds{second} - seconds{offset};
    return time_point_cast<system_clock::duration>(utc);
}
