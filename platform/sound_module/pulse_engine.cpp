// The sound module: the sound engine, on the PulseAudio client library's
// asynchronous API with a main loop of its own on the engine's thread.
// PipeWire's Pulse server speaks the same protocol. Nothing here waits for
// the server: every request is answered through the loop, and an answer the
// server owes for longer than kPatience counts as no server at all.
#include "platform/sound_link.h"
#include "sample_renderer.h"
#include "sound_mixer.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace griffkompass {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A sound server that owes an answer for this long is taken for gone. Not
// much less: an idle PulseAudio null sink, at its default latency of 2 s,
// takes that long to ask a new stream for more.
constexpr milliseconds kPatience{5000};
// The output buffer asked for at first; the server may grant more. Each gap
// while a sound plays doubles it, up to the longest (PipeWire's Pulse server
// seldom tells of one). It is long, as a loaded machine starves short ones,
// and a new sound does not wait behind it: it overwrites what is queued.
constexpr pa_usec_t kBufferUs = 80000;
constexpr pa_usec_t kLongestBufferUs = 160000;
// Input blocks are handed on at most this long.
constexpr int kBlocksPerSecond = 100;
// A replaced sound falls silent within this.
constexpr int kFadeBlocksPerSecond = 200; // 5 ms
// The server is asked for early requests of this size: it asks for more each
// time this much has played, and keeps no more than this in the sink
// (PulseAudio sets the sink's latency to it, PipeWire its cycle to at most
// it, where its smallest cycle allows), however long the queue ahead of the
// sink.
constexpr pa_usec_t kRequestUs = 6000;
// A new sound overwrites what is queued of the old one, but for what the
// sink may hold, and for this much more, which passes on the new samples'
// way to the server: if the sink reads meanwhile, past where they go, the
// server rewinds it, and the old sound jumps there. 3 ms did now and then,
// with the sanitizers on.
constexpr pa_usec_t kOnTheWayUs = 8000;

class PulseEngine
{
public:
    explicit PulseEngine(SoundLink &link) : m_link(link)
    {
        m_loop = pa_mainloop_new();
        m_api = pa_mainloop_get_api(m_loop);
        m_wake = m_api->io_new(m_api, link.wakeFd(), PA_IO_EVENT_INPUT, &PulseEngine::onWake, this);
        m_rendered = m_api->io_new(m_api, m_renderer.readyFd(), PA_IO_EVENT_INPUT,
                                   &PulseEngine::onRendered, this);
        m_watch = m_api->time_new(m_api, nullptr, &PulseEngine::onWatch, this);
    }

    ~PulseEngine()
    {
        dropConnection();
        m_api->time_free(m_watch);
        m_api->io_free(m_rendered);
        m_api->io_free(m_wake);
        pa_mainloop_free(m_loop);
    }

    void run()
    {
        while (!m_link.quitting()) {
            if (pa_mainloop_iterate(m_loop, 1, nullptr) < 0)
                break;
            advance();
        }
    }

private:
    enum class Phase { None, Connecting, Ready };

    // What was asked, against what there is: connects, opens and closes
    // streams, and writes. Runs after each turn of the loop, outside the
    // library's callbacks, so that it may drop what they report on.
    void advance()
    {
        dropWhatBroke();
        act();
        // What failed on the way, such as a connection refused at once, goes
        // now: the next turn may not come before the next sound.
        dropWhatBroke();
        watchOver();
    }

    void dropWhatBroke()
    {
        if (m_broken) {
            m_broken = false;
            dropConnection();
        }
        if (m_inputBroken) {
            m_inputBroken = false;
            closeInput();
        }
    }

    void act()
    {
        const bool wanted = m_pending || m_consumer || m_preparing;
        if (wanted && m_phase == Phase::None)
            connect();
        if (m_broken || m_phase != Phase::Ready || m_rate == 0)
            return;
        if (m_pending) {
            auto sound = std::exchange(m_pending, nullptr);
            if (sound->render) {
                m_renderer.render(std::move(sound->render), m_rate);
                m_making = true;
            } else {
                m_renderer.cancel();
                m_making = false;
                m_arriving.reset();
                takeBackQueued();
                m_mixer->fadeOut();
            }
        }
        if ((m_mixer->sounding() || m_preparing) && !m_output)
            openOutput();
        m_preparing = false;
        if (m_output && m_outputReady)
            while (write()) {
            }
        if (m_consumer && !m_input)
            openInput();
        if (!m_consumer && m_input)
            closeInput();
    }

    // --- the connection ---

    void connect()
    {
        m_context = pa_context_new(m_api, "Griffkompass");
        m_phase = Phase::Connecting;
        m_rate = 0;
        heardNow();
        if (!m_context) {
            failWanted("keine Audioausgabe gefunden", "keine Audioeingabe gefunden");
            m_broken = true;
            return;
        }
        pa_context_set_state_callback(m_context, &PulseEngine::onContextState, this);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            failWanted("keine Audioausgabe gefunden", "keine Audioeingabe gefunden");
            m_broken = true;
        }
    }

    static void onContextState(pa_context *context, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        e->heardNow();
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            e->m_phase = Phase::Ready;
            pa_operation_unref(pa_context_get_server_info(context, &PulseEngine::onServerInfo, e));
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            if (e->m_phase == Phase::Ready)
                e->failWanted("die Audioausgabe ist ausgefallen",
                              "die Audioeingabe ist ausgefallen");
            else
                e->failWanted("keine Audioausgabe gefunden", "keine Audioeingabe gefunden");
            e->m_broken = true;
            break;
        default: break;
        }
    }

    // The samples are made at the rate the default sink runs at, which
    // spares the server resampling them; the server's own rate where there
    // is no default sink.
    static void onServerInfo(pa_context *context, const pa_server_info *info, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        e->heardNow();
        e->m_serverRate = info ? int(info->sample_spec.rate) : 0;
        pa_operation *o = info && info->default_sink_name
                              ? pa_context_get_sink_info_by_name(context, info->default_sink_name,
                                                                 &PulseEngine::onSinkInfo, e)
                              : nullptr;
        if (o)
            pa_operation_unref(o);
        else
            e->setRate(e->m_serverRate);
    }

    static void onSinkInfo(pa_context *, const pa_sink_info *sink, int last, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        e->heardNow();
        if (sink && e->m_rate == 0)
            e->setRate(int(sink->sample_spec.rate));
        else if (last && e->m_rate == 0)
            e->setRate(e->m_serverRate);
    }

    void setRate(int rate)
    {
        m_rate = rate > 0 ? rate : 48000;
        m_mixer.emplace(std::size_t(m_rate / kFadeBlocksPerSecond),
                        std::size_t(pa_usec_t(m_rate) * kLongestBufferUs * 2 / PA_USEC_PER_SEC));
    }

    void dropConnection()
    {
        closeOutput();
        closeInput();
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
        m_phase = Phase::None;
        m_rate = 0;
        m_mixer.reset();
        // Readying is forgotten, so that a press alone does not try a gone
        // server again, and so is silence, which a gone server keeps anyway.
        // A sound that came after the failure was told keeps its wish and
        // connects anew, as listening does.
        m_preparing = false;
        if (m_pending && !m_pending->render)
            m_pending.reset();
        m_renderer.cancel();
        m_making = false;
    }

    // --- waiting for the server, within limits ---

    void heardNow() { m_heard = Clock::now(); }

    // Whether the server owes an answer now: while connecting, while the
    // output opens, while it is asked for its timing or its sink's latency,
    // and while a sound plays (it asks for the next samples every few
    // milliseconds). Not while it captures: a source may hand on what it
    // records in blocks of seconds, as a sink's monitor does while nothing
    // plays at a short latency.
    bool owed() const
    {
        if (m_phase == Phase::Connecting || (m_phase == Phase::Ready && m_rate == 0) ||
            m_timingAsked || m_sinkAsked)
            return true;
        return m_output && (!m_outputReady || (m_mixer && m_mixer->sounding()));
    }

    void watchOver()
    {
        const bool owing = owed();
        if (owing && !m_owing)
            heardNow();
        m_owing = owing;
        if (!owing) {
            m_api->time_restart(m_watch, nullptr);
            return;
        }
        const auto due = m_heard + kPatience;
        const auto fromNow =
            std::chrono::duration_cast<std::chrono::microseconds>(due - Clock::now()).count();
        timeval at{};
        pa_gettimeofday(&at);
        pa_timeval_add(&at, pa_usec_t(std::max<long long>(fromNow, 0)));
        m_api->time_restart(m_watch, &at);
    }

    static void onWatch(pa_mainloop_api *, pa_time_event *, const timeval *, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        if (e->m_owing && Clock::now() - e->m_heard >= kPatience) {
            e->failWanted("der Tonserver antwortet nicht", "der Tonserver antwortet nicht");
            e->m_broken = true;
        }
    }

    // --- output ---

    // A question whose answer is no longer wanted: its callback never comes.
    static void cancel(pa_operation *&asked)
    {
        if (asked) {
            pa_operation_cancel(asked);
            pa_operation_unref(std::exchange(asked, nullptr));
        }
    }

    pa_sample_spec sampleFormat() const { return {PA_SAMPLE_FLOAT32NE, std::uint32_t(m_rate), 1}; }

    void openOutput()
    {
        const pa_sample_spec format = sampleFormat();
        m_output = pa_stream_new(m_context, "Akkord", &format, nullptr);
        if (!m_output) {
            failOutput("die Audioausgabe nimmt nichts an");
            m_broken = true;
            return;
        }
        m_outputReady = false;
        pa_stream_set_state_callback(m_output, &PulseEngine::onOutputState, this);
        pa_stream_set_write_callback(m_output, &PulseEngine::onWritable, this);
        pa_stream_set_underflow_callback(m_output, &PulseEngine::onUnderflow, this);
        pa_stream_set_moved_callback(m_output, &PulseEngine::onMoved, this);
        const pa_buffer_attr attr = outputBuffer();
        // Opened ahead of a sound, it starts corked, as it is between sounds:
        // the server links it to the sink meanwhile (under PipeWire that is
        // most of a first sound's wait) but keeps no device awake for it.
        m_corked = !m_mixer->sounding();
        // Its clock may step back: held to never do so, it stays at the
        // furthest it has guessed, which after the stream stood corked is
        // seconds ahead, and sounds meanwhile would wait behind all that is
        // queued.
        const auto flags = pa_stream_flags_t(
            PA_STREAM_EARLY_REQUESTS | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING |
            PA_STREAM_NOT_MONOTONIC | (m_corked ? PA_STREAM_START_CORKED : PA_STREAM_NOFLAGS));
        if (pa_stream_connect_playback(m_output, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            failOutput("die Audioausgabe nimmt nichts an");
            closeOutput();
        }
    }

    pa_buffer_attr outputBuffer() const
    {
        const pa_sample_spec format = sampleFormat();
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = std::uint32_t(pa_usec_to_bytes(m_bufferUs, &format));
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = std::uint32_t(pa_usec_to_bytes(kRequestUs, &format));
        attr.fragsize = std::uint32_t(-1);
        return attr;
    }

    void closeOutput()
    {
        if (!m_output)
            return;
        pa_stream_set_state_callback(m_output, nullptr, nullptr);
        pa_stream_set_write_callback(m_output, nullptr, nullptr);
        pa_stream_set_underflow_callback(m_output, nullptr, nullptr);
        pa_stream_set_moved_callback(m_output, nullptr, nullptr);
        cancel(m_timingAsked);
        cancel(m_sinkAsked);
        // Nothing is queued any more: what waited for the timing starts the
        // next stream.
        if (m_arriving && m_mixer) {
            m_mixer->replace(std::move(*m_arriving));
            m_freshSound = true;
        }
        m_arriving.reset();
        pa_stream_disconnect(m_output);
        pa_stream_unref(m_output);
        m_output = nullptr;
        m_outputReady = false;
        m_sinkHoldsUs = kUnknownUs;
        m_written = m_soundStartsAt = m_takenBack = m_overwriting = 0;
        m_corked = false;
    }

    static void onOutputState(pa_stream *stream, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        e->heardNow();
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            e->m_outputReady = true;
            e->readGrantedBuffer();
            e->askSinkLatency(true);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            e->failOutput("die Audioausgabe nimmt nichts an");
            e->m_broken = true;
            break;
        default: break;
        }
    }

    void readGrantedBuffer()
    {
        if (const pa_buffer_attr *granted = pa_stream_get_buffer_attr(m_output)) {
            const pa_sample_spec format = sampleFormat();
            m_grantedUs = std::int64_t(pa_bytes_to_usec(granted->tlength, &format));
            m_requestUs = pa_bytes_to_usec(granted->minreq, &format);
        }
    }

    // A sink of fixed latency holds more than it is asked to; PulseAudio
    // tells how much (PipeWire's Pulse server tells 0, and runs its cycle at
    // no more than what was asked). A suspended sink tells 0 too, so it is
    // asked again as the stream starts to play, and where the stream moves
    // to another sink, which forgets the old sink's word.
    void askSinkLatency(bool forget)
    {
        cancel(m_sinkAsked);
        if (forget)
            m_sinkHoldsUs = kUnknownUs;
        m_sinkAsked = pa_context_get_sink_info_by_index(
            m_context, pa_stream_get_device_index(m_output), &PulseEngine::onSinkLatency, this);
        if (!m_sinkAsked && m_sinkHoldsUs == kUnknownUs)
            m_sinkHoldsUs = 0; // what the stream asked for holds
    }

    static void onSinkLatency(pa_context *, const pa_sink_info *sink, int last, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        e->heardNow();
        if (sink)
            e->m_sinkHoldsUs =
                sink->configured_latency == PA_USEC_INVALID ? 0 : sink->configured_latency;
        else if (last && e->m_sinkHoldsUs == kUnknownUs)
            e->m_sinkHoldsUs = 0; // gone meanwhile
        if (last && e->m_sinkAsked)
            pa_operation_unref(std::exchange(e->m_sinkAsked, nullptr));
    }

    static void onMoved(pa_stream *, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        e->heardNow();
        e->readGrantedBuffer();
        e->askSinkLatency(true);
    }

    static void onBufferGranted(pa_stream *, int, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        e->heardNow();
        if (e->m_output)
            e->readGrantedBuffer();
    }

    static void onWritable(pa_stream *, std::size_t, void *self)
    {
        static_cast<PulseEngine *>(self)->heardNow();
    }

    // All written has played: at a sound's end the stream is corked, so
    // that an idle program keeps no device awake; within a sound, a gap, and
    // the buffer grows.
    static void onUnderflow(pa_stream *stream, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        e->heardNow();
        if (!e->m_mixer)
            return;
        pa_operation *o = nullptr;
        if (!e->m_mixer->sounding() && !e->m_corked) {
            e->m_corked = true;
            o = pa_stream_cork(stream, 1, nullptr, nullptr);
        } else if (e->m_mixer->sounding() &&
                   pa_stream_get_underflow_index(stream) >= e->m_soundStartsAt) {
            // (The word of the last sound's end may come after the next began.)
            if (e->m_link.callbacks().underflowed)
                e->m_link.callbacks().underflowed();
            if (e->m_bufferUs < kLongestBufferUs) {
                e->m_bufferUs = std::min(2 * e->m_bufferUs, kLongestBufferUs);
                const pa_buffer_attr attr = e->outputBuffer();
                o = pa_stream_set_buffer_attr(stream, &attr, &PulseEngine::onBufferGranted, e);
            }
        }
        if (o)
            pa_operation_unref(o);
    }

    // Writes what the stream takes now; false when it takes no more.
    bool write()
    {
        // What is taken back is written anew at once, whatever the stream
        // asks for (silence where the sound ends sooner): the server must
        // have it before it reads there.
        const auto overwrite = std::size_t(m_takenBack + m_overwriting);
        if (!m_mixer->sounding() && overwrite == 0)
            return false;
        std::size_t bytes = pa_stream_writable_size(m_output);
        if (bytes == std::size_t(-1))
            return false;
        bytes = std::max(std::min(bytes, m_mixer->remaining() * sizeof(float)), overwrite);
        bytes -= bytes % sizeof(float);
        if (bytes == 0)
            return false;
        const bool first = std::exchange(m_freshSound, false);
        SoundLink::Start start;
        const std::int64_t back = std::exchange(m_takenBack, 0);
        if (first) {
            start.latencyUs = latencyOfNextSample();
            const pa_sample_spec format = sampleFormat();
            if (start.latencyUs >= 0)
                start.latencyUs -= std::int64_t(pa_bytes_to_usec(std::uint64_t(back), &format));
            m_soundStartsAt = m_written - back;
        }
        void *buffer = nullptr;
        if (pa_stream_begin_write(m_output, &buffer, &bytes) < 0 || !buffer) {
            m_broken = true;
            return false;
        }
        bytes -= bytes % sizeof(float);
        m_mixer->mix({static_cast<float *>(buffer), bytes / sizeof(float)});
        if (pa_stream_write(m_output, buffer, bytes, nullptr, -back, PA_SEEK_RELATIVE) < 0) {
            m_broken = true;
            return false;
        }
        m_written += std::int64_t(bytes) - back;
        m_overwriting = std::max<std::int64_t>(m_overwriting + back - std::int64_t(bytes), 0);
        if (m_corked) {
            m_corked = false;
            if (pa_operation *o = pa_stream_cork(m_output, 0, nullptr, nullptr))
                pa_operation_unref(o);
            askSinkLatency(false);
        }
        if (first && m_link.callbacks().started) {
            start.writtenNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  Clock::now().time_since_epoch())
                                  .count();
            start.bufferUs = m_grantedUs;
            m_link.callbacks().started(start);
        }
        return true;
    }

    // How long a sample written now takes to the device, as the server's
    // latest timing report and the time since tell: what is still queued
    // ahead of it plus the sink's own latency.
    std::int64_t latencyOfNextSample() const
    {
        pa_usec_t usec = 0;
        int negative = 0;
        if (pa_stream_get_latency(m_output, &usec, &negative) < 0)
            return -1;
        if (!negative)
            return std::int64_t(usec);
        // Nothing is queued: the next sample waits only for the sink.
        const pa_timing_info *timing = pa_stream_get_timing_info(m_output);
        return timing ? std::int64_t(timing->sink_usec) : -1;
    }

    // A new sound need not wait behind what is queued of the old one: the
    // queue's tail is taken back, to be overwritten by the old sound fading
    // under the new one, all but what the sink may have read of it. That is
    // counted from what plays now, not from what the server last told it
    // had read: a sink reads in blocks, and one read after that word would
    // read past a new sound's start, which the server then rewinds, or
    // cannot, and the old sound jumps.
    void takeBackQueued()
    {
        if (!m_output || !m_outputReady || m_corked || m_takenBack > 0 || m_overwriting > 0 ||
            m_sinkHoldsUs == kUnknownUs)
            return;
        pa_usec_t usec = 0;
        int negative = 0;
        const pa_timing_info *timing = pa_stream_get_timing_info(m_output);
        if (!timing || pa_stream_get_latency(m_output, &usec, &negative) < 0 || negative)
            return;
        const pa_usec_t kept =
            std::max({m_requestUs, m_sinkHoldsUs, timing->sink_usec}) + kOnTheWayUs;
        if (usec <= kept)
            return;
        const pa_sample_spec format = sampleFormat();
        std::int64_t bytes = std::int64_t(pa_usec_to_bytes(usec - kept, &format));
        bytes = std::min({bytes, m_written, std::int64_t(m_mixer->rewindable() * sizeof(float))});
        bytes -= bytes % std::int64_t(sizeof(float));
        if (bytes <= 0)
            return;
        m_mixer->rewind(std::size_t(bytes) / sizeof(float));
        m_takenBack = bytes;
    }

    // --- input ---

    void openInput()
    {
        const pa_sample_spec format = sampleFormat();
        m_input = pa_stream_new(m_context, "Aufnahme", &format, nullptr);
        if (!m_input) {
            inputFailed("keine Audioeingabe gefunden");
            return;
        }
        pa_stream_set_state_callback(m_input, &PulseEngine::onInputState, this);
        pa_stream_set_read_callback(m_input, &PulseEngine::onReadable, this);
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(pa_usec_to_bytes(1000000 / kBlocksPerSecond, &format));
        attr.tlength = attr.prebuf = attr.minreq = std::uint32_t(-1);
        // Not moved: PipeWire's Pulse server would otherwise put a stream
        // whose device is missing on another one, silently, where PulseAudio
        // refuses it; so it refuses it too, and the user hears why.
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
        if (pa_stream_connect_record(m_input, nullptr, &attr, flags) < 0)
            inputFailed("keine Audioeingabe gefunden");
    }

    void closeInput()
    {
        if (!m_input)
            return;
        pa_stream_set_state_callback(m_input, nullptr, nullptr);
        pa_stream_set_read_callback(m_input, nullptr, nullptr);
        pa_stream_disconnect(m_input);
        pa_stream_unref(m_input);
        m_input = nullptr;
    }

    // An input that fails is given up until listening is asked for anew;
    // the output goes on.
    void inputFailed(const char *why)
    {
        fail(SoundLink::Side::Input, why);
        m_consumer = nullptr;
        m_inputBroken = true;
    }

    static void onInputState(pa_stream *stream, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        e->heardNow();
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
            e->inputFailed("keine Audioeingabe gefunden");
    }

    static void onReadable(pa_stream *stream, std::size_t, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        e->heardNow();
        const void *data = nullptr;
        std::size_t bytes = 0;
        while (pa_stream_readable_size(stream) > 0) {
            if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
                return;
            e->handOn(static_cast<const float *>(data), bytes / sizeof(float));
            pa_stream_drop(stream);
        }
    }

    // A hole in the capture (no data) is handed on as silence.
    void handOn(const float *samples, std::size_t count)
    {
        if (!m_consumer)
            return;
        const std::size_t block = std::size_t(m_rate / kBlocksPerSecond);
        std::vector<float> silence;
        if (!samples)
            silence.assign(std::min(count, block), 0.0f);
        for (std::size_t at = 0; at < count; at += block) {
            const std::size_t n = std::min(block, count - at);
            m_consumer({samples ? samples + at : silence.data(), n}, m_rate);
        }
    }

    // --- what the program asks ---

    static void onWake(pa_mainloop_api *, pa_io_event *, int, pa_io_event_flags_t, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        e->m_link.drainWakeups();
        // Silence where nothing sounds asks nothing of the server, but a
        // sound still waiting for it goes.
        if (auto sound = e->m_link.takeSound()) {
            if (sound->render || e->m_mixer)
                e->m_pending = std::move(sound);
            else
                e->m_pending.reset();
        }
        e->m_preparing |= e->m_link.takePrepare();
        if (auto listening = e->m_link.takeListening()) {
            e->m_consumer = std::move(listening->consumer);
            e->m_inputBroken = e->m_input != nullptr; // a new consumer gets a fresh stream
        }
    }

    // The new sound's samples are made: it replaces what rings. Where it
    // overwrites what is queued, only after the server has told afresh how
    // far it has played: what plays, guessed on from an older word, drifts
    // from what does.
    static void onRendered(pa_mainloop_api *, pa_io_event *, int, pa_io_event_flags_t, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        auto samples = e->m_renderer.take();
        if (!samples)
            return;
        e->m_making = false;
        if (!e->m_mixer)
            return;
        e->m_arriving = std::move(samples);
        if (e->m_timingAsked)
            return;
        if (e->m_output && e->m_outputReady && !e->m_corked && e->m_mixer->sounding())
            e->m_timingAsked =
                pa_stream_update_timing_info(e->m_output, &PulseEngine::onFreshTiming, e);
        if (!e->m_timingAsked)
            e->placeArriving();
    }

    static void onFreshTiming(pa_stream *, int, void *self)
    {
        auto *e = static_cast<PulseEngine *>(self);
        e->heardNow();
        pa_operation_unref(std::exchange(e->m_timingAsked, nullptr));
        e->placeArriving();
    }

    void placeArriving()
    {
        if (!m_arriving)
            return;
        takeBackQueued();
        m_mixer->replace(std::move(*m_arriving));
        m_arriving.reset();
        m_freshSound = true;
    }

    // --- telling ---

    void fail(SoundLink::Side side, const char *why) const
    {
        if (m_link.callbacks().failed)
            m_link.callbacks().failed(side, why);
    }

    // A sound asked for, in the making or still to be written is told of
    // with the failure, and goes. An output readied ahead of any sound fails
    // unheard: the next sound tries anew, and is told of if it fails too,
    // so that a server that came back meanwhile is never reported gone.
    void failOutput(const char *why)
    {
        const bool wanted = (m_pending && m_pending->render) || m_making || m_arriving ||
                            (m_mixer && m_mixer->sounding());
        if (wanted)
            fail(SoundLink::Side::Output, why);
        m_pending.reset();
    }

    // Tells each side that is in use or wanted.
    void failWanted(const char *output, const char *input)
    {
        failOutput(output);
        if (m_consumer) {
            fail(SoundLink::Side::Input, input);
            m_consumer = nullptr;
        }
    }

    SoundLink &m_link;
    pa_mainloop *m_loop = nullptr;
    pa_mainloop_api *m_api = nullptr;
    pa_io_event *m_wake = nullptr;
    pa_io_event *m_rendered = nullptr;
    SampleRenderer m_renderer;
    pa_time_event *m_watch = nullptr;

    pa_context *m_context = nullptr;
    Phase m_phase = Phase::None;
    int m_rate = 0;
    int m_serverRate = 0;
    bool m_broken = false; // the connection is to be dropped after this turn
    Clock::time_point m_heard;
    bool m_owing = false;

    std::unique_ptr<SoundLink::Sound> m_pending;
    bool m_making = false;    // the renderer makes a sound's samples
    bool m_preparing = false; // the output is to be opened ahead of a sound
    std::optional<SoundMixer> m_mixer;
    pa_stream *m_output = nullptr;
    bool m_outputReady = false;
    bool m_corked = false;
    bool m_freshSound = false;
    std::optional<std::vector<float>> m_arriving; // made, waiting for the server's timing
    pa_operation *m_timingAsked = nullptr;
    pa_operation *m_sinkAsked = nullptr;
    static constexpr pa_usec_t kUnknownUs = pa_usec_t(-1);
    pa_usec_t m_sinkHoldsUs = kUnknownUs; // the most the sink holds, as it tells
    pa_usec_t m_requestUs = kRequestUs;
    pa_usec_t m_bufferUs = kBufferUs;
    std::int64_t m_written = 0;       // bytes written to the stream
    std::int64_t m_soundStartsAt = 0; // where in them the newest sound begins
    std::int64_t m_takenBack = 0;     // bytes to write anew before the write index
    std::int64_t m_overwriting = 0;   // bytes taken back not yet written anew
    std::int64_t m_grantedUs = 0;

    SoundLink::Consumer m_consumer;
    pa_stream *m_input = nullptr;
    bool m_inputBroken = false;
};

} // namespace

} // namespace griffkompass

extern "C" __attribute__((visibility("default"))) void
griffkompassRunSoundEngine(griffkompass::SoundLink &link)
{
    griffkompass::PulseEngine(link).run();
}
