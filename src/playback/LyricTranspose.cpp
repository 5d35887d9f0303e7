/*
 * Moves the chord names in lyric lines by a number of semitones. TextTransposeChange picks the
 * list entries that stand alone on a line and passes those that read as chords to HyphenTranspose
 * or HyphenTransposeDE, both thin fronts for transposeLine. That function walks the line's tokens
 * from left to right and rewrites each name in place by way of its table index. The source is the
 * backup list, so an amount counts from the names as read and does not add up over calls.
 * RestoredSelection separately works out the memo selection from the highlight.
 */
#include "playback/LyricTranspose.h"

namespace vlx {

namespace {

const QString kLineBreak(QChar(13));

// Overwrites characters from `pos` and lengthens the string only when the text runs past its end,
// so everything to the right keeps its column.
void writeAt(QString& s, int pos, const QString& text)
{
    for (int k = 0; k < int(text.size()); ++k) {
        if (pos + k < int(s.size())) s[pos + k] = text[k];
        else s.append(text[k]);
    }
}

QString blanks(qsizetype n) { return QString(std::max<qsizetype>(0, n), QLatin1Char(' ')); }

QString transposeLine(const QString& line, int semitones, const ChordContext& ctx, bool german, bool keepApart)
{
    QString s = line + QStringLiteral("   ");
    const bool barLine = s.contains(QLatin1Char('|'));
    // Whether a name `extra` characters longer than the token ending at `end`
    // moves the rest of the line right: always in bar lines; elsewhere only
    // when names are kept apart and it would swallow the last blank before
    // the next name.
    auto movesRest = [&](int end, qsizetype extra) {
        if (extra <= 0) return false;
        if (barLine) return true;
        if (!keepApart) return false;
        int b = 0;
        while (end + b < int(s.size()) && s[end + b] == QLatin1Char(' ')) ++b;
        return end + b < int(s.size()) && b <= extra;
    };
    // Reads and writes the name in the same naming, English or German. Callers first check that
    // ChordNameIndex finds the name.
    auto moved = [&](const QString& name, bool plain) {
        const int j = TransposedChordIndex(ChordNameIndex(name, german), semitones, plain);
        return ChordNameAt(j, german);
    };
    int pos = 0, start = 0, len = 0;
    while (NextChordToken(s, pos, start, len)) {
        const QString tok = s.mid(start, len);
        // Set before the tests below, so that each `continue` goes on behind this token.
        pos = start + len;
        if (tok == QLatin1String("/") || tok == QLatin1String("-") || tok == QLatin1String("cc")) continue;
        const int slash = int(tok.indexOf(QLatin1Char('/')));
        if (slash < 0) {
            if (IsChordLineText(tok, ctx.SectionWords) || ChordNameIndex(tok, german) < 0) continue;
            const QString name = moved(tok, true);
            const bool insert = movesRest(start + len, name.size() - len);
            // The old name is blanked first, since a shorter new one would leave its tail behind:
            // "Db" moved by -1 must give "C ", not "Cb".
            writeAt(s, start, blanks(len));
            if (insert) s.insert(start + 1, blanks(name.size() - len));
            writeAt(s, start, name);
            // Continues behind the new name, not the old length: after C became "Db", the search
            // would otherwise resume at the "b".
            pos = start + int(name.size());
            continue;
        }
        const QString left = tok.left(slash), right = tok.mid(slash + 1);
        if (ChordNameIndex(left, german) < 0) continue;
        const QString leftName = moved(left, false);
        writeAt(s, start, blanks(len));
        if (leftName.size() > left.size() && barLine) s.insert(start + 1, blanks(leftName.size() - left.size()));
        // (A slash chord's left part moves the rest only in bar lines: it is
        // followed by its "/" and bass, which always keep a blank after them.)
        writeAt(s, start, leftName);
        // From here `c` is the write column: behind the left name, then behind the slash, then
        // behind the bass.
        int c = start + int(leftName.size());
        writeAt(s, c, QStringLiteral("/"));
        ++c;
        // A right part that is no chord name is kept as text, but still written again, because a
        // longer left name shifts it.
        QString bass = right;
        if (IsChordName(right, german) && ChordNameIndex(right, german) >= 0) {
            bass = moved(right, false);
            writeAt(s, c, blanks(right.size()));
            if (bass.size() > right.size()) s.insert(c + 1, blanks(bass.size() - right.size()));
        }
        writeAt(s, c, bass);
        c += int(bass.size());
        // A bass that ends right against other text gets a blank, so the next token does not run
        // into it.
        if (c < int(s.size()) && s[c] != QLatin1Char(' ')) s.insert(c, QLatin1Char(' '));
        pos = c;
    }
    return s;
}

}  // namespace

int TransposedChordIndex(int index, int semitones, bool plainChord)
{
    if (index < 0 || index >= kChordNames) return -1;
    // An index is half * kChordHalf + type * kChordRoots + root; only the root moves, and the type
    // is carried over.
    const int half = index / kChordHalf, type = (index % kChordHalf) / kChordRoots, root = index % kChordRoots;
    // The second modulo handles downward moves, where % gives a negative result: root 0 moved by
    // -1 becomes kChordRoots - 1.
    const int newRoot = ((root + semitones) % kChordRoots + kChordRoots) % kChordRoots;
    // Plain chords are spelled with flats; parts of a slash chord keep theirs.
    const int newHalf = plainChord ? 0 : half;
    return newHalf * kChordHalf + type * kChordRoots + newRoot;
}

QString HyphenTranspose(const QString& line, int semitones, const ChordContext& ctx, bool keepNamesApart)
{
    return transposeLine(line, semitones, ctx, false, keepNamesApart);
}

QString HyphenTransposeDE(const QString& line, int semitones, const ChordContext& ctx, bool keepNamesApart)
{
    return transposeLine(line, semitones, ctx, true, keepNamesApart);
}

bool TextTransposeChange(Song& song, int amount, const ChordContext& ctx)
{
    // The list holds a closing line break behind its counted entries, hence the size less one; the
    // smaller list limits the count, so both can be indexed.
    const int count = std::min<int>(song.HyphenArrayElements,
                                    int(std::min(song.HyphenArray.size(), song.BackupHyphenArray.size())) - 1);
    if (count < 2) return false;
    const AHyphens& B = song.BackupHyphenArray;
    auto isBreak = [&](int i) { return B[size_t(i)].Text == kLineBreak; };
    auto T = [&](const QString& t) {
        return ctx.UseGermanChords ? HyphenTransposeDE(t, amount, ctx) : HyphenTranspose(t, amount, ctx);
    };
    bool changed = false;
    for (int i = 0; i <= count - 2; ++i) {
        // A candidate fills its line alone, with a break on both sides; the first entry needs only
        // the one after it.
        const bool candidate = i == 0 ? isBreak(1) : (isBreak(i - 1) && isBreak(i + 1));
        if (!candidate) continue;
        const QString& t = B[size_t(i)].Text;
        QString out = t;
        if (IsExtChordLine(t, ctx) > 0) {
            out = T(t);
        } else if (t.trimmed().indexOf(QLatin1Char(' ')) >= 2) {
            // A leading word is kept and only the rest moves: "Intro C G" splits into "Intro" and
            // "C G".
            const int blank = int(t.indexOf(QLatin1Char(' ')));
            const QString head = t.left(blank), rest = t.mid(blank + 1);
            if (IsExtChordLine(rest, ctx) > 0) {
                out = head + QLatin1Char(' ') + T(rest);
            } else {
                // Only the first section word that fits the line's start is tried, so the order of
                // SectionWords counts where one word begins with another.
                for (const QString& w : ctx.SectionWords) {
                    if (!t.startsWith(w)) continue;
                    const QString r = t.mid(w.size());
                    if (IsExtChordLine(r, ctx) > 0) out = w + T(r);
                    break;
                }
            }
        }
        // Chord lines come back with blanks appended, so they differ from the backup even at
        // amount 0; going back to 0 therefore still rewrites the entry.
        if (out != t && song.HyphenArray[size_t(i)].Text != out) {
            song.HyphenArray[size_t(i)].Text = out;
            changed = true;
        }
    }
    return changed;
}

MemoSelection RestoredSelection(const LyricsHighlight& hl, const LyricsMemoText& memo)
{
    // The table entry is used as the line's start offset in the memo; a line outside the table
    // starts at 0.
    auto lineStart = [&](int line) {
        return line >= 0 && size_t(line) < memo.LyricsLineLength.size() ? memo.LyricsLineLength[size_t(line)] : 0;
    };
    MemoSelection s;
    s.TopLine = hl.FirstVisibleLine > 0 ? hl.FirstVisibleLine : 0;
    if (hl.StopCol != 0) {
        s.Start = lineStart(hl.CurrentLine);
        s.Length = hl.StopCol;
    } else if (hl.CurrentLine != 0) {
        s.Start = lineStart(hl.CurrentLine - 1);
    }
    return s;
}

}  // namespace vlx
