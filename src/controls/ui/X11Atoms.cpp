/*
 * Asks the X server for a name's atom, which it creates if new, and blocks until the reply comes.
 */
#include "controls/ui/X11Atoms.h"

#include <cstdlib>
#include <cstring>

namespace vlx {

xcb_atom_t InternX11Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

}  // namespace vlx
