#pragma once
// A new, empty song: 17 tracks, a chosen resolution, meter and tempo, 999
// measures, each channel's default controllers and program, and a closed
// hi-hat click on channel 10 from the second measure (the third in 2/4).
#include "core/OpenSong.h"
#include "core/Song.h"

#include <QString>

namespace vlx {

struct NewSongParams {
    int Resolution = 384;   // 384 or 480 ticks per quarter
    QString Meter = QStringLiteral("4/4");  // "2/4", "3/4", "4/4", "6/8"
    int Tempo = 120;        // beats per minute
    int SoundSetCode = 0;   // the main output's model: chooses the bank select MSB
    int32_t TrackDelay = 0; // the main output's delay, every track's TrkDelay
};

// The tempo field read as the dialog reads it; -1 when it is no whole number.
int ReadNewSongTempo(const QString& text);
// Empty when the tempo can be written into a tempo event, else the message.
// A tempo of 0 would divide by zero, one below 4 does not fit the event's
// three bytes, one above 65535 not the tempo map.
QString NewSongTempoError(int tempo, bool german);

// Builds the song in place of whatever `song` held (its events are freed).
// Raises EMidiError when memory runs out.
void CreateMidiData(Song& song, const NewSongParams& params);

// The load pipeline's hook: OpenMidiFile(QString(), true, ctx) with this
// installed builds the new song.
void InstallNewSongHook(OpenSongHooks& hooks, const NewSongParams& params);

}  // namespace vlx
