#include "platform/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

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

// What a caller pays for a save after every write.
void BM_PrefsSetIntThenSave(benchmark::State& state) {
    TempStore t;
    if (!t.store->persistent()) return state.SkipWithError("no file store");
    int value = 0;
    for (auto _ : state) {
        t.store->setInt("score", ++value);
        t.store->save();
    }
}
BENCHMARK(BM_PrefsSetIntThenSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
