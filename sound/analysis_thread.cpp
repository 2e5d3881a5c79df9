/*
 * Passes samples through a ring indexed by two ever-growing counters: push() fills free slots and
 * publishes m_written; run() copies them out, publishes m_read and calls m_analyse. Both push()
 * and stop() raise m_wake, so the sleeping consumer notices either.
 */
#include "sound/analysis_thread.h"

#include <algorithm>
#include <bit>

namespace griffkompass {

// The mask needs a power of two: capacity 1000 gives 1024 slots and mask 1023. m_thread is
// declared last, so run() starts with the other members built.
AnalysisThread::AnalysisThread(Analyse analyse, std::size_t capacity)
    : m_analyse(std::move(analyse)), m_ring(std::bit_ceil(std::max<std::size_t>(capacity, 2))),
      m_mask(m_ring.size() - 1), m_thread([this] { run(); })
{
}

AnalysisThread::~AnalysisThread() { stop(); }

void AnalysisThread::stop()
{
    m_stopping.store(true);
    m_wake.fetch_add(1, std::memory_order_release);
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void AnalysisThread::push(std::span<const float> block, int sampleRate) noexcept
{
    if (m_stopping.load(std::memory_order_relaxed))
        return;
    // The rate changes only when the engine opens its input anew.
    m_rate.store(sampleRate, std::memory_order_relaxed);
    const std::uint64_t written = m_written.load(std::memory_order_relaxed);
    // The counters' difference is the fill level: with 1024 slots and 1000 unread, 24 are free,
    // and a block of 100 loses its last 76.
    const std::uint64_t free = m_ring.size() - (written - m_read.load(std::memory_order_acquire));
    const std::size_t count = std::min<std::size_t>(block.size(), free);
    m_dropped.fetch_add(block.size() - count, std::memory_order_relaxed);
    for (std::size_t i = 0; i < count; ++i)
        m_ring[(written + i) & m_mask] = block[i];
    m_written.store(written + count, std::memory_order_release);
    m_wake.fetch_add(1, std::memory_order_release);
    m_wake.notify_one();
}

void AnalysisThread::run()
{
    std::vector<float> run(m_ring.size() / 2);
    std::uint64_t read = 0;
    for (;;) {
        // Loaded before both checks: a later push() or stop() changes m_wake, so wait() returns
        // instead of missing it.
        const std::uint32_t wake = m_wake.load(std::memory_order_acquire);
        if (m_stopping.load())
            return;
        if (m_written.load(std::memory_order_acquire) == read) {
            m_wake.wait(wake, std::memory_order_acquire);
            continue;
        }
        const std::uint64_t written = m_written.load(std::memory_order_acquire);
        while (read < written) {
            const std::size_t count = std::min<std::size_t>(written - read, run.size());
            for (std::size_t i = 0; i < count; ++i)
                run[i] = m_ring[(read + i) & m_mask];
            read += count;
            // Released before the callback, so push() can refill these slots while it works.
            m_read.store(read, std::memory_order_release);
            m_analyse(std::span<const float>(run.data(), count),
                      m_rate.load(std::memory_order_relaxed));
            if (m_stopping.load())
                return;
        }
    }
}

} // namespace griffkompass
