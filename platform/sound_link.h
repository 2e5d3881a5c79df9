#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

namespace griffkompass {

// What the program and its sound engine hand each other. The engine runs on
// a thread of its own, in the sound module, which that thread loads when a
// sound is first readied, played or listened for: the sound server's client
// library would otherwise be loaded, and cost, at every start. The program posts what it wants and
// wakes the engine; it never waits for it: each post replaces the one the engine has not taken yet,
// through an atomic exchange, and the wakeup is a write to an eventfd that never blocks.
class SoundLink
{
public:
    // Makes the samples for the device's rate; called on the engine's thread.
    using Render = std::function<std::vector<float>(int sampleRate)>;
    // Takes one block of captured mono samples, -1 to 1, at most 10 ms long;
    // called on the engine's thread.
    using Consumer = std::function<void(std::span<const float> block, int sampleRate)>;

    // A sound to play; without a render, silence.
    struct Sound
    {
        Render render;
    };
    // What to capture for; without a consumer, nothing: the input closes.
    struct Listening
    {
        Consumer consumer;
    };

    // A sound's first samples written to the output stream: when, on the
    // steady clock, and how long the server said they would take from there
    // to the device, with the buffer it granted the stream.
    struct Start
    {
        std::int64_t writtenNs = 0;
        std::int64_t latencyUs = 0;
        std::int64_t bufferUs = 0;
    };

    enum class Side { Output, Input };

    struct Callbacks
    {
        std::function<void(Start)> started;
        // The server ran out of samples while a sound played: a gap.
        std::function<void()> underflowed;
        // Nothing sounds, or nothing is captured, and why, in words for the user.
        std::function<void(Side, const char *why)> failed;
    };

    explicit SoundLink(Callbacks callbacks)
        : m_callbacks(std::move(callbacks)), m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
    }
    ~SoundLink()
    {
        delete m_sound.exchange(nullptr);
        delete m_listening.exchange(nullptr);
        if (m_wake >= 0)
            close(m_wake);
    }
    SoundLink(const SoundLink &) = delete;
    SoundLink &operator=(const SoundLink &) = delete;

    // The program's side.
    void post(Sound sound)
    {
        delete m_sound.exchange(new Sound(std::move(sound)));
        wake();
    }
    void post(Listening listening)
    {
        delete m_listening.exchange(new Listening(std::move(listening)));
        wake();
    }
    // A sound is likely to follow: the engine may open the output ahead of it.
    void prepare()
    {
        m_prepare = true;
        wake();
    }
    void quit()
    {
        m_quit = true;
        wake();
    }

    // The engine's side.
    int wakeFd() const { return m_wake; }
    bool quitting() const { return m_quit; }
    std::unique_ptr<Sound> takeSound() { return std::unique_ptr<Sound>(m_sound.exchange(nullptr)); }
    std::unique_ptr<Listening> takeListening()
    {
        return std::unique_ptr<Listening>(m_listening.exchange(nullptr));
    }
    bool takePrepare() { return m_prepare.exchange(false); }
    void drainWakeups() const
    {
        std::uint64_t count;
        while (read(m_wake, &count, sizeof count) > 0) {
        }
    }
    const Callbacks &callbacks() const { return m_callbacks; }

private:
    void wake() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(m_wake, &one, sizeof one);
    }

    Callbacks m_callbacks;
    int m_wake;
    std::atomic<Sound *> m_sound{nullptr};
    std::atomic<Listening *> m_listening{nullptr};
    std::atomic<bool> m_prepare{false};
    std::atomic<bool> m_quit{false};
};

// The module's one entry, looked up by this name: runs the engine on the
// calling thread until the link says to quit.
using RunSoundEngine = void (*)(SoundLink &link);
inline constexpr char kRunSoundEngine[] = "griffkompassRunSoundEngine";

} // namespace griffkompass
