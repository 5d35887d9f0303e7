#include "core/MidiEvent.h"

#include <new>

namespace vlx {

PtrMidiEvent NewMidiEvent(const QString& allocFailMessage)
{
    PtrMidiEvent ev = new (std::nothrow) TypMidiEvent{};
    if (!ev) throw EMidiError(allocFailMessage);
    return ev;
}

PtrMidiEvent NewChannelEvent(uint8_t command, uint8_t v1, uint8_t v2, int32_t position)
{
    PtrMidiEvent ev = NewMidiEvent();
    ev->Command = command;
    const uint8_t kind = command & 0xF0;
    ev->DLength = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    ev->DType = 1;
    ev->MType = -1;
    ev->Position = position;
    ev->Value[0] = ev->ValueOrg[0] = v1;
    ev->Value[1] = ev->ValueOrg[1] = (ev->DLength == 2) ? 0 : v2;
    return ev;
}

PtrMidiEvent NewMetaEvent(int8_t type, const QByteArray& data, int32_t position)
{
    PtrMidiEvent ev = NewMidiEvent();
    ev->Command = 0xFF;
    ev->DType = 2;
    ev->MType = type;
    ev->Meta = data;
    ev->DLength = int32_t(data.size());
    ev->Position = position;
    return ev;
}

PtrMidiEvent NewSysexEvent(const QByteArray& afterF0, int32_t position)
{
    PtrMidiEvent ev = NewMidiEvent();
    ev->Command = 0xF0;
    ev->DType = 2;
    ev->MType = -1;
    ev->Meta = afterF0;
    ev->DLength = int32_t(afterF0.size());
    ev->Position = position;
    return ev;
}

PtrMidiEvent NewAnchorEvent()
{
    return NewMetaEvent(0x21, QByteArray(1, '\0'), 0);
}

PtrMidiEvent NewEndOfTrackEvent(int32_t position)
{
    return NewMetaEvent(0x2F, QByteArray(), position);
}

PtrMidiEvent CopyMidiEvent(const TypMidiEvent& src)
{
    PtrMidiEvent ev = NewMidiEvent();
    *ev = src;
    ev->NextEvent = ev->PrevEvent = nullptr;
    ev->NoteOnEvent = ev->NoteOffEvent = nullptr;
    return ev;
}

void FreeMidiEvent(PtrMidiEvent ev)
{
    if (!ev) return;
    ev->Meta.clear();
    delete ev;
}

}  // namespace vlx
