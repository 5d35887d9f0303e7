#pragma once
// Work events of one save. The writers copy every song event they write, so
// the copies come from a few large blocks, constructed one by one as they are
// handed out and released together when the save ends, instead of one heap
// block per event.
#include "core/MidiEvent.h"

#include <QString>

#include <memory>
#include <vector>

namespace vlx {

class EventArena {
public:
    // `expected`: about how many events the save will need (a hint only).
    explicit EventArena(size_t expected = 0);
    ~EventArena();
    EventArena(const EventArena&) = delete;
    EventArena& operator=(const EventArena&) = delete;

    // A fresh zero-filled event; raises EMidiError with `failMessage` when
    // memory runs out.
    PtrMidiEvent New(const QString& failMessage);
    // A work copy of `src`: Command, DLength, DType, MType, Position, both
    // data bytes and the (shared, copy-on-write) Meta; no links, no times.
    PtrMidiEvent Copy(const TypMidiEvent& src, const QString& failMessage);

private:
    struct Block {
        TypMidiEvent* events = nullptr;  // raw storage for `capacity` events
        size_t used = 0;
        size_t capacity = 0;
    };
    std::vector<Block> blocks_;
    size_t next_;
};

}  // namespace vlx
