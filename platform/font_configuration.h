#pragma once

#include <QStringList>

namespace griffkompass {

// Fontconfig reads its configuration, dozens of XML files, the first time
// any font is asked for: about 10 ms, the largest single part of start-up.
// Run on a thread of its own while Qt connects to the display, this has it
// ready by the time the window asks for its fonts. Fontconfig keeps one
// configuration per process, so Qt finds it loaded.
//
// The configuration is the system's and the user's, as any program's, but
// shows the program only the faces of `families` that it shows: Qt lists and
// matches every face it can see, and a desktop installs thousands (CJK,
// emoji, Noto) that would cost every start several times what the window's
// own fonts do. A face the user's rules reject stays rejected; where none of
// the families is left, all faces stay visible. A configuration file that
// cannot be read is complained about once, and fontconfig's own fallback
// taken.
void loadFontConfiguration(const QStringList &families);

} // namespace griffkompass
