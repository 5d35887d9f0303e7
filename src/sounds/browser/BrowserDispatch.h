#pragma once
// Which browser and which window serve a sound-set code: one answer, from the
// code table's browser family. Every family has a row here; a family whose
// own browser is not built yet says why and is served by the General MIDI
// browser meanwhile.
#include <cstdint>

namespace vlx {

enum class BrowserFamily : uint8_t;

// The browser classes and their windows, one of each per kind.
enum class BrowserKind : uint8_t {
    GmOrdered,    // TSoundBrowser in TGmOrderedPatches
    CategorySet,  // SoundSetBrowser in TSoundBrowserForm
    GmStructure,  // GmStructureBrowser in TGmStructureForm
    SoundCanvas,  // SoundCanvasBrowser in TGmStructureForm with map buttons
    Grouped,      // GroupedBrowser in TGroupedBrowserForm
};

struct BrowserRoute {
    BrowserKind Kind = BrowserKind::GmOrdered;
    // Where the code's browser and window are kept (0..105): the code itself,
    // or 0 for a code the General MIDI browser serves.
    int Slot = 0;
    // Why the family has no browser of its own; null when it has one.
    const char* Missing = nullptr;
};

// The browser family's row.
BrowserRoute browserRouteOfFamily(BrowserFamily family);
// The route of a code (every code outside 0..105 is the General MIDI set's).
BrowserRoute browserRoute(int code);

}  // namespace vlx
