#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

class Object;

// Maps the objects of a cloned tree to their copies: a sorted array, kept by the world from one
// clone to the next so that cloning allocates nothing once warm. Fill it, seal it, then look up.
class RemapTable {
public:
    using Entry = std::pair<const Object*, Object*>;
    using const_iterator = std::vector<Entry>::const_iterator;

    void clear() {
        entries_.clear();
        sealed_ = true;
    }
    void emplace(const Object* from, Object* to) {
        entries_.emplace_back(from, to);
        sealed_ = false;
    }
    void seal() {
        std::sort(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.first < b.first; });
        sealed_ = true;
    }
    const_iterator find(const Object* key) const {
        if (!sealed_)
            return std::find_if(entries_.begin(), entries_.end(),
                                [key](const Entry& e) { return e.first == key; });
        auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const Entry& e, const Object* k) { return e.first < k; });
        return it != entries_.end() && it->first == key ? it : entries_.end();
    }
    const_iterator end() const { return entries_.end(); }
    void swap(RemapTable& other) noexcept {
        entries_.swap(other.entries_);
        std::swap(sealed_, other.sealed_);
    }

private:
    std::vector<Entry> entries_;
    bool sealed_ = true;
};

} // namespace platform
