/*
 * Turns one track, or one view of a format 0 song, into text rows for an event list, and maps
 * track-list choices and times back to requests and rows. A request is resolved to a track, which
 * is walked once to count the listed events and once to build their rows. A third walk, under the
 * song lock, stores row numbers in the events' ListPos. RowAtTime reads those numbers, so a
 * listing must have been built before it. Kind texts also work as keys: RowKindOfText turns them
 * back into a RowKind.
 */
#include "editors/listedit/EventListRows.h"

#include "core/EventSwitch.h"
#include "core/Lang.h"
#include "core/SongLock.h"
#include "core/TempoMap.h"
#include "editors/TrackListEntry.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>

namespace vlx {
namespace {

// The headers, filter names and messages use this pair as well as the kinds. The literals are read
// as UTF-8, which the umlaut in a header such as "Länge" needs.
struct KindText {
    const char* de;
    const char* en;
};
// 90, A0, B0, C0, D0, E0, then System Exclusive and meta events.
constexpr KindText kKinds[] = {
    {"Note", "Note"},
    {"Key after-touch", "Key after-touch"},
    {"Controller", "Controller"},
    {"Program change", "Program change"},
    {"Ch. after-touch", "Ch. after-touch"},
    {"Pitch Bend", "Pitch bend"},
    {"Sysex", "Sysex"},
    {"Meta Event", "Meta event"},
};

// The index is not checked here; callers must pass one that lies within kKinds.
QString kindText(int i, bool german) { return QString::fromUtf8(german ? kKinds[i].de : kKinds[i].en); }

// Index into kKinds, -1 for a status of no kind.
int kindIndex(uint8_t status)
{
    // The low four bits are the channel and drop out: 0xB3 gives 11 - 9 = 2, the controller entry.
    // Note-offs, 0x80 to 0x8F, fall through to -1.
    if (status >= 0x90 && status <= 0xEF) return (status >> 4) - 9;
    if (status == 0xF0 || status == 0xF7) return 6;
    if (status == 0xFF) return 7;
    return -1;
}


// The events a track walk visits: after the list head, every event that has
// a successor (the end of track is never listed). Nothing when the first
// event after the head is the end of track.
template <class F>
void walkTrack(const TMyTrack& trk, F&& visit)
{
    if (!trk.TrkFirstEvent) return;
    PtrMidiEvent q = trk.TrkFirstEvent->NextEvent;
    // Meta 47 is the end of track, so a track holding nothing else is left without a visit.
    if (!q || q->isMeta(47)) return;
    // The successor is read after the visit, so a visitor may write to the event but must not
    // unlink or free it.
    for (; q && q->NextEvent; q = q->NextEvent) visit(q);
}

// A number of zero or more in decimal, with leading zeros to at least
// `width` digits, as printf's "%0*lld" writes it; returns the end.
char* putDigits(char* at, int64_t v, int width)
{
    // An int64_t has at most 19 digits, so 24 are enough. They are collected from the last to the
    // first and copied out in reverse. Width 3 makes 7 into "007" and leaves 1234 whole. No
    // terminating zero is written, so callers use the returned end as the length.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (int k = n; k < width; ++k) *at++ = '0';
    while (n > 0) *at++ = digits[--n];
    return at;
}

QString channelLabel(const Song& song, const ListRequest& req, const TMyTrack* trk, bool german)
{
    const QString ch = tr2(german, "K: ", "Ch: ");
    if (req.EffectTrack) return QStringLiteral("Sysexs");
    if (song.MidiFileFormat == 0) {
        // View 0 of a format 0 song holds metas that belong to no channel. Views 1 to 16 show the
        // channel number stored in MidiData, which need not equal the view number.
        if (req.View <= 0 || req.View > 16) return ch + "-";
        return ch + QString::number(song.MidiData[size_t(req.View - 1)].MidiChannel + 1);
    }
    if (req.View == 0) return ch + "-";
    // A track tied to one of the 16 channel entries shows that channel; an index outside 0 to 15
    // falls through to "All".
    if (trk && trk->TrkMidiIndex >= 0 && trk->TrkMidiIndex <= 15)
        return ch + QString::number(song.MidiData[size_t(trk->TrkMidiIndex)].MidiChannel + 1);
    return ch + tr2(german, "Alle", "All");
}

}  // namespace

QString ListHeader(int column, bool german)
{
    static constexpr KindText kHeaders[kListColumns] = {
        {" Sp", " Trk"},       {" Position", " Position"}, {" Zeit", " Time"},
        {" Ka", " Chn"},       {" Typ", " Type"},          {" Wert 1", " Value 1"},
        {" Länge / Erklärung", " Length / Expl."},         {" Wert 2", " Value 2"},
    };
    if (column < 0 || column >= kListColumns) return {};
    return QString::fromUtf8(german ? kHeaders[column].de : kHeaders[column].en);
}

QString EventKindText(uint8_t status, bool german)
{
    const int k = kindIndex(status);
    return k < 0 ? QStringLiteral("...unknown") : kindText(k, german);
}

// The reverse of EventKindText. RowKind's values must follow the order of kKinds, and the language
// must match the one used for writing: "Pitch Bend" read with german false gives Other, since the
// English text is "Pitch bend". The text for an unknown status also gives Other.
RowKind RowKindOfText(const QString& typeText, bool german)
{
    for (int i = 0; i < int(std::size(kKinds)); ++i)
        if (typeText == kindText(i, german)) return RowKind(i);
    return RowKind::Other;
}

// The table is indexed by filter number, as the one in EmptyListMessage is, so a new filter needs
// an entry at the same place in both.
QString FilterName(int filter, bool german)
{
    static constexpr KindText kNames[kFilterCount] = {
        {"Alles", "All events"},
        {"Noten", "Notes"},
        {"Program change", "Program changes"},
        {"Controller", "Controller"},
        {"Key after-touch", "Key after-touch"},
        {"Ch. after-touch", "Ch. after-touch"},
        {"Pitch Bend", "Pitch bend"},
        {"Sysex", "Sysex"},
        {"Meta Events", "Meta events"},
    };
    if (filter < 0 || filter >= kFilterCount) return {};
    return QString::fromUtf8(german ? kNames[filter].de : kNames[filter].en);
}

QString EmptyListMessage(int filter, bool german)
{
    static constexpr KindText kMessages[kFilterCount] = {
        {"keine Events vorhanden", "No events found"},
        {"keine Noten gefunden", "No notes found"},
        {"keine Programm-Wechsel gefunden", "No program changes found"},
        {"keine Controller gefunden", "No controllers found"},
        {"keine Noten After-touch gefunden", "No key after-toouch found"},
        {"keine Kanal After-touch gefunden", "No channel after-touch found"},
        {"keine Pitch-Bend gefunden", "No pitch bend found"},
        {"keine Sysex gefunden", "No sysex found"},
        {"keine Metas gefunden", "No meta found"},
    };
    if (filter < 0 || filter >= kFilterCount) return {};
    return QString::fromUtf8(german ? kMessages[filter].de : kMessages[filter].en);
}

QString ListTrackText(int number)
{
    const QString digits = QString::number(number);
    return number >= 0 && number <= 8 ? " " + digits : digits;
}

// Writes measure.beat.tick, with the tick part as wide as the zone's tick carry needs, so rows of
// one zone line up. A carry of 480 gives three digits, one of 96 gives two.
QString TicksToStr(const Song& song, int32_t ticks)
{
    const std::shared_ptr<const ATimeZone> zones = song.TimeZone;
    const int j = ZoneAtTick(*zones, ticks);
    const int tb = TimeBaseOf(song);
    // Used as it stands when no zone covers the tick: 120 ticks at a time base of 480 become
    // "001.01.120".
    MeasureBeatTick p{1, 1, ticks};
    int carry = tb;
    if (j >= 0) {
        const TTimeZone& z = (*zones)[size_t(j)];
        carry = MeterOfZone(z, tb).TickCarry;
        // A position before the zone's start counts as the start itself. The subtraction is done
        // in 64 bits so that it cannot overflow.
        p = PositionAfterZoneStart(z, std::max<int64_t>(0, int64_t(ticks) - z.SongPosition), tb, carry);
    }
    const int w = carry <= 99 ? 2 : carry <= 999 ? 3 : carry <= 9999 ? 4 : 5;
    // One formatting pass: a listing writes this for every row.
    char buf[80];
    // putDigits cannot write a sign, so a negative part, such as a negative tick with no zone,
    // goes through snprintf below.
    if (p.Measure >= 0 && p.Beat >= 0 && p.Ticks >= 0) {
        char* at = buf;
        at = putDigits(at, p.Measure, 3);
        *at++ = '.';
        at = putDigits(at, p.Beat, 2);
        *at++ = '.';
        at = putDigits(at, p.Ticks, w);
        return QString::fromLatin1(buf, at - buf);
    }
    const int n = std::snprintf(buf, sizeof buf, "%03lld.%02lld.%0*lld", static_cast<long long>(p.Measure),
                                static_cast<long long>(p.Beat), w, static_cast<long long>(p.Ticks));
    // snprintf returns the length it wanted to write, or a negative number on failure; the clamp
    // keeps the length within the buffer.
    return QString::fromLatin1(buf, std::clamp(n, 0, int(sizeof buf) - 1));
}

// 75250 ms becomes "001:15.250", or "001:15,250" in German. The value is widened before its sign
// is changed, because the lowest int32_t has no positive counterpart in 32 bits.
QString TimeToStr(int32_t ms, bool german)
{
    // The parts of a negative time are shown as their magnitudes.
    const int64_t a = ms < 0 ? -int64_t(ms) : int64_t(ms);
    // "mmm:ss.fff" (minutes modulo 256), written by hand: a listing writes it
    // for every row.
    char buf[32];
    char* at = putDigits(buf, (a / 60000) % 256, 3);
    *at++ = ':';
    at = putDigits(at, (a % 60000) / 1000, 2);
    *at++ = german ? ',' : '.';
    at = putDigits(at, a % 1000, 3);
    return QString::fromLatin1(buf, at - buf);
}

// Splits the single track of a format 0 song into 17 views: 1 to 16 by channel, and 0 for metas
// such as tempo and key signature. Status 0x99 has channel bits 9 and belongs to view 10.
bool InFormat0View(const TypMidiEvent& ev, int view)
{
    const uint8_t s = ev.Command;
    if (s < 0xF0) return (s & 0x0F) + 1 == view;
    // System messages carry no channel and are all shown in view 10.
    if (s < 0xFF) return view == 10;
    const int t = uint8_t(ev.MType);
    if (t == 75 || t == 81 || t == 84 || t == 88 || t == 89) return view == 0;
    // Text metas and type 127 appear with channel 1. A meta type named in neither test appears in
    // no view.
    if ((t >= 1 && t <= 9) || t == 127) return view == 1;
    return false;
}

bool PassesFilter(uint8_t status, int filter)
{
    // This lets note-offs through as well, which is why IsListedEvent rejects them itself.
    if (filter == FilterAll) return true;
    const int k = kindIndex(status);
    if (k < 0) return !IsNoteOffStatus(status);  // statuses of no kind pass every filter
    // Indexed by kind in the order of kKinds, which differs from the order of the filters: 0xC0 is
    // kind 3 and maps to FilterProgramChanges.
    static constexpr int kFilterOfKind[] = {FilterNotes,       FilterKeyAfterTouch,     FilterControllers, FilterProgramChanges,
                                            FilterChannelAfterTouch, FilterPitchBend, FilterSysex,       FilterMeta};
    return kFilterOfKind[k] == filter;
}

// Both the counting pass and the row pass use this test, so the count and the number of rows
// agree. The effect track is exempt from the view test and from the rule that an event without
// data is not listed.
bool IsListedEvent(const Song& song, const TypMidiEvent& ev, const ListRequest& req)
{
    if (song.MidiFileFormat == 0 && !req.EffectTrack && !InFormat0View(ev, req.View)) return false;
    if (IsNoteOffStatus(ev.Command)) return false;
    if (ev.DLength == 0 && !req.EffectTrack) return false;
    return PassesFilter(ev.Command, req.Filter);
}

// In a format 0 song the view selects a channel within track 0, otherwise it is the track index.
// The result is null for a view out of range or an effect track that was not given. It points into
// song.MidiTrack and becomes invalid if that vector reallocates.
TMyTrack* ListedTrack(Song& song, const ListRequest& req, TMyTrack* effectTrack)
{
    if (req.EffectTrack) return effectTrack;
    const int t = song.MidiFileFormat == 0 ? 0 : req.View;
    if (song.MidiFileFormat == 0 && (req.View < 0 || req.View > 16)) return nullptr;
    if (t < 0 || t >= int(song.MidiTrack.size())) return nullptr;
    return &song.MidiTrack[size_t(t)];
}

EventListing BuildEventListing(Song& song, const ListRequest& req, const ExplainContext& ctx, TMyTrack* effectTrack,
                               const ListProgress& progress)
{
    EventListing out;
    TMyTrack* trk = ListedTrack(song, req, effectTrack);
    // For an unknown filter or a missing track Listed is not set, which differs from a listed
    // track without matching events.
    if (req.Filter < 0 || req.Filter >= kFilterCount || !trk) return out;
    out.Listed = true;
    const bool german = ctx.German;
    out.ChannelLabel = channelLabel(song, req, trk, german);

    // Counting pass: the row array is sized once.
    int n = 0;
    walkTrack(*trk, [&](PtrMidiEvent q) { n += IsListedEvent(song, *q, req) ? 1 : 0; });
    // An empty result still has one row: dashes, with the message in the last column. Count is not
    // set, and the events' ListPos values stay as they were.
    if (n == 0) {
        ListRow empty;
        for (int c = 0; c < kListColumns - 1; ++c) empty[size_t(c)] = QStringLiteral("-");
        empty[kListColumns - 1] = EmptyListMessage(req.Filter, german);
        out.Rows.push_back(empty);
        return out;
    }
    out.Count = n;
    out.Rows.reserve(size_t(n));
    const bool showProgress = progress && n > kListProgressRows;
    // Reports come about every tenth of the rows, but at least 400 rows apart: 20000 rows give a
    // step of 2000, 3000 rows a step of 400.
    const int progressStep = std::max(n / 10, 400);
    if (showProgress) progress(0, n);
    const QString trackText = ListTrackText(req.View);
    // Texts that repeat from row to row are made once and shared.
    std::array<QString, 256> kinds;
    // Entries below 0x90 stay empty, so the row code asks EventKindText for those statuses.
    for (int st = 0x90; st <= 0xFF; ++st) kinds[size_t(st)] = EventKindText(uint8_t(st), german);
    std::array<QString, 16> channels;
    for (int c = 0; c < 16; ++c) channels[size_t(c)] = QString::number(song.MidiData[size_t(c)].MidiChannel + 1);
    const QString noChannel = QStringLiteral("-");

    // Note-ons waiting for their note-off, per channel and key, oldest first;
    // a key holds at most 32 (more get no length).
    struct Pending {
        // The row number is one-based, so the row itself is out.Rows[row - 1].
        int row;
        int32_t position;
    };
    std::map<int, std::deque<Pending>> pending;
    // One bank memory per channel: in a track that plays several channels a
    // program change is named by the bank selects of its own channel, as
    // its strip is.
    std::array<BankMemory, 16> banks;
    std::vector<int32_t> listPos;  // in walk order; written under the song lock below
    int j = 0;
    walkTrack(*trk, [&](PtrMidiEvent q) {
        // One number is pushed per visited event, before any return, because the last walk takes
        // them in step. An unlisted event gets the number of the last listed row, or 1 before the
        // first: listed, unlisted, listed gives 1, 1, 2.
        listPos.push_back(j == 0 ? 1 : j);
        if (song.MidiFileFormat == 0 && !req.EffectTrack && !InFormat0View(*q, req.View)) return;
        const uint8_t s = q->Command;
        if (IsNoteOffStatus(s)) {
            // The map key joins channel and note: channel bits 9 and note 36 give 2340. Only
            // listed note-ons are queued, so under a filter without notes nothing is found here.
            const auto it = pending.find((s & 0x0F) << 8 | q->Value[0]);
            if (q->Value[0] >= 128 || it == pending.end() || it->second.empty()) return;
            // The oldest note-on is closed first. Two starts at 0 and 100 with ends at 150 and 300
            // get the lengths 150 and 200.
            const Pending p = it->second.front();
            it->second.pop_front();
            out.Rows[size_t(p.row - 1)][6] = QString::number(int64_t(q->Position) - p.position);
            return;
        }
        BankMemory& bank = banks[ChannelStatusOf(*q) & 0x0F];
        // Must come before the listing test: with only program changes listed, the bank selects
        // are filtered out but are still needed to explain the programs.
        RememberBankSelect(*q, bank);
        if (!IsListedEvent(song, *q, req)) return;
        ++j;
        listPos.back() = j;
        if (showProgress && j % progressStep == 0) progress(j, n);
        ListRow row;
        row[0] = trackText;
        row[1] = TicksToStr(song, q->Position);
        row[2] = TimeToStr(q->TimePosition, german);
        row[3] = s >= 0x80 && s <= 0xEF ? channels[size_t(s & 0x0F)] : noChannel;
        row[4] = s >= 0x90 ? kinds[s] : EventKindText(s, german);
        const EventExplanation x = ExplainEvent(*q, ctx, bank);
        row[5] = x.Value1;
        row[6] = x.Explanation;
        row[7] = x.Value2;
        out.Rows.push_back(std::move(row));
        // Queued after its row is stored, so j is that row's number when the note-off fills in the
        // length.
        if (s >= 0x90 && s <= 0x9F) {
            std::deque<Pending>& queue = pending[(s & 0x0F) << 8 | q->Value[0]];
            if (queue.size() < 32) queue.push_back({j, q->Position});
        }
    });

    // The row numbers the player and the follow-the-song code read.
    SongLock lock(song);
    size_t i = 0;
    // This walk must visit the same events in the same order as the one that filled listPos.
    walkTrack(*trk, [&](PtrMidiEvent q) { q->ListPos = listPos[i++]; });
    // The end of track has no row of its own and takes the last row's number, so a time past the
    // last listed event still leads to that row.
    if (trk->TrkLastEvent) trk->TrkLastEvent->ListPos = j;
    return out;
}

// The order of the entries is a contract with RequestForTrackListIndex: Master at 0, then the 16
// strips or the tracks from 1 on, and the effect track last.
QStringList TrackListItems(const Song& song, bool german, const TMyTrack* effectTrack,
                           const std::function<QString(int strip)>& stripName, bool namesOnly)
{
    QStringList items;
    items << QStringLiteral("Master");
    if (song.MidiFileFormat == 0) {
        for (int s = 0; s < 16; ++s) {
            const TMidiChannelData& d = song.MidiData[size_t(s)];
            QString item = tr2(german, "K: ", "Ch: ") + QString::number(d.MidiChannel + 1) + ", ";
            // An inactive channel is shown as noteless, and so is an active one when no stripName
            // function was given.
            item += d.Active && stripName ? stripName(s) : tr2(german, "notenlos", "noteless");
            items << item;
        }
    } else {
        for (int t = 1; t < int(song.MidiTrack.size()); ++t) {
            const QString& name = song.MidiTrack[size_t(t)].TrkName;
            if (!namesOnly)
                items << TrackListEntry(song, t, german, stripName);
            else
                items << (name.isEmpty() ? tr2(german, "Spur ", "Track ") + QString::number(t) : name);
        }
    }
    if (effectTrack) items << (effectTrack->TrkName.isEmpty() ? QStringLiteral("Sysexs") : effectTrack->TrkName);
    return items;
}

ListRequest RequestForTrackListIndex(const Song& song, int index, bool hasEffectTrack, int filter)
{
    ListRequest req;
    req.Filter = filter;
    // 17 is Master plus the 16 strips. In other formats Master stands for track 0, so the effect
    // track's index equals the number of tracks.
    const int views = song.MidiFileFormat == 0 ? 17 : int(song.MidiTrack.size());
    if (hasEffectTrack && index == views)
        req.EffectTrack = true;
    else
        req.View = index;
    // The index is not checked here; ListedTrack returns null for a view that does not exist.
    return req;
}

// Finds the row of the first event at or after ms, from the ListPos values of the last listing
// built for that track. The views of a format 0 song share track 0, so the numbers belong to the
// view listed last.
int RowAtTime(const Song& song, const ListRequest& req, TMyTrack* effectTrack, int32_t ms)
{
    // The cast is needed only because ListedTrack takes a non-const song; nothing is written here.
    TMyTrack* trk = ListedTrack(const_cast<Song&>(song), req, effectTrack);
    if (!trk || !trk->TrkFirstEvent) return 1;
    int32_t pos = 0;
    for (PtrMidiEvent e = trk->TrkFirstEvent->NextEvent; e; e = e->NextEvent) {
        pos = e->ListPos;
        if (e->TimePosition >= ms) break;
    }
    // When all events lie before ms, pos is that of the final one. A ListPos of 0 or less becomes
    // row 1.
    return pos > 0 ? pos : 1;
}

}  // namespace vlx
