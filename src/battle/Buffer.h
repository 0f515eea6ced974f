#pragma once

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

#include <vector>

// One pool: a fixed ring of clones of one template, or of several taken in turn. A clone is free
// while inactive and in use while active; there is no other bookkeeping.
class Buffer {
public:
    template <class V>
    void describe(V& v) {
        v("template", template_);
        v("bufferSize", bufferSize);
        v("variants", variants);
    }

    // Fills the ring with bufferSize inactive clones at the top level of the scene; poolIndex
    // names the pool in error lines.
    void Init(int poolIndex);
    // The first free slot at or after the cursor; with every slot in use, an extra inactive
    // clone named "CanDestroy" that is not part of the ring. Empty when the pool cannot serve.
    platform::Ref<platform::Entity> GetObject();

    platform::Ref<platform::Entity> template_; // "template" in JSON; a keyword in C++
    // Optional further templates: ring slot i is cloned from [template, variants...][i mod
    // count], so one pool number can serve several kinds in turn. Extra clones use template.
    std::vector<platform::Ref<platform::Entity>> variants;
    // Larger than any battle needs; a size from a template beyond it is refused, not allocated.
    static constexpr int kMaxSize = 4096;

    int bufferSize = 0;                                   // clones in the ring, 1..kMaxSize
    std::vector<platform::Ref<platform::Entity>> objects; // the ring, made by Init
    int index = 0;                                        // ring cursor: the slot probed first next
    platform::Ref<platform::Entity> obj;                  // the object of the latest request

private:
    // The template of a ring slot; a variant that failed to load falls back to template.
    const platform::Ref<platform::Entity>& slotTemplate(std::size_t slot) const;
    static platform::Ref<platform::Entity> makeClone(const platform::Ref<platform::Entity>& from);
    // Replaces a slot whose object was destroyed instead of handed back.
    void refill(std::size_t slot);

    int poolIndex_ = -1;
};
