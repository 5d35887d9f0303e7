// The drum splitter's OK without a window, and the drum-mode messages and
// part EQ that follow a split.
#include "editors/drums/DrumSplit.h"

#include "core/EffectModelTable.h"
#include "core/EventSwitch.h"
#include "core/Lang.h"
#include "core/LoadFinishing.h"
#include "core/SongDocument.h"
#include "core/SoundSets.h"
#include "editors/drums/DrumBlock.h"
#include "editors/drums/DrumToolHelpers.h"
#include "effects/EffectModels.h"
#include "effects/EffectState.h"
#include "sysex/SysexBindings.h"
#include "tools/EditUndo.h"

namespace vlx {

using namespace drumtools;

namespace {

// Sets a template event active with `length` and these value bytes; true
// when it exists.
bool setTemplate(PtrMidiEvent e, int length, std::initializer_list<std::pair<int, uint8_t>> bytes)
{
    if (!e) return false;
    if (e->Meta.size() < length) e->Meta.resize(length);
    for (const auto& [at, v] : bytes) e->Meta[at] = char(v);
    e->DLength = length;
    return true;
}

}  // namespace

bool SwitchPartModeOn(PtrMidiEvent e, uint8_t mode) { return setTemplate(e, 8, {{6, mode}}); }

PtrMidiEvent EffectStateDrumTemplates::PartMode(int part)
{
    const EffectModelDesc* m = EffectModel(MainCode);
    if (!m || !isChannel(part) || m->Family == EffectHeaderFamily::Motif) return nullptr;
    return m_effects.of(m->Id).MultiPart[size_t(part)].PartMode;
}

std::vector<PtrMidiEvent> EffectStateDrumTemplates::PartEQ(int part)
{
    const EffectModelDesc* m = EffectModel(MainCode);
    if (!m || !isChannel(part)) return {};
    if (m->Family == EffectHeaderFamily::Motif) {
        const TMotifMultiPart& p = m_effects.of(m->Id).Motif.MultiPart[size_t(part)];
        return {p.EQBassFreq, p.EQBassGain, p.EQMidFreq, p.EQMidGain, p.EQMidQ, p.EQTrebleFreq, p.EQTrebleGain};
    }
    const TYamahaMultiPart& p = m_effects.of(m->Id).MultiPart[size_t(part)];
    return {p.EQBassFreq, p.EQBassGain, p.EQTrebleFreq, p.EQTrebleGain};
}

// ---- Drum-mode messages ------------------------------------------------------------

uint8_t DrumPartAddress(int c)
{
    if (c == 9) return 0x10;
    return uint8_t(c < 9 ? 0x10 + c + 1 : 0x10 + c);
}

uint8_t RolandDrumChecksum(const QByteArray& meta)
{
    int sum = 0;
    for (int i = 4; i <= 7 && i < meta.size(); ++i) sum += uint8_t(meta[i]);
    return uint8_t((128 - sum % 128) % 128);
}

void SetSplitDrumParts(Song& song, int D, int d, int editor, int secondChannel, const DrumToolEnv& env)
{
    if (!isChannel(D) || !isChannel(d) || routeOf(env, d) != 0 || !env.AutoSysex) return;
    const bool third = editor == 3;
    const int code = env.MainCode;
    auto send = [&env](PtrMidiEvent e) {
        if (e && e->DLength > 0 && env.SendSysexNow) env.SendSysexNow(e->Meta.left(e->DLength));
    };
    // A GS-type rhythm-part message: part address, drum map, checksum.
    auto gsMessage = [&](PtrMidiEvent e, int c, uint8_t map) {
        if (!setTemplate(e, 10, {{5, DrumPartAddress(c)}, {7, map}})) return;
        e->Meta[8] = char(RolandDrumChecksum(e->Meta));
        send(e);
    };
    auto off = [](PtrMidiEvent e) {
        if (e) e->DLength = 0;
    };
    TMidiChannelData& dest = song.MidiData[size_t(d)];
    // The drum-mode messages address parts, that is MIDI channels: after a
    // channel exchange the kit's strip D (and the second editor's strip)
    // plays on another channel than its number. d always plays on its own.
    const int partD = song.MidiData[size_t(D)].MidiChannel & 0x0F;
    const int secondPart = isChannel(secondChannel) ? song.MidiData[size_t(secondChannel)].MidiChannel & 0x0F : -1;
    SysexBindings* s = env.Sysex;
    const bool mp11 = UsesMp11DrumSysex(code);
    const bool mbMusic = UsesMbMusicDrumSysex(code);
    if (IsSoundCanvasSet(code) || mp11 || mbMusic) {
        if (!s) return;
        std::array<PtrMidiEvent, 16>& arr =
            mp11 ? s->MP11DrumsSysexArray : (mbMusic ? s->MBMusicDrumSysexArray : s->RolandDrumSysexArray);
        const uint8_t map = mbMusic ? 1 : (third ? 1 : 2);
        // Switched off, the kit's part takes its default drum map, which only
        // channel 10 has; on another channel the message is left as the song
        // has it (the part of strip D's number now belongs to another strip).
        if (partD == 9) off(arr[size_t(partD)]);
        gsMessage(arr[size_t(d)], d, map);
        dest.DrumPart = mbMusic ? 2 : map;
    } else if (HasLimexDrumSysex(code)) {
        if (!s) return;
        std::array<PtrMidiEvent, 16>& arr = s->LimexDrumsSysexArray;
        auto limex = [&](int c, uint8_t map) {
            PtrMidiEvent e = arr[size_t(c)];
            if (setTemplate(e, 9, {{5, DrumPartAddress(c)}, {7, map}})) send(e);
        };
        limex(partD, 1);
        if (third && secondPart >= 0) limex(secondPart, 2);
        limex(d, 1);
        dest.DrumPart = third ? 1 : 2;
    } else if (HasXgEffectTrack(code) && env.YamahaDSPsEnabled) {
        if (!env.Yamaha) return;
        auto partMode = [&](int c, uint8_t mode) {
            PtrMidiEvent e = env.Yamaha->PartMode(c);
            if (SwitchPartModeOn(e, mode)) send(e);
        };
        partMode(partD, 2);
        if (third && secondPart >= 0) partMode(secondPart, 3);
        partMode(d, third ? 1 : 3);
        dest.DrumPart = third ? 1 : 3;
    }
}

void CopySplitPartEQ(int D, int d, const DrumToolEnv& env)
{
    if (env.MultiMidi || !env.AutoSysex || !env.Yamaha || !isChannel(D) || !isChannel(d)) return;
    const int code = env.MainCode;
    const bool motif = HasMotifEffectTrack(code);
    const bool xg = HasXgEffectTrack(code);
    if (!(motif && env.MotifDSPsEnabled) && !(xg && env.YamahaDSPsEnabled)) return;
    const std::vector<PtrMidiEvent> from = env.Yamaha->PartEQ(D);
    const std::vector<PtrMidiEvent> to = env.Yamaha->PartEQ(d);
    const size_t slotCount = motif ? 7 : 4;
    for (size_t i = 0; i < slotCount && i < from.size() && i < to.size(); ++i) {
        if (!from[i] || !to[i]) continue;
        // The value bytes: XG byte 6; Motif byte 7, frequencies also byte 8.
        QList<int> bytes = motif ? QList<int>{7} : QList<int>{6};
        if (motif && (i == 0 || i == 2 || i == 5)) bytes << 8;
        for (int b : bytes)
            if (from[i]->Meta.size() > b) {
                if (to[i]->Meta.size() <= b) to[i]->Meta.resize(b + 1);
                to[i]->Meta[b] = from[i]->Meta[b];
            }
        to[i]->DLength = from[i]->DLength;
    }
    env.Yamaha->PartEQChanged(d);
}

// ---- Split -------------------------------------------------------------------------

namespace {

// The split's list work in a format 1 song: the track that receives d's
// events, the moved notes and the copies of D's control and program changes.
int splitFormat1(SongDocument& doc, int D, int d, const std::array<bool, 128>& move, bool secondFree,
                 const DrumToolEnv& env, std::unordered_map<PtrMidiEvent, int>& movedTo)
{
    Song& song = doc.song();
    int T = -1;
    bool appended = false;
    if (song.MidiFileOrgFormat == 0 && size_t(d + 1) < song.MidiTrack.size()) {
        // A song read as format 0 keeps a track per channel: an empty one is reused.
        TMyTrack& trk = song.MidiTrack[size_t(d + 1)];
        int count = 0;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) ++count;
        const bool onlyEnd = count < 2 || isEndOfTrack(trk.TrkLastEvent);
        if (count < 3 && count > 0 && onlyEnd) {
            T = d + 1;
            trk.TrkMidiIndex = int8_t(d);
            if (trk.TrkLastEvent != trk.TrkFirstEvent) DeleteEvents(doc, T, {trk.TrkLastEvent});
        }
    }
    if (T < 0) {
        TMyTrack trk;
        trk.TrkDelay = env.MainDelay;
        trk.TrkMidiIndex = int8_t(d);
        PtrMidiEvent port = NewMetaEvent(0x21, QByteArray(1, '\0'), 0);
        AppendEvent(trk, port);
        trk.TrkPlayEvent = port;
        song.MidiTrack.push_back(std::move(trk));
        song.NumberOfSourceTracks = int32_t(song.MidiTrack.size());
        T = int(song.MidiTrack.size()) - 1;
        appended = true;
    }
    {
        TMyTrack& trk = song.MidiTrack[size_t(T)];
        const QByteArray name = secondFree ? QByteArrayLiteral("Drum Split 1") : QByteArrayLiteral("Drum Split 2");
        AppendEvent(trk, NewMetaEvent(3, name, 0));
        PtrMidiEvent end = NewEndOfTrackEvent(song.MaxSongPosition);
        end->TimePosition = song.MaxSongPositionTime;
        AppendEvent(trk, end);
        trk.TrkName.clear();
        trk.TrkPatchNumber = 0;
    }

    PtrMidiEvent hint = nullptr;
    const size_t tracks = song.MidiTrack.size();
    for (size_t t = 0; t < tracks; ++t) {
        if (appended && int(t) == T) continue;
        TMyTrack& src = song.MidiTrack[t];
        PtrMidiEvent e = src.TrkFirstEvent ? src.TrkFirstEvent->NextEvent : nullptr;
        while (e) {
            PtrMidiEvent next = e->NextEvent;
            const int kind = e->Command & 0xF0;
            if (e->DType == 1 && (e->Command & 0x0F) == D && e->Command < 0xF0) {
                TMyTrack& dst = song.MidiTrack[size_t(T)];
                if ((kind == 0x80 || kind == 0x90) && move[size_t(e->Value[0] & 0x7F)]) {
                    if (int(t) != T) {
                        DetachEvent(src, e);
                        e->Command = uint8_t(kind + d);
                        insertByTick(dst, e, hint);
                        movedTo[e] = T;
                    } else {
                        e->Command = uint8_t(kind + d);
                    }
                } else if (kind == 0xB0) {
                    PtrMidiEvent c = channelCopy(*e, d);
                    insertByTick(dst, c, hint);
                    PtrMidiEvent& first = song.FirstControllers[size_t(d)][size_t(e->Value[0] & 0x7F)];
                    if (!first) first = c;
                } else if (kind == 0xC0) {
                    PtrMidiEvent c = channelCopy(*e, d);
                    insertByTick(dst, c, hint);
                    if (!song.FirstPatches[size_t(d)]) {
                        song.FirstPatches[size_t(d)] = c;
                        dst.TrkPatchNumber = int8_t(c->Value[0] & 0x7F);
                    }
                }
            }
            e = next;
        }
    }
    return T;
}

// The split's list work in a format 0 song: the notes change channel in
// place, the copies go into track 0.
void splitFormat0(Song& song, int D, int d, const std::array<bool, 128>& move)
{
    DetachedEvents copies;
    for (TMyTrack& trk : song.MidiTrack)
        for (PtrMidiEvent e = trk.TrkFirstEvent; e && e != trk.TrkLastEvent; e = e->NextEvent) {
            if (e->Command >= 0xF0 || e->DType != 1 || (e->Command & 0x0F) != D) continue;
            const int kind = e->Command & 0xF0;
            if ((kind == 0x80 || kind == 0x90) && move[size_t(e->Value[0] & 0x7F)]) {
                e->Command = uint8_t(kind + d);
            } else if (kind == 0xB0 || kind == 0xC0) {
                copies.list.reserve(copies.list.size() + 1);
                PtrMidiEvent c = channelCopy(*e, d);
                copies.list.push_back(c);
                if (kind == 0xB0) {
                    PtrMidiEvent& first = song.FirstControllers[size_t(d)][size_t(e->Value[0] & 0x7F)];
                    if (!first) first = c;
                } else if (!song.FirstPatches[size_t(d)]) {
                    song.FirstPatches[size_t(d)] = c;
                }
            }
        }
    if (song.MidiTrack.empty()) return;
    TMyTrack& trk = song.MidiTrack[0];
    PtrMidiEvent hint = trk.TrkFirstEvent;
    for (PtrMidiEvent c : copies.list) insertByTick(trk, c, hint);
    copies.list.clear();
}

// The bank select and program of D's kit, as the load completed them, on d
// where d's copies carry none that plays: inserted at d's first program
// change (at the start without one), and d's record takes them.
void giveKitEvents(Song& song, int D, int d, int track)
{
    const TMidiChannelData& kit = song.MidiData[size_t(D)];
    TMidiChannelData& dest = song.MidiData[size_t(d)];
    if (track < 0 || track >= int(song.MidiTrack.size())) return;
    TMyTrack& trk = song.MidiTrack[size_t(track)];
    const PtrMidiEvent program = dest.PatchEvent && dest.PatchEvent->isActive() ? dest.PatchEvent : nullptr;
    const int32_t tick = program ? program->Position : 0;
    const int32_t ms = program ? program->TimePosition : 0;
    PtrMidiEvent hint = trk.TrkFirstEvent;
    // Bank selects go before d's program change, in order.
    auto insert = [&](uint8_t status, uint8_t v1, uint8_t v2) {
        PtrMidiEvent e = NewChannelEvent(uint8_t(status | d), v1, v2, tick);
        e->TimePosition = ms;
        if (program) InsertEventBefore(trk, program, e);
        else insertByTick(trk, e, hint);
        return e;
    };
    for (int cc : {0, 32}) {
        TCtrlEntry& entry = dest.CtrlArray[size_t(cc)];
        const uint8_t value = kit.CtrlArray[size_t(cc)].CtrlValue;
        if (value > 127 || (entry.CtrlEvent && entry.CtrlEvent->isActive())) continue;
        if (entry.CtrlEvent) {
            entry.CtrlEvent->Value[1] = entry.CtrlEvent->ValueOrg[1] = value;
            SetChannelEventOn(entry.CtrlEvent, true, 0);
        } else {
            entry.CtrlEvent = insert(0xB0, uint8_t(cc), value);
            song.FirstControllers[size_t(d)][size_t(cc)] = entry.CtrlEvent;
        }
        entry.CtrlValue = value;
    }
    if (!program && kit.Patch >= 0) {
        dest.PatchEvent = insert(0xC0, uint8_t(kit.Patch), 0);
        song.FirstPatches[size_t(d)] = dest.PatchEvent;
        dest.Patch = kit.Patch;
    }
}

}  // namespace

DrumToolResult DrumSplit(SongDocument& doc, const std::array<DrumEditorSetup, 3>& parts, const DrumSplitRequest& req,
                         const DrumToolEnv& env)
{
    DrumToolResult r;
    r.Parts = parts;
    const bool de = env.German;
    Song& song = doc.song();
    const int D = parts[0].Strip;
    if (!isChannel(D)) {
        r.Messages << tr2(de, QStringLiteral("Kein Drumkit vorhanden."), QStringLiteral("No drum kit available."));
        return r;
    }
    if (!req.DestLine) {
        r.Messages << tr2(de, QStringLiteral("Bitte wählen Sie den Ziel-Midikanal."),
                          QStringLiteral("Please select the midi channel."));
        return r;
    }
    int d = numberOrMinusOne(*req.DestLine) - 1;
    // A channel that plays already, or none at all, cannot take the notes.
    if (!isChannel(d) || song.MidiData[size_t(d)].Active) d = -1;
    if (d < 0) {
        r.Messages << errorCalculatingChannel(de);
        return r;
    }
    if (song.MidiData[size_t(d)].MidiChannel != d) {
        r.Messages << tr2(de,
                          QStringLiteral("Nicht möglich auf einem umgeleiteten Midikanal!\rBitte Midifile speichern und "
                                         "erneut öffnen."),
                          QStringLiteral("Not allowed on redirected midi channels!\rPlease save midifile and reopen it"));
        return r;
    }
    bool any = false;
    for (bool m : req.Move) any = any || m;
    if (!any) {
        r.Messages << tr2(de, QStringLiteral("Bitte wählen Sie einige Instrumente."),
                          QStringLiteral("Please select some instruments."));
        return r;
    }
    r.CloseWindow = true;
    r.Dest = d;

    const bool secondFree = !isChannel(parts[1].Strip);
    const int editor = secondFree ? 2 : (!isChannel(parts[2].Strip) ? 3 : -1);
    bool releaseSolo = false;
    bool listsRefill = false;  // d got its kit: the track lists name the tracks afresh
    // d plays through D's output from now on (its drum-mode messages and
    // drum block follow that output's model).
    const uint8_t oldRoute = env.RouteIndex ? (*env.RouteIndex)[size_t(d)] : 0;
    if (env.RouteIndex) (*env.RouteIndex)[size_t(d)] = (*env.RouteIndex)[size_t(D)];
    SongToolRun run(doc);
    const SongDocument::EffectTrackBytes effectsBefore = doc.effectTrackBytes();
    try {
        SongEdit edit(doc, SongEdit::StopPlayer);
        edit.rewind();
        // The new channel's set-up and program stand ahead of its first note.
        edit.keepStartOrder();
        // The destination channel.
        TMidiChannelData& dest = song.MidiData[size_t(d)];
        const TMidiChannelData& drum = song.MidiData[size_t(D)];
        dest.Active = true;
        dest.DrumPart = drum.DrumPart;
        dest.Mute = dest.MuteBeforeFirstSolo = dest.Solo = false;
        dest.Patch = drum.Patch;
        dest.PatchEvent = nullptr;
        for (TCtrlEntry& c : dest.CtrlArray) c = TCtrlEntry{};
        song.FirstPatches[size_t(d)] = nullptr;
        song.FirstControllers[size_t(d)].fill(nullptr);

        std::unordered_map<PtrMidiEvent, int> movedTo;
        if (song.MidiFileFormat == 1) {
            r.Track = splitFormat1(doc, D, d, req.Move, secondFree, env, movedTo);
            fixCursors(song, movedTo);
        } else {
            splitFormat0(song, D, d, req.Move);
            r.Track = 0;
        }
        dest.PatchEvent = song.FirstPatches[size_t(d)];
        dest.Patch = dest.PatchEvent ? int8_t(dest.PatchEvent->Value[0] & 0x7F) : int8_t(-1);
        for (size_t n = 0; n < 128; ++n) {
            PtrMidiEvent c = song.FirstControllers[size_t(d)][n];
            dest.CtrlArray[n].CtrlEvent = c;
            dest.CtrlArray[n].CtrlValue = c ? uint8_t(c->Value[1] & 0x7F) : uint8_t(255);
        }
        // A kit the load completed without events in the song (a General
        // MIDI song's channel 10 plays its kit without a bank select) needs
        // them on d: only channel 10 is a drum channel by itself, so without
        // a bank select and program of its own d would play the notes with a
        // melodic sound, and would no longer be a drum part once saved.
        giveKitEvents(song, D, d, r.Track);

        RecountDrumNotes(song, D);
        r.MainReleased = song.MidiData[size_t(D)].ActiveNotes == 0;
        releaseSolo = r.MainReleased && song.MidiData[size_t(D)].Solo;

        // The drum values of the moved notes go with them.
        clearDrumRecords(dest);
        TMidiChannelData& main = song.MidiData[size_t(D)];
        for (size_t n = 0; n < 128; ++n)
            if (req.Move[n]) carryDrumValues(main.DrumArray[n], dest.DrumArray[n]);
        for (TParamTable* table : {song.NRPNArray.get(), song.RPNArray.get()}) {
            if (!table) continue;
            for (size_t i = 0; i < 127; ++i)
                for (size_t j = 0; j < 127; ++j) {
                    int8_t& from = (*table)[size_t(D)][i][j];
                    int8_t& to = (*table)[size_t(d)][i][j];
                    if (req.Move[j]) {
                        to = from;
                        from = -1;
                    } else {
                        to = -1;
                    }
                }
        }
        if (parts[0].Nrpn) RewriteDrumBlock(doc, D, parts[0].Track, de);
        RecountDrumNotes(song, d);
        r.Parts[0].ClientHeight = DrumEditorClientHeight(song.MidiData[size_t(D)].ActiveNotes);
        if (!r.MainReleased) r.Parts[0].Headers = DrumHeaderRule::AfterSplit;

        if (!hasKit(song.MidiData[size_t(d)])) {
            r.Messages << tr2(de, QStringLiteral("Fehler beim Kopieren!"), QStringLiteral("Error copying data!"));
            // d keeps the moved values in its own block all the same.
            if (drumBlockModel(env, d)) RewriteDrumBlock(doc, d, DrumEditorTrackOf(song, d), de);
        } else {
            listsRefill = true;
            const int track = DrumEditorTrackOf(song, d);
            if (editor > 0) SetSplitDrumParts(song, D, d, editor, parts[1].Strip, env);
            if (drumBlockModel(env, d)) RewriteDrumBlock(doc, d, track, de);
            if (editor > 0) {
                r.Editor = editor - 1;
                r.Parts[size_t(editor - 1)] = partSetup(song, editor, d, track, env, false);
                r.Parts[size_t(editor - 1)].Headers = DrumHeaderRule::AfterSplit;
                if (song.MidiFileFormat == 1 && r.Track >= 0)
                    song.MidiTrack[size_t(r.Track)].TrkName = kitNameOf(song, d, env);
                // The part EQ belongs to the channel: D may play on another
                // one after an exchange (d never does).
                CopySplitPartEQ(song.MidiData[size_t(D)].MidiChannel & 0x0F, d, env);
            }
        }
        repairNotes(song, de, r.Messages);
    } catch (const EMidiError& e) {
        run.rollback();
        restoreEffects(doc, effectsBefore);
        if (env.RouteIndex) (*env.RouteIndex)[size_t(d)] = oldRoute;
        r.Parts = parts;
        r.Editor = -1;
        r.MainReleased = false;
        r.Messages << QString::fromUtf8(e.what());
        return r;
    }
    keepEffectsWithUndo(run, doc, effectsBefore);
    // d goes back to the output it had before.
    if (std::array<uint8_t, 16>* routes = env.RouteIndex)
        run.alsoUndo([routes, d, oldRoute] { (*routes)[size_t(d)] = oldRoute; });
    // The undo takes the appended track away again: no list keeps its line.
    run.alsoUndo([&doc] { emit doc.notifier().trackListsChanged(TrackListRefill::Entries); });
    run.commit(kUndoDrumSplit, SongUndoLabel(kUndoDrumSplit, de));
    r.Changed = true;
    if (env.SwitchLoopOff) env.SwitchLoopOff();
    if (releaseSolo && env.SoloOff) env.SoloOff(D);
    emit doc.notifier().channelStateChanged(d);
    emit doc.notifier().channelStateChanged(D);
    if (listsRefill) emit doc.notifier().trackListsChanged(TrackListRefill::Entries);
    return r;
}

}  // namespace vlx
