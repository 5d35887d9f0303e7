#pragma once
// Recording from a MIDI input into the song, without the port: messages come
// in as (song time in ms, bytes). Channel messages are forced onto the
// recording channel and notes transposed by the strip's recording transpose;
// the import corrects the input latency, finds tick positions, quantizes the
// notes, replaces or merges, and makes a copy of the target track the song's
// undo step.
#include "core/Song.h"
#include "core/SongDocument.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace vlx {

// One message taken from the input while recording.
struct TRecordingEventsRec {
    uint8_t MidiMessage = 0;   // status on the recording channel; a note-on of velocity 0 as note-off
    uint8_t Data1 = 0;         // for notes the transposed note number
    uint8_t Data2 = 0;
    int32_t NoteOffIdx = -1;   // a note-on's note-off in the buffer
    int32_t NoteOnIdx = -1;    // a note-off's note-on
    int32_t PlayPos = 0;       // ticks
    int32_t PlayTime = 0;      // song time in ms when it arrived
    QByteArray Sysex;          // System Exclusive bytes after the leading F0 (or F7)
    int32_t SysexLength = 0;
    uint32_t Time = 0;         // the input's time stamp
    // A note still held when the take ended: the same number on its note-on
    // and on the note-off the import gives it; -1 for every other message.
    int32_t HeldNote = -1;
};

// An input message as the recording and the MIDI thru see it.
struct ConvertedInput {
    bool Valid = false;
    uint8_t Status = 0;
    uint8_t Data1 = 0;
    uint8_t Data2 = 0;
    QByteArray Sysex;          // after the leading F0/F7
    bool IsNote = false;       // note-on or note-off (for the input indicator)
    bool NoteOn = false;
    QByteArray Thru;           // what MIDI thru sends; empty for system messages without data
};

// Status onto `recChannel` (system messages keep theirs), a note-on of
// velocity 0 as note-off, notes moved by `recTranspose` and held in 0..127.
ConvertedInput ConvertInputMessage(const QByteArray& bytes, int recChannel, int recTranspose);


// What the user is told after a take that lost `dropped` messages to a full
// input queue or recording buffer; empty when none were lost.
QString RecordingOverflowMessage(int64_t dropped, bool german);

// The recording buffer. It grows with the recording up to a memory bound
// (a device streaming large System Exclusive could otherwise exhaust the
// memory); past it messages are counted as dropped and Overflowed is set,
// except the note-offs of notes already kept.
class TRecorder {
public:
    std::vector<TRecordingEventsRec> RecordingEventsArray;
    std::array<int32_t, 128> RecordingNotesArray{};  // waiting note-on per note, -1 none
    size_t MaxBytes = size_t(64) << 20;  // the bound: events and their System Exclusive bytes
    size_t UsedBytes = 0;
    int64_t Dropped = 0;                 // messages refused since Start()
    bool Overflowed() const { return Dropped > 0; }
    // What the user is told after a take that hit the bound; empty when none did.
    QString OverflowMessage(bool german) const;

    TRecorder() { Start(); }
    // Empties the buffer and the pairing table (the record button).
    void Start();
    int32_t RecordingEventsArrayElm() const { return int32_t(RecordingEventsArray.size()); }

    // Stores one converted message that arrived at song time `playTime`,
    // with its tick and its note pairing.
    void Record(const ConvertedInput& m, int32_t playTime, uint32_t stamp, const Song& song);
    // Converts and stores each (song time in ms, bytes) message in turn.
    struct Message {
        int32_t TimeMs = 0;
        QByteArray Bytes;
    };
    void RecordMessages(const std::vector<Message>& messages, int recChannel, int recTranspose, const Song& song);
};

struct RecordingImportOptions {
    int RecMidiChannel = 0;    // the song channel of the armed strip
    int RecMidiIndex = 0;      // the armed strip
    int RecMidiMode = 1;       // 0 replace, else merge
    int RecQuantize = 0;       // grid steps per quarter note, 0 none
    int RecLatency = 0;        // ms subtracted from every recorded time
    // The song time (ms) at which the take ended (STOP, PLAY, the record key
    // or the song's end); -1: at the latest time recorded. A note whose key
    // was still down then ends there.
    int32_t TakeEndTime = -1;
    bool GermanLanguage = false;
};

// The track a recording goes into, -1 when the song has none.
int RecordingTargetTrack(const Song& song, int recMidiChannel);

// Imports the buffer into the song and empties it, as one edit of the target
// track (the player follows, references into removed notes are cleared); the
// strips' first values are read again. Every note still held when the take
// ended gets its note-off there, never before its own note-on nor past the
// track's end, and that note-off belongs to the take: a replace take clears
// the song's notes up to it. The target track's previous state becomes the
// document's undo step (kUndoRecording, "Undo - Recording on midi channel N").
// False (and nothing changed) when the buffer is empty or the song has no
// track.
bool ImportRecordedEvents(SongDocument& doc, TRecorder& rec, const RecordingImportOptions& opt);

// Undoes the last take while it is the document's undo step: the track goes
// back in place, as one edit of that track; every reference into the
// recorded events moves onto the restored ones (or is cleared), the player
// follows, and the strips' first values are read again. False when the undo
// step is not a take.
bool UndoRecording(SongDocument& doc);

}  // namespace vlx
