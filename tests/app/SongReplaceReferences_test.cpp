// Opening a song while another one is open: nothing the program keeps outside
// the new song's lists may still point into the old one. Every holder that
// registered with the document is set up to point into song A (the player,
// the System Exclusive bindings, a key editor's selection, the effect block
// records over the main output model's effect track), a list editor looks at
// that effect track and a take waits to be undone; then song B opens, and
// every registered reference must name an event of B.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "core/SongDocument.h"
#include "editors/keyedit/KeyEditSession.h"
#include "editors/listedit/CellEdit.h"
#include "effects/EffectModels.h"
#include "playback/PlayerTestUtil.h"
#include "playback/Recording.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace vlx;
using namespace apptest;

namespace {

// Every event of the song's lists and of the document's effect track.
std::unordered_set<PtrMidiEvent> liveEvents(SongDocument& doc)
{
    std::unordered_set<PtrMidiEvent> live;
    for (const TMyTrack& t : doc.song().MidiTrack)
        for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent) live.insert(p);
    if (const TMyTrack* fx = doc.effectTrack())
        for (PtrMidiEvent p = fx->TrkFirstEvent; p; p = p->NextEvent) live.insert(p);
    return live;
}

// The registered references: how many there are, and how many name no live event.
std::pair<int, int> referenceCount(SongDocument& doc)
{
    const std::unordered_set<PtrMidiEvent> live = liveEvents(doc);
    int set = 0, stale = 0;
    doc.forEachEventReference([&](PtrMidiEvent& p) {
        if (!p) return;
        ++set;
        stale += !live.count(p);
    });
    return {set, stale};
}

// A model whose main output keeps an effect track of template messages.
const EffectModelDesc& yamahaEffectModel()
{
    for (const EffectModelDesc& m : EffectModels())
        if (m.Id == EffectModelId::Genos) return m;
    return EffectModels().front();
}

// The model's effect track as a builder makes it: templates between the
// anchor and the end of track.
TMyTrack effectTrackOf(std::vector<PtrMidiEvent>& templates)
{
    TMyTrack t;
    AppendEvent(t, NewAnchorEvent());
    for (int i = 0; i < 4; ++i) {
        PtrMidiEvent e = NewSysexEvent(QByteArray("\x43\x10\x4C\x03\x00\x00\x40\xF7", 8), 100 + 4 * i);
        templates.push_back(e);
        AppendEvent(t, e);
    }
    AppendEvent(t, NewEndOfTrackEvent(200));
    return t;
}

}  // namespace

TEST(SongReplace, NoReferenceIntoTheOldSongSurvivesTheNextOpen)
{
    QTemporaryDir dir;
    AppContext ctx(dir.path() + "/config/store.ini");
    BuildActiveRoutes(ctx);
    ASSERT_FALSE(ctx.MidiRouting.empty());
    const EffectModelDesc& model = yamahaEffectModel();
    ASSERT_FALSE(model.Codes.empty());
    ctx.MidiRouting[0].InstrumValue = model.Codes.front();

    playertest::Recorder sent;
    TMidiPlayer player(ctx.song, ctx.MidiRouting, std::make_unique<playertest::FakePorts>(sent, QStringList{"Synth"}));
    player.RebuildOutputs();
    player.Attach(ctx.doc);
    ctx.Player = &player;

    const QString a = writeFile(dir.path() + "/A.mid", smallSong(60));
    const QString b = writeFile(dir.path() + "/B.mid", smallSong(62));
    ASSERT_TRUE(OpenSongInContext(ctx, a, false, {}).Loaded);

    // The effect track of the main output's model, its block records pointing at the templates.
    std::vector<PtrMidiEvent> templates;
    ctx.doc.setEffectTrack(model.Codes.front(), effectTrackOf(templates));
    ASSERT_EQ(player.EffectTrack.load(), ctx.doc.effectTrack());
    ModelEffectRecords& records = ctx.effects.of(model.Id);
    records.Variation.PartNumber = templates[0];
    records.DSP[1].FxType = templates[1];
    records.MultiPart[0].EQBassGain = templates[2];

    // A key editor on the piano track with a selected note; a list editor on the effect track.
    KeyEditSession keys(ctx.doc);
    keys.Open(1);
    PtrMidiEvent piano = nullptr;
    for (PtrMidiEvent p = ctx.song.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
        if (p->DType == 1 && (p->Command & 0xF0) == 0x90) piano = p;
    ASSERT_NE(piano, nullptr);
    keys.SelectNote(piano, false);
    keys.RecountSelection();
    keys.VelocityTB_NoteOnEvent = piano;
    std::vector<ListRow> rows;
    CellEditSession list(ctx.song, rows);
    list.effectTrack = ctx.doc.effectTrack();

    // The player remembers events of A; the System Exclusive bindings name one.
    {
        SongEdit edit(ctx.doc, SongEdit::ListSurgery);
        player.LastCtrl00[0] = ctx.song.MidiTrack[1].TrkFirstEvent->NextEvent;
    }
    ctx.sysexBindings.RolandInsFxOnSysex = ctx.song.MidiTrack[2].TrkFirstEvent;

    // A take waits to be undone.
    TRecorder take;
    take.RecordMessages({{100, QByteArray("\x90\x43\x50", 3)}, {400, QByteArray("\x80\x43\x00", 3)}}, 0, 0, ctx.song);
    ASSERT_TRUE(ImportRecordedEvents(ctx.doc, take, RecordingImportOptions{}));
    ASSERT_TRUE(ctx.doc.Undo.present());

    const auto [setBefore, staleBefore] = referenceCount(ctx.doc);
    ASSERT_EQ(staleBefore, 0);
    ASSERT_GE(setBefore, 7);

    // B is opened without Yamaha effect editing: no effect track of B's own is
    // built, so whatever effect track is left after the open could only be A's.
    ctx.settings.YamahaDSPsEnabled = false;
    // The unsaved take goes to a backup, as the program does before it replaces a song.
    ASSERT_TRUE(OpenSongInContext(ctx, b, false, {.BackupSong = [](const Song&) { return true; }}).Loaded);
    const auto [setAfter, staleAfter] = referenceCount(ctx.doc);
    EXPECT_EQ(staleAfter, 0) << "of " << setAfter << " references";
    // A's effect track went with A; the list editor's view of it holds nothing of A.
    EXPECT_EQ(ctx.doc.effectTrack(), nullptr);
    EXPECT_EQ(player.EffectTrack.load(), nullptr);
    if (list.effectTrack) EXPECT_EQ(list.effectTrack->TrkFirstEvent, nullptr);
    EXPECT_EQ(records.DSP[1].FxType, nullptr);
    EXPECT_EQ(keys.FirstSelectedNoteOn, nullptr);
    // The take belonged to A.
    EXPECT_FALSE(ctx.doc.Undo.present());

    // With Yamaha effect editing on, the next open builds the model's own track
    // afresh: the records then name templates of that track, none of the old one.
    ctx.settings.YamahaDSPsEnabled = true;
    std::vector<PtrMidiEvent> oldTemplates;
    ctx.doc.setEffectTrack(model.Codes.front(), effectTrackOf(oldTemplates));
    records.DSP[1].FxType = oldTemplates[1];
    records.MultiPart[0].EQBassGain = oldTemplates[2];
    ASSERT_EQ(referenceCount(ctx.doc).second, 0);
    ASSERT_TRUE(OpenSongInContext(ctx, a, false, {}).Loaded);
    const auto [setRebuilt, staleRebuilt] = referenceCount(ctx.doc);
    EXPECT_EQ(staleRebuilt, 0) << "of " << setRebuilt << " references";
    ASSERT_NE(ctx.doc.effectTrack(), nullptr);
    EXPECT_EQ(player.EffectTrack.load(), ctx.doc.effectTrack());
    EXPECT_EQ(ctx.doc.effectTrack()->TrkName, QStringLiteral("Genos DSP Sysexs"));
    ASSERT_NE(records.DSP[1].FxType, nullptr);
    EXPECT_EQ(records.DSP[1].FxType->Position, 266);   // the new track's first insertion block
    ASSERT_NE(records.MultiPart[0].EQBassGain, nullptr);
    EXPECT_EQ(records.MultiPart[0].EQBassGain->Position, 1164);

    ctx.Player = nullptr;
    player.Detach();
}
