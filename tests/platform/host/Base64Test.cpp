/*
 * Checks Base64 in both directions: known pairs, a round trip over each byte value, and the line
 * between blanks, which decoding skips, and malformed text, which it refuses with an empty result.
 * Decoded bytes are turned into strings so they can be compared with literals.
 */
#include "platform/host/Base64.h"

#include <gtest/gtest.h>

using platform::Base64;

namespace {

std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Base64Test, RfcVectorsEncodeAndDecode) {
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::encode(std::string_view(plain)), encoded);
        const auto decoded = Base64::decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(text(*decoded), plain);
    }
}

TEST(Base64Test, EveryByteValueSurvivesARoundTrip) {
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    const std::string encoded = Base64::encode(all);
    // These are the last two symbols of the standard alphabet, so finding them shows the round
    // trip covers its far end.
    EXPECT_NE(encoded.find('+'), std::string::npos);
    EXPECT_NE(encoded.find('/'), std::string::npos);
    EXPECT_EQ(Base64::decode(encoded), all);
}

TEST(Base64Test, LineBreaksAndBlanksAreSkipped) {
    // Blanks may split a group of four symbols anywhere, as the next line does with its padded
    // group.
    EXPECT_EQ(text(*Base64::decode("Zm9v\r\nYmFy\n")), "foobar");
    EXPECT_EQ(text(*Base64::decode(" Zm9v YmE= ")), "fooba");
}

TEST(Base64Test, MalformedTextIsRefused) {
    // In "Zm9vY" the fifth symbol carries only 6 bits, too few for a byte.
    const char* bad[] = {
        "Zg",       // padding missing
        "Zg=",      // padding short
        "Z===",     // a single sextet cannot be padded
        "Zg===",    // too much padding
        "Zg==Zm8=", // data after padding
        "Zm9v-_8=", // URL-safe alphabet is not the standard one
        "Zm9v\x01", // control character
        "=",        "Zm9vY",
    };
    for (const char* t : bad) EXPECT_FALSE(Base64::decode(t)) << t;
}

} // namespace
