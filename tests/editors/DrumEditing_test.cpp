// The drum editors' edits without a window: slider changes, insert and
// delete, reset, remap and note solo on the three drum parts' channels, the
// song's drum block afterwards and the messages each edit hands its output.
#include "core/NotePairing.h"
#include "core/SongBuilder.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "editors/drums/DrumBlock.h"
#include "editors/drums/DrumEditing.h"
#include "editors/DrumTestUtil.h"
#include "editors/keyedit/KeyEditSession.h"
#include "playback/LiveOutput.h"
#include "playback/PlayerTestUtil.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace vlx;
using namespace songbuilder;
using namespace drumtest;

namespace {

// "tick controller value" (hex) of every control change of `status` in a track.
QStringList block(const Song& s, int track, int status)
{
    QStringList out;
    for (const QString& e : events(s, track, status)) out << e.section(' ', 0, 0) + ' ' + e.section(' ', 2);
    return out;
}

int eventCount(const Song& s)
{
    int n = 0;
    for (const TMyTrack& t : s.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) ++n;
    return n;
}

// A drum part on `strip` whose output records what it is handed, as the
// NRPN the player would send for it ("99 MSB 98 LSB 6 value"), or "off" for
// a silencing. `live` false: everything is kept for the next start.
struct Part {
    SongDocument doc;
    QStringList sent;
    DrumPartRef ref{doc};

    explicit Part(int strip, int tracks = 2)
    {
        Song& s = doc.song();
        initSong(s, 480, 40000, tracks);
        s.MidiFileFormat = 1;
        addTempo(s, 0, 0, 500000);
        RebuildTimeMap(s);
        s.MidiFileLoaded = true;
        ref.Strip = strip;
        ref.Track = 1;
        ref.Out.SendOrKeep = [this](const TLiveChange& c) {
            static const std::map<TLiveKind, int> msb = {{TLiveKind::DrumLevel, 26},
                                                         {TLiveKind::DrumLowPass, 20},
                                                         {TLiveKind::DrumPitch, 24},
                                                         {TLiveKind::DrumReverb, 29}};
            sent << QStringLiteral("99 %1 98 %2 6 %3")
                        .arg(msb.at(c.Kind))
                        .arg(DrumNrpnLsb(doc.song(), c.Strip, c.Number))
                        .arg(c.Value);
            return true;
        };
        ref.Out.Silence = [this](int s) { sent << QStringLiteral("off %1").arg(s); };
    }
    Song& song() { return doc.song(); }
    TDrumsRec& rec(int note) { return song().MidiData[size_t(ref.Strip)].DrumArray[size_t(note)]; }
    int status() const { return 0xB0 + ref.Strip; }
};

// Deletes the first item of the part's block (its three events up to tick
// 964) from the song, as the event list does.
void deleteFirstItem(Part& p)
{
    std::vector<PtrMidiEvent> item;
    for (PtrMidiEvent e = p.song().MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
        if (e->Command == p.status() && e->Position <= 964) item.push_back(e);
    ASSERT_EQ(item.size(), 3u);
    DeleteEvents(p.doc, 1, item);
}

// The three drum parts: channel 10, a second part on channel 11, a third on channel 3.
const int kStrips[] = {9, 10, 2};

}  // namespace

TEST(DrumEditing, SliderValueReachesRecordBlockAndOutputForEveryColumnAndPart)
{
    struct Case {
        DrumColumn column;
        int first, second;  // two slider positions
        QString msb;        // NRPN MSB in hex
        QString label;      // label after the second
        int8_t TDrumsRec::*field;
    };
    const Case cases[] = {
        {DrumColumn::Pitch, 66, 60, "18", "-4", &TDrumsRec::Pitch},
        {DrumColumn::Reverb, 40, 0, "1D", "0", &TDrumsRec::Reverb},
        {DrumColumn::LowPass, 100, 64, "14", "0", &TDrumsRec::LowPass},
        {DrumColumn::Level, 0, 90, "1A", "90", &TDrumsRec::Level},
    };
    for (int strip : kStrips)
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("strip %1 column %2").arg(strip).arg(int(c.column)).toStdString());
            Part p(strip);
            p.rec(38).Active = true;
            p.rec(38).MeanVelocity = 100;
            auto label = DrumSliderChange(p.ref, 38, c.column, c.first);
            ASSERT_TRUE(label);
            EXPECT_EQ(p.rec(38).*c.field, c.first);
            const QString hexFirst = QStringLiteral("%1").arg(c.first, 2, 16, QChar('0')).toUpper();
            EXPECT_EQ(block(p.song(), 1, p.status()),
                      QStringList({"960 63 " + c.msb, "962 62 26", "964 06 " + hexFirst, "966 65 7F", "968 64 7F"}));
            const int count = eventCount(p.song());
            const PtrMidiEvent entry = p.rec(38).*DrumColumnSpecOf(c.column)->Event;
            ASSERT_TRUE(entry);

            // A set value is patched in place: same event, no event added.
            label = DrumSliderChange(p.ref, 38, c.column, c.second);
            ASSERT_TRUE(label);
            EXPECT_EQ(*label, c.label);
            EXPECT_EQ(p.rec(38).*DrumColumnSpecOf(c.column)->Event, entry);
            EXPECT_EQ(entry->Value[1], c.second);
            EXPECT_EQ(eventCount(p.song()), count);
            expectOrdered(p.song(), 1);
            const QString msbDec = QString::number(c.msb.toInt(nullptr, 16));
            EXPECT_EQ(p.sent, QStringList({QStringLiteral("99 %1 98 38 6 %2").arg(msbDec).arg(c.first),
                                           QStringLiteral("99 %1 98 38 6 %2").arg(msbDec).arg(c.second)}));
            EXPECT_TRUE(p.doc.SongChanged);
        }
}

TEST(DrumEditing, UnsetValueAtItsNeutralPositionStaysUnset)
{
    for (DrumColumn c : DrumSendOrder()) {
        Part p(9);
        const int count = eventCount(p.song());
        EXPECT_FALSE(DrumSliderChange(p.ref, 40, c, DrumColumnSpecOf(c)->Neutral));
        EXPECT_LT(p.rec(40).*DrumColumnSpecOf(c)->Value, 0);
        EXPECT_EQ(eventCount(p.song()), count);
        EXPECT_TRUE(p.sent.isEmpty());
        // The slider moved all the same: the song counts as changed.
        EXPECT_TRUE(p.doc.SongChanged);
        EXPECT_TRUE(p.doc.AutoBackupChanged);
    }
}

TEST(DrumEditing, VelocitySliderSetsTheOffsetOnlyAndSendsNothing)
{
    Part p(10);
    p.rec(36).Active = true;
    p.rec(36).MeanVelocity = 90;
    EXPECT_EQ(DrumSliderChange(p.ref, 36, DrumColumn::Velocity, 70), QString("70"));
    EXPECT_EQ(p.rec(36).DeltaVelocity, -20);
    EXPECT_TRUE(p.sent.isEmpty());
    EXPECT_TRUE(block(p.song(), 1, p.status()).isEmpty());
    EXPECT_EQ(MakeDrumRowView(p.song().MidiData[10], 36, DrumColumn::Velocity).Label, "70");
}

TEST(DrumEditing, InsertAndDeleteOfAValue)
{
    for (int strip : kStrips) {
        Part p(strip);
        // Insert: the neutral value becomes the value, is sent and written.
        EXPECT_EQ(DrumInsertDelete(p.ref, 38, DrumColumn::Pitch), QString("0"));
        EXPECT_EQ(p.rec(38).Pitch, 64);
        EXPECT_EQ(block(p.song(), 1, p.status()),
                  QStringList({"960 63 18", "962 62 26", "964 06 40", "966 65 7F", "968 64 7F"}));
        EXPECT_EQ(DrumInsertDelete(p.ref, 38, DrumColumn::Reverb), QString("0"));
        EXPECT_EQ(p.rec(38).Reverb, 0);

        // Delete: unset, the keyboard gets the neutral value, the block loses the item.
        p.rec(38).Level = 100;
        RewriteDrumBlock(p.doc, strip, 1);
        p.sent.clear();
        EXPECT_EQ(DrumInsertDelete(p.ref, 38, DrumColumn::Level), QString("---"));
        EXPECT_EQ(p.rec(38).Level, -1);
        EXPECT_EQ(p.rec(38).LevelEvent, nullptr);
        EXPECT_EQ(p.sent, QStringList({"99 26 98 38 6 127"}));
        EXPECT_FALSE(block(p.song(), 1, p.status()).join(' ').contains("63 1A"));
        EXPECT_FALSE(DrumInsertDelete(p.ref, 38, DrumColumn::Velocity));
    }
}

TEST(DrumEditing, RemapMovesTheValuesToTheNewTargetAndBack)
{
    for (int strip : kStrips) {
        Part p(strip);
        p.rec(38).Pitch = 70;
        RewriteDrumBlock(p.doc, strip, 1);
        DrumRemapNote(p.ref, 38, 40);
        EXPECT_EQ(p.rec(38).Transpose, 2);
        EXPECT_EQ(p.sent, QStringList({"99 24 98 38 6 64", "99 24 98 40 6 70", QStringLiteral("off %1").arg(strip)}));
        // The block addresses the note it is played as.
        EXPECT_EQ(block(p.song(), 1, p.status()),
                  QStringList({"960 63 18", "962 62 28", "964 06 46", "966 65 7F", "968 64 7F"}));

        // Cancel: back to the mapping the popup opened with.
        p.sent.clear();
        DrumRemapNote(p.ref, 38, 38);
        EXPECT_EQ(p.rec(38).Transpose, 0);
        EXPECT_EQ(p.sent, QStringList({"99 24 98 40 6 64", "99 24 98 38 6 70", QStringLiteral("off %1").arg(strip)}));
        EXPECT_EQ(block(p.song(), 1, p.status())[1], "962 62 26");
    }
}

// Stopped, no port held open: the remap's release of the former target and
// the note's values for the new target wait side by side, each under the note
// it addresses, and the start sends both (the keyboard's former target is
// back at its defaults). A second remap releases the first target's kept value.
TEST(DrumEditing, RemapWhileStoppedKeepsTheFormerTargetsRelease)
{
    for (int strip : kStrips) {
        Part p(strip);
        playertest::Recorder rec;
        std::vector<TMidiRouting> routes;
        TMidiPlayer player(p.song(), routes, std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A"}));
        TMidiRouting route;
        route.OutputName = player.MidiOutDeviceList[0].Name;
        route.OutputDevID = uint8_t(player.MidiOutDeviceList[0].DeviceID);
        routes.push_back(route);
        player.RebuildOutputs();
        player.Pause = [](int) {};
        player.Options.GrabMidiDriver = false;
        player.Realtime[size_t(strip)].MidiChannel = uint8_t(strip);
        std::array<uint8_t, 16> routeIndex{};
        TLiveOutput live(p.doc, routes, routeIndex);
        live.SetPlayer(&player);
        p.ref.Out = DrumLiveOutput(live);
        p.song().MidiData[size_t(strip)].DrumPart = 1;
        p.rec(38).Level = 100;
        p.rec(38).Pitch = 70;
        RewriteDrumBlock(p.doc, strip, 1);

        DrumRemapNote(p.ref, 38, 40);
        EXPECT_TRUE(rec.bytes().empty());
        const TRealtimeChannel& rt = player.Realtime[size_t(strip)];
        EXPECT_EQ(rt.DrumLevel[38], 127);
        EXPECT_EQ(rt.DrumPitch[38], 64);
        EXPECT_EQ(rt.DrumLevel[40], 100);
        EXPECT_EQ(rt.DrumPitch[40], 70);
        EXPECT_EQ(rt.SoundOff, 1);
        // On to 41 before the start: 40 is released as well.
        DrumRemapNote(p.ref, 38, 41);
        EXPECT_EQ(rt.DrumLevel[40], 127);
        EXPECT_EQ(rt.DrumLevel[41], 100);

        player.PreparePlay();
        QStringList nrpns;
        const int cc = 0xB0 + strip;
        const std::vector<QByteArray> out = rec.bytes();
        for (size_t i = 0; i + 2 < out.size(); ++i)
            if (out[i].size() == 3 && uint8_t(out[i][0]) == cc && out[i][1] == 99)
                nrpns << QStringLiteral("%1 %2 %3").arg(int(out[i][2])).arg(int(out[i + 1][2])).arg(int(out[i + 2][2]));
        EXPECT_EQ(nrpns, QStringList({"26 38 127", "24 38 64", "26 40 127", "24 40 64", "26 41 100", "24 41 70"}))
            << strip;
        EXPECT_FALSE(rt.HasPending());
    }
}

// A second drum part set to play on MIDI channel 10 sends its live messages
// there (a slider change, an insert, a remap with its silencing), while its
// drum block in the song stays on the part's own channel.
TEST(DrumEditing, ForcedPartSendsOnChannelTen)
{
    struct Case {
        const char* name;
        bool forced;
        QString st;  // the status byte the messages carry, in hex
    };
    const Case cases[] = {{"forced to channel 10", true, "B9"}, {"own channel", false, "BA"}};
    const int strip = 10;  // MIDI channel 11
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Part p(strip);
        playertest::Recorder rec;
        std::vector<TMidiRouting> routes;
        TMidiPlayer player(p.song(), routes, std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A"}));
        TMidiRouting route;
        route.OutputName = player.MidiOutDeviceList[0].Name;
        route.OutputDevID = uint8_t(player.MidiOutDeviceList[0].DeviceID);
        routes.push_back(route);
        player.RebuildOutputs();
        player.Pause = [](int) {};
        player.Options.GrabMidiDriver = true;  // the port held open: sent at once
        player.Realtime[size_t(strip)].MidiChannel = uint8_t(strip);
        std::array<uint8_t, 16> routeIndex{};
        TLiveOutput live(p.doc, routes, routeIndex);
        live.SetPlayer(&player);
        live.SetForcedToChannel10(1, strip, c.forced);
        p.ref.Out = DrumLiveOutput(live);
        p.song().MidiData[size_t(strip)].DrumPart = 1;
        for (int note : {36, 38}) {
            p.rec(note).Active = true;
            p.rec(note).MeanVelocity = 100;
        }
        p.rec(36).Pitch = 60;
        p.rec(38).Level = 100;
        RewriteDrumBlock(p.doc, strip, 1);
        size_t seen = 0;
        auto sentSince = [&] {
            QStringList out;
            const std::vector<QByteArray> all = rec.bytes();
            for (size_t i = seen; i < all.size(); ++i) out << QString::fromLatin1(all[i].toHex(' ').toUpper());
            seen = all.size();
            return out.join(", ");
        };
        const QString st = c.st;
        auto msgs = [&](std::initializer_list<const char*> tails) {
            QStringList out;
            for (const char* t : tails) out << st + ' ' + QLatin1String(t);
            return out.join(", ");
        };

        // Pitch of note 36 moved to 66.
        ASSERT_TRUE(DrumSliderChange(p.ref, 36, DrumColumn::Pitch, 66));
        EXPECT_EQ(sentSince(), msgs({"63 18", "62 24", "06 42"}));
        ASSERT_TRUE(p.rec(36).PitchEvent);
        EXPECT_EQ(p.rec(36).PitchEvent->Command, 0xBA);
        EXPECT_EQ(p.rec(36).PitchEvent->Value[1], 66);

        // A reverb value inserted for note 36: its neutral value goes out.
        ASSERT_TRUE(DrumInsertDelete(p.ref, 36, DrumColumn::Reverb));
        EXPECT_EQ(sentSince(), msgs({"63 1D", "62 24", "06 00"}));

        // Note 38 played as 40: the former target back at its default, the
        // value at the new one, then the channel silenced; its meter keeps
        // the notes the player counts.
        player.RMSValue[size_t(strip)].NotesOn = 2;
        DrumRemapNote(p.ref, 38, 40);
        EXPECT_EQ(sentSince(), msgs({"63 1A", "62 26", "06 7F", "63 1A", "62 28", "06 64", "78 00", "7B 00"}));
        EXPECT_EQ(p.rec(38).Transpose, 2);
        EXPECT_EQ(player.RMSValue[size_t(strip)].NotesOn, 2);

        // The song's block is the part's own channel's either way.
        EXPECT_FALSE(block(p.song(), 1, 0xBA).isEmpty());
        EXPECT_TRUE(block(p.song(), 1, 0xB9).isEmpty());
    }
}

TEST(DrumEditing, ResetTakesBackOffsetsAndRemapsAndKeepsTheValues)
{
    for (int strip : kStrips) {
        Part p(strip);
        TDrumsRec& r = p.rec(36);
        r.Active = true;
        r.MeanVelocity = 100;
        r.DeltaVelocity = -30;
        r.Transpose = 3;
        r.Reverb = 40;
        p.rec(50).DeltaVelocity = 5;  // an offset without values: nothing to send
        RewriteDrumBlock(p.doc, strip, 1);
        DrumResetDefaults(p.ref);
        EXPECT_EQ(p.sent, QStringList({"99 29 98 39 6 0", "99 29 98 36 6 40"}));
        EXPECT_EQ(r.Transpose, 0);
        EXPECT_EQ(r.DeltaVelocity, 0);
        EXPECT_EQ(p.rec(50).DeltaVelocity, 0);
        EXPECT_EQ(r.Reverb, 40);
        EXPECT_EQ(block(p.song(), 1, p.status()),
                  QStringList({"960 63 1D", "962 62 24", "964 06 28", "966 65 7F", "968 64 7F"}));
        EXPECT_FALSE(MakeDrumRowView(p.song().MidiData[size_t(strip)], 36, DrumColumn::Reverb).Remapped);
        EXPECT_TRUE(p.doc.AutoBackupChanged);

        // A second run finds nothing to take back: it sends the values again
        // and leaves the song as it is, unmarked.
        const QStringList blockBefore = block(p.song(), 1, p.status());
        p.doc.SongChanged = p.doc.AutoBackupChanged = false;
        p.sent.clear();
        DrumResetDefaults(p.ref);
        EXPECT_EQ(p.sent, QStringList({"99 29 98 36 6 0", "99 29 98 36 6 40"}));
        EXPECT_FALSE(p.doc.SongChanged);
        EXPECT_FALSE(p.doc.AutoBackupChanged);
        EXPECT_EQ(block(p.song(), 1, p.status()), blockBefore);
    }
}

// With nothing to take back, a reset still writes the block afresh from the
// records: a block that no longer matches them (an item deleted in the
// list, the channel's first program change moved behind its start) is put
// right, and only such a change marks the song.
TEST(DrumEditing, AResetWithNothingToTakeBackWritesTheBlockFromTheRecords)
{
    struct Case {
        const char* what;
        bool deleteItem;       // the reverb item's three events deleted from the song
        int32_t programAt;     // a first program change on the channel there, -1 none
        QStringList after;     // the block after the reset
        bool marked;
    };
    const QStringList at960{"960 63 1D", "962 62 24", "964 06 28", "966 65 7F", "968 64 7F"};
    const Case cases[] = {
        {"block as the records give it", false, -1, at960, false},
        {"item deleted", true, -1, at960, true},
        {"first program change moved to 1920", false, 1920,
         {"1930 63 1D", "1932 62 24", "1934 06 28", "1936 65 7F", "1938 64 7F"}, true},
    };
    for (int strip : kStrips)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "strip " << strip << ", " << c.what);
            Part p(strip);
            p.rec(36).Reverb = 40;
            RewriteDrumBlock(p.doc, strip, 1);
            ASSERT_EQ(block(p.song(), 1, p.status()), at960);
            if (c.deleteItem) {
                ASSERT_NO_FATAL_FAILURE(deleteFirstItem(p));
            }
            if (c.programAt >= 0)
                p.song().FirstPatches[size_t(strip)] = addChannel(p.song(), 1, 0xC0 + strip, 0, 0, c.programAt);
            p.doc.SongChanged = p.doc.AutoBackupChanged = false;
            DrumResetDefaults(p.ref);
            EXPECT_EQ(p.sent, QStringList({"99 29 98 36 6 0", "99 29 98 36 6 40"}));
            EXPECT_EQ(block(p.song(), 1, p.status()), c.after);
            EXPECT_TRUE(p.rec(36).ReverbEvent);
            EXPECT_EQ(p.doc.SongChanged, c.marked);
            EXPECT_EQ(p.doc.AutoBackupChanged, c.marked);
            expectOrdered(p.song(), 1);
        }
}

// A reset that gives the block back as it stood is no change to the other
// editors either: the key editor's discard, opened before it, still takes
// the song back to unchanged. A reset that did put the block right keeps
// the song marked.
TEST(DrumEditing, AResetThatLeavesTheBlockAsItStoodLetsTheKeyEditorsDiscardUnmarkTheSong)
{
    const struct {
        const char* what;
        bool deleteItem;  // the reverb item's three events deleted from the song before
        bool markedAfter;
        bool discards;  // the reset changed the song: the key editor's opening copy is of a state gone
    } cases[] = {
        {"block as the records give it", false, false, true},
        {"item deleted, the reset brings it back", true, true, false},
    };
    for (int strip : kStrips)
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "strip " << strip << ", " << c.what);
            Part p(strip, 3);
            p.rec(36).Reverb = 40;
            RewriteDrumBlock(p.doc, strip, 1);
            if (c.deleteItem) {
                ASSERT_NO_FATAL_FAILURE(deleteFirstItem(p));
            }
            // A melody on track 2 (strip 0), open in the key editor.
            p.song().MidiTrack[2].TrkMidiIndex = 0;
            p.song().MidiData[0].MidiChannel = 0;
            addChannel(p.song(), 2, 0x90, 60, 100, 0);
            addChannel(p.song(), 2, 0x80, 60, 0, 480);
            SetNoteOnOffPointers(p.song().MidiTrack[2].TrkFirstEvent);
            p.doc.SongChanged = p.doc.AutoBackupChanged = false;
            KeyEditSession keys(p.doc);
            keys.Open(2);

            DrumResetDefaults(p.ref);
            EXPECT_EQ(p.doc.SongChanged, c.markedAfter);
            ASSERT_GT(keys.SelectByRule(KeyEditSession::Rule::All, {}), 0);
            ASSERT_EQ(keys.MoveSelected({}, 240), 1);
            EXPECT_TRUE(p.doc.SongChanged);
            ASSERT_EQ(keys.RestoreOriginal(), c.discards);
            EXPECT_EQ(p.doc.SongChanged, c.markedAfter);
            EXPECT_EQ(p.doc.AutoBackupChanged, c.markedAfter);
        }
}

// A model without drum values leaves the channel's NRPN and RPN events in the
// song at loading (none of them is in the records). A reset or a remap then
// changes the records only: the song's own drum pitch and pitch-bend range
// stay, byte for byte and in place.
TEST(DrumEditing, ResetAndRemapKeepTheSongsOwnNrpnsWhereTheEditorKeepsNoBlock)
{
    for (int strip : kStrips) {
        SCOPED_TRACE(strip);
        Part p(strip);
        p.ref.KeepsBlock = false;
        const int st = p.status();
        for (auto [tick, c, v] : {std::tuple{100, 99, 24}, {102, 98, 36}, {104, 6, 70}, {200, 101, 0}, {202, 100, 0},
                                  {204, 6, 2}, {206, 101, 127}, {208, 100, 127}})
            addChannel(p.song(), 1, st, c, v, tick);
        const QStringList before = block(p.song(), 1, st);
        ASSERT_EQ(before.size(), 8);
        TDrumsRec& r = p.rec(36);
        r.Active = true;
        r.MeanVelocity = 100;
        r.DeltaVelocity = -30;

        DrumRemapNote(p.ref, 36, 38);
        EXPECT_EQ(r.Transpose, 2);
        EXPECT_EQ(block(p.song(), 1, st), before);
        DrumResetDefaults(p.ref);
        EXPECT_EQ(r.Transpose, 0);
        EXPECT_EQ(r.DeltaVelocity, 0);
        EXPECT_EQ(block(p.song(), 1, st), before);
        expectOrdered(p.song(), 1);
    }
}

TEST(DrumEditing, NoteSoloMovesAndEnds)
{
    Song s;
    bool solo = false;
    auto muted = [&] {
        QList<int> out;
        for (int n = 0; n < 128; ++n)
            if (!s.MidiData[9].DrumArray[size_t(n)].Mute) out << n;
        return out;
    };
    EXPECT_EQ(DrumNoteSolo(s, 9, 36, solo), 36);
    EXPECT_TRUE(solo);
    EXPECT_EQ(muted(), QList<int>({36}));
    EXPECT_EQ(DrumNoteSolo(s, 9, 38, solo), 38);  // the solo moves
    EXPECT_EQ(muted(), QList<int>({38}));
    EXPECT_EQ(DrumNoteSolo(s, 9, 38, solo), -1);  // the soloed note again ends it
    EXPECT_FALSE(solo);
    EXPECT_EQ(muted().size(), 128);
    EXPECT_EQ(DrumNoteSolo(s, 16, 38, solo), -1);  // no channel
    EXPECT_FALSE(solo);
}

TEST(DrumEditing, RowsAndPages)
{
    TMidiChannelData d;
    for (int n = 30; n < 57; ++n) {  // 27 played notes
        d.DrumArray[size_t(n)].Active = true;
        d.DrumArray[size_t(n)].MeanVelocity = 80;
    }
    d.DrumArray[20].Active = true;  // no mean velocity: no row
    const std::vector<int> shown = ShownDrumNotes(d);
    ASSERT_EQ(shown.size(), 27u);
    EXPECT_EQ(DrumRowNote(shown, 0, 0), 30);
    EXPECT_EQ(DrumRowNote(shown, 0, 19), 49);
    EXPECT_EQ(DrumRowNote(shown, 1, 6), 56);
    EXPECT_EQ(DrumRowNote(shown, 1, 7), -1);
    EXPECT_EQ(DrumRowNote(shown, 2, 0), -1);

    d.DrumArray[36].Transpose = 2;
    d.DrumArray[38].Name = "Snare";
    d.DrumArray[40].Transpose = 100;  // leads outside the notes: its own name
    d.DrumArray[40].Name = "Own";
    EXPECT_EQ(MakeDrumRowView(d, 36, DrumColumn::Velocity).Name, "Snare");
    EXPECT_TRUE(MakeDrumRowView(d, 36, DrumColumn::Velocity).Remapped);
    EXPECT_EQ(MakeDrumRowView(d, 40, DrumColumn::Velocity).Name, "Own");
    EXPECT_FALSE(MakeDrumRowView(d, 40, DrumColumn::Velocity).Remapped);

    struct Case {
        DrumColumn column;
        int8_t value;
        int slider;
        const char* label;
    } cases[] = {
        {DrumColumn::Level, -1, 127, "---"},  {DrumColumn::LowPass, -1, 64, "---"},
        {DrumColumn::Pitch, -1, 64, "---"},   {DrumColumn::Reverb, -1, 0, "---"},
        {DrumColumn::Pitch, 40, 55, "-24"},   {DrumColumn::Pitch, 66, 66, "2"},
        {DrumColumn::LowPass, 0, 0, "-64"},   {DrumColumn::LowPass, 100, 100, "36"},
        {DrumColumn::Level, 0, 0, "0"},       {DrumColumn::Reverb, 127, 127, "127"},
    };
    for (const Case& c : cases) {
        TDrumsRec& r = d.DrumArray[45];
        r.*DrumColumnSpecOf(c.column)->Value = c.value;
        const DrumRowView v = MakeDrumRowView(d, 45, c.column);
        EXPECT_EQ(v.Slider, c.slider) << int(c.column) << ' ' << int(c.value);
        EXPECT_EQ(v.Label, c.label) << int(c.column) << ' ' << int(c.value);
    }
    d.DrumArray[45].MeanVelocity = 100;
    d.DrumArray[45].DeltaVelocity = -30;
    EXPECT_EQ(MakeDrumRowView(d, 45, DrumColumn::Velocity).Slider, 70);
}

TEST(DrumEditing, EditsOnAPartWithoutChannelDoNothing)
{
    Part p(9);
    p.ref.Strip = 16;
    EXPECT_FALSE(DrumSliderChange(p.ref, 38, DrumColumn::Pitch, 70));
    EXPECT_FALSE(DrumInsertDelete(p.ref, 38, DrumColumn::Pitch));
    DrumRemapNote(p.ref, 38, 40);
    DrumResetDefaults(p.ref);
    EXPECT_TRUE(p.sent.isEmpty());
    EXPECT_FALSE(p.doc.SongChanged);
}

TEST(DrumEditing, ColumnsOfferedByModel)
{
    EXPECT_FALSE(DrumColumnOffered(0, 0, DrumColumn::Velocity));  // General MIDI: no columns at all
    EXPECT_TRUE(DrumColumnOffered(0, 19, DrumColumn::LowPass));   // XG
    EXPECT_TRUE(DrumColumnOffered(0, 1, DrumColumn::Level));      // SC-88Pro
    EXPECT_FALSE(DrumColumnOffered(0, 1, DrumColumn::LowPass));
    EXPECT_FALSE(DrumColumnOffered(0, 73, DrumColumn::Reverb));
}

// Every code for each editor, against the code lists of the editors' own
// rules: the first and second editor show pitch always, level for list A
// and reverb but on 73 and 76; the third shows pitch for list A, reverb
// always and level but on 73 and 76; low-pass for list B in all three.
TEST(DrumEditing, ColumnsOfEachEditorCodeByCode)
{
    const std::vector<std::pair<int, int>> none = {{0, 0},   {26, 26}, {37, 37}, {44, 45}, {51, 51}, {53, 53}, {56, 58},
                                                   {68, 69}, {71, 71}, {78, 78}, {85, 86}, {93, 93}, {98, 99}, {105, 105}};
    const std::vector<std::pair<int, int>> listA = {{1, 11},  {14, 15}, {17, 20}, {22, 22}, {30, 32}, {36, 38},
                                                    {40, 43}, {46, 50}, {52, 52}, {54, 55}, {59, 67}, {70, 70},
                                                    {72, 77}, {79, 84}, {87, 92}, {94, 97}, {100, 104}};
    const std::vector<std::pair<int, int>> listB = {{5, 9},   {18, 19}, {31, 31}, {33, 34}, {41, 41}, {54, 54}, {59, 59},
                                                    {62, 64}, {70, 70}, {74, 75}, {80, 82}, {87, 91}, {94, 97}, {100, 104}};
    auto in = [](const std::vector<std::pair<int, int>>& l, int c) {
        for (auto [a, b] : l)
            if (c >= a && c <= b) return true;
        return false;
    };
    for (int code = 0; code <= 105; ++code) {
        SCOPED_TRACE(code);
        const bool values = !in(none, code);
        const bool ketron = code == 73 || code == 76;
        for (int part = 0; part < 3; ++part) {
            SCOPED_TRACE(part);
            const bool third = part == 2;
            EXPECT_EQ(DrumColumnOffered(part, code, DrumColumn::Velocity), values);
            EXPECT_EQ(DrumColumnOffered(part, code, DrumColumn::Pitch), values && (third ? in(listA, code) : true));
            EXPECT_EQ(DrumColumnOffered(part, code, DrumColumn::Reverb), values && (third || !ketron));
            EXPECT_EQ(DrumColumnOffered(part, code, DrumColumn::LowPass), values && in(listB, code));
            EXPECT_EQ(DrumColumnOffered(part, code, DrumColumn::Level), values && (third ? !ketron : in(listA, code)));
        }
    }
    // The third editor on the Solton SG-X (12): reverb and level, no pitch; on
    // the Ketron SD1000 (73): pitch and reverb, no level.
    EXPECT_FALSE(DrumColumnOffered(2, 12, DrumColumn::Pitch));
    EXPECT_TRUE(DrumColumnOffered(2, 12, DrumColumn::Level));
    EXPECT_TRUE(DrumColumnOffered(2, 73, DrumColumn::Reverb));
    EXPECT_FALSE(DrumColumnOffered(2, 73, DrumColumn::Level));
    // The velocity header takes the level header's place only where it is free.
    EXPECT_TRUE(DrumVelocityHeaderMoves(0, 12));
    EXPECT_TRUE(DrumVelocityHeaderMoves(1, 12));
    EXPECT_FALSE(DrumVelocityHeaderMoves(0, 73));
    EXPECT_FALSE(DrumVelocityHeaderMoves(2, 12));
    EXPECT_FALSE(DrumVelocityHeaderMoves(2, 73));
}

// The headers each editor shows after a split or a merge, where the refresh's
// lists differ from the load's (and a few where they agree): the first editor
// loses level on the VIMA JM8 and SD-50 after a split, every editor on the SD3
// after a merge; the third takes the first two editors' pitch, reverb and
// level rule; the Kronos shows its velocity header, but no value header
// without the drum block its edits would write.
TEST(DrumEditing, HeadersAfterSplitOrMergeCodeByCode)
{
    using R = DrumHeaderRule;
    struct Case {
        R rule;
        int editor;  // 1..3
        int code;
        const char* headers;  // shown, and the velocity header's place
    };
    const Case cases[] = {
        {R::AfterSplit, 1, 60, "Velo Pitch Rev @68"},
        {R::AfterSplit, 1, 61, "Velo Pitch Rev @68"},
        {R::AfterSplit, 2, 60, "Velo Pitch Rev Lev @34"},
        {R::AfterSplit, 3, 60, "Velo Pitch Rev Lev @34"},
        {R::AfterSplit, 3, 12, "Velo Pitch Rev @68"},
        {R::AfterSplit, 3, 33, "Velo Pitch Rev LP @68"},
        {R::AfterSplit, 3, 73, "Velo Pitch Lev @34"},
        {R::AfterSplit, 3, 76, "Velo Pitch Lev @34"},
        {R::AfterSplit, 3, 78, "Velo @68"},
        {R::AfterSplit, 1, 78, " @68"},
        {R::AfterSplit, 3, 0, " @68"},
        {R::AfterSplit, 1, 19, "Velo Pitch Rev LP Lev @34"},
        {R::AfterSplit, 3, 47, "Velo Pitch Rev Lev @34"},
        {R::AfterMerge, 1, 47, "Velo Pitch Rev @68"},
        {R::AfterMerge, 3, 47, "Velo Pitch Rev @68"},
        {R::AfterMerge, 1, 60, "Velo Pitch Rev Lev @34"},
        {R::AfterMerge, 1, 78, "Velo @68"},
        {R::AfterMerge, 2, 78, "Velo @68"},
        {R::AfterMerge, 3, 13, "Velo Pitch Rev @68"},
        {R::AfterMerge, 3, 34, "Velo Pitch Rev LP @68"},
        {R::AfterMerge, 3, 76, "Velo Pitch Lev @34"},
        {R::AfterMerge, 2, 0, " @68"},
        // The load's own rule stays as it was.
        {R::SongOpen, 1, 60, "Velo Pitch Rev Lev @34"},
        {R::SongOpen, 3, 12, "Velo Rev Lev @34"},
        {R::SongOpen, 3, 73, "Velo Pitch Rev @34"},
        {R::SongOpen, 3, 78, " @68"},
    };
    const std::pair<DrumColumn, const char*> columns[] = {{DrumColumn::Velocity, "Velo"},
                                                          {DrumColumn::Pitch, "Pitch"},
                                                          {DrumColumn::Reverb, "Rev"},
                                                          {DrumColumn::LowPass, "LP"},
                                                          {DrumColumn::Level, "Lev"}};
    for (const Case& c : cases) {
        const int part = c.editor - 1;
        // The part keeps a drum block exactly where the model takes drum values.
        const bool block = HasDrumNrpn(c.code);
        QStringList shown;
        for (auto [column, name] : columns)
            if (DrumHeaderShown(part, c.code, c.rule, block, column)) shown << QString::fromLatin1(name);
        const QString got =
            shown.join(' ') + QStringLiteral(" @%1").arg(DrumVelocityHeaderMoves(part, c.code, c.rule) ? 68 : 34);
        EXPECT_EQ(got, QString::fromLatin1(c.headers)) << "rule " << int(c.rule) << " editor " << c.editor << " code " << c.code;
    }
}

// A block rewrite takes its old events out through the document: a holder
// outside the song (the player, an open view) that points at one of them is
// cleared before the event is freed.
TEST(DrumEditing, RewriteClearsReferencesHeldOutsideTheSong)
{
    Part p(9);
    p.rec(38).Pitch = 70;
    RewriteDrumBlock(p.doc, 9, 1);
    PtrMidiEvent held = p.rec(38).PitchEvent;
    ASSERT_TRUE(held);
    ReferenceRegistration reg(p.doc, [&](const EventPointerVisitor& fn) { fn(held); });
    RewriteDrumBlock(p.doc, 9, 1);
    EXPECT_EQ(held, nullptr);
    ASSERT_TRUE(p.rec(38).PitchEvent);
    EXPECT_EQ(p.rec(38).PitchEvent->Value[1], 70);
}
