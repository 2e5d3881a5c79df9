#pragma once

#include <thread>

namespace griffkompass {

// Fontconfig reads its configuration, dozens of XML files, the first time
// any font is asked for: about 10 ms, the largest single part of start-up.
// Read on a thread of its own while Qt connects to the display, it is ready
// by the time the window asks for its fonts. Fontconfig keeps one
// configuration per process, so Qt finds it loaded.
class FontConfigurationLoader
{
public:
    FontConfigurationLoader();
    ~FontConfigurationLoader();
    FontConfigurationLoader(const FontConfigurationLoader &) = delete;
    FontConfigurationLoader &operator=(const FontConfigurationLoader &) = delete;

    // Returns once the configuration is loaded.
    void wait();

private:
    std::thread m_thread;
};

} // namespace griffkompass
