// The Motif effect tracks on the road of a load: the insertion-switch message
// moves into the track and its link follows it, the part insertions reach the
// rack's state that the sound window and the writers read, no link is left
// into a track that went, and the resets reach the windows that exist.
#include "app/SongIO.h"
#include "effects/SongEffectImport.h"

#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace vlx;
using testutil::hexText;

// Named: the test binaries are built in unity batches.
namespace motif_song_import_test {

namespace {

// A format-1 song at 480 ticks: a conductor track and a piano track whose
// head carries `effects`, a note, end at two bars.
QByteArray songWith(const std::vector<QByteArray>& effects)
{
    QByteArray t0 = testutil::meta(0, 0x58, testutil::bytes({4, 2, 24, 8})) + testutil::eot(3840);
    QByteArray t1;
    for (const QByteArray& m : effects) t1 += testutil::sysex(0, m);
    t1 += testutil::ev(0, {0xC0, 0}) + testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) +
          testutil::eot(3360);
    return testutil::header(1, 2, 480) + testutil::chunk(t0) + testutil::chunk(t1);
}

QString writeSong(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

std::set<PtrMidiEvent> eventsOf(const TMyTrack* t)
{
    std::set<PtrMidiEvent> s;
    for (PtrMidiEvent e = t ? t->TrkFirstEvent : nullptr; e; e = e->NextEvent) s.insert(e);
    return s;
}

// Every non-null link of the model's records and rack names an event of `track`; how many.
int linksInto(EffectState& st, EffectModelId id, const std::set<PtrMidiEvent>& track)
{
    int n = 0;
    auto check = [&](PtrMidiEvent& p) {
        if (!p) return;
        ++n;
        EXPECT_TRUE(track.count(p)) << "a link outside the live track";
    };
    st.of(id).forEachEventPointer(check);
    if (MotifInsertState* rack = st.motifRack(id)) ForEachMotifInsertPointer(rack->Inserts, check);
    return n;
}

SettingsValues motifOn()
{
    SettingsValues s;
    s.MotifDSPsEnabled = true;
    return s;
}

}  // namespace

TEST(MotifSongImport, SwitchMessageAndInsertionsFollowTheLiveTrack)
{
    QTemporaryDir dir;
    const QString a = writeSong(dir, "a.mid",
                                songWith({hexText("43107F120D000005F7"), hexText("43107F124003000203F7"),
                                          hexText("43107F1236004D0000037FF7")}));
    const QString b = writeSong(dir, "b.mid", songWith({}));
    HeadlessSong h(69, motifOn());
    ASSERT_TRUE(h.open(a));
    const TMyTrack* fx = h.doc.effectTrack();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->TrkEventCounter, 817);
    const std::set<PtrMidiEvent> trackA = eventsOf(fx);
    // The song's own switch message is in the track at tick 100; the song keeps an empty text event.
    ASSERT_NE(h.Bindings.MotifSysex, nullptr);
    EXPECT_TRUE(trackA.count(h.Bindings.MotifSysex));
    EXPECT_EQ(h.Bindings.MotifSysex->Position, 100);
    EXPECT_EQ(h.Bindings.MotifSysex->Meta.toHex().toUpper(), "43107F1236004D0000037FF7");
    int emptyTexts = 0, switchesInSong = 0;
    for (PtrMidiEvent e = h.song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent) {
        emptyTexts += e->Command == 0xFF && e->MType == 1 && e->DLength == 0 && e->Meta.isEmpty();
        switchesInSong += e->Command == 0xF0 && e->Meta.startsWith(hexText("43107F1236004D")) && e->DLength > 0;
    }
    EXPECT_EQ(emptyTexts, 1);
    EXPECT_EQ(switchesInSong, 0);
    // Part 5's select and insertion A type, where the writers and the sound window read them.
    const TMotifInsertArray& rack = h.EffectRecords.MotifXF.Inserts;
    ASSERT_NE(rack[10].DSPData.FxType, nullptr);
    EXPECT_EQ(rack[10].DSPData.FxType->Meta.toHex().toUpper(), "43107F124003000203F7");
    EXPECT_EQ(rack[10].DSPData.FxType->DLength, 10);
    EXPECT_EQ(rack[10].PartSetControl->DLength, 9);
    EXPECT_EQ(h.doc.writerEffects().SourceTrkNb, 1);
    // Every template once from the records, the part insertions once more from the rack.
    EXPECT_EQ(linksInto(h.EffectRecords, EffectModelId::MotifXF, trackA), 813 + 608);

    // The next song: nothing links into the first one's track.
    ASSERT_TRUE(h.open(b));
    const std::set<PtrMidiEvent> trackB = eventsOf(h.doc.effectTrack());
    EXPECT_EQ(linksInto(h.EffectRecords, EffectModelId::MotifXF, trackB), 813 + 608);
    ASSERT_NE(h.Bindings.MotifSysex, nullptr);
    EXPECT_TRUE(trackB.count(h.Bindings.MotifSysex));
    // The pass inserted the switch message (parts 1 to 8 on); it went into the track too.
    EXPECT_EQ(h.Bindings.MotifSysex->Meta.toHex().toUpper(), "43107F1236004D0000017FF7");

    // The track goes: every link with it, the switch message's too.
    h.doc.clearEffectTrack();
    EXPECT_EQ(linksInto(h.EffectRecords, EffectModelId::MotifXF, {}), 0);
    EXPECT_EQ(h.Bindings.MotifSysex, nullptr);
}

TEST(MotifSongImport, WithoutMotifEffectsTheSongKeepsItsMessagesAndGetsGMOn)
{
    QTemporaryDir dir;
    const QString a = writeSong(dir, "a.mid", songWith({hexText("43107F003602000501F7")}));
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        SettingsValues s;
        s.MotifDSPsEnabled = on;
        HeadlessSong h(26, s);
        ASSERT_TRUE(h.open(a));
        EXPECT_EQ(h.doc.effectTrack() != nullptr, on);
        int gmOn = 0, chorusOn = 0;
        for (const TMyTrack& t : h.song.MidiTrack)
            for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) {
                gmOn += e->Command == 0xF0 && e->Meta == hexText("7E7F0901F7") && e->DLength > 0;
                chorusOn += e->Command == 0xF0 && e->Meta == hexText("43107F003602000501F7") && e->DLength > 0;
            }
        // With Motif effects the track carries the GM On and the chorus type.
        EXPECT_EQ(gmOn, on ? 0 : 1);
        EXPECT_EQ(chorusOn, on ? 0 : 1);
        if (on) {
            EXPECT_EQ(h.EffectRecords.of(EffectModelId::MotifES).Motif.Chorus.FxType->DLength, 10);
            EXPECT_EQ(h.doc.writerEffects().SourceTrkNb, 1);
        }
    }
}

}  // namespace motif_song_import_test
