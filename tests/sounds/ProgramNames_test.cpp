/*
 * Checks the sound set code table, the browser chosen for each code, the rule that decides whether
 * a program change selects a drum kit, and the texts shown for program changes and strips. The
 * table and browser tests walk the codes from 0 to kSoundSetCount - 1 and compare independent
 * lookups with each other, then try codes outside that range. The name tests build a
 * SoundNameProvider on the source data and a temporary user folder. A set has to be created with
 * createSoundSet before its names can be read, so the order of calls within those tests matters.
 */
#include "sounds/ProgramNames.h"

#include "SoundsTestUtil.h"
#include "core/Instruments.h"
#include "core/SoundSets.h"
#include "sounds/GmStructureSet.h"
#include "sounds/GroupedSet.h"
#include "sounds/SoundCanvasSet.h"
#include "sounds/SoundSetDesc.h"
#include "sounds/browser/BrowserDispatch.h"
#include "sounds/SoundNameProvider.h"

#include <QTemporaryDir>

#include <string>

#include <gtest/gtest.h>

using namespace vlx;

TEST(SoundSets, CodeTable)
{
    // Counted over the whole table so that the family column and kGmOrderedCount have to change
    // together when a code is added.
    int gmOrdered = 0;
    for (int code = 0; code < kSoundSetCount; ++code) {
        const SoundSetInfo& s = soundSetInfo(code);
        EXPECT_EQ(s.Code, code);
        EXPECT_EQ(soundSetModelName(code), InstrumentNameByCode(code));
        if (s.Family == BrowserFamily::GmOrdered) {
            ++gmOrdered;
            EXPECT_NE(gmOrderedDesc(code), nullptr) << code;
        } else {
            EXPECT_EQ(gmOrderedDesc(code), nullptr) << code;
        }
    }
    EXPECT_EQ(gmOrdered, kGmOrderedCount);
    // A code on either side of the table is answered as code 0, so callers get the General MIDI
    // entry instead of an index out of range.
    for (int code : {-1, 106, 200, 255}) {
        EXPECT_EQ(browserCodeFor(code), 0);
        EXPECT_STREQ(soundSetInfo(code).BrowserClass, "TGMPatches");
    }
    EXPECT_STREQ(soundSetInfo(36).BrowserClass, "TPA80Patches");
    EXPECT_STREQ(soundSetInfo(36).Opener, "DisplayPA80Patches");
    EXPECT_EQ(soundSetInfo(87).Family, BrowserFamily::Tyros5Genos);
    EXPECT_FALSE(BrowserTakesFocus(93));
    EXPECT_TRUE(BrowserTakesFocus(87));

    // Entry 1 keeps its default value; the lookup has to go by the index given, not by the first
    // or last entry that was set.
    std::vector<TMidiRouting> routes(3);
    routes[0].InstrumValue = 87;
    routes[2].InstrumValue = 36;
    EXPECT_EQ(routeSoundSetCode(routes, 2), 36);
    EXPECT_EQ(routeSoundSetCode(routes, 0), 87);
}

namespace {


// The kinds whose set rows exist for `code`, one letter each.
std::string setRowsOf(int code)
{
    // Every kind is tried instead of stopping at the first hit. A code with rows of two kinds
    // gives two letters, such as "OC", which can't equal the single letter of rowLetterOf.
    std::string k;
    if (gmOrderedDesc(code)) k += 'O';
    if (soundSetDesc(code)) k += 'C';
    if (gmStructureDesc(code)) k += 'S';
    if (soundCanvasDesc(code)) k += 'V';
    if (groupedSetDesc(code)) k += 'G';
    return k;
}

std::string rowLetterOf(BrowserKind kind)
{
    switch (kind) {
    case BrowserKind::GmOrdered: return "O";
    case BrowserKind::CategorySet: return "C";
    case BrowserKind::GmStructure: return "S";
    case BrowserKind::SoundCanvas: return "V";
    case BrowserKind::Grouped: return "G";
    }
    // A kind without a case gives a letter that setRowsOf never produces, so the comparison fails
    // for it.
    return "?";
}

}  // namespace

// Every code's browser comes from its family column alone, and it is the
// browser whose set rows the code has; a code of a family without a browser
// of its own has no rows, says why, and shares the General MIDI browser.
TEST(BrowserDispatch, FamilyColumnAndWindowKindAgreeForEveryCode)
{
    int own = 0, missing = 0;
    for (int code = 0; code < kSoundSetCount; ++code) {
        const SoundSetInfo& info = soundSetInfo(code);
        const BrowserRoute r = browserRoute(code);
        // Routing by code must give what routing by the code's family gives; an exception made for
        // a single code would show up here.
        const BrowserRoute f = browserRouteOfFamily(info.Family);
        EXPECT_EQ(r.Kind, f.Kind) << code;
        EXPECT_EQ(r.Missing, f.Missing) << code;
        // Missing is null when the family has a browser of its own, otherwise it points to the
        // text of the reason.
        if (r.Missing) {
            ++missing;
            EXPECT_EQ(setRowsOf(code), "") << code;
            EXPECT_EQ(r.Kind, BrowserKind::GmOrdered) << code;
            // Slot 0 is the General MIDI browser's, shared by these codes; a code with its own
            // browser has its own number as slot, checked in the other branch.
            EXPECT_EQ(r.Slot, 0) << code;
            EXPECT_GT(std::string(r.Missing).size(), 20u) << code;
        } else {
            ++own;
            EXPECT_EQ(setRowsOf(code), rowLetterOf(r.Kind)) << code << " " << info.BrowserClass;
            EXPECT_EQ(r.Slot, code) << code;
        }
    }
    EXPECT_EQ(own + missing, kSoundSetCount);
    // The Yamaha arrangers and the Motif synthesizers have the multi-bank
    // browser with their rows.
    for (int code : {26, 51, 69}) {
        EXPECT_EQ(browserRoute(code).Missing, nullptr) << code;
        EXPECT_EQ(browserRoute(code).Kind, BrowserKind::Grouped) << code;
    }
    for (int code : {31, 41, 54, 59, 62, 70, 74, 80, 87, 97}) {
        EXPECT_EQ(browserRoute(code).Kind, BrowserKind::Grouped) << code;
        EXPECT_EQ(browserRoute(code).Missing, nullptr) << code;
        EXPECT_EQ(browserRoute(code).Slot, code) << code;
        EXPECT_EQ(soundSetInfo(code).Openers, OpenerFamily::YamahaArranger) << code;
    }
    // Codes outside the table are the General MIDI set's.
    for (int code : {-1, 106, 255}) {
        EXPECT_EQ(browserRoute(code).Kind, BrowserKind::GmOrdered);
        EXPECT_EQ(browserRoute(code).Slot, 0);
        // Unlike a table code whose family lacks a browser, a code outside the table gives no
        // reason text.
        EXPECT_EQ(browserRoute(code).Missing, nullptr);
    }
}

TEST(SoundSets, DrumRules)
{
    // Rows are often paired so that one value decides: for code 26 with 63, the fourth value 32
    // gives a kit and 0 does not; for code 71, 88 is a kit and 87 is not.
    struct Case {
        int code, c, m, l, part;
        bool kit;
    } cases[] = {
        {41, 0, 126, 0, 0, true},  {41, 0, 255, 255, 0, false}, {1, 1, 0, 0, 2, true},  {1, 1, 120, 0, 0, false},
        {26, 0, 63, 32, 0, true},  {26, 0, 63, 0, 0, false},    {24, 0, 7, 4, 0, true}, {71, 0, 88, 0, 0, true},
        {71, 0, 87, 0, 0, false},  {97, 0, 62, 0, 0, true},     {0, 9, 0, 0, 0, true},  {0, 0, 120, 0, 0, false},
        {14, 3, 64, 0, 0, true},   {20, 3, 4, 0, 0, true},      {72, 3, 0, 0, 1, true}, {72, 3, 111, 0, 0, true},
        {45, 3, 92, 0, 0, true},   {64, 3, 127, 0, 0, true},    {36, 3, 127, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(programChangeSelectsKit(c.code, c.c, uint8_t(c.m), uint8_t(c.l), uint8_t(c.part)), c.kit)
            << c.code << " " << c.m << " " << c.l;
    // Channel index 9 is MIDI channel 10. The value 255 lies above the MIDI data range of 0 to
    // 127, so no bank select could have sent it, and the channel alone has to make it a kit in
    // every set.
    for (int code = 0; code < kSoundSetCount; ++code) EXPECT_TRUE(programChangeSelectsKit(code, 9, 255, 255, 0));
}

TEST(ProgramNames, ListEditorTexts)
{
    QTemporaryDir user;
    SoundNameProvider names(soundtest::sourceData(), user.path() + "/");
    Song song;
    // The two -1 values stand for a channel without bank select MSB and LSB; the last argument is
    // its program.
    soundtest::addChannel(song, 9, -1, -1, 25);
    soundtest::addChannel(song, 0, -1, -1, 0);
    TypMidiEvent pc;
    pc.Command = 0xC3;
    pc.Value[0] = 4;
    pc.Position = 9;
    ProgramNameOptions en, de;
    // The expected numbers fit LSB * 100 + program + 1: here 2 * 100 + 4 + 1 = 205. With LSB 255
    // below, taken as -1, it is -100 + 4 + 1 = -95.
    de.GermanLanguage = true;
    // the lyrics prompter's remote control, whatever the model, also without a set
    EXPECT_EQ(ProgramChangeToStr(names, song, 87, 77, 2, pc, en), "Karvel remote control for position 205");
    EXPECT_EQ(ProgramChangeToStr(names, song, 87, 77, 2, pc, de),
              QString::fromUtf8("Karvel Fernbedienung für Position 205"));
    pc.Position = 0;
    EXPECT_EQ(ProgramChangeToStr(names, song, 0, 77, 255, pc, en), "Karvel remote control for position -95");
    // Position 9 still gave the remote control text; from 10 on the same bank 77 is looked up as
    // an ordinary sound.
    pc.Position = 10;
    EXPECT_EQ(ProgramChangeToStr(names, song, 0, 77, 2, pc, en), "");  // ordinary path, no set yet
    names.createSoundSet(0);
    EXPECT_EQ(ProgramChangeToStr(names, song, 0, 77, 2, pc, en), "E.Piano 1");
    pc.Command = 0xC9;
    pc.Value[0] = 25;
    // Code 200 is outside the table and falls back to set 0, so this relies on createSoundSet(0)
    // above.
    EXPECT_EQ(ProgramChangeToStr(names, song, 200, 255, 255, pc, en), "TR-808");
    names.createSoundSet(19);
    EXPECT_EQ(ProgramChangeToStr(names, song, 19, 126, 0, pc, en), names.DrumsChangeName(19, 126, 0, 25));
    pc.Command = 0xC0;
    pc.Value[0] = 0;
    EXPECT_EQ(ProgramChangeToStr(names, song, 19, 0, 40, pc, en), "PianoStr");
    // a set that does not exist: empty
    EXPECT_EQ(ProgramChangeToStr(names, song, 62, 0, 126, pc, en), "");

    // listing changes nothing
    StripPatchName(names, song, 0, 0);
    EXPECT_EQ(song.MidiData[0].Patch, 0);
    song.MidiData[3].Patch = -1;
    EXPECT_EQ(StripPatchName(names, song, 3, 0), "???");
    EXPECT_EQ(StripPatchName(names, song, 0, 19), "Unknown sound");  // no bank select: no entry
    EXPECT_EQ(StripPatchName(names, song, 0, 0), "Piano 1");
    EXPECT_EQ(StripPatchName(names, song, 0, 87), "???");
}

TEST(ProgramNames, OrganFlutes)
{
    const QByteArray ballad = QByteArray::fromHex("010000000000000807000008080000020900000000");
    const QByteArray clari = QByteArray::fromHex("000607000800080000000000000001010900000000");
    // Both presets are 21 bytes long and have to begin at offset 10, right behind this head. A
    // byte after the preset, such as the closing F7, does no harm.
    const QByteArray head = QByteArray::fromHex("43734C0000112233440A");  // ten bytes before the preset
    EXPECT_EQ(organFluteName(62, head + ballad + QByteArray::fromHex("F7")), "BalladEuro (OrganFlutes)");
    EXPECT_EQ(organFluteName(74, head + ballad), "BalladEuro (OrganFlutes)");
    EXPECT_EQ(organFluteName(54, head + ballad), "OrganFlutes");  // not in the Tyros 3 list
    // The same bytes are "ClassicJazz" for code 54 and "ClariBars" for code 62, so the names
    // belong to the model's own list. left(21) keeps the whole preset, while left(20) below cuts
    // its last byte.
    EXPECT_EQ(organFluteName(54, head + clari.left(21)), "ClassicJazz");
    EXPECT_EQ(organFluteName(62, head + clari.left(21)), "ClariBars (OrganFlutes)");
    EXPECT_EQ(organFluteName(62, head.left(9) + ballad), "OrganFlutes");     // one byte early
    EXPECT_EQ(organFluteName(62, head + ballad.left(20)), "OrganFlutes");    // too short
    // The preset stands at offsets 0 and 31 here, never at 10.
    EXPECT_EQ(organFluteName(62, ballad + head + ballad), "OrganFlutes");    // first occurrence elsewhere
}

// A program change to the organ-flute voice names its registration on the
// Tyros 3 to 5 only; every other model, the PSR-S970 among them, answers
// with its own sound list, as it does with the settings off.
TEST(ProgramNames, OrganFluteProgramChangeByModel)
{
    QTemporaryDir user;
    SoundNameProvider names(soundtest::sourceData(), user.path() + "/");
    Song song;
    soundtest::addChannel(song, 0, 0, 126, 16);
    TypMidiEvent pc;
    pc.Command = 0xC0;
    pc.Value[0] = 16;
    pc.Position = 480;
    ProgramNameOptions on, off;
    // Both settings are switched on together; `off` keeps the defaults and is the control case for
    // every model.
    on.AutoSysex = on.YamahaDSPsEnabled = true;
    struct Case {
        int code;
        bool registration;
    } cases[] = {{54, true}, {62, true}, {74, true}, {80, false}, {87, false}, {97, false}};
    for (const Case& c : cases) {
        // Without the set the name would be empty and the comparisons with `own` would prove
        // nothing.
        names.createSoundSet(c.code);
        const QString own = names.ProgramChangeName(c.code, 0, 126, 16);
        EXPECT_EQ(ProgramChangeToStr(names, song, c.code, 0, 126, pc, off), own) << c.code;
        // Only a channel is added to the song, no registration data, so the three models answer
        // with the plain "OrganFlutes" and not with a preset's name.
        EXPECT_EQ(ProgramChangeToStr(names, song, c.code, 0, 126, pc, on), c.registration ? "OrganFlutes" : own)
            << c.code;
    }
}
