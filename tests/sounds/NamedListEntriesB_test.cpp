// The sounds and kits the keyboards' own lists are known to have at a given
// bank, program, row or line stand in the shipped lists there: the name
// queries of the event list and the strips answer them, the kit lists show
// them at their rows, the openers find them, and the drum editors read the
// kit lines as the keyboards spell them. The other entries of a list stay
// generated; these rows only pin the named ones.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GmStructureSet.h"
#include "sounds/GroupedSet.h"
#include "sounds/SoundCanvasSet.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/SoundSet.h"
#include "sounds/browser/SoundSetBrowser.h"

#include <QTemporaryDir>

#include <array>
#include <string>

using namespace vlx;

namespace {

std::string trace(int code, const char* what, int a, int b, int c)
{
    return "code " + std::to_string(code) + " " + what + " " + std::to_string(a) + "/" + std::to_string(b) + "/" +
           std::to_string(c);
}

// The shipped lists with an empty data folder, English, the converter off
// unless a row asks for it.
struct ShippedNames {
    QTemporaryDir user;
    SoundNameProvider names{soundtest::sourceData(), user.path() + "/"};
    bool create(int code)
    {
        const bool ok = names.createSoundSet(code);
        const QStringList messages = names.takeMessages();
        EXPECT_TRUE(messages.isEmpty()) << code << ": " << messages.join('\n').toStdString();
        return ok;
    }
};

// A kit row of a set's kit list: the text the list shows and the bank select
// and program a click on it chooses.
struct KitRow {
    bool found = false;
    QString text;
    int msb = -1, lsb = -1, program = -1;
};

// `group`: the bank token of a multi-bank set, the map number of a Sound
// Canvas set, empty for the other sets.
KitRow kitRow(const SoundNameProvider& names, int code, const QString& group, int row)
{
    KitRow r;
    if (const SoundSet* set = names.soundSet(code)) {
        const int kit = set->kitOfRow(row);
        if (row < 0 || row >= set->LB_Drums.size() || kit < 0) return r;
        const KitRecord& k = set->DrumsArray[size_t(kit)];
        return {true, set->LB_Drums[row], k.CC00, k.CC32, k.Patch};
    }
    if (const GroupedSet* set = names.groupedSet(code)) {
        const int g = set->groupIndex(group);
        if (g < 0) return r;
        const SoundGroup& sg = set->Groups[size_t(g)];
        if (row < 0 || row >= int(sg.Kits.size())) return r;
        const KitRecord& k = sg.Kits[size_t(row)];
        return {true, sg.KitNames.value(row), k.CC00, k.CC32, k.Patch};
    }
    if (const SoundCanvasSet* set = names.soundCanvasSet(code)) {
        const int m = group.toInt();
        if (m < 1 || m > set->mapCount()) return r;
        const ScVariations& kits = set->map(m)[128];
        if (row < 0 || row >= int(kits.size())) return r;
        return {true, set->SourceDrums[size_t(m - 1)].value(row), 0, kits[size_t(row)].CC32, kits[size_t(row)].CC00};
    }
    if (const GmStructureSet* set = names.gmStructureSet(code)) {
        if (row < 0 || row >= int(set->Kits.size())) return r;
        const GmEntry& k = set->Kits[size_t(row)];
        return {true, set->KitTexts.value(row), k.Msb, k.Lsb, k.Program};
    }
    return r;
}

}  // namespace

// What the event list and the strips call a program change or a kit with
// the named numbers: 'S' a program change, 'K' a kit change, 'P' a melodic
// strip, 'D' a drum strip (the tenth, a drum part).
TEST(NamedListEntriesB, NameQueriesAnswerTheNamedEntries)
{
    struct Q {
        int code;
        char kind;
        int msb, lsb, program;
        const char* name;
        bool autoProg = false;
    };
    const Q cases[] = {
        // Roland SonicCell: the first GM2 and Preset lines, the second User bank, the kits.
        {45, 'S', 121, 0, 61, "Brass 1 (GM2)"},
        {45, 'S', 87, 66, 126, "Brass & Sax"},
        {45, 'S', 87, 1, 0, "User Patch 129"},
        {45, 'S', 87, 1, 127, "User Patch 256"},
        {45, 'K', 86, 64, 0, "SonicCell Kit"},
        {45, 'K', 86, 64, 5, "Standard Kit 2"},
        {45, 'K', 86, 64, 9, "Brush Jazz Kit"},
        {45, 'K', 86, 64, 31, "Scrh&Voi&Wld"},
        {45, 'K', 86, 0, 5, "USER Standard Kit 2"},
        {45, 'K', 86, 0, 31, "USER Scrh&Voi&Wld"},
        {45, 'D', 0, 0, 0, "GM2 STANDARD"},
        // Yamaha S90 and S90 ES.
        {33, 'S', 63, 0, 0, "3LayerS700"},
        {33, 'S', 0, 0, 0, "GM NaturlGrnd", true},
        {33, 'K', 127, 0, 0, "Stereo GM", true},
        {34, 'K', 127, 0, 0, "Stereo GM", true},
        // Motif ES, XF and XS.
        {26, 'S', 63, 0, 0, "Full Grand"},
        {69, 'S', 63, 0, 0, "Full Concert Grand"},
        {51, 'S', 63, 0, 0, "Full Concert Grand"},
        {69, 'S', 63, 2, 1, "DualCoilLeadWah FC2"},
        {26, 'S', 0, 0, 3, "GM Honkytonk"},
        {69, 'K', 63, 40, 5, "UDR Nu Orchestra Kit"},
        {26, 'K', 63, 40, 5, "Rock Mono1"},
        {69, 'D', 63, 32, 0, "Power Standard Kit 1"},
        {26, 'D', 63, 32, 0, "Hyper Std"},
        {26, 'K', 127, 0, 0, "Stereo GM"},
        // Roland Sound Canvas: variations and kits of the maps.
        {15, 'S', 8, 2, 0, "Piano 1w"},
        {15, 'S', 16, 1, 0, "Piano 1d"},
        {4, 'S', 8, 4, 0, "Upright P w"},
        {83, 'S', 64, 4, 0, "Piano 1 (User1)"},
        {15, 'K', 0, 1, 127, "CM-64/32"},
        {3, 'K', 0, 1, 127, "CM-64/32L"},
        {15, 'K', 99, 1, 8, "Room"},
        {15, 'K', 0, 2, 65, "User DrumKit 2"},
        // Yamaha PSR-S900, S910 and S950.
        {41, 'S', 0, 113, 0, "GrandPiano (Live!)"},
        {41, 'S', 0, 112, 6, "Harpsichord"},
        {41, 'S', 0, 0, 0, "GrandPiano (XG)"},
        {41, 'S', 121, 0, 0, "GrandPiano (GM2)"},
        {41, 'S', 63, 5, 10, "Custom Voice 11"},
        {59, 'S', 8, 32, 112, "Harpsichord (S.Art!)"},
        {59, 'S', 0, 118, 5, "JazzChorus (Legacy)"},
        {59, 'S', 0, 0, 0, "GrandPiano (XG)"},
        {59, 'S', 121, 0, 0, "GrandPiano (GM2)"},
        {59, 'K', 127, 0, 127, "Chinese Mix Kit"},
        {70, 'S', 0, 115, 0, "ConcertGrand (Live!)"},
        {70, 'S', 104, 5, 0, "PopGrand (Live!)"},
        {70, 'S', 0, 114, 2, "BalladStack (Legacy)"},
        {70, 'S', 121, 0, 0, "GrandPiano (GM2)"},
        {70, 'P', 0, 126, 16, "OrganFlutes (OrganFlutes)"},
        {70, 'D', 126, 0, 8, "Noise Kit"},
        // Yamaha PSR-S970 and PSR-SX900.
        {80, 'S', 0, 122, 0, "ConcertGrand (S.Art!)"},
        {80, 'S', 0, 0, 24, "NylonGuitar (XG)"},
        {80, 'S', 121, 0, 0, "GrandPiano (GM2)"},
        {80, 'S', 63, 0, 1, "Custom Voice 002"},
        {80, 'D', 127, 0, 16, "Rock Kit"},
        {80, 'D', 126, 0, 114, "Indian Kit (Live!)"},
        {80, 'K', 126, 0, 114, "Indian Kit"},
        {97, 'S', 0, 122, 0, "ConcertGrand (S.Art!)"},
        {97, 'S', 0, 0, 24, "NylonGuitar (XG)"},
        {97, 'S', 121, 0, 0, "GrandPiano (GM2)"},
        {97, 'D', 127, 0, 16, "Rock Kit (Legacy)"},
        {97, 'D', 126, 0, 51, "African Big Kit (Live!SFX)"},
        {97, 'K', 126, 0, 51, "African Big Kit (Live!SFX) - Premium Pack 'Alpen'"},
        // Yamaha Tyros 2, 3 and 4.
        {31, 'S', 0, 0, 0, "GrandPiano (XG)"},
        {31, 'K', 62, 5, 19, "Custom DrumKit 20"},
        {54, 'S', 0, 115, 0, "ConcertGrand (Live!)"},
        {54, 'S', 104, 5, 0, "PopGrand (Live!)"},
        {54, 'S', 0, 112, 6, "Harpsichord (Live!)"},
        {62, 'S', 0, 122, 0, "ConcertGrand (S.Art!)"},
        {62, 'S', 121, 3, 127, "Explosion (GM2)"},
        {62, 'S', 0, 0, 0, "GrandPiano (XG)"},
        // Yamaha Tyros 5 and Genos: the tables' telling lines.
        {74, 'S', 0, 122, 0, "ConcertGrand (Natural!)"},
        {74, 'S', 104, 1, 3, "CocktailPiano (Natural!)"},
        {74, 'S', 104, 19, 21, "OberAkkordeon1 (Live!)"},
        {74, 'S', 0, 118, 80, "TinyLead (Legacy)"},
        {74, 'S', 64, 0, 115, "Firework (XG)"},
        {74, 'S', 121, 3, 127, "Explosion (GM2)"},
        {74, 'S', 63, 0, 1, "Custom Voice 002"},
        {74, 'D', 127, 5, 0, "Standard Kit (Live!)"},
        {74, 'K', 126, 1, 7, "Spanish Cajon Kit"},
        {87, 'S', 104, 21, 0, "CFX ConcertGrand (S.Art!)"},
        {87, 'S', 8, 1, 60, "BariHorn Mega (Mega)"},
        {87, 'S', 104, 5, 60, "Alphorn (Live!)"},
        {87, 'S', 64, 0, 115, "Firework (XG)"},
        {87, 'S', 121, 3, 127, "Explosion (GM2)"},
    };
    ShippedNames n;
    for (const Q& q : cases) {
        SCOPED_TRACE(trace(q.code, &q.kind, q.msb, q.lsb, q.program) + " " + q.name);
        ASSERT_TRUE(n.create(q.code));
        n.names.AutoProgChange = q.autoProg;
        const auto msb = int8_t(q.msb), lsb = int8_t(q.lsb), pc = int8_t(q.program);
        QString got;
        if (q.kind == 'S') got = n.names.ProgramChangeName(q.code, msb, lsb, pc);
        else if (q.kind == 'K') got = n.names.DrumsChangeName(q.code, msb, lsb, pc);
        else {
            Song song;
            const int strip = q.kind == 'D' ? 9 : 0;
            soundtest::addChannel(song, strip, q.msb, q.lsb, q.program);
            song.MidiData[size_t(strip)].DrumPart = q.kind == 'D' ? 1 : 0;
            got = n.names.PatchName(q.code, song, strip);
        }
        EXPECT_EQ(got, QString::fromUtf8(q.name));
    }
}

// The kit lists' rows: the text shown and the bank select and program they
// choose (-1: not looked at).
TEST(NamedListEntriesB, KitListsShowTheNamedKitsAtTheirRows)
{
    struct R {
        int code;
        const char* group;
        int row;
        const char* name;
        int msb, lsb, program;
    };
    const R cases[] = {
        // V3Sound TR521 and Sonority XXL (the XXL list is not in program order).
        {81, "", 2, "All Percussion Kit", -1, -1, 10},
        {95, "", 1, "Dance", -1, -1, 24},
        {94, "", 0, "Standard Drums", -1, -1, 79},
        // Limex, Technics KN6000, Roland VIMA JM-8.
        {66, "", 2, "All Percussion Kit", -1, -1, 10},
        {56, "", 1, "Room Kit", -1, -1, 8},
        {56, "", 9, "Blasorchester Kit", -1, -1, 49},
        {85, "", 1, "HitKit Doppelpack", -1, -1, 4},
        {93, "", 1, "Standard Kit Retrig", -1, -1, 1},
        {93, "", 17, "FX Sounds Kit", -1, -1, 98},
        {53, "", 20, "Previous Orch.Kit", 38, 0, 52},
        {53, "", 24, "Standard Kit 1 *", 120, 0, 0},
        {60, "", 1, "Standard 2", 0, 4, 1},
        {60, "", 9, "Hip Hop", 0, 4, 9},
        {60, "", 10, "Jungle", 0, 4, 10},
        {60, "", 55, "Kit 117", 0, 4, 116},
        {84, "", 0, "Standard 1 (SD)", -1, -1, 0},
        {10, "", 0, "Standard", -1, -1, 0},
        {63, "", 35, "Rock Kit XG", 127, 0, 16},
        // Roland SonicCell.
        {45, "presets", 5, "Standard Kit 2", 86, 64, 5},
        {45, "presets", 9, "Brush Jazz Kit", 86, 64, 9},
        {45, "presets", 32, "GM2 STANDARD", 120, 0, 0},
        {45, "presets", 36, "GM2 ANALOG", 120, 0, 25},
        {45, "presets", 46, "USER Standard Kit 2", 86, 0, 5},
        // Yamaha S90, fantom XR, Korg Pa, Kronos, MP11, Integra-7.
        {33, "presets", 0, "Stereo GM", 127, 0, 0},
        {25, "gm2", 1, "GM2 Room", 120, 0, 8},
        {42, "factory", 0, "Standard Kit GM", 120, 0, 0},
        {64, "factory", 110, "Classic Kit XG", 127, 0, 17},
        {78, "gm2", 0, "GM2 Standard", 120, 0, 0},
        {78, "gm2", 4, "GM2 Analog", 120, 0, 25},
        {78, "gm2", 8, "GM2 SFX", 120, 0, 56},
        {67, "factory", 0, "Standard Set 1", 0, 0, 0},
        {67, "factory", 25, "CM-64/32 Set", 0, 0, 127},
        {82, "user", 128, "User Drumkit 129", 120, 65, 0},
        {71, "user", 0, "User SuperNATURAL Drumkit 1", 88, 0, 0},
        {71, "user", 95, "User PCM Drumkit 32", 86, 0, 31},
        // Roland Sound Canvas: the kit lists' own spellings.
        {3, "1", 9, "CM-64/32L", 0, 1, 127},
        {15, "1", 9, "CM-64/32L", 0, 1, 127},
        {15, "2", 15, "User DrumKit 2", 0, 2, 65},
        {3, "4", 19, "Brush 1", 0, 4, 40},
        {3, "4", 31, "Rhythm FX 1", 0, 4, 57},
        {1, "1", 1, "Room", 0, 1, 8},
        // Yamaha Tyros 1.
        {9, "", 3, "Room Kit", 127, 0, 8},
        // Yamaha PSR-S900, S950, S970 and the Tyros 2 to 5.
        {41, "drums", 14, "SFX Kit 1", 126, 0, 0},
        {41, "drums", 19, "GM2 Standard Set", 120, 0, 0},
        {70, "drums", 33, "Noise Kit", 126, 0, 8},
        {80, "drums", 0, "Standard Kit (Live!)", 127, 0, 0},
        {80, "drums", 6, "Analog Kit", 127, 0, 25},
        {80, "drums", 25, "GM2 Standard Set", 120, 0, 0},
        {80, "drums", 34, "SFX Kit 1", 126, 0, 0},
        {80, "drums", 39, "BassDrum Kit", 126, 0, 20},
        {80, "drums", 40, "Reverse BD Kit", 126, 0, 21},
        {80, "drums", 46, "Arabic Mix Kit", 126, 0, 64},
        {80, "drums", 49, "Chinese Kit", 126, 0, 124},
        {31, "drums", 25, "SFX Arabic Kit", 126, 0, 35},
        {31, "drums", 31, "Custom DrumKit 4", 62, 0, 3},
        {54, "drums", 34, "Turkish Kit (Live!)", 126, 0, 67},
        {54, "drums", 35, "Custom DrumKit 1", 62, 0, 0},
        {62, "drums", 18, "Schlager Kit (Live!) - Premium Entertainer Pack", 127, 0, 62},
        {62, "drums", 60, "Irish Cajon&Steps (Live!) - Premium Best of Europe Pack", 126, 0, 82},
        {62, "drums", 79, "Custom DrumKit 6", 62, 0, 5},
        {74, "drums", 0, "Standard Kit (Live!)", 127, 0, 0},
        {74, "drums", 18, "Schlager Kit (Live!) - Premium Entertainer Pack", 127, 0, 62},
        {74, "drums", 28, "GM2 Standard Set", 120, 0, 0},
        {74, "drums", 36, "GM2 SFX Set", 120, 0, 56},
        {74, "drums", 46, "Cuban Kit (Live!)", 126, 0, 40},
        {74, "drums", 70, "Bones & Spoons - Premium Celtic Pack", 126, 0, 88},
    };
    ShippedNames n;
    for (const R& r : cases) {
        SCOPED_TRACE(trace(r.code, r.group, r.row, r.program, 0) + " " + r.name);
        ASSERT_TRUE(n.create(r.code));
        const KitRow k = kitRow(n.names, r.code, QString::fromUtf8(r.group), r.row);
        ASSERT_TRUE(k.found);
        EXPECT_EQ(k.text, QString::fromUtf8(r.name));
        if (r.msb >= 0) EXPECT_EQ(k.msb, r.msb);
        if (r.lsb >= 0) EXPECT_EQ(k.lsb, r.lsb);
        EXPECT_EQ(k.program, r.program);
    }
}

// A drum strip on a named kit's program opens the kit view on its row: the
// first kit line of the program decides, wherever it stands.
TEST(NamedListEntriesB, OpenersFindTheNamedKitsRow)
{
    struct O {
        int code;
        int msb, lsb, program;
        int row;
    };
    const O cases[] = {
        {81, 0, 0, 10, 2},   // "10 All Percussion Kit"
        {95, 0, 0, 24, 1},   // "24 Dance", the second line
        {66, 0, 0, 10, 2},
        {60, 0, 4, 1, 1},    // "1 Standard 2"
        {60, 0, 4, 9, 9},    // "9 HipHop", the second line, shown tenth
        {60, 0, 4, 10, 10},  // "10 Jungle"
        {60, 0, 4, 116, 55}, // the first of the two lines of program 116
        {48, 120, 68, 1, 88}, // the XMS-1 kit of program 1, not the built-in kit of that program
        {48, 120, 0, 1, 1},
    };
    for (const O& o : cases) {
        SCOPED_TRACE(trace(o.code, "program", o.msb, o.lsb, o.program));
        QTemporaryDir dir;
        QStringList messages;
        auto set = SoundSet::create(*soundSetDesc(o.code), soundtest::sourceData(), dir.path() + "/", false, messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        SongDocument doc;
        soundtest::addChannel(doc.song(), 3, o.msb, o.lsb, o.program);
        doc.song().MidiData[3].DrumPart = 1;
        NoBrowserOutput out;
        SoundSetBrowser b(*set, doc, out);
        OpenRequest r;
        r.Strip = 3;
        r.ChannelLabel = 4;
        b.Prepare(r);
        ASSERT_EQ(b.View.Shown, CategoryView::Mode::Kits);
        EXPECT_EQ(b.View.KitRow, o.row);
    }
}

// The kit lines the drum editors read begin as the keyboards' own lines do.
TEST(NamedListEntriesB, KitLinesBeginAsTheKeyboardsSpellThem)
{
    struct L {
        int code;
        const char* list;
        int line;
        const char* begins;
    };
    const L cases[] = {
        {81, "DrumSets", 2, "10 All Percussion Kit\t"},
        {95, "DrumSets", 1, "24 Dance\t"},
        {60, "DrumSets", 1, "9 HipHop\t"},
        {60, "DrumSets", 2, "1 Standard 2\t"},
        {60, "DrumSets", 56, "116 "},
        {56, "DrumSet", 1, "1 Dummy Kit\t"},
        {45, "DrumSets", 0, "0 SonicCellKit\t"},
        {45, "DrumSets", 5, "5 Standard Kit 2\t"},
        {45, "DrumSets", 40, "56 GM2 SFX\t"},
        {33, "GM_DrumSets", 0, "0 Stereo GM\t24 Pc Clave\t"},
        {34, "GM_DrumSets", 4, "63 "},
        {26, "GM_DrumSets", 0, "0 Stereo GM\t"},
        {3, "DrumSet1", 1, "8 Room\t+\t41 Room Low Tom 2\t43 Room Low Tom 1"},
        {3, "DrumSet3", 1, "9 Hip Hop\t"},
        {3, "DrumSet3", 2, "1 Standard 2\t"},
        {3, "DrumSet4", 2, "4 Basic Set 2\t"},
        {41, "DrumSets", 0, "0 Standard Kit 1\t13 Surdo Mute\t"},
        {41, "DrumSets", 1, "1 Standard Kit 2\t+\t31 Snare Soft 2"},
        {41, "DrumSets", 19, "0 GM2 Standard Set\t"},
        {80, "DrumKits", 0, "0 Standard Kit (Live!)\t13 Surdo Mute\t"},
        {80, "DrumKits", 1, "1 Standard Kit 2 (Live!)\t+\t31 Snare Soft 2"},
        {74, "DrumKits", 3, "8 Room Kit\t+\t38 Snare Snappy\t40 Snare Tight Snappy"},
        {74, "SFXDrumKits", 4, "8 Noises Kit\t36 White Noise\t37 Pink Noise"},
        {87, "GM2_Drums", 1, "8 Room Set\t+\t41 Room Low Tom 2"},
        {87, "Legacy_Drums", 0, "127-2 Standard Kit 2 (Live!)\t+\t31 Snare Soft 2"},
        {87, "Panel_Drums", 29, "127-0-1 Standard Kit (Live!)\t"},
    };
    ShippedNames n;
    for (const L& l : cases) {
        SCOPED_TRACE(trace(l.code, l.list, l.line, 0, 0));
        ASSERT_TRUE(n.create(l.code));
        const KitSource* kits = n.names.kitSource(l.code);
        ASSERT_NE(kits, nullptr);
        const QStringList* lines = kits->kitList(QString::fromUtf8(l.list));
        ASSERT_NE(lines, nullptr);
        EXPECT_TRUE(lines->value(l.line).startsWith(QString::fromUtf8(l.begins)))
            << lines->value(l.line).left(80).toStdString();
    }
}
