// The sound module: the audio device through Qt Multimedia, in a library of
// its own that the program loads at its first sound.
#include "platform/sound_sink.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QByteArray>
#include <QIODevice>
#include <QMediaDevices>
#include <QObject>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace griffkompass {

namespace {

// Qt's PulseAudio backend writes English warnings of its own for each failure
// of the sound server, and again at each of its attempts to reconnect; the
// program says what failed itself, once.
QtMessageHandler previousHandler = nullptr;

void quietAboutTheSoundServer(QtMsgType type, const QMessageLogContext &context,
                              const QString &text)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg) &&
        (text.startsWith(u"PulseAudioService:") || text.contains(u"Stream error:")))
        return;
    previousHandler(type, context, text);
}

QByteArray toInt16(const std::vector<float> &samples)
{
    QByteArray bytes(qsizetype(samples.size() * sizeof(qint16)), Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(bytes.data());
    for (float s : samples)
        *out++ = qint16(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    return bytes;
}

// Hands the rendered samples to the device as it asks for them, and tells
// when it first took some.
class SampleSource : public QIODevice
{
public:
    SampleSource(QByteArray bytes, std::function<void()> started)
        : m_bytes(std::move(bytes)), m_started(std::move(started))
    {
    }

    qint64 bytesAvailable() const override
    {
        return m_bytes.size() - m_at + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min(maxSize, qint64(m_bytes.size()) - m_at);
        if (n <= 0)
            return 0;
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        if (m_started)
            std::exchange(m_started, {})();
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_at = 0;
    std::function<void()> m_started;
};

class QtSoundSink final : public SoundSink
{
public:
    explicit QtSoundSink(Callbacks callbacks) : m_callbacks(std::move(callbacks)) {}
    ~QtSoundSink() override { stop(); }

    int sampleRate() override
    {
        m_device = QMediaDevices::defaultAudioOutput();
        if (m_device.isNull())
            return m_rate = 0;
        const int preferred = m_device.preferredFormat().sampleRate();
        return m_rate = preferred > 0 ? preferred : 48000;
    }

    void play(std::vector<float> samples) override
    {
        // Another sound may have come while the last one was taken down.
        while (m_sink || m_source)
            stop();
        if (m_device.isNull() || m_rate <= 0) {
            m_callbacks.failed("keine Audioausgabe gefunden");
            return;
        }
        // The samples were made for the rate sampleRate() told.
        QAudioFormat format;
        format.setSampleRate(m_rate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        m_source = std::make_unique<SampleSource>(toInt16(samples), m_callbacks.started);
        m_source->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(m_device, format);
        // Queued: a failure may be told from the sound server's thread, and
        // the sink must not be deleted while it tells.
        QObject::connect(
            m_sink.get(), &QAudioSink::stateChanged, &m_context,
            [this, sound = ++m_sounds](QAudio::State state) {
                if (sound == m_sounds && m_sink && state == QAudio::StoppedState &&
                    m_sink->error() != QAudio::NoError)
                    m_callbacks.failed("die Audioausgabe ist ausgefallen");
            },
            Qt::QueuedConnection);
        m_sink->start(m_source.get());
        if (m_sink->error() != QAudio::NoError)
            m_callbacks.failed("die Audioausgabe nimmt nichts an");
    }

    // Qt 6.4's PulseAudio sink runs the event loop as it is deleted, where
    // another click may play: this call takes down only what it took out,
    // the sink before the samples it reads.
    void stop() override
    {
        std::unique_ptr<QAudioSink> sink = std::move(m_sink);
        std::unique_ptr<SampleSource> source = std::move(m_source);
        if (sink)
            sink->stop();
        sink.reset();
        source.reset();
    }

private:
    Callbacks m_callbacks;
    QObject m_context;
    int m_sounds = 0; // counts the sounds played, so that a late word of an old one is ignored
    QAudioDevice m_device;
    int m_rate = 0;
    std::unique_ptr<SampleSource> m_source;
    std::unique_ptr<QAudioSink> m_sink;
};

} // namespace

} // namespace griffkompass

extern "C" Q_DECL_EXPORT griffkompass::SoundSink *
griffkompassMakeSoundSink(griffkompass::SoundSink::Callbacks callbacks)
{
    if (!griffkompass::previousHandler)
        griffkompass::previousHandler =
            qInstallMessageHandler(griffkompass::quietAboutTheSoundServer);
    return new griffkompass::QtSoundSink(std::move(callbacks));
}
