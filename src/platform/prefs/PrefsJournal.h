#pragma once

#include <string>
#include <string_view>

namespace platform {

// Hears every write a store has committed, in order, to keep a copy elsewhere (the browser
// build's saved game in the origin's storage). The store's own values stay the reference.
class PrefsJournal {
public:
    enum class Type : int { Int = 0, Float = 1, String = 2 };
    virtual ~PrefsJournal() = default;
    // `value` is the value's text: a whole number, a number, or the string itself.
    virtual void written(std::string_view key, Type type, const std::string& value) = 0;
    virtual void deleted(std::string_view key) = 0;
    virtual void cleared() = 0;
};

} // namespace platform
