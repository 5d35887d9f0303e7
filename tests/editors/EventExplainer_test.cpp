/*
 * Checks the text shown for MIDI events: events built by hand go through the explainers, and the
 * returned Value1, Explanation and Value2 are compared with fixed strings. An ExplainContext
 * carries the settings, such as language, note names, routes, drum channels and the source of
 * program names. A BankMemory carries a bank select from one channel event to a later program
 * change, so the order of the channel calls inside a test matters. A recording fake shows what the
 * explainer asks for, while the last test names programs from the sound sets in the source tree.
 * Whole songs are compared as tab-separated lines.
 */
#include "support/TestUtil.h"
#include "core/Song.h"
#include "editors/EventExplainer.h"
#include "sounds/SoundNameProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

using namespace vlx;

namespace {

using testutil::hexText;

// Events built by hand, freed with the fixture.
struct Events {
    // Each entry pairs the event with FreeMidiEvent as its deleter, so the events are released by
    // the matching function and not by a plain delete.
    std::vector<std::unique_ptr<TypMidiEvent, void (*)(PtrMidiEvent)>> owned;
    // Takes ownership of the event. The returned reference stays valid when the vector grows,
    // since only the owning pointers move, but it must not outlive this object.
    TypMidiEvent& keep(PtrMidiEvent ev)
    {
        owned.emplace_back(ev, FreeMidiEvent);
        return *ev;
    }
    // Builds the event at tick 0 from its raw status byte, whose low four bits are the zero-based
    // channel: 0xC2 is a program change on channel 3.
    TypMidiEvent& ch(int status, int v1, int v2 = 0) { return keep(NewChannelEvent(uint8_t(status), uint8_t(v1), uint8_t(v2), 0)); }
    // The type is narrowed to a signed byte, so 0x90 is handed over as -112; a test below relies
    // on it being shown as 144 again.
    TypMidiEvent& meta(int type, const QByteArray& data) { return keep(NewMetaEvent(int8_t(type), data, 0)); }
};

// Records what the explainer asks.
class RecordingNames final : public ISoundNameProvider {
public:
    QString PatchName(int, Song&, int) override { return {}; }
    QString ProgramChangeName(int code, int8_t msb, int8_t lsb, int8_t patch) override
    {
        asked.push_back({code, msb, lsb, patch});
        return QStringLiteral("Grand Piano");
    }
    // Kit queries get their own answer and are not recorded, so the size of the list counts
    // queries for sounds only.
    QString DrumsChangeName(int, int8_t, int8_t, int8_t) override { return QStringLiteral("Kit"); }
    // The fields are int and not int8_t, so that a failed comparison prints numbers; gtest would
    // print a signed byte as a character.
    struct Ask {
        int code, msb, lsb, patch;
    };
    std::vector<Ask> asked;
};

// Compares all three texts even when the first differs. A failure is reported at the lines in
// here, not at the caller's, so the printed texts have to tell which event it was.
void expectRow(const EventExplanation& x, const QString& v1, const QString& expl, const QString& v2)
{
    EXPECT_EQ(x.Value1, v1);
    EXPECT_EQ(x.Explanation, expl);
    EXPECT_EQ(x.Value2, v2);
}

}  // namespace

TEST(EventExplainer, NoteNames)
{
    // Twelve keys make an octave and key 0 is C-2, so key 70 is 5 octaves and 10 semitones up:
    // A#3. In German naming A# becomes B and B becomes H. Keys outside 0 to 127 give an empty
    // name.
    const struct {
        int key;
        const char* plain;
        const char* german;
    } cases[] = {
        {0, "C-2", "C-2"},  {1, "C#-2", "C#-2"}, {10, "A#-2", "B-2"}, {11, "B-2", "H-2"}, {12, "C-1", "C-1"},
        {60, "C3", "C3"},   {70, "A#3", "B3"},   {71, "B3", "H3"},    {127, "G8", "G8"},  {128, "", ""},
        {255, "", ""},      {-1, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NoteName(c.key, false), QString::fromLatin1(c.plain)) << c.key;
        EXPECT_EQ(NoteName(c.key, true), QString::fromLatin1(c.german)) << c.key;
    }
}

TEST(EventExplainer, ChannelMessages)
{
    Events e;
    ExplainContext ctx;
    BankMemory bank;
    expectRow(ExplainChannelEvent(e.ch(0x90, 60, 100), ctx, bank), "C3", "", "100");
    // Key 60 is C3, as 60 / 12 - 2 = 3. The next event has key 200, which has no name: its first
    // field is empty while the velocity still shows.
    expectRow(ExplainChannelEvent(e.ch(0x90, 200, 100), ctx, bank), "", "", "100");
    expectRow(ExplainChannelEvent(e.ch(0xA3, 70, 33), ctx, bank), "A#3", "", "33");
    expectRow(ExplainChannelEvent(e.ch(0xB0, 7, 90), ctx, bank), "7", "Volume", "90");
    expectRow(ExplainChannelEvent(e.ch(0xB0, 3, 5), ctx, bank), "3", "", "5");
    expectRow(ExplainChannelEvent(e.ch(0xB0, 127, 0), ctx, bank), "127", "Poly Mode On", "0");
    expectRow(ExplainChannelEvent(e.ch(0xB0, 36, 0), ctx, bank), "36", "Foot Ctrl LSB", "0");
    expectRow(ExplainChannelEvent(e.ch(0xB0, 84, 0), ctx, bank), "84", "Porta Ctrl", "0");
    expectRow(ExplainChannelEvent(e.ch(0xD0, 45), ctx, bank), "", "45", "");
    // The bend is 14 bits, low seven first, shown relative to the centre: 0x40 * 128 + 0 - 8192 =
    // 0. Both bytes at 0x7F give 16383 - 8192 = 8191, both at zero give -8192.
    expectRow(ExplainChannelEvent(e.ch(0xE0, 0x00, 0x40), ctx, bank), "", "0", "");
    expectRow(ExplainChannelEvent(e.ch(0xE0, 0x7F, 0x7F), ctx, bank), "", "8191", "");
    expectRow(ExplainChannelEvent(e.ch(0xE0, 0x00, 0x00), ctx, bank), "", "-8192", "");

    // German note names for notes and key after-touch
    ctx.UseGermanChords = true;
    expectRow(ExplainChannelEvent(e.ch(0x90, 71, 1), ctx, bank), "H3", "", "1");
    expectRow(ExplainChannelEvent(e.ch(0xA0, 70, 2), ctx, bank), "B3", "", "2");
}

TEST(EventExplainer, NotesOnDrumEditorChannelsShowTheDrumName)
{
    Song song;
    song.MidiData[9].DrumArray[36].Name = QStringLiteral("Kick 1");
    song.MidiData[5].DrumArray[38].Name = QStringLiteral("Snare");
    Events e;
    ExplainContext ctx;
    ctx.MidiData = &song.MidiData;
    // The drum names are read from the song through this pointer, so the song has to outlive the
    // calls.
    ctx.DrumMidiChannel = {-1, 9, 5};
    // The channels above are zero-based, so 9 matches status 0x99 and 5 matches 0x95. Status 0x98
    // belongs to neither drum editor and gets the plain note name.
    BankMemory bank;
    expectRow(ExplainChannelEvent(e.ch(0x99, 36, 100), ctx, bank), "36 Kick 1", "", "100");
    expectRow(ExplainChannelEvent(e.ch(0x95, 38, 90), ctx, bank), "38 Snare", "", "90");
    expectRow(ExplainChannelEvent(e.ch(0x98, 36, 90), ctx, bank), "C1", "", "90");
    // a key beyond the 128 names names no drum and reads nothing out of range
    expectRow(ExplainChannelEvent(e.ch(0x99, 200, 1), ctx, bank), "200 ", "", "1");
    // key after-touch never shows drum names
    expectRow(ExplainChannelEvent(e.ch(0xA9, 36, 1), ctx, bank), "C1", "", "1");
}

TEST(EventExplainer, ProgramChangeUsesTheRouteAndTheRememberedBankSelect)
{
    std::vector<TMidiRouting> routes(2);
    routes[0].Instrument = QStringLiteral("GM Soundset");
    routes[1].Instrument = QStringLiteral("Tyros 5");
    routes[1].InstrumValue = 74;
    RecordingNames names;
    ExplainContext ctx;
    ctx.Routes = routes;
    // Channels are zero-based here too: status 0xC2 takes route 1. Channel 1 is left at its
    // default and ends up with route 0.
    ctx.RouteOfChannel[2] = 1;
    ctx.SoundNames = &names;
    Events e;
    BankMemory bank;

    // The row shows the program counted from one, 5, while the provider is asked for the raw 4.
    expectRow(ExplainChannelEvent(e.ch(0xC2, 4), ctx, bank), "5", "(Tyros 5)", "Grand Piano");
    ASSERT_EQ(names.asked.size(), 1u);
    EXPECT_EQ(names.asked[0].code, 74);
    EXPECT_EQ(names.asked[0].msb, -1);  // no bank select before it
    EXPECT_EQ(names.asked[0].lsb, -1);
    EXPECT_EQ(names.asked[0].patch, 4);

    // Explaining the controller 0 row also stores its value in the bank memory. That side effect
    // is all this call is for, so the returned row is dropped.
    ExplainChannelEvent(e.ch(0xB0, 0, 8), ctx, bank);
    RememberBankSelect(e.ch(0xB0, 32, 3), bank);  // a row the filter hides still counts
    EXPECT_EQ(bank.Msb, 8);
    EXPECT_EQ(bank.Lsb, 3);
    // Route 0 never had its InstrumValue set, which is why the query carries code 0 even though
    // the route has an instrument name.
    expectRow(ExplainChannelEvent(e.ch(0xC0, 127), ctx, bank), "128", "(GM Soundset)", "Grand Piano");
    ASSERT_EQ(names.asked.size(), 2u);
    EXPECT_EQ(names.asked[1].code, 0);
    EXPECT_EQ(names.asked[1].msb, 8);
    EXPECT_EQ(names.asked[1].lsb, 3);
    EXPECT_EQ(bank.Msb, 255);  // used up by the program change
    EXPECT_EQ(bank.Lsb, 255);

    // a channel whose route index names no route
    ctx.RouteOfChannel[3] = 50;
    // The route text is reduced to empty brackets and the lookup still takes place, so a bad index
    // neither reads past the two routes nor loses the name.
    expectRow(ExplainChannelEvent(e.ch(0xC3, 0), ctx, bank), "1", "()", "Grand Piano");

    // the program-name lookup of the sound sets replaces the plain query
    ctx.ProgramName = [](uint8_t msb, uint8_t lsb, const TypMidiEvent& ev) {
        return QStringLiteral("%1/%2/%3").arg(msb).arg(lsb).arg(ev.Value[0]);
    };
    ExplainChannelEvent(e.ch(0xB0, 0, 77), ctx, bank);
    // The lookup gets the bank bytes unsigned: 77 was just remembered, and 255 stands for the LSB
    // that no controller 32 has set since the last program change. SoundNames is still set here,
    // so this also shows that ProgramName goes first.
    EXPECT_EQ(ExplainChannelEvent(e.ch(0xC0, 4), ctx, bank).Value2, "77/255/4");

    // without a provider the names are unknown
    ctx.ProgramName = nullptr;
    ctx.SoundNames = nullptr;
    EXPECT_EQ(ExplainChannelEvent(e.ch(0xC0, 4), ctx, bank).Value2, "???");
}

TEST(EventExplainer, MetaEvents)
{
    Events e;
    ExplainContext en;
    ExplainContext de;
    de.German = true;
    // The data is written as hex bytes. Tempo is microseconds per beat: 07 A1 20 is 500000, and
    // 60000000 / 500000 = 120; zero or missing data also shows 120. The second time signature byte
    // is a power of two, so 06 03 is 6/8. Key signatures count sharps as a signed byte: FD is -3,
    // three flats, Eb; counts beyond seven fall back to C.
    const struct {
        int type;
        const char* data;
        const char* expl;
        const char* value;
        const char* germanExpl;
        const char* germanValue;
    } cases[] = {
        {81, "07 A1 20", "Tempo", "120", nullptr, nullptr},
        {81, "00 00 00", "Tempo", "120", nullptr, nullptr},
        {81, "", "Tempo", "120", nullptr, nullptr},
        {81, "49 3E 00", "Tempo", "12", nullptr, nullptr},  // 12.5: halves go to the even number
        {81, "7A 12 00", "Tempo", "8", nullptr, nullptr},   // 7.5
        {81, "09 27 C0", "Tempo", "100", nullptr, nullptr},
        {84, "61 02 03 04 05", "SMPTE Offset", "01:02:03:04.05", nullptr, nullptr},
        {84, "17", "SMPTE Offset", "23:00:00:00.00", nullptr, nullptr},
        {88, "06 03 18 08", "Time signature", "6/8", nullptr, nullptr},
        {88, "04 02 18 08", "Time signature", "4/4", nullptr, nullptr},
        {88, "03 FF", "Time signature", "3/2^255", nullptr, nullptr},
        {89, "00 01", "Key signature", "C min", nullptr, "C mol"},
        {89, "00 00", "Key signature", "C", nullptr, "C"},
        {89, "06 00", "Key signature", "F#", nullptr, nullptr},
        {89, "07 01", "Key signature", "C# min", nullptr, "C# mol"},
        {89, "FD 00", "Key signature", "Eb", nullptr, nullptr},
        {89, "F9 00", "Key signature", "Cb", nullptr, nullptr},
        {89, "08 00", "Key signature", "C", nullptr, nullptr},
        {89, "", "Key signature", "C", nullptr, nullptr},
        {2, "28 43 29 20 31 39 39 39", "Copyright info", "(C) 1999", nullptr, nullptr},
        {3, "50 69 61 6E 6F", "Track name", "Piano", nullptr, nullptr},
        {4, "", "Instrument name", "", nullptr, nullptr},
        {6, "56 65 72 73 65", "Marker", "Verse", nullptr, nullptr},
        {7, "", "Cue point", "", nullptr, nullptr},
        {8, "", "Program Name", "", nullptr, nullptr},
        {9, "", "Device Name", "", nullptr, nullptr},
        {5, "48 61 6C 6C 6F 0D", "Lyric", "Hallo***_NL_***", nullptr, nullptr},
        {5, "0A", "Lyric", "***_NP_***", nullptr, nullptr},
        {5, "0D", "Lyric", "***_NL_***", nullptr, nullptr},
        {75, "01 0a FF", "Miditemp MP11 Meta", "01 0A FF", nullptr, nullptr},
        {127, "43 7B 00 58 46 30 32 00 01", "XF Version ID", "43 7B 00 58 46 30 32 00 01", nullptr, nullptr},
        {127, "43 7B 01 31 00 31 00", "XF chord", "C", "XF-Akkord", nullptr},
        {127, "43 7B 01 31 00 31", "Seq.specific", "43 7B 01 31 00 31", nullptr, nullptr},
        {127, "43 7B 00 58", "Seq.specific", "43 7B 00 58", nullptr, nullptr},
        {33, "41 42", "Unknown meta event", "AB", "Unbekanntes Meta-Event", nullptr},
        {47, "", "Unknown meta event", "", "Unbekanntes Meta-Event", nullptr},
    };
    for (const auto& c : cases) {
        const TypMidiEvent& ev = e.meta(c.type, hexText(c.data));
        const EventExplanation x = ExplainMetaEvent(ev, en);
        EXPECT_EQ(x.Value1, QString::number(c.type)) << c.type << " " << c.data;
        EXPECT_EQ(x.Explanation, QString::fromLatin1(c.expl)) << c.type << " " << c.data;
        EXPECT_EQ(x.Value2, QString::fromLatin1(c.value)) << c.type << " " << c.data;
        // The same event is explained again in German. A null German column means the text is the
        // same in both languages, so the English one is expected.
        const EventExplanation g = ExplainMetaEvent(ev, de);
        EXPECT_EQ(g.Explanation, QString::fromLatin1(c.germanExpl ? c.germanExpl : c.expl)) << c.type << " " << c.data;
        EXPECT_EQ(g.Value2, QString::fromLatin1(c.germanValue ? c.germanValue : c.value)) << c.type << " " << c.data;
    }
}

TEST(EventExplainer, MetaTextsAreWindows1252WithLineMarks)
{
    Events e;
    ExplainContext ctx;
    // a text event shows line feed and carriage return as the code page's
    // division sign and pilcrow
    EXPECT_EQ(ExplainMetaEvent(e.meta(1, hexText("41 0A 42 0D 43")), ctx).Value2, QString::fromUtf8("A\u00F7B\u00B6C"));
    // Byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so this row
    // tells the two code pages apart.
    EXPECT_EQ(ExplainMetaEvent(e.meta(3, hexText("80 E4 2C")), ctx).Value2, QString::fromUtf8("\u20AC\u00E4,"));
    // a meta type above 127 is named by its unsigned number
    EXPECT_EQ(ExplainMetaEvent(e.meta(0x90, hexText("41")), ctx).Value1, "144");
}

TEST(EventExplainer, XFChords)
{
    // After 43 7B 01 come root, chord type, bass root and bass type. A root byte holds the
    // accidental in its high digit and the note in its low one: 31 is C, 27 is Bb, 46 is A#. A
    // bass equal to the chord in both bytes is left out, so 27 13 27 13 is just Bb7, while 31 08
    // 33 00 is Cm/E. 7F as bass root means no bass, and data that ends early is read as far as it
    // goes.
    const struct {
        const char* data;
        const char* english;
        const char* germanChords;  // with German note names
        const char* german;        // German language and note names
    } cases[] = {
        {"43 7B 01 31 00 31 00", "C", "C", "C"},
        {"43 7B 01 37 00 31 00", "B/C", "H/C", "H/C"},
        {"43 7B 01 27 13 27 13", "Bb7", "B7", "B7"},
        {"43 7B 01 46 08 46 08", "A#m", "Bm", "Bm"},
        {"43 7B 01 43 0A 43 0A", "E#m7", "E#m7", "E#m7"},
        {"43 7B 01 05 02 05 02", "Gbbb" "M7", "GbbbM7", "GbbbM7"},
        {"43 7B 01 31 08 33 00", "Cm/E", "Cm/E", "Cm/E"},
        {"43 7B 01 31 08 31 0A", "Cm/Cm7", "Cm/Cm7", "Cm/Cm7"},
        {"43 7B 01 31 22 31 22", "cc", "cc", "cc"},
        {"43 7B 01 31 7F 31 7F", "no-chord", "no-chord", "kein-Akkord"},
        {"43 7B 01 7F 7F 7F 7F", "no-chord", "no-chord", "kein-Akkord"},
        {"43 7B 01 31 63 31 63", "C???", "C???", "C???"},
        {"43 7B 01 31 24 31 24", "C(b5)", "C(b5)", "C(b5)"},
        {"43 7B 01 31 25 31 25", "CmM7(b5)", "CmM7(b5)", "CmM7(b5)"},
        {"43 7B 01 31 13 33 22", "C7/Ecc", "C7/Ecc", "cc"},
        {"43 7B 01 31 13 7F 00", "C7", "C7", "C7"},
        {"43 7B 01 31 13 33 7F", "C7/E", "C7/E", "C7/E"},
        {"43 7B 01 71 13 31 13", "C7/C7", "C7/C7", "C7/C7"},  // bass byte differs from root byte
        {"43 7B 01 31", "C", "C", "C"},
        {"43 7B 01", "", "", ""},
    };
    for (const auto& c : cases) {
        const QByteArray d = hexText(c.data);
        // The first flag selects the language, the second the German note names. They are
        // independent: "no-chord" changes with the language alone, Bb turns into B with the note
        // names alone.
        EXPECT_EQ(XFChordToStr(d, false, false), QString::fromLatin1(c.english)) << c.data;
        EXPECT_EQ(XFChordToStr(d, false, true), QString::fromLatin1(c.germanChords)) << c.data;
        EXPECT_EQ(XFChordToStr(d, true, true), QString::fromLatin1(c.german)) << c.data;
    }
}

TEST(EventExplainer, SongLinesListEveryEventOfEveryTrack)
{
    Song song;
    song.MidiTrack.resize(2);
    // The anchor heads the track's list and gets no line of its own in the expected output.
    AppendEvent(song.MidiTrack[0], NewAnchorEvent());
    AppendEvent(song.MidiTrack[0], NewMetaEvent(81, hexText("07 A1 20"), 0));
    AppendEvent(song.MidiTrack[0], NewSysexEvent(hexText("7E 7F 09 01 F7"), 0));
    AppendEvent(song.MidiTrack[0], NewEndOfTrackEvent(0));
    AppendEvent(song.MidiTrack[1], NewAnchorEvent());
    // The line feed and the tab in this name must each come out as a blank, since either would
    // break the one-line, tab-separated format.
    AppendEvent(song.MidiTrack[1], NewMetaEvent(3, hexText("41 0A 09 42"), 0));
    AppendEvent(song.MidiTrack[1], NewChannelEvent(0xC1, 0, 0, 0));
    AppendEvent(song.MidiTrack[1], NewChannelEvent(0x91, 60, 100, 0));
    AppendEvent(song.MidiTrack[1], NewChannelEvent(0x81, 60, 0, 480));
    AppendEvent(song.MidiTrack[1], NewEndOfTrackEvent(480));
    // The lines show the strip's channel counted from one, so the events with status 0xC1 and 0x91
    // are listed under 5, not 2.
    song.MidiData[1].MidiChannel = 4;  // redirected strip
    std::vector<TMidiRouting> routes(1);
    routes[0].Instrument = QStringLiteral("GM Soundset");
    ExplainContext ctx;
    ctx.Routes = routes;
    const QStringList lines = ExplainSongLines(song, ctx);
    const QStringList expected = {
        "0\t0\t-\tMeta event\t81\tTempo\t120",
        "0\t0\t-\tSysex\tF0\tGM System On\t7E 7F 09 01 F7",
        "0\t0\t-\tMeta event\t47\tUnknown meta event\t",
        "1\t0\t-\tMeta event\t3\tTrack name\tA  B",
        "1\t0\t5\tProgram change\t1\t(GM Soundset)\t???",
        "1\t0\t5\tNote\tC3\t\t100",
        "1\t480\t5\tNote off\tC3\t\t0",
        "1\t480\t-\tMeta event\t47\tUnknown meta event\t",
    };
    EXPECT_EQ(lines, expected);
}

// The sound sets name program changes by each channel's route: a sound, a
// kit on channel 10 and where the model reads the bank select as a kit, the
// prompter's remote control, and General MIDI for codes beyond the table.
TEST(EventExplainer, ProgramNamesBySoundSetOfTheChannelsRoute)
{
    // Set before the provider is built, so that it finds the sound sets of the source tree
    // wherever the test runs.
    qputenv("VELMORA_SHARE_DIR", QByteArray(VELMORA_SOURCE_DIR "/data"));
    std::vector<TMidiRouting> routes(3);
    routes[1].InstrumValue = 19;   // XG
    routes[2].InstrumValue = 200;  // no such model: General MIDI
    ExplainContext ctx;
    ctx.Routes = routes;
    ctx.RouteOfChannel[1] = 1;
    ctx.RouteOfChannel[2] = 2;
    ctx.RouteOfChannel[9] = 1;
    Song song;
    SoundNameProvider names;
    // The lookup is made from this same context, so the routes and the channel map are filled in
    // first.
    ctx.ProgramName = ProgramNamesBySoundSet(names, song, ctx);
    // Checked on its own, so that missing sound set data shows up here and not just as wrong names
    // below.
    EXPECT_TRUE(names.hasSoundSet(19));
    Events e;
    BankMemory bank;
    EXPECT_EQ(ExplainChannelEvent(e.ch(0xC0, 24), ctx, bank).Value2, "Nylon-str.Gt");
    EXPECT_EQ(ExplainChannelEvent(e.ch(0xC2, 40), ctx, bank).Value2, "Violin");
    EXPECT_EQ(ExplainChannelEvent(e.ch(0xC9, 0), ctx, bank).Value2, "Kit 001");  // XG kit on channel 10
    // Bank MSB 126 on an XG channel other than 10. The exact name is left open; the program must
    // merely get one.
    ExplainChannelEvent(e.ch(0xB1, 0, 126), ctx, bank);
    EXPECT_FALSE(ExplainChannelEvent(e.ch(0xC1, 0), ctx, bank).Value2.isEmpty());
    ExplainChannelEvent(e.ch(0xB0, 0, 77), ctx, bank);
    ExplainChannelEvent(e.ch(0xB0, 32, 2), ctx, bank);
    // Both bank bytes and the program go into this name: 205 fits LSB 2 * 100 plus program 4
    // counted from one.
    EXPECT_EQ(ExplainChannelEvent(e.ch(0xC0, 4), ctx, bank).Value2, "Karvel remote control for position 205");
    // The variable belongs to the whole process and would carry over into later tests. The checks
    // above are all EXPECT, which do not return early, so this line is reached even after a failed
    // one.
    qunsetenv("VELMORA_SHARE_DIR");
}
