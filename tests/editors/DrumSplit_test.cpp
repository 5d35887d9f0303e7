// The drum splitter and merger without a window: a drum fixture opened as the
// program opens it, split by a note list onto a free channel and merged back;
// the refusals; the GS and XG drum-mode messages and the part EQ after a
// split, checked against bytes written down here.
#include "app/SongIO.h"
#include "core/SongDocument.h"
#include "editors/DrumTestUtil.h"
#include "editors/drums/DrumNames.h"
#include "editors/drums/DrumSplit.h"
#include "effects/EffectFollow.h"
#include "effects/EffectModels.h"
#include "effects/EffectState.h"
#include "sysex/SysexBindings.h"
#include "support/TestUtil.h"
#include "playback/Recording.h"
#include "tools/EditUndo.h"
#include "tools/FadeOut.h"
#include "tools/TrackTools.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <map>

using namespace vlx;
using namespace testutil;
using namespace drumtest;

namespace {

// Channel 10 plays a kit (XG bank 127/0, program 0) with notes 36, 38 and 42
// and a level of 100 for note 38; channel 1 a piano. The last note-off lies
// on the song's last tick.
QByteArray drumSong(int format, bool bankSelect = true)
{
    const QByteArray banks = bankSelect ? ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) : QByteArray();
    QByteArray drums = banks + ev(0, {0xC9, 0}) + ev(0, {0xB9, 7, 100}) +
                       ev(0, {0xB9, 99, 26}) + ev(0, {0xB9, 98, 38}) + ev(0, {0xB9, 6, 100});
    for (int i = 0; i < 8; ++i) {
        drums += ev(i ? 24 : 0, {0x99, 36, 100}) + ev(0, {0x99, 42, 80}) + ev(24, {0x89, 36, 0}) + ev(0, {0x89, 42, 0});
        drums += ev(24, {0x99, 38, 90}) + ev(24, {0x89, 38, 0});
    }
    drums += ev(0, {0xB9, 10, 30});  // a controller among the notes
    drums += ev(0, {0x99, 36, 110}) + ev(96, {0x89, 36, 0});
    const QByteArray piano = ev(0, {0xB0, 7, 90}) + ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 80}) + ev(480, {0x80, 60, 0});
    const QByteArray tempo = meta(0, 0x51, bytes({7, 0xA1, 0x20}));
    if (format == 0) {
        // One track: the drum events, then the piano's, merged by hand.
        return header(0, 1, 96) + chunk(tempo + ev(0, {0xB0, 7, 90}) + ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 80}) +
                                        drums + ev(0, {0x80, 60, 0}) + eot());
    }
    return header(1, 3, 96) + chunk(tempo + eot()) + chunk(drums + eot()) + chunk(piano + eot());
}

// A song opened as the program opens it, handed to a document.
struct Opened {
    QTemporaryDir dir;
    HeadlessSong t{19};
    SongDocument doc;
    ReferenceRegistration bindings;
    std::array<uint8_t, 16> routes{};
    DeleteTrackServices remove;
    DrumToolEnv env;
    QStringList sysexSent;

    bool open(const QByteArray& file)
    {
        const QString path = dir.filePath(QStringLiteral("song.mid"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size()) return false;
        f.close();
        if (!t.open(path)) return false;
        doc.song().swap(t.song);
        doc.song().MidiFileLoaded = true;
        bindings = ReferenceRegistration(doc, [this](const EventPointerVisitor& fn) { t.Bindings.forEachEventPointer(fn); });
        env.MainCode = 19;
        env.RouteIndex = &routes;
        env.RouteCode = [](int) { return 19; };
        env.Sysex = &t.Bindings;
        env.ReadNames = [this](Song& song, int strip) {
            return ReadChannelDrumNames(song, strip, 19, t.Names, DrumNameSettings{});
        };
        env.SendSysexNow = [this](const QByteArray& b) { sysexSent << b.toHex(' ').toUpper(); };
        env.Delete = &remove;
        // The kit's names, as the drum editor reads them when it opens.
        if (parts()[0].Strip == 9) env.ReadNames(doc.song(), 9);
        return true;
    }
    Song& song() { return doc.song(); }
    const std::array<DrumEditorSetup, 3>& parts() const { return t.Loaded.DrumEditors; }
    // The song as the writer saves it (format 1).
    QByteArray saved()
    {
        t.song.swap(doc.song());
        QByteArray out;
        t.encode(t.song.MidiFileFormat == 0 ? 0 : 1, dir.filePath(QStringLiteral("out.mid")), out);
        t.song.swap(doc.song());
        return out;
    }
};

// Every note event of the song as "tick status note velocity", sorted.
QStringList drumSplitNotes(const Song& s)
{
    QStringList out;
    for (const TMyTrack& t : s.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            if (e->DType == 1 && (e->kind() == 0x80 || e->kind() == 0x90))
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(e->Position, 5)
                           .arg(e->Command, 2, 16, QChar('0'))
                           .arg(e->Value[0])
                           .arg(e->Value[1]);
    out.sort();
    return out;
}

// The note events of one channel's notes, with the channel nibble left out.
QStringList notesOf(const Song& s, int channel, std::initializer_list<int> keys)
{
    QStringList out;
    for (const TMyTrack& t : s.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            if (e->DType == 1 && (e->kind() == 0x80 || e->kind() == 0x90) && e->channel() == channel &&
                std::find(keys.begin(), keys.end(), e->Value[0]) != keys.end())
                out << QStringLiteral("%1 %2 %3 %4").arg(e->Position, 5).arg(e->kind(), 0, 16).arg(e->Value[0]).arg(e->Value[1]);
    out.sort();
    return out;
}

// The channel events of a track as "tick status d1 d2" (hex), list order.
QStringList trackEvents(const Song& s, int track)
{
    QStringList out;
    for (PtrMidiEvent e = s.MidiTrack[size_t(track)].TrkFirstEvent; e; e = e->NextEvent)
        if (e->DType == 1)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(e->Position)
                       .arg(e->Command, 2, 16, QChar('0'))
                       .arg(e->Value[0], 2, 16, QChar('0'))
                       .arg(e->Value[1], 2, 16, QChar('0'))
                       .toUpper();
    return out;
}

DrumSplitRequest splitOf(const QString& channel, std::initializer_list<int> keys)
{
    DrumSplitRequest r;
    r.DestLine = channel;
    for (int k : keys) r.Move[size_t(k)] = true;
    return r;
}

}  // namespace

TEST(DrumSplit, ChosenNotesGoToANewTrackWithCopiesValuesAndTheirOwnBlock)
{
    Opened o;
    ASSERT_TRUE(o.open(drumSong(1)));
    ASSERT_EQ(o.parts()[0].Strip, 9);
    ASSERT_GT(o.parts()[0].Strip, -1);
    const QStringList moving = notesOf(o.song(), 9, {36, 38});
    const QStringList staying = notesOf(o.song(), 9, {42});
    ASSERT_EQ(moving.size(), 34);
    ASSERT_EQ(o.song().MidiData[9].DrumArray[38].Level, 100);
    const int tracks = int(o.song().MidiTrack.size());

    const DrumToolResult r = DrumSplit(o.doc, o.parts(), splitOf("3", {36, 38}), o.env);
    ASSERT_TRUE(r.Changed) << r.Messages.join('\n').toStdString();
    EXPECT_TRUE(r.Messages.isEmpty()) << r.Messages.join('\n').toStdString();
    Song& s = o.song();
    ASSERT_EQ(int(s.MidiTrack.size()), tracks + 1);
    const int T = tracks;
    EXPECT_EQ(r.Track, T);
    // Exactly those notes now play on channel 3, in the new track; 42 stays.
    EXPECT_EQ(notesOf(s, 2, {36, 38}), moving);
    EXPECT_TRUE(notesOf(s, 9, {36, 38}).isEmpty());
    EXPECT_EQ(notesOf(s, 9, {42}), staying);
    int onT = 0;
    for (PtrMidiEvent e = s.MidiTrack[size_t(T)].TrkFirstEvent; e; e = e->NextEvent)
        if (e->DType == 1 && e->kind() == 0x90) ++onT;
    EXPECT_EQ(onT, 17);
    // The track: port, name "Drum Split 1", d's events in tick order, end of track at the song end.
    const TMyTrack& trk = s.MidiTrack[size_t(T)];
    ASSERT_TRUE(trk.TrkFirstEvent && trk.TrkFirstEvent->isMeta(0x21));
    ASSERT_TRUE(trk.TrkFirstEvent->NextEvent && trk.TrkFirstEvent->NextEvent->isMeta(3));
    EXPECT_EQ(trk.TrkFirstEvent->NextEvent->Meta, QByteArray("Drum Split 1"));
    EXPECT_EQ(trk.TrkLastEvent->Position, s.MaxSongPosition);
    EXPECT_EQ(trk.TrkMidiIndex, 2);
    expectOrdered(s, T);
    // Copies of the kit's bank, program and controllers, the controller among the notes too.
    const QStringList evs = trackEvents(s, T);
    for (const char* copy : {"0 B2 00 7F", "0 B2 20 00", "0 C2 00 00", "0 B2 07 64", "744 B2 0A 1E"})
        EXPECT_TRUE(evs.contains(QLatin1String(copy))) << copy << " in " << evs.join(", ").toStdString();
    EXPECT_EQ(s.MidiData[2].CtrlArray[7].CtrlValue, 100);
    EXPECT_EQ(s.MidiData[2].Patch, 0);
    // Note 38's level went with it, into channel 3's own drum block.
    EXPECT_EQ(s.MidiData[2].DrumArray[38].Level, 100);
    EXPECT_EQ(s.MidiData[9].DrumArray[38].Level, -1);
    EXPECT_EQ(s.MidiData[2].DrumArray[36].Level, -1);
    const QString block = evs.join(", ");
    EXPECT_TRUE(block.contains(QLatin1String("B2 63 1A, ")) && block.contains(QLatin1String("B2 62 26, ")) &&
                block.contains(QLatin1String("B2 06 64")))
        << block.toStdString();
    EXPECT_FALSE(trackEvents(s, 1).join(' ').contains(QLatin1String("B9 62 26"))) << "channel 10 keeps no value of 38";
    // Channel 3 is the second drum part now, on the new track; the drum counts follow.
    EXPECT_EQ(r.Editor, 1);
    EXPECT_EQ(r.Parts[1].Strip, 2);
    EXPECT_EQ(r.Parts[1].Track, T);
    EXPECT_TRUE(r.Parts[1].Enabled);
    EXPECT_EQ(s.MidiData[2].ActiveNotes, 2);
    EXPECT_EQ(s.MidiData[9].ActiveNotes, 1);
    EXPECT_FALSE(r.MainReleased);
    EXPECT_TRUE(o.doc.Undo.present());
}

// The Edit menu's one undo step, whoever took it: a take, a song tool, a drum
// split. Each is undone in turn from the document; a later step replaces an
// earlier one.
TEST(DrumSplit, OneUndoHistoryForTakesSongToolsAndDrumTools)
{
    Opened o;
    ASSERT_TRUE(o.open(drumSong(1)));
    std::vector<QString> notices;
    QObject::connect(&o.doc.notifier(), &SongNotifier::undoChanged, [&] { notices.push_back(o.doc.Undo.Label); });
    const auto take = [&] {
        TRecorder rec;
        rec.RecordMessages({{100, QByteArray("\x90\x40\x50", 3)}, {300, QByteArray("\x80\x40\x00", 3)}}, 0, 0,
                           o.song());
        RecordingImportOptions opt;
        opt.RecMidiChannel = 0;
        return ImportRecordedEvents(o.doc, rec, opt);
    };
    const auto yes = [](const QString&) { return true; };
    const QByteArray original = o.saved();

    // A take, undone.
    ASSERT_TRUE(take());
    EXPECT_EQ(o.doc.Undo.Code, kUndoRecording);
    EXPECT_EQ(o.doc.Undo.Label, "Undo - Recording on midi channel 1");
    EXPECT_NE(o.saved(), original);
    ASSERT_TRUE(ConfirmAndUndo(o.doc, false, yes));
    EXPECT_EQ(o.saved(), original);
    EXPECT_FALSE(o.doc.Undo.present());

    // A take, then a song tool: the tool's step replaces the take's, and its
    // undo leaves the take in the song.
    ASSERT_TRUE(take());
    const QByteArray withTake = o.saved();
    const ToolResult fade = FadeOut(o.doc, {"1", "3", 16, 7}, ToolContext{});
    ASSERT_TRUE(fade.Ok) << fade.text().toStdString();
    EXPECT_EQ(o.doc.Undo.Code, kUndoFadeOut);
    EXPECT_NE(o.saved(), withTake);
    ASSERT_TRUE(ConfirmAndUndo(o.doc, false, yes));
    EXPECT_EQ(o.saved(), withTake);
    EXPECT_FALSE(UndoRecording(o.doc));  // one step: the take's went with the tool's

    // A drum split, undone the same way.
    const DrumToolResult r = DrumSplit(o.doc, o.parts(), splitOf("3", {36, 38}), o.env);
    ASSERT_TRUE(r.Changed);
    EXPECT_EQ(o.doc.Undo.Code, kUndoDrumSplit);
    EXPECT_EQ(o.doc.Undo.Label, "Undo - drum split");
    ASSERT_TRUE(ConfirmAndUndo(o.doc, false, yes));
    EXPECT_EQ(o.saved(), withTake);
    EXPECT_FALSE(ConfirmAndUndo(o.doc, false, yes));

    // The menus heard of every step taken and used.
    EXPECT_EQ(notices, (std::vector<QString>{"Undo - Recording on midi channel 1", "", "Undo - Recording on midi channel 1",
                                             "Undo - Fade out", "", "Undo - drum split", ""}));
}

TEST(DrumSplit, UndoRestoresTheSongByteForByteAndMergeGivesTheNotesBack)
{
    Opened o;
    ASSERT_TRUE(o.open(drumSong(1)));
    const QByteArray before = o.saved();
    const QStringList allNotes = drumSplitNotes(o.song());
    DrumToolResult r = DrumSplit(o.doc, o.parts(), splitOf("3", {36, 38}), o.env);
    ASSERT_TRUE(r.Changed);
    ASSERT_NE(o.saved(), before);
    ASSERT_TRUE(UndoSongTool(o.doc));
    EXPECT_EQ(o.saved(), before);

    // Split again, then the merger takes both notes back to the main kit.
    r = DrumSplit(o.doc, o.parts(), splitOf("3", {36, 38}), o.env);
    ASSERT_TRUE(r.Changed);
    o.t.Loaded.DrumEditors = r.Parts;
    DrumMergeRequest m;
    m.KitLine = QStringLiteral("Ch.3 - Standard Kit");
    m.OtherMove[36] = m.OtherMove[38] = true;
    const DrumToolResult back = DrumMerge(o.doc, r.Parts, m, o.env);
    ASSERT_TRUE(back.Changed) << back.Messages.join('\n').toStdString();
    EXPECT_TRUE(back.OtherReleased);
    EXPECT_EQ(drumSplitNotes(o.song()), allNotes);
    EXPECT_EQ(o.song().MidiData[9].DrumArray[38].Level, 100);
    EXPECT_EQ(back.Parts[1].Strip, 16);
    // Nothing is left on channel 3: no channel event, no drum record.
    for (const TMyTrack& t : o.song().MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            EXPECT_FALSE(e->DType == 1 && e->channel() == 2 && e->DLength > 0);
    EXPECT_FALSE(o.song().MidiData[2].Active);
    // The merge's undo goes back to the split song.
    const QStringList merged = drumSplitNotes(o.song());
    ASSERT_TRUE(UndoSongTool(o.doc));
    EXPECT_NE(drumSplitNotes(o.song()), merged);
    EXPECT_EQ(notesOf(o.song(), 2, {36, 38}).size(), 34);
}

TEST(DrumSplit, SongReadAsFormatZeroReusesTheChannelsEmptyTrack)
{
    Opened o;
    ASSERT_TRUE(o.open(drumSong(0)));
    ASSERT_EQ(o.song().MidiFileOrgFormat, 0);
    const int tracks = int(o.song().MidiTrack.size());
    ASSERT_EQ(tracks, 17);  // one track per channel
    const QStringList moving = notesOf(o.song(), 9, {36});
    const DrumToolResult r = DrumSplit(o.doc, o.parts(), splitOf("5", {36}), o.env);
    ASSERT_TRUE(r.Changed) << r.Messages.join('\n').toStdString();
    EXPECT_EQ(int(o.song().MidiTrack.size()), tracks);
    EXPECT_EQ(r.Track, 5);
    EXPECT_EQ(notesOf(o.song(), 4, {36}), moving);
    EXPECT_TRUE(trackEvents(o.song(), 5).join(' ').contains(QLatin1String("744 B4 0A 1E")));
    EXPECT_EQ(o.song().MidiTrack[5].TrkMidiIndex, 4);
    expectOrdered(o.song(), 5);
}

TEST(DrumSplit, FormatZeroChangesChannelsInPlaceAndCopiesIntoTrackZero)
{
    Opened o;
    ASSERT_TRUE(o.open(drumSong(1)));
    o.song().MidiFileFormat = 0;
    const int tracks = int(o.song().MidiTrack.size());
    const QStringList moving = notesOf(o.song(), 9, {36});
    auto noteEventsOfTrack1 = [&o] {
        int n = 0;
        for (PtrMidiEvent e = o.song().MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
            if (e->DType == 1 && (e->kind() == 0x80 || e->kind() == 0x90)) ++n;
        return n;
    };
    const int drumNotes = noteEventsOfTrack1();
    const DrumToolResult r = DrumSplit(o.doc, o.parts(), splitOf("5", {36}), o.env);
    ASSERT_TRUE(r.Changed) << r.Messages.join('\n').toStdString();
    EXPECT_EQ(int(o.song().MidiTrack.size()), tracks);
    EXPECT_EQ(notesOf(o.song(), 4, {36}), moving);
    // The notes stay in their place: the drum track holds as many as before.
    EXPECT_EQ(noteEventsOfTrack1(), drumNotes);
    const QStringList evs = trackEvents(o.song(), 0);
    // The copies are in track 0, a controller copy behind the events of its
    // tick; the new channel's set-up one tick behind the reset (tick 0 of
    // track 1), which would wipe it ahead of it.
    EXPECT_TRUE(evs.contains(QStringLiteral("1 C4 00 00"))) << evs.join(", ").toStdString();
    const qsizetype copy = evs.indexOf(QStringLiteral("744 B4 0A 1E"));
    ASSERT_GE(copy, 0) << evs.join(", ").toStdString();
    EXPECT_TRUE(copy + 1 == evs.size() || evs[copy + 1].section(' ', 0, 0).toInt() > 744);
    expectOrdered(o.song(), 0);
}

TEST(DrumSplit, SecondPartInUseGivesTheThirdAndDrumSplitTwo)
{
    Opened o;
    ASSERT_TRUE(o.open(drumSong(1)));
    std::array<DrumEditorSetup, 3> parts = o.parts();
    parts[1].Strip = 0;  // the second drum editor is taken
    parts[1].Enabled = true;
    const DrumToolResult r = DrumSplit(o.doc, parts, splitOf("4", {42}), o.env);
    ASSERT_TRUE(r.Changed);
    EXPECT_EQ(r.Editor, 2);
    EXPECT_EQ(r.Parts[2].Strip, 3);
    EXPECT_EQ(r.Parts[1].Strip, 0);
    EXPECT_EQ(o.song().MidiTrack[size_t(r.Track)].TrkFirstEvent->NextEvent->Meta, QByteArray("Drum Split 2"));
    // The kit's editor and the new part's are laid out anew; the taken second part keeps its layout.
    EXPECT_EQ(r.Parts[0].Headers, DrumHeaderRule::AfterSplit);
    EXPECT_EQ(r.Parts[2].Headers, DrumHeaderRule::AfterSplit);
    EXPECT_EQ(r.Parts[1].Headers, DrumHeaderRule::SongOpen);
}

TEST(DrumSplit, AllNotesChosenReleasesTheMainKit)
{
    Opened o;
    ASSERT_TRUE(o.open(drumSong(1)));
    o.song().MidiData[9].Solo = true;
    QList<int> soloOff;
    o.env.SoloOff = [&](int s) { soloOff << s; };
    const DrumToolResult r = DrumSplit(o.doc, o.parts(), splitOf("3", {36, 38, 42}), o.env);
    ASSERT_TRUE(r.Changed);
    EXPECT_TRUE(r.MainReleased);
    EXPECT_EQ(o.song().MidiData[9].ActiveNotes, 0);
    EXPECT_EQ(soloOff, QList<int>{9});
    EXPECT_EQ(r.Parts[0].Headers, DrumHeaderRule::SongOpen);  // the released editor is not laid out anew
}

TEST(DrumSplit, KitWithoutBankSelectEventsKeepsItsKitElseNoDrumPart)
{
    // A General MIDI song: channel 10 has no bank select; the load names its kit all the same.
    for (bool lsbKnown : {true, false}) {
        Opened o;
        ASSERT_TRUE(o.open(drumSong(1, false)));
        ASSERT_NE(o.song().MidiData[9].CtrlArray[0].CtrlValue, 255);
        if (!lsbKnown) o.song().MidiData[9].CtrlArray[32].CtrlValue = 255;
        const DrumToolResult r = DrumSplit(o.doc, o.parts(), splitOf("3", {36}), o.env);
        ASSERT_TRUE(r.Changed);
        EXPECT_EQ(notesOf(o.song(), 2, {36}).size(), 18);  // nine notes, on and off
        if (lsbKnown) {
            EXPECT_TRUE(r.Messages.isEmpty()) << r.Messages.join('\n').toStdString();
            EXPECT_EQ(r.Parts[1].Strip, 2);
            const TMidiChannelData& d = o.song().MidiData[2];
            EXPECT_EQ(d.CtrlArray[0].CtrlValue, o.song().MidiData[9].CtrlArray[0].CtrlValue);
            // The kit is in the song on d, played and saved: bank select MSB
            // and LSB right before d's program change, all on d.
            const PtrMidiEvent msb = d.CtrlArray[0].CtrlEvent, lsb = d.CtrlArray[32].CtrlEvent;
            ASSERT_TRUE(msb && lsb && d.PatchEvent);
            EXPECT_EQ(msb->Command, 0xB2);
            EXPECT_EQ(msb->DLength, 3);
            EXPECT_EQ(msb->Value[1], d.CtrlArray[0].CtrlValue);
            EXPECT_EQ(lsb->DLength, 3);
            EXPECT_EQ(msb->NextEvent, lsb);
            EXPECT_EQ(lsb->NextEvent, d.PatchEvent);
            EXPECT_EQ(d.PatchEvent->Command, 0xC2);
            EXPECT_EQ(d.PatchEvent->Value[0], o.song().MidiData[9].Patch);
        } else {
            // The notes moved all the same; d gets no drum editor.
            EXPECT_EQ(r.Messages, QStringList{"Error copying data!"});
            EXPECT_EQ(r.Editor, -1);
            EXPECT_EQ(r.Parts[1].Strip, 16);
            EXPECT_TRUE(r.CloseWindow);
        }
    }
}

TEST(DrumSplit, RefusalsChangeNothing)
{
    struct Case {
        std::optional<QString> line;
        std::initializer_list<int> keys;
        bool redirect;
        const char* message;
    };
    const Case cases[] = {
        {std::nullopt, {36}, false, "Please select the midi channel."},
        {QStringLiteral("x"), {36}, false, "Error calculating midi channel."},
        {QStringLiteral("1"), {36}, false, "Error calculating midi channel."},  // channel 1 plays the piano
        {QStringLiteral("17"), {36}, false, "Error calculating midi channel."},
        {QStringLiteral("3"), {36}, true, "Not allowed on redirected midi channels!\rPlease save midifile and reopen it"},
        {QStringLiteral("3"), {}, false, "Please select some instruments."},
    };
    for (const Case& c : cases) {
        Opened o;
        ASSERT_TRUE(o.open(drumSong(1)));
        if (c.redirect) o.song().MidiData[2].MidiChannel = 5;
        const QByteArray before = o.saved();
        DrumSplitRequest req = splitOf(c.line.value_or(QString()), c.keys);
        req.DestLine = c.line;
        const DrumToolResult r = DrumSplit(o.doc, o.parts(), req, o.env);
        EXPECT_FALSE(r.Changed);
        EXPECT_FALSE(r.CloseWindow);
        EXPECT_EQ(r.Messages, QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_EQ(o.saved(), before);
        EXPECT_FALSE(o.doc.Undo.present());
    }
}

TEST(DrumSplit, FailureHalfWayLeavesTheSongAsItWas)
{
    for (bool merge : {false, true}) {
        Opened o;
        ASSERT_TRUE(o.open(drumSong(1)));
        std::array<DrumEditorSetup, 3> parts = o.parts();
        if (merge) {
            const DrumToolResult r = DrumSplit(o.doc, parts, splitOf("3", {36, 38}), o.env);
            ASSERT_TRUE(r.Changed);
            parts = r.Parts;
            o.doc.Undo.clear();
        }
        const QByteArray before = o.saved();
        const QStringList allNotes = drumSplitNotes(o.song());
        // Memory runs out after the notes have moved.
        o.env.ReadNames = [](Song&, int) -> QString { throw EMidiError(QStringLiteral("Error allocating memory!")); };
        o.remove.AskYesNo = [](const QString&) -> bool { throw EMidiError(QStringLiteral("Error allocating memory!")); };
        DrumToolResult r;
        if (merge) {
            DrumMergeRequest m;
            m.KitLine = QStringLiteral("Ch.3");
            m.OtherMove[36] = m.OtherMove[38] = true;
            r = DrumMerge(o.doc, parts, m, o.env);
        } else {
            r = DrumSplit(o.doc, parts, splitOf("3", {36, 38}), o.env);
        }
        EXPECT_FALSE(r.Changed);
        EXPECT_TRUE(r.Messages.contains(QStringLiteral("Error allocating memory!")));
        EXPECT_EQ(r.Parts[1].Strip, parts[1].Strip);
        EXPECT_EQ(drumSplitNotes(o.song()), allNotes);
        EXPECT_EQ(o.saved(), before) << (merge ? "merge" : "split");
        EXPECT_FALSE(o.doc.Undo.present());
    }
}

TEST(DrumMerge, RefusalsAndNothingMarked)
{
    Opened o;
    ASSERT_TRUE(o.open(drumSong(1)));
    const DrumToolResult split = DrumSplit(o.doc, o.parts(), splitOf("3", {38}), o.env);
    ASSERT_TRUE(split.Changed);
    o.doc.Undo.clear();
    const QByteArray before = o.saved();
    struct Case {
        std::optional<QString> line;
        std::initializer_list<int> toOther;
        bool close;
        const char* message;
    };
    const Case cases[] = {
        {std::nullopt, {36}, false, "Please select the second drum track."},
        {QStringLiteral("Ch.3"), {36, 42}, false, "It is not recomended to leave the main drum track noteless."},
        {QStringLiteral("Kit"), {36}, false, "Error calculating midi channel."},
        {QStringLiteral("Ch.1 - Piano"), {36}, false, "Error calculating midi channel."},
        {QStringLiteral("Ch.3 - Kit"), {}, true, "No drum instruments were moved."},
    };
    for (const Case& c : cases) {
        DrumMergeRequest m;
        m.KitLine = c.line;
        for (int k : c.toOther) m.MainMove[size_t(k)] = true;
        const DrumToolResult r = DrumMerge(o.doc, split.Parts, m, o.env);
        EXPECT_FALSE(r.Changed) << c.message;
        EXPECT_EQ(r.CloseWindow, c.close) << c.message;
        EXPECT_EQ(r.Messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(o.saved(), before) << c.message;
    }
    EXPECT_FALSE(o.doc.Undo.present());
}

TEST(DrumMerge, BothDirectionsAtOnceCarryTheirValues)
{
    Opened o;
    ASSERT_TRUE(o.open(drumSong(1)));
    const DrumToolResult split = DrumSplit(o.doc, o.parts(), splitOf("3", {38}), o.env);
    ASSERT_TRUE(split.Changed);
    o.song().MidiData[9].DrumArray[36].Pitch = 70;
    const QStringList n36 = notesOf(o.song(), 9, {36});
    const QStringList n38 = notesOf(o.song(), 2, {38});
    DrumMergeRequest m;
    m.KitLine = QStringLiteral("Ch.3 - Kit");
    m.MainMove[36] = true;
    m.OtherMove[38] = true;
    const DrumToolResult r = DrumMerge(o.doc, split.Parts, m, o.env);
    ASSERT_TRUE(r.Changed) << r.Messages.join('\n').toStdString();
    EXPECT_FALSE(r.OtherReleased);
    EXPECT_EQ(r.Editor, 1);  // the kit's editor is shown again
    EXPECT_EQ(r.Parts[0].Headers, DrumHeaderRule::AfterMerge);
    EXPECT_EQ(r.Parts[1].Headers, DrumHeaderRule::AfterMerge);
    EXPECT_EQ(notesOf(o.song(), 2, {36}), n36);
    EXPECT_EQ(notesOf(o.song(), 9, {38}), n38);
    EXPECT_EQ(o.song().MidiData[2].DrumArray[36].Pitch, 70);
    EXPECT_EQ(o.song().MidiData[9].DrumArray[36].Pitch, -1);
    EXPECT_EQ(o.song().MidiData[9].DrumArray[38].Level, 100);
    EXPECT_EQ(o.song().MidiData[2].DrumArray[38].Level, -1);
    // Moved notes land in the kit's drum track, in tick order before its end.
    for (int t : {split.Parts[0].Track, split.Parts[1].Track}) expectOrdered(o.song(), t);
    EXPECT_TRUE(trackEvents(o.song(), split.Parts[1].Track).join(' ').contains(QLatin1String("92 24")));
}

// The emptied kit's channel keeps what is left on it (program, controllers,
// its drum block's NRPN and RPN events) unless the user agrees to delete it;
// its drum records and stored NRPN values go either way.
TEST(DrumMerge, EmptiedKitKeepsItsEventsUnlessTheUserAgrees)
{
    // The non-note channel events of channel 3, "tick status d1 d2", that play.
    const auto restOf3 = [](const Song& s) {
        QStringList out;
        for (size_t t = 0; t < s.MidiTrack.size(); ++t)
            for (const QString& e : trackEvents(s, int(t)))
                if (e.section(' ', 1, 1) != QLatin1String("82") && e.section(' ', 1, 1) != QLatin1String("92") &&
                    e.section(' ', 1, 1).endsWith(QLatin1Char('2')))
                    out << e;
        return out;
    };
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        Opened o;
        ASSERT_TRUE(o.open(drumSong(1)));
        const DrumToolResult split = DrumSplit(o.doc, o.parts(), splitOf("3", {36, 38}), o.env);
        ASSERT_TRUE(split.Changed);
        const QStringList rest = restOf3(o.song());
        // Its drum block (38's level) and the closing RPN null are among them.
        ASSERT_TRUE(rest.join(',').contains(QLatin1String("B2 63 1A")) && rest.join(',').contains(QLatin1String("B2 65 7F")))
            << rest.join(", ").toStdString();
        (*o.song().NRPNArray)[2][1][8] = 50;  // a stored value that is no drum value
        QStringList asked;
        o.remove.AskYesNo = [&](const QString& q) {
            asked << q;
            return yes;
        };
        DrumMergeRequest m;
        m.KitLine = QStringLiteral("Ch.3 - Kit");
        m.OtherMove[36] = m.OtherMove[38] = true;
        const DrumToolResult r = DrumMerge(o.doc, split.Parts, m, o.env);
        ASSERT_TRUE(r.Changed) << r.Messages.join('\n').toStdString();
        EXPECT_TRUE(r.OtherReleased);
        EXPECT_EQ(asked.size(), 1);
        EXPECT_EQ(r.Parts[1].Strip, 16);
        EXPECT_EQ(restOf3(o.song()), yes ? QStringList{} : rest);
        EXPECT_EQ(o.song().MidiData[2].Active, !yes);
        for (const TDrumsRec& d : o.song().MidiData[2].DrumArray) EXPECT_EQ(d.Level, -1);
        EXPECT_EQ((*o.song().NRPNArray)[2][1][8], -1);
        EXPECT_EQ(o.song().MidiData[9].DrumArray[38].Level, 100);
    }
}

// ---- Drum-mode messages and part EQ ----------------------------------------------

namespace {

// A Yamaha model's templates: part mode and four EQ events per part.
struct YamahaFixture : IDrumPartTemplates {
    std::array<PtrMidiEvent, 16> mode{};
    std::array<std::vector<PtrMidiEvent>, 16> eq{};
    QList<int> changed;
    YamahaFixture()
    {
        for (int p = 0; p < 16; ++p) {
            mode[size_t(p)] = NewSysexEvent(bytes({0x43, 0x10, 0x4C, 0x08, p, 0x07, 0x00, 0xF7}), 0);
            mode[size_t(p)]->DLength = 0;
            for (int slot = 0; slot < 4; ++slot)
                eq[size_t(p)].push_back(
                    NewSysexEvent(bytes({0x43, 0x10, 0x4C, 0x08, p, 0x72 + slot, 0x40, 0xF7}), 0));
        }
    }
    ~YamahaFixture() override
    {
        for (int p = 0; p < 16; ++p) {
            FreeMidiEvent(mode[size_t(p)]);
            for (PtrMidiEvent e : eq[size_t(p)]) FreeMidiEvent(e);
        }
    }
    PtrMidiEvent PartMode(int s) override { return mode[size_t(s)]; }
    std::vector<PtrMidiEvent> PartEQ(int s) override { return eq[size_t(s)]; }
    void PartEQChanged(int s) override { changed << s; }
};

// GS rhythm-part templates for every part, switched off.
struct GsFixture {
    SysexBindings b;
    GsFixture()
    {
        for (int p = 0; p < 16; ++p) {
            b.RolandDrumSysexArray[size_t(p)] =
                NewSysexEvent(bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x10, 0x15, 0x00, 0x00, 0xF7}), 0);
            b.RolandDrumSysexArray[size_t(p)]->DLength = 0;
        }
    }
    ~GsFixture()
    {
        for (PtrMidiEvent e : b.RolandDrumSysexArray) FreeMidiEvent(e);
    }
};

QString hexOf(PtrMidiEvent e) { return e->Meta.left(e->DLength).toHex(' ').toUpper(); }

}  // namespace

TEST(DrumSplitParts, RolandChecksumCountedByHand)
{
    // 40 00 7F 41: 0x100, a multiple of 128.
    EXPECT_EQ(RolandDrumChecksum(bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x41, 0x00, 0xF7})), 0);
    // 40 13 15 02: 0x6A -> 0x16.
    EXPECT_EQ(RolandDrumChecksum(bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x13, 0x15, 0x02, 0x00, 0xF7})), 0x16);
    // 40 10 15 01: 0x66 -> 0x1A.
    EXPECT_EQ(RolandDrumChecksum(bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x10, 0x15, 0x01, 0x00, 0xF7})), 0x1A);
}

TEST(DrumSplitParts, GsRhythmPartOfTheNewChannel)
{
    struct Case {
        int code, d, editor;
        const char* message;  // d's message as the keyboard receives it
        int drumPart;
    };
    const Case cases[] = {
        {17, 2, 2, "41 10 42 12 40 13 15 02 16 F7", 2},   // channel 3: part 13, drum map 2
        {17, 2, 3, "41 10 42 12 40 13 15 01 17 F7", 1},   // third part: drum map 1
        {1, 12, 2, "41 10 42 12 40 1C 15 02 0D F7", 2},   // channel 13: part 1C
        {67, 0, 2, "41 10 42 12 40 11 15 02 18 F7", 2},   // MP11 family, channel 1
    };
    for (const Case& c : cases) {
        GsFixture gs;
        gs.b.MP11DrumsSysexArray = gs.b.RolandDrumSysexArray;
        Song song;
        gs.b.RolandDrumSysexArray[9]->DLength = 10;
        QStringList sent;
        DrumToolEnv env;
        env.MainCode = c.code;
        env.Sysex = &gs.b;
        env.SendSysexNow = [&](const QByteArray& b) { sent << b.toHex(' ').toUpper(); };
        SetSplitDrumParts(song, 9, c.d, c.editor, 5, env);
        EXPECT_EQ(gs.b.RolandDrumSysexArray[9]->DLength, 0) << c.message;
        EXPECT_EQ(hexOf(gs.b.RolandDrumSysexArray[size_t(c.d)]), QString::fromLatin1(c.message));
        EXPECT_EQ(sent, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(song.MidiData[size_t(c.d)].DrumPart, c.drumPart);
        gs.b.MP11DrumsSysexArray.fill(nullptr);
    }
}

TEST(DrumSplitParts, XgPartModesOfTheThreeParts)
{
    struct Case {
        int editor;
        QStringList sent;
        int drumPart;
    };
    const Case cases[] = {
        {2, {"43 10 4C 08 09 07 02 F7", "43 10 4C 08 03 07 03 F7"}, 3},
        {3,
         {"43 10 4C 08 09 07 02 F7", "43 10 4C 08 05 07 03 F7", "43 10 4C 08 03 07 01 F7"},
         1},
    };
    for (const Case& c : cases) {
        YamahaFixture y;
        Song song;
        QStringList sent;
        DrumToolEnv env;
        env.MainCode = 87;
        env.Yamaha = &y;
        env.SendSysexNow = [&](const QByteArray& b) { sent << b.toHex(' ').toUpper(); };
        SetSplitDrumParts(song, 9, 3, c.editor, 5, env);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(song.MidiData[3].DrumPart, c.drumPart);
        // Without the Yamaha switch, or with d on another output, nothing changes.
        for (int variant = 0; variant < 2; ++variant) {
            YamahaFixture y2;
            Song s2;
            std::array<uint8_t, 16> routes{};
            routes[3] = 1;
            DrumToolEnv off = env;
            off.Yamaha = &y2;
            if (variant == 0) off.YamahaDSPsEnabled = false;
            else off.RouteIndex = &routes;
            sent.clear();
            SetSplitDrumParts(s2, 9, 3, c.editor, 5, off);
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_EQ(y2.mode[3]->DLength, 0);
        }
    }
}

// After channel exchanges the kit's strip 9 plays on channel 5 and the second
// editor's strip 5 on channel 8: the drum-mode messages go to those parts,
// never to the parts numbered like the strips; a GS kit off channel 10 keeps
// its message, as off it would lose its drum map.
TEST(DrumSplitParts, DrumModeMessagesAddressTheExchangedChannels)
{
    auto exchanged = [](Song& song) {
        song.MidiData[9].MidiChannel = 4;
        song.MidiData[4].MidiChannel = 9;
        song.MidiData[5].MidiChannel = 7;
        song.MidiData[7].MidiChannel = 5;
    };
    {
        GsFixture gs;
        Song song;
        exchanged(song);
        gs.b.RolandDrumSysexArray[4]->DLength = 10;   // the kit's part
        gs.b.RolandDrumSysexArray[9]->DLength = 10;   // strip 4's part, not split
        DrumToolEnv env;
        env.MainCode = 17;
        env.Sysex = &gs.b;
        SetSplitDrumParts(song, 9, 2, 2, 5, env);
        // Off, channel 5 would no longer be a drum part; channel 10 is strip 4's.
        EXPECT_EQ(gs.b.RolandDrumSysexArray[4]->DLength, 10);
        EXPECT_EQ(gs.b.RolandDrumSysexArray[9]->DLength, 10);
        EXPECT_EQ(hexOf(gs.b.RolandDrumSysexArray[2]), QStringLiteral("41 10 42 12 40 13 15 02 16 F7"));
    }
    {
        YamahaFixture y;
        Song song;
        exchanged(song);
        QStringList sent;
        DrumToolEnv env;
        env.MainCode = 87;
        env.Yamaha = &y;
        env.SendSysexNow = [&](const QByteArray& b) { sent << b.toHex(' ').toUpper(); };
        SetSplitDrumParts(song, 9, 3, 3, 5, env);
        EXPECT_EQ(sent, (QStringList{"43 10 4C 08 04 07 02 F7", "43 10 4C 08 07 07 03 F7", "43 10 4C 08 03 07 01 F7"}));
        EXPECT_EQ(y.mode[9]->DLength, 0);
        EXPECT_EQ(y.mode[5]->DLength, 0);
    }
}

TEST(DrumSplitParts, PartEqOfTheDrumPartCopied)
{
    for (bool multiMidi : {false, true}) {
        YamahaFixture y;
        y.eq[9][0]->Meta[6] = char(0x20);
        y.eq[9][1]->Meta[6] = char(0x4A);
        y.eq[9][3]->DLength = 0;
        DrumToolEnv env;
        env.MainCode = 87;
        env.Yamaha = &y;
        env.MultiMidi = multiMidi;
        CopySplitPartEQ(9, 4, env);
        const QString bassFreq = hexOf(y.eq[4][0]);
        if (multiMidi) {
            EXPECT_EQ(bassFreq, QStringLiteral("43 10 4C 08 04 72 40 F7"));
            EXPECT_TRUE(y.changed.isEmpty());
        } else {
            // d keeps its own part address; value byte and length come from D.
            EXPECT_EQ(bassFreq, QStringLiteral("43 10 4C 08 04 72 20 F7"));
            EXPECT_EQ(hexOf(y.eq[4][1]), QStringLiteral("43 10 4C 08 04 73 4A F7"));
            EXPECT_EQ(y.eq[4][3]->DLength, 0);
            EXPECT_EQ(y.changed, QList<int>{4});
        }
    }
}

TEST(DrumSplitParts, EffectStateRecordsGiveThePartEqInSlotOrder)
{
    // The Genos records of parts 10 and 5: XG bass gain 72, treble gain 73,
    // bass frequency 76, treble frequency 77.
    EffectState fx;
    std::vector<PtrMidiEvent> owned;
    auto eqEvent = [&owned](int part, int address, int value) {
        owned.push_back(NewSysexEvent(bytes({0x43, 0x10, 0x4C, 0x08, part, address, value, 0xF7}), 0));
        return owned.back();
    };
    const EffectModelDesc* genos = EffectModel(87);
    ASSERT_NE(genos, nullptr);
    for (int part : {9, 4}) {
        TYamahaMultiPart& p = fx.of(genos->Id).MultiPart[size_t(part)];
        const bool drums = part == 9;
        p.EQBassGain = eqEvent(part, 0x72, drums ? 0x45 : 0x40);
        p.EQTrebleGain = eqEvent(part, 0x73, drums ? 0x3A : 0x40);
        p.EQBassFreq = eqEvent(part, 0x76, drums ? 0x0C : 0x20);
        p.EQTrebleFreq = eqEvent(part, 0x77, drums ? 0x36 : 0x30);
    }
    EffectStateDrumTemplates t(fx);
    t.MainCode = 87;
    // The program's part EQ window hears which part changed.
    QList<int> told;
    t.OnPartEQChanged = [&told](int part) { told << part; };
    DrumToolEnv env;
    env.MainCode = 87;
    env.Yamaha = &t;
    CopySplitPartEQ(9, 4, env);
    EXPECT_EQ(told, QList<int>{4});
    const TYamahaMultiPart& d = fx.of(genos->Id).MultiPart[4];
    EXPECT_EQ(hexOf(d.EQBassGain), QStringLiteral("43 10 4C 08 04 72 45 F7"));
    EXPECT_EQ(hexOf(d.EQTrebleGain), QStringLiteral("43 10 4C 08 04 73 3A F7"));
    EXPECT_EQ(hexOf(d.EQBassFreq), QStringLiteral("43 10 4C 08 04 76 0C F7"));
    EXPECT_EQ(hexOf(d.EQTrebleFreq), QStringLiteral("43 10 4C 08 04 77 36 F7"));
    // These records hold no part-mode message; a model without effect records gives nothing.
    EXPECT_EQ(t.PartMode(9), nullptr);
    t.MainCode = 0;
    EXPECT_TRUE(t.PartEQ(9).empty());

    // The Motif XF's seven rows, frequencies two bytes: the split copies the
    // drum part's values and switches, the target keeps its part byte.
    const EffectModelDesc* xf = EffectModel(69);
    ASSERT_NE(xf, nullptr);
    auto motifEvent = [&owned](int part, int address, std::initializer_list<int> value, bool on) {
        std::vector<int> b{0x43, 0x10, 0x7F, 0x12, 0x37, part, address};
        b.insert(b.end(), value);
        b.push_back(0xF7);
        QByteArray msg;
        for (int v : b) msg += char(v);
        owned.push_back(NewSysexEvent(msg, 0));
        if (!on) owned.back()->DLength = 0;
        return owned.back();
    };
    for (int part : {9, 4}) {
        TMotifMultiPart& p = fx.of(xf->Id).Motif.MultiPart[size_t(part)];
        const bool drums = part == 9;
        p.EQBassFreq = motifEvent(part, 0x31, {0x00, drums ? 0x50 : 0x38}, drums);
        p.EQBassGain = motifEvent(part, 0x33, {drums ? 0x46 : 0x40}, drums);
        p.EQMidFreq = motifEvent(part, 0x35, {0x01, drums ? 0x48 : 0x0D}, drums);
        p.EQMidGain = motifEvent(part, 0x37, {0x40}, false);
        p.EQMidQ = motifEvent(part, 0x38, {drums ? 0x00 : 0x05}, !drums);
        p.EQTrebleFreq = motifEvent(part, 0x39, {0x01, 0x67}, false);
        p.EQTrebleGain = motifEvent(part, 0x3B, {drums ? 0x32 : 0x40}, drums);
    }
    t.MainCode = 69;
    ASSERT_EQ(t.PartEQ(9).size(), 7u);
    env.MainCode = 69;
    env.MotifDSPsEnabled = true;
    told.clear();
    CopySplitPartEQ(9, 4, env);
    EXPECT_EQ(told, QList<int>{4});
    const TMotifMultiPart& m = fx.of(xf->Id).Motif.MultiPart[4];
    const struct {
        PtrMidiEvent e;
        const char* bytes;
        int length;
    } rows[] = {
        {m.EQBassFreq, "43 10 7F 12 37 04 31 00 50 F7", 10}, {m.EQBassGain, "43 10 7F 12 37 04 33 46 F7", 9},
        {m.EQMidFreq, "43 10 7F 12 37 04 35 01 48 F7", 10},  {m.EQMidGain, "43 10 7F 12 37 04 37 40 F7", 0},
        {m.EQMidQ, "43 10 7F 12 37 04 38 00 F7", 0},         {m.EQTrebleFreq, "43 10 7F 12 37 04 39 01 67 F7", 0},
        {m.EQTrebleGain, "43 10 7F 12 37 04 3B 32 F7", 9},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.e->Meta.toHex(' ').toUpper(), QByteArray(r.bytes)) << r.bytes;
        EXPECT_EQ(r.e->DLength, r.length) << r.bytes;
    }
    for (PtrMidiEvent e : owned) FreeMidiEvent(e);
}

TEST(DrumSplitParts, SplitSwitchesTheYamahaPartModesAndCopiesTheEq)
{
    Opened o;
    ASSERT_TRUE(o.open(drumSong(1)));
    YamahaFixture y;
    y.eq[9][2]->Meta[6] = char(0x11);
    o.env.MainCode = 87;
    o.env.Yamaha = &y;
    const DrumToolResult r = DrumSplit(o.doc, o.parts(), splitOf("3", {36}), o.env);
    ASSERT_TRUE(r.Changed);
    EXPECT_EQ(o.sysexSent, (QStringList{"43 10 4C 08 09 07 02 F7", "43 10 4C 08 02 07 03 F7"}));
    EXPECT_EQ(o.song().MidiData[2].DrumPart, 3);
    EXPECT_EQ(hexOf(y.eq[2][2]), QStringLiteral("43 10 4C 08 02 74 11 F7"));
}

// A part EQ belongs to its MIDI channel: the kit's strip exchanges its
// channel twice (with strips 4 and 6), each exchange moves the two channels'
// EQ, and the split hands the EQ of the channel the kit now plays on to the
// new drum part.
TEST(DrumSplitParts, PartEqFollowsTheKitsChannelThroughExchangesAndASplit)
{
    Opened o;
    ASSERT_TRUE(o.open(drumSong(1)));
    const EffectModelDesc* genos = EffectModel(87);
    ASSERT_NE(genos, nullptr);
    EffectState fx;
    ModelEffectRecords& rec = fx.of(genos->Id);
    // Bass gain of part p: 0x20 + p, on; the others at their built values, off.
    std::vector<PtrMidiEvent> owned;
    auto eqEvent = [&owned](int part, int address, int value, bool on) {
        owned.push_back(NewSysexEvent(bytes({0x43, 0x10, 0x4C, 0x08, part, address, value, 0xF7}), 0));
        owned.back()->DLength = on ? 8 : 0;
        return owned.back();
    };
    for (int p = 0; p < 16; ++p) {
        TYamahaMultiPart& m = rec.MultiPart[size_t(p)];
        m.EQBassGain = eqEvent(p, 0x72, 0x20 + p, true);
        m.EQTrebleGain = eqEvent(p, 0x73, 0x40, false);
        m.EQBassFreq = eqEvent(p, 0x76, 0x0C, false);
        m.EQTrebleFreq = eqEvent(p, 0x77, 0x36, false);
    }
    auto exchange = [&](int s, int t) {
        Song& song = o.song();
        const uint8_t sc = uint8_t(song.MidiData[size_t(s)].MidiChannel);
        const uint8_t tc = uint8_t(song.MidiData[size_t(t)].MidiChannel);
        song.MidiData[size_t(s)].MidiChannel = int8_t(tc);
        song.MidiData[size_t(t)].MidiChannel = int8_t(sc);
        FollowContext c{o.doc, *genos, rec, {}};
        c.Source = s;
        c.Target = t;
        c.SourceChannel = sc;
        c.TargetChannel = tc;
        FollowEffectAssignments(c, FollowMode::BothStrips);
    };
    auto bassGainOf = [&rec](int part) { return int(uint8_t(rec.MultiPart[size_t(part)].EQBassGain->Meta[6])); };
    exchange(9, 4);   // the kit on channel 5, strip 4 on channel 10
    EXPECT_EQ(bassGainOf(4), 0x29);
    EXPECT_EQ(bassGainOf(9), 0x24);
    exchange(9, 6);   // the kit on channel 7, strip 6 on channel 5
    EXPECT_EQ(bassGainOf(6), 0x29);
    EXPECT_EQ(bassGainOf(4), 0x26);
    EXPECT_EQ(bassGainOf(9), 0x24);

    EffectStateDrumTemplates templates(fx);
    templates.MainCode = 87;
    o.env.MainCode = 87;
    o.env.Yamaha = &templates;
    const DrumToolResult r = DrumSplit(o.doc, o.parts(), splitOf("3", {36}), o.env);
    ASSERT_TRUE(r.Changed);
    EXPECT_EQ(bassGainOf(2), 0x29);
    EXPECT_EQ(rec.MultiPart[2].EQBassGain->DLength, 8);
    for (PtrMidiEvent e : owned) FreeMidiEvent(e);
}

TEST(DrumSplitParts, NewChannelFollowsTheDrumPartsOutput)
{
    // The kit plays through a second output: d goes there too, and the main
    // output's drum-mode messages stay as they are.
    Opened o;
    ASSERT_TRUE(o.open(drumSong(1)));
    YamahaFixture y;
    o.env.MainCode = 87;
    o.env.Yamaha = &y;
    o.routes[9] = 1;
    const DrumToolResult r = DrumSplit(o.doc, o.parts(), splitOf("3", {36}), o.env);
    ASSERT_TRUE(r.Changed);
    EXPECT_EQ(o.routes[2], 1);
    EXPECT_TRUE(o.sysexSent.isEmpty());
    EXPECT_EQ(y.mode[2]->DLength, 0);
}

TEST(DrumSplitLines, InstrumentLinesAndChoices)
{
    struct Case {
        const char* line;
        int note;
    };
    for (const Case& c : {Case{"36 Kick", 36}, Case{"127 x", 127}, Case{"128 x", -1}, Case{"Kick", -1}, Case{"", -1},
                          Case{"-1 x", -1}, Case{"5", 5}})
        EXPECT_EQ(DrumInstrumentLineNote(QString::fromLatin1(c.line)), c.note) << c.line;
    for (const auto& [line, ch] : std::vector<std::pair<const char*, int>>{
             {"Ch.11 - Standard", 10}, {"Ch.3", 2}, {"Ch.x - Kit", -1}, {"Ch.17 - Kit", -1}, {"", -1}})
        EXPECT_EQ(MergerKitLineChannel(QString::fromLatin1(line)), ch) << line;
    Opened o;
    ASSERT_TRUE(o.open(drumSong(1)));
    // Free channels: not a drum part's, not playing (1 and 10 play).
    const QStringList free = SplitterDestinationLines(o.song(), o.parts());
    EXPECT_FALSE(free.contains("1"));
    EXPECT_FALSE(free.contains("10"));
    EXPECT_EQ(free.size(), 14);
    EXPECT_EQ(free.first(), "2");
    // Only played notes with a name; a note without a name is never offered.
    o.env.ReadNames(o.song(), 9);
    ASSERT_FALSE(o.song().MidiData[9].DrumArray[36].Name.isEmpty());
    o.song().MidiData[9].DrumArray[42].Name.clear();
    const QStringList lines = DrumKitLines(o.song().MidiData[9]);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("36 "));
    EXPECT_TRUE(lines[1].startsWith("38 "));
    EXPECT_EQ(SplitterSourceCaption("Standard Kit", 9, false), "\"Standard Kit\" on midi channel 10");
    EXPECT_EQ(SplitterSourceCaption("Standard Kit", 9, true), "\"Standard Kit\" auf Midikanal 10");
}
