#include "playback/ChordImport.h"

#include "core/TempoMap.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace vlx {

namespace {

const QChar CR(13);
const QString kLineBreak(CR);
const QString kBeat = QStringLiteral("**** ");
const QString kLonePlaceholder = QStringLiteral("xxxx ");

// Fillers and bar-mark copies are bounded, so that a song with a tiny
// resolution and a huge length cannot make the lists grow without end.
constexpr size_t kMaxEntries = 200000;

bool isBreak(const QString& t) { return t == kLineBreak; }

int32_t add32(int64_t a, int64_t b)
{
    return int32_t(std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

const TTimeZone* zoneAt(const Song& song, int32_t tick, std::shared_ptr<const ATimeZone>& hold)
{
    hold = song.TimeZone;
    const int j = ZoneAtTick(*hold, tick);
    return j < 0 ? nullptr : &(*hold)[size_t(j)];
}

struct Filler {
    QString Text;
    int32_t Tick;
};

struct Merged {
    QString Chord;
    int64_t Offset = 0;
    int32_t Tick = 0;
    QString Text;
};

}  // namespace

int32_t LyricBeatAtPos(const Song& song, int32_t tick)
{
    const int tb = TimeBaseOf(song);
    std::shared_ptr<const ATimeZone> hold;
    const TTimeZone* z = zoneAt(song, tick, hold);
    const int beat = (!z || z->TS_Denominator == 4) ? tb : tb / 2;
    return std::max(1, beat);
}

int32_t LyricNumeratorAtPos(const Song& song, int32_t tick)
{
    std::shared_ptr<const ATimeZone> hold;
    const TTimeZone* z = zoneAt(song, tick, hold);
    return (z && z->TS_Numerator > 0) ? z->TS_Numerator : 4;
}

int32_t LyricMeasureAtPos(const Song& song, int32_t tick)
{
    // The measure field: three digits, four in songs of 1000 measures or more.
    const QString text = SongPositionToMTC(song, tick);
    bool ok = false;
    const int m = text.left(int(text.indexOf(QLatin1Char('.')))).toInt(&ok);
    return ok ? m : 3;
}

bool IsFirstBeatPos(const Song& song, int32_t tick)
{
    const int tb = TimeBaseOf(song);
    const int32_t r = tick % tb;
    int64_t quarter;
    if (r < tb / 4) quarter = int64_t(tick) - r;
    else if (r > (3 * tb) / 4) quarter = int64_t(tick) + tb - r;
    else return false;
    if (quarter < 0 || quarter > std::numeric_limits<int32_t>::max()) return false;
    const QString text = SongPositionToMTC(song, int32_t(quarter));
    return text.size() > 5 && text[5] == QLatin1Char('1');
}

void SetHyphenTimes(const Song& song, AHyphens& entries)
{
    const std::shared_ptr<const ATimeZone> zones = song.TimeZone;
    for (THyphens& h : entries)
        if (auto ms = TickToTime(*zones, h.TickPosition)) h.TimePosition = *ms;
}

void ImportChords(Song& song, std::vector<THyphenArr>& chords, int32_t chordsOffset, int32_t songLength,
                  const ChordContext& ctx)
{
    const int count = std::min<int>(song.HyphenArrayElements, int(song.HyphenArray.size()) - 1);
    if (count <= 0 || chords.empty() || int(song.BackupHyphenArray.size()) < count) return;
    const int tb = TimeBaseOf(song);
    const int32_t maxPos = song.MaxSongPosition;
    AHyphens H(song.HyphenArray.begin(), song.HyphenArray.begin() + count + 1);
    const AHyphens& B = song.BackupHyphenArray;
    const int64_t CO = chordsOffset;

    // 1. Gap marks: 1 where a long gap with chords follows, or the tick of a
    // lone chord after a line break that needs a beat of its own.
    for (int p = 0; p < count; ++p) {
        THyphens& h = H[size_t(p)];
        h.XInsertBeatLyric = 0;
        int inWindow = 0;
        int32_t chordTick = 0;
        for (const THyphenArr& c : chords) {
            if (h.TickPosition <= c.SongPosition && c.SongPosition < H[size_t(p + 1)].TickPosition) {
                if (inWindow == 0) chordTick = c.SongPosition;
                ++inWindow;
            }
        }
        if (inWindow == 1 && p >= 1 && isBreak(h.Text) &&
            int64_t(chordTick) - H[size_t(p - 1)].TickPosition >= tb &&
            int64_t(H[size_t(p + 1)].TickPosition) - chordTick >= tb / 2) {
            h.XInsertBeatLyric = chordTick;
            h.TickPosition = add32(chordTick, 4);
        }
        if ((inWindow == 1 && p == 5) || inWindow >= 2) {
            const int64_t beat = LyricBeatAtPos(song, h.TickPosition);
            const int64_t num = LyricNumeratorAtPos(song, h.TickPosition);
            if (int64_t(H[size_t(p + 1)].TickPosition) - h.TickPosition >= 2 * (beat * num) - beat)
                h.XInsertBeatLyric = 1;
        }
    }

    // 2./3. Fillers: one line of beats per measure through each long gap,
    // from the measure after the gap's start (at least measure 3).
    std::vector<Filler> fillers;
    auto gapStart = [&](const THyphens& h) {
        int m = LyricMeasureAtPos(song, h.TickPosition) + 1;
        if (m < 3) m += 1;
        if (m < 3) m = 3;
        return MTCToSongPosition(song, m, 1, 0);
    };
    // The room the fillers get: counted through each gap up to its next
    // syllable, a beat at a time (the beat of the gap's first one), and one
    // for each lone chord's beat. Under three entries there are no fillers;
    // the list itself stops half a beat before the next syllable.
    size_t room = 0;
    for (int p = 0; p < count && room < kMaxEntries; ++p) {
        const THyphens& h = H[size_t(p)];
        if (h.XInsertBeatLyric > 1) {
            ++room;
            continue;
        }
        if (h.XInsertBeatLyric != 1) continue;
        int32_t t = gapStart(h);
        if (t < 0) continue;
        if (!isBreak(h.Text)) ++room;
        ++room;
        const int32_t beat = LyricBeatAtPos(song, t);
        int measure = LyricMeasureAtPos(song, t);
        while (t < H[size_t(p + 1)].TickPosition && room < kMaxEntries) {
            t = add32(t, beat);
            const int m = LyricMeasureAtPos(song, t);
            if (m != measure) {
                room += 2;
                measure = m;
            } else {
                room += 1;
            }
        }
        ++room;
    }
    room = std::min(room, kMaxEntries);
    auto put = [&](const QString& text, int32_t tick) {
        if (fillers.size() < room) fillers.push_back({text, tick});
    };
    for (int p = 0; p < count && room >= 3 && fillers.size() < room; ++p) {
        const THyphens& h = H[size_t(p)];
        if (h.XInsertBeatLyric == 1) {
            int32_t t = gapStart(h);
            if (t < 0) continue;
            const int32_t next = H[size_t(p + 1)].TickPosition;
            if (!isBreak(h.Text)) put(kLineBreak, t - 4);
            int measure = LyricMeasureAtPos(song, t);
            int32_t beat = 0;
            do {
                put(kBeat, t);
                beat = LyricBeatAtPos(song, t);
                t = add32(t, beat);
                const int m = LyricMeasureAtPos(song, t);
                if (m != measure) {
                    put(kLineBreak, t - beat + 4);
                    measure = m;
                }
            } while (int64_t(t) < int64_t(next) - beat / 2 && fillers.size() < room);
            if (!fillers.empty() && !isBreak(fillers.back().Text)) put(kLineBreak, t - beat + 4);
        } else if (h.XInsertBeatLyric > 1) {
            put(kBeat, h.XInsertBeatLyric);
        }
    }

    // 4. The merged list: syllables and fillers by tick (the syllable first
    // on equal ticks), fillers only below the song's end; then the end.
    std::vector<Merged> M;
    {
        size_t i = 0, j = 0;
        while (i < size_t(count) || j < fillers.size()) {
            const bool takeFiller = j < fillers.size() && fillers[j].Tick < maxPos &&
                                    (i >= size_t(count) || fillers[j].Tick < B[i].TickPosition);
            if (takeFiller) {
                M.push_back({QString(), 0, fillers[j].Tick, fillers[j].Text});
                ++j;
            } else if (i < size_t(count)) {
                M.push_back({QString(), 0, B[i].TickPosition, B[i].Text});
                ++i;
            } else {
                ++j;  // a filler at or past the end
            }
        }
        M.push_back({QString(), 0, maxPos, kLineBreak});
    }
    const int64_t longGap = int64_t(maxPos) + 5000;
    for (size_t k = 0; k < M.size(); ++k) {
        if (k == 0) {
            M[k].Offset = fillers.empty() ? M[k].Tick : 0;
            continue;
        }
        M[k].Offset = int64_t(M[k].Tick) - M[k - 1].Tick;
        if (M[k].Offset > OM_TicksAtPos(song, M[k].Tick)) M[k].Offset = longGap;
    }

    // 5. Lone chords in long gaps get a placeholder of their own.
    auto slotOf = [&](const THyphenArr& c) -> int {
        if (M.empty()) return -1;
        if (c.SongPosition < M[0].Tick - CO) return 0;
        for (size_t j = 1; j < M.size(); ++j)
            if (M[j - 1].Tick - CO <= c.SongPosition && c.SongPosition < M[j].Tick - CO) return int(j);
        return -1;
    };
    auto distance = [&](const Merged& m, const THyphenArr& c) { return std::llabs(int64_t(m.Tick) - c.SongPosition - CO); };
    for (THyphenArr& c : chords) {
        const int s = slotOf(c);
        if (s < 1 || M[size_t(s)].Offset != longGap) continue;
        int before = s - 1;
        if (isBreak(M[size_t(before)].Text) && before > 0) --before;
        if (std::min(distance(M[size_t(s)], c), distance(M[size_t(before)], c)) > tb) c.Text = kLonePlaceholder;
    }

    // 6. Placeholders for them; a bar mark when they fall on a first beat.
    for (const THyphenArr& c : chords) {
        if (c.Text != kLonePlaceholder) continue;
        const int s = slotOf(c);
        if (s < 0) continue;
        Merged ph;
        ph.Text = kLonePlaceholder;
        ph.Tick = add32(c.SongPosition, CO);
        ph.Offset = s > 0 ? int64_t(ph.Tick) - M[size_t(s - 1)].Tick : ph.Tick;
        if (IsFirstBeatPos(song, ph.Tick)) ph.Chord = QStringLiteral("| ");
        M.insert(M.begin() + s, ph);
    }

    // 7. A placeholder right after a line break moves before it.
    for (size_t k = 1; k + 1 < M.size(); ++k) {
        if (M[k].Text != kLonePlaceholder || !isBreak(M[k - 1].Text)) continue;
        Merged lb = M[k - 1];
        M[k - 1] = M[k];
        lb.Tick = add32(M[k - 1].Tick, 4);
        M[k] = lb;
        if (k >= 2) {
            QString& prev = M[k - 2].Text;
            if (!prev.isEmpty() && !isBreak(prev) && !prev.endsWith(QLatin1Char(' '))) prev += QLatin1Char(' ');
        }
    }

    // 8. Each chord goes to the nearest entry that is no line break.
    const size_t last = M.size() - 1;  // the end entry takes no chord
    for (const THyphenArr& c : chords) {
        int best = -1;
        int64_t bestDist = int64_t(maxPos) + 1;
        for (size_t k = 0; k < last; ++k) {
            if (isBreak(M[k].Text)) continue;
            const int64_t d = distance(M[k], c);
            if (d < bestDist) best = int(k), bestDist = d;
        }
        if (best < 0) continue;
        Merged& e = M[size_t(best)];
        if (e.Text != kLonePlaceholder) {
            e.Chord = e.Chord.isEmpty() ? c.Chord : e.Chord + QLatin1Char(' ') + c.Chord;
            continue;
        }
        QString lineText;
        for (int k = best; k >= 0 && !isBreak(M[size_t(k)].Text); --k) lineText.prepend(M[size_t(k)].Text);
        QString* prev = best > 0 ? &M[size_t(best - 1)].Text : nullptr;
        const bool prevEndsBlank = prev && prev->endsWith(QLatin1Char(' '));
        if (IsChordLineText(lineText, ctx.SectionWords)) {
            // After a section label the chord is written into the lyric line.
            if (prev && !prevEndsBlank && !isBreak(*prev)) *prev += QLatin1Char(' ');
            e.Text = e.Chord + c.Chord + QLatin1Char(' ');
            e.Chord.clear();
        } else {
            e.Chord = prevEndsBlank ? c.Chord : QLatin1Char(' ') + c.Chord;
            QString stars = prevEndsBlank ? QStringLiteral("****") : QStringLiteral(" ****");
            while (stars.size() < e.Chord.size()) stars += QLatin1Char('*');
            e.Text = stars + QLatin1Char(' ');
        }
    }

    // 9. Chord lines above lyric lines, columns kept.
    AHyphens out;
    auto output = [&](const QString& text, int32_t tick) {
        THyphens h;
        h.Text = text;
        h.TickPosition = tick;
        out.push_back(std::move(h));
    };
    int chordEntry = -1;
    QString chordLine, lyricLine;
    auto finishChordLine = [&] {
        if (chordEntry >= 0) out[size_t(chordEntry)].Text = chordLine;
    };
    for (size_t k = 0; k < last; ++k) {
        const Merged& e = M[k];
        if (e.Text.isEmpty()) continue;
        if (!e.Text.contains(CR)) {
            if (chordEntry < 0) {
                output(e.Chord, std::max(0, add32(e.Tick, -8)));
                chordEntry = int(out.size()) - 1;
                output(kLineBreak, std::max(0, add32(e.Tick, -4)));
                chordLine = e.Chord;
            } else if (!e.Chord.isEmpty()) {
                if (!chordLine.endsWith(QLatin1Char(' '))) chordLine += QLatin1Char(' ');
                chordLine += e.Chord;
            }
            // A bar mark starts a word: the word before ends with a blank.
            // (Only within a line: the entry before a line's first syllable
            // is the chord line's break.)
            if (e.Text.startsWith(QLatin1Char('|')) && !lyricLine.isEmpty() && !lyricLine.endsWith(QLatin1Char(' '))) {
                out.back().Text += QLatin1Char(' ');
                lyricLine += QLatin1Char(' ');
            }
            output(e.Text, e.Tick);
            lyricLine += e.Text;
            if (chordLine.size() < lyricLine.size()) {
                chordLine = chordLine.leftJustified(lyricLine.size(), QLatin1Char(' '));
            } else if (chordLine.size() > lyricLine.size() && lyricLine.endsWith(QLatin1Char(' '))) {
                const qsizetype extra = chordLine.size() - lyricLine.size() + 1;
                lyricLine += QString(extra, QLatin1Char(' '));
                out.back().Text += QString(extra, QLatin1Char(' '));
            }
        } else {
            if (k >= 4 || !IsBlankText(chordLine)) finishChordLine();
            chordEntry = -1;
            chordLine.clear();
            lyricLine.clear();
            output(kLineBreak, e.Tick);
        }
    }
    if (!IsBlankText(chordLine)) finishChordLine();

    // 10. Bar marks, repeated for every measure up to the next bar mark.
    for (THyphens& h : out) {
        const QString label = SongPositionToMTC(song, h.TickPosition);
        h.UVertLine = (h.Text.startsWith(QLatin1Char('|')) && label.size() > 5 && label[5] == QLatin1Char('1')) ? 1 : 0;
    }
    for (size_t k = 1; k < out.size() && out.size() < kMaxEntries; ++k) {
        while (out[k - 1].UVertLine == 1 && out[k].UVertLine == 1 && out.size() < kMaxEntries) {
            const int32_t measure = TicksInMeasureAtPos(song, out[k].TickPosition);
            if (measure <= 0 || int64_t(out[k].TickPosition) - out[k - 1].TickPosition <= measure) break;
            THyphens copy;
            copy.Text = out[k - 1].Text;
            copy.UVertLine = 1;
            copy.TickPosition = add32(out[k - 1].TickPosition, measure);
            out.insert(out.begin() + int(k), copy);
            ++k;
        }
    }

    // 11. The terminator, times, and the copy the transposition starts from.
    const int n = int(out.size());
    THyphens end;
    end.Text = kLineBreak;
    end.TickPosition = add32(maxPos, 100000);
    out.push_back(end);
    SetHyphenTimes(song, out);
    out.back().TimePosition = add32(songLength, 100000);
    song.HyphenArray = out;
    song.HyphenArrayElements = n;
    song.BackupHyphenArray = std::move(out);
}

}  // namespace vlx
