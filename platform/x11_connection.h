#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// The program speaks to the X server beside Qt, on Qt's own connection.
namespace griffkompass::x11 {

// Qt's connection to the X server; none where the program does not run on
// X11 (the offscreen platform answers for X11 too, without a connection).
xcb_connection_t *qtConnection();

// An xcb reply, which the caller frees with free().
struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace griffkompass::x11
