#include "platform/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A store in a fresh directory under TMPDIR (which picks the disk being measured).
struct TempStore {
    std::string dir;
    std::unique_ptr<platform::PrefsStore> store;

    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir = pattern;
        store = platform::PrefsStore::open(dir);
    }
    ~TempStore() {
        store.reset();
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

// Each value differs from the last: SQLite skips pages that did not change.
void BM_PrefsSetInt(benchmark::State& state) {
    TempStore t;
    if (!t.store->persistent()) return state.SkipWithError("no file store");
    int value = 0;
    for (auto _ : state) t.store->setInt("score", ++value);
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The worst single write over many: a checkpoint that syncs on the writing thread shows here
// as a stall of milliseconds. Counters: median, p99 and longest write (µs), checkpoints run.
void BM_PrefsSetIntLongest(benchmark::State& state) {
    TempStore t;
    if (!t.store->persistent()) return state.SkipWithError("no file store");
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    int value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        t.store->setInt("score", ++value);
        const auto end = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["p999_us"] = us[us.size() * 999 / 1000];
    state.counters["max_us"] = us.back();
}
BENCHMARK(BM_PrefsSetIntLongest)->Iterations(100000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PrefsSetString(benchmark::State& state) {
    TempStore t;
    if (!t.store->persistent()) return state.SkipWithError("no file store");
    std::string value(64, 'a');
    int n = 0;
    for (auto _ : state) {
        value[n % value.size()] = static_cast<char>('a' + n % 26);
        ++n;
        t.store->setString("name", value);
    }
}
BENCHMARK(BM_PrefsSetString)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PrefsGetInt(benchmark::State& state) {
    TempStore t;
    for (int i = 0; i < 100; ++i) t.store->setInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(t.store->getInt("key42"));
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsGetString(benchmark::State& state) {
    TempStore t;
    t.store->setString("name", std::string(64, 'n'));
    for (auto _ : state) benchmark::DoNotOptimize(t.store->getString("name"));
}
BENCHMARK(BM_PrefsGetString);

} // namespace
