#include "playback/LyricsDisplay.h"

#include "controls/CursorService.h"
#include "core/Lang.h"
#include "core/TempoMap.h"
#include "playback/ChordImport.h"
#include "core/SongDocument.h"
#include "playback/Lyrics.h"
#include "playback/XFChords.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>

namespace vlx {

namespace {

const QChar CR(13);
const QString kLineBreak(CR);
constexpr int kTrailingEmptyLines = 65;
constexpr int32_t kMaxGridEntries = 200000;

bool isBreak(const THyphens& h) { return h.Text == kLineBreak; }

int32_t plus(int64_t a, int64_t b)
{
    return int32_t(std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

LyricsMemoText BuildLyricsMemo(const AHyphens& entries, int count)
{
    LyricsMemoText m;
    QString line;
    for (int i = 0; i < count && i < int(entries.size()); ++i) {
        if (isBreak(entries[size_t(i)])) {
            m.Lines << line;
            line.clear();
        } else {
            line += entries[size_t(i)].Text;
        }
    }
    if (!line.isEmpty()) m.Lines << line;
    for (int i = 0; i < kTrailingEmptyLines; ++i) m.Lines << QString();
    m.LyricsLineLength.assign(size_t(m.Lines.size()) + 1, 0);
    for (int k = 1; k <= int(m.Lines.size()); ++k)
        m.LyricsLineLength[size_t(k)] = m.LyricsLineLength[size_t(k - 1)] + int32_t(m.Lines[k - 1].size()) + 2;
    return m;
}

LyricsMemoText MessageMemo(const QString& text)
{
    LyricsMemoText m;
    m.Lines << text;
    m.LyricsLineLength = {0};
    return m;
}

void ApplyHyphen(LyricsHighlight& hl, const THyphens& entry, const LyricsMemoText& memo)
{
    const int lines = int(memo.Lines.size());
    if (isBreak(entry)) {
        hl.CurrentLine = std::min(hl.CurrentLine + 1, std::max(0, lines - 1));
        hl.FirstVisibleLine = hl.CurrentLine >= 2 ? hl.CurrentLine - 2 : 0;
        hl.StopCol = 0;
    } else {
        const int lineLength = hl.CurrentLine < lines ? int(memo.Lines[hl.CurrentLine].size()) : 0;
        hl.StopCol = std::min<int64_t>(int64_t(hl.StopCol) + entry.Text.size(), lineLength);
    }
}

MemoSelection SelectionOf(const LyricsHighlight& hl, const LyricsMemoText& memo)
{
    MemoSelection s;
    s.TopLine = hl.FirstVisibleLine;
    s.Start = hl.CurrentLine >= 0 && size_t(hl.CurrentLine) < memo.LyricsLineLength.size()
                  ? memo.LyricsLineLength[size_t(hl.CurrentLine)]
                  : 0;
    s.Length = hl.StopCol;
    return s;
}

MemoSelection ShowTBLyrics(const Song& song, LyricsHighlight& hl, const LyricsMemoText& memo, int32_t ms)
{
    const int count = std::min<int>(song.HyphenArrayElements, int(song.HyphenArray.size()) - 1);
    if (count <= 0) return SelectionOf(hl, memo);
    hl = LyricsHighlight{};
    const AHyphens& h = song.HyphenArray;
    if (h[0].TimePosition >= ms) return MemoSelection{};
    LyricsHighlight remembered;
    int k = 0;
    for (;; ++k) {
        ApplyHyphen(hl, h[size_t(k)], memo);
        if (!isBreak(h[size_t(k)])) remembered = hl;
        if (k >= count - 1) break;
        if (h[size_t(k)].TimePosition <= ms && ms < h[size_t(k + 1)].TimePosition) break;
    }
    hl.CurrentHyphen = k;
    MemoSelection s;
    s.TopLine = remembered.FirstVisibleLine;
    s.Start = size_t(remembered.CurrentLine) < memo.LyricsLineLength.size()
                  ? memo.LyricsLineLength[size_t(remembered.CurrentLine)]
                  : 0;
    s.Length = remembered.StopCol;
    return s;
}

bool BuildBeatGrid(Song& song, const QString& fileName, int32_t songLength)
{
    const int32_t s = MTCToSongPosition(song, 3, 1, 0);
    if (s < 0) return false;

    // Counting: one entry per beat, one more per new measure.
    int32_t n = 7;
    int prevMeasure = 3;
    for (int64_t p = s; p <= song.MaxSongPosition && n < kMaxGridEntries;) {
        p += LyricBeatAtPos(song, int32_t(p));
        const int m = LyricMeasureAtPos(song, plus(p, 0));
        if (m == prevMeasure) {
            n += 1;
        } else {
            n += 2;
            prevMeasure = m;
        }
    }

    AHyphens g;
    g.reserve(size_t(n) + 1);
    auto add = [&](const QString& text, const QString& label, int32_t tick) {
        THyphens h;
        h.Text = text;
        h.MTC = label;
        h.TickPosition = tick;
        g.push_back(std::move(h));
    };
    const QString star = QStringLiteral("**** ");
    add(QFileInfo(fileName).fileName().chopped(std::min<qsizetype>(4, QFileInfo(fileName).fileName().size())),
        QStringLiteral("001:01.004"), 4);
    add(kLineBreak, QStringLiteral("001:01.008"), 8);
    add(kLineBreak, QStringLiteral("001:01.016"), 16);
    add(star, QStringLiteral("003:01.000"), s);
    prevMeasure = 3;
    while (int(g.size()) < n) {
        const int32_t prev = g.back().TickPosition;
        const int32_t next = plus(prev, LyricBeatAtPos(song, prev));
        const int m = LyricMeasureAtPos(song, next);
        if (m == prevMeasure) {
            add(star, SongPositionToMTC(song, next), next);
        } else {
            add(kLineBreak, SongPositionToMTC(song, plus(prev, 4)), plus(prev, 4));
            if (int(g.size()) < n) add(star, SongPositionToMTC(song, next), next);
            prevMeasure = m;
        }
    }
    THyphens end;
    end.Text = kLineBreak;
    end.TickPosition = plus(song.MaxSongPosition, 100000);
    g.push_back(end);
    SetHyphenTimes(song, g);
    g.back().TimePosition = plus(songLength, 100000);

    song.HyphenArray = g;
    song.HyphenArrayElements = n;
    song.BackupHyphenArray = std::move(g);
    return true;
}

int ChordAttachScore(const AHyphens& entries, int count)
{
    if (count <= 3 || int(entries.size()) <= count) return 0;
    auto B = [&](int k) { return isBreak(entries[size_t(k)]); };
    int score = 0;
    int p = (!B(0) && B(1)) ? 2 : 1;
    while (p < count - 1) {
        const bool a = B(p - 1), b = B(p), c = B(p + 1);
        if (a && b) {
            p += 1;                          // an empty line
        } else if (a && !b && c) {           // a line of one entry
            if (entries[size_t(p)].Text.size() < 6) score += 1;
            p += 2;
        } else if (a && !b && !c) {          // the start of a line of several
            score += 2;
            p += 1;
        } else if (!a && !b && !c) {         // inside a line
            score += 1;
            p += 1;
        } else if (!a && !b && c) {          // the last entry of a line
            p += 2;
        } else {
            p += 1;
        }
    }
    return score < count / 3 ? 0 : score;
}

std::vector<THyphenArr> ChordsFromXF(const Song& song, int32_t& chordsOffset)
{
    std::vector<THyphenArr> chords;
    const size_t n = std::min(size_t(std::max(0, song.XF_ChordsArrayElements)), song.XF_ChordsArray.size());
    for (size_t i = 0; i < n; ++i) {
        THyphenArr c;
        c.Chord = song.XF_ChordsArray[i].ChordName;
        c.SongPosition = song.XF_ChordsArray[i].Position;
        c.Text = QStringLiteral("yyyy");
        chords.push_back(std::move(c));
    }
    chordsOffset = CalculateOffset(song, chords);
    return chords;
}

namespace {

using HyphenReader = std::function<bool(const ReadHyphensOptions&)>;

LyricsDisplayResult readAndShowLyrics(Song& song, const LyricsDisplayOptions& opt, const HyphenReader& readHyphens)
{
    LyricsDisplayResult r;
    if (!opt.ShowLyrics) {
        song.HyphenArrayElements = 0;
        r.ShowPanel = false;
        if (song.XF_Format) ReadXFChords(song, opt.Chords.UseGermanChords);
        return r;
    }
    ReadXFChords(song, opt.Chords.UseGermanChords);
    try {
        ReadHyphensOptions ro;
        ro.LyricsInsertSpaceAtEOL = opt.LyricsInsertSpaceAtEOL;
        ro.SongLength = opt.SongLength;
        ro.Chords = opt.Chords;
        r.SongChanged = readHyphens(ro);

        std::vector<THyphenArr> chords;
        int32_t chordsOffset = 0;
        if (!song.ChordsFoundInLyrics && opt.ShowXFChords) {
            if (song.HyphenArrayElements == 0 && song.XF_ChordsArrayElements > 0)
                BuildBeatGrid(song, opt.MidiFileName, opt.SongLength);
            const int score = ChordAttachScore(song.HyphenArray, song.HyphenArrayElements);
            if (score > 0 && song.XF_ChordsArrayElements > 0) chords = ChordsFromXF(song, chordsOffset);
        }

        if (song.HyphenArrayElements == 0) {
            r.Memo = MessageMemo(tr2(opt.GermanLanguage, QStringLiteral("Keine Lyrics gefunden ..."),
                                     QStringLiteral("No lyrics found ...")));
        } else {
            if (!chords.empty()) {
                // The hour-glass while the chords are laid in; the default
                // cursor afterwards, also when the import fails.
                struct HourGlass {
                    HourGlass() { show(crHourGlass); }
                    ~HourGlass() { show(crDefault); }
                    static void show(TCursor c)
                    {
                        if (TMyCursorService* cs = CursorService()) cs->SetCursor(c);
                    }
                } busy;
                ImportChords(song, chords, chordsOffset, opt.SongLength, opt.Chords);
            }
            r.Memo = BuildLyricsMemo(song.HyphenArray, song.HyphenArrayElements);
        }
    } catch (const std::exception&) {
        r.Failed = true;
        song.HyphenArrayElements = 0;
        r.Memo = MessageMemo(tr2(opt.GermanLanguage, QStringLiteral("Fehler beim Importieren der Lyrics ..."),
                                 QStringLiteral("Error importing lyrics ...")));
    }
    r.Highlight = LyricsHighlight{};
    return r;
}

}  // namespace

LyricsDisplayResult ReadAndShowLyrics(Song& song, const LyricsDisplayOptions& opt)
{
    return readAndShowLyrics(song, opt, [&song](const ReadHyphensOptions& ro) { return ReadHyphens(song, ro); });
}

LyricsDisplayResult ReadAndShowLyrics(SongDocument& doc, const LyricsDisplayOptions& opt)
{
    // The player reads the lyrics while it plays: the whole reading holds the
    // song. Only a removed or lengthened lyric event makes it a change.
    SongEdit edit(doc, SongEdit::ListSurgery);
    LyricsDisplayResult r =
        readAndShowLyrics(edit.song(), opt, [&doc](const ReadHyphensOptions& ro) { return ReadHyphens(doc, ro); });
    if (!r.SongChanged) edit.noChange();
    return r;
}

QString LyricsButtonMessage(bool showLyrics, bool midiFileLoaded, int hyphenArrayElements, bool german)
{
    if (!showLyrics)
        return tr2(german, QStringLiteral("\"Lyrics Import\" ist abgeschaltet."),
                   QStringLiteral("\"Lyrics Import\" is not enabled."));
    if (!midiFileLoaded)
        return tr2(german, QStringLiteral("Bitte \u00F6ffnen Sie ein Midifile."), QStringLiteral("Please open a midi file."));
    if (hyphenArrayElements == 0)
        return tr2(german, QStringLiteral("In diesem Midifile wurden keine Lyrics gefunden."),
                   QStringLiteral("No lyrics found."));
    return {};
}

}  // namespace vlx
