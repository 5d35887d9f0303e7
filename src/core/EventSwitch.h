#pragma once
// Channel events that the mixer and the browsers fill in later stay in the
// song switched off: a meta event of length 0 that keeps its status byte in
// Meta and its data bytes, so that switching it on restores the message.
#include "core/MidiEvent.h"

namespace vlx {

// mtype: 1 for a program change or bank select MSB, 0 for a bank select LSB.
void SwitchEventOff(PtrMidiEvent ev, int8_t mtype);
void SwitchEventOn(PtrMidiEvent ev);
// Plays a channel event again or keeps it silent, whichever form it has now
// (an event read with length 0 stays a channel event; one the loader
// switched off is a meta event until switched on whole). True when it changed.
bool SetChannelEventOn(PtrMidiEvent ev, bool on, int8_t mtype);
// The status byte of a channel event, switched on or off; 0 for other events.
uint8_t ChannelStatusOf(const TypMidiEvent& ev);
// A new switched-off control change.
PtrMidiEvent NewInactiveControlChange(int channel, uint8_t controller, uint8_t value, int32_t position, int8_t mtype,
                                      const QString& allocFailMessage);

}  // namespace vlx
