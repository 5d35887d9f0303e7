/*
 * Changes the listed track in two ways: by putting one new event in front of a row, and by taking
 * out the events of a range of rows. Both turn a row number into an event by walking the track
 * with the listing's own row rule, so row and event agree only while grid, request and song match.
 * An insertion picks channel and tick first, then creates, times and links its events inside one
 * session edit and returns a provisional row for the grid. A deletion collects its events first,
 * moves the channel state off them while they are still linked, and only then removes them and
 * collects the first values again. Results for the window travel back through the outcome structs
 * and the session's flags.
 */
#include "editors/listedit/InsertDelete.h"

#include "core/FirstValues.h"
#include "core/Lang.h"
#include "core/NotePairing.h"
#include "core/NoteNames.h"
#include "core/SongDocument.h"
#include "core/SoundSets.h"
#include "core/TempoMap.h"
#include "editors/listedit/ValueCommits.h"
#include "sysex/SysexBindings.h"

#include <algorithm>
#include <unordered_set>

namespace vlx {
namespace {

// The listed track when the request names one of the song's tracks or views (not the effect track).
TMyTrack* editableTrack(CellEditSession& s)
{
    // A null result makes insertion, question and deletion return without touching the song, so
    // these tests are the common gate for all three.
    if (s.request.EffectTrack || s.request.Filter < 0) return nullptr;
    const int t = s.request.View;
    // Format 0 accepts views 0 to 16; the other formats accept track numbers below
    // NumberOfSourceTracks and no higher than 255.
    if (s.song.MidiFileFormat == 0 ? (t < 0 || t > 16) : (t < 0 || t >= s.song.NumberOfSourceTracks || t > 255))
        return nullptr;
    return ListedTrack(s.song, s.request, nullptr);
}

// The events of the listing, row n at [n - 1].
std::vector<PtrMidiEvent> listedEvents(CellEditSession& s, TMyTrack& trk)
{
    // The first event of the chain is skipped and the loop stops before the last one, so neither
    // ever becomes a row. The filter test has to be the one the grid was built with, or row n
    // would name a different event.
    std::vector<PtrMidiEvent> out;
    if (!trk.TrkFirstEvent) return out;
    PtrMidiEvent q = trk.TrkFirstEvent->NextEvent;
    if (!q || q->isMeta(47)) return out;
    for (; q && q->NextEvent; q = q->NextEvent)
        if (IsListedEvent(s.song, *q, s.request)) out.push_back(q);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// The insert list

std::optional<InsertKind> InsertKindAt(const Song& song, const ListRequest& req, int index)
{
    // The order of this table is the order of the first six entries in the insert list, the same
    // in every view.
    static constexpr InsertKind kChannelKinds[] = {InsertKind::Note,        InsertKind::ProgramChange,
                                                   InsertKind::Controller,  InsertKind::KeyPressure,
                                                   InsertKind::ChannelPressure, InsertKind::PitchBend};
    if (index >= 0 && index < 6) return kChannelKinds[index];
    const bool format0 = song.MidiFileFormat == 0;
    // Index 6 depends on the view. In format 0, view 1 offers a lyric, "Master" and view 10 offer
    // a System Exclusive event, and the other channel views end after six entries.
    if (index == 6) {
        if (format0 && req.View == 1) return InsertKind::Lyric;
        if (format0 && req.View != 0 && req.View != 10) return std::nullopt;
        return InsertKind::Sysex;
    }
    // Index 7 exists for view 0 as a tempo and for the other tracks of a format 1 song as a lyric.
    // A format 0 channel view has no such entry.
    if (index == 7 && (!format0 || req.View == 0)) return req.View == 0 ? InsertKind::Tempo : InsertKind::Lyric;
    return std::nullopt;
}

// Lyric and tempo share FF and therefore the same text. No view offers both, so the text stays
// unambiguous within one list.
uint8_t InsertKindStatus(InsertKind kind)
{
    switch (kind) {
    case InsertKind::Note: return 0x90;
    case InsertKind::ProgramChange: return 0xC0;
    case InsertKind::Controller: return 0xB0;
    case InsertKind::KeyPressure: return 0xA0;
    case InsertKind::ChannelPressure: return 0xD0;
    case InsertKind::PitchBend: return 0xE0;
    case InsertKind::Sysex: return 0xF0;
    case InsertKind::Lyric:
    case InsertKind::Tempo: return 0xFF;
    }
    return 0xFF;
}

// InsertListEvent compares this with the active filter to see whether the new event would be
// hidden.
int FilterOfKind(InsertKind kind)
{
    switch (kind) {
    case InsertKind::Note: return FilterNotes;
    case InsertKind::ProgramChange: return FilterProgramChanges;
    case InsertKind::Controller: return FilterControllers;
    case InsertKind::KeyPressure: return FilterKeyAfterTouch;
    case InsertKind::ChannelPressure: return FilterChannelAfterTouch;
    case InsertKind::PitchBend: return FilterPitchBend;
    case InsertKind::Sysex: return FilterSysex;
    case InsertKind::Lyric:
    case InsertKind::Tempo: return FilterMeta;
    }
    return FilterAll;
}

QStringList InsertListItems(const Song& song, const ListRequest& req, bool german)
{
    QStringList items;
    // Gaps occur only at the end, because a view without index 6 has no index 7 either. The
    // position of a text in the result is thus the index InsertKindAt expects.
    for (int i = 0; i < 8; ++i)
        if (const std::optional<InsertKind> k = InsertKindAt(song, req, i)) items << EventKindText(InsertKindStatus(*k), german);
    return items;
}

ProgramDefaults ProgramChangeDefaults(int code, bool drum)
{
    // Kits and melodic sounds have separate bank lookups. A negative Msb or Lsb passes through
    // unchanged and later yields a switched-off bank select.
    const BankProgram b = drum ? InsertedKitBank(code) : InsertedSoundBank(code);
    return {b.Msb, b.Lsb, b.Program};
}

// ---------------------------------------------------------------------------
// Insertion

namespace {

// R is the event of the wanted row, null if the row does not exist. An earlier note 120 still
// sounds when LastC8On is set and LastC8Off is null.
struct InsertionPoint {
    PtrMidiEvent R = nullptr;
    PtrMidiEvent LastC8On = nullptr;   // a note 120 of the channel still sounding before R
    PtrMidiEvent LastC8Off = nullptr;
};

InsertionPoint findInsertionEvent(CellEditSession& s, TMyTrack& trk, int c, int row)
{
    InsertionPoint out;
    if (!trk.TrkFirstEvent) return out;
    PtrMidiEvent q = trk.TrkFirstEvent->NextEvent;
    if (!q) return out;
    // An empty listing has no row to count to, so the event after the head serves as the place,
    // even if it is the end of the track. This makes an insertion into an empty view possible.
    if (s.eventCounter == 0) {
        out.R = q;
        return out;
    }
    if (q->isMeta(47)) return out;
    const bool format0 = s.song.MidiFileFormat == 0;
    int count = 0;
    for (; q && q->NextEvent; q = q->NextEvent) {
        if (format0 && !InFormat0View(*q, s.request.View)) continue;
        // notes of the channel count here even where the filter hides them
        if (q->Command == 0x80 + c && q->Value[0] == 120) out.LastC8Off = q;
        // Each new note-on of key 120 clears the remembered note-off, so the pair describes the
        // latest such note only.
        if (q->Command == 0x90 + c && q->Value[0] == 120 && q->DLength > 0) {
            out.LastC8On = q;
            out.LastC8Off = nullptr;
        }
        if (!IsListedEvent(s.song, *q, s.request)) continue;
        if (++count == row) {
            out.R = q;
            break;
        }
    }
    // When the row itself is that note 120, it starts after the insertion point and must not be
    // shortened.
    if (out.R && out.R == out.LastC8On) out.LastC8On = nullptr;
    return out;
}

// The track index of a track that plays several channels.
constexpr int kSeveralChannels = 16;

// A row of the listing that stands for a channel message: an event switched
// on that is no note-off.
bool isChannelRow(const TypMidiEvent& e)
{
    const int kind = e.Command & 0xF0;
    // A data length of 0 marks a switched-off event, and a note-on with velocity 0 counts as a
    // note-off; neither may decide the channel of a new event.
    return e.DType == 1 && e.Command >= 0x80 && e.Command <= 0xEF && e.DLength > 0 && kind != 0x80 &&
           !(kind == 0x90 && e.Value[1] == 0);
}

// The channel a new event takes in a track of several channels: that of the
// selected row's event; for a row without one (a meta or System Exclusive
// event, an empty view), that of the nearest channel event above it, else
// of the track's first one. The track's own index when it has none.
int channelAtRow(CellEditSession& s, TMyTrack& trk, int row)
{
    // Only R is used here, so the channel 0 passed for the tracking of note 120 has no influence.
    const PtrMidiEvent R = findInsertionEvent(s, trk, 0, row).R;
    // The walk starts at R itself and ignores the filter, so a hidden channel event above the row
    // can supply the channel.
    for (PtrMidiEvent e = R; e; e = e->PrevEvent)
        if (isChannelRow(*e)) return e->channel();
    for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent)
        if (isChannelRow(*e)) return e->channel();
    return trk.TrkMidiIndex;
}

// Links a new event after every event of its tick, before the track's end.
void linkNewEvent(TMyTrack& trk, PtrMidiEvent e)
{
    // If RelinkEvent reports no success, the event goes directly in front of the track's last
    // event.
    if (!RelinkEvent(trk, e)) InsertEventBefore(trk, trk.TrkLastEvent, e);
}

// What the grid shows for a new event until the list is rebuilt: columns 0-2
// of the row it is put in front of, the channel ("-" for System Exclusive
// and meta events), the kind's text and the start values of that kind. A
// program change shows no values yet: its bank pair depends on the output.
ListRow provisionalRow(CellEditSession& s, InsertKind kind, int row, int c, bool drumEditor, int32_t noteLength)
{
    ListRow r;
    // A row outside the grid leaves the first three columns empty.
    if (row >= 1 && row < s.rowCount())
        for (int k = 0; k < 3; ++k) r[size_t(k)] = s.cell(row, k);
    const bool channelEvent = kind != InsertKind::Sysex && kind != InsertKind::Lyric && kind != InsertKind::Tempo;
    // View 0 inserts on channel index 0, hence the fixed "1".
    r[3] = !channelEvent ? QStringLiteral("-")
           : s.request.View == 0 ? QStringLiteral("1")
                                 : QString::number(s.song.MidiData[size_t(c)].MidiChannel + 1);
    r[4] = EventKindText(InsertKindStatus(kind), s.german);
    auto values = [&r](const QString& v1, const QString& expl, const QString& v2) {
        r[5] = v1;
        r[6] = expl;
        r[7] = v2;
    };
    // These texts repeat the start values InsertListEvent gives the real events. A start value
    // changed in one place must change in the other, or the row would alter when the list is
    // rebuilt.
    switch (kind) {
    case InsertKind::Note:
        values(drumEditor ? QStringLiteral("120 ") + s.song.MidiData[size_t(c)].DrumArray[120].Name
                          : NoteName(120, s.useGermanChords),
               QString::number(noteLength), QStringLiteral("100"));
        break;
    case InsertKind::ProgramChange: break;
    case InsertKind::Controller: values(QStringLiteral("7"), ControllerName(7), QStringLiteral("100")); break;
    case InsertKind::KeyPressure: values({}, {}, QStringLiteral("100")); break;
    case InsertKind::ChannelPressure: values({}, QStringLiteral("0"), {}); break;
    case InsertKind::PitchBend: values({}, QStringLiteral("0"), {}); break;
    case InsertKind::Sysex: values(QStringLiteral("F0"), QStringLiteral("GM System On"), QStringLiteral("7E 7F 09 01 F7")); break;
    case InsertKind::Lyric: values(QStringLiteral("5"), QStringLiteral("Lyrics"), QStringLiteral("**** ")); break;
    case InsertKind::Tempo: values(QStringLiteral("81"), QStringLiteral("Tempo"), QStringLiteral("120")); break;
    }
    return r;
}

}  // namespace

InsertOutcome InsertListEvent(CellEditSession& s, InsertKind kind, int row, const std::array<int, 16>& soundSetCodes,
                              const std::array<int, 3>& drumChannels)
{
    InsertOutcome out;
    Song& song = s.song;
    TMyTrack* trk = editableTrack(s);
    if (!trk) return out;
    const int view = s.request.View;
    int c = 0;
    // Channel indexes count from 0, so view 10 gives index 9. View 0 keeps index 0 in either
    // format.
    if (song.MidiFileFormat == 0) {
        c = view > 0 ? view - 1 : 0;
    } else if (view > 0) {
        // A track without a channel of its own takes the channel of its first channel event.
        c = trk->TrkMidiIndex;
        if (c == kSeveralChannels) c = channelAtRow(s, *trk, row);
        for (PtrMidiEvent e = trk->TrkFirstEvent; c < 0 && e; e = e->NextEvent)
            if (e->Command >= 0x80 && e->Command <= 0xEF) c = e->channel();
        // The index addresses arrays of sixteen channels below. A track without any channel event
        // still has -1 here and gets channel index 0.
        c = std::clamp(c, 0, 15);
    }
    const InsertionPoint at = findInsertionEvent(s, *trk, c, row);
    // Leaving here happens before the edit starts, so a row without an event changes nothing in
    // the song.
    if (!at.R) {
        out.Error = tr2(s.german, "Fehler beim Finden von Midi-Event zum Einfügen.", "Error finding midi event for Insert");
        return out;
    }
    PtrMidiEvent R = at.R;
    int32_t pos = R->Position;
    // The new event moves back by half the gap to the previous event, at most 2 ticks. With R at
    // 480, a previous event at 470 gives 478, one at 477 gives 479, and one at 479 leaves 480.
    if (pos >= 2 && R->PrevEvent) pos -= std::min<int32_t>((R->Position - R->PrevEvent->Position) / 2, 2);
    // a program change leaves room for its bank select pair before it
    if (kind == InsertKind::ProgramChange && pos < 6) pos = 6;
    const bool drumEditor = std::find(drumChannels.begin(), drumChannels.end(), c) != drumChannels.end();
    // Read before the edit, because the channel setup at its end asks about the state before the
    // insertion.
    const bool wasEmpty = s.eventCounter == 0;
    // The new event must lie before the track's last event: with the end at 1920, a position of
    // 1920 becomes 1919.
    const int32_t end = trk->TrkLastEvent ? trk->TrkLastEvent->Position : song.MaxSongPosition;
    if (pos >= end) pos = std::max(0, end - 1);
    const int32_t noteLength = song.MidiData[size_t(c)].DrumPart != 0 ? 10 : song.SourceTimeBase;

    try {
        s.edit(true, [&] {
            // The time has to be computed before the code below compares TimePosition with the
            // player's time. Every event of one insertion, note-offs and bank selects included,
            // points at the same row until the list is rebuilt.
            auto place = [&](PtrMidiEvent e) {
                UpdateEventTimePosition(song, *e);
                linkNewEvent(*trk, e);
                e->ListPos = row;
            };
            PtrMidiEvent n = nullptr;
            switch (kind) {
            case InsertKind::Note: {
                // Key 120 as it plays now, whatever the song transposition.
                const NoteKey key = s.noteKey(c, 120);
                auto noteEvent = [&key](uint8_t status, uint8_t velocity, int32_t tick) {
                    PtrMidiEvent e = NewChannelEvent(status, key.Played, velocity, tick);
                    SetNoteKey(*e, nullptr, key);
                    return e;
                };
                n = noteEvent(uint8_t(0x90 + c), 100, pos);
                place(n);
                // The earlier note has no note-off before the row, so it gets one 2 ticks before
                // the new note, but never before its own start. With the new note at 478, a note
                // from 400 ends at 476 and one from 477 ends at 477.
                if (at.LastC8On && !at.LastC8Off) {
                    // The earlier note 120 ends just before the new one, whose end is now the earlier note's.
                    place(noteEvent(uint8_t(0x80 + c), 17, std::max(at.LastC8On->Position, pos - 2)));
                    s.defer(tr2(s.german,
                                "Es befindet sich bereits eine Note \"C8\" in diesem Bereich!\nDaher wurde diese  Note entsprechend gekürzt",
                                "There is already a note \"C8\" at a near previous position!\nTherefor this note is shortened"));
                } else {
                    // The end is cut to stay inside the track: start 1900, length 120 and track
                    // end 1920 give 1919 instead of 2020.
                    place(noteEvent(uint8_t(0x80 + c), 17, std::min(pos + noteLength, end - 1)));
                }
                // The editors and tools find a note's end only through the
                // pairing links: pair the track again, so every later command
                // takes the new note (and a shortened earlier one) whole.
                SetNoteOnOffPointers(trk->TrkFirstEvent);
                s.notesChanged = true;
                break;
            }
            case InsertKind::ProgramChange: {
                const ProgramDefaults d = ProgramChangeDefaults(soundSetCodes[size_t(c)], drumEditor);
                n = NewChannelEvent(uint8_t(0xC0 + c), uint8_t(d.Program), 0, pos);
                place(n);
                TMidiChannelData& ch = song.MidiData[size_t(c)];
                // Without a first program on the channel, the new one becomes both first and
                // current. Otherwise it becomes current only if it lies before the player's time
                // and after the present current event.
                if (!song.FirstPatches[size_t(c)]) {
                    song.FirstPatches[size_t(c)] = n;
                    ch.PatchEvent = n;
                    ch.Patch = int8_t(d.Program);
                } else if (n->TimePosition < s.playerTimePosition && (!ch.PatchEvent || n->Position > ch.PatchEvent->Position)) {
                    ch.PatchEvent = n;
                    ch.Patch = int8_t(d.Program);
                }
                // A bank select takes effect with the program change that follows it, so
                // controller 0 goes 4 ticks and controller 32 goes 2 ticks ahead: for a program at
                // 100 they sit at 96 and 98.
                for (const auto& [number, value, offset] : {std::tuple{0, d.Msb, 4}, std::tuple{32, d.Lsb, 2}}) {
                    PtrMidiEvent b = NewChannelEvent(uint8_t(0xB0 + c), uint8_t(number), uint8_t(std::max(value, 0)), pos - offset);
                    if (value < 0) b->DLength = 0;  // switched off: kept as a template
                    place(b);
                    // These are references, so the assignments below write into the song. The rule
                    // for first and current events is the same as for the program.
                    PtrMidiEvent& first = song.FirstControllers[size_t(c)][size_t(number)];
                    TCtrlEntry& entry = ch.CtrlArray[size_t(number)];
                    if (!first) {
                        first = b;
                        entry.CtrlEvent = b;
                        entry.CtrlValue = b->Value[1];
                    } else if (b->TimePosition < s.playerTimePosition && (!entry.CtrlEvent || b->Position > entry.CtrlEvent->Position)) {
                        entry.CtrlEvent = b;
                        entry.CtrlValue = b->Value[1];
                    }
                }
                // The player has already passed this place, so the channel's state has to be sent
                // again for the change to be heard.
                if (R->TimePosition < s.playerTimePosition) s.replayWanted = true;
                break;
            }
            case InsertKind::Controller: {
                n = NewChannelEvent(uint8_t(0xB0 + c), 7, 100, pos);
                place(n);
                PtrMidiEvent& first = song.FirstControllers[size_t(c)][7];
                TCtrlEntry& entry = song.MidiData[size_t(c)].CtrlArray[7];
                if (!first) {
                    first = n;
                    entry.CtrlEvent = n;
                    entry.CtrlValue = 100;
                    // The mixer is told only when this is the channel's first controller 7; a
                    // later one changes the stored current value at most.
                    if (s.setMixerControl) s.setMixerControl(c, 7, 100, true);
                } else if (n->TimePosition < s.playerTimePosition && (!entry.CtrlEvent || n->Position > entry.CtrlEvent->Position)) {
                    entry.CtrlEvent = n;
                    entry.CtrlValue = 100;
                }
                if (R->TimePosition < s.playerTimePosition) s.replayWanted = true;
                break;
            }
            case InsertKind::KeyPressure: place(NewChannelEvent(uint8_t(0xA0 + c), 120, 100, pos)); break;
            case InsertKind::ChannelPressure: place(NewChannelEvent(uint8_t(0xD0 + c), 0, 0, pos)); break;
            // Low byte 0 and high byte 64 make 64 * 128 + 0 = 8192, the centre of the bend range,
            // which the row shows as 0.
            case InsertKind::PitchBend: place(NewChannelEvent(uint8_t(0xE0 + c), 0, 64, pos)); break;
            case InsertKind::Sysex: place(NewSysexEvent(QByteArray::fromHex("7e7f0901f7"), pos)); break;
            case InsertKind::Lyric:
                place(NewMetaEvent(5, QByteArray("**** "), pos));
                s.lyricsChanged = true;
                break;
            case InsertKind::Tempo:
                // Hex 07A120 is 500000 microseconds per quarter note, and 60000000 / 500000 gives
                // the 120 shown in the row. The time map is followed afterwards, once the event is
                // linked.
                place(NewMetaEvent(81, QByteArray::fromHex("07a120"), pos));
                s.followTimeMap();
                break;
            }
            // The first event of an empty view switches its channel on and gives it an active note
            // count of at least 1.
            if (wasEmpty) {
                song.MidiData[size_t(c)].Active = true;
                song.MidiData[size_t(c)].ActiveNotes = std::max(song.MidiData[size_t(c)].ActiveNotes, 1);
            }
        });
    } catch (const EMidiError&) {
        // On this path Inserted stays false, and neither the trace position nor the refresh wish
        // is set.
        out.Error = tr2(s.german, "Fehler bei der Speicherzuweisung für neues Midi-Event", "Error allocating memory for new midi event");
        return out;
    }
    out.Inserted = true;
    out.Row = provisionalRow(s, kind, row, c, drumEditor, noteLength);
    // Only a specific filter can hide the event: a tempo inserted under FilterNotes asks for a
    // reset, while FilterAll never does.
    out.ResetFilter = s.request.Filter > 0 && s.request.Filter != FilterOfKind(kind);
    if (row >= 1 && row < s.rowCount()) s.tracePosition = s.cell(row, 1);
    s.refreshWanted = true;
    return out;
}

// ---------------------------------------------------------------------------
// Deletion

bool IsBoundEffectSysex(const SysexBindings& b, PtrMidiEvent e)
{
    // Without this test a null event would match any binding that is itself null.
    if (!e) return false;
    for (PtrMidiEvent p : {b.RolandDelayTimeSysexEvent, b.RolandDelayFeedbackSysexEvent, b.RolandInsFxTypeSysex,
                           b.RolandInsFxOnSysex, b.RolandInsFxSendReverb, b.RolandInsFxSendChorus, b.RolandInsFxSendDelay,
                           b.RolandInsFxSendEqOn})
        if (p == e) return true;
    return std::find(b.RolandInsFxParameter.begin(), b.RolandInsFxParameter.end(), e) != b.RolandInsFxParameter.end();
}

// Works on the grid's cell texts and changes nothing in the song. An empty result means there is
// nothing to ask, and a filled refusal tells a protected row from an empty selection.
QString DeleteQuestion(CellEditSession& s, int top, int bottom, QString* refusal)
{
    TMyTrack* trk = editableTrack(s);
    if (!trk || top < 1 || bottom < top) return {};
    const std::vector<PtrMidiEvent> events = listedEvents(s, *trk);
    if (events.empty() || top > int(events.size()) || top >= s.rowCount()) return {};
    const bool de = s.german;
    const QChar q('"');
    if (bottom > top) {
        // A selection may reach past the last event: with 12 events, rows 10 to 20 are announced
        // as ending at row 12.
        const int last = std::min<int>(bottom, int(events.size()));
        return de ? "Sollen die selektierten Events von " + QString(q) + s.cell(top, 1) + q + " bis " + q + s.cell(last, 1) + q +
                        " gelöscht werden?"
                  : "Delete all selected events from " + QString(q) + s.cell(top, 1) + q + " to " + q + s.cell(last, 1) + q + " ?";
    }
    const PtrMidiEvent e = events[size_t(top - 1)];
    // The columns mean different things by kind: the explanation cell holds a note's length but
    // the value of a channel pressure or pitch bend. Each case below therefore places the cells
    // differently.
    const QString pos = s.cell(top, 1), chn = s.cell(top, 3).trimmed(), type = s.cell(top, 4), v1 = s.cell(top, 5),
                  expl = s.cell(top, 6), v2 = s.cell(top, 7);
    auto quoted = [q](const QString& t) { return QString(q) + t + q; };
    const QString onChannelAt = de ? "auf Midi-Kanal " + quoted(chn) + ", bei Position " + quoted(pos) + " gelöscht werden?"
                                   : "on midi channel " + quoted(chn) + ", at position " + quoted(pos) + " ?";
    const QString at = de ? "bei Position " + quoted(pos) + " gelöscht werden?" : "at position " + quoted(pos) + " ?";
    const QString start = de ? "Soll " : "Delete the ";
    switch (e->kind()) {
    case 0x90:
        return start + quoted(type + " " + v1) + (de ? " mit Länge " : " with length ") + quoted(expl) +
               (de ? ", Anschlagsdynamik " : ", velocity ") + quoted(v2) + ",\n" + onChannelAt;
    case 0xB0:
        return start + quoted(type + " " + v1) + " (" + expl + ")," + (de ? " mit dem Wert " : " with value ") + quoted(v2) +
               ",\n" + onChannelAt;
    case 0xC0:
        return start + quoted(type) + (de ? " mit dem Wert " : " with value ") + quoted(v1) + " = " + q + v2 + " " + expl + q +
               ",\n" + (de ? onChannelAt : "on midi channel " + quoted(chn) + ", at position " + quoted(pos) + " be deleted?");
    case 0xA0:
        return start + quoted(type) + (de ? " für Note " : " for note ") + quoted(v1) +
               (de ? ", mit der Anschlagsdynamik " : ", with velocity ") + quoted(v2) + ",\n" + at;
    case 0xD0:
        return start + quoted(type) + (de ? " mit dem Wert " : " with value ") + quoted(expl) + ", " +
               (de ? "auf Midi-Kanal " : "on midi channel ") + quoted(chn) + ",\n" + at;
    case 0xE0:
        return start + quoted(type) + (de ? " mit dem Wert " : " with value ") + quoted(expl) + ",\n" + onChannelAt;
    default: break;
    }
    if (e->Command == 0xF0 || e->Command == 0xF7) {
        // Protection is tested here for a single row only. A block has returned its question
        // above, and DeleteListRows leaves out its protected events.
        if (s.isProtected && s.isProtected(e)) {
            if (refusal) *refusal = tr2(de, "Diesen Sysex dürfen Sie nicht löschen!", "This sysex is not to be deleted!");
            return {};
        }
        return start + quoted(type) + " (" + expl + ")," + (de ? QString(" mit dem Wert ") : QString(q) + ", with value ") +
               quoted(v2) + ",\n" + at;
    }
    // Events no case above has handled, such as meta events, get this general wording.
    return start + quoted(type + " " + v1) + " (" + expl + ")," + (de ? " mit dem Wert " : " with value ") + quoted(v2) + ",\n" + at;
}

DeleteOutcome DeleteListRows(CellEditSession& s, SongDocument& doc, int top, int bottom,
                             const std::function<bool(PtrMidiEvent)>& isProtectedIn)
{
    DeleteOutcome out;
    TMyTrack* trk = editableTrack(s);
    if (!trk || top < 1 || bottom < top) return out;
    // A predicate passed by the caller replaces the session's own; the two are not combined.
    const std::function<bool(PtrMidiEvent)>& isProtected = isProtectedIn ? isProtectedIn : s.isProtected;
    const bool block = bottom > top;
    const std::vector<PtrMidiEvent> listed = listedEvents(s, *trk);
    std::vector<PtrMidiEvent> victims;
    // The events are gathered before anything is removed, so the row numbers stay valid for the
    // whole range.
    for (int r = top; r <= bottom && r <= int(listed.size()); ++r) {
        const PtrMidiEvent e = listed[size_t(r - 1)];
        if (isProtected && isProtected(e)) continue;
        if (block && (e->isMeta(33) || e->isMeta(47))) continue;
        victims.push_back(e);
        // A note-off is never a row of its own, so it has to be added here or it would stay behind
        // without its note.
        if (e->kind() == 0x90)
            if (PtrMidiEvent off = FindNoteOff(e)) victims.push_back(off);
    }
    // With nothing left to delete, the function returns before an edit is opened.
    if (victims.empty()) return out;
    // Replacement searches consult this set, so a first event is never handed on to one that is
    // about to go as well.
    const std::unordered_set<PtrMidiEvent> gone(victims.begin(), victims.end());
    Song& song = s.song;
    const int track = s.shownTrackIndex();

    // The next event of the channel's kind in the shown track that stays.
    auto nextStaying = [&](PtrMidiEvent from, uint8_t status, int number) {
        // The search looks forward from the deleted event and leaves out the track's last event. A
        // negative number accepts any first data byte.
        for (PtrMidiEvent q = from->NextEvent; q && q->NextEvent; q = q->NextEvent)
            if (!gone.count(q) && q->Command == status && (number < 0 || q->Value[0] == number)) return q;
        return PtrMidiEvent(nullptr);
    };

    SongEdit edit(doc, SongEdit::ListSurgery, {track});
    // This pass reads the victims and their NextEvent links, so it must finish before DeleteEvents
    // runs.
    for (PtrMidiEvent e : victims) {
        const int ch = e->channel();
        if (e->kind() == 0x90) {
            out.NotesDeleted = true;
        } else if (e->kind() == 0xB0) {
            const int cc = e->Value[0];
            TCtrlEntry& entry = song.MidiData[size_t(ch)].CtrlArray[size_t(cc)];
            // Bank selects are left out here. For other covered controllers, only the loss of the
            // channel's current event calls for a new state.
            if (cc != 0 && cc != 32 && IsCoveredController(cc) && entry.CtrlEvent == e) {
                PtrMidiEvent& first = song.FirstControllers[size_t(ch)][size_t(cc)];
                if (first == e) {
                    first = nextStaying(e, e->Command, cc);
                    // No such controller is left in the track, so the entry is marked as unset
                    // with 255 and the mixer goes to a default. For controller 94 that is 64 in a
                    // block and 0 for a single row.
                    if (!first) {
                        entry.CtrlEvent = nullptr;
                        entry.CtrlValue = 255;
                        int value = MixerDefaultValue(cc);
                        if (cc == 94) value = block ? 64 : 0;
                        // Controller 7 is passed on for every channel, the other controllers only
                        // for the active one. A negative default is not sent at all.
                        const bool shown = cc == 7 || ch == s.activeMidiIndex;
                        if (value >= 0 && shown && s.setMixerControl) s.setMixerControl(ch, cc, value, false);
                        if (cc != 7 && s.refreshOverview) s.refreshOverview(cc);
                    }
                }
                s.replayWanted = true;
            }
        } else if (e->kind() == 0xC0) {
            TMidiChannelData& d = song.MidiData[size_t(ch)];
            // The current program becomes unknown (-1), and the first program moves on to the next
            // one that stays, or to null.
            if (d.PatchEvent == e) {
                d.Patch = -1;
                d.PatchEvent = nullptr;
                if (song.FirstPatches[size_t(ch)] == e) song.FirstPatches[size_t(ch)] = nextStaying(e, e->Command, -1);
            }
            s.replayWanted = true;
        } else if (e->Command == 0xFF) {
            if (e->MType == 5) s.lyricsChanged = true;
            if (e->MType == 81 || e->MType == 88) out.TempoChanged = true;
            if (e->MType == 127) {
                song.XF_ChordsArrayElements = std::max(0, song.XF_ChordsArrayElements - 1);
                s.lyricsChanged = true;
            }
            // The key signature entry points at the event and has to go before the event does.
            // Elements is kept equal to the array's size.
            if (e->MType == 89 && track < int(song.KeySignArray.size())) {
                TKeySignArray& keys = song.KeySignArray[size_t(track)];
                const auto it = std::find_if(keys.ValArray.begin(), keys.ValArray.end(),
                                             [e](const TKeySigns& k) { return k.MidiEvent == e; });
                if (it != keys.ValArray.end()) {
                    keys.ValArray.erase(it);
                    keys.Elements = int32_t(keys.ValArray.size());
                }
            }
        }
    }
    DeleteEvents(doc, track, victims);
    // Counts events, not rows: one note with its note-off gives 2.
    out.Deleted = int(victims.size());
    // The time map can be followed only now, when the deleted tempo and time signature events are
    // out of the track.
    if (out.TempoChanged) s.followTimeMap();
    // Collects the channels' first values again from the events that remain, so it has to come
    // after the deletion.
    RecollectFirstValues(song);
    ReadFirstValues(song);
    s.notesChanged |= out.NotesDeleted;
    // The grid has not been rebuilt yet, so this is still the position text of the first deleted
    // row.
    if (top < s.rowCount()) s.tracePosition = s.cell(top, 1);
    s.refreshWanted = true;
    return out;
}

}  // namespace vlx
