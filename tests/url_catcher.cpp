/*
 * Routes http and https addresses passed to QDesktopServices::openUrl into urls, in call order.
 */
#include "url_catcher.h"

#include <QDesktopServices>

namespace griffkompass::testing {

namespace {
const char *const kSchemes[] = {"http", "https"};
}

UrlCatcher::UrlCatcher()
{
    // Qt finds the slot by this name at run time, so a rename must change the string too.
    for (const char *scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

// Unsetting the handlers gives both schemes back to the desktop.
UrlCatcher::~UrlCatcher()
{
    for (const char *scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void UrlCatcher::open(const QUrl &url) { urls << url; }

} // namespace griffkompass::testing

#include "moc_url_catcher.cpp"
