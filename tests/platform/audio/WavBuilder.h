#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

// Little-endian RIFF WAVE bytes for the clip tests.
struct WavShape {
    int bits = 16;
    int channels = 1;
    int rate = 8000;
    int frames = 4000;
    int formatTag = 1; // PCM
};

inline void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(std::uint8_t(v & 0xFF));
    b.push_back(std::uint8_t((v >> 8) & 0xFF));
}
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void putTag(std::vector<std::uint8_t>& b, const char* tag) {
    // One byte at a time: GCC 12 misreads a 4-byte range insert into a fresh vector as an overflow.
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

inline std::vector<std::uint8_t> fmtChunk(const WavShape& s) {
    std::vector<std::uint8_t> b;
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, unsigned(s.formatTag));
    put16(b, unsigned(s.channels));
    put32(b, std::uint32_t(s.rate));
    put32(b, std::uint32_t(s.rate * s.channels * s.bits / 8));
    put16(b, unsigned(s.channels * s.bits / 8));
    put16(b, unsigned(s.bits));
    return b;
}

// Samples ramp so decoding can be checked: sample i of a frame-major stream is i mod 256
// (8-bit) or i * 3 - 1000 (16-bit).
inline std::vector<std::uint8_t> dataChunk(const WavShape& s) {
    std::vector<std::uint8_t> b;
    putTag(b, "data");
    const int samples = s.frames * s.channels;
    put32(b, std::uint32_t(samples * s.bits / 8));
    for (int i = 0; i < samples; ++i) {
        if (s.bits == 8)
            b.push_back(std::uint8_t(i % 256));
        else
            put16(b, unsigned(std::uint16_t(std::int16_t(i * 3 - 1000))));
    }
    return b;
}

inline std::vector<std::uint8_t> riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
    std::vector<std::uint8_t> body;
    putTag(body, "WAVE");
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    std::vector<std::uint8_t> b;
    putTag(b, "RIFF");
    put32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline std::vector<std::uint8_t> wav(const WavShape& s) {
    return riff({fmtChunk(s), dataChunk(s)});
}

inline void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace audiotest
