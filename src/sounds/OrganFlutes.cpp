/*
 * Turns the 21 data bytes of a flute registration into a name and back, and keeps one registration
 * event per MIDI channel in the song. Two row tables built from one preset list serve both
 * directions: matching looks for a row's bytes at a fixed place in a message, writing packs a row
 * into a message. The event functions share the caller's channel array, whose pointers can outlive
 * their events, so each entry is looked up in the song's tracks before it is read through. To undo
 * clicks, an image is taken before the first write and handed back afterwards.
 */
#include "sounds/OrganFlutes.h"

#include "core/Song.h"
#include "core/SongDocument.h"
#include "core/SoundSets.h"
#include "core/TempoMap.h"
#include "core/Track.h"

namespace vlx {

namespace {

struct Preset {
    // The bare name; the 30-row table adds its suffix when it is built, the 20-row table uses its
    // names as they stand.
    const char* Name;
    std::array<uint8_t, 21> Bytes;
};

// In the order of the Tyros 4 and 5 list.
constexpr Preset kPresets[] = {
    {"BalladEuro", {1, 0, 0, 0, 0, 0, 0, 8, 7, 0, 0, 8, 8, 0, 0, 2, 9, 0, 0, 0, 0}},
    {"BalladOrgan", {0, 0, 0, 0, 0, 3, 6, 7, 8, 0, 0, 0, 7, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"BrightEuro", {6, 6, 7, 0, 6, 0, 8, 7, 6, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}},
    {"ClariBars", {0, 6, 7, 0, 8, 0, 8, 0, 0, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"EuroAccomp1", {0, 0, 0, 0, 0, 5, 0, 8, 0, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}},
    {"EuroAccomp2", {0, 0, 0, 0, 5, 6, 0, 8, 0, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}},
    {"EuroAccomp3", {0, 3, 0, 5, 6, 6, 0, 8, 0, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}},
    {"EuroPerc", {1, 0, 0, 0, 0, 6, 8, 6, 7, 0, 8, 0, 6, 0, 0, 2, 9, 0, 0, 0, 0}},
    {"EuroPops", {2, 4, 6, 0, 0, 0, 0, 0, 8, 0, 8, 0, 8, 0, 0, 2, 9, 0, 0, 0, 0}},
    {"EuroReeds", {0, 5, 6, 0, 5, 0, 7, 8, 7, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}},
    {"EvenWarmth", {6, 0, 0, 7, 0, 8, 0, 8, 7, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}},
    {"FullEuro", {6, 7, 8, 8, 8, 8, 7, 8, 6, 0, 0, 0, 0, 0, 0, 2, 9, 0, 0, 0, 0}},
    {"FullOrgan", {8, 8, 7, 7, 7, 6, 8, 7, 8, 0, 0, 0, 0, 0, 0, 1, 9, 0, 0, 0, 0}},
    {"FunkOrgan", {8, 8, 7, 5, 3, 0, 3, 5, 8, 0, 0, 0, 7, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"GospelTruth", {8, 6, 5, 0, 0, 0, 7, 6, 8, 0, 0, 0, 0, 0, 0, 1, 9, 0, 0, 0, 0}},
    {"JazzSquabble", {8, 8, 8, 8, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"LatinSpin", {3, 4, 4, 3, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"OrganFlutes", {0, 0, 0, 0, 0, 6, 8, 6, 7, 0, 0, 8, 6, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"OrganPops", {0, 0, 0, 0, 0, 0, 0, 8, 7, 0, 0, 8, 8, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"PadOrgan", {0, 0, 0, 0, 2, 5, 0, 8, 0, 0, 0, 0, 0, 0, 1, 0, 9, 0, 0, 0, 0}},
    {"ReggaeBars", {8, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"RichBars", {0, 3, 5, 7, 5, 4, 3, 8, 6, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"RockOrgan", {4, 4, 6, 4, 4, 4, 5, 5, 6, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"ShadyBars", {0, 0, 0, 0, 0, 6, 8, 8, 6, 0, 0, 5, 7, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"SoulBars", {8, 7, 5, 0, 5, 0, 0, 0, 8, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"SoulPercussion", {0, 3, 5, 0, 0, 0, 0, 0, 7, 0, 7, 0, 0, 0, 1, 0, 9, 0, 0, 0, 0}},
    {"StringBars", {2, 3, 5, 7, 8, 7, 8, 0, 4, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"TrumpetBars", {0, 4, 5, 6, 8, 7, 6, 0, 0, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"USDSmile", {8, 6, 4, 3, 2, 3, 7, 4, 8, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}},
    {"WarmTheatre", {0, 0, 0, 5, 0, 6, 0, 0, 8, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 0}},
};

// The Tyros 3's twenty, alphabetical; "ClassicJazz" sounds as "ClariBars".
constexpr const char* kTwenty[] = {"BalladOrgan", "ClariBars",   "ClassicJazz", "FullOrgan",      "FunkOrgan",
                                   "GospelTruth", "JazzSquabble", "LatinSpin",  "OrganPops",      "PadOrgan",
                                   "ReggaeBars",  "RichBars",    "RockOrgan",   "ShadyBars",      "SoulBars",
                                   "SoulPercussion", "StringBars", "TrumpetBars", "USDSmile",     "WarmTheatre"};

const Preset* presetNamed(const char* name)
{
    // Wrapped so that == compares the characters; two const char pointers would compare by
    // address.
    const QByteArray n(name);
    for (const Preset& p : kPresets)
        if (n == p.Name) return &p;
    return nullptr;
}

std::vector<OrganFluteRow> thirtyRows()
{
    std::vector<OrganFluteRow> rows;
    for (const Preset& p : kPresets) rows.push_back({QString::fromLatin1(p.Name) + QStringLiteral(" (OrganFlutes)"), p.Bytes});
    return rows;
}

std::vector<OrganFluteRow> twentyRows()
{
    std::vector<OrganFluteRow> rows;
    for (const char* name : kTwenty) {
        // "ClassicJazz" has no preset of its own and borrows the bytes of "ClariBars" under its
        // own name. Being the later row, it wins the match: those bytes read "ClassicJazz" from
        // this table and "ClariBars (OrganFlutes)" from the other.
        const Preset* p = presetNamed(QByteArray(name) == "ClassicJazz" ? "ClariBars" : name);
        rows.push_back({QString::fromLatin1(name), p ? p->Bytes : std::array<uint8_t, 21>{}});
    }
    return rows;
}

QByteArray rowBytes(const OrganFluteRow& r)
{
    return QByteArray(reinterpret_cast<const char*>(r.Bytes.data()), qsizetype(r.Bytes.size()));
}

}  // namespace

const std::vector<OrganFluteRow>& OrganFluteThirtyRows()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid, as do pointers to its rows.
    static const std::vector<OrganFluteRow> thirty = thirtyRows();
    return thirty;
}

const std::vector<OrganFluteRow>& OrganFluteVoiceTable(int soundSetCode)
{
    static const std::vector<OrganFluteRow> twenty = twentyRows();
    return KnowsTwentyOrganFlutePresets(soundSetCode) ? twenty : OrganFluteThirtyRows();
}

QString organFluteMatch(int soundSetCode, const QByteArray& payload)
{
    return organFluteMatchIn(OrganFluteVoiceTable(soundSetCode), payload);
}

QString organFluteMatchIn(const std::vector<OrganFluteRow>& rows, const QByteArray& payload)
{
    QString match;
    // Every row is tried; of two rows with the same bytes the later decides.
    for (const OrganFluteRow& r : rows)
        if (payload.size() >= 31 && payload.indexOf(rowBytes(r)) == 10) match = r.Name;
    return match;
}

QString organFluteRegistrationName(int soundSetCode, const QByteArray& payload)
{
    const QString match = organFluteMatch(soundSetCode, payload);
    if (!match.isEmpty()) return match;
    // The 20-row table has no "OrganFlutes" row, so this default is no line that
    // WriteOrganFluteEvent would accept there; the longer default is a real row of the 30.
    return KnowsTwentyOrganFlutePresets(soundSetCode) ? QStringLiteral("OrganFlutes")
                                                      : QStringLiteral("OrganFlutes (OrganFlutes)");
}

int SelectOrganFluteVoice(int soundSetCode, const QByteArray& payload, const QStringList& lines, int current)
{
    const QString match = organFluteMatch(soundSetCode, payload);
    if (match.isEmpty()) return current;
    return int(lines.indexOf(match));
}

QByteArray organFluteMessage(int channel, const OrganFluteRow& row)
{
    // Nine bytes of header, so that the channel lands at index 9 and the flute data at index 10,
    // where organFluteMatchIn looks for them. The finished message has 33 bytes.
    QByteArray m = QByteArray::fromHex("437301060B00000106");
    m.append(char(channel & 0x0F));
    int sum = 0;
    for (uint8_t b : row.Bytes) {
        m.append(char(b & 0x7F));
        sum += b & 0x7F;
    }
    // The sum covers the flute data only, not header or channel. "BalladEuro" adds up to 43 and
    // gets 85; for a sum divisible by 128 the mask turns 128 into 0, keeping the byte within seven
    // bits.
    m.append(char((128 - sum % 128) & 0x7F));
    m.append(char(0xF7));
    return m;
}

namespace {

// The track that holds `e`; -1 when none does (an event gone from the song).
int trackOf(const Song& song, const TypMidiEvent* e)
{
    // Compares addresses without reading through `e`, so an entry whose event has been deleted can
    // be asked about too.
    if (!e) return -1;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t)
        for (PtrMidiEvent x = song.MidiTrack[t].TrkFirstEvent; x; x = x->NextEvent)
            if (x == e) return int(t);
    return -1;
}

}  // namespace

QByteArray WriteOrganFluteEvent(SongDocument& doc, OrganFluteEvents& events, int strip, const QString& name,
                                const OrganFluteWriteOptions& opt)
{
    if (strip < 0 || strip > 15 || !opt.AutoSysex || !HasOrganFlutesVoice(browserCodeFor(opt.SoundSetCode)))
        return {};
    const std::vector<OrganFluteRow>& rows = OrganFluteVoiceTable(opt.SoundSetCode);
    const OrganFluteRow* row = nullptr;
    for (const OrganFluteRow& r : rows)
        if (r.Name == name) row = &r;
    // A Panel line on these numbers that is no registration (a user's list)
    // leaves the strip's registration alone.
    if (!row) return {};
    Song& song = doc.song();
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    if (!opt.CommitsOrganFlutes &&
        (int8_t(d.CtrlArray[0].CtrlValue) != 0 || int8_t(d.CtrlArray[32].CtrlValue) != 126 || d.Patch != 16))
        return {};
    const int channel = d.MidiChannel & 0x0F;
    const QByteArray message = organFluteMessage(channel, *row);
    // A reference into the caller's array: assigning to it below changes what later calls for this
    // channel find.
    TypMidiEvent*& slot = events[size_t(channel)];

    if (const int t = trackOf(song, slot); t >= 0) {
        SongEdit edit(doc, SongEdit::Values, {t});
        slot->Meta = message;
        // The length is written along with the bytes, so an event that was switched off with
        // length 0 plays again.
        slot->DLength = int32_t(message.size());
        return message;
    }
    // The entry is null or names an event no longer in the song; it is cleared even if the search
    // for the program change then fails.
    slot = nullptr;
    PtrMidiEvent program = d.PatchEvent;
    const int programTrack = trackOf(song, program);
    // Also covers a strip without a program change, as trackOf answers -1 for null.
    if (programTrack < 0) return {};
    const int32_t tick = program->Position + 100;
    const bool sysexTrack =
        opt.SysexsOnExtraTrack && song.SysexTrack >= 0 && song.SysexTrack < int32_t(song.MidiTrack.size());
    const int track = sysexTrack ? song.SysexTrack : programTrack;
    TMyTrack& trk = song.MidiTrack[size_t(track)];
    // After every event at or before the tick; never after the End of Track,
    // so that a song ending within the 100 ticks still gets it, at the end.
    PtrMidiEvent after = nullptr;
    int32_t position = tick;
    // The program's own track is walked from the program change, so `after` is at least that
    // event. The extra track is walked from its start, and `after` stays null when its first event
    // lies beyond the tick.
    for (PtrMidiEvent e = sysexTrack ? trk.TrkFirstEvent : program; e; e = e->NextEvent) {
        // Tested before the tick, so that an early end pulls the position back: with the program
        // change at 480 the tick is 580, and an End of Track at 500 gives 500, while one at 2000
        // leaves 580.
        if (e->isMeta(0x2F)) {
            position = std::min(position, e->Position);
            break;
        }
        if (e->Position > tick) break;
        after = e;
    }
    PtrMidiEvent ev = NewSysexEvent(message, position);
    if (song.TimeZone) ev->TimePosition = TimeAtTick(*song.TimeZone, position);
    SongEdit edit(doc, SongEdit::ListSurgery, {track});
    InsertEventAfter(trk, after, ev);
    // Filed under the channel so that the next click rewrites this event and does not insert a
    // second one.
    slot = ev;
    return message;
}

OrganFluteImage TakeOrganFluteImage(const Song& song, const OrganFluteEvents& events, int strip)
{
    OrganFluteImage i;
    if (strip < 0 || strip > 15) return i;
    const TypMidiEvent* e = events[size_t(song.MidiData[size_t(strip)].MidiChannel & 0x0F)];
    // Has to come before the reads of `e` below; a null or vanished event leaves the image saying
    // that the strip had none.
    if (trackOf(song, e) < 0) return i;
    i.Event = e;
    i.Meta = e->Meta;
    i.DLength = e->DLength;
    return i;
}

QByteArray RestoreOrganFluteImage(SongDocument& doc, OrganFluteEvents& events, int strip, const OrganFluteImage& was)
{
    if (strip < 0 || strip > 15) return {};
    Song& song = doc.song();
    TypMidiEvent*& slot = events[size_t(song.MidiData[size_t(strip)].MidiChannel & 0x0F)];
    TypMidiEvent* now = slot;
    const int t = trackOf(song, now);
    if (t < 0) return {};
    // The image describes one particular event. If the strip had a different one then, neither
    // song nor entry is touched.
    if (now != was.Event) {
        // Written by the browser's clicks: the song had no registration here.
        if (!was.Event) {
            // Cleared before the deletion so that the array does not keep a pointer to the removed
            // event; `now` still holds it for the call.
            slot = nullptr;
            DeleteEvents(doc, t, {now});
        }
        return {};
    }
    // Nothing differs, so no edit is opened and no message goes out.
    if (now->Meta == was.Meta && now->DLength == was.DLength) return {};
    {
        SongEdit edit(doc, SongEdit::Values, {t});
        now->Meta = was.Meta;
        now->DLength = was.DLength;
    }
    // An event that was switched off when the image was taken goes back silently.
    return was.DLength != 0 ? was.Meta : QByteArray();
}

}  // namespace vlx
