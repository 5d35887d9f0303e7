#include "core/NoteNames.h"

namespace vlx {

QString NoteName(int key, bool germanNames)
{
    static constexpr const char* kNoteLetters[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    static constexpr const char* kGermanNoteLetters[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "B", "H"};
    if (key < 0 || key > 127) return {};
    const int octave = key / 12 - 2, step = key % 12;
    return QString::fromLatin1(germanNames ? kGermanNoteLetters[step] : kNoteLetters[step]) + QString::number(octave);
}

}  // namespace vlx
