#include "progress/LocalClock.h"

#include "platform/core/StaticState.h"
#include "platform/log/Log.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

TANK_STATIC_STATE(LocalClock, nowSource, nullptr);
TANK_STATIC_STATE(LocalClock, started, false);
TANK_STATIC_STATE(LocalClock, startedAt);
TANK_STATIC_STATE(LocalClock, elapsed, 0.0);
TANK_STATIC_STATE(LocalClock, refusedMove, false);

namespace {

// Seconds since 1970 as a double: the sums of a move are checked before they reach the
// 64-bit nanosecond count, where they would overflow.
double epochSeconds(LocalClock::TimePoint at) {
    return std::chrono::duration<double>(at.time_since_epoch()).count();
}

} // namespace

LocalClock::TimePoint LocalClock::Now() {
    if (nowSource) return nowSource();
    if (!started) return std::chrono::system_clock::now();
    // The seconds are kept as a double, so they must be cast to the system clock's integer ticks
    // before the sum fits a TimePoint.
    return startedAt + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(elapsed));
}

void LocalClock::SetNowSource(Source source) { nowSource = source; }

void LocalClock::ResetStatics() { platform::StaticStates::reset("LocalClock"); }

void LocalClock::Start(std::optional<TimePoint> at) {
    if (at && !InRange(*at)) {
        platform::Log::error("clock: {:.0f} s after 1970 is outside the clock's range (1970 to "
                             "2261); it starts at the real time",
                             epochSeconds(*at));
        at.reset();
    }
    started = true;
    startedAt = at.value_or(std::chrono::system_clock::now());
    elapsed = 0.0;
    refusedMove = false;
}

void LocalClock::Advance(std::chrono::duration<double> by) {
    if (!started) Start();
    if (!std::isfinite(by.count())) return;
    const double to = epochSeconds(startedAt) + elapsed + by.count();
    const double earliest = static_cast<double>(kEarliest.time_since_epoch().count());
    const double latest = static_cast<double>(kLatest.time_since_epoch().count());
    if (to < earliest || to > latest) {
        if (!std::exchange(refusedMove, true))
            platform::Log::warn("clock: moving {} s would take it outside its range (1970 to "
                                "2261); it stays at {}",
                                by.count(), ToText(Now()));
        return;
    }
    elapsed += by.count();
}

std::string LocalClock::ToText(TimePoint time) {
    // Floor goes to the earlier second before 1970 too: half a second before the epoch becomes -1,
    // where truncation would give 0.
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm local{};
    localtime_r(&t, &local);
    const long offset = local.tm_gmtoff; // seconds east of UTC
    // The sign is split off so that division and remainder work on a positive number: -12600 gives
    // '-', 3 hours and 30 minutes, printed as -0330.
    const long absOffset = offset < 0 ? -offset : offset;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d %c%02ld%02ld",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', absOffset / 3600,
                  (absOffset % 3600) / 60);
    return buffer;
}

namespace {

struct Fields {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::optional<long> offset; // seconds east of UTC; none: local time
};

bool fieldsValid(const Fields& f) {
    using namespace std::chrono;
    const year_month_day date{year{f.year}, month{static_cast<unsigned>(f.month)},
                              day{static_cast<unsigned>(f.day)}};
    // The date check refuses days such as 30 February. Second 60 is let through for leap seconds
    // and rolls into the next minute when the moment is calculated.
    return date.ok() && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 && f.minute <= 59 &&
           f.second >= 0 && f.second <= 60 && (!f.offset || std::abs(*f.offset) <= 18 * 3600);
}

// The fields are the reading of a clock at the given offset: take them as UTC, then remove
// the offset. No time-zone lookup, so no ambiguity around clock changes.
std::optional<LocalClock::TimePoint> atOffset(const Fields& f) {
    using namespace std::chrono;
    const year_month_day date{year{f.year}, month{static_cast<unsigned>(f.month)},
                              day{static_cast<unsigned>(f.day)}};
    const sys_seconds utc =
        sys_days{date} + hours{f.hour} + minutes{f.minute} + seconds{f.second} - seconds{*f.offset};
    if (!LocalClock::InRange(utc)) return std::nullopt;
    return time_point_cast<system_clock::duration>(utc);
}

// Reads exactly `n` digits.
bool digits(std::string_view s, std::size_t& at, std::size_t n, int& out) {
    // On failure the position stays where it was, but out may already hold part of the number.
    if (at + n > s.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = s[at + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = out * 10 + (c - '0');
    }
    at += n;
    return true;
}

} // namespace

std::optional<LocalClock::TimePoint> LocalClock::FromText(std::string_view text) {
    // sscanf needs a terminated string, which a string_view does not promise.
    const std::string s(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    char sign = 0;
    unsigned offsetDigits = 0;
    // %n is not counted among the 8 conversions. It reports how far the scan got, so comparing it
    // with the size rejects trailing text.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d %c%4u%n", &year, &month, &day, &hour,
                    &minute, &second, &sign, &offsetDigits, &consumed) != 8 ||
        consumed != static_cast<int>(s.size()) || (sign != '+' && sign != '-'))
        return std::nullopt;
    const unsigned offsetHours = offsetDigits / 100;
    const unsigned offsetMinutes = offsetDigits % 100;
    // %2d also accepts a sign, so month and day are checked here, before fieldsValid casts them to
    // unsigned.
    if (month < 1 || month > 12 || day < 1 || day > 31 || offsetHours > 18 || offsetMinutes > 59)
        return std::nullopt;
    Fields f{year,
             month,
             day,
             hour,
             minute,
             second,
             (sign == '-' ? -1L : 1L) * static_cast<long>(offsetHours * 3600 + offsetMinutes * 60)};
    if (!fieldsValid(f)) return std::nullopt;
    return atOffset(f);
}

std::optional<LocalClock::TimePoint> LocalClock::FromIso8601(std::string_view s) {
    Fields f;
    std::size_t at = 0;
    auto expect = [&](char c) {
        if (at >= s.size() || s[at] != c) return false;
        ++at;
        return true;
    };
    if (!digits(s, at, 4, f.year) || !expect('-') || !digits(s, at, 2, f.month) || !expect('-') ||
        !digits(s, at, 2, f.day))
        return std::nullopt;
    if (at < s.size() && (s[at] == 'T' || s[at] == ' ')) {
        ++at;
        if (!digits(s, at, 2, f.hour) || !expect(':') || !digits(s, at, 2, f.minute))
            return std::nullopt;
        if (at < s.size() && s[at] == ':') {
            ++at;
            if (!digits(s, at, 2, f.second)) return std::nullopt;
            if (at < s.size() && (s[at] == '.' || s[at] == ',')) {
                ++at; // a fraction of a second is dropped
                const std::size_t from = at;
                while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
                if (at == from) return std::nullopt;
            }
        }
        if (at < s.size() && s[at] == ' ') ++at; // ToText puts a blank before the offset
        if (at < s.size() && s[at] == 'Z') {
            ++at;
            f.offset = 0;
        } else if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
            const long sign = s[at] == '-' ? -1 : 1;
            ++at;
            int oh = 0, om = 0;
            if (!digits(s, at, 2, oh)) return std::nullopt;
            if (at < s.size() && s[at] == ':') ++at;
            if (at < s.size() && !digits(s, at, 2, om)) return std::nullopt;
            if (om > 59) return std::nullopt;
            f.offset = sign * (oh * 3600L + om * 60L);
        }
    }
    if (at != s.size() || !fieldsValid(f)) return std::nullopt;
    if (f.offset) return atOffset(f);
    // Local time: the zone's rules decide the offset (the earlier reading in a repeated hour).
    std::tm local{};
    local.tm_year = f.year - 1900;
    local.tm_mon = f.month - 1;
    local.tm_mday = f.day;
    local.tm_hour = f.hour;
    local.tm_min = f.minute;
    local.tm_sec = f.second;
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1) && !(f.year == 1969 || f.year == 1970))
        return std::nullopt;
    if (!InRange(std::chrono::sys_seconds{std::chrono::seconds{t}})) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}
