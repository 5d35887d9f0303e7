/*
 * Turns a sound-set code into the browser kind and window slot that serve it, by looking up the
 * code's browser family in a constant table and then adding the slot, which depends on the code
 * itself.
 */
#include "sounds/browser/BrowserDispatch.h"

#include "core/SoundSets.h"

#include <array>

namespace vlx {

namespace {

// One table row per family. The array's size is fixed at 14, so a new family needs the size raised
// with its row; too large a size would leave zero-filled rows that still take part in the search.
struct FamilyRow {
    BrowserFamily Family;
    BrowserKind Kind;
    // Handed on in the route as a bare pointer, so a text here must outlive the routes, as a
    // string literal does.
    const char* Missing;
};


// clang-format off
constexpr std::array<FamilyRow, 14> kFamilies = {{
    {BrowserFamily::GmOrdered,      BrowserKind::GmOrdered,   nullptr},
    {BrowserFamily::SimpleCategory, BrowserKind::CategorySet, nullptr},
    {BrowserFamily::ListFile,       BrowserKind::CategorySet, nullptr},
    {BrowserFamily::Ketron,         BrowserKind::CategorySet, nullptr},
    {BrowserFamily::GmBanks,        BrowserKind::GmStructure, nullptr},
    {BrowserFamily::KorgMultiBank,  BrowserKind::Grouped,     nullptr},
    {BrowserFamily::KorgSearch,     BrowserKind::Grouped,     nullptr},
    {BrowserFamily::Synthesizer,    BrowserKind::Grouped,     nullptr},
    {BrowserFamily::SoundCanvas,    BrowserKind::SoundCanvas, nullptr},
    {BrowserFamily::Motif,          BrowserKind::Grouped,     nullptr},
    {BrowserFamily::PsrS900,        BrowserKind::Grouped,     nullptr},
    {BrowserFamily::PsrS970,        BrowserKind::Grouped,     nullptr},
    {BrowserFamily::Tyros2to4,      BrowserKind::Grouped,     nullptr},
    {BrowserFamily::Tyros5Genos,    BrowserKind::Grouped,     nullptr},
}};
// clang-format on

}  // namespace

// Slot stays 0 here, since a family alone does not tell which code is asked for.
BrowserRoute browserRouteOfFamily(BrowserFamily family)
{
    // The first matching row wins, so a second row for the same family would have no effect.
    for (const FamilyRow& f : kFamilies)
        if (f.Family == family) return {f.Kind, 0, f.Missing};
    // A family without a row gets the defaults: GmOrdered, slot 0 and no reason.
    return {};
}

BrowserRoute browserRoute(int code)
{
    // The lookup comes first because its Missing decides the slot below.
    BrowserRoute r = browserRouteOfFamily(soundSetInfo(code).Family);
    // A family without its own browser shares the General MIDI one.
    r.Slot = r.Missing ? 0 : browserCodeFor(code);
    return r;
}

}  // namespace vlx
