#pragma once

#include <memory>
#include <utility>
#include <vector>

// An int-keyed table that iterates in insertion order (document order for the configuration
// files), so spawn lists and "first match" lookups come out the same on every run. The tables
// are small (a few dozen entries at most), so lookups walk the list.
template <class V>
class KeyedTable {
public:
    using Entry = std::pair<int, std::shared_ptr<V>>;

    // False (and nothing stored) when the key is already present.
    [[nodiscard]] bool tryAdd(int key, std::shared_ptr<V> value) {
        if (contains(key)) return false;
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    bool contains(int key) const { return find(key) != nullptr; }
    // The shared record under the key, or null.
    std::shared_ptr<V> find(int key) const {
        for (const Entry& e : entries_)
            if (e.first == key) return e.second;
        return nullptr;
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};
