#pragma once

#include <QAccessibleWidget>

namespace griffkompass {

class AboutBox;

// The about box as a message box is to a screen reader: an alert named by its
// caption, whose texts the reader speaks when the box opens.
class AboutBoxAccessible : public QAccessibleWidget
{
public:
    explicit AboutBoxAccessible(AboutBox *box);
};

} // namespace griffkompass
