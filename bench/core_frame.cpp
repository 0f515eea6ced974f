// Frame dispatch and template cloning costs of the engine core.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

namespace {

class Ticker : public platform::Component {
    TANK_COMPONENT(Ticker)
public:
    // Names the fields that template JSON can set: the parts below give "peer" a value and leave
    // "rate" alone. The running sum is left out because it is state, not configuration.
    template <class V>
    void describe(V& v) {
        v("rate", rate);
        v("peer", peer);
    }
    void update() override { accumulated += rate * world().time().deltaTime(); }
    float rate = 1.0f;
    float accumulated = 0.0f;
    platform::Ref<platform::Entity> peer;
};

void BM_FrameStep10kComponents(benchmark::State& state) {
    platform::World world;
    for (int i = 0; i < 100; ++i) {
        platform::Entity& e = world.createEntity("holder");
        for (int j = 0; j < 100; ++j) e.addComponent<Ticker>();
    }
    world.step(0.016f); // starts
    for (auto _ : state) world.step(0.016f);
    // An item is one component update: 100 holders with 100 Tickers each. The 10000 has to follow
    // the two loop bounds.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameStep10kComponents);

void BM_Clone20EntityTemplate(benchmark::State& state) {
    platform::World world;
    nlohmann::json proto = {{"name", "Root"}, {"components", {{{"type", "Ticker"}}}}};
    nlohmann::json children = nlohmann::json::array();
    // Nineteen parts plus the root make the 20 entities. Each part also carries a peer reference,
    // which the root lacks.
    for (int i = 0; i < 19; ++i)
        children.push_back({{"name", "Part" + std::to_string(i)},
                            {"position", {i, 0, 0}},
                            {"components", {{{"type", "Ticker"}, {"peer", ".."}}}}});
    proto["children"] = children;
    platform::Entity* prototype = world.templates().build(proto, "bench");
    for (auto _ : state) {
        platform::Entity& e = world.instantiate(*prototype);
        benchmark::DoNotOptimize(&e);
        // Destroying the copy and stepping by zero seconds keeps copies from piling up across
        // iterations. Both are timed together with the clone.
        world.destroy(e);
        world.step(0.0f);
    }
}
BENCHMARK(BM_Clone20EntityTemplate);

} // namespace

TANK_REGISTER_COMPONENT(Ticker)
