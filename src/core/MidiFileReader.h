#pragma once
// Standard MIDI File reader: formats 0, 1 and 2 into the song model. A one-
// track file is split into a conductor track and sixteen channel tracks.
#include "core/Routing.h"
#include "core/Song.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace vlx {

struct DecodeOptions {
    int32_t PrevCommandMode = 0;   // 0: SysEx, system and meta events cancel running status
    bool WordBoxSearch = false;    // read WordBox karaoke files as such
    bool GermanLanguage = false;   // language of the messages
    std::vector<TMidiRouting> Routes;  // active routes (routing tags name them); may be empty
    // Runs after decoding, on the new song (the System Exclusive pass).
    std::function<void(Song&)> CheckSysexs;
};

// Values the reader hands to other parts of the program.
struct DecodeState {
    std::array<uint8_t, 16> RouteIndex{};  // per strip; routing tags set it, others stay
    bool WordBoxFormat = false;            // the file is WordBox karaoke
    // What the user must know about a file that was read all the same (a
    // track that ended early), one message each, in the chosen language.
    QStringList Warnings;
};

// The track of the split layout (a one-track file read as a conductor track
// and sixteen channel tracks) that an event goes to: channel messages to
// their channel's track 1..16, System Exclusive to track 10, tempo, SMPTE
// offset, meter and key to track 0, everything else to track 1.
int SplitTrackOf(uint8_t command, int metaType);

// Decodes `data` into `song`, which must be fresh (no tracks). Raises
// EMidiError with the message for the user on any fault; `song` is then
// partly built and should be discarded.
void DecodeMidiData(const QByteArray& data, Song& song, const DecodeOptions& opt, DecodeState& state);

// Decodes into a fresh song and moves it into `song` only on success, so a
// damaged file leaves the loaded song untouched. On failure returns false and
// sets `error`.
bool ReadMidiData(const QByteArray& data, Song& song, const DecodeOptions& opt, DecodeState& state,
                  QString* error);

// Reads a song file whole, as every open of the program does (core/FileRead.h:
// a pipe or device is refused at once, never waited for): a file that cannot
// be opened or read whole, or one shorter than 24 bytes, is refused with the
// message for the user, which names the file and, where the system gives
// one, the reason.
bool ReadSongFileBytes(const QString& path, bool german, QByteArray& data, QString& message);

// ReadSongFileBytes, then ReadMidiData. Sets MidiFileName on success.
bool ReadMidiFile(const QString& path, Song& song, const DecodeOptions& opt, DecodeState& state,
                  QString* error);

}  // namespace vlx
