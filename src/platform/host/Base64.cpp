/*
 * Converts bytes to base64 text and back through a 24-bit group: three bytes fill it, and four
 * 6-bit digits read it out. Encoding indexes the alphabet directly, while decoding uses a reverse
 * table built from that alphabet at compile time, where negative entries mark characters that
 * carry no digit.
 */
#include "platform/host/Base64.h"

#include <array>

namespace platform {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::int8_t kInvalid = -1;
constexpr std::int8_t kBlank = -2;
constexpr std::int8_t kPad = -3;

constexpr std::array<std::int8_t, 256> makeTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = kInvalid;
    // The index goes through unsigned char because plain char may be signed, and a negative value
    // would fall outside the table.
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    t[' '] = t['\t'] = t['\r'] = t['\n'] = kBlank;
    t['='] = kPad;
    return t;
}
constexpr std::array<std::int8_t, 256> kTable = makeTable();

} // namespace

std::string Base64::encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string Base64::encode(std::string_view bytes) {
    return encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0; // sextets of the current quantum, high first
    int filled = 0;          // sextets in the current quantum
    int pads = 0;            // '=' seen; only more '=' and blanks may follow
    for (const char ch : text) {
        const std::int8_t v = kTable[static_cast<unsigned char>(ch)];
        if (v == kBlank) continue;
        if (v == kInvalid) return std::nullopt;
        if (v == kPad) {
            // "xx==" or "xxx=": padding completes a quantum of two or three sextets.
            if (filled + pads < 2) return std::nullopt;
            // In "TQ==" the digits 19 and 16 make group 1232; the second '=' completes four
            // places, the shift by 12 restores the 24-bit position, and the top byte is 77, 'M'.
            ++pads;
            if (filled + pads == 4) {
                // Reached with more than two only when '=' follows a finished padding: pads then
                // goes from 3 to 4 while filled is 0.
                if (pads > 2) return std::nullopt;
                group <<= 6 * pads;
                out.push_back(static_cast<std::uint8_t>(group >> 16));
                if (pads == 1) out.push_back(static_cast<std::uint8_t>(group >> 8));
                filled = 0;
                group = 0;
                pads = 3; // marks the end: nothing but blanks may follow
            }
            continue;
        }
        // Once padding has begun, a further digit is an error, even after a complete group.
        if (pads) return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (++filled == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            filled = 0;
            group = 0;
        }
    }
    // An unfinished quantum (missing padding) or unfinished padding is invalid.
    if (filled != 0 || (pads != 0 && pads != 3)) return std::nullopt;
    return out;
}

} // namespace platform
