#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// An immutable text kept once per process: equal texts share one buffer, so copying one (a
// template's names and resource paths into every clone) never touches the heap. Interning a
// text asks the table once; keep it for texts from content (names, tags, resource paths),
// whose number is bounded, not for texts made up at run time.
class InternedString {
public:
    InternedString() : text_(&blank()) {}
    explicit InternedString(std::string_view text) : text_(&intern(text)) {}
    InternedString& operator=(std::string_view text) {
        text_ = &intern(text);
        return *this;
    }

    const std::string& str() const { return *text_; }
    std::string_view view() const { return *text_; }
    bool empty() const { return text_->empty(); }
    operator const std::string&() const { return *text_; }
    // Equal texts give equal numbers, different ones different numbers: a cheap map key.
    std::uintptr_t identity() const { return reinterpret_cast<std::uintptr_t>(text_); }

    // One buffer per text: equal texts compare by address.
    friend bool operator==(const InternedString& a, const InternedString& b) {
        return a.text_ == b.text_;
    }
    friend bool operator==(const InternedString& a, std::string_view b) { return a.view() == b; }

private:
    static const std::string& blank();
    static const std::string& intern(std::string_view text);

    const std::string* text_;
};

} // namespace platform
