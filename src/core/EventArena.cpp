/*
 * Serves events from raw blocks, opening a new one when the last is full. An event is constructed
 * at the moment it is handed out, so each block's count of used slots also tells the destructor
 * what to destroy.
 */
#include "core/EventArena.h"

#include <algorithm>
#include <new>

namespace vlx {

EventArena::EventArena(size_t expected) : next_(std::max<size_t>(expected, 256)) {}

EventArena::~EventArena()
{
    for (Block& b : blocks_) {
        // Slots from `used` on are raw memory that never held an event, so the loop stops there.
        for (size_t i = 0; i < b.used; ++i) b.events[i].~TypMidiEvent();
        ::operator delete(static_cast<void*>(b.events), std::align_val_t(alignof(TypMidiEvent)));
    }
}

PtrMidiEvent EventArena::New(const QString& failMessage)
{
    if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) {
        try {
            // Room for the entry comes first: push_back then cannot throw and leak the raw block.
            blocks_.reserve(blocks_.size() + 1);
            void* raw = ::operator new(next_ * sizeof(TypMidiEvent), std::align_val_t(alignof(TypMidiEvent)));
            blocks_.push_back({static_cast<TypMidiEvent*>(raw), 0, next_});
        } catch (const std::bad_alloc&) {
            throw EMidiError(failMessage);
        }
        // Blocks double up to 65536 events: 256, 512, 1024 and so on. A larger first block, say
        // 100000, is followed by one of 65536.
        next_ = std::min<size_t>(next_ * 2, 1 << 16);
    }
    Block& b = blocks_.back();
    return new (&b.events[b.used++]) TypMidiEvent{};
}

PtrMidiEvent EventArena::Copy(const TypMidiEvent& src, const QString& failMessage)
{
    PtrMidiEvent e = New(failMessage);
    e->Command = src.Command;
    e->DLength = src.DLength;
    e->DType = src.DType;
    e->MType = src.MType;
    e->Meta = src.Meta;
    e->Position = src.Position;
    e->Value[0] = src.Value[0];
    e->Value[1] = src.Value[1];
    return e;
}

}  // namespace vlx
