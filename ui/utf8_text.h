#pragma once

#include <QString>

#include <string_view>

namespace griffkompass {

// The chord tables hold UTF-8 text as string views, not always terminated.
inline QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace griffkompass
