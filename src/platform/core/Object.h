#pragma once

#include "platform/core/ObjectPool.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// Slot and generation of a live engine object. Index 0 is never used, so a zeroed id is null.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

// Base of entities and components: anything a safe reference can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Entities and components live in pooled blocks, so effects that come and go every frame
    // reuse memory instead of asking the heap.
    static void* operator new(std::size_t bytes) { return ObjectPool::allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept {
        ObjectPool::release(block, bytes);
    }

    ObjectId id() const { return id_; }
    // True from the moment destruction was asked for; the memory lives until the frame ends.
    bool isDestroying() const { return destroying_; }

protected:
    // Empties every reference to this object at once; the owner frees it later.
    void retire();

private:
    ObjectId id_;
    bool destroying_ = false;
};

// Maps ids to objects. Generations grow when an object retires, so stale ids resolve to null.
class ObjectTable {
public:
    // Inline: every Ref goes through it, many times a frame.
    static Object* resolve(ObjectId id) {
        if (id.index == 0 || id.index >= count_) return nullptr;
        const Entry& e = entries_[id.index];
        return e.generation == id.generation ? e.object : nullptr;
    }
    static std::uint32_t liveCount();
    // Room for `count` more live objects than there are now.
    static void reserve(std::size_t count);
    // Between frames: once fewer than a quarter of the live count could join without the table
    // growing, makes room for half the live count more.
    static void growAhead();

    struct Entry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
        bool retired = false;
    };

private:
    friend class Object;
    static ObjectId acquire(Object* object);
    static void retire(ObjectId id);
    static void release(ObjectId id);

    // The table's storage as resolve sees it; constant-initialized, so an id resolved before
    // the first object exists finds nothing.
    static inline const Entry* entries_ = nullptr;
    static inline std::uint32_t count_ = 0;
};

} // namespace platform
