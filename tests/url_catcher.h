#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace griffkompass::testing {

// While it lives, takes every http and https address the desktop would be
// asked to open, so that no browser starts.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher();
    ~UrlCatcher() override;

    QList<QUrl> urls;

public slots:
    void open(const QUrl &url);
};

} // namespace griffkompass::testing
