#pragma once
// The Standard MIDI File writers, format 1 and format 0. Both work on copies
// of the song's events: they fold the strips' drum-note remaps, velocity
// offsets and channel redirection into the copies, add routing tags, reset
// messages and the main output model's effect messages, and hand the result to
// the one encoder. The song is only read: the name written for the file (the
// song-name event of a format-1 song in format 1), the effect track merged
// into the song and the Motif part selects are computed on the writers'
// copies; only the sound-name lookup of the context may cache names.
#include "core/Song.h"
#include "core/WriterContext.h"

#include <QByteArray>
#include <QString>

namespace vlx {

// Format 1. A song loaded from a format-1 file keeps one output track per song
// track (copy layout); any other song is written as a conductor track, one
// track per strip and, with SysexsOnExtraTrack, a "Sysexs" track (channel
// layout). `targetPath` names the file; its name is the song name written
// (see TakeSavedSongName for the song in memory).
SaveResult EncodeMidiFileFormat1(const Song& song, const QString& targetPath, WriterContext& ctx, QByteArray& out);
// Format 0: every track mixed down into one time-ordered track.
SaveResult EncodeMidiFileFormat0(const Song& song, const QString& targetPath, WriterContext& ctx, QByteArray& out);

// Encode, then write the file through a temporary file in the same folder that
// replaces the target only when complete. A failed save leaves the old file
// byte for byte and returns the writer's message.
SaveResult SaveMidiFileFormat1(const Song& song, const QString& path, WriterContext& ctx);
SaveResult SaveMidiFileFormat0(const Song& song, const QString& path, WriterContext& ctx);

// After a successful save in `format` to `path`: the song in memory carries
// the saved file's name where the file does (a format-1 song saved in format
// 1 with a song-name event), in one value edit of the event's track that
// leaves the unsaved-changes flags as they are. Nothing otherwise.
class SongDocument;
void TakeSavedSongName(SongDocument& doc, const QString& path, int format);

// The reset message (bytes after F0) that an additional output route of sound
// set `code` receives at the start of a saved song; empty for none.
QByteArray ResetSysexForSoundSet(int code);

}  // namespace vlx
