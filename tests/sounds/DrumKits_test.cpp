// Drum kits by sound-set code: one case or more per kit family, the base
// markers, the name rule and the cases that find no kit.
#include "sounds/DrumKits.h"
#include "core/SoundSets.h"
#include "sounds/SoundNameProvider.h"

#include "SoundsTestUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

using namespace vlx;

namespace {

// `n` filler lines "i Kit i" for programs from 100 on, so that fixed line
// numbers (104, 131, ...) exist.
QStringList filler(int n, int from = 0)
{
    QStringList l;
    // With from at 0 the number in the text is the index plus 100, so index 4 reads "104 Line4". A
    // case with a program below 100 therefore matches no filler line by its number, and a filler
    // line it expects, such as index 131, must have been reached by position.
    for (int i = from; i < n; ++i) l << QStringLiteral("%1 Line%2").arg(i + 100).arg(i);
    return l;
}

// Name and data stay apart here and are joined by the search: name "GRoom" with data "+\t38 S" is
// expected back as "* GRoom\t+\t38 S".
KitRecord rec(int msb, int lsb, int p, const char* name = "", const char* data = "", int cat = 0)
{
    KitRecord r;
    r.CC00 = msb, r.CC32 = lsb, r.Patch = p, r.Name = QString::fromLatin1(name), r.Data = QString::fromLatin1(data);
    r.CatIndex = cat;
    return r;
}

// One row of the table below: a song's bank and program, the lists and records the search may
// read, and the two whole lines it must return. An empty kit or base means that none may be found.
struct Case {
    const char* what;
    int code;
    int msb, lsb, patch;
    std::map<QString, QStringList> lists;
    std::map<QString, std::vector<KitRecord>> records;
    QString kit, base;
    // The default lets a row leave this out; only the row that needs the setting spells it.
    bool te200 = false;
};

}  // namespace

// Runs the table through FindDrumKit with one source per row, then sweeps many codes, banks and
// programs with no data, where the search has to come back empty-handed without reading past a
// missing list.
TEST(DrumKits, EveryFamilyFindsItsKitAndBase)
{
    // Programs 0 and 1 occur twice, so the number alone does not settle the line. Program 1 must
    // give index 1 on MSB 127 but index 3 on MSB 120, and program 0 on MSB 126 must give index 2.
    QStringList sfx = {"0 Std\t36 A", "1 Room\t+", "0 SFX Kit 1\t+\t36 B", "1 GM2 Room\t+"};
    // The appended kit lands at index 20 and carries both + and ++. One model must take + and find
    // its base at index 14, the other must go by ++ and take index 19, so the same list tells the
    // two rules apart.
    QStringList tyros2 = filler(20);
    tyros2[14] = "0 GM2 Standard\t36 G";
    tyros2[19] = "0 GM2 Std19\t36 H";
    tyros2 << "5 GM2 Five\t+\t++";
    QStringList gem = filler(110);
    gem[0] = "Standard\t36 Kick";
    gem[104] = "DK_STN_GM2\t+";
    gem[3] = "Vang. Kit\t+";
    // It has to reach past index 131, since program 3 on LSB 65 is looked up at 3 + 128. Indexes 1
    // and 6 hold different texts, so a base taken from the wrong one shows.
    QStringList korgNames = filler(140);
    korgNames[1] = "base ++";
    korgNames[6] = "base +++";
    // Program 3 is looked up at 3 + 64 = 67, so 70 lines are enough.
    QStringList integra = filler(70);
    QStringList bk9 = filler(10);
    // A kit built from a record has "* " or "x " where a list line has its program number. For the
    // Tyros 5 reference, "Mine\t##12" points at the line of program 12, "12 Twelve\t+\t38 S"; the
    // result keeps the custom name but takes the markers and notes from there, "x Mine\t+\t38 S",
    // and the + leads to the first preset line as base.
    const std::vector<Case> cases = {
        {"GM: first line for the program, no base", 0, 0, 0, 8, {{"DrumSet", {"0 Std", "80 Eighty", "8 Room\t+"}}}, {}, "8 Room\t+", ""},
        {"Ketron: + takes line 0", 10, 0, 0, 1, {{"DrumSet", {"0 Std", "10 Ten", "1 One\t+"}}}, {}, "1 One\t+", "0 Std"},
        {"Ketron: +++ has no base", 10, 0, 0, 1, {{"DrumSet", {"0 Std", "1 One\t+++"}}}, {}, "1 One\t+++", ""},
        {"DisCover: +++ takes line 2", 38, 0, 0, 9, {{"DrumSet", {"0 A", "1 B", "2 C", "9 Nine\t+++"}}}, {}, "9 Nine\t+++", "2 C"},
        {"VIMA JM-8: ++ takes line 1", 60, 0, 4, 20, {{"DrumSets", {"0 A", "9 HipHop", "20 Twenty\t++"}}}, {}, "20 Twenty\t++", "9 HipHop"},
        {"Limex HQ200 falls back with the setting", 65, 0, 0, 3, {{"DrumSets", {"0 A"}}, {"TE200DrumSets", {"29 TE"}}}, {}, "29 TE", "", true},
        {"Limex HQ200 without the setting", 65, 0, 0, 3, {{"DrumSets", {"0 A"}}, {"TE200DrumSets", {"29 TE"}}}, {}, "", ""},
        {"TR521 always falls back", 81, 0, 0, 3, {{"DrumSets", {"0 A"}}, {"TE200DrumSets", {"29 TE"}}}, {}, "29 TE", ""},
        {"G-70 card kits by LSB 25", 22, 0, 25, 2, {{"DrumSet", {"2 Int"}}, {"SRGDrumSet", {"0 Card0", "2 Card2\t+"}}}, {}, "2 Card2\t+", "0 Card0"},
        {"MP10 XG list by MSB 127", 63, 127, 0, 0, {{"XG_DrumSets", {"0 XG"}}, {"GM2_DrumSets", {"0 GM2"}}}, {}, "0 XG", ""},
        {"SC-8820 LSB 3: map 3, ++ line 1", 3, 0, 3, 5, {{"DrumSet3", {"0 A", "1 B", "5 Five\t++"}}}, {}, "5 Five\t++", "1 B"},
        {"SC-8820 other LSB: map 4", 3, 0, 0, 5, {{"DrumSet3", {"5 Three"}}, {"DrumSet4", {"5 Four"}}}, {}, "5 Four", ""},
        {"XG MSB 126: the SFX kit", 19, 126, 0, 0, {{"DrumSet", sfx}}, {}, "0 SFX Kit 1\t+\t36 B", "0 Std\t36 A"},
        {"XG MSB 127: the normal kit", 19, 127, 0, 1, {{"DrumSet", sfx}}, {}, "1 Room\t+", "0 Std\t36 A"},
        {"PSR-3000 MSB 120: the GM2 kit", 18, 120, 0, 1, {{"DrumSet", sfx}}, {}, "1 GM2 Room\t+", "0 Std\t36 A"},
        {"Tyros 2 GM2: + takes line 14", 31, 120, 0, 5, {{"DrumSets", tyros2}}, {}, "5 GM2 Five\t+\t++", "0 GM2 Standard\t36 G"},
        {"PSR-S900 GM2: only ++, line 19", 41, 120, 0, 5, {{"DrumSets", tyros2}}, {}, "5 GM2 Five\t+\t++", "0 GM2 Std19\t36 H"},
        {"Tyros 4 custom kit beyond 19", 62, 62, 0, 20, {{"CustomDrumKits", {"20 C"}}}, {}, "", ""},
        {"Tyros 4 MSB 126: SFX list, no base", 62, 126, 0, 1, {{"SFXDrumKits", {"0 S", "1 S1\t+"}}}, {}, "1 S1\t+", ""},
        {"Tyros 5 custom kit refers to a preset", 74, 62, 0, 0,
         {{"CustomDrumNames", {"Mine\t##12"}}, {"DrumKits", {"0 Std\t36 K", "12 Twelve\t+\t38 S"}}},
         {{"CustomDrums", {rec(62, 0, 0, "Mine")}}}, "x Mine\t+\t38 S", "0 Std\t36 K"},
        {"Tyros 5 custom kit, no names list", 74, 62, 0, 0, {}, {{"CustomDrums", {rec(62, 0, 0, "Mine")}}}, "x Mine", ""},
        {"Genos GM2 kit by program alone", 87, 120, 33, 4, {},
         {{"GM2Drums", {rec(120, 0, 0, "GStd", "36 K"), rec(120, 0, 4, "GRoom", "+\t38 S")}}}, "* GRoom\t+\t38 S", "*\t36 K"},
        {"PSR-SX900 legacy kit, base legacy record 2", 97, 127, 0, 9, {},
         {{"PanelDrums", {}}, {"LegacyDrums", {rec(1, 1, 1), rec(2, 2, 2), rec(0, 0, 0, "L", "36 L"), rec(127, 0, 9, "Nine", "+")}}},
         "* Nine\t+", "*\t36 L"},
        {"Pa800 user bank beyond 63: line 0", 42, 0, 64, 70, {{"User_DrumSets", {"0 U0", "1 U1"}}}, {}, "0 U0", ""},
        {"Pa1X user bank shorter than the program", 14, 0, 64, 9, {{"DrumSetUser", {"0 U0"}}}, {}, "", ""},
        {"Pa1X + XMS LSB 64: the last match, base once marked", 48, 0, 64, 3,
         {{"User_DrumSets", {"0 U0", "3 First\t++", "3 Second\t38 X"}}}, {}, "3 Second\t38 X", "0 U0"},
        {"Pa3X MSB 127: XG list", 64, 127, 64, 0, {{"XG_DrumSets", {"0 XG"}}, {"User_DrumSets", {"0 U"}}}, {}, "0 XG", ""},
        {"Pa4X LSB 65: line p + 128", 82, 0, 65, 3, {{"User_DrumNames", korgNames}}, {}, korgNames[131], ""},
        {"Pa4X factory ++: GMXG line 1", 82, 1, 2, 3,
         {{"Factory_DrumNames", {"7 Fact\t++"}}, {"GMXG_DrumNames", korgNames}}, {{"FactoryDrums", {rec(1, 2, 3)}}},
         "7 Fact\t++", "base ++"},
        {"Pa700 LSB 65 goes to the records", 90, 0, 65, 3, {{"User_DrumNames", korgNames}, {"GMXG_DrumNames", {"0 G"}}},
         {{"GMXGDrums", {rec(0, 65, 3)}}}, "0 G", ""},
        {"Sonic Cell MSB 92: a rhythm set", 45, 92, 0, 4, {}, {}, "SRX Rhythm 5", ""},
        {"Juno-Stage user kit", 68, 86, 0, 2, {{"DrumSets", {"0 A", "1 B", "2 Kit\t36 K"}}}, {}, "2 User Kit\t36 K", ""},
        {"SD-50 MSB 120 searches from line 14", 61, 120, 0, 0, {{"DrumSets", QStringList{"0 Early"} + filler(13, 0) + QStringList{"0 Late"}}}, {}, "0 Late", ""},
        {"Integra-7 user kit: line p + 64", 71, 86, 0, 3, {{"UserDrumSets", integra}}, {}, integra[67], ""},
        {"Integra-7 SRX-06 beyond its limit", 71, 92, 7, 5, {{"SRX06_DrumSets", filler(10)}}, {}, "", ""},
        {"Integra-7 other MSB: GM2 list", 71, 0, 0, 0, {{"GM2_DrumSets", {"0 G"}}}, {}, "0 G", ""},
        {"BK-9 category 40: second list line 8", 72, 1, 0, 2, {{"DrumSets2", bk9}}, {{"DrumsArr", {rec(1, 0, 2, "", "", 40)}}}, bk9[8], ""},
        {"Motif XF LSB 32 program 59: GM list from line 1", 69, 63, 32, 59, {{"GM_DrumSets", {"59 Skip", "59 GM"}}, {"Presets_DrumSets", {"59 P"}}}, {}, "59 GM", ""},
        {"Motif ES LSB 32 program 59: presets", 26, 63, 32, 59, {{"GM_DrumSets", {"59 Skip", "59 GM"}}, {"Presets_DrumSets", {"59 P"}}}, {}, "59 P", ""},
        {"GEM: no map entry, line 104", 13, 5, 0, 7, {{"DrumSet", gem}}, {{"Map1", {rec(0, 0, 0)}}}, "DK_STN_GM2\t+", "Standard\t36 Kick"},
        {"GEM: map entry 3", 13, 2, 0, 112, {{"DrumSet", gem}}, {{"Map1", {rec(0, 0, 0), rec(1, 1, 0), rec(1, 5, 0), rec(2, 112, 0)}}}, "Vang. Kit\t+", "Standard\t36 Kick"},
        {"Limex Tradition: program 29 only", 44, 0, 0, 29, {{"DrumSets", {"0 Fixed"}}}, {}, "0 Fixed", ""},
        {"Limex Tradition: other program", 44, 0, 0, 28, {{"DrumSets", {"0 Fixed"}}}, {}, "", ""},
        {"Merish: record with its note text", 98, 1, 2, 3, {}, {{"DrumsArray", {rec(1, 2, 3, "Mer", "36 K")}}}, "* Mer\t36 K", ""},
        {"Kronos MSB 120: GM2 list", 78, 120, 0, 0, {{"GM2_DrumSets", {"0 G"}}}, {}, "0 G", ""},
        {"code above 105", 106, 0, 0, 0, {{"DrumSet", {"0 Std"}}}, {}, "", ""},
        {"program -1", 10, 0, 0, -1, {{"DrumSet", {"0 Std", "1 One"}}}, {}, "", ""},
        {"program -1, a direct line", 36, 0, 64, -1, {{"DrumSetUser", {"0 U0"}}}, {}, "", ""},
    };
    for (const Case& c : cases) {
        // The checks below do not stop the loop, so a failure needs the row's label to be traced
        // to its case.
        SCOPED_TRACE(c.what);
        // A new source for each row keeps lists of an earlier row from answering for a later one.
        KitLists src;
        src.Lists = c.lists;
        src.Records = c.records;
        // The bank and program values go in as signed bytes: 127 still fits, and -1 stays the mark
        // for no program.
        const KitLines k = FindDrumKit(c.code, &src, int8_t(c.msb), int8_t(c.lsb), int8_t(c.patch), c.te200);
        EXPECT_EQ(k.Kit, c.kit);
        EXPECT_EQ(k.Base, c.base);
    }
    // every code runs without a source and without any list
    KitLists empty;
    // The range runs past 105 on purpose, to take in codes that have no kits. Each of the 59400
    // combinations is tried both without a source and with an empty one.
    for (int code = 0; code < 110; ++code)
        for (int msb : {0, 62, 86, 88, 92, 96, 120, 126, 127})
            for (int lsb : {0, 1, 2, 3, 5, 25, 32, 40, 64, 65, 68, 70})
                for (int p : {-1, 0, 29, 64, 127}) {
                    EXPECT_TRUE(FindDrumKit(code, nullptr, int8_t(msb), int8_t(lsb), int8_t(p)).Kit.isEmpty());
                    const QString kit = FindDrumKit(code, &empty, int8_t(msb), int8_t(lsb), int8_t(p)).Kit;
                    // Two kinds of name may appear even with empty lists, because their text is
                    // put together rather than read: program 4 on the Sonic Cell's MSB 92 gives
                    // "SRX Rhythm 5". The code is printed because no trace is set in this loop.
                    EXPECT_TRUE(kit.isEmpty() || kit.startsWith("SRX Rhythm") || kit.startsWith("x ")) << code;
                }
}

// The kit is found through a callback that turns bank and program into an index, and the index
// then selects both the kit name and the list of note names.
TEST(DrumKits, KronosKitsFromTheIndexAndNoteLists)
{
    KitLists src;
    // Only MSB 0 has kits here, with the program as index; other banks answer -1, which must count
    // as no kit.
    src.Kronos = [](int msb, int, int p) { return msb == 0 ? p : -1; };
    // The key carries the index, so program 77 on MSB 0 reads its notes from this list.
    src.Lists["Drumset77"] = {"36 Sagat 1", "38 Sagat 2"};
    DrumKitNames n = ReadDrumNames(78, &src, 0, 0, 77, {});
    EXPECT_EQ(n.KitName, "Sagat Perc. Kit 2");
    EXPECT_EQ(n.Names[36], "Sagat 1");
    EXPECT_EQ(n.Names[38], "Sagat 2");
    // There is no "Drumset65" list, yet the kit name is still expected: it does not depend on the
    // note list.
    EXPECT_EQ(ReadDrumNames(78, &src, 0, 0, 65, {}).KitName, "Darabukka 9\" Kit");
    EXPECT_FALSE(ReadDrumNames(78, &src, 1, 0, 5, {}).Found);  // index -1
    EXPECT_FALSE(ReadDrumNames(78, &src, 0, 0, 100, {}).Found);  // index past the kits
}

TEST(DrumKits, NamesLayerNoteNamesBaseAndKit)
{
    DrumNameSettings en;
    // the base names 36 and 38, the kit renames 38, keeps 36 with "-", adds
    // 40 twice (the later wins) and has entries the rule skips
    const KitLines kit{"8  Two Blanks\t+\t36 -\t38 Snare B\t40 X\t40 Y\t128 Out\txx Bad\tNoBlank\t-3 Neg",
                       "0 Base\t36 Kick A\t38 Snare A"};
    // The layers are applied in order: plain note names first, then the base's entries, then the
    // kit's. The kit has to come last, or "Snare A" would replace "Snare B" on 38.
    DrumKitNames n = DrumNamesFromKit(kit, en);
    EXPECT_TRUE(n.Found);
    EXPECT_EQ(n.KitName, " Two Blanks");  // only the program and its first blank go
    EXPECT_EQ(n.Names[36], "Kick A");
    EXPECT_EQ(n.Names[38], "Snare B");
    EXPECT_EQ(n.Names[40], "Y");
    EXPECT_EQ(n.Names[0], "\"C-2\"");
    // A note that neither line names keeps its quoted note name. 70 is 5 * 12 + 10, so the tone is
    // A#, and with note 0 in octave -2 the octave is 5 - 2 = 3.
    EXPECT_EQ(n.Names[70], "\"A#3\"");
    // 127 is the last note, so the entry for 128 must be dropped and not written behind it.
    EXPECT_EQ(n.Names[127], "\"G8\"");

    // a head without a blank is the whole name; a GEM head loses its first word
    EXPECT_EQ(DrumNamesFromKit({"Solo", ""}, en).KitName, "Solo");
    EXPECT_EQ(DrumNamesFromKit({"Vang. Kit\t+", ""}, en).KitName, "Kit");

    DrumNameSettings de;
    de.GermanLanguage = true;
    de.UseGermanChords = true;
    // Without a kit line the names are still filled in, so a caller can show them even though
    // Found is false.
    n = DrumNamesFromKit({}, de);
    EXPECT_FALSE(n.Found);
    EXPECT_EQ(n.KitName, "Unbekanntes Drum Kit");
    EXPECT_EQ(n.Names[70], "\"B3\"");
    // With the German settings 70 is B and 71 is H, whereas the default calls 70 A#.
    EXPECT_EQ(n.Names[71], "\"H3\"");
    EXPECT_EQ(DrumNamesFromKit({}, en).KitName, "Unknown drum set");
}

TEST(DrumKits, ShippedGeneralMidiAndXgKits)
{
    // The provider below is given no directories, so the variable has to be in place before it is
    // used.
    qputenv("VELMORA_SHARE_DIR", soundtest::sourceData().toUtf8());
    SoundNameProvider names;
    EXPECT_EQ(names.kitSource(0), nullptr);  // not created yet: no kit
    // A null source is a normal answer before the set is created, and reading names from it must
    // give no kit.
    EXPECT_FALSE(ReadDrumNames(0, names.kitSource(0), 0, 0, 0, {}).Found);
    ASSERT_TRUE(names.createSoundSet(0));
    ASSERT_TRUE(names.createSoundSet(19));
    DrumKitNames gm = ReadDrumNames(0, names.kitSource(0), 0, 0, 0, {});
    EXPECT_EQ(gm.KitName, "Standard");
    EXPECT_EQ(gm.Names[35], "Acoustic Bass Drum");
    EXPECT_EQ(gm.Names[81], "Open Triangle");
    // 34 lies just below the first percussion name at 35 and falls back to its note name.
    EXPECT_EQ(gm.Names[34], "\"A#0\"");
    // A program without a kit is reported as unknown; it does not borrow the Standard kit.
    EXPECT_EQ(ReadDrumNames(0, names.kitSource(0), 0, 0, 1, {}).KitName, "Unknown drum set");
    // no base kit in this set: the kits that follow the percussion map carry it
    const DrumKitNames room = ReadDrumNames(0, names.kitSource(0), 0, 0, 8, {});
    EXPECT_EQ(room.KitName, "Room");
    EXPECT_EQ(room.Names[36], "Bass Drum 1");
    const DrumKitNames sfx = ReadDrumNames(0, names.kitSource(0), 0, 0, 56, {});
    EXPECT_EQ(sfx.KitName, "SFX");
    // This kit does not follow the percussion map, so 36 must not read "Bass Drum 1" as it does in
    // the Room kit.
    EXPECT_EQ(sfx.Names[36], "\"C1\"");
    // the XG kits take the first kit's instruments as their base
    DrumKitNames xg = ReadDrumNames(19, names.kitSource(19), 127, 0, 8, {});
    EXPECT_TRUE(xg.Found);
    EXPECT_EQ(xg.Names[38], "Acoustic Snare");
    EXPECT_EQ(names.kitSource(106), nullptr);
    // Taken out again so that later tests in the same process do not pick up this directory.
    qunsetenv("VELMORA_SHARE_DIR");
}
