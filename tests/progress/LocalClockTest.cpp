#include "progress/LocalClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using std::chrono::seconds;

// Runs the body with the process's local time zone set to tz, then restores it.
class TimeZoneTest : public ::testing::Test {
protected:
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
        tzset();
        LocalClock::ResetStatics();
    }
    std::string saved_;
    bool hadTz_ = false;
};

TEST_F(TimeZoneTest, TextIsLocalTimeAndParsesBackToTheSameSecond) {
    useZone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 2024-10-27 00:30 UTC is 02:30 CEST; an hour later the clock shows 02:30 CET again.
    const LocalClock::TimePoint first{seconds{1729989000}};
    const LocalClock::TimePoint second = first + std::chrono::hours{1};
    EXPECT_EQ(LocalClock::ToText(first), "2024-10-27 02:30:00 +0200");
    EXPECT_EQ(LocalClock::ToText(second), "2024-10-27 02:30:00 +0100");
    for (auto t : {first, second, LocalClock::TimePoint{seconds{0}}}) {
        const auto back = LocalClock::FromText(LocalClock::ToText(t));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, t);
    }
}

TEST_F(TimeZoneTest, ForeignOrBrokenTextParsesToNothing) {
    for (const char* text : {"", "12/22/2025 11:18:03 PM", "2024-13-01 00:00:00 +0000",
                             "2024-02-30 00:00:00 +0000", "2024-01-01 00:00:00",
                             "2024-01-01 "
                             "00:00:00 +0000 trailing"})
        EXPECT_FALSE(LocalClock::FromText(text)) << text;
}

TEST_F(TimeZoneTest, NowComesFromTheInjectedSource) {
    LocalClock::SetNowSource([] { return LocalClock::TimePoint{seconds{86400}}; });
    EXPECT_EQ(LocalClock::Now(), LocalClock::TimePoint{seconds{86400}});
    LocalClock::SetNowSource(nullptr);
    EXPECT_GT(LocalClock::Now(), LocalClock::TimePoint{seconds{86400}});
}

} // namespace
