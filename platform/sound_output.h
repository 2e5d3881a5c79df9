#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace griffkompass {

class SoundLink;

// The desktop's audio devices, through a sound engine on a thread of its
// own, which loads the sound module at the first sound or the first wish to
// listen. Nothing here waits for the engine or the sound server. Where there
// is no module, no sound server or no device, or the server stalls or goes
// away, nothing sounds: one line on stderr says so, once, and the program
// goes on; the next sound tries the server anew.
class SoundOutput : public QObject
{
    Q_OBJECT

public:
    explicit SoundOutput(QObject *parent = nullptr);
    ~SoundOutput() override;

    // Makes the samples for the device's rate, on the engine's thread.
    using Render = std::function<std::vector<float>(int sampleRate)>;
    // Takes each captured block of mono samples, -1 to 1, at most 10 ms
    // long, on the engine's thread. It may still be called a moment after
    // stopListening(), and is dropped on the engine's thread.
    using Consumer = std::function<void(std::span<const float> block, int sampleRate)>;

    // The ringing sound fades out under what `render` makes.
    void play(Render render);
    // The ringing sound fades out.
    void stop();
    // A sound is likely to follow soon (a press that may become a click):
    // the output is made ready, silent, so that the sound need not wait for
    // the server to set it up.
    void prepare();

    // Captures from the default input device for `consumer`, until
    // stopListening(); the device is open only meanwhile.
    void listen(Consumer consumer);
    void stopListening();

signals:
    // A sound's first samples went to the server at `writtenNs` on the
    // steady clock; the server expected them at the device `latencyUs`
    // later, from a stream buffer of `bufferUs`.
    void started(qint64 writtenNs, qint64 latencyUs, qint64 bufferUs);
    // The server ran out of samples while a sound played: a gap was heard.
    void underflowed();

private:
    SoundLink &link();

    std::unique_ptr<SoundLink> m_link;
    std::thread m_engine;
    std::atomic<bool> m_toldOutput{false};
    std::atomic<bool> m_toldInput{false};
};

} // namespace griffkompass
