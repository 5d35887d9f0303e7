#pragma once
// Sound names by sound-set code for the main window's strips and for the
// program change rows of the event list.
#include "core/MidiEvent.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vlx {

class ISoundNameProvider;
class SoundNameProvider;
class Song;

// The name a strip shows: "???" for a strip without a program change,
// otherwise what the sound set of the strip's route code answers.
QString StripPatchName(ISoundNameProvider& names, Song& song, int strip, int soundSetCode);

struct ProgramNameOptions {
    bool GermanLanguage = false;
    bool AutoSysex = false;
    bool YamahaDSPsEnabled = false;
    // The channel's organ-flute System Exclusive event, or none.
    const TypMidiEvent* OrganFluteSysex = nullptr;
};

// The text of a program change row: the lyrics prompter's remote control, a
// Tyros organ-flute registration, or the kit or sound name of the channel's
// model. `m` and `l` are the bank select MSB and LSB before the event (255:
// none). Changes nothing; empty when the code's sound set does not exist.
QString ProgramChangeToStr(SoundNameProvider& names, const Song& song, int soundSetCode, uint8_t m, uint8_t l,
                           const TypMidiEvent& ev, const ProgramNameOptions& opt);

// The list editor's name of an organ-flute program change: the registration
// whose 21 data bytes begin at the 11th byte of `payload` (the bytes after
// F0), "OrganFlutes" when none does. The Tyros 3 knows 20 registrations, the
// Tyros 4 and 5 and the PSR-S970 all 30.
QString organFluteName(int soundSetCode, const QByteArray& payload);

}  // namespace vlx
