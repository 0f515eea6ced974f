#include "progress/LocalClock.h"

#include "platform/core/World.h"
#include "progress/LocalClockDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using std::chrono::seconds;

// Runs the body with the process's local time zone set to tz, then restores it.
class TimeZoneTest : public ::testing::Test {
protected:
    // Call it once per test at most: a second call would record the replaced zone as the one to
    // restore. The old value is copied because setenv may invalidate the pointer from getenv, and
    // hadTz_ tells an unset variable from an empty one.
    void useZone(const char* tz) {
        const char* old = std::getenv("TZ");
        saved_ = old ? old : "";
        hadTz_ = old != nullptr;
        setenv("TZ", tz, 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library has to be told to read TZ again, or local times could keep following the
        // test's zone.
        tzset();
        LocalClock::ResetStatics();
    }
    std::string saved_;
    bool hadTz_ = false;
};

TEST_F(TimeZoneTest, TextIsLocalTimeAndParsesBackToTheSameSecond) {
    // A POSIX rule: one hour ahead of UTC, two in summer, from the last Sunday of March to the
    // last Sunday of October at 03:00. It needs no entry from the system's zone database.
    useZone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 2024-10-27 00:30 UTC is 02:30 CEST; an hour later the clock shows 02:30 CET again.
    const LocalClock::TimePoint first{seconds{1729989000}};
    const LocalClock::TimePoint second = first + std::chrono::hours{1};
    EXPECT_EQ(LocalClock::ToText(first), "2024-10-27 02:30:00 +0200");
    EXPECT_EQ(LocalClock::ToText(second), "2024-10-27 02:30:00 +0100");
    // Both moments show 02:30:00, so only the offset in the text lets each parse back to its own
    // second.
    for (auto t : {first, second, LocalClock::TimePoint{seconds{0}}}) {
        const auto back = LocalClock::FromText(LocalClock::ToText(t));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, t);
    }
}

TEST_F(TimeZoneTest, ForeignOrBrokenTextParsesToNothing) {
    // In order: empty text, another layout, month 13, a day February lacks, no offset, and text
    // after a complete value.
    for (const char* text : {"", "12/22/2025 11:18:03 PM", "2024-13-01 00:00:00 +0000",
                             "2024-02-30 00:00:00 +0000", "2024-01-01 00:00:00",
                             "2024-01-01 "
                             "00:00:00 +0000 trailing"})
        EXPECT_FALSE(LocalClock::FromText(text)) << text;
}

TEST_F(TimeZoneTest, NowComesFromTheInjectedSource) {
    LocalClock::SetNowSource([] { return LocalClock::TimePoint{seconds{86400}}; });
    EXPECT_EQ(LocalClock::Now(), LocalClock::TimePoint{seconds{86400}});
    // A null source brings back the real time, which is far later than the injected 2 January
    // 1970.
    LocalClock::SetNowSource(nullptr);
    EXPECT_GT(LocalClock::Now(), LocalClock::TimePoint{seconds{86400}});
}

TEST_F(TimeZoneTest, CommandLineMomentsInEveryAcceptedForm) {
    useZone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 2025-06-01 06:30:00 UTC, 08:30 CEST.
    const LocalClock::TimePoint expected{seconds{1748759400}};
    struct Case {
        const char* text;
        LocalClock::TimePoint at;
    };
    // The offsets cancel out: 08:30 at +02:00 and 01:30 at -0500 are both 06:30 UTC. The .750
    // fraction is dropped, and a bare date means local midnight, 8 h 30 min before the expected
    // moment.
    for (const Case& c :
         {Case{"2025-06-01T06:30:00Z", expected}, Case{"2025-06-01T08:30:00+02:00", expected},
          Case{"2025-06-01T01:30-0500", expected}, Case{"2025-06-01T08:30:00.750+02", expected},
          Case{"2025-06-01 08:30:00 +0200", expected}, // the stored text form
          Case{"2025-06-01T08:30:00", expected},       // local time
          Case{"2025-06-01 08:30", expected},
          Case{"2025-06-01", expected - std::chrono::minutes{8 * 60 + 30}}}) {
        const auto at = LocalClock::FromIso8601(c.text);
        ASSERT_TRUE(at) << c.text;
        EXPECT_EQ(*at, c.at) << c.text;
    }
    // Fields need their full digits, 2025 has no 29 February, hour 24 and offset 25:00 are out of
    // range, and neither text after Z nor a point without digits is accepted.
    for (const char* text :
         {"", "tomorrow", "2025-6-1", "2025-06-01T8:30", "2025-02-29T00:00", "2025-06-01T24:00",
          "2025-06-01T08:30+25:00", "2025-06-01T08:30Zx", "2025-06-01T08:30:00."})
        EXPECT_FALSE(LocalClock::FromIso8601(text)) << text;
}

TEST_F(TimeZoneTest, StartedClockMovesOnlyWithTheWorldsRealSecondsAndAdvances) {
    const LocalClock::TimePoint at{seconds{1748759400}};
    LocalClock::Start(at);
    EXPECT_TRUE(LocalClock::Started());
    // Exact equality holds because the started clock does not follow real time by itself; the 120
    // steps of 0.5 s below move it by 60 s.
    EXPECT_EQ(LocalClock::Now(), at);

    platform::World world;
    world.service<LocalClockDriver>();
    world.time().timeScale = 0.0f; // a paused game: the clock still runs
    for (int i = 0; i < 120; ++i) world.step(0.5f);
    EXPECT_EQ(std::chrono::floor<seconds>(LocalClock::Now()), at + seconds{60});

    // Advance also goes backwards: 60 - 3600 leaves the clock 3540 s before its start, and three
    // days more put it 255660 s after.
    LocalClock::Advance(std::chrono::duration<double>(-3600.0));
    EXPECT_EQ(std::chrono::floor<seconds>(LocalClock::Now()), at + seconds{60 - 3600});
    LocalClock::Advance(std::chrono::duration<double>(86400.0 * 3));
    EXPECT_EQ(std::chrono::floor<seconds>(LocalClock::Now()), at + seconds{60 - 3600 + 3 * 86400});

    LocalClock::Start(); // again at the real time
    EXPECT_GT(LocalClock::Now(), at + seconds{86400 * 3});
}

// The clock's time points end in 2262: a moment outside 1970..2261 is refused wherever it
// comes in, rather than wrapping to a date centuries away.
TEST_F(TimeZoneTest, MomentsOutsideTheRangeAreRefusedAtEveryEntry) {
    useZone("UTC0");
    for (const char* text :
         {"9999-12-31T23:59:59", "2300-01-01", "1600-01-01", "0000-01-01", "2262-01-01T00:00:00Z",
          "1969-12-31T23:59:59Z", "1970-01-01T00:30:00+01:00", "2261-12-31T23:59:59-00:01"})
        EXPECT_FALSE(LocalClock::FromIso8601(text)) << text;
    for (const char* text :
         {"9999-12-31 23:59:59 +0000", "2300-01-01 00:00:00 +0000", "1600-01-01 00:00:00 +0000",
          "0000-01-01 00:00:00 +0000", "1969-12-31 23:59:59 +0000"})
        EXPECT_FALSE(LocalClock::FromText(text)) << text;
    // The edges are in.
    EXPECT_EQ(LocalClock::FromIso8601("1970-01-01T00:00:00Z"), LocalClock::TimePoint{});
    const auto last = LocalClock::FromIso8601("2261-12-31T23:59:59Z");
    ASSERT_TRUE(last);
    EXPECT_EQ(LocalClock::ToText(*last), "2261-12-31 23:59:59 +0000");
    EXPECT_EQ(LocalClock::FromText(LocalClock::ToText(*last)), last);

    const LocalClock::TimePoint before = std::chrono::system_clock::now();
    LocalClock::Start(LocalClock::TimePoint{std::chrono::seconds{-1}});
    EXPECT_GE(LocalClock::Now(), before) << "the real time instead";
}

// Twelve session lines of a thousand million seconds each: the clock goes as far as its range
// allows and stops there, never wrapping.
TEST_F(TimeZoneTest, AdvancesThatWouldLeaveTheRangeAreRefused) {
    const LocalClock::TimePoint at{seconds{1748759400}};
    for (const double step : {1e9, -1e9}) {
        SCOPED_TRACE(step);
        LocalClock::Start(at);
        LocalClock::TimePoint last = at;
        for (int i = 0; i < 12; ++i) {
            LocalClock::Advance(std::chrono::duration<double>(step));
            const LocalClock::TimePoint now = LocalClock::Now();
            EXPECT_TRUE(LocalClock::InRange(now)) << LocalClock::ToText(now);
            EXPECT_TRUE(step > 0 ? now >= last : now <= last) << LocalClock::ToText(now);
            last = now;
        }
        EXPECT_NE(last, at) << "the moves that fit were made";
    }
    LocalClock::Start(at);
    LocalClock::Advance(std::chrono::duration<double>(1e300));
    EXPECT_EQ(LocalClock::Now(), at);
}

} // namespace
