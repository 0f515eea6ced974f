#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The wall clock of the stamina refill and its text form. "Now" comes from a replaceable
// source so tests can fix it. The text is local time with its UTC offset,
// "2024-03-31 02:30:00 +0200", so it parses back to the same second even in the repeated hour
// when daylight saving time ends.
class LocalClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = TimePoint (*)();

    static TimePoint Now();
    // Null restores the system clock.
    static void SetNowSource(Source source);
    static void ResetStatics();

    // Whole seconds; the fraction is dropped.
    static std::string ToText(TimePoint time);
    // None when the text is not in the form ToText writes.
    static std::optional<TimePoint> FromText(std::string_view text);

private:
    static Source nowSource;
};
