// The key editor edits notes ahead of the playing player, which sends the
// song into a JACK port of the test (scripts/test starts a JACK server with
// the dummy driver; without one the test is skipped): the notes arrive as
// edited.
#include "core/MidiFileReader.h"
#include "core/NotePairing.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "editors/keyedit/KeyEditSession.h"
#include "platform/midi/MidiInput.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "support/JackPorts.h"
#include "support/JackTestUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <map>

using namespace vlx;
using namespace testutil;

// While the song plays, notes the player has not reached yet are transposed,
// one is moved later and one is inserted: each sounds as edited, every
// note-on gets its note-off, and the player never reaches a freed event (the
// sanitizers watch).
TEST(KeyEditorJack, NotesEditedAheadOfThePlayerSoundAsEdited)
{
    VLX_REQUIRE_JACK();
    TMidiInput in{TMidiApi::Jack, jacktest::clientName("vlxkey", "in")};
    ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in"))) << in.LastError().toStdString();
    SongDocument doc;
    Song& song = doc.song();
    std::vector<TMidiRouting> routes;
    TMidiPlayer player(song, routes, std::make_unique<jacktest::JackPortSystem>(QStringLiteral("vlxkey")));
    ASSERT_TRUE(jacktest::RouteToPort(player, routes, in.Name(), QStringLiteral("GM Soundset")))
        << "the test's input is not among the output ports";
    player.Pause = [](int) {};
    player.Attach(doc);

    // Key 60 every 48 ticks (125 ms at 120 quarters a minute), 24 ticks long, for 7.5 seconds.
    QByteArray t;
    for (int i = 0; i < 60; ++i) t += ev(i ? 24 : 0, {0x90, 60, 90}) + ev(24, {0x80, 60, 0});
    DecodeState st;
    QString error;
    ASSERT_TRUE(ReadMidiData(header(1, 2, 192) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) +
                                 chunk(t + eot()),
                             song, {}, st, &error))
        << error.toStdString();
    SetNoteOnOffPointers(song.MidiTrack[1].TrkFirstEvent);  // as opening a song pairs them
    player.SongLength = playertest::finishSong(song);
    KeyEditSession session(doc);
    session.Open(1);

    std::map<int, int> ons, offs;
    auto drain = [&] {
        for (const TMyMidiEvent& m : in.Drain()) {
            const int kind = m.MidiMessage & 0xF0;
            if (kind == 0x90 && m.Data2 > 0) ++ons[m.Data1];
            else if (kind == 0x80 || kind == 0x90) ++offs[m.Data1];
        }
        int n = 0;
        for (const auto& [key, count] : ons) n += count;
        return n;
    };
    player.Play();
    ASSERT_TRUE(playertest::waitFor([&] { return drain() >= 3; }, 8000)) << "nothing played";

    // The eight notes from two seconds ahead of the player on go a fifth up.
    const int32_t now = TickAtTime(*song.TimeZone, player.TimePosition.load());
    const int32_t from = (now / 48 + 16) * 48;
    ASSERT_LT(from, 44 * 48) << "the player ran too far ahead";
    std::vector<PtrMidiEvent> ahead;
    PtrMidiEvent later = nullptr;
    for (PtrMidiEvent e = song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent) {
        if (!IsNoteOnEvent(*e)) continue;
        if (e->Position >= from && e->Position < from + 8 * 48) ahead.push_back(e);
        if (e->Position == from + 12 * 48) later = e;
    }
    ASSERT_EQ(ahead.size(), 8u);
    ASSERT_NE(later, nullptr);
    for (PtrMidiEvent e : ahead) session.SelectNote(e, true);
    session.ExtendedSelection = true;  // selected over the track, as the selection commands do
    EXPECT_EQ(session.TransposeSelected({}, 7), 8);
    // One more, later still, goes to key 72 and a quarter later; and a new
    // note is drawn between them.
    EXPECT_TRUE(session.NoteMoved(later, 72, later->Position + 192));
    EXPECT_NE(session.NoteInserted(from + 10 * 48 + 12, 48, false, 3), nullptr);
    EXPECT_EQ(player.State.load(), stPlaying) << "the edits stopped playback";

    // Until the song's end, however slowly a busy machine plays.
    playertest::waitFor([&] { return drain() >= 61 && player.State.load() != stPlaying; }, 30000);
    player.Stop();
    drain();
    EXPECT_EQ(ons[67], 8);
    EXPECT_EQ(ons[72], 1);
    EXPECT_EQ(ons[48], 1);
    EXPECT_EQ(ons[60], 60 - 9);
    // Every note that sounded ended: the transposed ones on their new keys.
    for (const auto& [key, count] : ons) EXPECT_GE(offs[key], count) << "key " << key;
    player.Detach();
}
