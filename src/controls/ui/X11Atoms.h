#pragma once
// X11 atoms for the few window properties and requests the program sets
// itself (title, active window).
#include <xcb/xcb.h>

namespace vlx {

// The atom named `name` on the display of `c`; XCB_ATOM_NONE where the
// server gives none.
xcb_atom_t InternX11Atom(xcb_connection_t* c, const char* name);

}  // namespace vlx
