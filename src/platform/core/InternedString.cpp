/*
 * Keeps a single copy of each text in a process-wide set under a mutex and returns a reference to
 * it, so equal texts yield the same address.
 */
#include "platform/core/InternedString.h"

#include <functional>
#include <mutex>
#include <unordered_set>

namespace platform {
namespace {

// Being transparent lets find take the string_view itself; a std::string is built only for new
// text.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Never destroyed: interned texts may be read by statics torn down at exit.
struct Table {
    std::mutex mutex;
    std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
};

Table& table() {
    static Table* t = new Table;
    return *t;
}

} // namespace

const std::string& InternedString::blank() {
    static const std::string& e = intern({});
    return e;
}

// Rehashing moves no element and nothing is erased, so the reference stays valid.
const std::string& InternedString::intern(std::string_view text) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.texts.find(text);
    if (it == t.texts.end()) it = t.texts.emplace(text).first;
    return *it;
}

} // namespace platform
