// The drum editors' edits heard through a JACK port: a value kept while
// stopped goes out first at the start, a change while playing at once, a
// note solo silences the kit's other notes, a remapped note plays as its
// target. (scripts/test starts a JACK server with the dummy driver; without
// one the test is skipped.)
#include "core/MidiFileReader.h"
#include "core/SongDocument.h"
#include "editors/drums/DrumBlock.h"
#include "editors/drums/DrumEditing.h"
#include "platform/midi/MidiInput.h"
#include "playback/LiveOutput.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "support/JackPorts.h"
#include "support/JackTestUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>
#include <map>
#include <thread>

using namespace vlx;
using namespace testutil;

namespace {

constexpr int kNotes = 80;
constexpr int kNoteMs = 250;

// The note-ons after an edit made at song time `editMs`, the note number of
// each counted only once the note's own time is a whole note step past the
// edit (the player may have been sending the one before while the edit was
// made). Waits until a note-on of `waitNote` that late has come.
std::map<int, int> noteOnsAfter(TMidiInput& in, int editMs, int waitNote)
{
    const int firstLate = editMs / kNoteMs + 2;
    std::map<int, int> count;
    playertest::waitFor(
        [&] {
            for (const TMyMidiEvent& m : in.Drain())
                if (m.MidiMessage == 0x99 && m.Data2 > 0 && m.Data2 - 1 >= firstLate) ++count[m.Data1];
            return count[waitNote] >= 2;
        },
        10000);
    return count;
}

QString hex(const TMyMidiEvent& m)
{
    return QStringLiteral("%1 %2 %3")
        .arg(m.MidiMessage, 2, 16, QChar('0'))
        .arg(m.Data1, 2, 16, QChar('0'))
        .arg(m.Data2, 2, 16, QChar('0'))
        .toUpper();
}

}  // namespace

TEST(DrumEditingJack, PendingValueLiveValueNoteSoloAndRemap)
{
    VLX_REQUIRE_JACK();
    TMidiInput in{TMidiApi::Jack, jacktest::clientName("vlxdrum", "in")};
    ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in"))) << in.LastError().toStdString();
    SongDocument doc;
    Song& song = doc.song();
    std::vector<TMidiRouting> routes;
    TMidiPlayer player(song, routes, std::make_unique<jacktest::JackPortSystem>(QStringLiteral("vlxdrum")));
    ASSERT_TRUE(jacktest::RouteToPort(player, routes, in.Name(), QStringLiteral("XG Soundset"), 19))
        << "the test's input is not among the output ports";
    player.Pause = [](int) {};
    player.Attach(doc);
    player.DrumParts[0].DrumMidiChannel = 9;  // as the load sets it up
    player.Options.GrabMidiDriver = false;     // stopped, nothing goes out

    // Notes 36 and 38 on channel 10 every 250 ms for twenty seconds; note 38
    // has a level in the song's drum block. Each note's velocity is its
    // number plus one, so a note that was already on its way to the port
    // before an edit can be told from one the player sent after it, however
    // late the port delivers.
    QByteArray t;
    for (int i = 0; i < kNotes; ++i) {
        const int n = i % 2 ? 38 : 36;
        t += ev(i ? 72 : 0, {0x99, n, i + 1}) + ev(24, {0x89, n, 0});
    }
    DecodeState st;
    QString error;
    ASSERT_TRUE(ReadMidiData(header(1, 2, 192) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) +
                                 chunk(t + eot()),
                             song, {}, st, &error));
    for (int n : {36, 38}) {
        song.MidiData[9].DrumArray[size_t(n)].Active = true;
        song.MidiData[9].DrumArray[size_t(n)].MeanVelocity = 90;
    }
    song.MidiData[9].DrumArray[38].Level = 100;
    player.SongLength = playertest::finishSong(song);
    RewriteDrumBlock(doc, 9, 1);

    DrumPartRef part{doc};
    part.Strip = 9;
    part.Track = 1;
    std::array<uint8_t, 16> routeIndex{};
    TLiveOutput live(doc, routes, routeIndex);
    live.SetPlayer(&player);
    part.Out = DrumLiveOutput(live);

    // Stopped: the level waits and is the first thing the start sends.
    ASSERT_TRUE(DrumSliderChange(part, 38, DrumColumn::Level, 90));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    QStringList early;
    for (const TMyMidiEvent& m : in.Drain()) early << hex(m);
    EXPECT_FALSE(early.join(' ').contains("B9 63 1A")) << early.join(", ").toStdString();
    player.Play();
    QList<TMyMidiEvent> got;
    // Only the NRPN messages: a start may send its resets first.
    auto nrpns = [](const QList<TMyMidiEvent>& all) {
        QStringList out;
        for (const TMyMidiEvent& m : all)
            if (m.MidiMessage == 0xB9 && (m.Data1 == 99 || m.Data1 == 98 || m.Data1 == 6)) out << hex(m);
        return out;
    };
    playertest::waitFor([&] { return nrpns(got += in.Drain()).size() >= 3; }, 10000);
    ASSERT_GE(nrpns(got).size(), 3);
    EXPECT_EQ(nrpns(got).mid(0, 3).join(' '), "B9 63 1A B9 62 26 B9 06 5A");

    // Playing: a change goes out at once.
    got.clear();
    ASSERT_TRUE(DrumSliderChange(part, 38, DrumColumn::Level, 70));
    QStringList sent;
    playertest::waitFor(
        [&] {
            for (const TMyMidiEvent& m : in.Drain()) sent << hex(m);
            return sent.join(' ').contains("B9 06 46");
        },
        10000);
    EXPECT_TRUE(sent.join(' ').contains("B9 63 1A B9 62 26 B9 06 46")) << sent.join(", ").toStdString();

    // Note solo on 36: note 38 is no longer heard.
    bool solo = false;
    DrumNoteSolo(song, 9, 36, solo);
    std::map<int, int> soloed = noteOnsAfter(in, player.PlayPosition(), 36);
    EXPECT_GE(soloed[36], 2);
    EXPECT_EQ(soloed[38], 0);
    DrumNoteSolo(song, 9, 36, solo);
    EXPECT_FALSE(solo);

    // Remapped: note 38 sounds as 40.
    DrumRemapNote(part, 38, 40);
    std::map<int, int> remapped = noteOnsAfter(in, player.PlayPosition(), 40);
    EXPECT_GE(remapped[40], 2);
    EXPECT_EQ(remapped[38], 0);
    player.Stop();
    player.Detach();
}
