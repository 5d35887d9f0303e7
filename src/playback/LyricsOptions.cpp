#include "playback/LyricsOptions.h"

#include <algorithm>

namespace vlx {

ChordContext ChordContextOf(const LyricsSettings& s)
{
    ChordContext c;
    c.UseGermanChords = s.UseGermanChords;
    const int n = std::clamp<int>(s.ChordTextArrayElm, 0, int(s.ChordTextArray.size()));
    c.SectionWords = s.ChordTextArray.mid(0, n);
    return c;
}

LyricsDisplayOptions LyricsDisplayOptionsOf(const LyricsSettings& s, const QString& fileName, int32_t songLength)
{
    LyricsDisplayOptions o;
    o.ShowLyrics = s.ShowLyrics;
    o.ShowXFChords = s.ShowXFChords;
    o.LyricsInsertSpaceAtEOL = s.LyricsInsertSpaceAtEOL;
    o.GermanLanguage = s.GermanLanguage;
    o.Chords = ChordContextOf(s);
    o.MidiFileName = fileName;
    o.SongLength = songLength;
    return o;
}

}  // namespace vlx
