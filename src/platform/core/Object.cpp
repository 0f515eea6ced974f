#include "platform/core/Object.h"

#include <cassert>
#include <vector>

namespace platform {
namespace {

using Slot = ObjectTable::Entry;

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 stands for null
    std::vector<std::uint32_t> free;
    std::uint32_t live = 0;
};

Table& table() {
    static Table t;
    return t;
}

} // namespace

ObjectId ObjectTable::acquire(Object* object) {
    Table& t = table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
        entries_ = t.slots.data();
        count_ = static_cast<std::uint32_t>(t.slots.size());
    }
    Slot& slot = t.slots[index];
    slot.object = object;
    slot.retired = false;
    ++t.live;
    return {index, slot.generation};
}

void ObjectTable::retire(ObjectId id) {
    Slot& slot = table().slots[id.index];
    if (slot.retired) return;
    slot.retired = true;
    ++slot.generation;
}

void ObjectTable::release(ObjectId id) {
    Table& t = table();
    Slot& slot = t.slots[id.index];
    // The generation rises once per lifetime, here only if retire() has not done it: the first
    // object in a slot has 1, the next 2.
    if (!slot.retired) ++slot.generation;
    slot.object = nullptr;
    slot.retired = false;
    // A generation that wraps would revive old ids; retire the slot instead of reusing it.
    if (slot.generation < 0xFFFFFFF0u) t.free.push_back(id.index);
    --t.live;
}

std::uint32_t ObjectTable::liveCount() { return table().live; }

void ObjectTable::reserve(std::size_t count) {
    Table& t = table();
    t.slots.reserve(t.slots.size() + count);
    // Room for every slot to be free at once, so releases within that number need no allocation.
    t.free.reserve(t.slots.size() + count);
    entries_ = t.slots.data(); // reserving may have moved the slots
}

void ObjectTable::growAhead() {
    Table& t = table();
    const std::size_t room = t.slots.capacity() - t.slots.size() + t.free.size();
    if (room < t.live / 4) reserve(t.live / 2);
}

Object::Object() : id_(ObjectTable::acquire(this)) {}

Object::~Object() { ObjectTable::release(id_); }

void Object::retire() {
    if (destroying_) return;
    destroying_ = true;
    ObjectTable::retire(id_);
}

} // namespace platform
