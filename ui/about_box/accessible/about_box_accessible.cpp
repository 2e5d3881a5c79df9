#include "ui/about_box/accessible/about_box_accessible.h"

#include "ui/about_box/about_box.h"

namespace griffkompass {

// Orca reads every label of an alert when it opens, but of a dialog only the
// lines of three words or more: "Freeware" and the addresses would be lost.
AboutBoxAccessible::AboutBoxAccessible(AboutBox *box)
    : QAccessibleWidget(box, QAccessible::AlertMessage)
{
}

} // namespace griffkompass
