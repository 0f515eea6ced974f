/*
 * Feeds the image codec generated, damaged and fixture pictures and checks for a sprite or for a
 * refusal with a log line. gradient, png and jpegOf build their input in memory, so a PNG round
 * trip can be compared byte for byte, while the lossy JPEG is checked by size. Tests that read the
 * log drain it first, so that an older line can't satisfy them.
 */
#include "platform/host/ImageCodec.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

using platform::ImageCodec;
using platform::Log;

namespace {

std::vector<std::uint8_t> gradient(int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    // The cast wraps at 256: byte 37 is 259 and is stored as 3. Alpha bytes vary like the rest, so
    // a codec that drops or multiplies in alpha fails the comparison.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7);
    return rgba;
}

std::vector<std::uint8_t> png(int w, int h) { return ImageCodec::encodePng(w, h, gradient(w, h)); }

TEST(ImageCodecTest, PngDecodesToASpriteOfTheWholeTextureWithItsPivotAtTheCentre) {
    const auto sprite = ImageCodec::decode(png(3, 2), "test");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture()->width(), 3);
    EXPECT_EQ(sprite->texture()->height(), 2);
    EXPECT_EQ(sprite->texture()->pixels(), gradient(3, 2));
    EXPECT_EQ(sprite->rect(), (platform::Rect{{0, 0}, {3, 2}}));
    EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f, 0.5f));
}

std::vector<std::uint8_t> jpegOf(int w, int h) {
    std::vector<std::uint8_t> jpeg;
    const auto rgba = gradient(w, h);
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            // stb hands the file over in pieces, so each one is appended; assigning would keep
            // just the last.
            auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
            out->insert(out->end(), static_cast<std::uint8_t*>(data),
                        static_cast<std::uint8_t*>(data) + size);
        },
        &jpeg, w, h, 4, rgba.data(), 90);
    return jpeg;
}

TEST(ImageCodecTest, AJpegHuffmanTableOfMoreThan256CodesIsRefusedBeforeDecoding) {
    // stb_image as Debian ships it writes past its table for such a file.
    std::vector<std::uint8_t> jpeg = jpegOf(8, 4);
    const std::uint8_t marker[] = {0xFF, 0xC4};
    const auto dht = std::search(jpeg.begin(), jpeg.end(), std::begin(marker), std::end(marker));
    // The loop below writes through this iterator, so a missing table has to stop the test here.
    ASSERT_NE(dht, jpeg.end());
    // Offset 5 skips the two marker bytes, the two length bytes and the table's class and id byte,
    // which leaves the sixteen counts of codes per length.
    for (int i = 0; i < 16; ++i) dht[5 + i] = 0x20; // 16 x 32 = 512 codes
    Log::drain();
    EXPECT_FALSE(ImageCodec::decode(jpeg, "test"));
    EXPECT_TRUE(Log::contains("more than 256 codes"));
}

std::vector<std::uint8_t> fixture(const std::string& name) {
    std::ifstream in(std::string(TANK_TEST_FIXTURES) + "/host/Pictures/" + name, std::ios::binary);
    // A file that can't be opened reads as no bytes, which the test's check for empty bytes
    // catches.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ImageCodecTest, FuzzerFindsThatStoppedTheGameDecodeCleanlyOrFailWithALogLine) {
    for (const char* name : {"assert-huffman-1.jpg", "assert-png.png"}) {
        SCOPED_TRACE(name);
        const auto bytes = fixture(name);
        ASSERT_FALSE(bytes.empty());
        Log::drain();
        EXPECT_FALSE(ImageCodec::decode(bytes, name));
        EXPECT_TRUE(Log::contains(std::string("picture '") + name + "': decoding failed ("));
    }
    // Unlike the two files above, this one must give a sprite.
    const auto sprite = ImageCodec::decode(fixture("assert-huffman-2.jpg"), "second");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture()->width(), 512);
    // The decoder is still whole afterwards.
    EXPECT_TRUE(ImageCodec::decode(jpegOf(8, 4), "after"));
}

TEST(ImageCodecTest, JpegDecodes) {
    const std::vector<std::uint8_t> jpeg = jpegOf(8, 4);
    const auto sprite = ImageCodec::decode(jpeg, "test");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture()->width(), 8);
    // Four bytes a pixel although a JPEG carries no alpha: 8 x 4 x 4 = 128.
    EXPECT_EQ(sprite->texture()->pixels().size(), 8u * 4u * 4u);
}

TEST(ImageCodecTest, SidesUpToTheBoundDecodeAndLongerOnesAreRefused) {
    // The bound itself is still allowed; a second side of one pixel keeps these pictures small.
    EXPECT_TRUE(ImageCodec::decode(png(ImageCodec::kMaxSide, 1), "edge"));
    Log::drain();
    EXPECT_FALSE(ImageCodec::decode(png(ImageCodec::kMaxSide + 1, 1), "wide"));
    EXPECT_TRUE(Log::contains("wide"));
    EXPECT_FALSE(ImageCodec::decode(png(1, ImageCodec::kMaxSide + 1), "tall"));
    EXPECT_TRUE(Log::contains("tall"));
}

TEST(ImageCodecTest, BytesThatAreNoPngOrJpegAreRefused) {
    std::vector<std::uint8_t> truncated = png(4, 4);
    // Signature and header chunk take 33 bytes, so a cut at 40 leaves the size readable but no
    // pixel data.
    truncated.resize(40);
    // A BMP header: stb reads BMP, the host's pictures are PNG or JPEG only.
    const std::vector<std::uint8_t> bmp = {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0};
    const std::vector<std::uint8_t> cases[] = {{}, {1, 2, 3}, truncated, bmp};
    for (const auto& bytes : cases) {
        Log::drain();
        EXPECT_FALSE(ImageCodec::decode(bytes, "junk"));
        EXPECT_TRUE(Log::contains("picture 'junk'"));
    }
}

TEST(ImageCodecTest, APixelCountThatDoesNotMatchTheSizeEncodesToNothing) {
    // gradient(2, 1) holds 8 bytes where 2 x 2 pixels need 16.
    EXPECT_TRUE(ImageCodec::encodePng(2, 2, gradient(2, 1)).empty());
    // Here the count does match, zero bytes for zero pixels, and the result must still be empty.
    EXPECT_TRUE(ImageCodec::encodePng(0, 0, {}).empty());
}

} // namespace
