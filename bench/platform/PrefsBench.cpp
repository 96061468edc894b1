// Cost of preference writes and of the end-of-frame commit, on a real file in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/prefs/PreferenceStore.h"

namespace {

// A store on a fresh file; the folder goes when the benchmark ends.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = "/tmp/railcab-prefs-bench-XXXXXX";
        folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
        if (folder_.empty() || !store.open(folder_)) std::abort();
    }
    ~BenchStore() {
        store.close();
        std::filesystem::remove_all(folder_);
    }

    engine::PreferenceStore store;

private:
    std::filesystem::path folder_;
};

const std::vector<std::string>& keys() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> k;
        for (int i = 0; i < 100; ++i) k.push_back("KEY_" + std::to_string(i));
        return k;
    }();
    return names;
}

// One write that changes the value, without its share of the commit.
void BM_WriteChangedValue(benchmark::State& state) {
    BenchStore bench;
    int value = 0;
    for (auto _ : state) bench.store.setInt("Coin", ++value);
}
BENCHMARK(BM_WriteChangedValue);

// A frame of 100 writes, each changing its key, then the commit.
void BM_FrameOf100ChangedWrites(benchmark::State& state) {
    BenchStore bench;
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys()) bench.store.setInt(key, value);
        bench.store.endFrame();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FrameOf100ChangedWrites)->Unit(benchmark::kMicrosecond);

// A frame of 100 writes of the values the keys already hold, then the commit (which has nothing to do).
void BM_FrameOf100UnchangedWrites(benchmark::State& state) {
    BenchStore bench;
    for (const std::string& key : keys()) bench.store.setInt(key, 1);
    bench.store.endFrame();
    for (auto _ : state) {
        for (const std::string& key : keys()) bench.store.setInt(key, 1);
        bench.store.endFrame();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FrameOf100UnchangedWrites)->Unit(benchmark::kMicrosecond);

// The common case in play: one changed key in a frame, then the commit.
void BM_FrameOf1ChangedWrite(benchmark::State& state) {
    BenchStore bench;
    int value = 0;
    for (auto _ : state) {
        bench.store.setInt("Coin", ++value);
        bench.store.endFrame();
    }
}
BENCHMARK(BM_FrameOf1ChangedWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
