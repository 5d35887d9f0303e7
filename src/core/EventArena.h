#pragma once
// Work events of one save. The writers copy every song event they write, so
// the copies come from blocks that grow geometrically and are released
// together when the save ends, instead of one heap block per event.
#include "core/MidiEvent.h"

#include <QString>

#include <memory>
#include <vector>

namespace vlx {

class EventArena {
public:
    EventArena() = default;
    EventArena(const EventArena&) = delete;
    EventArena& operator=(const EventArena&) = delete;

    // A fresh zero-filled event; raises EMidiError with `failMessage` when
    // memory runs out.
    PtrMidiEvent New(const QString& failMessage);
    // A work copy of `src`: Command, DLength, DType, MType, Position, both
    // data bytes and the (shared, copy-on-write) Meta; no links, no times.
    PtrMidiEvent Copy(const TypMidiEvent& src, const QString& failMessage);

private:
    std::vector<std::unique_ptr<TypMidiEvent[]>> blocks_;
    size_t used_ = 0;
    size_t capacity_ = 0;
};

}  // namespace vlx
