#include "core/EventArena.h"

#include <algorithm>
#include <new>

namespace vlx {

PtrMidiEvent EventArena::New(const QString& failMessage)
{
    if (used_ == capacity_) {
        const size_t next = capacity_ == 0 ? 256 : std::min<size_t>(capacity_ * 2, 65536);
        try {
            blocks_.push_back(std::make_unique<TypMidiEvent[]>(next));
        } catch (const std::bad_alloc&) {
            throw EMidiError(failMessage);
        }
        capacity_ = next;
        used_ = 0;
    }
    return &blocks_.back()[used_++];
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
