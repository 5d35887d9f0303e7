// The key editor's status texts: the pointer's key and position, the focused
// note's length or end, the focused lane event's value.
#include "core/NotePairing.h"
#include "core/SongBuilder.h"
#include "core/TempoMap.h"
#include "editors/keyedit/KeyEditStatus.h"

#include <gtest/gtest.h>

using namespace vlx;
using namespace songbuilder;

namespace {

// 4/4 at 480 ticks per quarter; one note E3 from bar 2 beat 2 for a beat.
struct StatusSong {
    Song s;
    // All three point to events of track 1 in s, so the case tables that use them need the
    // StatusSong to stay alive while they run.
    PtrMidiEvent note = nullptr, unpaired = nullptr, volume = nullptr;
    StatusSong()
    {
        initSong(s, 480, 40 * 1920, 2);
        addMeter(s, 0, 0, 4, 2);
        s.MidiFileFormat = 1;
        // Bars are 4 * 480 = 1920 ticks long, so tick 2400 is 1920 + 480: bar 2, beat 2, tick 0.
        note = addChannel(s, 1, 0x90, 64, 100, 2400);
        addChannel(s, 1, 0x80, 64, 0, 2880);
        // Key 50 gets no note-off at all, so the pairing below finds no end for it.
        unpaired = addChannel(s, 1, 0x90, 50, 100, 3000);
        volume = addChannel(s, 1, 0xB0, 7, 77, 100);
        ReloadTempoTimeSign(s);
        SetTimeZones(s);
        SetTimePositions(s);
        // Pairing walks the track's list, so it has to follow the last addChannel; without it the
        // E3 would have no end either and would count as no focused note.
        SetNoteOnOffPointers(s.MidiTrack[1].TrkFirstEvent);
    }
};

}  // namespace

TEST(KeyEditStatus, PointerOverTheNotesAndTheLane)
{
    StatusSong f;
    struct Case {
        const char* what;
        bool inLane;
        // -1 stands for a pointer that is over no key row.
        int key;
        bool focused, showLength, germanNames;
        const char *note, *idx, *pos, *velo;
    };
    // Key 64 is E3, so 70, six semitones up, is A#3, which German naming calls B.
    const Case cases[] = {
        {"a key row, no note", false, 70, false, true, false, "A#3", "(70)", "Pos 002.02.005", "-"},
        {"German key names", false, 70, false, true, true, "B3", "(70)", "Pos 002.02.005", "-"},
        {"no key row there", false, -1, false, true, false, "-", "(-)", "Pos 002.02.005", "-"},
        {"a focused note gives its start", false, 64, true, true, false, "E3", "(64)", "Pos 002.02.000", "-"},
        {"its start as On with two blanks", false, 64, true, false, false, "E3", "(64)", "On  002.02.000", "-"},
        {"the lane: its value, no key", true, 70, false, true, false, "-", "(-)", "Pos 002.02.005", "99"},
    };
    for (const Case& c : cases) {
        // The bar counts from 1 but the beat from 0: 2, 1, 5 reads 002.02.005. A focused note's
        // own start replaces that position, and the 99 shows only in the lane.
        const PointerStatusTexts t = PointerStatus(f.s, c.inLane, c.key, c.focused ? f.note : nullptr, c.showLength,
                                                   c.germanNames, 2, 1, 5, 99);
        EXPECT_EQ(t.Note, QString::fromUtf8(c.note)) << c.what;
        EXPECT_EQ(t.NoteIdx, QString::fromUtf8(c.idx)) << c.what;
        EXPECT_EQ(t.Position, QString::fromUtf8(c.pos)) << c.what;
        EXPECT_EQ(t.VeloVal, QString::fromUtf8(c.velo)) << c.what;
    }
    // The pointer's position is padded like every position text: bar 12, beat 4, tick 479.
    EXPECT_EQ(PointerStatus(f.s, false, 60, nullptr, true, false, 12, 3, 479, 0).Position, QStringLiteral("Pos 012.04.479"));
}

TEST(KeyEditStatus, FocusedNoteAndLaneEvent)
{
    StatusSong f;
    struct Case {
        const char* what;
        PtrMidiEvent on;
        bool showLength, german;
        const char *note, *idx, *focused;
    };
    // The note runs from 2400 to 2880, hence 480 ticks; its end is 1920 + 2 * 480, the start of
    // beat 3. Without a usable note the placeholder still depends on showLength.
    const Case cases[] = {
        {"its length", f.note, true, false, "E3", "(64)", "Length 480 Ticks"},
        {"its length in German", f.note, true, true, "E3", "(64)", "Länge 480 Ticks"},
        {"its end", f.note, false, false, "E3", "(64)", "Off 002.03.000"},
        {"no focused note", nullptr, true, false, "-", "(-)", "..."},
        {"no focused note, ends shown", nullptr, false, false, "-", "(-)", "---"},
        {"a note without its end counts as none", f.unpaired, true, false, "-", "(-)", "..."},
    };
    for (const Case& c : cases) {
        const FocusedNoteTexts t = FocusedNoteStatus(f.s, c.on, c.showLength, c.german, false);
        EXPECT_EQ(t.Note, QString::fromUtf8(c.note)) << c.what;
        EXPECT_EQ(t.NoteIdx, QString::fromUtf8(c.idx)) << c.what;
        // The umlaut in the German text takes two bytes in UTF-8, so the expected text must be
        // decoded as such.
        EXPECT_EQ(t.Focused, QString::fromUtf8(c.focused)) << c.what;
    }
    // The text shows the controller event's second data byte, 77, not its controller number 7.
    EXPECT_EQ(FocusedCtrlStatus(f.volume, false), QStringLiteral("Value 77"));
    EXPECT_EQ(FocusedCtrlStatus(f.volume, true), QStringLiteral("Wert 77"));
    EXPECT_EQ(FocusedCtrlStatus(nullptr, false), QStringLiteral("..."));
}
