#include "platform/sound_output.h"

#include "platform/sound_module_place.h"
#include "platform/sound_sink.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <utility>

namespace griffkompass {

SoundOutput::SoundOutput(QObject *parent) : QObject(parent) {}

// The sink goes before the application does: Qt's sound server connection
// aborts the process when it is still open as the program exits. The module
// stays loaded; its Qt libraries cannot be unloaded.
SoundOutput::~SoundOutput() { m_sink.reset(); }

void SoundOutput::play(const Render &render)
{
    SoundSink *s = sink();
    if (!s)
        return;
    const int rate = s->sampleRate();
    if (rate <= 0) {
        fail(QStringLiteral("keine Audioausgabe gefunden"));
        return;
    }
    s->play(render(rate));
}

void SoundOutput::stop()
{
    if (m_sink)
        m_sink->stop();
}

// Only from the program's own folders, never from a path the environment
// names: the module runs as part of the program.
SoundSink *SoundOutput::sink()
{
    if (m_sink || std::exchange(m_loadTried, true))
        return m_sink.get();
    const QString programFolder = QCoreApplication::applicationDirPath();
    for (const QString &folder :
         {programFolder, programFolder + u'/' + QString::fromUtf8(soundModule::kFromProgram)}) {
        const QString path = folder + u'/' + QString::fromUtf8(soundModule::kFileName);
        if (!QFileInfo::exists(path))
            continue;
        m_module.setFileName(path);
        break;
    }
    if (m_module.fileName().isEmpty()) {
        fail(QStringLiteral("das Tonmodul fehlt"));
        return nullptr;
    }
    const auto make = reinterpret_cast<MakeSoundSink>(m_module.resolve(kMakeSoundSink));
    if (!make) {
        fail(
            QStringLiteral("das Tonmodul lässt sich nicht laden (%1)").arg(m_module.errorString()));
        return nullptr;
    }
    m_sink.reset(make(
        {[this] { emit started(); }, [this](const char *why) { fail(QString::fromUtf8(why)); }}));
    return m_sink.get();
}

void SoundOutput::fail(const QString &why)
{
    if (std::exchange(m_told, true))
        return;
    std::fprintf(stderr, "Griffkompass: kein Ton, %s.\n", qPrintable(why));
    std::fflush(stderr);
}

} // namespace griffkompass
