// The protected store's scrambling and the doubled save and load on top of it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/save/protected_store_settings.hpp"
#include "game/save/save_helper.hpp"
#include "game/save/xor_encryption_decryption.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio {
namespace {

std::string textOf(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
    return s;
}

void BM_Encode(benchmark::State& state) {
    const std::string text = textOf(static_cast<size_t>(state.range(0)));
    const std::string key = ProtectedStoreSettings::builtIn().keyA;
    for (auto _ : state) benchmark::DoNotOptimize(XOREncryptionDecryption::Encode(text, key));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Encode)->Arg(12)->Arg(4096);

void BM_Decode(benchmark::State& state) {
    const std::string key = ProtectedStoreSettings::builtIn().keyA;
    const std::string enc = XOREncryptionDecryption::Encode(textOf(static_cast<size_t>(state.range(0))), key);
    for (auto _ : state) benchmark::DoNotOptimize(XOREncryptionDecryption::Decode(enc, key));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Decode)->Arg(12)->Arg(4096);

// What the garage does on a purchase: save the cash balance (two copies) and read it back.
void BM_SaveAndLoadCoins(benchmark::State& state) {
    auto previous = platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
    int coins = 0;
    for (auto _ : state) {
        SaveHelper::SaveInt("aaavvvdddeee", ++coins);
        benchmark::DoNotOptimize(SaveHelper::LoadInt("aaavvvdddeee", 500));
    }
    platform::setStore(std::move(previous));
}
BENCHMARK(BM_SaveAndLoadCoins);

}  // namespace
}  // namespace dravio
