#include "playback/XFChords.h"

#include "editors/EventExplainer.h"

namespace vlx {

namespace {

constexpr int kChordCC = 34;
constexpr int kNoChord = 127;
constexpr int kKnownTypes = 38;  // 0 .. 37

bool hasLetter(uint8_t v) { return (v & 0x0F) >= 1 && (v & 0x0F) <= 7; }

bool chordTrackUsable(const Song& song)
{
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

bool IsXFChordEvent(const TypMidiEvent& ev)
{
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
    song.XF_ChordsArray = std::move(chords);
    song.XF_ChordsArrayElements = int32_t(song.XF_ChordsArray.size());
}

void ResetXFChords(Song& song)
{
    if (!chordTrackUsable(song)) return;
    size_t k = 0;
    const size_t n = std::min(size_t(song.XF_ChordsArrayElements), song.XF_ChordsArray.size());
    forEachChordEvent(song, [&](PtrMidiEvent p) {
        if (k >= n) return;
        p->Meta[3] = char(song.XF_ChordsArray[k].ChordOrgValue);
        p->Meta[5] = char(song.XF_ChordsArray[k].BassOrgValue);
        ++k;
    });
}

}  // namespace vlx
