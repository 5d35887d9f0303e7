// The drum merger's OK without a window.
#include "editors/drums/DrumSplit.h"

#include "core/EffectModelTable.h"
#include "core/Lang.h"
#include "core/LoadFinishing.h"
#include "core/SongDocument.h"
#include "core/SoundSets.h"
#include "editors/drums/DrumBlock.h"
#include "editors/drums/DrumToolHelpers.h"
#include "sysex/SysexBindings.h"
#include "tools/EditUndo.h"
#include "tools/TrackTools.h"

namespace vlx {

using namespace drumtools;

namespace {

bool anyMarked(const std::array<bool, 128>& m)
{
    for (bool b : m)
        if (b) return true;
    return false;
}

// Note events of channel `from` whose note is marked go to channel `to`:
// in place in a format 0 song, into track `toTrack` in a format 1 song.
void moveNotes(Song& song, int from, int to, const std::array<bool, 128>& marks, int toTrack,
               std::unordered_map<PtrMidiEvent, int>& movedTo)
{
    PtrMidiEvent hint = nullptr;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
        TMyTrack& src = song.MidiTrack[t];
        PtrMidiEvent e = src.TrkFirstEvent;
        while (e) {
            // The successor is read first, because a detached event is linked into another track's
            // list and could no longer lead on through this one.
            PtrMidiEvent next = e->NextEvent;
            const int kind = e->Command & 0xF0;
            // Note-offs go with note-ons, so a pair is not split over two channels. `movedTo` is
            // shared by both directions of a merge, so an event the first pass moved is not taken
            // again by the second.
            if (e->DType == 1 && (kind == 0x80 || kind == 0x90) && (e->Command & 0x0F) == from &&
                marks[size_t(e->Value[0] & 0x7F)] && !movedTo.count(e)) {
                // The status keeps its kind and takes the new channel: a note-on 0x99 moved to
                // channel 10 becomes 0x90 + 10 = 0x9A.
                e->Command = uint8_t(kind + to);
                // An event that already lies in the target track only changes its channel; it is
                // recorded in `movedTo` all the same.
                if (song.MidiFileFormat == 1 && int(t) != toTrack) {
                    DetachEvent(src, e);
                    insertByTick(song.MidiTrack[size_t(toTrack)], e, hint);
                }
                movedTo[e] = song.MidiFileFormat == 1 ? toTrack : int(t);
            }
            e = next;
        }
    }
}

int validTrack(const Song& song, int track, int channel)
{
    // A format 0 song uses track 0 whatever the part's setup says; in format 1 an index outside
    // the track list falls back to a lookup by channel.
    if (song.MidiFileFormat == 0) return 0;
    if (track >= 0 && size_t(track) < song.MidiTrack.size()) return track;
    return DrumEditorTrackOf(song, channel);
}

// Lines a merger list shows after the marks: its own kit's named notes not
// marked to go, and a line for each note marked to come from the other kit.
int linesLeft(const Song& song, int own, const std::array<bool, 128>& going, const std::array<bool, 128>& coming)
{
    int n = 0;
    for (size_t i = 0; i < 128; ++i) {
        const TDrumsRec& r = song.MidiData[size_t(own)].DrumArray[i];
        // With 36 and 38 named in the own kit, 38 going and 42 coming, the count is 2: 36 stays
        // and 42 arrives. An active note without a name adds no line.
        if (r.Active && !r.Name.isEmpty() && !going[i]) ++n;
        if (coming[i]) ++n;
    }
    return n;
}

}  // namespace

int MergerMainLinesLeft(const Song& song, int mainChannel, const DrumMergeRequest& req)
{
    return isChannel(mainChannel) ? linesLeft(song, mainChannel, req.MainMove, req.OtherMove) : 0;
}

int MergerOtherLinesLeft(const Song& song, int otherChannel, const DrumMergeRequest& req)
{
    return isChannel(otherChannel) ? linesLeft(song, otherChannel, req.OtherMove, req.MainMove) : 0;
}

// Nothing in the song changes before the run starts; each refusal above it returns with a message
// and the parts as given. Inside the edit, events move before the notes are recounted, and drum
// values are carried over before a block is rewritten, so that the block is built from records
// that already match the new owners.
DrumToolResult DrumMerge(SongDocument& doc, const std::array<DrumEditorSetup, 3>& parts, const DrumMergeRequest& req,
                         const DrumToolEnv& env)
{
    DrumToolResult r;
    r.Parts = parts;
    const bool de = env.German;
    Song& song = doc.song();
    const int M = parts[0].Strip;
    if (!req.KitLine) {
        r.Messages << tr2(de, QStringLiteral("Bitte wählen Sie die zweite Drumspur aus."),
                          QStringLiteral("Please select the second drum track."));
        return r;
    }
    const int O = MergerKitLineChannel(*req.KitLine);
    // The editor number counts from 1, so its setup is at `editor - 1`. The isChannel test keeps a
    // part without a channel from matching an equally invalid O.
    const int editor = isChannel(O) && O == parts[1].Strip ? 2 : (isChannel(O) && O == parts[2].Strip ? 3 : -1);
    if (req.MainLines.value_or(MergerMainLinesLeft(song, M, req)) == 0) {
        r.Messages << tr2(de, QStringLiteral("Es ist nicht zu empfehlen die Haupt-Drumspur notenlos zu lassen."),
                          QStringLiteral("It is not recomended to leave the main drum track noteless."));
        return r;
    }
    // The range checks stand ahead of the lookup in MidiData, which O would otherwise index out of
    // bounds.
    if (!isChannel(M) || !isChannel(O) || O == M || editor < 0 || !song.MidiData[size_t(O)].Active) {
        r.Messages << errorCalculatingChannel(de);
        return r;
    }
    // A note goes one way only.
    std::array<bool, 128> toOther = req.MainMove, toMain = req.OtherMove;
    // The main kit's mark wins: note 38 marked in both lists goes to the other kit and is not
    // fetched back.
    for (size_t n = 0; n < 128; ++n)
        if (toOther[n]) toMain[n] = false;
    r.Dest = O;
    r.CloseWindow = true;
    if (!anyMarked(toOther) && !anyMarked(toMain)) {
        r.Messages << tr2(de, QStringLiteral("Es wurden keine Druminstrumente verschoben."),
                          QStringLiteral("No drum instruments were moved."));
        return r;
    }
    // Decided before the edit, because the count reads the note records that the steps below
    // change.
    const bool otherEmptied = req.OtherLines.value_or(MergerOtherLinesLeft(song, O, req)) == 0;
    const DrumEditorSetup& otherPart = parts[size_t(editor - 1)];
    bool soloOffMain = false, soloOffOther = false;
    SongToolRun run(doc);
    const SongDocument::EffectTrackBytes effectsBefore = doc.effectTrackBytes();
    try {
        // The edit lives inside the try block, so it has ended before either the rollback or the
        // commit runs.
        SongEdit edit(doc, SongEdit::StopPlayer);
        edit.rewind();
        std::unordered_map<PtrMidiEvent, int> movedTo;
        const int otherTrack = validTrack(song, otherPart.Track, O);
        const int mainTrack = validTrack(song, parts[0].Track, M);
        if (anyMarked(toOther)) moveNotes(song, M, O, toOther, otherTrack, movedTo);
        if (anyMarked(toMain)) moveNotes(song, O, M, toMain, mainTrack, movedTo);
        // Called once both directions are done, when the map holds the final track of every moved
        // event.
        fixCursors(song, movedTo);

        RecountDrumNotes(song, M);
        r.MainReleased = song.MidiData[size_t(M)].ActiveNotes == 0;
        soloOffMain = r.MainReleased && song.MidiData[size_t(M)].Solo;
        TMidiChannelData& main = song.MidiData[size_t(M)];
        TMidiChannelData& other = song.MidiData[size_t(O)];
        // The two mark sets no longer overlap, so no value is carried over and then straight back.
        for (size_t n = 0; n < 128; ++n) {
            if (toOther[n]) carryDrumValues(main.DrumArray[n], other.DrumArray[n]);
            if (toMain[n]) carryDrumValues(other.DrumArray[n], main.DrumArray[n]);
        }
        if (parts[0].Nrpn) RewriteDrumBlock(doc, M, mainTrack, de);
        r.Parts[0].ClientHeight = DrumEditorClientHeight(main.ActiveNotes);
        if (!r.MainReleased) r.Parts[0].Headers = DrumHeaderRule::AfterMerge;
        RecountDrumNotes(song, O);
        // Both tests are needed. A kit whose remaining notes have no names counts 0 lines and is
        // released although ActiveNotes is above 0; a kit with lines left but no notes after the
        // recount is released too.
        if (!otherEmptied && song.MidiData[size_t(O)].ActiveNotes > 0) {
            if (otherPart.Nrpn) RewriteDrumBlock(doc, O, otherTrack, de);
            r.Parts[size_t(editor - 1)].ClientHeight = DrumEditorClientHeight(song.MidiData[size_t(O)].ActiveNotes);
            r.Parts[size_t(editor - 1)].Headers = DrumHeaderRule::AfterMerge;
            // The kit's editor is shown on what it plays now, closed before or not.
            r.Editor = editor - 1;
        } else {
            // The emptied kit is released: its values, what is left on its
            // channel (after the question) and its drum-mode messages. Its
            // NRPN and RPN events are part of what is left: a No keeps them
            // with the program and controllers, a Yes deletes them with those.
            r.OtherReleased = true;
            soloOffOther = song.MidiData[size_t(O)].Solo;
            clearDrumRecords(song.MidiData[size_t(O)]);
            // Both tables lose the values of the whole strip, with -1 for unset; a table that was
            // not allocated is skipped.
            for (TParamTable* table : {song.NRPNArray.get(), song.RPNArray.get()})
                if (table)
                    for (auto& row : (*table)[size_t(O)]) row.fill(-1);
            if (env.Delete) DeleteMidiIndex(doc, O, -1, *env.Delete);
            if (env.AutoSysex) {
                const int code = env.MainCode;
                auto off = [](PtrMidiEvent e) {
                    // Length 0 switches the message off while the event and its bytes stay, so it
                    // can be switched on again later by giving it a length.
                    if (e) e->DLength = 0;
                };
                if (env.Sysex) {
                    if (IsRolandGsSet(code)) off(env.Sysex->RolandDrumSysexArray[size_t(O)]);
                    if (MergerReleasesKetronDrumSysex(code)) off(env.Sysex->KetronDrumsSysexArray[size_t(O)]);
                    if (UsesMp11DrumSysex(code)) off(env.Sysex->MP11DrumsSysexArray[size_t(O)]);
                }
                if (env.YamahaDSPsEnabled && env.Yamaha && HasXgEffectTrack(code)) {
                    off(env.Yamaha->PartMode(O));
                    // With the second kit gone, the third part takes mode 3, the value a split
                    // gives the second part. Only the mode byte changes: the length is left alone,
                    // so a message that was off stays off.
                    if (editor == 2 && isChannel(parts[2].Strip))
                        if (PtrMidiEvent e = env.Yamaha->PartMode(parts[2].Strip); e && e->Meta.size() > 6)
                            e->Meta[6] = char(3);
                }
            }
            r.Parts[size_t(editor - 1)] = DrumEditorSetup{};
            r.Parts[size_t(editor - 1)].Caption = DrumEditorCaption(editor, de, false, QString(), QString(), -1);
        }
        // Still inside the try block, so a failure here also takes back the whole merge.
        repairNotes(song, de, r.Messages);
    } catch (const EMidiError& e) {
        run.rollback();
        restoreEffects(doc, effectsBefore);
        // Heights and headers set so far describe the song that was just rolled back, so the given
        // setups return.
        r.Parts = parts;
        r.MainReleased = r.OtherReleased = false;
        r.Messages << QString::fromUtf8(e.what());
        return r;
    }
    // The effect tracks' earlier bytes are handed to the run before its commit.
    keepEffectsWithUndo(run, doc, effectsBefore);
    run.commit(kUndoDrumMerge, SongUndoLabel(kUndoDrumMerge, de));
    r.Changed = true;
    if (env.SwitchLoopOff) env.SwitchLoopOff();
    // The solo flags were read during the edit but are acted on only after the commit, so a merge
    // that was rolled back leaves the solo alone.
    if (env.SoloOff) {
        if (soloOffMain) env.SoloOff(M);
        if (soloOffOther) env.SoloOff(O);
    }
    emit doc.notifier().channelStateChanged(M);
    emit doc.notifier().channelStateChanged(O);
    // The other kit keeps notes: the list editor names the tracks afresh
    // (an emptied kit is released instead).
    if (!r.OtherReleased) emit doc.notifier().trackListsChanged(TrackListRefill::Names);
    return r;
}

}  // namespace vlx
