// The Tyros effect tracks through a whole song load: the microphone sends of
// one song never reach the next one, the master EQ links go with the setting,
// and a load leaves every record link inside the live track.
#include "app/SongIO.h"
#include "effects/EffectImporter.h"
#include "effects/SongEffectImport.h"

#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace vlx;
using testutil::hexText;

namespace {

// A format-1 song of two tracks at 480 ticks whose second track's head carries `effects`.
QByteArray tySongWith(const std::vector<QByteArray>& effects)
{
    QByteArray t0 = testutil::meta(0, 0x58, testutil::bytes({4, 2, 24, 8})) + testutil::eot(3840);
    QByteArray t1;
    for (const QByteArray& m : effects) t1 += testutil::sysex(0, m);
    t1 += testutil::ev(0, {0xC0, 0}) + testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) +
          testutil::eot(3360);
    return testutil::header(1, 2, 480) + testutil::chunk(t0) + testutil::chunk(t1);
}

QString tyWrite(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Every non-null link of the model's records names an event of the document's effect track.
int tyLinksInto(HeadlessSong& h, EffectModelId id)
{
    std::set<PtrMidiEvent> track;
    for (PtrMidiEvent e = h.doc.effectTrack() ? h.doc.effectTrack()->TrkFirstEvent : nullptr; e; e = e->NextEvent)
        track.insert(e);
    int n = 0;
    h.EffectRecords.of(id).forEachEventPointer([&](PtrMidiEvent& p) {
        if (!p) return;
        ++n;
        EXPECT_TRUE(track.count(p)) << "a link outside the live track";
    });
    return n;
}

}  // namespace

// Song A sets the microphone sends, song B does not: B's load copies are
// empty, and B's send templates and saved song hold the sends its editor
// shows, none of A's.
TEST(TyrosSongImport, MicrophoneSendsOfOneSongNeverReachTheNext)
{
    QTemporaryDir dir;
    const QByteArray chorusSend = hexText("43104C10001240F7"), reverbSend = hexText("43104C10001311F7");
    const QString a = tyWrite(dir, "A.mid", tySongWith({chorusSend, reverbSend, hexText("43104C0400000D00F7")}));
    const QString b = tyWrite(dir, "B.mid", tySongWith({hexText("43104C0201204211F7")}));
    for (const auto& [code, id] : {std::pair{62, EffectModelId::Tyros4}, std::pair{74, EffectModelId::Tyros5}}) {
        SCOPED_TRACE(code);
        SettingsValues s;
        s.YamahaVocalHarmony = true;
        HeadlessSong h(code, s);
        ASSERT_TRUE(h.open(a)) << h.Loaded.Message.toStdString();
        const ModelEffectRecords& rec = h.EffectRecords.of(id);
        VocalLoadCopies& loads = h.EffectRecords.loadsOf(id);
        ASSERT_NE(rec.Microphone.ChorusSend, nullptr);
        EXPECT_EQ(rec.Microphone.ChorusSend->Meta, chorusSend);
        EXPECT_EQ(rec.Microphone.ChorusSend->DLength, 8);
        EXPECT_EQ(rec.Microphone.ReverbSend->Meta, reverbSend);
        EXPECT_EQ(loads.Load.Microphone.ChorusSend->Meta, chorusSend);
        const PtrMidiEvent copy = loads.Load.Microphone.ChorusSend;
        QByteArray saved;
        ASSERT_TRUE(h.encode(1, dir.filePath("A-out.mid"), saved).ok());
        EXPECT_TRUE(saved.contains(chorusSend));

        ASSERT_TRUE(h.open(b)) << h.Loaded.Message.toStdString();
        // The same copies, emptied by the build.
        EXPECT_EQ(loads.Load.Microphone.ChorusSend, copy);
        EXPECT_EQ(loads.Load.Microphone.ChorusSend->DLength, 0);
        EXPECT_EQ(loads.Load.Microphone.ReverbSend->DLength, 0);
        // The sends the editor writes for B's "Standard Trio" (chorus 0,
        // reverb 18), on as its handlers leave them; none of A's.
        EXPECT_EQ(rec.Microphone.ChorusSend->Meta, hexText("43104C10001200F7"));
        EXPECT_EQ(rec.Microphone.ReverbSend->Meta, hexText("43104C10001312F7"));
        EXPECT_EQ(rec.Microphone.ChorusSend->DLength, 8);
        EXPECT_EQ(rec.Microphone.ReverbSend->DLength, 8);
        // Loading B again carries nothing of A's back either.
        CarryLoadCopiesIntoTemplates(*EffectDescriptor(code), h.EffectRecords.of(id), loads);
        EXPECT_EQ(rec.Microphone.ChorusSend->Meta, hexText("43104C10001200F7"));
        ASSERT_TRUE(h.encode(1, dir.filePath("B-out.mid"), saved).ok());
        EXPECT_FALSE(saved.contains(chorusSend));
        EXPECT_FALSE(saved.contains(reverbSend));
        EXPECT_TRUE(saved.contains(hexText("43104C10001312F7")));
        EXPECT_TRUE(saved.contains(hexText("43104C0201204211F7")));
        EXPECT_EQ(tyLinksInto(h, id), 365);   // every template of a track without the master EQ
    }
}

// Tyros 3, 4 and 5: the master EQ links exist only after a build with the
// master EQ; a build without it leaves them null, never naming a freed event.
TEST(TyrosSongImport, MasterEqLinksGoWithTheSetting)
{
    QTemporaryDir dir;
    const QByteArray eqType = hexText("43104C02400001F7");
    const QString a = tyWrite(dir, "E.mid", tySongWith({eqType, hexText("43104C0201000300F7")}));
    const struct {
        int code;
        EffectModelId id;
        int withEq, without;
    } models[] = {{54, EffectModelId::Tyros3, 306, 288},
                  {62, EffectModelId::Tyros4, 386, 368},
                  {74, EffectModelId::Tyros5, 386, 368}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.code);
        SettingsValues s;
        s.YamahaMasterEQ = true;
        HeadlessSong h(m.code, s);
        ASSERT_TRUE(h.open(a)) << h.Loaded.Message.toStdString();
        const ModelEffectRecords& rec = h.EffectRecords.of(m.id);
        EXPECT_EQ(h.doc.effectTrack()->TrkEventCounter, m.withEq);
        ASSERT_NE(rec.MasterEQ.FxType, nullptr);
        EXPECT_EQ(rec.MasterEQ.FxType->Meta, eqType);
        EXPECT_EQ(rec.MasterEQ.FxType->DLength, 8);
        EXPECT_EQ(tyLinksInto(h, m.id), m.withEq - 3);
        // Only the Tyros 3 marks the records whose type it took.
        EXPECT_EQ(rec.MasterEQ.TrackIndex, m.code == 54 ? -2 : 0);
        EXPECT_EQ(rec.Reverb.TrackIndex, m.code == 54 ? -2 : 0);
        EXPECT_EQ(h.doc.writerEffects().SourceTrkNb, 1);

        h.Effects.Options.Track.MasterEQ = false;
        ASSERT_TRUE(h.open(a)) << h.Loaded.Message.toStdString();
        EXPECT_EQ(h.doc.effectTrack()->TrkEventCounter, m.without);
        EXPECT_EQ(rec.MasterEQ.FxType, nullptr);
        for (PtrMidiEvent p : rec.MasterEQ.Parameter) EXPECT_EQ(p, nullptr);
        EXPECT_EQ(tyLinksInto(h, m.id), m.without - 3);
        // The song's master EQ message stays on without the setting.
        bool on = false;
        for (PtrMidiEvent e = h.song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
            on = on || (e->Meta == eqType && e->DLength > 0);
        EXPECT_TRUE(on);
    }
}
