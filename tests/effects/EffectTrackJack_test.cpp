// The PSR-S950 effect track heard through a JACK port: the active templates
// follow the track's XG System On on the main output in track order, the
// inactive ones never go out; a seek skips what lies before it without
// sending it, a stop at rest takes the track back to its first event; a
// wavetable main output gets none of it. (scripts/test starts a JACK server
// with the dummy driver; without one the test is skipped.)
#include "core/MidiFileReader.h"
#include "effects/SongEffectImport.h"
#include "platform/midi/MidiInput.h"
#include "playback/MidiPlayer.h"
#include "playback/PlayerTestUtil.h"
#include "support/JackPorts.h"
#include "support/JackTestUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>
#include <thread>

using namespace vlx;
using namespace testutil;

namespace {

QStringList sysexOf(const QList<TMyMidiEvent>& got)
{
    QStringList out;
    for (const TMyMidiEvent& m : got)
        if (!m.Sysex.isEmpty()) out << QString::fromLatin1(m.Sysex.toHex().toUpper());
    return out;
}

}  // namespace

TEST(EffectTrackJack, ActiveTemplatesFollowTheResetOnTheMainOutput)
{
    VLX_REQUIRE_JACK();
    TMidiInput in{TMidiApi::Jack, jacktest::clientName("vlxfx", "in")};
    ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in"))) << in.LastError().toStdString();
    SongDocument doc;
    Song& song = doc.song();
    std::vector<TMidiRouting> routes;
    TMidiPlayer player(song, routes, std::make_unique<jacktest::JackPortSystem>(QStringLiteral("vlxfx")));
    ASSERT_TRUE(jacktest::RouteToPort(player, routes, in.Name(), QStringLiteral("PSR-S950"), 70));
    player.Pause = [](int) {};
    player.Attach(doc);
    player.Options.GrabMidiDriver = false;

    EffectState effects;
    ReferenceRegistration links(doc, [&](const EventPointerVisitor& fn) { effects.forEachEventPointer(fn); });
    SongEffectImport import(doc, effects);

    // 120 bpm at 480 ticks: one note a second for three seconds.
    QByteArray t;
    for (int i = 0; i < 3; ++i) t += ev(i ? 240 : 0, {0x90, 60, 90}) + ev(240, {0x80, 60, 0});
    DecodeState st;
    QString error;
    ASSERT_TRUE(ReadMidiData(header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t + eot()),
                             song, {}, st, &error));
    player.SongLength = playertest::finishSong(song);
    RebuildEffectTrack(import, EffectModelId::PSRS950);
    ModelEffectRecords& r = effects.of(EffectModelId::PSRS950);
    const int code = doc.effectTrackModel();
    WriteTemplate(doc, {code, EffectBlockId::Reverb}, r.Reverb.ReverbReturn, hexText("43104C02010C22F7"), true);    // tick 166
    WriteTemplate(doc, {code, EffectBlockId::Chorus}, r.Chorus.FxType, hexText("43104C0201204211F7"), true);         // tick 170
    WriteTemplate(doc, {code, EffectBlockId::MultiPart}, r.MultiPart[15].EQBassFreq, hexText("43104C080F7610F7"), true);  // tick 524
    TMyTrack* fx = doc.effectTrack();
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(player.EffectTrack.load(), fx);
    EXPECT_EQ(r.MultiPart[15].EQBassFreq->TimePosition, 546);

    const QStringList expected = {"F043104C00007E00F7", "F043104C02010C22F7", "F043104C0201204211F7",
                                  "F043104C080F7610F7"};
    player.Play();
    QList<TMyMidiEvent> got;
    playertest::waitFor([&] { return sysexOf(got += in.Drain()).size() >= 4; }, 5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    got += in.Drain();
    EXPECT_EQ(sysexOf(got), expected);
    player.Stop();   // paused where it is
    player.Stop();   // at rest: back to the start
    EXPECT_EQ(fx->TrkPlayEvent, fx->TrkFirstEvent);

    // A seek past the first templates: only what lies after it goes out.
    player.MoveToTimePosition(300);
    ASSERT_NE(fx->TrkPlayEvent, nullptr);
    EXPECT_GE(fx->TrkPlayEvent->TimePosition, 300);
    EXPECT_LT(fx->TrkPlayEvent->PrevEvent->TimePosition, 300);
    in.Drain();
    got.clear();
    player.Play();
    playertest::waitFor([&] { return !sysexOf(got += in.Drain()).isEmpty(); }, 5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    got += in.Drain();
    EXPECT_EQ(sysexOf(got), QStringList{"F043104C080F7610F7"});
    player.Stop();
    player.Stop();

    // A wavetable main output: the effect track is not played.
    routes[0].MSWavetable = true;
    in.Drain();
    got.clear();
    player.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    got += in.Drain();
    player.Stop();
    EXPECT_TRUE(sysexOf(got).isEmpty()) << sysexOf(got).join(", ").toStdString();
    player.Detach();
}
