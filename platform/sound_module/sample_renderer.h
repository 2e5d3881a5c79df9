#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace griffkompass {

// Makes a sound's samples on a thread of its own, so that the engine's
// thread goes on feeding the stream what rings meanwhile. Only the newest
// job counts: one not yet begun is replaced, the result of an older one
// dropped. An eventfd tells the engine's loop that samples are ready.
class SampleRenderer
{
public:
    using Render = std::function<std::vector<float>(int sampleRate)>;

    SampleRenderer();
    ~SampleRenderer();
    SampleRenderer(const SampleRenderer &) = delete;
    SampleRenderer &operator=(const SampleRenderer &) = delete;

    int readyFd() const { return m_ready; }

    void render(Render render, int sampleRate);
    // Nothing asked so far is wanted any more.
    void cancel();
    // The newest job's samples, once made; drains the eventfd.
    std::optional<std::vector<float>> take();

private:
    void run();

    std::mutex m_lock;
    std::condition_variable m_wake;
    Render m_job;
    int m_jobRate = 0;
    std::uint64_t m_asked = 0; // jobs asked for, the newest's number
    std::uint64_t m_madeFor = 0;
    std::optional<std::vector<float>> m_made;
    bool m_quit = false;
    int m_ready;
    std::thread m_thread;
};

} // namespace griffkompass
