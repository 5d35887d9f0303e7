/*
 * Switching off moves the status byte from Command into Meta, and switching on moves it back and
 * works out the length again. ChannelStatusOf reads the byte in either form, which lets
 * SetChannelEventOn handle both.
 */
#include "core/EventSwitch.h"

namespace vlx {

void SwitchEventOff(PtrMidiEvent ev, int8_t mtype)
{
    // Must precede the overwrite of Command. An event that is already a meta event keeps the Meta
    // it has.
    if (ev->DType == 1) ev->Meta = QByteArray(1, char(ev->Command));
    ev->Command = 0xFF;
    ev->DLength = 0;
    ev->DType = 2;
    ev->MType = mtype;
}

void SwitchEventOn(PtrMidiEvent ev)
{
    if (ev->DType == 1 || ev->Meta.isEmpty()) return;
    ev->Command = uint8_t(ev->Meta[0]);
    const uint8_t kind = ev->Command & 0xF0;
    // Program change and channel pressure carry one data byte: 0xC5 gives kind 0xC0 and length 2,
    // while 0xB5 gives 3.
    ev->DLength = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    ev->DType = 1;
    ev->MType = -1;
}

bool SetChannelEventOn(PtrMidiEvent ev, bool on, int8_t mtype)
{
    // A non-zero length means switched on, so an event already in the wanted state reports no
    // change.
    if (!ev || !ChannelStatusOf(*ev) || (ev->DLength != 0) == on) return false;
    if (!on) {
        SwitchEventOff(ev, mtype);
    } else if (ev->DType == 1) {
        const uint8_t kind = ev->Command & 0xF0;
        ev->DLength = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    } else {
        SwitchEventOn(ev);
    }
    return true;
}

uint8_t ChannelStatusOf(const TypMidiEvent& ev)
{
    if (ev.DType == 1 && ev.Command >= 0x80 && ev.Command < 0xF0) return ev.Command;
    if (ev.Command == 0xFF && ev.DLength == 0 && ev.Meta.size() == 1) {
        const uint8_t s = uint8_t(ev.Meta[0]);
        if (s >= 0x80 && s < 0xF0) return s;
    }
    return 0;
}

PtrMidiEvent NewInactiveControlChange(int channel, uint8_t controller, uint8_t value, int32_t position, int8_t mtype,
                                      const QString& allocFailMessage)
{
    PtrMidiEvent ev = NewMidiEvent(allocFailMessage);
    ev->Command = uint8_t(0xB0 | (channel & 0x0F));
    ev->DType = 1;
    ev->Position = position;
    ev->Value[0] = ev->ValueOrg[0] = controller;
    ev->Value[1] = ev->ValueOrg[1] = value;
    // DType has to be 1 by now, or the status byte would not be kept in Meta.
    SwitchEventOff(ev, mtype);
    return ev;
}

}  // namespace vlx
