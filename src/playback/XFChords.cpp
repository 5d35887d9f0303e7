/*
 * Turns the bytes of XF chord meta events into chord symbols and keeps the song's chord list in
 * step with its chord track. XFChordName and XFChordToStr each build a symbol from the same note
 * and suffix helpers, but differ in how they treat missing or unknown parts. ReadXFChords and
 * ResetXFChords walk the track through one shared filter, so entry k of the list belongs to the
 * k-th chord event. Reading must therefore come before resetting, with no chord events added,
 * removed or reordered in between.
 */
#include "playback/XFChords.h"

#include "core/Lang.h"

namespace vlx {

namespace {

// Type 34 is shown as the whole text "cc", which is why its slot in the suffix table is null.
constexpr int kChordCC = 34;
constexpr int kNoChord = 127;
// Must equal the number of entries in kXFChordSuffixes; XFChordName uses it to tell a known bass
// type from an unknown one.
constexpr int kKnownTypes = 38;  // 0 .. 37

// Indexed by the type byte, so the order is fixed: 8 gives "m", 19 gives "7".
constexpr const char* kXFChordSuffixes[] = {
    "",       "6",      "M7",    "M7(#11)", "9",      "M7(9)", "6(9)",  "aug",    "m",      "m6",
    "m7",     "m7(b5)", "m(9)",  "m7(9)",   "m7(11)", "mM7",   "mM7(9)", "dim",   "dim7",   "7",
    "7sus4",  "7(b5)",  "7(9)",  "7(#11)",  "7(13)",  "7(b9)", "7(b13)", "7(#9)", "M7aug",  "7aug",
    "1+8",    "1+5",    "sus4",  "sus2",    nullptr,  "M7(b5)", "(b5)",  "mM7(b5)"};

QString chordSuffix(int type)
{
    // The null test catches slot 34, which lies inside the range but has no text.
    if (type >= 0 && type < int(std::size(kXFChordSuffixes)) && kXFChordSuffixes[type]) return QString::fromLatin1(kXFChordSuffixes[type]);
    return QStringLiteral("???");
}

// The low four bits pick the letter (1 is C, 7 is B), the high four the accidental (3 is none).
// 0x27 gives "Bb", or "B" in German; 0x37 gives "B", or "H" in German. A value outside either
// range adds nothing to the name.
QString chordNoteName(uint8_t v, bool germanChords)
{
    static constexpr const char* kLetters = "CDEFGAB";
    static constexpr const char* kAccidentals[7] = {"bbb", "bb", "b", "", "#", "##", "###"};
    const int letter = v & 0x0F, acc = v >> 4;
    QString name;
    if (letter >= 1 && letter <= 7) name += QChar::fromLatin1(kLetters[letter - 1]);
    if (acc <= 6) name += QString::fromLatin1(kAccidentals[acc]);
    if (germanChords) {
        if (name == QLatin1String("B"))
            name = QStringLiteral("H");
        else if (name == QLatin1String("Bb") || name == QLatin1String("A#"))
            name = QStringLiteral("B");
    }
    return name;
}

bool hasLetter(uint8_t v) { return (v & 0x0F) >= 1 && (v & 0x0F) <= 7; }

bool chordTrackUsable(const Song& song)
{
    // Guards the index into MidiTrack, so both users of forEachChordEvent check it first. A count
    // of 0 also makes a song unusable here, even if its track holds chord events.
    return song.XF_ChordsArrayElements > 0 && song.XF_Track >= 0 && song.XF_Track < int(song.MidiTrack.size());
}

// Every chord event of the chord track, in order, up to (not including) its
// last event.
template <typename Fn>
void forEachChordEvent(Song& song, Fn fn)
{
    const TMyTrack& trk = song.MidiTrack[size_t(song.XF_Track)];
    for (PtrMidiEvent p = trk.TrkFirstEvent; p && p->NextEvent; p = p->NextEvent)
        if (IsXFChordEvent(*p)) fn(p);
}

uint8_t dataByte(const TypMidiEvent& ev, int i) { return uint8_t(ev.Meta[i]); }

}  // namespace

QString XFChordNoteName(uint8_t value, bool useGermanChords) { return chordNoteName(value, useGermanChords); }
QString XFChordSuffix(int type) { return chordSuffix(type); }

QString XFChordToStr(const QByteArray& data, bool german, bool useGermanChords)
{
    // 43 7B 01 root type bass basstype; missing fields take no part.
    if (data.size() < 4) return {};
    const uint8_t cr = uint8_t(data[3]);
    QString text = chordNoteName(cr, useGermanChords);
    if (data.size() < 5) return text;
    const uint8_t ct = uint8_t(data[4]);
    if (ct == kChordCC) return QStringLiteral("cc");
    if (ct == kNoChord)
        text = tr2(german, "kein-Akkord", "no-chord");
    else
        text += chordSuffix(ct);
    if (data.size() < 6) return text;
    const uint8_t bn = uint8_t(data[5]);
    // A missing bass type becomes -1, which equals no type byte, so the bass is then shown even
    // when it is the root.
    const int bt = data.size() >= 7 ? uint8_t(data[6]) : -1;
    if ((bn != cr || bt != ct) && bn < 127) {
        text += "/" + chordNoteName(bn, useGermanChords);
        if (bt == kChordCC)
            text = german ? QStringLiteral("cc") : text + "cc";
        else if (bt >= 0 && bt < 127)
            text += chordSuffix(bt);
    }
    return text;
}

bool IsXFChordEvent(const TypMidiEvent& ev)
{
    // Both lengths are checked before any byte is read, and 7 bytes guarantee that callers can
    // read indexes 3 to 6.
    return ev.Command == 0xFF && ev.DType == 2 && uint8_t(ev.MType) == 0x7F && ev.DLength >= 7 &&
           ev.Meta.size() >= 7 && uint8_t(ev.Meta[0]) == 0x43 && uint8_t(ev.Meta[1]) == 0x7B &&
           uint8_t(ev.Meta[2]) == 0x01;
}

QString XFChordName(uint8_t root, uint8_t type, uint8_t bass, uint8_t bassType, bool useGermanChords)
{
    // Without a root letter there is no chord part and no bass part.
    if (!hasLetter(root)) return {};
    QString chord = XFChordNoteName(root, useGermanChords);
    if (type == kChordCC) chord = QStringLiteral("cc");
    else if (type == kNoChord) chord.clear();
    else chord += XFChordSuffix(type);  // "???" outside the table

    QString bassText;
    // A bass equal to the chord in both note and type adds nothing. Root 0x33, type 8, bass 0x31,
    // bass type 127 gives "Em/C": the bass differs, and type 127 leaves its note without a suffix.
    if ((bass != root || bassType != type) && chord != QLatin1String("cc") && hasLetter(bass)) {
        bassText = XFChordNoteName(bass, useGermanChords);
        if (bassType == kChordCC) bassText = QStringLiteral("cc");
        else if (bassType == 0 || bassType == kNoChord) {
        } else if (bassType < kKnownTypes) bassText += XFChordSuffix(bassType);
        else bassText = QStringLiteral("???");
    }
    return bassText.isEmpty() ? chord : chord + QLatin1Char('/') + bassText;
}

void ReadXFChords(Song& song, bool useGermanChords)
{
    if (!chordTrackUsable(song)) return;
    std::vector<TXF_Chords> chords;
    forEachChordEvent(song, [&](PtrMidiEvent p) {
        TXF_Chords c;
        c.ChordTone = c.ChordOrgValue = dataByte(*p, 3);
        c.ChordValue = dataByte(*p, 4);
        c.BassTone = c.BassOrgValue = dataByte(*p, 5);
        c.BassValue = dataByte(*p, 6);
        c.Position = p->Position;
        c.ChordName = XFChordName(c.ChordTone, c.ChordValue, c.BassTone, c.BassValue, useGermanChords);
        chords.push_back(std::move(c));
    });
    // The list is replaced only after the walk, and the count is taken from it so that the two
    // agree.
    song.XF_ChordsArray = std::move(chords);
    song.XF_ChordsArrayElements = int32_t(song.XF_ChordsArray.size());
}

void ResetXFChords(Song& song)
{
    if (!chordTrackUsable(song)) return;
    size_t k = 0;
    // The smaller of count and list size bounds k, so events beyond the list keep their bytes.
    const size_t n = std::min(size_t(song.XF_ChordsArrayElements), song.XF_ChordsArray.size());
    forEachChordEvent(song, [&](PtrMidiEvent p) {
        if (k >= n) return;
        // Only root and bass are restored; the type bytes 4 and 6 stay as they are in the event.
        p->Meta[3] = char(song.XF_ChordsArray[k].ChordOrgValue);
        p->Meta[5] = char(song.XF_ChordsArray[k].BassOrgValue);
        ++k;
    });
}

}  // namespace vlx
