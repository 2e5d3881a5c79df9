#pragma once

#include <QStringList>

#include <thread>

namespace griffkompass {

// Fontconfig reads its configuration, dozens of XML files, the first time
// any font is asked for: about 10 ms, the largest single part of start-up.
// Read on a thread of its own while Qt connects to the display, it is ready
// by the time the window asks for its fonts. Fontconfig keeps one
// configuration per process, so Qt finds it loaded.
//
// The configuration is the system's and the user's, as any program's, but
// shows the program only `families`: Qt lists and matches every face it can
// see, and a desktop installs thousands (CJK, emoji, Noto) that would cost
// every start several times what the window's own fonts do. Where none of
// the families is installed, all faces stay visible.
class FontConfigurationLoader
{
public:
    explicit FontConfigurationLoader(const QStringList &families);
    ~FontConfigurationLoader();
    FontConfigurationLoader(const FontConfigurationLoader &) = delete;
    FontConfigurationLoader &operator=(const FontConfigurationLoader &) = delete;

    // Returns once the configuration is loaded.
    void wait();

private:
    std::thread m_thread;
};

} // namespace griffkompass
