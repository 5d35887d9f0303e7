/*
 * Looks key names up in one table filled at the first call, English names first, German from index
 * 128.
 */
#include "core/NoteNames.h"

#include <array>

namespace vlx {

QString NoteName(int key, bool germanNames)
{
    static constexpr const char* kNoteLetters[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    static constexpr const char* kGermanNoteLetters[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "B", "H"};
    // Must precede the lookup: German key -1 would otherwise read index 127, "G8".
    if (key < 0 || key > 127) return {};
    // Made once: listings and the key editor name thousands of notes.
    static const std::array<QString, 256> kNames = [] {
        std::array<QString, 256> names;
        for (int k = 0; k < 128; ++k) {
            // Key 70 gives octave 5 - 2 = 3 and step 10: "A#3" at 70, "B3" at 198.
            const int octave = k / 12 - 2, step = k % 12;
            names[size_t(k)] = QString::fromLatin1(kNoteLetters[step]) + QString::number(octave);
            names[size_t(128 + k)] = QString::fromLatin1(kGermanNoteLetters[step]) + QString::number(octave);
        }
        return names;
    }();
    return kNames[size_t(germanNames ? 128 + key : key)];
}

}  // namespace vlx
