#include "platform/core/StaticState.h"

#include <string>
#include <vector>

namespace platform {

namespace {
struct Entry {
    std::string owner;
    StaticStates::Reset reset;
};
// Built on first use: statics register during static initialisation, in any order of files.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
} // namespace

void StaticStates::enroll(std::string_view owner, Reset reset) {
    entries().push_back({std::string(owner), reset});
}

void StaticStates::resetAll() {
    for (const Entry& e : entries()) e.reset();
}

bool StaticStates::reset(std::string_view owner) {
    bool any = false;
    for (const Entry& e : entries())
        if (e.owner == owner) {
            e.reset();
            any = true;
        }
    return any;
}

std::size_t StaticStates::count(std::string_view owner) {
    if (owner.empty()) return entries().size();
    std::size_t n = 0;
    for (const Entry& e : entries()) n += e.owner == owner ? 1 : 0;
    return n;
}

} // namespace platform
