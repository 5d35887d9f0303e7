#pragma once
// One event of a track's doubly linked list and the primitives that do all
// list surgery. Nothing outside these functions touches NextEvent/PrevEvent.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>

namespace vlx {

// The one error type of song building, loading and saving: carries its text.
class EMidiError : public std::runtime_error {
public:
    explicit EMidiError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// The largest number a file's variable-length quantity holds in its four
// bytes: no delta time, and so no tick a save must reach from tick 0 (the
// end of a track without events), may be larger.
constexpr int64_t kLargestFileNumber = (int64_t(1) << 28) - 1;

// Where a song ends whose last event lies at `lastTick`: 10 ticks behind it,
// but never past the largest tick a save can write while the event itself
// lies within it, so a song whose events reach that tick stays savable.
constexpr int64_t SongEndBehind(int64_t lastTick)
{
    if (lastTick > kLargestFileNumber) return lastTick + 10;
    return lastTick + 10 < kLargestFileNumber ? lastTick + 10 : kLargestFileNumber;
}

// The end a read song has at least, however early its last event lies. A
// song that ends there is short: its load leaves the program changes at its
// start in place.
constexpr int32_t kShortestSongEnd = 999;

struct TypMidiEvent;
using PtrMidiEvent = TypMidiEvent*;

struct TypMidiEvent {
    uint8_t Command = 0;       // status byte: 0x80..0xEF channel, 0xF0 SysEx, 0xFF meta
    int32_t DLength = 0;       // data length; 0 marks an inactive event
    uint8_t DType = 0;         // 1 channel message, 2 meta or SysEx
    int32_t KeyEditorFlag = 0;
    int32_t ListPos = 0;
    int32_t LogicalEditorFlag = 0;
    QByteArray Meta;           // meta data bytes, or SysEx bytes after F0 incl. F7
    int8_t MType = 0;          // meta type; -1 for channel messages and SysEx
    // On a tempo event whose bytes a tempo shift wrote: the event's own
    // microseconds per quarter note (0 where no shift did). It travels with
    // every copy of the event; bytes that are no longer what the shift makes
    // of it were edited since. (It lies in the room MType leaves.)
    int32_t OwnTempo = 0;
    PtrMidiEvent NextEvent = nullptr;
    PtrMidiEvent NoteOffEvent = nullptr;
    PtrMidiEvent NoteOnEvent = nullptr;
    PtrMidiEvent PrevEvent = nullptr;
    int32_t Position = 0;      // ticks
    bool Selected = false;
    bool SelectedCopy = false;
    int32_t TimePosition = 0;  // milliseconds
    uint8_t Value[2] = {0, 0};
    uint8_t ValueOrg[2] = {0, 0};

    bool isChannelMessage() const { return DType == 1 && Command >= 0x80 && Command < 0xF0; }
    bool isMeta(int type) const { return Command == 0xFF && DType == 2 && MType == type; }
    bool isSysex() const { return Command == 0xF0 && DType == 2; }
    bool isActive() const { return DLength != 0; }
    int channel() const { return Command & 0x0F; }
    int kind() const { return Command & 0xF0; }
};

// A note-off status, any channel.
inline bool IsNoteOffStatus(uint8_t status) { return (status & 0xF0) == 0x80; }

// A fresh zero-filled event. Raises EMidiError with `allocFailMessage` when the
// memory cannot be had.
PtrMidiEvent NewMidiEvent(const QString& allocFailMessage = QStringLiteral("Error allocating memory!"));

// Builders for the common kinds; all return a detached event.
PtrMidiEvent NewChannelEvent(uint8_t command, uint8_t v1, uint8_t v2, int32_t position);
PtrMidiEvent NewMetaEvent(int8_t type, const QByteArray& data, int32_t position);
PtrMidiEvent NewSysexEvent(const QByteArray& afterF0, int32_t position);
PtrMidiEvent NewAnchorEvent();
PtrMidiEvent NewEndOfTrackEvent(int32_t position);

// A detached copy of one event: same data, no links.
PtrMidiEvent CopyMidiEvent(const TypMidiEvent& src);

// Releases one detached event (empties Meta, frees the block).
void FreeMidiEvent(PtrMidiEvent ev);

}  // namespace vlx
