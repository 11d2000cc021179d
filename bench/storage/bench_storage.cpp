/*
 * Times reads, buffered writes, frame commits and saves of the settings store, and the parsing of
 * an nrbf file built in memory. Each benchmark makes its store or its bytes before the timed loop,
 * so that work stays out of the figures. The benchmarks that write in the loop use a file in a
 * temporary directory, while the pure read ones use an in-memory store. A failed commit, save or
 * parse goes through SkipWithError, which the common main turns into a non-zero exit status.
 */
#include "platform/storage/nrbf_reader.h"
#include "platform/storage/settings_store.h"

#include "platform/storage/nrbf_builder.h"
#include "platform/storage/temp_dir.h"

#include <benchmark/benchmark.h>

#include "support/bench_main.h"

namespace {

using bv::storage::SettingsStore;
namespace b = bv::test::nrbf;

// A count of 100 gives "UnlockLevels0" to "UnlockLevels99"; building them up front keeps string
// formatting out of the timed loops.
std::vector<std::string> keyNames(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(std::string("UnlockLevels").append(std::to_string(i)));
    return keys;
}

void BM_SetIntBuffered(benchmark::State& state) {
    // Declared before the store, so the store is destroyed first, while the directory object still
    // exists.
    bv::test::TempDir dir;
    SettingsStore store(dir / "settings.db");
    const auto keys = keyNames(100);
    std::int32_t value = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        // The value rises on every call, so a key never gets the value it already holds: the first
        // key gets 1, then 101 a round later.
        store.setInt(keys[i], ++value);
        // Wraps from 99 back to 0 without a division in the timed path.
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_SetIntBuffered);

void BM_GetInt(benchmark::State& state) {
    SettingsStore store = SettingsStore::inMemory();
    const auto keys = keyNames(100);
    // Every key is written before timing starts, so the loop measures lookups of present keys
    // only.
    for (std::size_t k = 0; k < keys.size(); ++k) store.setInt(keys[k], static_cast<std::int32_t>(k));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt(keys[i], 1));
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_GetInt);

void BM_GetIntAbsentLiteralKey(benchmark::State& state) {
    SettingsStore store = SettingsStore::inMemory();
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("isdatahandlerValuesset", 0));
}
BENCHMARK(BM_GetIntAbsentLiteralKey);

// The end of a busy frame: 100 changed keys written in one transaction to a real file.
void BM_CommitFrame100Keys(benchmark::State& state) {
    bv::test::TempDir dir;
    SettingsStore store(dir / "settings.db");
    const auto keys = keyNames(100);
    std::int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        // All 100 keys get the frame number, which differs from the previous frame's, so no commit
        // finds an unchanged value.
        for (const auto& key : keys) store.setInt(key, frame);
        if (!store.commitFrame()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_CommitFrame100Keys)->Unit(benchmark::kMicrosecond);

void BM_CommitFrameOneKey(benchmark::State& state) {
    bv::test::TempDir dir;
    SettingsStore store(dir / "settings.db");
    std::int32_t frame = 0;
    for (auto _ : state) {
        // With a single changed key, the figure is mostly the fixed cost of a commit; compare it
        // with the 100-key case for the cost per key.
        store.setInt("Coins", ++frame);
        if (!store.commitFrame()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_CommitFrameOneKey)->Unit(benchmark::kMicrosecond);

// What pause and quit pay: a commit plus the checkpoint that syncs the file.
void BM_Save(benchmark::State& state) {
    bv::test::TempDir dir;
    SettingsStore store(dir / "settings.db");
    std::int32_t frame = 0;
    for (auto _ : state) {
        store.setInt("Coins", ++frame);
        if (!store.save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

// A legacy-style save of about 64 KiB: a root record with arrays of small records.
std::vector<std::uint8_t> legacyFile() {
    std::vector<b::ObjectPtr> chapters;
    std::vector<b::ObjectPtr> bikes;
    std::vector<b::ObjectPtr> guns;
    for (int i = 0; i < 1250; ++i) {
        chapters.push_back(b::object("Chapters", {{"isUnlock", i % 2 == 0}, {"unlockLevels", i % 20}}));
        // Indexes 3, 10, 17 and so on hold null, so the parser also meets empty array slots.
        bikes.push_back(i % 7 == 3 ? nullptr : b::object("PlayerBike", {{"isUnlock", i % 3 == 0}}));
        guns.push_back(b::object("PlayerGun", {{"isUnlock", true}, {"Ammo", i * 10}}));
    }
    const auto stamp = b::object("DateAndTime", {{"year", 2020}, {"month", 5}, {"day", 1},
                                                 {"hour", 10}, {"minute", 0}, {"second", 0}});
    return b::serialize(b::object("GameData", {{"unlockGame", false}, {"isFirstTime", false},
                                               {"isConsentAccept", true}, {"coins", 5000},
                                               {"chapters", b::classArray("Chapters", chapters)},
                                               {"Bikes", b::classArray("PlayerBike", bikes)},
                                               {"Guns", b::classArray("PlayerGun", guns)},
                                               {"oldDate", b::ref(stamp)}}));
}

void BM_ParseLegacyFile(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = legacyFile();
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    for (auto _ : state) {
        auto result = bv::storage::nrbf::read(bytes);
        if (!result) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result);
    }
    // Iterations times file size lets the library report bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseLegacyFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BV_BENCH_MAIN()
