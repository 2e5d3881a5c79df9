/*
 * Runs FcInit on a thread that wait() or destruction joins.
 */
#include "app/font_configuration_loader.h"

#include <fontconfig/fontconfig.h>

namespace griffkompass {

FontConfigurationLoader::FontConfigurationLoader() : m_thread([] { FcInit(); }) {}

FontConfigurationLoader::~FontConfigurationLoader() { wait(); }

void FontConfigurationLoader::wait()
{
    // No longer joinable when the destructor follows an explicit wait().
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace griffkompass
