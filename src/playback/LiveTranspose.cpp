/*
 * Works out how each channel's notes move and rewrites the song's notes, key signatures and XF
 * chords to match. ChannelTranspositionOf collects the settings of a channel, PlayedKey applies
 * them to one key through TransposedNote, and LoadedKeyFor searches for the way back. Transpose
 * computes from the values as loaded, not from the current bytes, so repeated calls do not add up.
 * Key signatures and chords are paired with their stored values by position, so its walks must
 * count the same events that were counted on loading.
 */
#include "playback/LiveTranspose.h"

#include "core/SoundSets.h"
#include "playback/XFChords.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace vlx {

namespace {

template <typename T>
bool among(T v, std::initializer_list<T> list)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

struct Voice {
    int Msb, Lsb, Program;
};

// Bass voices beyond the General MIDI bass family, per group of models.
constexpr Voice kBass9[] = {{8, 0, 16}, {8, 0, 17}, {8, 0, 18}, {8, 0, 19}};
constexpr Voice kBass54[] = {{104, 3, 80}, {104, 17, 81}, {8, 1, 17}, {8, 2, 17}, {8, 1, 18},
                             {8, 0, 16},   {8, 0, 17},   {8, 0, 18}, {8, 0, 19}};
constexpr Voice kBass62[] = {{8, 33, 16}, {8, 32, 19}, {8, 32, 17}, {8, 33, 17}, {8, 32, 18}, {8, 32, 16}};
constexpr Voice kBass87[] = {{8, 4, 18},  {8, 5, 18},  {8, 3, 19},  {8, 4, 19},  {8, 5, 19},  {8, 3, 18},
                             {8, 2, 19},  {8, 0, 21},  {8, 1, 18},  {8, 2, 18},  {8, 1, 19},  {8, 0, 18},
                             {8, 0, 19},  {8, 0, 20},  {8, 0, 17},  {8, 37, 18}, {8, 38, 18}, {8, 36, 19},
                             {8, 37, 19}, {8, 39, 18}, {8, 32, 20}, {8, 32, 18}, {8, 32, 19}, {8, 33, 18},
                             {8, 33, 17}, {8, 32, 17}};

// Bank MSB, bank LSB and program must all match; a voice with the same program in another bank
// does not count.
template <size_t N>
bool inVoices(const Voice (&list)[N], const ChannelSound& s)
{
    for (const Voice& v : list)
        if (v.Msb == s.Msb && v.Lsb == s.Lsb && v.Program == s.Program) return true;
    return false;
}

bool isBassVoice(int code, const ChannelSound& s)
{
    // Programs 32 to 39, the General MIDI basses counted from 0, are basses in any bank. The
    // model's list only adds to them.
    return (s.Program >= 32 && s.Program <= 39) || IsExtraBassVoice(ExtraBassVoicesOf(code), s);
}

// One row per mode and one column per channel: how many semitones a channel may move before it
// goes the other way round the octave. With T = 5 in the first row, channel 0 (limit 6) moves up
// 5, while channel 3 (limit 4) moves down 7. Channels therefore change direction at different
// transpositions.
constexpr int kLimits[4][16] = {
    {6, 6, 5, 4, 3, 6, 5, 4, 3, 6, 6, 5, 4, 3, 6, 3},
    {3, 3, 6, 5, 4, 3, 6, 5, 4, 3, 3, 6, 5, 4, 3, 4},
    {4, 4, 3, 6, 5, 4, 3, 6, 5, 4, 4, 3, 6, 5, 4, 5},
    {5, 5, 4, 3, 6, 5, 4, 3, 6, 5, 5, 4, 3, 6, 5, 6},
};

// Key of each pitch class C, Db, D, ... B as sharps (+) or flats (-).
constexpr int kKeyOfPitchClass[12] = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};

constexpr const char* kFlatNames[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
constexpr const char* kSharpNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// The remainder in C++ keeps the sign, so -1 % 12 is -1; the added 12 makes it 11.
int mod12(int v) { return ((v % 12) + 12) % 12; }

// Brings a note into 0..127 by whole octaves.
int foldIntoRange(int n)
{
    while (n < 0) n += 12;
    while (n > 127) n -= 12;
    // Steps of twelve keep the note's name: -3 becomes 9 and 130 becomes 118.
    return n;
}

bool isNote(const TypMidiEvent& ev, int ch)
{
    // Note off and note on are both accepted, so the two ends of a note move together. If only one
    // moved, the note would not be released.
    return ev.DType == 1 && (ev.Command == 0x80 + ch || ev.Command == 0x90 + ch);
}

}  // namespace

bool IsExtraBassVoice(ExtraBassVoices list, const ChannelSound& s)
{
    switch (list) {
    case ExtraBassVoices::Tyros: return inVoices(kBass9, s);
    case ExtraBassVoices::Tyros3: return inVoices(kBass54, s);
    case ExtraBassVoices::Tyros4: return inVoices(kBass54, s) || inVoices(kBass62, s);
    case ExtraBassVoices::Genos: return inVoices(kBass87, s);
    case ExtraBassVoices::None: break;
    }
    return false;
}

bool IsKitSound(int code, const ChannelSound& s)
{
    const KitBankRule* r = TransposeKitBanks(code);
    if (!r) return false;
    // A rule with an LSB is decided by the LSB alone; the MSB list and the bank 99 case below are
    // then not consulted.
    if (r->Lsb >= 0) return s.Lsb == r->Lsb;
    if (s.Msb >= 0 && among(s.Msb, r->Msbs)) return true;
    return r->Msb99Program126 && s.Msb == 99 && s.Program == 126;
}

TransposeClass ClassOfSound(int code, const ChannelSound& s)
{
    const BoundVoices bound = BoundVoicesOf(code);
    const bool arranger = bound == BoundVoices::TyrosArranger;
    // The bound voices are tested before the basses because they overlap: programs 32, 35 and 36
    // of bank 63 also lie in the bass range 32 to 39 and would otherwise be classed as Bass.
    if ((bound == BoundVoices::HdsPro && s.Msb == 15 && (s.Program == 25 || s.Program == 26)) ||
        (arranger && s.Msb == 63 && s.Lsb == 0 && among(s.Program, {30, 31, 32, 35, 36})))
        return TransposeClass::EBound;
    if (arranger && s.Msb == 8 && s.Lsb == 0 && s.Program == 7) return TransposeClass::OctaveBound;
    if (isBassVoice(code, s)) return TransposeClass::Bass;
    return TransposeClass::Default;
}

int IntelligentLimit(int mode, int channel)
{
    // A mode outside 1 to 4 uses the first row.
    const int m = (mode >= 1 && mode <= 4) ? mode - 1 : 0;
    return kLimits[m][std::clamp(channel, 0, 15)];
}

// Gives the new key for loaded key o, moved by T semitones and, for Bass and Default, by M octaves
// as well. A result of -1 means there is no new key, and Transpose then does not write to the
// event.
int TransposedNote(TransposeClass cls, bool megaVoice, int o, int T, int M, bool intelligent, int limit)
{
    switch (cls) {
    case TransposeClass::Bass: {
        if (megaVoice && o >= 96) return -1;
        int n = o + T + 12 * M;
        // Notes that fall below 28 are lifted by one octave, or by two if one is not enough: 25
        // becomes 37, and 10 becomes 34.
        if (intelligent && n < 28) n += (n + 12 < 28) ? 24 : 12;
        // A result outside the note range is brought back by octaves, never
        // written as a wrapped byte.
        return foldIntoRange(n);
    }
    case TransposeClass::Default: {
        if (megaVoice && o >= 96) return -1;
        int s = T;
        if (intelligent) {
            // The direction is turned by one octave beyond the limit: with limit 4, T = 5 becomes
            // -7 and T = -5 becomes 7. Exactly 4 stays.
            if (s > limit) s -= 12;
            if (s < -limit) s += 12;
        }
        const int u = o + s + 12 * M;
        if (u >= 0 && u <= 127) return u;
        // Up to two octaves outside the range are folded back: -5 becomes 7 and 145 becomes 121.
        // Anything further out gives -1, where Bass would go on folding.
        if (u >= -12 && u <= -1) return u + 12;
        if (u >= -24 && u <= -13) return u + 24;
        if (u >= 128 && u <= 139) return u - 12;
        if (u >= 140 && u <= 151) return u - 24;
        return -1;
    }
    case TransposeClass::OctaveBound: {
        if (o >= 96) return -1;
        // Keeps the note inside its own octave from C to B: key 59 with T = 2 gives k = 13, so the
        // result is 59 + 2 - 12 = 49. One correction is enough while T stays within an octave. M
        // and the limit have no effect on this class.
        const int k = o % 12 + T;
        return foldIntoRange(o + T + (k < 0 ? 12 : 0) - (k > 11 ? 12 : 0));
    }
    case TransposeClass::EBound: {
        // From 12 to 47 the octave is counted from E instead of C, so a note does not drop below
        // its E: key 40 with T = -1 gives k = -1 and the result 51. Other keys use the octave from
        // C.
        const int k = (o >= 12 && o <= 47) ? mod12(o - 4) + T : o % 12 + T;
        return foldIntoRange(o + T + (k < 0 ? 12 : 0) - (k > 11 ? 12 : 0));
    }
    }
    return -1;
}

int TransposedKeySignature(int sf, int semitones)
{
    if (sf < -7 || sf > 7) return sf;
    const int* end = kKeyOfPitchClass + 12;
    const int* it = std::find(kKeyOfPitchClass, end, sf);
    if (it == end) return sf;
    // The position in the table is the pitch class: two sharps stand at 2 (D), and three semitones
    // up is position 5 (F), one flat.
    return kKeyOfPitchClass[mod12(int(it - kKeyOfPitchClass) + semitones)];
}

uint8_t TransposedXFChordByte(uint8_t loaded, int semitones, bool otherLetterIsC)
{
    // The low four bits hold the letter, 1 to 7 for C to B, and the high bits the accidental: 2
    // flat, 3 natural, 4 sharp. Values from 0x7F up carry no note to move and are returned as they
    // are.
    if (loaded >= 0x7F) return loaded;
    static constexpr char kLetters[] = "CDEFGAB";
    const int letter = loaded & 0x0F, acc = loaded >> 4;
    QString name;
    if (letter >= 1 && letter <= 7) name += QLatin1Char(kLetters[letter - 1]);
    else if (otherLetterIsC) name += QLatin1Char('C');
    if (acc == 2) name += QLatin1Char('b');
    else if (acc == 4) name += QLatin1Char('#');
    // The flat names are searched first, so naturals move to flat spellings: 0x31 (C) up one
    // semitone becomes 0x22 (Db). A sharp root is found only in the second table and stays with
    // sharps: 0x41 (C#) up two becomes 0x42 (D#).
    const char* const* table = kFlatNames;
    int index = -1;
    for (int i = 0; i < 12 && index < 0; ++i)
        if (name == QLatin1String(kFlatNames[i])) index = i;
    if (index < 0) {
        table = kSharpNames;
        for (int i = 0; i < 12 && index < 0; ++i)
            if (name == QLatin1String(kSharpNames[i])) index = i;
    }
    // Spellings that are in neither table, such as "Cb" or "E#", keep their loaded byte.
    if (index < 0) return loaded;
    const QString moved = QLatin1String(table[mod12(index + semitones)]);
    const int high = moved.size() < 2 ? 3 : (moved[1] == QLatin1Char('b') ? 2 : 4);
    const int at = int(QByteArray(kLetters).indexOf(char(moved[0].toLatin1())));
    const int low = at >= 0 ? at + 1 : 0x0F;
    return uint8_t(at >= 0 ? (high << 4) | low : 0x7F);
}

ChannelTransposition ChannelTranspositionOf(const Song& song, const LiveTransposeInput& in, int ch)
{
    ChannelTransposition t;
    if (ch < 0 || ch > 15) return t;
    const TMidiChannelData& d = song.MidiData[size_t(ch)];
    // Channel index 9, inactive channels and channels with a drum part return before Moves is set,
    // so their notes stay where they are.
    if (ch == 9 || !d.Active || d.DrumPart != 0) return t;
    const int code = in.SoundSetCode[size_t(ch)];
    ChannelSound sound;
    // A bank byte is taken only when the channel has that controller event; otherwise the field
    // keeps its initial value. Both bytes and the program must be filled in before the kit test
    // below.
    if (d.CtrlArray[0].CtrlEvent) sound.Msb = d.CtrlArray[0].CtrlValue;
    if (d.CtrlArray[32].CtrlEvent) sound.Lsb = d.CtrlArray[32].CtrlValue;
    sound.Program = d.Patch;
    if (IsKitSound(code, sound)) return t;
    t.Moves = true;
    // The name callback may be empty, and then no voice counts as Mega. For Bass and Default
    // voices the flag keeps keys from 96 up unmoved.
    t.Mega = HasMegaVoices(code) && in.PatchName && in.PatchName(ch).contains(QLatin1String("(Mega)"));
    t.Class = ClassOfSound(code, sound);
    t.Semitones = in.TransposeNew;
    t.Octaves = in.ManualTransposeArray[size_t(ch)];
    t.Intelligent = in.IntelligentTranspose;
    t.Limit = IntelligentLimit(in.IntelligentTransp_M, ch);
    return t;
}

int PlayedKey(const ChannelTransposition& t, int loaded)
{
    if (!t.Moves) return -1;
    return TransposedNote(t.Class, t.Mega, loaded, t.Semitones, t.Octaves, t.Intelligent, t.Limit);
}

int LoadedKeyFor(const ChannelTransposition& t, int played)
{
    played = std::clamp(played, 0, 127);
    if (!t.Moves) return played;
    // These keys sound as loaded. The search below could not find them, because PlayedKey returns
    // -1 for them.
    const bool kept = played >= 96 && ((t.Mega && (t.Class == TransposeClass::Default || t.Class == TransposeClass::Bass)) ||
                                       t.Class == TransposeClass::OctaveBound);
    if (kept) return played;
    // Mirrors the shift of TransposedNote: the limit matters only for Default, and octaves only
    // for Default and Bass.
    int offset = t.Semitones;
    if (t.Class == TransposeClass::Default) {
        if (t.Intelligent) {
            if (offset > t.Limit) offset -= 12;
            if (offset < -t.Limit) offset += 12;
        }
        offset += 12 * t.Octaves;
    } else if (t.Class == TransposeClass::Bass) {
        offset += 12 * t.Octaves;
    }
    const int target = played - offset;
    int best = -1;
    // Folding can send several loaded keys to one played key, so all are tried and the nearest to
    // the plain reverse shift wins, the lower one on a tie. For a Default voice without Mega and T
    // = 5, both 113 and 125 play as 118; the target is 113, so 113 is chosen.
    for (int o = 0; o < 128; ++o) {
        if (PlayedKey(t, o) != played) continue;
        if (best < 0 || std::abs(o - target) < std::abs(best - target)) best = o;
    }
    // Some keys can't be produced by any loaded key; these get the reverse shift, folded into
    // range.
    return best >= 0 ? best : foldIntoRange(target);
}

void Transpose(Song& song, const LiveTransposeInput& in, const std::vector<int>& only)
{
    const int T = in.TransposeNew;
    const int tracks = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    // An empty list means all tracks.
    const auto listed = [&only](int t) { return only.empty() || std::find(only.begin(), only.end(), t) != only.end(); };

    for (int ch = 0; ch < 16; ++ch) {
        const ChannelTransposition ct = ChannelTranspositionOf(song, in, ch);
        if (!ct.Moves) continue;
        for (int t = 0; t < tracks; ++t) {
            const TMyTrack& trk = song.MidiTrack[size_t(t)];
            if (trk.TrkIgnore || !listed(t)) continue;
            for (PtrMidiEvent p = trk.TrkFirstEvent; p; p = p->NextEvent) {
                if (!isNote(*p, ch)) continue;
                // Reads the loaded key and writes the current one, so going from T = 2 to T = 3
                // moves a note by 3, not 5.
                const int n = PlayedKey(ct, p->ValueOrg[0]);
                if (n >= 0) p->Value[0] = uint8_t(n);
            }
        }
    }

    // Key signatures, from the values as loaded. The sharps-or-flats byte
    // is signed: flats are stored as 249..255.
    for (int t = 0; t < tracks && t < int(song.KeySignArray.size()); ++t) {
        const TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (trk.TrkIgnore || !listed(t)) continue;
        const TKeySignArray& ks = song.KeySignArray[size_t(t)];
        // The smaller of the stored count and the real array size, so the index stays inside the
        // array.
        const int kept = std::min<int>(ks.Elements, int(ks.ValArray.size()));
        int i = 0;
        for (PtrMidiEvent p = trk.TrkFirstEvent; p && i < kept; p = p->NextEvent) {
            // The index i advances only on events that pass this test. Accepting more or fewer
            // events would pair later signatures with the wrong stored value.
            if (!(p->Command == 0xFF && uint8_t(p->MType) == 0x59 && p->DLength == 2 && p->Meta.size() >= 2)) continue;
            // The cast restores the sign: a stored 253 is read as -3, three flats.
            const int loaded = int8_t(uint8_t(ks.ValArray[size_t(i)].SF));
            p->Meta[0] = char(uint8_t(int8_t(TransposedKeySignature(loaded, T))));
            ++i;
        }
    }

    // XF chords, from the roots and bass notes as read.
    if (song.XF_Format && song.XF_ChordsArrayElements > 0 && song.XF_Track >= 0 && song.XF_Track < tracks &&
        listed(song.XF_Track)) {
        const size_t n = std::min(size_t(song.XF_ChordsArrayElements), song.XF_ChordsArray.size());
        size_t k = 0;
        for (PtrMidiEvent p = song.MidiTrack[size_t(song.XF_Track)].TrkFirstEvent; p && k < n; p = p->NextEvent) {
            // The same events ReadXFChords counted, so entry k stays event k.
            if (!IsXFChordEvent(*p)) continue;
            // Only the root and bass bytes are rewritten; the rest of the chord event, its type
            // included, stays as it is.
            p->Meta[3] = char(TransposedXFChordByte(song.XF_ChordsArray[k].ChordOrgValue, T));
            p->Meta[5] = char(TransposedXFChordByte(song.XF_ChordsArray[k].BassOrgValue, T));
            ++k;
        }
    }
}

}  // namespace vlx
