// The password hash must be slow for a guesser, while loading the settings at start-up must not pay for
// it: a hashed entry is only stored when read, and verified when the prompt is confirmed.

#include "settings/UEinstellungen.h"
#include "settings/UPasswordHash.h"
#include "settings/Uencrypt.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

using namespace qor;

void BM_HashPassword(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(HashPassword("Geheim"));
}
BENCHMARK(BM_HashPassword)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VerifyPassword(benchmark::State& state) {
    const std::string hash = HashPassword("Geheim").value();
    for (auto _ : state)
        benchmark::DoNotOptimize(VerifyPassword(hash, "Falsch"));
}
BENCHMARK(BM_VerifyPassword)->Unit(benchmark::kMillisecond)->Iterations(5);

// A wrong password against a stored password and the installation's fallback: the two verifications run
// side by side, so this should take about as long as BM_VerifyPassword.
void BM_WrongPasswordWithFallback(benchmark::State& state) {
    const auto path = (std::filesystem::temp_directory_path() / "qor-bench-fallback-qor.set").string();
    {
        std::ofstream file(path, std::ios::binary);
        file << "[pass][" << HashPassword("Geheim").value() << "]";
    }
    TEinstellungen settings(HashPassword("Notfall").value(), path);
    settings.EinstellungenLaden();
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.CheckPassword("Falsch"));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WrongPasswordWithFallback)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_EinstellungenLadenWithHashedPassword(benchmark::State& state) {
    const auto path = (std::filesystem::temp_directory_path() / "qor-bench-qor.set").string();
    {
        std::ofstream file(path, std::ios::binary);
        file
            << "[pass][" << HashPassword("Geheim").value()
            << R"(][KeineZuweisungZuAttributen] false [Arbeitsverzeichnis][/home/schule][Schriftgroesse] 12 )";
    }
    for (auto _ : state) {
        TEinstellungen settings(std::nullopt, path);
        benchmark::DoNotOptimize(settings.EinstellungenLaden());
        benchmark::DoNotOptimize(settings.IsLocked());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_EinstellungenLadenWithHashedPassword)->Unit(benchmark::kMicrosecond);

void BM_EncipherDecipher300(benchmark::State& state) {
    const std::string text(300, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(Decipher(Encipher(text)));
}
BENCHMARK(BM_EncipherDecipher300)->Unit(benchmark::kMicrosecond);

} // namespace
