#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>
#include <vector>

namespace griffkompass {

// Hands captured samples from the sound engine's thread to a thread of its
// own that analyses them, so that analysis never delays what the engine
// writes. The engine's side neither locks nor allocates: a bounded
// single-producer, single-consumer ring, and a wake-up through the atomic.
// What does not fit, because the analysis fell behind, is dropped and
// counted.
class AnalysisThread
{
public:
    // Called on the analysis thread with the samples in order, in runs of at
    // most `capacity` / 2, and the rate they were captured at.
    using Analyse = std::function<void(std::span<const float> samples, int sampleRate)>;

    explicit AnalysisThread(Analyse analyse, std::size_t capacity = 16384);
    // Stops, as stop() does.
    ~AnalysisThread();
    AnalysisThread(const AnalysisThread &) = delete;
    AnalysisThread &operator=(const AnalysisThread &) = delete;

    // The producer: one thread only. Safe after stop(), which makes it do
    // nothing.
    void push(std::span<const float> block, int sampleRate) noexcept;

    // Ends the analysis thread and waits for it: `analyse` is not called
    // any more once this returns. Not from the analysis thread itself.
    void stop();

    std::uint64_t droppedSamples() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    void run();

    Analyse m_analyse;
    std::vector<float> m_ring; // a power of two long
    std::size_t m_mask;
    std::atomic<std::uint64_t> m_written{0};
    std::atomic<std::uint64_t> m_read{0};
    std::atomic<int> m_rate{0};
    std::atomic<bool> m_stopping{false};
    std::atomic<std::uint32_t> m_wake{0}; // bumped by each push and by stop()
    std::atomic<std::uint64_t> m_dropped{0};
    std::thread m_thread;
};

} // namespace griffkompass
