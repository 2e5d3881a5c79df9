#pragma once

// A benchmark's own client of the sound server, beside the program's: a
// context on a threaded loop, and mono float streams at 48 kHz on it.

#include <pulse/pulseaudio.h>

namespace griffkompass::bench {

class PulseConnection
{
public:
    static constexpr int kRate = 48000;

    bool connect(const char *client)
    {
        m_loop = pa_threaded_mainloop_new();
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), client);
        pa_context_set_state_callback(
            m_context,
            [](pa_context *, void *loop) {
                pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
            },
            m_loop);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
            return false;
        pa_threaded_mainloop_start(m_loop);
        Lock lock(m_loop);
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY)
                return true;
            if (!PA_CONTEXT_IS_GOOD(state))
                return false;
            pa_threaded_mainloop_wait(m_loop);
        }
    }

    // Waits until the stream is ready; false when it failed. With the lock.
    bool ready(pa_stream *s)
    {
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(s);
            if (state == PA_STREAM_READY)
                return true;
            if (!PA_STREAM_IS_GOOD(state))
                return false;
            pa_threaded_mainloop_wait(m_loop);
        }
    }

    // A new stream whose state changes wake ready(). With the lock.
    pa_stream *stream(const char *name)
    {
        const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, kRate, 1};
        pa_stream *s = pa_stream_new(m_context, name, &format, nullptr);
        pa_stream_set_state_callback(
            s,
            [](pa_stream *, void *loop) {
                pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
            },
            m_loop);
        return s;
    }

    pa_threaded_mainloop *loop() const { return m_loop; }

    struct Lock
    {
        explicit Lock(pa_threaded_mainloop *l) : loop(l) { pa_threaded_mainloop_lock(loop); }
        ~Lock() { pa_threaded_mainloop_unlock(loop); }
        pa_threaded_mainloop *loop;
    };

    // No callback runs once this returns.
    void stop()
    {
        if (m_loop)
            pa_threaded_mainloop_stop(m_loop);
    }

    // The loop goes before the streams that still run on it.
    ~PulseConnection()
    {
        if (!m_loop)
            return;
        pa_threaded_mainloop_stop(m_loop);
        pa_context_disconnect(m_context);
    }

private:
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
};

} // namespace griffkompass::bench
