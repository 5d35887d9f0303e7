// A drum split heard through a JACK port: after the split the chosen notes
// arrive on their new channel and no longer on channel 10. (scripts/test
// starts a JACK server with the dummy driver; without one the test is skipped.)
#include "app/SongIO.h"
#include "core/SongDocument.h"
#include "editors/drums/DrumNames.h"
#include "editors/drums/DrumSplit.h"
#include "platform/midi/MidiInput.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "support/JackPorts.h"
#include "support/JackTestUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vlx;
using namespace testutil;

// Plays a split song into a JACK input that the test opens itself and checks on which channels the
// notes arrive. The input opens first so that the player can list it among its outputs; the song
// is then loaded, moved into the document, routed, split and only after that played. Arriving
// events collect in got, where count() looks them up by status byte and note.
TEST(DrumSplitJack, SplitNotesArriveOnTheNewChannel)
{
    VLX_REQUIRE_JACK();
    TMidiInput in{TMidiApi::Jack, jacktest::clientName("vlxsplit", "in")};
    ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in"))) << in.LastError().toStdString();

    // Notes 36 and 38 on channel 10 every 100 ms for eight seconds (XG kit).
    QByteArray drums = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0});
    for (int i = 0; i < 80; ++i) {
        const int n = i % 2 ? 38 : 36;
        // Each step is 72 + 24 = 96 ticks, half of a 192-tick quarter note, so at 500000
        // microseconds a quarter the notes start 250 ms apart, 36 and 38 in turn.
        drums += ev(i ? 72 : 0, {0x99, n, 90}) + ev(24, {0x89, n, 0});
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drums.mid"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header(1, 2, 192) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(drums + eot()));
    }
    HeadlessSong t(19);
    ASSERT_TRUE(t.open(path)) << t.Loaded.Message.toStdString();
    SongDocument doc;
    // The swap gives the document the loaded song, while t stays in use below for its names and
    // drum editors.
    doc.song().swap(t.song);
    doc.song().MidiFileLoaded = true;
    Song& song = doc.song();

    std::vector<TMidiRouting> routes;
    TMidiPlayer player(song, routes, std::make_unique<jacktest::JackPortSystem>(QStringLiteral("vlxsplit")));
    for (const TDeviceList& d : player.MidiOutDeviceList)
        if (d.Name == in.Name()) {
            TMidiRouting r;
            r.Instrument = QStringLiteral("XG Soundset");
            r.InstrumValue = 19;
            r.OutputName = d.Name;
            r.OutputDevID = uint8_t(d.DeviceID);
            routes.push_back(r);
        }
    ASSERT_EQ(routes.size(), 1u) << "the test's input is not among the output ports";
    player.RebuildOutputs();
    player.Pause = [](int) {};
    player.Attach(doc);
    player.Options.GrabMidiDriver = false;
    player.SongLength = song.MaxSongPositionTime;

    DrumToolEnv env;
    env.MainCode = 19;
    env.RouteCode = [](int) { return 19; };
    env.ReadNames = [&t](Song& s, int strip) { return ReadChannelDrumNames(s, strip, 19, t.Names, DrumNameSettings{}); };
    DrumSplitRequest req;
    // Channel 4 has the note-on status 0x93. Only note 36 is marked to move, so 38 is expected to
    // stay on 0x99.
    req.DestLine = QStringLiteral("4");
    req.Move[36] = true;
    const DrumToolResult r = DrumSplit(doc, t.Loaded.DrumEditors, req, env);
    ASSERT_TRUE(r.Changed) << r.Messages.join('\n').toStdString();

    player.Play();
    QList<TMyMidiEvent> got;
    auto count = [&got](int status, int note) {
        int n = 0;
        for (const TMyMidiEvent& m : got)
            if (m.MidiMessage == status && m.Data1 == note && m.Data2 > 0) ++n;
        return n;
    };
    // Polling ends once both notes have come three times, or after 5000 ms; the checks below then
    // show which one is missing.
    playertest::waitFor(
        [&] {
            got += in.Drain();
            return count(0x93, 36) >= 3 && count(0x99, 38) >= 3;
        },
        5000);
    player.Stop();
    player.Detach();
    EXPECT_GE(count(0x93, 36), 3);
    EXPECT_GE(count(0x99, 38), 3);
    // The zero carries weight because the notes alternate from 36 on: by the third 38, three 36s
    // have already been due.
    EXPECT_EQ(count(0x99, 36), 0);
}
