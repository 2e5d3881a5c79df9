// The tuner's cost while it listens: the analysis thread's CPU time as a
// share of one core, with captured blocks of 10 ms handed over at the pace a
// sound server delivers them, against the same hand-off with an analysis
// that only looks at each sample, in the same run. Prints bench/run's rows.
//   tuner_cpu_bench [SECONDS]
#include "sound/analysis_thread.h"
#include "sound/plucked_string.h"
#include "sound/tuner.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

using namespace griffkompass;

namespace {

constexpr int kRate = 48000;
constexpr std::size_t kBlock = kRate / 100;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Each open string plucked in turn, a second each, over quiet noise.
std::vector<float> guitar(int seconds)
{
    std::vector<float> samples(std::size_t(seconds) * kRate, 0.0f);
    std::mt19937 random(1);
    std::normal_distribution<float> noise(0.0f, 0.003f);
    for (float &s : samples)
        s = noise(random);
    for (int second = 0; second < seconds; ++second) {
        const GuitarString string = kAllStrings[std::size_t(second) % kAllStrings.size()];
        PluckedString(Tuner::frequencyOf(string), kRate, std::uint32_t(second))
            .addTo(std::span(samples).subspan(std::size_t(second) * kRate, kRate));
    }
    return samples;
}

// The analysis thread's CPU time over the wall-clock time it listened.
double shareOfOneCore(const std::vector<float> &samples, bool tune)
{
    Tuner tuner(kRate);
    std::atomic<double> first{-1}, last{0};
    std::atomic<std::size_t> seen{0};
    volatile float sink = 0;
    AnalysisThread analysis([&](std::span<const float> block, int) {
        if (first.load() < 0)
            first = threadCpuSeconds();
        if (tune) {
            tuner.feed(block);
        } else {
            float sum = 0;
            for (float s : block)
                sum += s;
            sink = sink + sum;
        }
        seen += block.size();
        last = threadCpuSeconds();
    });
    const auto start = std::chrono::steady_clock::now();
    std::size_t pushed = 0;
    for (; pushed + kBlock <= samples.size(); pushed += kBlock) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(pushed * 1000000 / kRate));
        analysis.push(std::span(samples).subspan(pushed, kBlock), kRate);
    }
    while (seen.load() + analysis.droppedSamples() < pushed)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    analysis.stop();
    return (last - first) / wall;
}

} // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    const std::vector<float> samples = guitar(seconds);
    const double handOff = shareOfOneCore(samples, false);
    const double tuner = shareOfOneCore(samples, true);
    std::printf("| tuner listening, CPU of the analysis thread (share of one core) | %.2f %% | "
                "%.3f %% | %.0f |\n",
                tuner * 100, handOff * 100, handOff > 0 ? tuner / handOff : 0.0);
    return 0;
}
