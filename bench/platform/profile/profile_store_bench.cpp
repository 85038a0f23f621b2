// How long the profile store takes to save, to open, and to recover from a damaged file. The game
// saves on a handful of menu clicks and at exit, so a save costs whatever the disk needs for two
// fsyncs; the encode numbers show the part that is ours. A recovery reads the backup and copies
// it back with the same two fsyncs, so it should cost about one save.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/ratios.h"
#include "platform/profile/profile_format.h"
#include "platform/profile/profile_store.h"

namespace kestrel {
namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestrel-profile-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// About what a well-played profile holds: the fixed keys plus every gun and shop slot, and for
// bigString > 0 one extra string of that many bytes.
void fillGameProfile(ProfileStore& store, size_t bigString) {
    store.setInt("coins", 83886080);
    store.setInt("Onetime", 10);
    store.setFloat("CoinCollected", 12350.0f);
    store.setFloat("CoinCollectedEnm", 450.0f);
    store.setInt("Coinfirt", 2);
    store.setInt("FPlevels", 17);
    store.setString("GameMode", "FirstPerson");
    store.setString("RewardType", "CoinReward");
    store.setString("tutorial", "true");
    for (int gun = 1; gun <= 14; ++gun)
        store.setInt("Gun" + std::to_string(gun), gun % 2);
    for (int slot = 0; slot < 6; ++slot)
        store.setInt("ShopSlot" + std::to_string(slot), 1);
    if (bigString > 0) store.setString("big", std::string(bigString, 'x'));
}

void BM_ProfileSave(benchmark::State& state) {
    BenchFolder folder;
    Log log;
    log.setEcho(false);
    ProfileStore store(log);
    store.open(folder.file("profile.kestrel"));
    fillGameProfile(store, size_t(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        store.setInt("round", ++round);
        if (!store.save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_ProfileSave)->Arg(0)->Arg(128 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProfileEncode(benchmark::State& state) {
    Log log;
    log.setEcho(false);
    ProfileStore store(log);
    fillGameProfile(store, size_t(state.range(0)));
    const std::vector<ProfileEntry> entries = store.entries();
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeProfile(entries));
}
BENCHMARK(BM_ProfileEncode)->Arg(0)->Arg(128 << 10)->Unit(benchmark::kMicrosecond);

void BM_ProfileOpen(benchmark::State& state) {
    BenchFolder folder;
    Log log;
    log.setEcho(false);
    ProfileStore store(log);
    store.open(folder.file("profile.kestrel"));
    fillGameProfile(store, size_t(state.range(0)));
    store.save();
    for (auto _ : state) {
        store.open(folder.file("profile.kestrel"));
        benchmark::DoNotOptimize(store.getInt("coins"));
    }
}
BENCHMARK(BM_ProfileOpen)->Arg(0)->Arg(128 << 10)->Unit(benchmark::kMicrosecond);

void BM_ProfileRecover(benchmark::State& state) {
    BenchFolder folder;
    const std::string path = folder.file("profile.kestrel");
    Log log;
    log.setEcho(false);
    ProfileStore store(log);
    store.open(path);
    fillGameProfile(store, size_t(state.range(0)));
    store.save();
    store.save();  // the backup holds the profile too
    const std::string damaged = "kestrel-profile 1 crc32=";
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << damaged;
        }
        // The copies kept aside would pile up by the thousand here, as no player's ever do.
        for (const auto& item : std::filesystem::directory_iterator(folder.path()))
            if (item.path().filename().string().rfind("profile.kestrel.bad-", 0) == 0)
                std::filesystem::remove(item.path());
        state.ResumeTiming();
        store.open(path);
        if (store.getInt("coins") != 83886080) state.SkipWithError("the backup was not restored");
    }
}
BENCHMARK(BM_ProfileRecover)->Arg(0)->Arg(128 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool kRecoverGoal =
    addRatioGoal({"profile recovery from the backup vs a save",
                  "BM_ProfileRecover/131072/real_time", "BM_ProfileSave/131072/real_time", 2.0});

}  // namespace
}  // namespace kestrel
