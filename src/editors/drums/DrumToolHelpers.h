#pragma once
// Helpers the drum splitter and merger share: the list work, the drum
// records and the parts' set-up. Not for other callers.
#include "core/OpenSong.h"
#include "core/SongDocument.h"
#include "core/Song.h"
#include "editors/drums/DrumSplit.h"
#include "tools/EditUndo.h"

#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

namespace vlx::drumtools {

bool isChannel(int c);
QString errorCalculatingChannel(bool german);
// A whole number, -1 for any other text.
int numberOrMinusOne(const QString& text);
bool isEndOfTrack(PtrMidiEvent e);
// Puts `ev` into `trk` behind every event at or before its tick, never behind
// the end of track. `hint`, an event of the track at or before the tick,
// spares the walk from the head; it becomes the inserted event.
void insertByTick(TMyTrack& trk, PtrMidiEvent ev, PtrMidiEvent& hint);
// A copy of a control or program change of another channel for channel d.
PtrMidiEvent channelCopy(const TypMidiEvent& src, int d);
void clearDrumRecords(TMidiChannelData& d);
// The channel has a bank select MSB and LSB and a program.
bool hasKit(const TMidiChannelData& d);
// The four drum values go from `from` to `to`; an unset value unsets the target's.
void carryDrumValues(TDrumsRec& from, TDrumsRec& to);
// Re-pairs the song's notes; a track that cannot be paired gets its message.
void repairNotes(Song& song, bool german, QStringList& messages);
// Track cursors on events that moved to another track start from the head again.
void fixCursors(Song& song, const std::unordered_map<PtrMidiEvent, int>& movedTo);
int routeOf(const DrumToolEnv& env, int strip);
// Whether the strip's model keeps a drum block.
bool drumBlockModel(const DrumToolEnv& env, int strip);
// The drum part `editor` (1..3) on channel c as the load would set it up.
DrumEditorSetup partSetup(Song& song, int editor, int c, int track, const DrumToolEnv& env, bool force10);
QString kitNameOf(Song& song, int c, const DrumToolEnv& env);

// The effect templates a tool run writes (drum-mode messages, part EQ) are
// no part of the song's backup: a failed run puts them back itself, and a
// committed run's undo step puts them back after the song.
void restoreEffects(SongDocument& doc, const SongDocument::EffectTrackBytes& before);
void keepEffectsWithUndo(SongToolRun& run, SongDocument& doc, const SongDocument::EffectTrackBytes& before);

}  // namespace vlx::drumtools
