/*
 * Turns a song's lyric or text events into the timed syllable list HyphenArray, and fingerprints
 * or deletes such events. readHyphens does the reading for both ReadHyphens overloads, which
 * differ in how a blank event is taken out: straight from the track's list, or through the
 * document's edit. It chooses a track, splits the texts into syllables and line breaks, then
 * adjusts blanks and times in passes whose order matters. Reading can change the song itself, and
 * the result says whether it did, not whether lyrics were found. LyricsTrack, set while reading,
 * is also the track DeleteLyrics works on.
 */
#include "playback/Lyrics.h"

#include "core/Ansi.h"
#include "core/EventSwitch.h"
#include "core/Fnv1a.h"
#include "core/SongDocument.h"
#include "playback/XFChords.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace vlx {

namespace {

const QChar CR(13);
const QString kLineBreak(CR);

bool isLineBreak(const THyphens& h) { return h.Text == kLineBreak; }

// Positions of a damaged file may lie at the ends of the 32-bit range.
int32_t plus(int64_t a, int64_t b)
{
    // The sum is formed in 64 bits and then clamped, so a position near the limit sticks there
    // instead of wrapping round.
    return int32_t(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// A text or lyric meta event of the song. Channel events switched off until
// the mixer fills them in look like empty text events (meta type 1, length
// 0); they are none, and must stay.
bool isTextMeta(const TypMidiEvent& ev) { return ev.Command == 0xFF && ev.DType == 2 && ChannelStatusOf(ev) == 0; }
bool isMetaOf(const TypMidiEvent& ev, int type) { return isTextMeta(ev) && ev.MType == type; }

struct TrackCounts {
    int Text = 0, TextCR = 0, TextMarks = 0;
    int Lyric = 0, LyricCR = 0, LyricSlash = 0;
};

TrackCounts countTrack(const TMyTrack& trk)
{
    TrackCounts c;
    // The list's last event is not counted; the loop in readHyphens stops before it too.
    for (PtrMidiEvent p = trk.TrkFirstEvent; p && p->NextEvent; p = p->NextEvent) {
        if (!isTextMeta(*p)) continue;
        const QByteArray& d = p->Meta;
        if (p->MType == 1) {
            ++c.Text;
            if (d.contains('\r')) ++c.TextCR;
            // Backslashes and slashes count separately, so an event with both adds two; callers
            // only ask whether the number is above zero.
            if (d.contains('\\')) ++c.TextMarks;
            if (d.contains('/')) ++c.TextMarks;
        } else if (p->MType == 5) {
            ++c.Lyric;
            if (d.contains('\r')) ++c.LyricCR;
            if (d.contains('/')) ++c.LyricSlash;
        }
    }
    return c;
}

// The event's text: line feeds as carriage returns, cut at the first NUL,
// blank texts empty.
QString eventText(const TypMidiEvent& ev)
{
    QString t = ansiToString(ev.Meta);
    // A CR LF pair becomes two carriage returns, so "la\r\n" gives two line breaks where CR is the
    // mark.
    t.replace(QChar(10), CR);
    const int nul = int(t.indexOf(QChar(0)));
    if (nul >= 0) t.truncate(nul);
    if (isBlankLine(t)) t.clear();
    return t;
}

void removeLeadingBlanksAfterSlash(QString& t)
{
    // Index 0 is the slash itself: "/  Song" becomes "/Song", and a text without blanks there is
    // left as it is.
    int k = 1;
    while (k < t.size() && t[k] == QLatin1Char(' ')) ++k;
    t.remove(1, k - 1);
}

}  // namespace

bool isBlankLine(const QString& text) { return IsBlankText(text); }

// Removes one event but puts the track's event counter back if it was two or less before, so these
// removals never lower it from there. From three up, the value RemoveEventsFromList leaves stands.
void RemoveLyricEvent(TMyTrack& trk, PtrMidiEvent ev, const ReferenceVisit& references)
{
    const int32_t before = trk.TrkEventCounter;
    RemoveEventsFromList(trk, {ev}, references);
    if (before <= 2) trk.TrkEventCounter = before;
}

// Joins the entries up to each line break into a line and tests it as chords. Only lines closed by
// a break within the first `count` entries are counted.
bool ChordLinesFound(const AHyphens& entries, int count, const ChordContext& ctx)
{
    auto passes = [&](const QString& t) {
        return t != QLatin1String("-") && t != QLatin1String("/") && !IsChordLineText(t, ctx.SectionWords) &&
               IsExtChordLine(t, ctx) >= 1;
    };
    auto isChordLine = [&](const QString& line) {
        if (passes(line)) return true;
        const int blank = int(line.indexOf(QLatin1Char(' ')));
        if (blank < 3) return false;  // no blank, or one at the fourth character or earlier
        // The index counts from zero, so a first word of three letters qualifies: in "End C G" the
        // blank is at 3 and "C G" is tested.
        if (passes(line.mid(blank + 1))) return true;
        for (const QString& w : ctx.SectionWords) {
            if (!line.startsWith(w)) continue;
            // The first section word that fits decides; later ones are not tried.
            return passes(line.mid(w.size()));
        }
        return false;
    };
    int lines = 0, chordLines = 0;
    QString line;
    for (int i = 0; i < count && i < int(entries.size()); ++i) {
        if (isLineBreak(entries[size_t(i)])) {
            ++lines;
            if (isChordLine(line)) ++chordLines;
            line.clear();
        } else {
            line += entries[size_t(i)].Text;
        }
    }
    // More than a fifth, by integer division: 10 lines need 3 chord lines, 4 lines need 1, and no
    // lines give false.
    return chordLines > lines / 5;
}

namespace {

// Takes an empty or blank lyric event out of track `track`.
using LyricRemover = std::function<void(int track, PtrMidiEvent ev)>;

bool readHyphens(Song& song, const ReadHyphensOptions& opt, const LyricRemover& remove)
{
    bool changed = false;
    const int tracks = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));

    // Busiest text and lyric tracks; the lower index wins a tie.
    int textTrack = 0, lyricTrack = 0;
    TrackCounts textBest, lyricBest;
    for (int t = 0; t < tracks; ++t) {
        const TrackCounts c = countTrack(song.MidiTrack[size_t(t)]);
        if (c.Text > textBest.Text) textBest = c, textTrack = t;
        if (c.Lyric > lyricBest.Lyric) lyricBest = c, lyricTrack = t;
    }

    song.HyphenArray.clear();
    song.HyphenArrayElements = 0;
    auto noLyrics = [&] {
        song.HyphenArray.clear();
        song.HyphenArrayElements = 0;
        // A song without lyrics keeps nothing of the previous song's reading.
        song.BackupHyphenArray.clear();
        song.ChordsFoundInLyrics = false;
    };

    QChar mark;
    // Lyric events win as soon as a track has five, however many text events there are: 5 lyrics
    // beat 200 texts, while 4 lyrics leave the choice to the texts.
    if (lyricBest.Lyric >= 5) {
        song.LyricsMetaType = 5;
        song.LyricsTrack = lyricTrack;
        // The slash splits lines only if no lyric of the track holds a carriage return; a single
        // CR makes CR the mark, and slashes inside a lyric stay as characters.
        mark = (lyricBest.LyricCR == 0 && lyricBest.LyricSlash > 0) ? QLatin1Char('/') : CR;
    } else if (textBest.Text >= 5) {
        song.LyricsMetaType = 1;
        song.LyricsTrack = textTrack;
        mark = (textBest.TextCR == 0 && textBest.TextMarks > 0) ? QLatin1Char('/') : CR;
    } else {
        song.LyricsMetaType = 5;
        song.LyricsTrack = 0;
        noLyrics();
        return false;
    }
    const bool textMode = song.LyricsMetaType == 1;
    TMyTrack& trk = song.MidiTrack[size_t(song.LyricsTrack)];

    AHyphens out;
    auto add = [&](PtrMidiEvent ev, const QString& text, int32_t tick, int32_t time) {
        THyphens h;
        h.MidiEvent = ev;
        h.Text = text;
        h.TickPosition = tick;
        h.TimePosition = time;
        out.push_back(std::move(h));
    };

    bool karaokeHeader = false;
    // Reading starts at the second event, so `prev` always holds a predecessor that stays in the
    // list.
    PtrMidiEvent prev = trk.TrkFirstEvent;
    PtrMidiEvent p = prev ? prev->NextEvent : nullptr;
    while (p && p->NextEvent) {
        if (!isMetaOf(*p, song.LyricsMetaType)) {
            prev = p;
            p = p->NextEvent;
            continue;
        }
        auto passOver = [&] {
            prev = p;
            p = p->NextEvent;
        };
        auto removeEvent = [&] {
            remove(song.LyricsTrack, p);
            changed = true;
            // After the removal `p` may no longer be used; the next event is reached through
            // `prev`, which does not advance.
            p = prev->NextEvent;
        };
        // A reference into the event, so it must not be read after removeEvent; the branches that
        // remove continue at once.
        const QByteArray& raw = p->Meta;
        if (raw.startsWith('%')) {  // a comment
            passOver();
            continue;
        }
        if (textMode) {
            const bool two = raw.size() >= 2;
            if ((two && (raw.startsWith("@I") || raw.startsWith("@L") || raw.startsWith("@V"))) || raw == "@T") {
                passOver();
                continue;
            }
            // After an "@K" text, texts of two or more bytes are passed over until one starts with
            // a backslash, which ends the header and is read as lyrics. Texts starting with "@"
            // are not caught here, so a title can still come through.
            if (two && raw.startsWith("@K")) {
                karaokeHeader = true;
                passOver();
                continue;
            }
            if (karaokeHeader && two && raw[0] != '@') {
                if (raw[0] != '\\') {
                    passOver();
                    continue;
                }
                karaokeHeader = false;
            }
        }
        if (p->DLength == 0) {
            removeEvent();
            continue;
        }
        QString text = eventText(*p);
        if (text.isEmpty()) {
            removeEvent();
            continue;
        }
        if (textMode) {
            if (text.size() > 2 && text.startsWith(QLatin1String("@T"))) {
                // A title is rewritten as a text that opens a line: "@T  Song" becomes "/Song",
                // which the leading-mark branch below turns into its own line. A title of blanks
                // only is passed over, or its bare slash would become a line break.
                text = QLatin1Char('/') + text.mid(2);
                removeLeadingBlanksAfterSlash(text);
                if (text == QLatin1String("/")) {
                    passOver();
                    continue;
                }
            }
            if (text.size() > 1 && text[0] == QLatin1Char(' ') && text[1] == QLatin1Char('\\')) text.remove(0, 1);
        }
        // Works with either mark: with CR the text now equals the mark, and with the slash it is
        // added as a plain text that already is a line break.
        if (text == QLatin1String("/") || text == QLatin1String("\\")) text = kLineBreak;

        const int32_t tick = p->Position, time = p->TimePosition;
        // In text mode a leading mark opens a new line. It is cut off, and a break without an
        // event goes in 4 ticks and 4 ms before the syllable, except at the start of the list.
        // Further marks inside such a text are not split.
        if (textMode && !text.isEmpty() &&
            (text[0] == QLatin1Char('/') || text[0] == QLatin1Char('\\') || text[0] == QLatin1Char('<'))) {
            text.remove(0, 1);
            if (text.isEmpty()) {
                add(p, kLineBreak, tick, time);
            } else {
                if (!out.empty()) add(nullptr, kLineBreak, plus(tick, -4), plus(time, -4));
                add(p, text, tick, time);
            }
        } else if (!text.contains(mark)) {
            add(p, text, tick, time);
        } else if (text == QString(mark)) {
            add(p, kLineBreak, tick, time);
        } else {
            // Cuts at each mark: "la\rlu\r" gives "la", break, "lu", break. The pieces share the
            // event and its time; the spacing pass below pulls them apart. A break that follows a
            // piece carries no event, while one at the start of the remaining text carries it.
            while (!text.isEmpty()) {
                const int m = int(text.indexOf(mark));
                if (m < 0) break;
                if (m == 0) {
                    add(p, kLineBreak, tick, time);
                    text.remove(0, 1);
                } else if (m < text.size() - 1) {
                    add(p, text.left(m), tick, time);
                    add(nullptr, kLineBreak, tick, time);
                    text.remove(0, m + 1);
                } else {
                    add(p, text.left(m), tick, time);
                    add(nullptr, kLineBreak, tick, time);
                    text.clear();
                }
            }
            if (!text.isEmpty()) add(p, text, tick, time);
        }
        passOver();
    }

    // Entries are counted here, line breaks included. Blank events may already have been removed,
    // so `changed` is returned instead of false.
    if (out.size() < 5) {
        noLyrics();
        return changed;
    }

    // Leading line breaks go.
    const auto firstText = std::find_if(out.begin(), out.end(), [](const THyphens& h) { return !isLineBreak(h); });
    // If there are only breaks, this empties the list; the passes below then do nothing, and just
    // the closing entry is stored with a count of 0.
    out.erase(out.begin(), firstText);
    int count = int(out.size());

    // Karaoke texts begin words with a blank; the blank moves to the end of
    // the syllable before, so that word ends are trailing blanks.
    if (textMode) {
        for (int i = 2; i < count; ++i) {
            THyphens& a = out[size_t(i - 1)];
            THyphens& b = out[size_t(i)];
            // For example "lo" and " world" become "lo " and "world". After a line break the blank
            // stays where it is, since there is no syllable to take it.
            if (!isLineBreak(a) && !a.Text.isEmpty() && !b.Text.isEmpty() && b.Text[0] == QLatin1Char(' ') &&
                !a.Text.endsWith(QLatin1Char(' '))) {
                a.Text += QLatin1Char(' ');
                b.Text.remove(0, 1);
            }
        }
    }

    // A line break long after its syllable shows a little earlier, and the
    // next line's first syllable half as much.
    const int32_t comp = opt.NextLineDelayCompensation;
    // With a compensation of 300, a break at 5000 after a syllable at 4000 moves to 4700, and the
    // next syllable comes 150 earlier. The gap must exceed the compensation, which keeps the break
    // behind its syllable. Ticks are not changed.
    for (int i = 1; i <= count - 2; ++i) {
        if (isLineBreak(out[size_t(i)]) &&
            int64_t(out[size_t(i)].TimePosition) - out[size_t(i - 1)].TimePosition > comp) {
            out[size_t(i)].TimePosition = plus(out[size_t(i)].TimePosition, -comp);
            out[size_t(i + 1)].TimePosition = plus(out[size_t(i + 1)].TimePosition, -(comp / 2));
        }
    }

    // Strictly rising times, at least 4 ms apart.
    for (int i = 1; i < count; ++i) {
        THyphens& a = out[size_t(i - 1)];
        THyphens& b = out[size_t(i)];
        if (b.TimePosition == a.TimePosition) {
            b.TickPosition = plus(b.TickPosition, 4);
            b.TimePosition = plus(b.TimePosition, 4);
        } else if (int64_t(b.TimePosition) < int64_t(a.TimePosition) + 4) {
            b.TickPosition = plus(a.TickPosition, 4);
            b.TimePosition = plus(a.TimePosition, 4);
        }
    }

    // The blank before a line end: removed, or added to the list and the song.
    for (int i = 1; i < count; ++i) {
        THyphens& a = out[size_t(i - 1)];
        if (!isLineBreak(out[size_t(i)]) || a.Text.isEmpty()) continue;
        if (!opt.LyricsInsertSpaceAtEOL) {
            // Removing the blank affects only the list; the song's event keeps its text, so this
            // is not reported as a change.
            if (a.Text.endsWith(QLatin1Char(' '))) a.Text.chop(1);
        } else if (!isLineBreak(a) && !a.Text.endsWith(QLatin1Char(' '))) {
            a.Text += QLatin1Char(' ');
            if (a.MidiEvent) {
                // The event gets the blank too, and DLength must grow along with Meta.
                a.MidiEvent->Meta.append(' ');
                a.MidiEvent->DLength += 1;
                changed = true;
            }
        }
    }

    // An entry that held only a blank is empty once that blank has moved to the syllable before or
    // been cut. The count is taken afresh afterwards.
    out.erase(std::remove_if(out.begin(), out.end(), [](const THyphens& h) { return h.Text.isEmpty(); }), out.end());
    count = int(out.size());

    // A line break far behind the song's end closes the list. It is not part of
    // HyphenArrayElements, so the array holds one entry more than the count, and looking one past
    // the last syllable finds a valid entry.
    THyphens end;
    end.Text = kLineBreak;
    end.TickPosition = plus(song.MaxSongPosition, 50000);
    end.TimePosition = plus(opt.SongLength, 50000);
    out.push_back(end);

    song.HyphenArray = std::move(out);
    song.HyphenArrayElements = count;
    // The copy keeps the chord names as read; TextTransposeChange always starts from it.
    song.BackupHyphenArray = song.HyphenArray;
    song.ChordsFoundInLyrics = ChordLinesFound(song.HyphenArray, count, opt.Chords);
    return changed;
}

}  // namespace

bool ReadHyphens(Song& song, const ReadHyphensOptions& opt)
{
    return readHyphens(song, opt, [&song](int track, PtrMidiEvent ev) {
        RemoveLyricEvent(song.MidiTrack[size_t(track)], ev, SongReferences(song));
    });
}

bool ReadHyphens(SongDocument& doc, const ReadHyphensOptions& opt)
{
    // The edit is opened before reading, because blanks at line ends are written straight into the
    // events; noChange() is called when nothing was touched.
    SongEdit edit(doc, SongEdit::ListSurgery);
    Song& song = edit.song();
    const bool changed = readHyphens(song, opt, [&doc, &song](int track, PtrMidiEvent ev) {
        // Every reference to the event goes with it; the counter keeps the
        // lyric tools' floor of two.
        TMyTrack& trk = song.MidiTrack[size_t(track)];
        const int32_t before = trk.TrkEventCounter;
        DeleteEvents(doc, track, {ev});
        if (before <= 2) trk.TrkEventCounter = before;
    });
    if (!changed) edit.noChange();
    return changed;
}

// Condenses into one number what the displayed lyrics depend on, so a moved syllable or an altered
// text changes it while note edits do not. The order of the mixed values is part of the result.
uint64_t LyricEventsStamp(const Song& song)
{
    // FNV-1a over the fields, event by event.
    Fnv1a h;
    auto mix = [&h](uint64_t v) { h.mix(v); };
    // The list's closing entry is placed from the song's end, so the end counts too. Signed values
    // go through their 32-bit unsigned form, which avoids sign extension.
    mix(uint64_t(uint32_t(song.MaxSongPosition)));
    mix(uint64_t(uint32_t(song.MaxSongPositionTime)));
    for (size_t t = 0; t < song.MidiTrack.size(); ++t)
        for (PtrMidiEvent p = song.MidiTrack[t].TrkFirstEvent; p; p = p->NextEvent) {
            if (IsXFChordEvent(*p)) {
                // The chord names laid into the lyrics: place and types. The
                // roots and bass notes stay out, since the song
                // transposition rewrites them from the values as read.
                mix(t);
                mix(uint64_t(uint32_t(p->Position)));
                // Bytes 3 and 5 are the ones left out. The reads go up to index 6 and rely on
                // IsXFChordEvent having accepted the event.
                for (int i : {0, 1, 2, 4, 6}) mix(uint8_t(p->Meta[i]));
                continue;
            }
            if (isMetaOf(*p, 0x58)) {  // meters lay out the beat grid and the chord lines
                mix(t);
                mix(uint64_t(uint32_t(p->Position)));
                for (char c : p->Meta) mix(uint8_t(c));
                continue;
            }
            if (!isMetaOf(*p, 1) && !isMetaOf(*p, 5)) continue;
            mix(t);
            mix(uint64_t(uint8_t(p->MType)));
            mix(uint64_t(uint32_t(p->Position)));
            // Texts are mixed with their time as well as their tick, so a tempo change that shifts
            // them also alters the stamp.
            mix(uint64_t(uint32_t(p->TimePosition)));
            mix(uint64_t(uint32_t(p->DLength)));
            for (char c : p->Meta) mix(uint8_t(c));
        }
    return h.Value;
}

// Removes the lyric events (meta type 5) of the track chosen by the last reading; text events
// stay, even if the lyrics were read from them. Returns false if the track index is out of range
// or nothing was removed.
bool DeleteLyrics(Song& song)
{
    if (song.LyricsTrack < 0 || song.LyricsTrack >= int(song.MidiTrack.size())) return false;
    TMyTrack& trk = song.MidiTrack[size_t(song.LyricsTrack)];
    bool removed = false;
    PtrMidiEvent p = trk.TrkFirstEvent ? trk.TrkFirstEvent->NextEvent : nullptr;
    while (p) {
        // Fetched before the removal, after which `p` may no longer be followed.
        PtrMidiEvent next = p->NextEvent;
        if (isMetaOf(*p, 5)) {
            RemoveLyricEvent(trk, p, SongReferences(song));
            removed = true;
        }
        p = next;
    }
    return removed;
}

}  // namespace vlx
