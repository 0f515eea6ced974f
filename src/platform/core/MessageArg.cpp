/*
 * Reads the stored value by trying the exact type first, then the other number type; text is never
 * parsed, so "5" read as a number gives zero.
 */
#include "platform/core/MessageArg.h"

#include <cmath>

namespace platform {

int MessageArg::asInt() const {
    if (const int* i = std::get_if<int>(&value_)) return *i;
    // Halves round away from zero: 2.5f gives 3, -2.5f gives -3.
    if (const float* f = std::get_if<float>(&value_)) return static_cast<int>(std::lround(*f));
    return 0;
}

float MessageArg::asFloat() const {
    if (const float* f = std::get_if<float>(&value_)) return *f;
    if (const int* i = std::get_if<int>(&value_)) return static_cast<float>(*i);
    return 0.0f;
}

const std::string& MessageArg::asText() const {
    static const std::string empty;
    const std::string* s = std::get_if<std::string>(&value_);
    return s ? *s : empty;
}

} // namespace platform
