#include "platform/log/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Expected error lines stay out of the output; tests read them through the capture.
    platform::Log::setQuiet(std::getenv("TANK_TEST_LOG") == nullptr);
    return RUN_ALL_TESTS();
}
