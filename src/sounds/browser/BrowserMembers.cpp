/*
 * Keeps the differences between the GM-ordered browsers as constant data, so that a browser reads
 * a row's fields instead of branching on which set it shows. A caller hands its GmMember to
 * browserMember, which scans the table and gives back a reference to the matching row, or to the
 * first row when none matches. The list of sound families is independent of the table and the same
 * for every member. Nothing here changes after construction, so the functions share no mutable
 * state and need no order of calls. The rows are filled by position, which ties them to the field
 * order of BrowserMember.
 */
#include "sounds/browser/BrowserMembers.h"

#include <array>

namespace vlx {

namespace {

using M = GmMember;
using S = MessageSet;
using V = VariationTakes;
using K = KitTakes;
using E = ExtraBanks;
using G = GoToNote;
using F = KitSearch;
using R = FallbackResets;
using B = ListByte;

// The tenth-strip bit under a short name, for the KitView column. The column is a set of flags
// joined with |: kStrip9 | KitMsb120 is 1 | 2 = 3, so the tenth strip or a stored MSB of 120
// brings the kit list, and the DoX1 row adds KitMsb127 for 1 | 2 | 8 = 11. The XG and PSR9000Pro
// rows leave this bit out and hold 4 alone. It has to stay constexpr: | yields an int, and the
// braces of a row accept that for a uint8_t field only as a constant that fits. A further flag
// must therefore keep the sum within 255.
constexpr uint8_t kStrip9 = KitStrip9;

// clang-format off
const std::array<BrowserMember, kGmOrderedCount> kTable = {{
    // member   sounds          kits            write  vst    cap      variation     recompute kit            banks          enter  xg     route  save   goto          solo   lsbOff
    {M::GM,     S::Program,     S::Program,     false, true,  0, 0,    V::Msb,       false, K::GmDrums,       E::None,       true,  false, true,  false, G::None,      false, false,
     "GM Soundset", "GM Soundset", "Drumsets", kStrip9, true, false, B::CC32, F::GmLast, B::CC32, false, R::Lsb, false, false, false},
    {M::GM2,    S::MsbLsbProgram, S::MsbLsbProgram, true, true, 121, 0, V::MsbAndLsb, false, K::MsbLsb0,      E::None,       true,  false, true,  true,  G::MouseDown, false, false,
     " GM2 Soundset", " GM2 sound set", "Drumsets:", kStrip9 | KitMsb120, false, false, B::CC32, F::FirstMatch, B::CC32, false, R::Lsb, false, false, false},
    {M::GEM,    S::MsbProgram,  S::MsbProgram,  false, false, 0, 0,    V::Msb,       false, K::MsbKeepLsb,    E::None,       false, false, true,  true,  G::MouseDown, true,  true,
     "GEM Genesys Pro", "GEM Genesys Pro", "Drumsets", kStrip9, true, false, B::CC32, F::GemMsbAndProgram, B::CC00, false, R::Msb, false, false, false},
    {M::GEMS,   S::MsbProgram,  S::MsbProgram,  false, false, 0, 0,    V::MsbLsb0,   true,  K::MsbLsb0,       E::None,       false, false, true,  true,  G::ClickOnly, true,  true,
     "GEM Genesys Pro S/XP", "GEM Genesys Pro S/XP", "Drumsets", kStrip9, true, false, B::CC32, F::GemMsbAndProgram, B::CC00, false, R::Msb, true, false, false},
    {M::GEMGMX, S::MsbProgram,  S::MsbProgram,  false, false, 0, 0,    V::MsbLsb0,   true,  K::MsbLsb0,       E::None,       false, false, true,  true,  G::ClickOnly, true,  true,
     "GEM GM-X", "GEM GM-X", "Drumsets", kStrip9, true, false, B::CC32, F::GemMsbAndProgram, B::CC00, false, R::Msb, false, false, false},
    {M::HDS,    S::MsbProgram,  S::MsbProgram,  true,  false, 0, 0,    V::Msb,       false, K::MsbKeepLsb,    E::None,       false, false, true,  true,  G::MouseDown, true,  true,
     "HDS Pro.Sound.1", "HDS Pro.Sound.1", "Drumsets", kStrip9, true, false, B::CC32, F::GemMsbAndProgram, B::CC00, false, R::Msb, false, false, false},
    {M::X1,     S::MsbLsbProgram, S::Program,   false, false, 0, 0,    V::Msb,       false, K::ProgramInCC00, E::None,       false, false, true,  true,  G::MouseDown, true,  false,
     "Ketron X1", "Ketron X1", "Drumsets", kStrip9, true, false, B::CC00, F::FirstMatch, B::CC00, false, R::Msb, false, false, false},
    {M::SGX,    S::MsbLsbProgram, S::Program,   false, false, 0, 0,    V::Msb,       false, K::ProgramInCC00, E::None,       false, false, true,  true,  G::MouseDown, true,  false,
     "Solton SG-X", "Solton SG-X", "Drumsets", kStrip9, true, false, B::CC00, F::FirstMatch, B::CC00, false, R::Msb, false, false, false},
    {M::Soli,   S::MsbLsbProgram, S::Program,   false, false, 0, 0,    V::Msb,       false, K::ProgramInCC00, E::None,       false, false, true,  true,  G::MouseDown, true,  false,
     "Soli Tradition XL", "Soli Tradition XL", "Drumsets", kStrip9, true, false, B::CC00, F::FirstMatch, B::CC00, false, R::Msb, false, false, true},
    {M::DisCover, S::MsbLsbProgram, S::MsbLsbProgram, true, false, 0, 4, V::Msb,     false, K::ProgramInCC00, E::None,       false, false, true,  true,  G::MouseDown, true,  false,
     "Roland DisCover 5", "Roland DisCover 5", "Drumsets", kStrip9 | KitDrumPart, false, false, B::CC00, F::EveryMatch, B::CC00, false, R::Msb0Lsb4, false, false, false},
    {M::G70,    S::MsbLsbProgram, S::MsbLsbProgram, false, false, 0, 4, V::Msb,      false, K::G70,           E::G70Card,    false, false, true,  true,  G::MouseDown, true,  false,
     "Roland G-70", "Roland G-70", "Drumsets", kStrip9 | KitDrumPart, false, false, B::CC00, F::G70CardOrInternal, B::CC00, false, R::Msb0Lsb4, false, true, false},
    {M::Pa1X,   S::MsbLsbProgram, S::MsbLsbProgram, true, false, 121, 0, V::Lsb121,  false, K::KorgBanks,     E::KorgUserExb, false, false, true, true,  G::MouseDown, true,  false,
     "Korg Pa1Xpro", "Korg Pa1Xpro", "Drumsets", kStrip9 | KitMsb120, false, false, B::CC32, F::KorgByLsb, B::CC32, false, R::Lsb, false, false, false},
    {M::Pa80,   S::MsbLsbProgram, S::MsbLsbProgram, false, false, 121, 0, V::Lsb121, false, K::KorgBanks,     E::KorgUser,   false, false, true,  true,  G::MouseDown, true,  false,
     "Korg Pa60/Pa80", "Korg Pa60/Pa80", "Drumsets", kStrip9 | KitMsb120, false, false, B::CC32, F::KorgByLsb, B::CC32, false, R::Lsb, false, false, false},
    {M::DoX1,   S::MsbLsbProgram, S::MsbLsbProgram, true, false, 121, 0, V::Lsb121,  false, K::KorgBanks,     E::KorgHidden, false, false, true,  true,  G::MouseDown, true,  false,
     "Miditemp DoX-1", "Miditemp DoX-1", "Drumsets", kStrip9 | KitMsb120 | KitMsb127, false, false, B::CC32, F::EveryMatch, B::CC32, false, R::Lsb, false, false, false},
    {M::MU90,   S::MsbLsbProgram, S::MsbLsbProgram, false, false, 0, 0, V::MsbAndLsb, false, K::MsbLsb0,      E::None,       false, false, true,  true,  G::MouseDown, true,  false,
     "Yamaha MU-90", "Yamaha MU-90", "Drumsets", kStrip9, true, false, B::CC32, F::ByMsbDirection, B::CC32, true, R::Lsb, false, false, false},
    {M::XG,     S::MsbLsbProgram, S::MsbLsbProgram, false, false, 0, 0, V::MsbAndLsb, true,  K::MsbLsb0,      E::None,       false, false, false, true,  G::MouseDown, true,  false,
     "Yamaha XG Soundset", "Yamaha XG sound set", "Drumsets", KitMsb126or127, false, false, B::CC32, F::ByMsbDirection, B::CC32, true, R::Lsb, false, false, false},
    {M::PSR8000, S::MsbLsbProgram, S::MsbLsbProgram, false, false, 0, 0, V::MsbAndLsb, false, K::MsbLsb0,     E::None,       false, true,  true,  true,  G::MouseDown, true,  false,
     "Yamaha PSR-8000", "Yamaha PSR-8000", "Drumsets", kStrip9, true, false, B::CC32, F::ByMsbDirection, B::CC32, true, R::Lsb, false, false, false},
    {M::PSR9000, S::MsbLsbProgram, S::MsbLsbProgram, false, false, 0, 0, V::MsbAndLsb, false, K::MsbLsb0,     E::None,       false, true,  true,  true,  G::MouseDown, true,  false,
     "Yamaha PSR-9000", "Yamaha PSR-9000", "Drumsets:", kStrip9, true, true, B::CC32, F::ByMsbDirection, B::CC32, true, R::Lsb, false, false, false},
    {M::PSR9000Pro, S::MsbLsbProgram, S::MsbLsbProgram, false, false, 0, 0, V::MsbAndLsb, false, K::MsbLsb0,  E::None,       false, true,  true,  true,  G::MouseDown, true,  false,
     "Yamaha PSR-9000 Pro", "Yamaha PSR-9000 Pro", "Drumsets", KitMsb126or127, false, false, B::CC32, F::ByMsbDirection, B::CC32, true, R::Lsb, false, false, false},
    {M::PSR3000, S::MsbLsbProgram, S::MsbLsbProgram, false, false, 0, 0, V::MsbAndLsb, false, K::MsbLsb0,     E::None,       false, true,  true,  true,  G::MouseDown, true,  false,
     "Yamaha PSR-3000", "Yamaha PSR-3000", "Drumsets", kStrip9, true, false, B::CC32, F::Psr3000Groups, B::CC32, true, R::Lsb, false, false, false},
}};
// clang-format on

}  // namespace

// Gives a reference into the constant table, not a copy: it stays valid as long as the program
// runs, callers may keep it, and two calls for the same member yield the same row.
const BrowserMember& browserMember(GmMember m)
{
    // Rows are matched by their Member field and not by position, so apart from the first they may
    // be reordered freely; with two rows for one member the earlier would win. The array's size is
    // fixed by kGmOrderedCount: one row too many does not compile, but one too few does, and
    // leaves a zero-filled row at the end with null caption pointers, which this loop visits too.
    // A new member thus needs both its row and the raised count.
    for (const BrowserMember& b : kTable)
        if (b.Member == m) return b;
    // A member without a row gets the GM row, so the GM row has to stay first. The caller then
    // works with program-only messages, clicks that do not write the song and no go-to-note, and
    // can tell the case only by comparing the returned Member with the one it asked for.
    return kTable[0];
}

// Builds a fresh list at each call, which the caller may change without touching anyone else's. It
// holds the sixteen names alone, with no heading among them, so index 0 is Piano.
QStringList categoryNames()
{
    // The order carries meaning: it is that of the General MIDI families, eight programs each, so
    // an index times eight is the family's first program counted from 0. Organ at index 2 covers
    // 16..23, and SFX at index 15 covers 120..127. The names are fixed English text whatever the
    // window's language.
    return {QStringLiteral("Piano"),       QStringLiteral("Chromatic Perc."), QStringLiteral("Organ"),
            QStringLiteral("Guitar"),      QStringLiteral("Bass"),            QStringLiteral("Strings"),
            QStringLiteral("Ensemble"),    QStringLiteral("Brass"),           QStringLiteral("Reed"),
            QStringLiteral("Pipe"),        QStringLiteral("Synth lead"),      QStringLiteral("Synth Pad"),
            QStringLiteral("Synth SFX"),   QStringLiteral("Ethnic"),          QStringLiteral("Percussive"),
            QStringLiteral("SFX")};
}

}  // namespace vlx
