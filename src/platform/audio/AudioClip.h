#pragma once

#include "platform/core/InternedString.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A sound loaded by resource path: the file's bytes (for a backend that decodes them itself)
// and what its header says. An empty clip (missing or unreadable file) has length 0 and
// plays nothing. Clips are immutable and shared by pointer.
class AudioClip {
public:
    enum class Format { None, Wav, Ogg };

    // A clip that plays nothing.
    static std::shared_ptr<const AudioClip> empty(std::string path);
    // PCM WAV, 8 or 16 bits. Malformed data gives an empty clip and a log line naming source;
    // a data chunk cut short keeps the whole frames that are there.
    static std::shared_ptr<const AudioClip>
    fromWav(std::string path, std::vector<std::uint8_t> bytes, std::string_view source);
    // Ogg Vorbis, read through libvorbisfile.
    static std::shared_ptr<const AudioClip>
    fromOgg(std::string path, std::vector<std::uint8_t> bytes, std::string_view source);

    const std::string& path() const { return path_.str(); }
    const InternedString& internedPath() const { return path_; }
    Format format() const { return format_; }
    bool isEmpty() const { return frames_ == 0; }
    float length() const { return length_; } // seconds
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    std::uint64_t frames() const { return frames_; } // samples per channel
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // Interleaved 16-bit samples, decoded on each call (empty for an empty clip).
    std::vector<std::int16_t> decodePcm16() const;

private:
    InternedString path_;
    Format format_ = Format::None;
    float length_ = 0.0f;
    int frequency_ = 0;
    int channels_ = 0;
    int bitsPerSample_ = 0;
    std::uint64_t frames_ = 0;
    std::size_t dataOffset_ = 0; // WAV: first sample byte
    std::vector<std::uint8_t> bytes_;
};

} // namespace platform
