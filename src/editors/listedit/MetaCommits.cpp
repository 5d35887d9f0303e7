/*
 * Turns the text typed into the value cell of a meta or sysex row into the bytes of that row's
 * event. CommitMetaValue picks a converter by meta type, while CommitSysexValue parses hexadecimal
 * text. Both find the event through the session and write its Meta and DLength inside s.edit, once
 * the text has been accepted. The converters touch no session state; those that can reject a text
 * return an empty optional, and the commit function then decides between a message, the old text
 * and the end of the handler. Effects on other parts of the program are left as session flags such
 * as meterChanged and lyricsChanged.
 */
#include "editors/listedit/ValueCommits.h"

#include "editors/listedit/CellEdit.h"

#include "core/Ansi.h"
#include "core/Lang.h"

#include <cmath>

namespace vlx {

// ---------------------------------------------------------------------------
// Meta value

std::optional<QByteArray> TempoBytes(int64_t bpm)
{
    // The event holds microseconds per quarter note in three bytes, high byte first. 4 beats a
    // minute gives 15000000, which still fits below 16777216; 3 would give 20000000 and lose its
    // top bits. 120 gives 500000, stored as 07 A1 20.
    if (bpm < 4 || bpm > 350) return std::nullopt;
    const int64_t us = int64_t(std::nearbyint(60000000.0 / double(bpm)));  // halves to even
    QByteArray b;
    b.append(char((us >> 16) & 0xFF));
    b.append(char((us >> 8) & 0xFF));
    b.append(char(us & 0xFF));
    return b;
}

// The denominator is stored as a power of two, so "6/8" becomes 06 03 18 08. The last two bytes
// are fixed: 24 MIDI clocks per metronome click and 8 thirty-second notes per quarter. Every
// failure gives the same empty result, so a caller that must tell them apart has to look at the
// text again.
std::optional<QByteArray> MeterBytes(const QString& text)
{
    const qsizetype slash = text.indexOf(QChar('/'));
    if (slash < 0) return std::nullopt;
    int64_t num = 0, den = 0;
    if (!CellNumber(text.left(slash), num) || num < 1 || num > 64) return std::nullopt;
    if (!CellNumber(text.mid(slash + 1), den)) return std::nullopt;
    int power = -1;
    // Only 1, 2, 4, 8, 16, 32 and 64 match; zero, negative and other denominators leave power at
    // -1 and are rejected below.
    for (int p = 0; p <= 6; ++p)
        if (den == (1 << p)) power = p;
    if (power < 0) return std::nullopt;
    QByteArray b;
    b.append(char(num));
    b.append(char(power));
    b.append(char(24));
    b.append(char(8));
    return b;
}

// The table runs along the circle of fifths from seven flats to seven sharps, so index minus 7 is
// the signed count of accidentals: "Eb" at index 4 gives -3, stored as FD. The order of the names
// therefore carries the meaning. There is no failure result; a name that is not in the table
// leaves the count at 0.
QByteArray KeyBytes(const QString& text)
{
    static const char* const kNames[] = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                         "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
    // Both the English "min" and the German "mol" of Moll select minor; the search is case
    // sensitive.
    const bool minor = text.contains(QLatin1String("min")) || text.contains(QLatin1String("mol"));
    const QString name = text.section(QChar(' '), 0, 0);
    int sf = 0;
    for (int i = 0; i < 15; ++i)
        if (name == QLatin1String(kNames[i])) sf = i - 7;
    QByteArray b;
    b.append(char(uint8_t(int8_t(sf))));
    b.append(char(minor ? 1 : 0));
    return b;
}

namespace {

// Returns 1 to 7 for C to B in either case, and 0 for anything else, which callers use as the test
// for "no chord". H is not accepted here, so German spelling has to be converted first.
int chordLetter(QChar c)
{
    switch (c.toUpper().unicode()) {
    case 'C': return 1;
    case 'D': return 2;
    case 'E': return 3;
    case 'F': return 4;
    case 'G': return 5;
    case 'A': return 6;
    case 'B': return 7;
    default: return 0;
    }
}

// Searches the suffix table backwards, from text to type number. Type 34 is never returned. An
// empty suffix is not looked up by the callers: they treat it as type 0 or leave the type unset.
int chordTypeByName(const QString& name)
{
    for (int t = 1; t <= 37; ++t)
        if (t != 34 && XFChordSuffix(t) == name) return t;
    return -1;
}

// German spelling read as English: B is B flat, H is B.
QString fromGermanSpelling(const QString& part)
{
    // "B7" becomes "Bb7" and "Hm" becomes "Bm". The B test returns at once, so a B produced from
    // an H is not lowered again.
    if (part.startsWith(QChar('B')) || part.startsWith(QChar('b'))) return part.left(1) + "b" + part.mid(1);
    if (part.startsWith(QChar('H')) || part.startsWith(QChar('h'))) return "B" + part.mid(1);
    return part;
}

// The letter's value plus its accidental (natural 30h, sharp 40h, flat 20h); the rest is left in `rest`.
int rootWithAccidental(const QString& part, QString& rest)
{
    // The part must not be empty, since its first character is read unchecked. "F#m7" gives 4 +
    // 40h = 44h and leaves "m7" in `rest`.
    const int letter = chordLetter(part[0]);
    rest = part.mid(1);
    int acc = 0x30;
    if (rest.startsWith(QChar('#'))) {
        acc = 0x40;
        rest.remove(0, 1);
    } else if (rest.startsWith(QChar('b'))) {
        acc = 0x20;
        rest.remove(0, 1);
    }
    return letter + acc;
}

}  // namespace

// Builds the seven data bytes of an XF chord: the three header bytes, then root, type, bass root
// and bass type. "C/G" gives 43 7B 01 31 00 35 00, and plain "C" ends in 7F 7F because it has no
// bass. An unknown root or suffix rejects the whole text, but a bass that does not start with a
// chord letter is just treated as absent.
std::optional<QByteArray> XFChordBytes(const QString& textIn, bool germanChords)
{
    const QString text = textIn.trimmed();
    if (text.isEmpty()) return std::nullopt;
    QString chord = text, bass;
    if (const qsizetype slash = text.indexOf(QChar('/')); slash >= 0) {
        chord = text.left(slash).trimmed();
        bass = text.mid(slash + 1).trimmed();
        // The placeholder keeps chord[0] valid for a text such as "/G". X is no chord letter, so
        // such a text is rejected below.
        if (chord.isEmpty()) chord = QStringLiteral("X");
    }
    if (germanChords) {
        chord = fromGermanSpelling(chord);
        if (!bass.isEmpty()) bass = fromGermanSpelling(bass);
    }
    if (chordLetter(chord[0]) == 0) return std::nullopt;
    QString rest;
    const int root = rootWithAccidental(chord, rest);
    int type = 0;
    if (!rest.isEmpty()) {
        type = chordTypeByName(rest);
        if (type < 0) return std::nullopt;
    }
    int bassNote = 127, bassType = 127;
    if (!bass.isEmpty() && chordLetter(bass[0]) != 0) {
        if (bass.size() == 1) {
            bassNote = chordLetter(bass[0]) + 0x30;
            bassType = 0;
        } else {
            QString bassRest;
            bassNote = rootWithAccidental(bass, bassRest);
            if (!bassRest.isEmpty() && chordTypeByName(bassRest) >= 0) bassType = chordTypeByName(bassRest);
        }
    }
    QByteArray b = QByteArray::fromHex("437b01");
    b.append(char(root));
    b.append(char(type));
    b.append(char(bassNote));
    b.append(char(bassType));
    return b;
}

// Turns the visible marks back into the control characters stored in the lyric: NP into a line
// feed, NL into a carriage return, so "***_NL_***la" becomes a carriage return followed by "la".
// The first mark is converted wherever it stands; after that only the text around the word is
// searched.
QString LyricMarksToText(const QString& text)
{
    static const QString np = QStringLiteral("***_NP_***"), nl = QStringLiteral("***_NL_***");
    if (text == np) return QStringLiteral("\n");
    if (text == nl) return QStringLiteral("\r");
    QString out = text;
    if (const qsizetype i = out.indexOf(np); i >= 0)
        out.replace(i, np.size(), QStringLiteral("\n"));
    else if (const qsizetype j = out.indexOf(nl); j >= 0)
        out.replace(j, nl.size(), QStringLiteral("\r"));
    // A syllable that begins one line and ends another shows a mark on each
    // side of its word, and its cell editor keeps both when the word is
    // retyped: every mark left among the separators around the word turns
    // back too, never into text the karaoke would show.
    const TextSpan word = LyricWordSpan(out);
    // The text is cut in three so that the replacements cannot reach into the word itself, which
    // is copied back unchanged.
    QString head = out.left(word.Start), tail = out.mid(word.Start + word.Length);
    for (QString* part : {&head, &tail})
        part->replace(np, QStringLiteral("\n")).replace(nl, QStringLiteral("\r"));
    return head + out.mid(word.Start, word.Length) + tail;
}

// Stores a typed meta value. The type shown in column 5 must equal the event's own MType;
// otherwise the row no longer describes the event found, and nothing is written. The switch only
// prepares `data` and a few flags, and the single s.edit after it changes the event's bytes.
CommitFlow CommitMetaValue(CellEditSession& s, int row)
{
    const EditField f = EditField::MetaValue;
    const char* failDe = "Fehler beim Suchen des Midi-Befehls um Meta-Event-Wert zu ändern.";
    const char* failEn = "Error searching for midi event to change the meta event value.";
    const TRowEvents found = s.rowEvents(row);
    PtrMidiEvent e = found.FoundEvent;
    int64_t type = -1;
    if (!e || e->Command != 0xFF || !CellNumber(s.cell(row, 5), type) || type != e->MType)
        return s.searchFailure(f, failDe, failEn);
    const QString text = s.cell(row, 7);
    const bool de = s.german;
    QByteArray data;
    bool timing = false;
    int keyTrack = -1;
    switch (type) {
    case 1: case 2: case 3: case 6: case 7: case 8: case 9:
        data = stringToAnsi(text);
        break;
    case 4:
        data = stringToAnsi(text);
        if (text.startsWith(QLatin1String("vlx_ignore"))) {
            // In a format 0 file the text is still stored, but no track is marked. In other
            // formats the listed track is marked as ignored, provided that no effect track is
            // being shown.
            if (s.song.MidiFileFormat == 0) {
                if (s.showNow)
                    s.showNow(tr2(de, "Dieser Befehl ist nur für Midifiles im Format 1 sinnvoll!",
                                  "This setting is on for midifiles in Format 1 usefull!"));
            } else if (TMyTrack* trk = ListedTrack(s.song, s.request, s.effectTrack); trk && !s.request.EffectTrack) {
                trk->TrkIgnore = true;
                s.trackIgnored = true;
            }
        }
        break;
    case 5:
        data = stringToAnsi(LyricMarksToText(text));
        break;
    case 75: {
        QString hex = text;
        bool ok = false;
        data = HexTextToBytes(hex, HexForm::Plain, &ok);
        if (!ok) return s.refuse(f, NotANumberMessage(de, "Meta", text));
        break;
    }
    case 81: {
        int64_t bpm = 0;
        // A text that is no number stops the whole handler with the conversion error.
        if (!CellNumber(text, bpm)) {
            s.refuse(f, NotANumberMessage(de, "Tempo", text));
            return CommitFlow::EndHandler;
        }
        const std::optional<QByteArray> b = TempoBytes(bpm);
        // Below 4 beats a minute the microseconds of a quarter note need more
        // than three bytes. A tempo out of range just gets its old text back.
        if (!b) {
            s.restore(f);
            return CommitFlow::Next;
        }
        data = *b;
        // The cell is rewritten from the parsed number, so it shows the value in its plain form.
        s.cell(row, 7) = QString::number(bpm);
        timing = true;
        break;
    }
    case 88: {
        const std::optional<QByteArray> b = MeterBytes(text);
        if (!b) {
            // No slash, or a numerator out of range: the old text back. A
            // numerator or denominator that is no number stops the handler
            // with the conversion error; a denominator that is no power of
            // two up to 64 ends it silently.
            const qsizetype slash = text.indexOf(QChar('/'));
            int64_t num = 0, den = 0;
            if (slash >= 0 && (!CellNumber(text.left(slash), num) ||
                               (num >= 1 && num <= 64 && !CellNumber(text.mid(slash + 1), den)))) {
                s.refuse(f, NotANumberMessage(de, tr2(de, "Taktart", "Time signature"), text));
                return CommitFlow::EndHandler;
            }
            s.restore(f);
            return slash >= 0 && num >= 1 && num <= 64 ? CommitFlow::EndHandler : CommitFlow::Next;
        }
        data = *b;
        timing = true;
        break;
    }
    case 89:
        data = KeyBytes(text);
        keyTrack = s.shownTrackIndex();
        break;
    case 127: {
        // Type 127 also carries data that is not a chord. Only a row described as XF is parsed;
        // others are left as they are.
        if (!s.cell(row, 6).startsWith(QLatin1String("XF"))) return s.finish(f);
        const std::optional<QByteArray> b = XFChordBytes(text, s.useGermanChords);
        if (!b) {
            s.restore(f);  // a text that names no chord gets its old text back
            return CommitFlow::Next;
        }
        data = *b;
        // The cell is filled from the new bytes rather than the typed text, so it shows exactly
        // what was stored.
        s.cell(row, 7) = XFChordToStr(data, de, s.useGermanChords);
        break;
    }
    default:
        return s.finish(f);
    }
    s.edit(timing, [&] {
        // DLength has to follow Meta at each change. The bytes must be in place before
        // followTimeMap runs, as the new tempo or meter is held in them.
        e->Meta = data;
        e->DLength = int32_t(data.size());
        if (timing) s.followTimeMap();
        // The song keeps its own copy of each key signature per track. The entry pointing to this
        // event is updated too, or the copy would still hold the old key. keyTrack stays -1 for
        // types other than 89, which skips this block.
        if (keyTrack >= 0 && keyTrack < s.song.NumberOfSourceTracks && keyTrack < int(s.song.KeySignArray.size())) {
            TKeySignArray& keys = s.song.KeySignArray[size_t(keyTrack)];
            for (TKeySigns& k : keys.ValArray)
                if (k.MidiEvent == e) {
                    k.SF = uint8_t(data[0]);
                    k.MI = uint8_t(data[1]);
                    break;
                }
        }
    });
    if (timing) s.traceAndRefresh(row);
    if (type == 88) s.meterChanged = true;
    if (type == 5 || type == 81 || type == 127) s.lyricsChanged = true;
    return s.finish(f);
}

// ---------------------------------------------------------------------------
// System Exclusive bytes

CommitFlow CommitSysexValue(CellEditSession& s, int row)
{
    const EditField f = EditField::SysexValue;
    QString text = s.cell(row, 7);
    // A cell of blanks holds no byte: refused like an empty one.
    if (text.trimmed().isEmpty()) {
        s.restore(f);
        return CommitFlow::EndHandler;
    }
    const TRowEvents found = s.rowEvents(row);
    PtrMidiEvent e = found.FoundEvent;
    if (!e || (e->Command != 0xF0 && e->Command != 0xF7))
        return s.searchFailure(f, "Fehler beim Suchen des Midi-Befehls um Sysex zu ändern.",
                             "Error searching for midi event to change the sysex.");
    // The digit check below runs over the text as typed, whereas `text` as it stands after the
    // conversion goes back into the cell. Both refusals return before the cell or the event has
    // been changed.
    const QString typed = text;
    const QByteArray bytes = HexTextToBytes(text, HexForm::Sysex);
    // Only hexadecimal digits, and only data bytes (00..7F) inside the message.
    for (QChar c : typed)
        if (!c.isSpace() && !QStringLiteral("0123456789abcdefABCDEF").contains(c))
            return s.refuse(f, tr2(s.german, "Sysex ungültig: \"" + QString(c) + "\" ist keine Hexadezimal-Ziffer. Bitte erneut eingeben!",
                                    "Sysex not valid: \"" + QString(c) + "\" is no hexadecimal digit. Please enter again!"));
    // The last byte is exempt, so a closing F7 passes while the same byte further forward is
    // refused. Writing the bound as i + 1 also keeps the loop from running on an empty array.
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i)
        if (uint8_t(bytes[i]) > 0x7F)
            return s.refuse(f, tr2(s.german, "Sysex ungültig: Datenbytes nur 00 bis 7F. Bitte erneut eingeben!",
                                    "Sysex not valid: data bytes only 00 to 7F. Please enter again!"));
    s.cell(row, 7) = text;
    s.edit(false, [&] {
        e->Meta = bytes;
        e->DLength = int32_t(bytes.size());
    });
    // The explanation is derived from the event, so it can only be built after the edit has stored
    // the new bytes.
    s.cell(row, 6) = ExplainSysex(*e, s.explain, true).Explanation;
    return s.finish(f);
}

}  // namespace vlx
