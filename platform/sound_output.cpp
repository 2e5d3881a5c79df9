#include "platform/sound_output.h"

#include "platform/sound_link.h"
#include "platform/sound_module_check.h"
#include "platform/sound_module_place.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>
#include <poll.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace griffkompass {

namespace {

// Only from the program's own folders, never from a path the environment
// names: the module runs as part of the program.
std::string findModule(const std::string &programFolder)
{
    for (const std::string &folder :
         {programFolder, programFolder + '/' + soundModule::kFromProgram}) {
        const std::string path = folder + '/' + soundModule::kFileName;
        struct stat s
        {
        };
        if (stat(path.c_str(), &s) == 0)
            return path;
    }
    return {};
}

// Without a module nothing sounds and nothing is captured: each side hears
// so when it is first asked for, not when the output is merely readied.
void refuseAll(SoundLink &link, const std::string &why)
{
    pollfd wake{link.wakeFd(), POLLIN, 0};
    while (true) {
        link.drainWakeups();
        if (link.quitting())
            return;
        if (auto sound = link.takeSound(); sound && sound->render)
            link.callbacks().failed(SoundLink::Side::Output, why.c_str());
        if (auto listening = link.takeListening(); listening && listening->consumer)
            link.callbacks().failed(SoundLink::Side::Input, why.c_str());
        link.takePrepare();
        poll(&wake, 1, -1);
    }
}

// The engine's thread: loads the module, checked first, and runs it. The
// loader's own words are English and name paths: the user hears only what
// failed.
void runEngine(SoundLink &link, const std::string &programFolder)
{
    const std::string path = findModule(programFolder);
    if (path.empty())
        return refuseAll(link, "das Tonmodul fehlt");
    if (const std::string refusal = refusalOfSoundModule(path); !refusal.empty())
        return refuseAll(link, refusal);
    // Kept loaded until the end: unloading the sound server's client
    // library is not foreseen.
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto run =
        module ? reinterpret_cast<RunSoundEngine>(dlsym(module, kRunSoundEngine)) : nullptr;
    if (!run)
        return refuseAll(link, "das Tonmodul lässt sich nicht laden");
    run(link);
}

} // namespace

SoundOutput::SoundOutput(QObject *parent) : QObject(parent) {}

SoundOutput::~SoundOutput()
{
    if (!m_link)
        return;
    m_link->quit();
    m_engine.join();
}

void SoundOutput::play(Render render) { link().post(SoundLink::Sound{std::move(render)}); }

void SoundOutput::stop()
{
    if (m_link)
        m_link->post(SoundLink::Sound{});
}

void SoundOutput::prepare() { link().prepare(); }

void SoundOutput::listen(Consumer consumer)
{
    link().post(SoundLink::Listening{std::move(consumer)});
}

void SoundOutput::stopListening()
{
    if (m_link)
        m_link->post(SoundLink::Listening{});
}

// The engine starts with the first wish to play, ready or listen.
SoundLink &SoundOutput::link()
{
    if (m_link)
        return *m_link;
    SoundLink::Callbacks callbacks;
    callbacks.started = [this](SoundLink::Start s) {
        QMetaObject::invokeMethod(
            this, [=, this] { emit started(s.writtenNs, s.latencyUs, s.bufferUs); },
            Qt::QueuedConnection);
    };
    callbacks.underflowed = [this] {
        QMetaObject::invokeMethod(
            this, [this] { emit underflowed(); }, Qt::QueuedConnection);
    };
    callbacks.failed = [this](SoundLink::Side side, const char *why) {
        const bool output = side == SoundLink::Side::Output;
        if ((output ? m_toldOutput : m_toldInput).exchange(true))
            return;
        std::fprintf(
            stderr,
            output ? "Griffkompass: kein Ton, %s.\n" : "Griffkompass: keine Aufnahme, %s.\n", why);
        std::fflush(stderr);
    };
    m_link = std::make_unique<SoundLink>(std::move(callbacks));
    m_engine = std::thread(runEngine, std::ref(*m_link),
                           QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    return *m_link;
}

} // namespace griffkompass

#include "moc_sound_output.cpp"
