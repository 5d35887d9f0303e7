// Previewing the list's note rows: what a row resolves to, and the sends.
#include "editors/ListEditFixture.h"
#include "editors/listedit/NotePreview.h"

using namespace listfix;

TEST(NotePreview, RowTextsResolve)
{
    Song song;
    song.MidiData[9].DrumPart = 1;
    struct Case {
        const char* channel;
        const char* note;
        const char* value;
        bool germanChords;
        int strip, number, velocity;  // strip -1: nothing previewed
    };
    for (const Case& c : {Case{"1", "C3", "100", false, 0, 60, 99}, Case{"16", "C3", "1", false, 15, 60, 0},
                          Case{"2", "H2", "64", true, 1, 59, 63}, Case{"2", "B2", "64", false, 1, 59, 63},
                          Case{"10", "36 Bass Drum", "90", false, 9, 36, 89}, Case{"10", "42", "200", false, 9, 42, 127},
                          Case{"1", "C3", "0", false, -1, 0, 0}, Case{"1", "C3", "x", false, -1, 0, 0},
                          Case{"-", "C3", "100", false, -1, 0, 0}, Case{"17", "C3", "100", false, -1, 0, 0},
                          Case{"1", "H2", "100", false, -1, 0, 0}, Case{"10", "Kick", "100", false, -1, 0, 0},
                          Case{"10", "128 x", "100", false, -1, 0, 0}}) {
        const QString value = c.value;
        const std::optional<PreviewNote> p = ResolvePreviewNote(song, c.channel, c.note, &value, c.germanChords);
        if (c.strip < 0) {
            EXPECT_FALSE(p) << c.channel << " " << c.note << " " << c.value;
            continue;
        }
        ASSERT_TRUE(p) << c.channel << " " << c.note << " " << c.value;
        EXPECT_EQ(p->Strip, c.strip);
        EXPECT_EQ(p->Note, c.number);
        EXPECT_EQ(p->Velocity, c.velocity);
    }
}

TEST(NotePreview, EachNoteSilencesThePrevious)
{
    QStringList sent;
    bool open = true;
    TNotePreview preview([&](int strip, uint8_t kind, uint8_t note, uint8_t v) {
        if (!open) return false;
        sent << QString("%1 %2 %3 %4").arg(strip).arg(kind, 0, 16).arg(note).arg(v);
        return true;
    });
    // arrowing down through three note rows with the key held
    preview.NoteOn({0, 60, 99});
    preview.NoteOn({0, 62, 99});
    preview.NoteOn({3, 64, 50});
    preview.NoteOff({3, 64, 0});
    EXPECT_EQ(sent, (QStringList{"0 90 60 99", "0 80 60 64", "0 90 62 99", "0 80 62 64", "3 90 64 50", "3 80 64 64"}));
    EXPECT_FALSE(preview.Sounding(64));
    // an output that takes nothing: nothing is marked, so nothing waits to be silenced
    sent.clear();
    open = false;
    preview.NoteOn({0, 60, 99});
    EXPECT_FALSE(preview.Sounding(60));
    open = true;
    preview.NoteOn({0, 61, 99});
    EXPECT_EQ(sent, QStringList{"0 90 61 99"});
}
