#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The game's local date and time (stamina refill, sign-in days) and its text form. The game
// reads one clock: Start sets it to the real time or a given moment, and from then on it moves
// only with the game's real (unscaled) seconds (LocalClockDriver) and with Advance, so a
// headless run, a replayed session and a window run agree on every refill. Before Start it
// reads the system clock. A replaceable source still overrides everything for tests.
//
// The text is local time with its UTC offset, "2024-03-31 02:30:00 +0200", so it parses back
// to the same second even in the repeated hour when daylight saving time ends, and whatever
// the locale.
//
// The clock holds 1970-01-01 00:00:00 UTC to 2261-12-31 23:59:59 UTC: its time points count
// nanoseconds in 64 bits, which end in April 2262. Every way in refuses a moment outside that
// range (logged): the parsers give none, Start takes the real time instead, and Advance leaves
// the clock where it is.
class LocalClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = TimePoint (*)();

    static constexpr std::chrono::sys_seconds kEarliest{std::chrono::seconds{0}};
    static constexpr std::chrono::sys_seconds kLatest{
        std::chrono::sys_days{std::chrono::year{2262} / 1 / 1} - std::chrono::seconds{1}};
    static bool InRange(std::chrono::sys_seconds at) { return at >= kEarliest && at <= kLatest; }
    static bool InRange(TimePoint at) {
        return at >= TimePoint{kEarliest} && at < TimePoint{kLatest + std::chrono::seconds{1}};
    }

    static TimePoint Now();
    // Null restores the game's clock.
    static void SetNowSource(Source source);
    static void ResetStatics();

    // The clock reads `at` (none, or a moment outside the range: the system clock's now) and
    // moves on from there.
    static void Start(std::optional<TimePoint> at = std::nullopt);
    static bool Started() { return started; }
    // Moves the clock (negative: back). Starts it at the system time first if needed. A move
    // that would leave the range is refused.
    static void Advance(std::chrono::duration<double> by);

    // Whole seconds; the fraction is dropped.
    static std::string ToText(TimePoint time);
    // None when the text is not in the form ToText writes or lies outside the range.
    [[nodiscard]] static std::optional<TimePoint> FromText(std::string_view text);
    // A moment as written on a command line: "2025-06-01T08:30:00+02:00", "...Z", or with no
    // offset local time; "T" or a blank between date and time; the seconds and the whole time
    // may be left out ("2025-06-01" is local midnight). ToText's form is read as well. None
    // outside the range.
    static std::optional<TimePoint> FromIso8601(std::string_view text);

private:
    static Source nowSource;
    static bool started;
    static TimePoint startedAt;
    static double elapsed;   // seconds moved since Start
    static bool refusedMove; // logged once per Start
};
