/*
 * Turns the bytes of a WAV or Ogg Vorbis file into an immutable clip, and decodes a clip to 16-bit
 * samples on demand. Both loaders fill in a clip only after every header check has passed; a
 * failure logs an error and gives an empty clip, so they never return null. The clip keeps the
 * file's bytes, and decodePcm16 reads them afresh on each call. Ogg data first passes a
 * page-by-page checksum test, and loader and decoder then each read it through a short-lived
 * VorbisStream over the byte vector.
 */
#include "platform/audio/AudioClip.h"

#include "platform/log/Log.h"

#include <array>
#include <cstring>

#include <vorbis/vorbisfile.h>

#include <algorithm>

namespace platform {
namespace {

// Builds the value from single bytes, lowest first, so neither the alignment of p nor the host's
// byte order matters: 44 AC 00 00 reads as 44100. The caller must have checked that four bytes are
// there.
std::uint32_t read32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
bool tagIs(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Ogg pages carry a CRC-32 (polynomial 0x04C11DB7, not reflected) over the page with its CRC
// field zeroed.
std::uint32_t oggCrc(const std::uint8_t* p, std::size_t n) {
    // Built once, on the first call. Each entry holds the eight shift steps for one byte worked
    // out ahead: for i = 1 the bit reaches the top after seven shifts and the eighth leaves
    // 0x04C11DB7.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes 22 to 25 are the page's own checksum field. Reading them as zero here avoids
        // copying or changing the page, but it means p must point at the start of a page.
        const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : p[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// The length of the leading run of whole Ogg pages whose checksums hold. Damaged pages are
// kept from every decoder (the mixer's too); a file cut short keeps its whole pages.
std::size_t verifiedOggLength(const std::vector<std::uint8_t>& bytes, std::string_view source) {
    const std::size_t n = bytes.size();
    const std::uint8_t* b = bytes.data();
    std::size_t pos = 0;
    // A page header has 27 fixed bytes, the last of which counts the entries of the segment table
    // that follows. Each length is checked against n before the bytes it covers are read.
    while (pos + 27 <= n && tagIs(b + pos, "OggS")) {
        const std::size_t segments = b[pos + 26];
        if (pos + 27 + segments > n) break;
        std::size_t body = 0;
        // The body's size is the sum of the table's entries. Two entries of 255 and 10 give a body
        // of 265 bytes and a page of 27 + 2 + 265 = 294.
        for (std::size_t i = 0; i < segments; ++i) body += b[pos + 27 + i];
        const std::size_t size = 27 + segments + body;
        if (pos + size > n) break;
        if (b[pos + 4] != 0 || oggCrc(b + pos, size) != read32(b + pos + 22)) {
            Log::warn("audio clip '{}': damaged Ogg page at byte {}; the rest is ignored", source,
                      pos);
            return pos;
        }
        pos += size;
    }
    // With pos still 0 nothing was accepted, and fromOgg logs an error for that case itself.
    if (pos < n && pos > 0)
        Log::warn("audio clip '{}': Ogg data ends in a partial page at byte {}", source, pos);
    return pos;
}

// An open Vorbis stream over bytes in memory, cleared when it goes out of scope.
class VorbisStream {
public:
    // Holds a reference to the bytes, so the vector must outlive the stream and must not be
    // resized while it is open. Vorbisfile keeps this object's address for its callbacks, which is
    // why copying is deleted. The null callback is the close function: there is no file to close.
    explicit VorbisStream(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {
        const ov_callbacks callbacks{&VorbisStream::read, &VorbisStream::seek, nullptr,
                                     &VorbisStream::tell};
        error_ = ov_open_callbacks(this, &file_, nullptr, 0, callbacks);
        open_ = error_ == 0;
    }
    ~VorbisStream() {
        if (open_) ov_clear(&file_);
    }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    OggVorbis_File* get() { return open_ ? &file_ : nullptr; }
    int error() const { return error_; }

private:
    // Follows fread: the result counts whole items, not bytes, and is 0 at the end. With 100 bytes
    // left, a request for 8192 items of size 1 copies 100 and returns 100.
    static std::size_t read(void* out, std::size_t size, std::size_t count, void* self) {
        auto& s = *static_cast<VorbisStream*>(self);
        if (size == 0) return 0;
        const std::size_t n = std::min(count, (s.bytes_.size() - s.pos_) / size);
        std::memcpy(out, s.bytes_.data() + s.pos_, n * size);
        s.pos_ += n * size;
        return n;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto& s = *static_cast<VorbisStream*>(self);
        const auto size = static_cast<ogg_int64_t>(s.bytes_.size());
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.pos_)
                                                      : size;
        // Tests the offset against the room on either side before adding, so the sum cannot
        // overflow. Landing exactly on the end is allowed, because vorbisfile seeks there to learn
        // the file's length; one byte further is refused and leaves pos_ as it was.
        if (offset < -base || offset > size - base) return -1;
        s.pos_ = static_cast<std::size_t>(base + offset);
        return 0;
    }
    static long tell(void* self) {
        return static_cast<long>(static_cast<VorbisStream*>(self)->pos_);
    }

    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
    OggVorbis_File file_{};
    int error_ = 0;
    bool open_ = false;
};

} // namespace

std::shared_ptr<const AudioClip> AudioClip::empty(std::string path) {
    auto clip = std::make_shared<AudioClip>();
    clip->path_ = InternedString(path);
    return clip;
}

std::shared_ptr<const AudioClip>
AudioClip::fromWav(std::string path, std::vector<std::uint8_t> bytes, std::string_view source) {
    // Moves path into the empty clip, so it may run only once and only as the function's return
    // value.
    auto fail = [&](std::string_view why) {
        Log::error("audio clip '{}': {}; it plays nothing", source, why);
        return empty(std::move(path));
    };
    const std::size_t n = bytes.size();
    const std::uint8_t* b = bytes.data();
    if (n < 12 || !tagIs(b, "RIFF") || !tagIs(b + 8, "WAVE")) return fail("not a RIFF WAVE file");

    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0;
    std::size_t dataOffset = 0, dataSize = 0;
    bool haveData = false;
    // Chunks are word aligned; sizes past the end of the file are clamped to what is there.
    for (std::size_t pos = 12; pos + 8 <= n && !haveData;) {
        // The loop condition guarantees the eight header bytes (tag and size), so n - body cannot
        // wrap below zero.
        const std::uint8_t* chunk = b + pos;
        const std::size_t size = read32(chunk + 4);
        const std::size_t body = pos + 8;
        const std::size_t available = n - body;
        if (tagIs(chunk, "fmt ")) {
            // The fields read below reach up to byte 16, so that many must be both declared by the
            // chunk and present in the file.
            if (size < 16 || available < 16) return fail("format chunk is too short");
            format = read16(b + body);
            channels = read16(b + body + 2);
            rate = read32(b + body + 4);
            blockAlign = read16(b + body + 12);
            bits = read16(b + body + 14);
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID.
            if (format == kFormatExtensible && size >= 40 && available >= 40)
                format = read16(b + body + 24);
            haveFormat = true;
        } else if (tagIs(chunk, "data")) {
            if (!haveFormat) return fail("data chunk comes before the format chunk");
            dataOffset = body;
            dataSize = std::min(size, available);
            if (size > available)
                Log::warn("audio clip '{}': data chunk is cut short ({} of {} bytes)", source,
                          available, size);
            haveData = true;
        }
        // An odd-sized chunk is followed by one pad byte that its size leaves out: after a body of
        // 5 bytes the next header starts 6 bytes on.
        pos = body + size + (size & 1u);
    }
    if (!haveFormat) return fail("no format chunk");
    if (!haveData) return fail("no data chunk");
    if (format != kFormatPcm) return fail("format " + std::to_string(format) + " is not PCM");
    if (bits != 8 && bits != 16)
        return fail(std::to_string(bits) + "-bit samples are not supported (8 or 16)");
    if (channels == 0 || channels > 8) return fail("channel count " + std::to_string(channels));
    if (rate == 0 || rate > 384000) return fail("sample rate " + std::to_string(rate));
    // Also protects the division below: channels and bits are known to be non-zero here, so a
    // matching blockAlign is too. 16-bit stereo needs 2 * 16 / 8 = 4.
    if (blockAlign != channels * bits / 8) return fail("block alignment does not match the format");

    auto clip = std::make_shared<AudioClip>();
    clip->path_ = InternedString(path);
    clip->format_ = Format::Wav;
    clip->frequency_ = static_cast<int>(rate);
    clip->channels_ = channels;
    clip->bitsPerSample_ = bits;
    // Integer division drops an incomplete last frame: 1003 bytes in 4-byte frames give 250
    // frames, and 3 bytes are left unused.
    clip->frames_ = dataSize / blockAlign;
    clip->length_ = static_cast<float>(double(clip->frames_) / double(rate));
    // An offset rather than a pointer, so it stays valid when the bytes are moved into the clip.
    clip->dataOffset_ = dataOffset;
    clip->bytes_ = std::move(bytes);
    return clip;
}

std::shared_ptr<const AudioClip>
AudioClip::fromOgg(std::string path, std::vector<std::uint8_t> bytes, std::string_view source) {
    // The upper bound also keeps each position within what VorbisStream::tell can return where
    // long has 32 bits.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        Log::error("audio clip '{}': empty or oversized Ogg file; it plays nothing", source);
        return empty(std::move(path));
    }
    const std::size_t whole = verifiedOggLength(bytes, source);
    if (whole == 0) {
        Log::error("audio clip '{}': no intact Ogg page; it plays nothing", source);
        return empty(std::move(path));
    }
    // Cuts the rejected tail off for good, so whatever later reads bytes() gets only the pages
    // that passed.
    bytes.resize(whole);
    long rate = 0;
    int channels = 0;
    ogg_int64_t frames = 0;
    {
        // Lives in its own block so that the stream is cleared before bytes is moved into the
        // clip; it refers to that vector.
        VorbisStream stream(bytes);
        if (!stream.get()) {
            Log::error("audio clip '{}': not a readable Ogg Vorbis stream (vorbisfile error {}); "
                       "it plays nothing",
                       source, stream.error());
            return empty(std::move(path));
        }
        if (const vorbis_info* info = ov_info(stream.get(), -1)) {
            rate = info->rate;
            channels = info->channels;
        }
        // With -1 the total covers all links of a chained stream. A failure comes back negative
        // and is caught by the frames check below.
        frames = ov_pcm_total(stream.get(), -1);
    }
    if (rate <= 0 || rate > 384000 || channels <= 0 || channels > 8 || frames <= 0) {
        Log::error("audio clip '{}': Ogg stream without samples, sample rate or channels; it "
                   "plays nothing",
                   source);
        return empty(std::move(path));
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path_ = InternedString(path);
    clip->format_ = Format::Ogg;
    clip->frequency_ = static_cast<int>(rate);
    clip->channels_ = channels;
    // The sample size that decodePcm16 asks of the decoder; Vorbis data has no fixed one of its
    // own.
    clip->bitsPerSample_ = 16;
    clip->frames_ = static_cast<std::uint64_t>(frames);
    clip->length_ = static_cast<float>(double(frames) / double(rate));
    clip->bytes_ = std::move(bytes);
    return clip;
}

std::vector<std::int16_t> AudioClip::decodePcm16() const {
    std::vector<std::int16_t> out;
    if (isEmpty()) return out;
    if (format_ == Format::Wav) {
        // fromWav derived frames_ from the data size clamped to the file, so this many samples lie
        // within bytes_.
        const std::size_t count = static_cast<std::size_t>(frames_) * std::size_t(channels_);
        out.resize(count);
        const std::uint8_t* p = bytes_.data() + dataOffset_;
        // For 8-bit input, 0 becomes -32768, 128 becomes 0 and 255 becomes 32512, so the scaled
        // value always fits 16 bits.
        for (std::size_t i = 0; i < count; ++i) {
            // 8-bit WAV samples are unsigned around 128; 16-bit ones are signed.
            out[i] = bitsPerSample_ == 8 ? static_cast<std::int16_t>((int(p[i]) - 128) * 256)
                                         : static_cast<std::int16_t>(read16(p + 2 * i));
        }
        return out;
    }
    VorbisStream stream(bytes_);
    if (!stream.get()) return out;
    // Grows with what actually decodes, not with the length the header claims.
    std::vector<char> chunk(8192);
    // A hole is a gap in the data that decoding can continue after. The count runs over the whole
    // stream, not over consecutive gaps, and 64 of them end the decoding.
    for (int holes = 0; holes < 64;) {
        int link = 0;
        const long n =
            ov_read(stream.get(), chunk.data(), static_cast<int>(chunk.size()), 0, 2, 1, &link);
        if (n == OV_HOLE) {
            ++holes;
            continue;
        }
        // Zero is the end of the stream and other negative values are errors; both keep the
        // samples decoded so far.
        if (n <= 0) break;
        // A chained stream may change its layout; the clip keeps the first link's.
        const vorbis_info* info = ov_info(stream.get(), link);
        if (!info || info->channels != channels_) break;
        const std::size_t at = out.size();
        // n counts bytes: 4096 of them add 2048 samples, or 1024 stereo frames.
        out.resize(at + std::size_t(n) / 2);
        std::memcpy(out.data() + at, chunk.data(), std::size_t(n) / 2 * 2);
    }
    return out;
}

} // namespace platform
