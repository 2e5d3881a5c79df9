#pragma once

#include <QString>

namespace griffkompass {

// Qt's accessibility factories are asked with the class name of the object,
// then of each base class in turn. Compared with the class's own name, so
// that a rename cannot quietly take a control away from screen readers.
template <typename T> bool isAccessibleClass(const QString &className)
{
    return className == QLatin1String(T::staticMetaObject.className());
}

} // namespace griffkompass
