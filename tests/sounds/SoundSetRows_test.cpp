// The Limex, Deebach Max II, Korg MP10 Pro and Pa1X+XMS-1, V3Sound, Okyweb4,
// VIMA JM-8 and KN6000 sets: their list sizes, name queries, openers, user
// files and the smftool commands on the corpus songs.
#include "SoundsTestUtil.h"
#include "StripNamesCheck.h"

#include "../support/SmftoolRun.h"

#include "app/SongIO.h"
#include "core/MidiFileReader.h"
#include "core/SongDocument.h"
#include "sounds/NameQueries.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/SoundSet.h"
#include "sounds/browser/SoundSetBrowser.h"

#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

using namespace vlx;

namespace {

const int kListCodes[] = {85, 86, 93, 65, 66, 57, 56, 77, 44, 58, 102, 63, 48, 94, 88, 96, 89, 95, 81, 99, 60, 53};

std::unique_ptr<SoundSet> loadSet(int code, const QString& userDir, bool te200 = false, QStringList* messages = nullptr)
{
    QStringList own;
    SoundSet::Switches switches;
    switches.Te200 = te200;
    auto set = SoundSet::create(*soundSetDesc(code), soundtest::sourceData(), userDir + "/", true,
                                messages ? *messages : own, switches);
    if (!messages) {
        EXPECT_TRUE(own.isEmpty()) << code << ": " << own.join('\n').toStdString();
    }
    return set;
}


// Strip 1 on 0/0/0, strip 9 on the kit `drum`.
struct Opened {
    QTemporaryDir dir;
    SongDocument doc;
    NoBrowserOutput out;
    std::unique_ptr<SoundSet> set;
    std::unique_ptr<SoundSetBrowser> b;
    Opened(int code, std::array<int, 3> drum, bool te200 = false, bool drumPart = false)
    {
        set = loadSet(code, dir.path(), te200);
        soundtest::addChannel(doc.song(), 1, 0, 0, 0);
        soundtest::addChannel(doc.song(), 9, drum[0], drum[1], drum[2]);
        doc.song().MidiData[9].DrumPart = drumPart ? 1 : 0;
        doc.song().MidiFileLoaded = true;
        b = std::make_unique<SoundSetBrowser>(*set, doc, out);
    }
    void open(int strip, bool autoProg, bool german)
    {
        OpenRequest r;
        r.Strip = strip;
        r.AutoProgChange = autoProg;
        r.German = german;
        b->Prepare(r);
    }
    std::array<int, 3> values(int s)
    {
        const TMidiChannelData& d = doc.song().MidiData[size_t(s)];
        return {d.CtrlArray[0].CtrlValue, d.CtrlArray[32].CtrlValue, d.Patch};
    }
    std::array<int, 3> events(int s)
    {
        const TMidiChannelData& d = doc.song().MidiData[size_t(s)];
        return {d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1], d.PatchEvent->Value[0]};
    }
};

}  // namespace

TEST(ListFileSets, ListSizesPerSet)
{
    QTemporaryDir dir;
    struct Row {
        int code, sounds, categories, kits, kitRows;
    };
    const Row rows[] = {
        {85, 532, 63, 12, 11},   {86, 592, 31, 12, 11},   {93, 870, 18, 18, 18},   {65, 282, 23, 13, 13},
        {66, 317, 23, 16, 16},   {57, 311, 28, 10, 9},    {56, 563, 40, 11, 10},   {77, 753, 20, 15, 15},
        {44, 296, 24, 1, 1},     {58, 117, 14, 1, 1},     {102, 2598, 52, 192, 192}, {63, 867, 52, 42, 42},
        {48, 1495, 21, 170, 170}, {94, 766, 19, 3, 3},    {88, 1035, 36, 11, 11},  {96, 1144, 24, 14, 14},
        {89, 1495, 38, 14, 14},  {95, 997, 34, 38, 38},   {81, 541, 53, 17, 17},   {99, 366, 16, 46, 46},
        {60, 1092, 18, 57, 56},  {53, 1010, 28, 33, 33},
    };
    ASSERT_EQ(std::size(rows), std::size(kListCodes));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        auto set = loadSet(r.code, dir.path());
        EXPECT_EQ(int(set->Sounds.Entries.size()), r.sounds);
        EXPECT_EQ(set->Sounds.Categories.size(), r.categories);
        EXPECT_EQ(int(set->DrumsArray.size()), r.kits);
        EXPECT_EQ(set->LB_Drums.size(), r.kitRows);
    }
    // The Tradition Exclusiv 200 extension on the HQ sets: its 14 categories and the kit join.
    for (const auto& [code, sounds] : {std::pair{65, 399}, std::pair{66, 434}}) {
        auto set = loadSet(code, dir.path(), true);
        EXPECT_EQ(int(set->Sounds.Entries.size()), sounds);
        EXPECT_EQ(set->Sounds.Categories.size(), 37);
        EXPECT_EQ(set->Sounds.Categories.value(23), "TE200 Akkordeon Volkmusik");
        EXPECT_EQ(set->LB_Drums.size(), code == 65 ? 14 : 17);
        EXPECT_EQ(set->LB_Drums.last(), "Tradition 200 Kit");
    }
    // Deebach: the presets' categories first, then "EXP " and "GM2 ".
    auto deebach = loadSet(102, dir.path());
    EXPECT_EQ(deebach->Sounds.Categories.first(), "Preset Accordion");
    EXPECT_EQ(deebach->Sounds.Categories.last(), "GM2 Woodwind");
    // Limex G4: kit row 1 is line 2, the placeholder "Dummy Kit" has no row.
    auto g4 = loadSet(85, dir.path());
    EXPECT_EQ(g4->LB_Drums.value(1), "HitKit Doppelpack");
    EXPECT_FALSE(g4->LB_Drums.contains("Dummy Kit"));
    // Row 4 of the G4 and G4 Plus kit lists reads "Drum Electr 80"; the kit keeps its name.
    for (const int code : {85, 86}) {
        auto set = loadSet(code, dir.path());
        EXPECT_EQ(set->LB_Drums.value(4), "Drum Electr 80") << code;
        EXPECT_EQ(set->DrumsArray[size_t(set->kitOfRow(4))].Name, "Drum Electro 80") << code;
    }
    // VIMA JM-8: row 9 is line 1, and the row reads "Hip Hop" where the line says "HipHop".
    auto vima = loadSet(60, dir.path());
    EXPECT_EQ(vima->kitOfRow(9), 1);
    EXPECT_EQ(vima->LB_Drums.value(9), "Hip Hop");
    EXPECT_EQ(vima->DrumsArray[1].Name, "HipHop");
}

// Name queries per set: (code, MSB, LSB, program, converter, German) and the answer.
TEST(ListFileSets, NameTables)
{
    QTemporaryDir user;
    struct Q {
        int code;
        char kind;  // 'P' program change, 'D' drums change
        int msb, lsb, program;
        bool autoProg;
        bool german;
        const char* name;
    };
    const Q table[] = {
        {102, 'P', 121, 0, 6, false, true, "Live Harpsichord"},
        {102, 'D', 110, 125, 1, false, true, "DrumComputer - Analog 66"},
        {102, 'D', 1, 2, 3, true, true, "GM2 - Standard Set 1"},
        {102, 'D', 1, 2, 3, false, true, "Unbek. Drumset"},
        {85, 'D', 99, 9, 25, false, true, "Drum Computer 808/909"},
        {85, 'D', 0, 0, 1, false, true, "Dummy Kit"},
        {85, 'D', 0, 0, 3, true, true, "Standard Kit"},
        {85, 'P', 0, 0, 0, false, true, "GM Grand Piano"},
        {93, 'P', 1, 0, 0, false, true, "G4 Grand Piano"},
        {65, 'P', 23, 0, 46, false, true, "Modular 55"},
        {65, 'D', 0, 0, 29, true, true, "General Midi"},
        {65, 'D', 0, 0, 29, false, false, "Unknown drumset"},
        {65, 'P', 99, 0, 0, true, true, "Grand Piano"},
        {65, 'P', 99, 0, 0, false, true, "Unbek. Sound"},
        {77, 'P', 99, 0, 32, true, true, "Kontrabass"},
        {77, 'D', 0, 0, 29, false, true, "Volksmusik TE200"},
        // The Tradition sets name the kit row of the other one, whatever the bank, without a converter step.
        {44, 'D', 7, 0, 29, false, true, "Tradition Exclusiv Kit"},
        {58, 'D', 7, 0, 29, false, true, "TRADITION EX KIT"},
        {44, 'D', 0, 0, 0, true, true, "Unbek. Drum Kit"},
        // A program change row is named on any bank, the list's drum row 0/0/29 too;
        // the converter's fallback takes the program's first sound on any bank.
        {44, 'P', 0, 0, 29, true, true, "Drums"},
        {44, 'P', 0, 0, 29, false, true, "Drums"},
        {58, 'P', 99, 0, 0, true, true, "Alpina 8´8´8´"},
        {58, 'P', 99, 0, 0, false, true, "Unbek. Sound"},
        {44, 'D', 0, 0, 5, false, false, "Unknown Drum Kit"},
        {56, 'P', 26, 0, 21, false, true, "Akk. 88/16´ alt"},
        {63, 'D', 127, 0, 0, false, true, "Standard Kit1 XG"},
        {63, 'D', 120, 0, 0, false, true, "Standard Kit GM"},
        // MP10 Pro: the XG kits only on MSB 127, the GM2 kits by program on any other bank.
        {63, 'D', 127, 0, 16, false, true, "Rock Kit XG"},
        {63, 'D', 5, 3, 16, false, true, "Power Kit GM"},
        {63, 'D', 127, 0, 9, true, false, "Unknown XG Drumkit"},
        {63, 'D', 120, 0, 99, true, true, "Unbek. Drumkit"},
        // MP10 Pro without the converter: bank 0 names the GM2 sound on MSB 121 with the LSB asked.
        {63, 'P', 0, 0, 0, false, true, "Acoustic Piano GM"},
        {63, 'P', 5, 0, 0, false, false, "Unknown sound"},
        {63, 'P', 0, 9, 0, false, true, "Grand Piano RX"},
        {63, 'P', 0, 99, 0, false, true, "Unbek. Sound"},
        // Pa1X: LSB and program name a sound or kit, the MSB plays no part; kits carry their bank's prefix.
        {48, 'P', 0, 0, 21, false, true, "X Accordion (GM)"},
        {48, 'P', 5, 69, 0, false, true, "Film Brass (XMS-1)"},
        {48, 'P', 121, 99, 0, true, true, "Film Brass (XMS-1)"},
        {48, 'D', 120, 0, 0, false, true, "XMV StdKit 1"},
        {48, 'D', 0, 64, 0, false, true, "User XMV Room Kit 1"},
        {48, 'D', 120, 68, 0, false, true, "XMS-1 Standard Kit 1"},
        {48, 'D', 120, 70, 0, false, true, "XMS-2 KORG KR-55"},
        {48, 'D', 120, 70, 99, true, false, "Unknown Drumkit"},
        {48, 'P', 121, 64, 56, false, true, "PopPerc. Organ1 (User)"},
        {53, 'D', 38, 0, 25, false, true, "Analog Kit 1"},
        {53, 'D', 120, 0, 25, false, true, "Analog Kit *"},
        {53, 'D', 38, 0, 5, false, true, "Unbek. Drumkit"},
        // KN6000: its own kits on any bank but 120; no converter step for an unknown kit.
        {53, 'D', 0, 0, 25, false, true, "Analog Kit 1"},
        {53, 'D', 38, 0, 1, false, true, "Standard Kit 2"},
        {53, 'D', 120, 0, 1, true, true, "Unbek. Drumkit"},
        // An unlisted program change falls back to the GM2 bank 120/0, which
        // holds no sound of the list: no name (the strips fall back to 121/0).
        {53, 'P', 99, 0, 5, true, true, ""},
        {53, 'P', 99, 0, 5, false, true, "Unbek. Sound"},
        {60, 'P', -1, -1, 5, false, true, "Unb.Preset MSB=-1,LSB=-1,PC=5"},
        {60, 'P', -1, -1, 5, false, false, "Unk.preset MSB=-1,LSB=-1,PC=5"},
        {60, 'D', 3, 3, 127, false, true, "Unbek. Drumkit"},
        // VIMA: LSB 0 finds the same MSB's LSB-4 sound.
        {60, 'P', 1, 0, 1, false, true, "Brite Piano"},
        // TR521: program 29 is the Tradition 200 kit where no kit line of its own holds it;
        // the MPR5+ has a kit line for program 29.
        {81, 'D', 0, 0, 29, false, true, "Tradition 200 Kit"},
        {88, 'D', 0, 0, 29, false, true, "Kit 030"},
        {88, 'D', 0, 0, 5, true, true, "General Midi"},
        {99, 'D', 5, 5, 120, true, true, "Standard Kit"},
        {89, 'P', 99, 9, 0, false, true, "Unbek.Sound"},
        {96, 'P', 99, 9, 0, false, true, "Unbek.Sound"},
        {88, 'P', 99, 9, 0, false, true, "Unbek. Sound"},
        {94, 'P', 63, 80, 0, false, true, "Grand Piano"},
        // MM-Edition: an unlisted program change falls back to bank 0/0, where
        // the list has no sound (the strips fall back to 63/80).
        {94, 'P', 63, 99, 0, true, true, "Unbek. Sound"},
        {94, 'P', 0, 0, 0, true, false, "Unknown sound"},
        {99, 'P', 0, 0, 0, false, true, "Stereo Grand Piano"},
    };
    for (const Q& q : table) {
        SCOPED_TRACE(std::to_string(q.code) + " " + q.kind + " " + std::to_string(q.msb) + "/" + std::to_string(q.lsb) +
                     "/" + std::to_string(q.program));
        SoundNameProvider names(soundtest::sourceData(), user.path() + "/");
        names.AutoProgChange = q.autoProg;
        names.GermanLanguage = q.german;
        ASSERT_TRUE(names.createSoundSet(q.code));
        const QString got = q.kind == 'P' ? names.ProgramChangeName(q.code, int8_t(q.msb), int8_t(q.lsb), int8_t(q.program))
                                          : names.DrumsChangeName(q.code, int8_t(q.msb), int8_t(q.lsb), int8_t(q.program));
        EXPECT_EQ(got, QString::fromUtf8(q.name));
    }
}

// A user list's sound without a name: the VIMA JM-8 finds no sound in it
// and goes on to its next step; the Okyweb4 fallback stops at the first
// sound of the program and, unnamed, finds nothing.
TEST(ListFileSets, UnnamedUserSoundsNameNothing)
{
    QTemporaryDir user;
    const QString base = user.path() + "/";
    soundtest::writeFile(base + "_Roland_VIMA_JM-8.txt", "Piano\t\t1\t4\t1\r\n\tB\t1\t4\t2\r\n\tC\t0\t4\t1\r\n");
    soundtest::writeFile(base + "_M-Live_Okyweb4.txt", "Piano\t\t5\t001\r\n\tB\t6\t001\r\n\tC\t6\t002\r\n");
    struct Q {
        int code, msb, lsb, program;
        bool autoProg;
        const char* name;
    };
    const Q table[] = {
        {60, 1, 4, 0, true, "C"},
        {60, 1, 4, 0, false, "Unb.Preset MSB=1,LSB=4,PC=0"},
        {60, 1, 4, 1, false, "B"},
        {99, 9, 0, 0, true, "Unbek. Sound"},
        {99, 9, 0, 1, true, "C"},
        {99, 5, 0, 0, false, ""},  // an exact match counts whatever its name
    };
    for (const Q& q : table) {
        SCOPED_TRACE(std::to_string(q.code) + " " + std::to_string(q.msb) + "/" + std::to_string(q.lsb) + "/" +
                     std::to_string(q.program));
        SoundNameProvider names(soundtest::sourceData(), base);
        names.AutoProgChange = q.autoProg;
        names.GermanLanguage = true;
        ASSERT_TRUE(names.createSoundSet(q.code));
        EXPECT_EQ(names.ProgramChangeName(q.code, int8_t(q.msb), int8_t(q.lsb), int8_t(q.program)),
                  QString::fromUtf8(q.name));
    }
}

// A strip's unknown kit without the converter: the Limex sets write "Unbek. Drumset"
// with a blank, as their event list does; the family's own text has none.
TEST(ListFileSets, PatchNameUnknownKitTexts)
{
    QTemporaryDir user;
    struct Q {
        int code;
        bool german;
        const char* name;
    };
    const Q table[] = {
        {85, true, "Unbek. Drumset"},  {86, true, "Unbek. Drumset"},  {93, true, "Unbek. Drumset"},
        {65, true, "Unbek. Drumset"},  {66, true, "Unbek. Drumset"},  {57, true, "Unbek. Drumset"},
        {56, true, "Unbek. Drumset"},  {77, true, "Unbek. Drumset"},  {85, false, "Unknown drumset"},
        {77, false, "Unknown drumset"}, {44, true, "Unbek. Drum Kit"}, {102, true, "Unbek.Drumset"},
        {104, true, "Unbek.Drumset"},
    };
    for (const Q& q : table) {
        SCOPED_TRACE(std::to_string(q.code) + (q.german ? " de" : " en"));
        SoundNameProvider names(soundtest::sourceData(), user.path() + "/");
        names.GermanLanguage = q.german;
        Song song;
        soundtest::addChannel(song, 9, 5, 5, 3);  // no set has a kit of program 3 on bank 5/5
        ASSERT_TRUE(names.createSoundSet(q.code));
        EXPECT_EQ(names.PatchName(q.code, song, 9), QString::fromUtf8(q.name));
    }
}

// PatchName with its converter repairs: what the strip reads after the answer.
TEST(ListFileSets, PatchNameRepairs)
{
    QTemporaryDir user;
    struct Q {
        int code;
        int strip, msb, lsb, program;
        bool te200;
        const char* name;
        std::array<int, 3> after;  // MSB, LSB, program events
    };
    const Q table[] = {
        // Deebach: an unknown kit becomes GM2 standard 120/0/0, named as
        // that kit is; a melodic strip moves to bank 121/0.
        {102, 9, 5, 5, 3, false, "GM2 - Standard Set", {120, 0, 0}},
        {102, 1, 0, 0, 0, false, "Acoustic Grand Piano", {121, 0, 0}},
        // Limex G4: the kit is found by program; the MSB becomes 0 all the same.
        {85, 9, 7, 3, 25, false, "Drum Computer 808/909", {0, 3, 25}},
        // An unknown kit becomes program 0, and is named as that kit is.
        {85, 9, 7, 3, 3, false, "Drum General MIDI", {0, 3, 0}},
        // HQ200: program 29 is the Tradition 200 kit only with the extension.
        {65, 9, 0, 0, 29, true, "Tradition 200 Kit", {0, 0, 29}},
        {65, 9, 0, 0, 29, false, "General MIDI Kit", {0, 0, 0}},
        // Pa1X: the found sound's LSB stays; an unknown one moves to the first
        // sound of its program with that sound's LSB (not 121).
        {48, 1, 121, 64, 56, false, "PopPerc. Organ1 (User)", {121, 64, 56}},
        {48, 1, 5, 99, 0, false, "Film Brass (XMS-1)", {121, 69, 0}},
        {48, 9, 0, 64, 0, false, "User XMV Room Kit 1", {120, 64, 0}},
        // A strip on MSB 120 is a drum strip on any row.
        {48, 4, 120, 33, 77, false, "XMV StdKit 1", {120, 0, 0}},
        // MP10 Pro: drum strips on 120 (or 127) with LSB 0; melodic strips on 121.
        {63, 9, 127, 5, 3, false, "Standard Kit 1 XG", {127, 0, 0}},
        {63, 9, 127, 0, 1, false, "Standard Kit 2 XG", {127, 0, 1}},
        {63, 3, 120, 3, 16, false, "Power Kit GM", {120, 0, 16}},
        {63, 9, 5, 0, 99, false, "Standard Kit GM", {120, 0, 0}},
        {63, 1, 5, 0, 0, false, "Acoustic Piano GM", {121, 0, 0}},
        // V3Sound: the kit bank written whatever was found.
        {81, 9, 5, 3, 29, false, "Tradition 200 Kit", {0, 3, 29}},
        {88, 9, 5, 3, 29, false, "Kit 030", {0, 3, 29}},
        {94, 9, 5, 5, 80, false, "Classic Orchestra Perc.", {63, 0, 80}},
        {89, 9, 5, 5, 5, false, "Standard Kit", {0, 0, 0}},
        // KN6000: an unknown kit becomes 120/0/0; an unlisted sound moves to 121/0.
        {53, 9, 38, 0, 5, false, "Standard Kit 1 *", {120, 0, 0}},
        {53, 1, 99, 0, 0, false, "Piano 1", {121, 0, 0}},
        {53, 9, 0, 0, 25, false, "Analog Kit 1", {0, 0, 25}},
        {53, 9, 120, 0, 1, false, "Standard Kit 1 *", {120, 0, 0}},
        // VIMA: an unlisted sound falls back to 0/4.
        {60, 1, 99, 0, 3, false, "GM Voice 0-4-004", {0, 4, 3}},
        // Tradition Exclusiv: the one kit, 0/x/29.
        {44, 9, 5, 7, 3, false, "Tradition Exclusiv Kit", {0, 7, 29}},
        {44, 9, 0, 5, 29, false, "Tradition Exclusiv Kit", {0, 5, 29}},
        // A strip off the sound banks 30 to 33 is unknown, the drum row 0/0/29 of the list too.
        {44, 3, 0, 0, 29, false, "Unbek. Sound", {0, 0, 29}},
        {58, 3, 99, 0, 0, false, "Unbek. Sound", {99, 0, 0}},
    };
    for (const Q& q : table) {
        SCOPED_TRACE(std::to_string(q.code) + " strip " + std::to_string(q.strip));
        SoundNameProvider names(soundtest::sourceData(), user.path() + "/");
        names.AutoProgChange = true;
        names.GermanLanguage = true;
        names.LimexTE200 = q.te200;
        int changes = 0;
        names.OnSongChanged = [&changes] { ++changes; };
        Song song;
        soundtest::addChannel(song, q.strip, q.msb, q.lsb, q.program);
        ASSERT_TRUE(names.createSoundSet(q.code));
        EXPECT_EQ(names.PatchName(q.code, song, q.strip), QString::fromUtf8(q.name));
        const TMidiChannelData& d = song.MidiData[size_t(q.strip)];
        const std::array<int, 3> ev{d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1],
                                    d.PatchEvent->Value[0]};
        EXPECT_EQ(ev, q.after);
        EXPECT_EQ((std::array<int, 3>{d.CtrlArray[0].CtrlValue, d.CtrlArray[32].CtrlValue, d.Patch}), q.after);
        EXPECT_EQ(changes > 0, ev != (std::array<int, 3>{q.msb, q.lsb, q.program}));
    }
    // Without the converter nothing is written.
    SoundNameProvider names(soundtest::sourceData(), user.path() + "/");
    names.GermanLanguage = true;
    Song song;
    soundtest::addChannel(song, 9, 7, 3, 25);
    ASSERT_TRUE(names.createSoundSet(85));
    EXPECT_EQ(names.PatchName(85, song, 9), "Drum Computer 808/909");
    EXPECT_EQ(song.MidiData[9].CtrlArray[0].CtrlValue, 7);
    // MP10 Pro without the converter: a melodic strip on bank 0 is named by
    // its LSB and program on any bank; another unlisted bank has its own text.
    ASSERT_TRUE(names.createSoundSet(63));
    for (const auto& [msb, german, name] : {std::tuple{0, true, "Acoustic Piano GM"},
                                            std::tuple{5, false, "Unknown GM2-sound"},
                                            std::tuple{5, true, "Unbek. GM2-Sound"}}) {
        names.GermanLanguage = german;
        soundtest::addChannel(song, 2, msb, 0, 0);
        EXPECT_EQ(names.PatchName(63, song, 2), QString::fromUtf8(name)) << msb;
        EXPECT_EQ((std::array<int, 3>{song.MidiData[2].CtrlArray[0].CtrlValue, song.MidiData[2].CtrlArray[32].CtrlValue,
                                      song.MidiData[2].Patch}),
                  (std::array<int, 3>{msb, 0, 0}));
    }
}

TEST(ListFileSets, OpenerTable)
{
    constexpr int kNoKit = -2;
    struct O {
        int code;
        std::array<int, 3> drum;
        bool te200;
        bool drumPart;  // strip 10 is a drum part
        int strip;
        bool autoProg;
        const char* captionDe;
        const char* captionEn;
        int kitRow;                 // kit view: the row selected (kNoKit: none); -1 the sound view
        std::array<int, 3> after;  // the strip's values afterwards
        // The fallback sets the program the channel record keeps; the song's
        // events stay as they were (`drum`).
        bool recordOnly = false;
    };
    const O table[] = {
        {85, {0, 0, 25}, false, false, 9, false, "Limex G4 Soundset - Midikanal 10", "Limex G4 sound set - midi-channel 10", 5,
         {0, 0, 25}},
        // An unknown kit: program 0 kept, the banks stay.
        {85, {0, 0, 3}, false, false, 9, true, "Limex G4 Soundset - Midikanal 10", "Limex G4 sound set - midi-channel 10", 0,
         {0, 0, 0}, true},
        {93, {0, 0, 98}, false, false, 9, false, " Limex G5 Soundset - Midikanal 10", " Limex G5 sound set - midi-channel 10",
         17, {0, 0, 98}},
        // Program 29 selects the Tradition 200 row and stays.
        {65, {0, 0, 29}, true, true, 9, true, "Limex HQ200 Soundset - Midikanal 10", "Limex HQ200 sound set - midi-channel 10",
         13, {0, 0, 29}},
        {81, {0, 0, 29}, false, true, 9, true, " V3Sound TR521 Soundset - Midikanal 10",
         " V3Sound TR521 sound set - midi-channel 10", 16, {0, 0, 29}},
        {96, {0, 0, 0}, false, false, 1, false, " V3Sound Musik Wendrak Soundset - Midikanal 2",
         " V3Sound Musik Wendrak sound set - midi-channel 2", -1, {0, 0, 0}},
        {94, {5, 5, 5}, false, true, 9, true, " V3Sound MM-Edition Soundset - Midikanal 10",
         " V3Sound MM-Edition sound set - midi-channel 10", 0, {63, 0, 79}},
        // KN6000: an unknown kit moves to bank MSB 120 alone; the first GM2 kit shows.
        {53, {5, 5, 5}, false, false, 9, true, "Technics KN6000 Soundset - Midikanal 10",
         "Technics KN6000 sound set - midi-channel 10", 24, {120, 5, 5}},
        {53, {38, 0, 52}, false, false, 9, false, "Technics KN6000 Soundset - Midikanal 10",
         "Technics KN6000 sound set - midi-channel 10", 20, {38, 0, 52}},
        // Its kits are found on their banks 38 and 120 alone.
        {53, {0, 0, 0}, false, false, 9, false, "Technics KN6000 Soundset - Midikanal 10",
         "Technics KN6000 sound set - midi-channel 10", kNoKit, {0, 0, 0}},
        {53, {0, 0, 0}, false, false, 9, true, "Technics KN6000 Soundset - Midikanal 10",
         "Technics KN6000 sound set - midi-channel 10", 24, {120, 0, 0}},
        {53, {120, 0, 8}, false, false, 9, false, "Technics KN6000 Soundset - Midikanal 10",
         "Technics KN6000 sound set - midi-channel 10", 25, {120, 0, 8}},
        // MPR5+ and HQ260: bank 0/4 and program 0; a V3Sound set shows the sounds without a drum part.
        {88, {5, 5, 5}, false, true, 9, true, " V3Sound MPR5+ Soundset - Midikanal 10",
         " V3Sound MPR5+ sound set - midi-channel 10", 0, {0, 4, 0}},
        {95, {5, 5, 5}, false, false, 9, true, " V3Sound Sonority XXL Soundset - Midikanal 10",
         " V3Sound Sonority XXL sound set - midi-channel 10", -1, {5, 5, 5}},
        {66, {0, 0, 5}, false, true, 9, true, "Limex HQ260 Soundset - Midikanal 10",
         "Limex HQ260 sound set - midi-channel 10", 0, {0, 4, 0}},
        {60, {5, 5, 127}, false, false, 9, false, "Roland VIMA JM-8 Soundset - Midikanal 10",
         "Roland VIMA JM-8 sound set - midi-channel 10", -1, {5, 5, 127}},  // strip 10 without a drum part: sounds
        // Deebach: an unknown kit becomes program 0, the banks stay.
        {102, {5, 5, 5}, false, false, 9, true, " Deebach Max II - Midikanal 10", " Deebach Max II - midi-channel 10", 0,
         {5, 5, 0}, true},
        {57, {0, 0, 3}, false, false, 9, true, "Limex Alpin Master 128 Soundset - Midikanal 10",
         "Limex Alpin Master 128 sound set - midi-channel 10", 0, {0, 0, 0}, true},
        // The Tradition sets: program 29 is the kit; any other stays, with no kit selected.
        {44, {0, 0, 29}, false, false, 9, true, "Limex Tradition Exclusiv Soundset - Midikanal 10",
         "Limex Tradition Exclusiv sound set - midi-channel 10", 0, {0, 0, 29}},
        {58, {0, 0, 3}, false, false, 9, true, "Limex Tradition Exclusiv 200 Soundset - Midikanal 10",
         "Limex Tradition Exclusiv 200 sound set - midi-channel 10", kNoKit, {0, 0, 3}},
    };
    for (const O& o : table) {
        for (const bool german : {true, false}) {
            SCOPED_TRACE(std::to_string(o.code) + (german ? " de" : " en"));
            Opened w(o.code, o.drum, o.te200, o.drumPart);
            w.open(o.strip, o.autoProg, german);
            EXPECT_EQ(w.b->Caption, QString::fromUtf8(german ? o.captionDe : o.captionEn));
            if (o.kitRow >= 0 || o.kitRow == kNoKit) {
                EXPECT_EQ(w.b->View.Shown, CategoryView::Mode::Kits);
                EXPECT_EQ(w.b->View.KitRow, std::max(-1, o.kitRow));
            } else {
                EXPECT_EQ(w.b->View.Shown, CategoryView::Mode::Sounds);
            }
            EXPECT_EQ(w.events(o.strip), o.recordOnly ? o.drum : o.after);
            EXPECT_EQ(w.values(o.strip), o.after);
        }
    }
    // An unlisted sound: the Okyweb4 moves the strip to bank 0/0, the Deebach
    // to MSB 0 alone; the program stays, no sound is selected.
    for (const auto& [code, after] : {std::pair{99, std::array<int, 3>{0, 0, 5}}, std::pair{102, std::array<int, 3>{0, 5, 5}}}) {
        SCOPED_TRACE(code);
        Opened w(code, {0, 0, 0});
        soundtest::addChannel(w.doc.song(), 2, 5, 5, 5);
        w.open(2, true, true);
        EXPECT_EQ(w.b->View.Shown, CategoryView::Mode::Sounds);
        EXPECT_EQ(w.b->View.CategoryRow, -1);
        EXPECT_EQ(w.events(2), after);
        EXPECT_EQ(w.values(2), after);
    }
}

// The kit view's caption: the V3Sound and Limex sets name the strip's own
// channel as their sound view does, the Okyweb4 (like the other M-Live, MB
// and Ketron lists) channel 10 whatever the strip plays on. The V3Sound sets and the Okyweb4 show the kits
// for a drum part on any strip, the Limex sets for the tenth strip alone.
TEST(ListFileSets, KitViewCaptionAndDrumPartOnAnotherStrip)
{
    // Every strip plays on the channel after its own number but one.
    class Shifted final : public IBrowserOutput {
    public:
        bool CanSendNow(int, bool) override { return false; }
        void Send(int, uint8_t, uint8_t, uint8_t) override {}
        void KeepController(int, int, int) override {}
        void KeepProgram(int, int) override {}
        int StripChannel(int strip) const override { return (strip + 1) % 16; }
        int StripRoute(int) const override { return 0; }
    };
    struct C {
        int code;
        int strip;  // a drum part, on the kit 0/0/0
        bool kits;
        const char* caption;  // English
    };
    const C table[] = {
        {81, 3, true, " V3Sound TR521 sound set - midi-channel 5"},
        {94, 9, true, " V3Sound MM-Edition sound set - midi-channel 11"},
        {85, 9, true, "Limex G4 sound set - midi-channel 11"},
        {93, 9, true, " Limex G5 sound set - midi-channel 11"},
        {85, 3, false, "Limex G4 sound set - midi-channel 5"},
        {99, 3, true, " M-Live Okyweb4 - midi-channel 10"},
        {99, 9, true, " M-Live Okyweb4 - midi-channel 10"},
    };
    for (const C& c : table) {
        SCOPED_TRACE(std::to_string(c.code) + " strip " + std::to_string(c.strip));
        QTemporaryDir dir;
        auto set = loadSet(c.code, dir.path());
        SongDocument doc;
        soundtest::addChannel(doc.song(), c.strip, 0, 0, 0);
        doc.song().MidiData[size_t(c.strip)].DrumPart = 1;
        Shifted out;
        SoundSetBrowser b(*set, doc, out);
        OpenRequest r;
        r.Strip = c.strip;
        b.Prepare(r);
        EXPECT_EQ(b.View.Shown, c.kits ? CategoryView::Mode::Kits : CategoryView::Mode::Sounds);
        EXPECT_EQ(b.Caption, QString::fromUtf8(c.caption));
    }
}

// A sound the list lacks, with the converter on: the Limex sets, the
// Technics KN6000 and the VIMA JM-8 leave the strip as it is (no sound
// selected); the Ketron Event moves it to bank MSB 0.
TEST(ListFileSets, UnlistedSoundFallbackPerSet)
{
    constexpr std::array<int, 3> kept{5, 3, 3};
    for (const auto& [code, after] :
         {std::pair{85, kept}, std::pair{86, kept}, std::pair{93, kept}, std::pair{44, kept}, std::pair{58, kept},
          std::pair{53, kept}, std::pair{56, kept}, std::pair{57, kept}, std::pair{60, kept}, std::pair{65, kept},
          std::pair{66, kept}, std::pair{77, kept}, std::pair{104, std::array<int, 3>{0, 3, 3}}}) {
        SCOPED_TRACE(code);
        Opened w(code, {0, 0, 0});
        soundtest::addChannel(w.doc.song(), 2, 5, 3, 3);
        w.open(2, true, false);
        EXPECT_EQ(w.b->View.Shown, CategoryView::Mode::Sounds);
        EXPECT_EQ(w.b->View.CategoryRow, -1);
        EXPECT_TRUE(w.b->View.Sounds.isEmpty());
        EXPECT_EQ(w.events(2), after);
        EXPECT_EQ(w.values(2), after);
    }
}

TEST(ListFileSets, KitClicksAndWritesAtOk)
{
    // G4: row 1 is line 2 (program 4); the click writes at once.
    Opened g4(85, {0, 0, 0});
    g4.open(9, false, true);
    g4.b->LB_DrumsClick(1);
    EXPECT_EQ(g4.events(9), (std::array<int, 3>{0, 0, 4}));
    // VIMA writes at OK: row 9 is the "HipHop" line, program 9.
    Opened vima(60, {0, 0, 0});
    vima.doc.song().MidiData[9].DrumPart = 1;
    vima.open(9, false, true);
    vima.b->LB_DrumsClick(9);
    EXPECT_EQ(vima.events(9), (std::array<int, 3>{0, 0, 0}));
    vima.b->Btn_OKClick();
    EXPECT_EQ(vima.events(9)[2], 9);
    // A kit line names its program alone; the set gives the bank: the
    // MM-Edition kits lie on MSB 63, the VIMA kits on LSB 4, the others on 0/0.
    for (const auto& [code, bank] : {std::tuple{94, std::pair{63, 0}}, std::tuple{60, std::pair{0, 4}},
                                     std::tuple{88, std::pair{0, 0}}, std::tuple{85, std::pair{0, 0}}}) {
        SCOPED_TRACE(code);
        Opened w(code, {0, 0, 0}, false, true);
        w.open(9, false, true);
        w.b->LB_DrumsClick(1);
        w.b->Btn_OKClick();
        const std::array<int, 3> e = w.events(9);
        EXPECT_EQ((std::pair{e[0], e[1]}), bank);
        EXPECT_EQ(e, w.values(9));
        EXPECT_EQ(int(w.b->CC00), bank.first);
    }
    // The four sets that write at OK leave a sound click in the browser alone;
    // the others write it at once.
    for (const int code : kListCodes) {
        SCOPED_TRACE(code);
        const bool atOk = code == 57 || code == 44 || code == 60 || code == 53;
        EXPECT_EQ(soundSetDesc(code)->Policy.WritesAtOnce, !atOk);
        Opened w(code, {0, 0, 0});
        w.open(1, false, true);
        const SoundEntry& e = w.set->Sounds.Entries[size_t(w.set->entryOf(1, 0))];
        w.b->LB_CategoriesClick(1);
        w.b->LB_SoundsClick(0);
        const std::array<int, 3> chosen{e.CC00, e.CC32, e.Patch};
        EXPECT_EQ(w.events(1), atOk ? (std::array<int, 3>{0, 0, 0}) : chosen);
        w.b->Btn_OKClick();
        EXPECT_EQ(w.events(1), chosen);
    }
}

// Two sounds of one name in one category: the V3Sound and Okyweb4 windows
// take the first of that name whichever row was clicked; the VIMA JM-8,
// KN6000 and MP10 Pro windows take the sound of the row.
TEST(ListFileSets, SoundRowByNameOrByPlace)
{
    struct Case {
        int code;
        const char* file;
        const char* first;   // program field 1
        const char* second;  // the same sound, program field 2
        int program;         // what a click on the second row chooses
    };
    const Case cases[] = {
        {88, "_V3Sound_MPR5.txt", "Cat\tSame\t0\t0\t1", "Cat\tSame\t0\t0\t2", 0},
        {96, "_V3Sound_MusikWendrak.txt", "Cat\tSame\t0\t1", "Cat\tSame\t0\t2", 1},
        {99, "_M-Live_Okyweb4.txt", "Cat\tSame\t0\t001", "Cat\tSame\t0\t002", 0},
        {60, "_Roland_VIMA_JM-8.txt", "Cat\tSame\t1\t4\t1", "Cat\tSame\t1\t4\t2", 1},
        {53, "_Technics_KN6000.txt", "Cat\tSame\t32\t0\t1", "Cat\tSame\t32\t0\t2", 2},
        {63, "_Korg_MP10pro.txt", "Cat\tSame\t121\t0\t1", "Cat\tSame\t121\t0\t2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QTemporaryDir dir;
        soundtest::writeFile(dir.path() + "/" + c.file, QByteArray(c.first) + "\r\n" + c.second + "\r\n");
        auto set = loadSet(c.code, dir.path());
        ASSERT_EQ(set->soundsOf(0).size(), 2);
        SongDocument doc;
        NoBrowserOutput out;
        soundtest::addChannel(doc.song(), 1, 5, 5, 5);
        doc.song().MidiFileLoaded = true;
        SoundSetBrowser b(*set, doc, out);
        OpenRequest r;
        r.Strip = 1;
        b.Prepare(r);
        b.LB_CategoriesClick(0);
        b.LB_SoundsClick(1);
        EXPECT_EQ(int(b.Patch), c.program);
    }
}

// None of these sets chooses on a key release in its lists (the arrow keys
// move the selection only); the click does.
TEST(ListFileSets, KeyReleaseInAListChoosesNothing)
{
    for (const int code : kListCodes) {
        SCOPED_TRACE(code);
        Opened w(code, {0, 0, 0});
        w.open(1, false, true);
        w.b->LB_CategoriesClick(1);
        w.b->ListKeyUp(BrowserList::Sounds, 0);
        EXPECT_FALSE(w.b->differsFromBackup());
        EXPECT_EQ(w.events(1), (std::array<int, 3>{0, 0, 0}));
        w.open(9, false, true);
        w.b->ListKeyUp(BrowserList::Kits, w.b->View.Kits.size() - 1);
        EXPECT_EQ(w.events(9), (std::array<int, 3>{0, 0, 0}));
    }
}

// The drum editors' note lists: one per kit bank, found by the kit's bank and program.
TEST(ListFileSets, DrumEditorNoteLists)
{
    QTemporaryDir dir;
    struct N {
        int code;
        const char* list;
        int lines;
        int msb, lsb, program;
        const char* head;
        bool marked;  // builds on another line of its list
    };
    const N table[] = {
        {63, "XG_DrumSets", 10, 127, 0, 16, "16 Rock Kit XG", true},
        {63, "GM2_DrumSets", 32, 120, 0, 0, "0 Standard Kit GM", false},
        {63, "GM2_DrumSets", 32, 120, 0, 16, "16 Power Kit GM", true},
        {53, "NX_DrumSets", 24, 38, 0, 25, "25 Analog Kit 1", true},
        {53, "GM2_DrumSets", 9, 120, 0, 25, "25 Analog Kit *", true},
        {48, "DrumSets", 63, 120, 0, 0, "0 XMV StdKit 1", false},
        {48, "User_DrumSets", 26, 120, 64, 0, "0 XMV Room Kit 1", false},
        {48, "XMS1_DrumSets", 63, 120, 68, 0, "0 Standard Kit 1", false},
        {48, "XMS2_DrumSets", 21, 120, 70, 0, "0 KORG KR-55", false},
    };
    for (const N& n : table) {
        SCOPED_TRACE(std::to_string(n.code) + " " + n.list);
        auto set = loadSet(n.code, dir.path());
        const QStringList* lines = set->kitList(QString::fromLatin1(n.list));
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->size(), n.lines);
        const KitLines k = FindDrumKit(n.code, set.get(), int8_t(n.msb), int8_t(n.lsb), int8_t(n.program));
        EXPECT_TRUE(k.Kit.startsWith(QString::fromUtf8(n.head) + "\t")) << k.Kit.left(40).toStdString();
        EXPECT_EQ(!k.Base.isEmpty(), n.marked);
    }
}

TEST(ListFileSets, UserFiles)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    // Pa1X: a sound file counts only with exactly 1495 lines, a kit file with 170.
    QByteArray sounds, kits;
    for (int i = 0; i < 1494; ++i) sounds += "Cat\tUser " + QByteArray::number(i) + "\t121\t0\t" + QByteArray::number(i % 128) + "\r\n";
    for (int i = 0; i < 169; ++i) kits += "\tMy Kit " + QByteArray::number(i) + "\t120\t0\t" + QByteArray::number(i % 128) + "\r\n";
    soundtest::writeFile(base + "_Korg_Pa1X+XMS1.txt", sounds);
    soundtest::writeFile(base + "_Korg_Pa1X_Drums+XMS1.txt", kits);
    auto refused = loadSet(48, dir.path());
    EXPECT_FALSE(refused->FromUserFile);
    EXPECT_FALSE(refused->KitsFromUserFile);
    sounds += "Cat\tUser last\t121\t0\t5\r\n";
    kits += "\tMy Kit last\t120\t0\t5\r\n";
    soundtest::writeFile(base + "_Korg_Pa1X+XMS1.txt", sounds);
    soundtest::writeFile(base + "_Korg_Pa1X_Drums+XMS1.txt", kits);
    auto used = loadSet(48, dir.path());
    EXPECT_TRUE(used->FromUserFile);
    EXPECT_TRUE(used->KitsFromUserFile);
    EXPECT_EQ(used->Sounds.Entries.front().Name, "User 0 (GM)");
    EXPECT_EQ(used->LB_Drums.value(0), "My Kit 0");
    EXPECT_EQ(used->LB_Drums.value(1), "My Kit 1");

    // HQ200: a user kit file replaces the kits whole, programs and names alike.
    soundtest::writeFile(base + "_Limex_HQ200_Drums.txt", "0 Mein Kit\t36 Kick\r\n7 Zweites Kit\t38 Snare\r\n");
    SoundNameProvider names(soundtest::sourceData(), base);
    names.GermanLanguage = true;
    ASSERT_TRUE(names.createSoundSet(65));
    const SoundSet* hq = names.soundSet(65);
    EXPECT_EQ(hq->LB_Drums, (QStringList{"Mein Kit", "Zweites Kit"}));
    EXPECT_EQ(names.DrumsChangeName(65, 0, 0, 7), "Zweites Kit");
    EXPECT_EQ(names.DrumsChangeName(65, 0, 0, 8), "Unbek. Drumset");
    ASSERT_NE(hq->kitList("DrumSets"), nullptr);
    EXPECT_EQ(hq->kitList("DrumSets")->value(1), "7 Zweites Kit\t38 Snare");

    // A V3Sound kit line without a blank is listed under its whole first
    // column as the kit of the shipped list's line at its place (line 1:
    // program 0); a strip without a program finds no kit.
    soundtest::writeFile(base + "_V3Sound_MPR5_Drums.txt", "Standard\t36 Kick\r\n5 Funf\t36 Kick\r\n");
    QStringList messages;
    auto mpr5 = loadSet(88, dir.path(), false, &messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(mpr5->LB_Drums, (QStringList{"Standard", "Funf"}));
    EXPECT_EQ(NameQueries(*mpr5).findKit(0, 0, 0), 0);
    Song song;
    soundtest::addChannel(song, 9, 0, 0, -1);
    song.MidiData[9].Patch = -1;
    EXPECT_EQ(NameQueries(*mpr5).findKit(0, 0, -1), -1);
    EXPECT_EQ(NameQueries(*mpr5).findKit(0, 0, 5), 1);
}

// "Voices speichern" writes its lines; the saved file reads back to the same sounds.
TEST(ListFileSets, SaveListRoundTrip)
{
    for (const int code : kListCodes) {
        const SoundSetDesc& d = *soundSetDesc(code);
        if (!d.SaveVoices) continue;
        SCOPED_TRACE(code);
        QTemporaryDir dir;
        auto shipped = loadSet(code, dir.path());
        const WriteResult w = writeSoundList(dir.path() + "/" + d.UserFile, shipped->voicesToSave(), true);
        ASSERT_TRUE(w.Ok);
        auto back = loadSet(code, dir.path());
        EXPECT_TRUE(back->FromUserFile);
        EXPECT_EQ(back->Sounds, shipped->Sounds);
    }
    // The MP10 Pro and the KN6000 save the list they read: the user's own
    // sounds (the MP10 Pro's sorted), never the shipped list over them.
    for (const auto& [code, file, expected] :
         {std::tuple{63, "_Korg_MP10pro.txt", QStringList{"Bass\tMy Bass\t121\t0\t32", "Strings\tMy Strings\t121\t0\t48",
                                                           "Strings\tPad Strings\t121\t1\t48"}},
          std::tuple{53, "_Technics_KN6000.txt", QStringList{"Strings\tMy Strings\t121\t0\t48",
                                                              "Strings\tPad Strings\t121\t1\t48",
                                                              "Bass\tMy Bass\t121\t0\t32"}}}) {
        SCOPED_TRACE(code);
        QTemporaryDir dir;
        soundtest::writeFile(dir.path() + "/" + file,
                             "Strings\tMy Strings\t121\t0\t48\r\n\tPad Strings\t121\t1\t48\r\nBass\tMy Bass\t121\t0\t32\r\n");
        auto user = loadSet(code, dir.path());
        ASSERT_TRUE(user->FromUserFile);
        EXPECT_EQ(user->voicesToSave(), expected);
    }
    EXPECT_FALSE(soundSetDesc(48)->SaveVoices);
    EXPECT_FALSE(soundSetDesc(60)->SaveVoices);
    EXPECT_EQ(soundSetDesc(63)->SaveVoicesDe, "GM2-Voices speichern");
    EXPECT_EQ(soundSetDesc(63)->SaveVoicesEn, "save GM2 voices");
    // The KN6000 tells where the list went: the data folder, not the program's.
    EXPECT_TRUE(soundSetDesc(53)->SaveTellsUser);
    EXPECT_EQ(listSavedInDataFolderMessage("_Technics_KN6000.txt", true),
              "Die Sounds wurden in der Datei \"_Technics_KN6000.txt\" im Datenordner gespeichert!");
    EXPECT_EQ(listSavedInDataFolderMessage("_Technics_KN6000.txt", false),
              "The sounds were saved in file \"_Technics_KN6000\" in the data folder!");
}

// The bytes at which two files of the same length differ.
static std::vector<qsizetype> differingBytes(const QByteArray& a, const QByteArray& b)
{
    std::vector<qsizetype> out;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) out.push_back(i);
    return out;
}

// smftool on corpus songs: `sounds pages` per code; a choice changes the
// chosen strip's bank and program bytes and nothing else in the file (Cancel
// not even those); `dump --names` without "???".
TEST(ListFileSets, SmftoolOnCorpusSongs)
{
    soundtest::ScratchDirs dirs;
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    const QString base = dirs.path("base.mid"), out = dirs.path("out.mid");
    for (const int code : kListCodes) {
        SCOPED_TRACE(code);
        const QString c = QString::number(code);
        const testutil::ToolRun pages = testutil::runSmftool({"sounds", "pages", c});
        ASSERT_EQ(pages.code, 0) << pages.err.toStdString();
        auto set = loadSet(code, dirs.dir.path());
        EXPECT_EQ(pages.out.section('\n', 1, 1), QStringLiteral("sounds %1, categories %2, kits %3")
                                                     .arg(set->Sounds.Entries.size())
                                                     .arg(set->Sounds.Categories.size())
                                                     .arg(set->DrumsArray.size()));
        // A song with a strip whose bank selects play before its program, as
        // this set saves it untouched.
        SettingsValues sv;
        sv.AutoProgChange = false;
        QString in;
        int melodic = -1;
        for (const QString& candidate : songs) {
            HeadlessSong plain(code, sv);
            ASSERT_TRUE(plain.open(candidate));
            for (int s = 0; s < 16 && melodic < 0; ++s) {
                const TMidiChannelData& d = plain.song.MidiData[size_t(s)];
                const auto playing = [](const PtrMidiEvent& e) { return e && e->isActive(); };
                if (s != 9 && d.Active && d.Patch >= 0 && d.DrumPart == 0 && playing(d.CtrlArray[0].CtrlEvent) &&
                    playing(d.CtrlArray[32].CtrlEvent))
                    melodic = s;
            }
            if (melodic < 0) continue;
            in = candidate;
            ASSERT_EQ(plain.save(1, base).status, SaveResult::Saved);
            break;
        }
        ASSERT_GE(melodic, 0);
        const QStringList args{"sounds", "choose", in, out, "--model", c, "--strip", QString::number(melodic + 1),
                               "--category", "1", "--row", "0", "--auto-prog", "off"};
        const testutil::ToolRun cancelled = testutil::runSmftool(args + QStringList{"--cancel"});
        ASSERT_EQ(cancelled.code, 0) << cancelled.err.toStdString();
        EXPECT_EQ(testutil::readFileBytes(out), testutil::readFileBytes(base));
        const testutil::ToolRun chosen = testutil::runSmftool(args);
        ASSERT_EQ(chosen.code, 0) << chosen.err.toStdString();
        const QByteArray before = testutil::readFileBytes(base), after = testutil::readFileBytes(out);
        ASSERT_EQ(after.size(), before.size());
        const Song song = soundtest::readSongFile(out);
        const soundtest::FirstSound f = soundtest::firstSound(song, melodic);
        const SoundEntry& e = set->Sounds.Entries[size_t(set->entryOf(1, 0))];
        EXPECT_EQ((std::array<int, 3>{f.Msb, f.Lsb, f.Program}), (std::array<int, 3>{e.CC00, e.CC32, e.Patch}));
        // Every byte that changed is now one of the chosen values, at most the
        // three of the strip's first bank selects and program change.
        const std::vector<qsizetype> changed = differingBytes(before, after);
        EXPECT_LE(changed.size(), 3u);
        for (const qsizetype i : changed)
            EXPECT_TRUE(uint8_t(after[i]) == e.CC00 || uint8_t(after[i]) == e.CC32 || uint8_t(after[i]) == e.Patch)
                << "byte " << i;
        EXPECT_EQ(soundtest::eventsBesideSound(song, melodic), soundtest::eventsBesideSound(soundtest::readSongFile(base), melodic));
    }
    soundtest::expectEveryStripNamed(kListCodes, songs);
}

// Sonority XXL sorts its list (whole lines, so "Kategorie 10" comes before
// "Kategorie 2") unless the user's "SortSounds V3Sound_SonorityXXL" says no;
// no reader at all means the default: sorted.
TEST(SoundSetRows, SonorityXxlSortSetting)
{
    QTemporaryDir user;
    auto categoriesWith = [&](std::function<bool(const QString&, bool)> reader) {
        SoundNameProvider names(soundtest::sourceData(), user.path() + "/");
        names.ReadBoolSetting = std::move(reader);
        EXPECT_TRUE(names.createSoundSet(95));
        return names.soundSet(95)->Sounds.Categories;
    };
    QString asked;
    bool askedDefault = false;
    const QStringList byDefault = categoriesWith([&](const QString& key, bool def) {
        asked = key;
        askedDefault = def;
        return def;
    });
    EXPECT_EQ(asked, QStringLiteral("SortSounds V3Sound_SonorityXXL"));
    EXPECT_TRUE(askedDefault);
    EXPECT_EQ(categoriesWith(nullptr), byDefault);
    const QStringList unsorted = categoriesWith([](const QString&, bool) { return false; });
    // Unsorted, five categories come back after others: 39 items of 34 names.
    ASSERT_EQ(unsorted.size(), 39);
    EXPECT_EQ(QSet<QString>(unsorted.begin(), unsorted.end()).size(), 34);
    EXPECT_EQ(byDefault.size(), 34);
    EXPECT_EQ(unsorted.mid(0, 3), (QStringList{"Kategorie 1", "Kategorie 2", "Kategorie 3"}));
    EXPECT_EQ(byDefault.mid(0, 3), (QStringList{"Kategorie 1", "Kategorie 10", "Kategorie 11"}));
}
