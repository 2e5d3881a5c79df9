/*
 * A worker thread makes samples while callers only swap jobs and results under m_lock. render()
 * stores a job and raises m_asked; run() works on it unlocked, then puts the result in m_made and
 * signals the eventfd, and take() collects it.
 */
#include "sample_renderer.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <utility>

namespace griffkompass {

SampleRenderer::SampleRenderer()
    : m_ready(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_thread(&SampleRenderer::run, this)
{
}

SampleRenderer::~SampleRenderer()
{
    {
        const std::scoped_lock hold(m_lock);
        m_quit = true;
    }
    // A job already running is finished first: join() waits for it.
    m_wake.notify_one();
    m_thread.join();
    if (m_ready >= 0)
        close(m_ready);
}

void SampleRenderer::render(Render render, int sampleRate)
{
    {
        const std::scoped_lock hold(m_lock);
        m_job = std::move(render);
        m_jobRate = sampleRate;
        ++m_asked;
        m_made.reset();
    }
    m_wake.notify_one();
}

void SampleRenderer::cancel()
{
    const std::scoped_lock hold(m_lock);
    m_job = nullptr;
    ++m_asked;
    m_made.reset();
}

std::optional<std::vector<float>> SampleRenderer::take()
{
    std::uint64_t count;
    // The fd is non-blocking, so the loop ends once the count is drained. Draining before the lock
    // keeps the signal of a later result.
    while (read(m_ready, &count, sizeof count) > 0) {
    }
    const std::scoped_lock hold(m_lock);
    return std::exchange(m_made, std::nullopt);
}

void SampleRenderer::run()
{
    std::unique_lock hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_quit || m_job; });
        if (m_quit)
            return;
        const Render job = std::exchange(m_job, nullptr);
        const int rate = m_jobRate;
        const std::uint64_t number = m_asked;
        hold.unlock();
        std::vector<float> samples = job(rate);
        hold.lock();
        // Job 3 is dropped if cancel() made m_asked 4 meanwhile.
        if (number != m_asked)
            continue;
        m_made = std::move(samples);
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(m_ready, &one, sizeof one);
    }
}

} // namespace griffkompass
