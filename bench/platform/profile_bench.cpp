// Speed of the profile functions on a large WIN.INI: the key list of a [devices] section with
// many thousand printers, as Printer Setup asks for it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/profile.h"

namespace {

// A WIN.INI of its own, with `printers` keys in [devices].
class LargeWinIni {
public:
    explicit LargeWinIni(long printers)
        : path_(std::filesystem::temp_directory_path() /
                ("varnolt-bench-" + std::to_string(::getpid()) + ".ini")) {
        std::ofstream out(path_);
        out << "[windows]\ndevice=Printer 0,PSCRIPT,LPT1:\n\n[devices]\n";
        for (long i = 0; i < printers; ++i)
            out << "Printer " << i << "=PSCRIPT,LPT1:\n";
        setenv("VARNOLT_WININI", path_.c_str(), 1);
    }
    ~LargeWinIni() { std::filesystem::remove(path_); }
    LargeWinIni(const LargeWinIni&) = delete;
    LargeWinIni& operator=(const LargeWinIni&) = delete;

private:
    std::filesystem::path path_;
};

void BM_DeviceKeyList(benchmark::State& state) {
    LargeWinIni file(state.range(0));
    std::vector<char> keys(64 * 1024);
    for (auto _ : state) {
        const int n = winsys::GetProfileString("devices", nullptr, "", keys.data(),
                                               static_cast<int>(keys.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeviceKeyList)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

} // namespace

BENCHMARK_MAIN();
