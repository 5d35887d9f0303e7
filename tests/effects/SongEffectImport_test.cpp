// The effect track on the road of a load: built aside while the new song is
// read, handed to the document when the song comes in, and never leaving a
// record link into a track that went (another song, a failed build, a load
// that was given up).
#include "app/SongIO.h"
#include "effects/SongEffectImport.h"

#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace vlx;
using testutil::hexText;

namespace {

// A format-1 song of two tracks at 480 ticks: a conductor and a piano track
// whose head carries `effects`, a note, end at two bars.
QByteArray songWith(const std::vector<QByteArray>& effects, int key = 60)
{
    QByteArray t0 = testutil::meta(0, 0x58, testutil::bytes({4, 2, 24, 8})) + testutil::eot(3840);
    QByteArray t1;
    for (const QByteArray& m : effects) t1 += testutil::sysex(0, m);
    t1 += testutil::ev(0, {0xC0, 0}) + testutil::ev(0, {0x90, key, 100}) + testutil::ev(480, {0x80, key, 0}) +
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

// Every non-null link of the model's records names an event of `track`; returns how many.
int linksInto(EffectState& st, EffectModelId id, const std::set<PtrMidiEvent>& track)
{
    int n = 0;
    st.of(id).forEachEventPointer([&](PtrMidiEvent& p) {
        if (!p) return;
        ++n;
        EXPECT_TRUE(track.count(p)) << "a link outside the live track";
    });
    return n;
}

const QByteArray kChorusReturn = hexText("43104C02012C50F7");

// A format-1 song of two tracks at 480 ticks whose piano track begins with
// vocal harmony switches (on or off), each `delta` ticks after the one before.
QByteArray switchSong(const std::vector<std::pair<int, bool>>& switches)
{
    QByteArray t0 = testutil::meta(0, 0x58, testutil::bytes({4, 2, 24, 8})) + testutil::eot(3840);
    QByteArray t1;
    for (const auto& [delta, on] : switches)
        t1 += testutil::sysex(delta, hexText(on ? "43104C04000C40F7" : "43104C04000C00F7"));
    t1 += testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(2400);
    return testutil::header(1, 2, 480) + testutil::chunk(t0) + testutil::chunk(t1);
}

}  // namespace

TEST(SongEffectImport, OpeningBAfterALeavesNoLinkIntoA)
{
    QTemporaryDir dir;
    const QString a = writeSong(dir, "A.mid", songWith({kChorusReturn}));
    const QString b = writeSong(dir, "B.mid", songWith({}, 62));
    HeadlessSong h(70);
    ASSERT_TRUE(h.open(a)) << h.Loaded.Message.toStdString();
    const TMyTrack* fx = h.doc.effectTrack();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->TrkEventCounter, 219);
    EXPECT_EQ(fx->TrkName, "PSRS950 DSP Sysexs");
    EXPECT_EQ(h.doc.effectTrackModel(), 70);
    EXPECT_EQ(h.doc.writerEffects().SourceTrkNb, -1);  // a return message starts no source track
    const std::set<PtrMidiEvent> inA = eventsOf(fx);
    EXPECT_EQ(linksInto(h.EffectRecords, EffectModelId::PSRS950, inA), 216);
    ASSERT_NE(h.EffectRecords.of(EffectModelId::PSRS950).Chorus.ChorusReturn, nullptr);
    EXPECT_EQ(h.EffectRecords.of(EffectModelId::PSRS950).Chorus.ChorusReturn->Meta, kChorusReturn);
    EXPECT_EQ(h.EffectRecords.of(EffectModelId::PSRS950).Chorus.ChorusReturn->DLength, 8);
    // The timing pass gave the track milliseconds (120 bpm, 480 ticks: 530 ticks ~ 552 ms).
    EXPECT_EQ(fx->TrkLastEvent->PrevEvent->TimePosition, 552);

    ASSERT_TRUE(h.open(b)) << h.Loaded.Message.toStdString();
    const std::set<PtrMidiEvent> inB = eventsOf(h.doc.effectTrack());
    EXPECT_EQ(linksInto(h.EffectRecords, EffectModelId::PSRS950, inB), 216);
    EXPECT_EQ(h.EffectRecords.of(EffectModelId::PSRS950).Chorus.ChorusReturn->DLength, 0);
    // Heads reset with every build; the effect sync at the end of the open
    // then puts in what the new track holds: B sets no reverb, "Hall 1".
    EXPECT_EQ(h.EffectRecords.of(EffectModelId::PSRS950).Reverb.MSB, 1);
    EXPECT_EQ(h.EffectRecords.of(EffectModelId::PSRS950).Reverb.LSB, 0);
    // Other models' records are left alone.
    int others = 0;
    h.EffectRecords.of(EffectModelId::PSRS900).forEachEventPointer([&](PtrMidiEvent& p) { others += p != nullptr; });
    EXPECT_EQ(others, 0);
}

TEST(SongEffectImport, AFailedBuildKeepsTheLoadedSongAndItsTrack)
{
    QTemporaryDir dir;
    const QString a = writeSong(dir, "A.mid", songWith({}));
    const QString b = writeSong(dir, "B.mid", songWith({kChorusReturn}, 64));
    for (bool german : {false, true}) {
        SCOPED_TRACE(german);
        SettingsValues s;
        s.GermanLanguage = german;
        HeadlessSong h(41, s);
        ASSERT_TRUE(h.open(a));
        const std::set<PtrMidiEvent> inA = eventsOf(h.doc.effectTrack());
        int made = 0;
        h.Effects.Allocator = [&](const QString& fail) {
            if (++made == 100) throw EMidiError(fail);
            return NewMidiEvent(fail);
        };
        EXPECT_FALSE(h.open(b));
        EXPECT_EQ(h.Loaded.Message, (german ? QStringLiteral("Speicherzuordnungsfehler: Bitte mehr Speicher!")
                                            : QStringLiteral("Error allocating memory!")) +
                                        QStringLiteral("\r\"") + b + u'"');
        // What was built aside: 99 linked, counted events; links only to them.
        ASSERT_NE(h.Effects.pendingTrack(), nullptr);
        EXPECT_EQ(h.Effects.pendingTrack()->TrkEventCounter, 99);
        // The loaded song, its track and the live links are as they were.
        EXPECT_EQ(eventsOf(h.doc.effectTrack()), inA);
        EXPECT_EQ(linksInto(h.EffectRecords, EffectModelId::PSRS900, inA), 216);
        EXPECT_TRUE(h.song.MidiFileName.endsWith("A.mid"));
        // The next load drops what was built aside and succeeds.
        h.Effects.Allocator = {};
        ASSERT_TRUE(h.open(b));
        EXPECT_EQ(h.Effects.pendingTrack(), nullptr);
        EXPECT_EQ(linksInto(h.EffectRecords, EffectModelId::PSRS900, eventsOf(h.doc.effectTrack())), 216);
        EXPECT_EQ(h.EffectRecords.of(EffectModelId::PSRS900).Chorus.ChorusReturn->DLength, 8);
    }
}

TEST(SongEffectImport, SettingsOffOrAnotherModelBuildNoTrack)
{
    QTemporaryDir dir;
    const QString a = writeSong(dir, "A.mid", songWith({kChorusReturn}));
    auto returnMessageOn = [](HeadlessSong& h) {
        for (PtrMidiEvent e = h.song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
            if (e->Command == 0xF0 && e->Meta == kChorusReturn) return e->DLength > 0;
        return false;
    };
    {
        SettingsValues s;
        s.YamahaDSPsEnabled = false;
        HeadlessSong h(59, s);
        ASSERT_TRUE(h.open(a));
        EXPECT_EQ(h.doc.effectTrack(), nullptr);
        EXPECT_TRUE(returnMessageOn(h));
    }
    {
        HeadlessSong h(59);
        ASSERT_TRUE(h.open(a));
        ASSERT_NE(h.doc.effectTrack(), nullptr);
        EXPECT_FALSE(returnMessageOn(h));
    }
    {
        HeadlessSong h(19);  // the XG set: no effect track
        ASSERT_TRUE(h.open(a));
        EXPECT_EQ(h.doc.effectTrack(), nullptr);
    }
}

TEST(SongEffectImport, RebuildOnTheLoadedSongRunsAsOneEdit)
{
    QTemporaryDir dir;
    HeadlessSong h(41);
    ASSERT_TRUE(h.open(writeSong(dir, "A.mid", songWith({}))));
    const std::set<PtrMidiEvent> before = eventsOf(h.doc.effectTrack());
    // A message added afterwards is taken by a rebuild; the old track's links all go.
    {
        SongEdit edit(h.doc, SongEdit::ListSurgery, {1});
        InsertEventSorted(edit.song().MidiTrack[1], NewSysexEvent(kChorusReturn, 0));
    }
    int notices = 0;
    QObject::connect(&h.doc.notifier(), &SongNotifier::tracksChanged, [&](QList<int>) { ++notices; });
    RebuildEffectTrack(h.Effects, EffectModelId::PSRS900);
    EXPECT_EQ(notices, 1);
    const std::set<PtrMidiEvent> after = eventsOf(h.doc.effectTrack());
    EXPECT_EQ(linksInto(h.EffectRecords, EffectModelId::PSRS900, after), 216);
    EXPECT_EQ(h.EffectRecords.of(EffectModelId::PSRS900).Chorus.ChorusReturn->DLength, 8);
    EXPECT_TRUE(h.doc.SongChanged);
}

TEST(SongEffectImport, TemplateWritesAreOneEditOfValues)
{
    QTemporaryDir dir;
    HeadlessSong h(70);
    ASSERT_TRUE(h.open(writeSong(dir, "A.mid", songWith({}))));
    h.doc.SongChanged = false;
    PtrMidiEvent t = h.EffectRecords.of(EffectModelId::PSRS950).Reverb.ReverbReturn;
    ASSERT_NE(t, nullptr);
    const EffectBlockRef reverb{70, EffectBlockId::Reverb};
    WriteTemplate(h.doc, reverb, t, hexText("43104C02010C22F7"), true);
    EXPECT_EQ(t->Meta, hexText("43104C02010C22F7"));
    EXPECT_EQ(t->DLength, 8);
    EXPECT_TRUE(h.doc.SongChanged);
    WriteTemplate(h.doc, reverb, t, hexText("43104C02010C22F7"), false);
    EXPECT_EQ(t->DLength, 0);
    EXPECT_EQ(t->Meta, hexText("43104C02010C22F7"));  // off keeps the bytes
    WriteTemplate(h.doc, reverb, nullptr, hexText("F7"), true);  // nothing to write: nothing happens
}

TEST(SongEffectImport, AnotherModelOrSettingsOffLeaveNoLinkIntoTheOldTrack)
{
    QTemporaryDir dir;
    const QString a = writeSong(dir, "A.mid", songWith({kChorusReturn}));
    const QString b = writeSong(dir, "B.mid", songWith({kChorusReturn}, 62));
    auto linkCount = [](HeadlessSong& h, EffectModelId id) {
        int n = 0;
        h.EffectRecords.of(id).forEachEventPointer([&](PtrMidiEvent& p) { n += p != nullptr; });
        return n;
    };
    auto touchAll = [](HeadlessSong& h) {
        // Reads every linked template: AddressSanitizer reports a link into a freed track.
        int sum = 0;
        h.EffectRecords.forEachEventPointer([&](PtrMidiEvent& p) {
            if (p) sum += p->DLength + int(p->Meta.size());
        });
        return sum;
    };
    {
        // The main output changes to another model of the family between two songs.
        HeadlessSong h(41);
        ASSERT_TRUE(h.open(a));
        EXPECT_EQ(linkCount(h, EffectModelId::PSRS900), 216);
        h.Main.InstrumValue = 70;
        ASSERT_TRUE(h.open(b)) << h.Loaded.Message.toStdString();
        EXPECT_EQ(linkCount(h, EffectModelId::PSRS900), 0);
        EXPECT_EQ(linksInto(h.EffectRecords, EffectModelId::PSRS950, eventsOf(h.doc.effectTrack())), 216);
        EXPECT_EQ(h.doc.effectTrackModel(), 70);
        EXPECT_GT(touchAll(h), 0);
    }
    {
        // A failed build, then a song opened with effect editing off: no track, no links.
        SettingsValues s;
        HeadlessSong h(59, s);
        ASSERT_TRUE(h.open(a));
        int made = 0;
        h.Effects.Allocator = [&](const QString& fail) {
            if (++made == 50) throw EMidiError(fail);
            return NewMidiEvent(fail);
        };
        EXPECT_FALSE(h.open(b));
        h.Effects.Allocator = {};
        h.Settings.YamahaDSPsEnabled = false;
        ASSERT_TRUE(h.open(b));
        EXPECT_EQ(h.doc.effectTrack(), nullptr);
        EXPECT_EQ(h.Effects.pendingTrack(), nullptr);
        EXPECT_EQ(linkCount(h, EffectModelId::PSRS910), 0);
        EXPECT_EQ(touchAll(h), 0);
    }
}

// The PSR-S970's switch list across loads: the same events every time, the
// new song's contents once it comes in, timed with its tempo map; a song
// that fails leaves the loaded song's list as it was.
TEST(SongEffectImport, SwitchListAndLoadCopiesFollowTheSongThatCameIn)
{
    QTemporaryDir dir;
    const QByteArray on = hexText("43104C04000C40F7"), off = hexText("43104C04000C00F7");
    // Two switches at ticks 0 and 0 in the piano track, with a keyboard control message.
    const QString a = writeSong(dir, "A.mid", songWith({on, off, hexText("4373011100501001F7")}));
    const QString b = writeSong(dir, "B.mid", songWith({}, 62));
    SettingsValues s;
    s.YamahaVocalHarmony = true;
    HeadlessSong h(80, s);
    ASSERT_TRUE(h.open(a)) << h.Loaded.Message.toStdString();
    VocalLoadCopies& loads = h.EffectRecords.loadsOf(EffectModelId::PSRS970);
    ASSERT_EQ(loads.Switches.size(), 21u);
    EXPECT_EQ(loads.SwitchCount, 2);
    EXPECT_EQ(loads.Switches[1]->Meta, off);
    const std::vector<PtrMidiEvent> own = loads.Switches;
    // The writers see entry 1 on; the load copies got the loaded messages.
    const EffectTrackRef ref = WriterEffectsOf(h.doc, h.EffectRecords);
    ASSERT_EQ(ref.VocalHarmonySwitches, &loads.Switches);
    EXPECT_EQ(ref.VocalHarmonySwitchElm, 2);
    const ModelEffectRecords& rec = h.EffectRecords.of(EffectModelId::PSRS970);
    ASSERT_NE(rec.VocalHarmony.AdditionalParam, nullptr);
    EXPECT_EQ(loads.Load.VocalHarmony.AdditionalParam->Meta, hexText("4373011100501001F7"));
    EXPECT_EQ(loads.Load.VocalHarmony.AdditionalParam->DLength, 9);
    EXPECT_EQ(loads.Load.VocalHarmony.PartNumber->Meta, on);
    // A song without a harmony type shows the editor's own, switched off,
    // and its keyboard control is left as built.
    EXPECT_EQ(rec.VocalHarmony.AdditionalParam->DLength, 0);
    EXPECT_EQ(rec.VocalHarmony.PartNumber->Meta, off);
    EXPECT_EQ(rec.VocalHarmony.PartNumber->DLength, 8);
    // The song's own messages are off.
    int songOn = 0;
    for (PtrMidiEvent e = h.song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
        songOn += e->Command == 0xF0 && e->DLength > 0 && e->Meta.startsWith(hexText("43"));
    EXPECT_EQ(songOn, 0);

    // A file that cannot be read: nothing changes.
    const QString bad = writeSong(dir, "bad.mid", QByteArray("MThd"));
    EXPECT_FALSE(h.open(bad));
    EXPECT_EQ(loads.SwitchCount, 2);
    EXPECT_EQ(loads.Switches[1]->Meta, off);

    // Song B has none: the same events, empty.
    ASSERT_TRUE(h.open(b)) << h.Loaded.Message.toStdString();
    EXPECT_EQ(loads.Switches, own);
    EXPECT_EQ(loads.SwitchCount, 0);
    EXPECT_EQ(loads.Switches[1]->DLength, 0);
    EXPECT_EQ(loads.Load.VocalHarmony.AdditionalParam->DLength, 0);
    EXPECT_EQ(WriterEffectsOf(h.doc, h.EffectRecords).VocalHarmonySwitchElm, 0);
}

// Switch events play at their own times: they are timed with the song's tempo map.
TEST(SongEffectImport, SwitchEventsGetTheirTimes)
{
    QTemporaryDir dir;
    // 120 beats a minute (the default tempo), 480 ticks a quarter: tick 960 is one second in.
    const QString a = writeSong(dir, "T.mid", switchSong({{0, true}, {960, false}}));
    SettingsValues s;
    s.YamahaVocalHarmony = true;
    HeadlessSong h(97, s);
    ASSERT_TRUE(h.open(a)) << h.Loaded.Message.toStdString();
    VocalLoadCopies& loads = h.EffectRecords.loadsOf(EffectModelId::PSRSX900);
    ASSERT_EQ(loads.SwitchCount, 2);
    EXPECT_EQ(loads.Switches[1]->Position, 960);
    EXPECT_EQ(loads.Switches[1]->TimePosition, 1000);
}

// The next song's build empties the PSR-S970's switch events but leaves
// their places: an entry the new song does not fill keeps its position and
// time, and only the entries it fills take the new song's.
TEST(SongEffectImport, SwitchEventsTheNextSongLeavesKeepTheirPlaces)
{
    QTemporaryDir dir;
    // Switches at ticks 0, 960 and 1440; the next song's one at 480.
    const QString a = writeSong(dir, "T.mid", switchSong({{0, true}, {960, false}, {480, true}}));
    const QString b = writeSong(dir, "U.mid", switchSong({{480, true}}));
    const QString c = writeSong(dir, "V.mid", songWith({}, 62));
    SettingsValues s;
    s.YamahaVocalHarmony = true;
    HeadlessSong h(80, s);
    ASSERT_TRUE(h.open(a)) << h.Loaded.Message.toStdString();
    VocalLoadCopies& loads = h.EffectRecords.loadsOf(EffectModelId::PSRS970);
    ASSERT_EQ(loads.SwitchCount, 3);
    ASSERT_EQ(loads.Switches[2]->Position, 1440);
    const int32_t time2 = loads.Switches[2]->TimePosition;
    EXPECT_EQ(time2, 1500);
    const struct {
        QString path;
        int count;
        int32_t pos0, pos1, pos2;
    } loadsInTurn[] = {{b, 1, 480, 960, 1440}, {c, 0, 480, 960, 1440}};
    for (const auto& l : loadsInTurn) {
        SCOPED_TRACE(l.path.toStdString());
        ASSERT_TRUE(h.open(l.path)) << h.Loaded.Message.toStdString();
        ASSERT_EQ(loads.Switches.size(), 21u);
        EXPECT_EQ(loads.SwitchCount, l.count);
        EXPECT_EQ(loads.Switches[0]->Position, l.pos0);
        EXPECT_EQ(loads.Switches[1]->Position, l.pos1);
        EXPECT_EQ(loads.Switches[2]->Position, l.pos2);
        EXPECT_EQ(loads.Switches[2]->TimePosition, time2);
        for (int k = l.count; k < 21; ++k) {
            EXPECT_EQ(loads.Switches[size_t(k)]->DLength, 0) << k;
            EXPECT_TRUE(loads.Switches[size_t(k)]->Meta.isEmpty()) << k;
        }
    }
}

// The master EQ's links go with the setting: a load without it leaves none
// into the track that went.
TEST(SongEffectImport, MasterEqLinksGoWithTheSetting)
{
    QTemporaryDir dir;
    const QString a = writeSong(dir, "E.mid", songWith({hexText("43104C02400001F7")}));
    SettingsValues s;
    s.YamahaMasterEQ = true;
    HeadlessSong h(80, s);
    ASSERT_TRUE(h.open(a)) << h.Loaded.Message.toStdString();
    const ModelEffectRecords& rec = h.EffectRecords.of(EffectModelId::PSRS970);
    ASSERT_NE(rec.MasterEQ.FxType, nullptr);
    EXPECT_EQ(rec.MasterEQ.FxType->Meta, hexText("43104C02400001F7"));
    EXPECT_EQ(linksInto(h.EffectRecords, EffectModelId::PSRS970, eventsOf(h.doc.effectTrack())), 323);
    h.Effects.Options.Track.MasterEQ = false;
    ASSERT_TRUE(h.open(a)) << h.Loaded.Message.toStdString();
    EXPECT_EQ(h.doc.effectTrack()->TrkEventCounter, 299);
    EXPECT_EQ(rec.MasterEQ.FxType, nullptr);
    EXPECT_EQ(linksInto(h.EffectRecords, EffectModelId::PSRS970, eventsOf(h.doc.effectTrack())), 296);
    // The song's master EQ message stays on without the setting.
    bool on = false;
    for (PtrMidiEvent e = h.song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
        on = on || (e->Meta == hexText("43104C02400001F7") && e->DLength > 0);
    EXPECT_TRUE(on);
}
