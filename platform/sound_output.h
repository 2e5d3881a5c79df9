#pragma once

#include <QLibrary>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace griffkompass {

class SoundSink;

// Sounds on the desktop's audio device, through the sound module, which is
// loaded at the first sound. Where there is no module, no sound server or no
// device, or the server goes away, nothing sounds: one line on stderr says
// so, once, and the program goes on.
class SoundOutput : public QObject
{
    Q_OBJECT

public:
    explicit SoundOutput(QObject *parent = nullptr);
    ~SoundOutput() override;

    // Makes the samples for the device's rate.
    using Render = std::function<std::vector<float>(int sampleRate)>;

    // Stops what sounds and plays what `render` makes.
    void play(const Render &render);
    void stop();

signals:
    // The device has taken the first samples of a sound.
    void started();

private:
    SoundSink *sink();
    void fail(const QString &why);

    QLibrary m_module;
    std::unique_ptr<SoundSink> m_sink;
    bool m_loadTried = false;
    bool m_told = false;
};

} // namespace griffkompass
