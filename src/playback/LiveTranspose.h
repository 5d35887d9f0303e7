#pragma once
// Transposing the whole song while it plays: the note numbers of every
// melodic channel are recomputed from their values as loaded, so that the
// song always stands exactly at the wanted transposition; key signatures and
// XF chords follow. Drum channels, the kits of the keyboard models and some
// arranger sounds whose keys carry other things than pitches are kept.
#include "core/Song.h"
#include "core/SoundSets.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vlx {

// How a channel's notes move.
enum class TransposeClass {
    Default,      // folded back by octaves, with the intelligent range limit
    Bass,         // kept above note 28 with the intelligent transpose
    OctaveBound,  // each note stays within its octave C to B
    EBound,       // notes 12..47 stay within their octave E to D#, the others C to B
};

// The sound a channel plays: bank select MSB and LSB (when the channel has
// the events) and program (-1 none).
struct ChannelSound {
    int Msb = -1;
    int Lsb = -1;
    int Program = -1;
};

// The sound is a drum or effect kit of the model with sound-set code `code`.
bool IsKitSound(int code, const ChannelSound& sound);
TransposeClass ClassOfSound(int code, const ChannelSound& sound);
// The sound is one of the bass voices a model group has beyond the General
// MIDI bass family (programs 32 to 39).
bool IsExtraBassVoice(ExtraBassVoices list, const ChannelSound& sound);

// The intelligent transpose's limit for a channel in mode 1..4 (others: 1).
int IntelligentLimit(int mode, int channel);

// The note number for loaded note `loaded`, transposition `semitones` and
// the strip's extra `octaves`; -1 when the note keeps its current number.
int TransposedNote(TransposeClass cls, bool megaVoice, int loaded, int semitones, int octaves, bool intelligent,
                   int limit);

// A key signature's sharps (positive) or flats (negative) moved by
// `semitones`; keys outside the table (C sharp, G flat and C flat major and
// anything beyond 7) keep their value.
int TransposedKeySignature(int sharpsOrFlats, int semitones);

// An XF chord root or bass byte moved by `semitones`; flat spellings stay
// flat, sharp ones sharp, naturals go to flats. Unknown bytes stay; with
// `otherLetterIsC` a letter nibble outside 1..7 reads as C (the range tool
// moves such a chord, live transposition leaves it).
uint8_t TransposedXFChordByte(uint8_t loaded, int semitones, bool otherLetterIsC = false);

struct LiveTransposeInput {
    int TransposeNew = 0;                       // semitones
    bool IntelligentTranspose = false;
    int IntelligentTransp_M = 1;
    std::array<int8_t, 16> ManualTransposeArray{};  // octaves per strip
    std::array<uint8_t, 16> SoundSetCode{};     // the route's code per channel
    std::function<QString(int channel)> PatchName;  // the channel's sound name
};

// How the song transposition moves the notes of one channel.
struct ChannelTransposition {
    bool Moves = false;  // false: the channel's notes keep their keys (drums, kits, unused)
    TransposeClass Class = TransposeClass::Default;
    bool Mega = false;
    int Semitones = 0;
    int Octaves = 0;
    bool Intelligent = false;
    int Limit = 127;
};
ChannelTransposition ChannelTranspositionOf(const Song& song, const LiveTransposeInput& in, int channel);

// The key a note loaded as `loaded` plays on the channel; -1 when it keeps
// the key it has.
int PlayedKey(const ChannelTransposition& t, int loaded);

// The key as loaded that the channel's transposition turns into `played`.
// Where several do (a folded note, a low bass raised, the overlap of the
// E-bound sounds), the one nearest to `played` less the channel's offset;
// where none does, `played` less the offset, brought into the note range by
// octaves. A key the transposition never recomputes (a Mega voice's or an
// octave-bound sound's keys from 96 up) is its own key as loaded, and so is
// every key of a channel that does not move.
int LoadedKeyFor(const ChannelTransposition& t, int played);

// Transposes the song by TransposeNew (the player's Transpose): the notes
// and key signatures of `tracks` (every track when empty) and the XF chords
// when the XF track is among them.
void Transpose(Song& song, const LiveTransposeInput& in, const std::vector<int>& tracks = {});

}  // namespace vlx
