// Spelling 100,000 check amounts in words, per language.
#include "printing/numwords/NumWords.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

// Also the number of items counted per iteration in spellAll, so the list must hold exactly this
// many amounts.
constexpr int kAmounts = 100000;

// Check-like amounts from 0.00 to 99,999.99, with some cent-free and some large ones.
const std::vector<Money>& amounts() {
    static const std::vector<Money> list = [] {
        std::vector<Money> v;
        v.reserve(kAmounts);
        // The fixed seed yields the same amounts on every run, which keeps timings comparable. The
        // unsigned arithmetic wraps modulo 2^64.
        std::uint64_t state = 0x9E3779B97F4A7C15u;
        for (int i = 0; i < kAmounts; ++i) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            // Takes the top 31 bits, because the low bits of such a generator repeat after short
            // periods, and folds them into 0 to 9,999,999 hundredths.
            std::int64_t hundredths = static_cast<std::int64_t>((state >> 33) % 10000000);
            if (i % 4 == 0)
                hundredths -= hundredths % 100;
            // Leaves no cents: 1234 hundredths (12.34) become 1,234,000 (12,340.00).
            if (i % 50 == 0)
                hundredths *= 1000;
            // Raw money counts ten-thousandths, so 1234 hundredths are 123400 raw.
            v.push_back(Money::fromRaw(hundredths * 100));
        }
        return v;
    }();
    return list;
}

void spellAll(benchmark::State& state, int country, int language) {
    Regional regional;
    regional.country = country;
    regional.language = language;
    TNumWords words(regional);
    // Fetched before the loop, so building the list on first use is not timed.
    const auto& list = amounts();
    std::size_t chars = 0;
    for (auto _ : state) {
        for (const Money& m : list) {
            const QString text = words.SpellAmount(m);
            chars += static_cast<std::size_t>(text.size());
        }
    }
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kAmounts);
}

void BM_English100k(benchmark::State& s) {
    spellAll(s, 1, 9);
}
void BM_German100k(benchmark::State& s) {
    spellAll(s, 49, 7);
}
void BM_French100k(benchmark::State& s) {
    spellAll(s, 33, 12);
}
void BM_Italian100k(benchmark::State& s) {
    spellAll(s, 39, 16);
}
void BM_Turkish100k(benchmark::State& s) {
    spellAll(s, 90, 31);
}

} // namespace

BENCHMARK(BM_English100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_German100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_French100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Italian100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Turkish100k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
