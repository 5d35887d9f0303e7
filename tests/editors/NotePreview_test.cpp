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

// With a timer for the pause: the note-offs of sounding notes go out at
// once, the note-on only when the pause is over, and the caller never waits.
TEST(NotePreview, ThePauseBeforeANoteOnIsATimer)
{
    QStringList sent;
    std::vector<std::function<void()>> timers;
    std::vector<int> pauses;
    auto send = [&](int strip, uint8_t kind, uint8_t note, uint8_t v) {
        sent << QString("%1 %2 %3 %4").arg(strip).arg(kind, 0, 16).arg(note).arg(v);
        return true;
    };
    auto schedule = [&](int ms, std::function<void()> then) {
        pauses.push_back(ms);
        timers.push_back(std::move(then));
    };
    auto fire = [&] {
        ASSERT_FALSE(timers.empty());
        std::function<void()> t = std::move(timers.front());
        timers.erase(timers.begin());
        t();
    };
    {
        TNotePreview preview(send, schedule);
        preview.NoteOn({0, 60, 99});  // nothing sounding: no pause
        EXPECT_EQ(sent, QStringList{"0 90 60 99"});
        EXPECT_TRUE(timers.empty());

        sent.clear();
        preview.NoteOn({2, 62, 80});
        EXPECT_EQ(sent, QStringList{"0 80 60 64"});
        EXPECT_TRUE(preview.Waiting());
        // the key is let go before the pause is over: the note still comes, then goes
        preview.NoteOff({2, 62, 0});
        EXPECT_EQ(sent, QStringList{"0 80 60 64"});
        fire();
        EXPECT_EQ(sent, (QStringList{"0 80 60 64", "2 90 62 80", "2 80 62 64"}));
        EXPECT_FALSE(preview.Sounding(62));
        EXPECT_EQ(pauses, std::vector<int>{TNotePreview::kOffPauseMs});

        // arrowing faster than the pause: a note-on overtaken before it went out never sounds
        sent.clear();
        preview.NoteOn({0, 64, 90});
        preview.NoteOn({0, 65, 90});
        preview.NoteOn({0, 67, 90});
        EXPECT_EQ(sent, (QStringList{"0 90 64 90", "0 80 64 64"}));
        fire();
        EXPECT_EQ(sent, (QStringList{"0 90 64 90", "0 80 64 64", "0 90 67 90"}));
        EXPECT_TRUE(preview.Sounding(67));
        EXPECT_FALSE(preview.Sounding(65));
        EXPECT_FALSE(preview.Waiting());

        // closing the window silences at once and forgets what waits
        sent.clear();
        preview.NoteOn({0, 72, 90});
        preview.AllOff();
        EXPECT_EQ(sent, QStringList{"0 80 67 64"});
        fire();  // the stale timer does nothing
        EXPECT_EQ(sent, QStringList{"0 80 67 64"});
        EXPECT_FALSE(preview.Sounding(72));

        preview.NoteOn({0, 74, 90});
        preview.NoteOn({0, 76, 90});  // waits behind a pause as the preview goes
    }
    sent.clear();
    fire();  // the timer of a preview that is gone touches nothing
    EXPECT_TRUE(sent.isEmpty());
}
