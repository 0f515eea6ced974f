/*
 * Serves objects from a ring built once by Init and probed by GetObject. Giving an object back
 * takes no call: deactivating it frees its slot. When Init refuses its settings the ring stays
 * empty, and GetObject then answers an empty reference. The cursor survives between calls, so
 * requests go round the ring instead of starting at slot 0.
 */
#include "battle/Buffer.h"

#include "battle/ObjectBuffer.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

using platform::Entity;
using platform::Log;
using platform::Ref;

void Buffer::Init(int poolIndex) {
    poolIndex_ = poolIndex;
    objects.clear();
    index = 0;
    obj = {};
    if (!template_) {
        Log::error("ObjectBuffer pool {}: no template; the pool cannot hand out objects",
                   poolIndex);
        return;
    }
    if (bufferSize <= 0 || bufferSize > kMaxSize) {
        Log::error("ObjectBuffer pool {}: size {} is outside 1..{}; the pool cannot hand out "
                   "objects",
                   poolIndex, bufferSize, kMaxSize);
        return;
    }
    for (std::size_t v = 0; v < variants.size(); ++v)
        if (!variants[v])
            Log::error("ObjectBuffer pool {}: variant {} is missing; its slots use the template",
                       poolIndex, v);
    objects.reserve(static_cast<std::size_t>(bufferSize));
    for (std::size_t i = 0; i < static_cast<std::size_t>(bufferSize); ++i)
        objects.push_back(makeClone(slotTemplate(i)));
}

const Ref<Entity>& Buffer::slotTemplate(std::size_t slot) const {
    // With two variants the divisor is 3: slots 0, 3, 6 use the template, slots 1, 4 the first
    // variant, slots 2, 5 the second.
    const std::size_t k = slot % (variants.size() + 1);
    if (k == 0 || !variants[k - 1]) return template_;
    return variants[k - 1];
}

Ref<Entity> Buffer::makeClone(const Ref<Entity>& from) {
    Entity* proto = from.get();
    if (!proto) return {};
    Entity& clone = proto->world().instantiate(*proto);
    ObjectBuffer::SetActiveRecursively(clone, false);
    return clone;
}

void Buffer::refill(std::size_t slot) {
    Log::warn("ObjectBuffer pool {}: slot {} was destroyed instead of handed back; made anew",
              poolIndex_, slot);
    objects[slot] = makeClone(slotTemplate(slot));
}

Ref<Entity> Buffer::GetObject() {
    // bufferSize is a public field, so it is compared with the ring really built; the equality
    // keeps the cursor inside objects.
    if (bufferSize <= 0 || static_cast<int>(objects.size()) != bufferSize) {
        Log::error("ObjectBuffer pool {}: the pool has no ring (size {}, template {}); nothing "
                   "handed out",
                   poolIndex_, bufferSize, template_ ? "set" : "missing");
        return {};
    }
    bool freeFound = false;
    for (int probe = 0; probe < bufferSize; ++probe) {
        const auto slot = static_cast<std::size_t>(index);
        // The replacement is inactive, so this same probe can hand it out.
        if (!objects[slot]) refill(slot);
        obj = objects[slot];
        if (obj && !obj->activeSelf()) {
            freeFound = true;
            break;
        }
        index = (index + 1) % bufferSize;
    }
    if (!freeFound) {
        // Every slot is in use: a temporary clone, destroyed when handed back.
        obj = makeClone(template_);
        if (Entity* extra = obj.get()) extra->setName("CanDestroy");
        return obj;
    }
    // Moves past the slot just given, wrapping from the last to 0. The object is still inactive:
    // until the caller activates it, its slot counts as free.
    index = (index + 1) % bufferSize;
    return obj;
}
