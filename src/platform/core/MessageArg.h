#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace platform {

// The single optional argument of a named message or a host call: none, a whole number, a
// fraction or a text. Readers convert where it makes sense and fall back to zero or empty.
class MessageArg {
public:
    MessageArg() = default;
    MessageArg(int v) : value_(v) {}
    MessageArg(float v) : value_(v) {}
    MessageArg(double v) : value_(static_cast<float>(v)) {}
    MessageArg(std::string_view v) : value_(std::string(v)) {}
    MessageArg(const char* v) : value_(std::string(v)) {}
    MessageArg(std::string v) : value_(std::move(v)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(value_); }
    bool isInt() const { return std::holds_alternative<int>(value_); }
    bool isFloat() const { return std::holds_alternative<float>(value_); }
    bool isText() const { return std::holds_alternative<std::string>(value_); }

    int asInt() const;
    float asFloat() const;
    const std::string& asText() const;

private:
    std::variant<std::monostate, int, float, std::string> value_;
};

} // namespace platform
