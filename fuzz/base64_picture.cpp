// Host picture texts: base64 decoding, image decoding, and the codec's round trip.
#include "host/ClientIdeMessage.h"
#include "platform/host/Base64.h"
#include "platform/host/ImageCodec.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A text that does not convert gives a null sprite and skips the checks. The pixel count is
    // exact, four bytes a pixel: a 2 by 3 picture must hold 24.
    if (const platform::SpritePtr p = ClientIdeMessage::ConvertFromBase64(text)) {
        const platform::Texture& t = *p->texture();
        if (t.width() < 1 || t.height() < 1 || t.width() > platform::ImageCodec::kMaxSide ||
            t.height() > platform::ImageCodec::kMaxSide ||
            t.pixels().size() != static_cast<std::size_t>(t.width()) * t.height() * 4 ||
            p->nativeSize() != glm::vec2(t.width(), t.height()))
            std::abort();
    }
    // Whatever decodes re-encodes to a text that decodes to the same bytes.
    if (const auto bytes = platform::Base64::decode(text)) {
        // The bytes are compared, not the texts, so input spelled differently from what encode
        // writes still passes. If the second decode fails, its empty optional differs from the
        // filled one and aborts too.
        if (platform::Base64::decode(platform::Base64::encode(*bytes)) != bytes) std::abort();
    }
    // Any bytes survive encoding.
    const std::span<const std::uint8_t> raw(data, size);
    const auto back = platform::Base64::decode(platform::Base64::encode(raw));
    // An empty input must come back as an engaged, empty result, so a missing value is a failure
    // even at size 0.
    if (!back || !std::equal(back->begin(), back->end(), raw.begin(), raw.end())) std::abort();
    platform::Log::drain();
    return 0;
}
