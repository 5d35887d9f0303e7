/*
 * Copies the settings and song state that the lyrics and chord functions need into plain option
 * structs.
 */
#include "app/LyricsOptions.h"

#include "app/AppContext.h"

#include <algorithm>

namespace vlx {

ChordContext ChordContextOf(const SettingsValues& s)
{
    ChordContext c;
    c.UseGermanChords = s.UseGermanChords;
    // The stored count may not fit the list: 5 with 3 entries gives 3, and -1 gives 0, where mid
    // would take a negative count as the whole list.
    const int n = std::clamp<int>(s.ChordTextArrayElm, 0, int(s.ChordTextArray.size()));
    c.SectionWords = s.ChordTextArray.mid(0, n);
    return c;
}

LyricsDisplayOptions LyricsDisplayOptionsOf(const AppContext& ctx)
{
    LyricsDisplayOptions o;
    o.ShowLyrics = ctx.settings.ShowLyrics;
    o.ShowXFChords = ctx.settings.ShowXFChords;
    o.LyricsInsertSpaceAtEOL = ctx.settings.LyricsInsertSpaceAtEOL;
    o.GermanLanguage = ctx.settings.GermanLanguage;
    o.Chords = ChordContextOf(ctx.settings);
    o.MidiFileName = ctx.song.MidiFileName;
    o.SongLength = ctx.SongLength;
    return o;
}

}  // namespace vlx
