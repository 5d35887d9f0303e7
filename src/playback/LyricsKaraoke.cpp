#include "playback/LyricsKaraoke.h"

#include <algorithm>
#include <limits>

namespace vlx {

namespace {

bool isBreak(const THyphens& h) { return h.Text.size() == 1 && h.Text[0] == QChar(13); }

// A line the highlight passes over together with the break after it: not
// sung, and not a "*" placeholder line, which is shown as it comes.
bool skippable(const QString& text, bool chordLine)
{
    const QString t = text.trimmed();
    return chordLine && !t.isEmpty() && !t.startsWith(QLatin1Char('*'));
}

}  // namespace

KaraokeTick KaraokeStep(const Song& song, LyricsHighlight& hl, const LyricsMemoText& memo, int32_t timePosition,
                        int32_t virtualSynthDelay, const ChordContext& ctx)
{
    KaraokeTick r;
    const AHyphens& h = song.HyphenArray;
    const int n = song.HyphenArrayElements;
    if (n <= 0 || hl.CurrentHyphen >= n) return r;
    const int next = hl.CurrentHyphen + 1;
    if (next < 0 || size_t(next) >= h.size()) return r;
    const int64_t due = int64_t(timePosition) + virtualSynthDelay + kKaraokeLeadMs;
    if (!(h[size_t(next)].TimePosition < due)) return r;

    hl.CurrentHyphen = next;
    r.Advanced = true;
    const int lines = int(memo.Lines.size());
    if (!isBreak(h[size_t(next)])) {
        const int lineLength = hl.CurrentLine >= 0 && hl.CurrentLine < lines ? int(memo.Lines[hl.CurrentLine].size()) : 0;
        hl.StopCol = int32_t(std::min<int64_t>(int64_t(hl.StopCol) + h[size_t(next)].Text.size(), lineLength));
        r.Select = true;
        r.Selection = SelectionOf(hl, memo);
        return r;
    }

    hl.CurrentLine += 1;
    auto at = [&](int k) -> const THyphens& { return h[size_t(k)]; };
    auto inRange = [&](int k) { return k < n && size_t(k) < h.size(); };
    // An empty line.
    if (hl.CurrentHyphen < n - 1 && inRange(hl.CurrentHyphen + 1) && isBreak(at(hl.CurrentHyphen + 1))) {
        hl.CurrentHyphen += 1;
        hl.CurrentLine += 1;
    }
    // A blank line, a section label alone, a chord line.
    const int kinds = 3;
    for (int kind = 0; kind < kinds; ++kind) {
        const int c = hl.CurrentHyphen;
        if (!(c < n - 2 && inRange(c + 2) && isBreak(at(c + 2)))) continue;
        const QString& text = at(c + 1).Text;
        bool skip = false;
        if (kind == 0) skip = IsBlankText(text);
        else if (kind == 1) skip = skippable(text, IsChordLineText(text, ctx.SectionWords));
        else skip = skippable(text, IsExtChordLine(text, ctx) > 0);
        if (skip) {
            hl.CurrentHyphen += 2;
            hl.CurrentLine += 1;
        }
    }
    hl.CurrentLine = std::min(hl.CurrentLine, std::max(0, lines - 1));
    hl.FirstVisibleLine = hl.CurrentLine >= 2 ? hl.CurrentLine - 2 : 0;
    hl.StopCol = 0;
    return r;
}

MemoSelection NotedSelection(int32_t firstVisibleLine, int32_t line, int32_t stopCol, const LyricsMemoText& memo)
{
    MemoSelection s;
    s.TopLine = std::max(0, firstVisibleLine);
    s.Start = line >= 0 && size_t(line) < memo.LyricsLineLength.size() ? memo.LyricsLineLength[size_t(line)] : 0;
    s.Length = std::max(0, stopCol);
    return s;
}

int32_t PlainTextPosition(const LyricsMemoText& memo, int32_t offset)
{
    const int lines = int(memo.Lines.size());
    if (lines == 0 || offset <= 0) return 0;
    // The line holding the offset: the last whose start lies at or before it.
    const auto& starts = memo.LyricsLineLength;
    const int known = std::min<int>(lines, int(starts.size()));
    int k = int(std::upper_bound(starts.begin(), starts.begin() + known, offset) - starts.begin()) - 1;
    k = std::clamp(k, 0, lines - 1);
    int64_t pos = 0;
    for (int i = 0; i < k; ++i) pos += memo.Lines[i].size() + 1;
    const int64_t col = std::min<int64_t>(int64_t(offset) - (size_t(k) < starts.size() ? starts[size_t(k)] : 0),
                                          memo.Lines[k].size());
    return int32_t(std::min<int64_t>(pos + std::max<int64_t>(0, col), std::numeric_limits<int32_t>::max()));
}

}  // namespace vlx

namespace vlx {

QString LyricsClipboardText(const QStringList& lines)
{
    QString text = lines.join(QLatin1Char('\n'));
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == QChar(13) || text[end - 1] == QChar(10))) --end;
    text.truncate(end);
    return text;
}

}  // namespace vlx
