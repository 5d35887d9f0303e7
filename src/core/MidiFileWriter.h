#pragma once
// The Standard MIDI File writers, format 1 and format 0. Both work on copies
// of the song's events: they fold the strips' drum-note remaps, velocity
// offsets and channel redirection into the copies, add routing tags, reset
// messages and the main output model's effect messages, and hand the result to
// the one encoder. The song's events stay as they are, apart from the text of
// the song-name event (format 1 of a format-1 song), the effect track's
// template positions and what the sound-name lookup may change.
#include "core/Song.h"
#include "core/WriterContext.h"

#include <QByteArray>
#include <QString>

namespace vlx {

// Format 1. A song loaded from a format-1 file keeps one output track per song
// track (copy layout); any other song is written as a conductor track, one
// track per strip and, with SysexsOnExtraTrack, a "Sysexs" track (channel
// layout). `targetPath` names the file; its name becomes the song name.
SaveResult EncodeMidiFileFormat1(Song& song, const QString& targetPath, WriterContext& ctx, QByteArray& out);
// Format 0: every track mixed down into one time-ordered track.
SaveResult EncodeMidiFileFormat0(Song& song, const QString& targetPath, WriterContext& ctx, QByteArray& out);

// Encode, then write the file through a temporary file in the same folder that
// replaces the target only when complete. A failed save leaves the old file
// byte for byte and returns the writer's message.
SaveResult SaveMidiFileFormat1(Song& song, const QString& path, WriterContext& ctx);
SaveResult SaveMidiFileFormat0(Song& song, const QString& path, WriterContext& ctx);

// The reset message (bytes after F0) that an additional output route of sound
// set `code` receives at the start of a saved song; empty for none.
QByteArray ResetSysexForSoundSet(int code);

}  // namespace vlx
