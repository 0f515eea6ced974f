/*
 * Supplies two components for the tests: one turns lifecycle calls into journal lines and
 * counters, the other holds references singly, in lists and inside structs. Both name their fields
 * in describe(), which hands a visitor each name with the field itself, so the same list serves
 * loading, cloning and dumping.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"

#include <string>
#include <vector>

namespace coretest {

// Every lifecycle hook appends "<name>:<hook>" to one shared journal.
inline std::vector<std::string>& journal() {
    // A static inside an inline function is one object for the whole program, so all test files
    // share it.
    static std::vector<std::string> j;
    return j;
}

class Recorder : public platform::Component {
    TANK_COMPONENT(Recorder)
public:
    template <class V>
    void describe(V& v) {
        // Only the label is described; the counters and the callback are not shown to visitors.
        v("label", label);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        // Journaled before the callback runs, so whatever the callback triggers appears after
        // "update".
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    // Counted, not journaled, so the number of physics steps in a frame does not alter the
    // expected journals.
    void fixedUpdate() override { ++fixedSteps; }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    bool onMessage(std::string_view name, const platform::MessageArg& arg) override {
        if (name != "Hit") return false;
        hits += arg.asInt();
        return true;
    }
    void note(const char* hook) { journal().push_back(label + ":" + hook); }

    std::string label = "r";
    int fixedSteps = 0;
    int hits = 0;
    std::function<void(Recorder&)> onUpdate;
};

// A component with references, for cloning and template tests.
class Linker : public platform::Component {
    TANK_COMPONENT(Linker)
public:
    // Has its own describe(), which lets a visitor descend into the elements of a list of structs.
    struct Entry {
        template <class V>
        void describe(V& v) {
            v("weight", weight);
            v("where", where);
        }
        int weight = 0;
        platform::Ref<platform::Entity> where;
    };
    template <class V>
    void describe(V& v) {
        v("speed", speed);
        v("child", child);
        v("outside", outside);
        v("recorder", recorder);
        v("targets", targets);
        v("entries", entries);
        v("prefab", prefab);
    }
    float speed = 1.0f;
    platform::Ref<platform::Entity> child;
    platform::Ref<platform::Entity> outside;
    platform::Ref<Recorder> recorder;
    std::vector<platform::Ref<platform::Entity>> targets;
    std::vector<Entry> entries;
    platform::Ref<platform::Entity> prefab;
};

} // namespace coretest
