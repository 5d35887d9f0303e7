// The name queries of the Yamaha arrangers on their shipped lists: strip
// names with and without the sound converter (repairs read back from the
// song's events), program change and kit names, the Organ Flutes voices.
#include "SoundsTestUtil.h"

#include "core/Song.h"
#include "sounds/GroupedSet.h"
#include "sounds/NameQueries.h"
#include "sounds/OrganFlutes.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/YamahaArranger.h"
#include "sounds/YamahaNames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>

using namespace vlx;

namespace yamaha_names_test {

struct Sets {
    QTemporaryDir user;
    std::map<int, std::unique_ptr<GroupedSet>> byCode;
    const GroupedSet& of(int code)
    {
        auto& s = byCode[code];
        if (!s) {
            QStringList m;
            s = GroupedSet::create(*yamahaArrangerSetDesc(code), soundtest::sourceData(), user.path() + "/", false,
                                   GroupedOptions{}, m);
            EXPECT_TRUE(m.isEmpty()) << m.join('\n').toStdString();
        }
        return *s;
    }
};

Sets& sets()
{
    static Sets s;
    return s;
}

// The strip's bank selects and program from its record and, where it has
// them, from its events.
std::array<int, 3> recordOf(const Song& song, int strip)
{
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    return {int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch};
}
std::array<int, 3> eventsOf(const Song& song, int strip)
{
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    auto v = [](const TypMidiEvent* e, int i) { return e ? int(e->Value[i]) : -1; };
    return {v(d.CtrlArray[0].CtrlEvent, 1), v(d.CtrlArray[32].CtrlEvent, 1), v(d.PatchEvent, 0)};
}

constexpr int kNone = -1;  // no bank select event

}  // namespace yamaha_names_test

using namespace yamaha_names_test;

TEST(YamahaNames, EveryModelHasRules)
{
    EXPECT_TRUE(yamahaNameRulesError().isEmpty()) << yamahaNameRulesError().toStdString();
    for (int code : {41, 59, 70, 80, 97, 31, 54, 62, 74, 87}) {
        EXPECT_TRUE(hasYamahaNameRules(code)) << code;
        EXPECT_EQ(yamahaArrangerSetDesc(code)->OwnNames, &kYamahaArrangerNames) << code;
    }
    EXPECT_FALSE(hasYamahaNameRules(0));
}

// A strip's name, then the song as the converter's repair leaves it; a second
// query names the same and repairs nothing.
TEST(YamahaNames, StripNamesAndRepairs)
{
    struct Case {
        int code, strip;
        std::array<int, 3> values;  // MSB, LSB (kNone: no event), program
        bool autoProg, german;
        const char* name;
        std::array<int, 3> after;   // the record after the repair (as before: none)
    };
    const std::array<int, 3> same{-99, -99, -99};
    const Case cases[] = {
        // GM2 sets: the LSB does not count; an unknown set becomes the standard set.
        {41, 2, {120, 5, 8}, false, false, "GM2 Room Set", same},
        {41, 2, {120, 5, 9}, false, false, "Unknown GM2 Set", same},
        {41, 2, {120, 5, 9}, true, false, "GM2 Standard Set", {120, 0, 0}},
        // The models' own kit tables.
        {59, 9, {127, 3, 127}, false, false, "Chinese Mix Kit", same},
        {41, 9, {127, 3, 127}, false, true, "Unbek. Drum Kit", same},
        {41, 9, {126, 0, 40}, false, false, "Cuban Kit", same},
        {70, 9, {126, 7, 8}, false, false, "Noise Kit", same},
        {70, 9, {127, 0, 89}, false, false, "Acoustic Kit (Live!)", same},
        {80, 9, {127, 2, 3}, false, false, "Unknown Drum Kit", same},
        {80, 9, {127, 2, 3}, true, false, "Standard Kit 1 (Live!Drum)", {127, 0, 0}},
        {80, 9, {126, 0, 114}, false, false, "Indian Kit (Live!)", same},
        {62, 9, {127, 5, 3}, false, true, "Unbek. Drum Kit", same},
        {62, 9, {127, 5, 3}, true, false, "Standard Kit 1 (Live!)", {127, 0, 0}},
        {54, 9, {127, 0, 90}, false, false, "Rock Kit (Live!)", same},
        {74, 9, {126, 1, 7}, false, false, "Spanish Cajon Kit", same},
        {74, 9, {126, 0, 7}, false, false, "Unknown SFX Kit", same},
        {74, 9, {126, 1, 0}, true, false, "SFX Kit 1", {126, 0, 0}},
        {74, 9, {126, 0, 82}, false, false, "Irish Cajon & Steps (Live!)", same},
        {74, 9, {127, 5, 0}, false, false, "Standard Kit (Live!)", same},
        // The SX900 and the Genos name kits from their kit lists.
        {97, 9, {127, 0, 16}, false, false, "Rock Kit (Legacy)", same},
        {97, 9, {126, 0, 51}, false, false, "African Big Kit (Live!SFX)", same},
        {97, 9, {126, 0, 120}, false, false, "Unknown Drum Kit", same},
        {97, 9, {126, 0, 120}, true, false, "SFX Kit 1 (Legacy)", {126, 0, 0}},
        {87, 9, {127, 3, 99}, true, false, "Standard Kit 1 (Live!Drum)", {127, 0, 0}},
        // Custom kits and voices.
        {62, 9, {62, 1, 0}, false, false, "Unknown Custom DrumKit", same},
        {62, 2, {63, 1, 5}, false, false, "Unknown Custom Voice", same},
        {62, 2, {63, 0, 5}, false, false, "Custom Voice 6", same},
        {54, 2, {63, 1, 5}, false, false, "Custom Voice 6", same},
        {31, 9, {62, 4, 19}, false, false, "Custom DrumKit 20", same},
        {80, 9, {62, 0, 0}, false, false, "Unknown Custom DrumKit", same},
        {74, 2, {63, 99, 0}, true, false, "Unknown Custom voice", same},
        // GM2 voices: the converter takes LSB 0; the PSR-S900 writes MSB 121 too.
        {70, 2, {121, 5, 0}, true, false, "GrandPiano (GM2)", {121, 0, 0}},
        {41, 2, {121, 5, 0}, true, false, "GrandPiano (GM2)", {121, 0, 0}},
        {97, 2, {121, 5, 0}, false, false, "Unknown GM2-sound", same},
        // Another bank: the XG voice of the program, MSB and LSB 0.
        {62, 2, {5, 0, 12}, true, false, nullptr, {0, 0, 12}},
        {74, 2, {8, 3, 0}, false, false, "Unknown XG-sound", same},
        {74, 9, {8, 3, 0}, false, true, "Unbek. Drumkit", same},
        {41, 9, {kNone, kNone, 0}, false, false, "Unknown drumkit", same},
        {41, 0, {kNone, kNone, 0}, false, false, "Unknown XG-sound", same},
        // The first list in the search order names a voice.
        {70, 2, {0, 0, 0}, false, false, "GrandPiano (XG)", same},
        // The Genos has the Organ Flutes voice in its Legacy list only: named as listed.
        {87, 2, {0, 126, 16}, false, false, "OrganFlutes (Legacy)", same},
        // The PSR-S900, S910 and S950 name bank 63 by their Custom names in
        // the strip's name as well, any LSB; the converter leaves it.
        {41, 2, {63, 5, 10}, false, false, "Custom Voice 11", same},
        {41, 2, {63, 0, 10}, true, false, "Custom Voice 11", same},
        {59, 2, {63, 0, 0}, true, false, "Custom Voice 1", same},
        {70, 2, {63, 3, 127}, true, false, "Custom Voice 128", same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " strip " << c.strip << ' ' << c.values[0] << '/'
                                        << c.values[1] << '/' << c.values[2] << (c.autoProg ? " auto" : ""));
        const GroupedSet& set = sets().of(c.code);
        Song song;
        soundtest::addChannel(song, c.strip, c.values[0], c.values[1], c.values[2]);
        const std::array<int, 3> before = recordOf(song, c.strip);
        const NameQuerySettings s{c.autoProg, c.german};
        const PatchAnswer a = set.PatchName(song, c.strip, s);
        const QString expected = c.name ? QString::fromUtf8(c.name) : set.ProgramChangeName(0, 0, int8_t(c.after[2]), s);
        EXPECT_EQ(a.Name, expected);
        if (c.after == same) {
            EXPECT_FALSE(a.Repair.has_value());
            continue;
        }
        ASSERT_TRUE(a.Repair.has_value());
        ApplyStripRepair(song, *a.Repair);
        EXPECT_EQ(recordOf(song, c.strip), c.after);
        // The events carry the repair where the strip has them.
        const std::array<int, 3> ev = eventsOf(song, c.strip);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ev[size_t(i)], before[size_t(i)] == kNone && i < 2 ? -1 : c.after[size_t(i)]) << i;
        // The default kit's answer need not be a row of the tables the next
        // query names the kit by; the repair holds all the same.
        const PatchAnswer again = set.PatchName(song, c.strip, s);
        EXPECT_FALSE(again.Name.isEmpty());
        EXPECT_FALSE(again.Repair.has_value() && ApplyStripRepair(song, *again.Repair));
    }
}

TEST(YamahaNames, TheS900GivesARepairedGm2VoiceItsMsbEventAgain)
{
    const GroupedSet& s900 = sets().of(41);
    const GroupedSet& s910 = sets().of(59);
    for (const GroupedSet* set : {&s900, &s910}) {
        Song song;
        soundtest::addChannel(song, 2, 121, 5, 0);
        TypMidiEvent* msb = song.MidiData[2].CtrlArray[0].CtrlEvent;
        msb->DLength = 0;  // a bank select the loader supplied, switched off
        const PatchAnswer a = set->PatchName(song, 2, {true, false});
        ASSERT_TRUE(a.Repair.has_value());
        EXPECT_EQ(a.Repair->SetMsb, set == &s900);
        ApplyStripRepair(song, *a.Repair);
        EXPECT_EQ(msb->DLength != 0, set == &s900);
        EXPECT_EQ(recordOf(song, 2), (std::array<int, 3>{121, 0, 0}));
    }
}

TEST(YamahaNames, ProgramChangeAndKitNames)
{
    struct Case {
        int code;
        bool kit;
        int msb, lsb, program;
        bool autoProg;
        const char* name;
    };
    const Case cases[] = {
        {41, false, 63, 5, 10, false, "Custom Voice 11"},
        {59, false, 63, 5, 10, false, "Unknown sound"},  // searched like any other bank
        {41, true, 0, 0, 25, false, "Standard Kit 1"},
        {59, true, 0, 0, 25, false, "Standard Kit 1 (Live!)"},
        {41, true, 127, 99, 25, false, "Analog Kit"},
        {54, true, 0, 0, 0, false, "Standard Kit 1"},
        {31, true, 0, 0, 0, false, "Standard Kit 1"},
        {62, true, 0, 0, 0, false, "Unknown Drum Kit"},
        {31, true, 127, 0, 40, false, "Brush Kit"},  // worded apart from the strip's name
        {54, true, 127, 0, 0, false, "Standard Kit 1 (Live!Drums)"},
        {80, true, 126, 0, 114, false, "Indian Kit"},
        {80, true, 126, 0, 124, false, "Chinese Kit"},
        {74, true, 126, 0, 82, false, "Irish Cajon&Steps (Live!)"},
        {74, true, 126, 0, 84, false, "March Dr&Rolls (Live!)"},
        {74, true, 126, 1, 7, false, "Spanish Cajon Kit"},
        {97, true, 126, 0, 51, false, "African Big Kit (Live!SFX) - Premium Pack 'Alpen'"},
        {97, true, 120, 0, 8, false, "Room Set (GM2)"},
        {97, true, 120, 0, 9, false, "Unknown GM2 Set"},
        {62, true, 62, 1, 0, false, "Custom DrumKit 1"},  // the kit's name does not look at the LSB
        {62, true, 62, 0, 20, false, "Unknown Custom DrumKit"},
        {31, true, 62, 3, 127, false, "Custom DrumKit 128"},
        {62, false, 63, 1, 5, false, "Unknown Custom Voice"},
        {80, false, 63, 0, 1, false, "Custom Voice 002"},
        {80, false, 63, 9, 1, true, "Unknown Custom-sound"},
        {70, false, 0, 114, 2, false, "BalladStack (Legacy)"},
        {70, false, 121, 0, 0, false, "GrandPiano (GM2)"},
        {70, false, 121, 5, 0, true, "GrandPiano (GM2)"},
        {70, false, 121, 5, 0, false, "Unknown GM2-sound"},
        // kit banks are no voices of the program change
        {80, false, 127, 0, 16, false, "Unknown sound"},
        {80, false, 127, 0, 0, true, "GrandPno (XG)"},
        // no Organ Flutes naming in the program change's name
        {62, false, 0, 126, 16, false, "BalladEuro (OrganFlutes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << (c.kit ? " kit " : " ") << c.msb << '/' << c.lsb << '/'
                                        << c.program);
        const GroupedSet& set = sets().of(c.code);
        const NameQuerySettings s{c.autoProg, false};
        const QString n = c.kit ? set.DrumsChangeName(int8_t(c.msb), int8_t(c.lsb), int8_t(c.program), s)
                                : set.ProgramChangeName(int8_t(c.msb), int8_t(c.lsb), int8_t(c.program), s);
        EXPECT_EQ(n, QString::fromUtf8(c.name));
    }
    // German texts follow the setting at each call.
    EXPECT_EQ(sets().of(80).ProgramChangeName(127, 0, 16, {false, true}), "Unbek. Sound");
    EXPECT_EQ(sets().of(80).DrumsChangeName(62, 0, 0, {false, true}), "Unbek. Custom DrumKit");
}

TEST(YamahaNames, OrganFlutesVoicesAreNamedByTheStripsRegistration)
{
    const OrganFluteRow* euroPops = nullptr;
    for (const OrganFluteRow& r : OrganFluteThirtyRows())
        if (r.Name == "EuroPops (OrganFlutes)") euroPops = &r;
    ASSERT_NE(euroPops, nullptr);
    TypMidiEvent europops;
    europops.Meta = organFluteMessage(2, *euroPops);
    TypMidiEvent clari;  // the ClariBars bytes after the header and a channel byte
    clari.Meta = QByteArray::fromHex("437301060B0000010602") +
                 QByteArray::fromHex("000607000800080000000000000001010900000000") + QByteArray::fromHex("58F7");
    TypMidiEvent shortOne;
    shortOne.Meta = europops.Meta.left(30);
    struct Case {
        int code;
        const TypMidiEvent* event;
        const char* name;
    };
    const Case cases[] = {
        {62, nullptr, "OrganFlutes (OrganFlutes)"},
        {54, nullptr, "OrganFlutes"},
        {62, &europops, "EuroPops (OrganFlutes)"},
        {74, &europops, "EuroPops (OrganFlutes)"},
        {80, &europops, "EuroPops (OrganFlutes)"},
        {54, &clari, "ClassicJazz"},
        {62, &clari, "ClariBars (OrganFlutes)"},
        {62, &shortOne, "OrganFlutes (OrganFlutes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << ' ' << c.name);
        const GroupedSet& set = sets().of(c.code);
        Song song;
        soundtest::addChannel(song, 3, 0, 126, 16);
        NameQuerySettings s;
        s.OrganFluteEvent = c.event;
        EXPECT_EQ(set.PatchName(song, 3, s).Name, QString::fromUtf8(c.name));
    }
}

TEST(YamahaNames, TheSx900AndGenosNameAPanelOrganFlutesVoicePlainly)
{
    // Their shipped Panel lists lack the voice: a user's Panel list has it
    // beside a registration-named line.
    for (int code : {97, 87}) {
        SCOPED_TRACE(code);
        QTemporaryDir user;
        const QString file = code == 97 ? "_Yamaha_PSR-SX900_Panel.txt" : "_Yamaha_Genos_Panel.txt";
        soundtest::writeFile(user.filePath(file), "Organ\tBalladEuro (OrganFlutes)\t0\t126\t16\r\n"
                                                  "Organ\tJazzOrgan\t0\t112\t16\r\n");
        QStringList m;
        auto set = GroupedSet::create(*yamahaArrangerSetDesc(code), soundtest::sourceData(), user.path() + "/", false,
                                      GroupedOptions{}, m);
        Song song;
        soundtest::addChannel(song, 3, 0, 126, 16);
        TypMidiEvent europops;
        europops.Meta = organFluteMessage(2, OrganFluteThirtyRows()[8]);
        NameQuerySettings s;
        s.OrganFluteEvent = &europops;
        EXPECT_EQ(set->PatchName(song, 3, s).Name, "OrganFlutes (OrganFlutes)");
        EXPECT_EQ(set->ProgramChangeName(0, 126, 16, s), "BalladEuro (OrganFlutes)");
    }
}

TEST(YamahaNames, TheMixerFindsAStripsRegistrationByItsMidiChannel)
{
    // Strip 2 plays on MIDI channel 6, strip 5 on channel 3: the registration
    // filed under channel 6 (index 5) names strip 2, not strip 5.
    QTemporaryDir user;
    SoundNameProvider names(soundtest::sourceData(), user.path() + "/");
    ASSERT_TRUE(names.createSoundSet(62));
    TypMidiEvent europops;
    europops.Meta = organFluteMessage(5, OrganFluteThirtyRows()[8]);
    std::vector<int> asked;
    names.OrganFluteEvent = [&](int channel) -> const TypMidiEvent* {
        asked.push_back(channel);
        return channel == 5 ? &europops : nullptr;
    };
    Song song;
    soundtest::addChannel(song, 2, 0, 126, 16);
    soundtest::addChannel(song, 5, 0, 126, 16);
    song.MidiData[2].MidiChannel = 5;
    song.MidiData[5].MidiChannel = 2;
    EXPECT_EQ(names.PatchName(62, song, 2), "EuroPops (OrganFlutes)");
    EXPECT_EQ(names.PatchName(62, song, 5), "OrganFlutes (OrganFlutes)");
    EXPECT_EQ(asked, (std::vector<int>{5, 2}));
}

// With the converter and no voice for it to take (here: no program on the
// strip), the answer is empty and the strip is left as it is; without the
// converter the unknown texts stay.
TEST(YamahaNames, TheConverterWithoutAVoiceToTakeNamesNothing)
{
    struct Case {
        int code, msb, lsb;
        const char* unknownStrip;
        const char* unknownProgram;
    };
    const Case cases[] = {
        {70, 5, 0, "Unknown XG-sound", "Unknown sound"},
        {70, 121, 5, "Unknown GM2-sound", "Unknown GM2-sound"},
        {41, 8, 3, "Unknown XG-sound", "Unknown sound"},
        {80, 121, 5, "Unknown GM2-sound", "Unknown GM2-sound"},
        {97, 5, 0, "Unknown XG-sound", "Unknown sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << ' ' << c.msb << '/' << c.lsb);
        const GroupedSet& set = sets().of(c.code);
        Song song;
        soundtest::addChannel(song, 2, c.msb, c.lsb, -1);
        const PatchAnswer a = set.PatchName(song, 2, {true, false});
        EXPECT_EQ(a.Name, QString());
        EXPECT_FALSE(a.Repair.has_value());
        EXPECT_EQ(set.ProgramChangeName(int8_t(c.msb), int8_t(c.lsb), -1, {true, false}), QString());
        EXPECT_EQ(set.PatchName(song, 2, {false, false}).Name, QString::fromUtf8(c.unknownStrip));
        EXPECT_EQ(set.ProgramChangeName(int8_t(c.msb), int8_t(c.lsb), -1, {false, false}),
                  QString::fromUtf8(c.unknownProgram));
    }
}
