#include "core/SongChecks.h"

#include "core/EventRemoval.h"
#include "core/FileSave.h"
#include "core/Lang.h"
#include "core/NoteNames.h"
#include "core/NotePairing.h"
#include "core/SongTime.h"
#include "core/TempoMap.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <climits>
#include <limits>

namespace vlx {

const char* const kDefaultSupportAddress = "support@velmora.example";

namespace {

const QString CR = QStringLiteral("\r");
const QChar Q = QLatin1Char('"');

bool isNoteOff(const TypMidiEvent* e) { return e->Command < 0xF0 && (e->Command & 0xF0) == 0x80 && e->Value[0] < 128; }
bool isNoteOn(const TypMidiEvent* e) { return e->Command < 0xF0 && (e->Command & 0xF0) == 0x90 && e->Value[0] < 128; }
int cellOf(const TypMidiEvent* e) { return (e->Command & 0x0F) * 128 + e->Value[0]; }
// A note by its channel, the key it plays and its key as loaded: two notes
// that only the song transposition puts on one key (a bass doubled in
// octaves, whose lower note is raised) are two notes, not a double.
uint32_t noteCellOf(const TypMidiEvent* e) { return uint32_t(cellOf(e)) << 8 | e->ValueOrg[0]; }

QString ticksText(const Song& song, const CheckContext& ctx, int32_t tick)
{
    if (ctx.TicksToStr) return ctx.TicksToStr(tick);
    const QString text = SongPositionToMTC(song, tick);
    return text.isEmpty() ? QString::number(tick) : text;
}

void writeNoteReport(const Song& song, const CheckContext& ctx, const QString& message)
{
    if (ctx.DataPath.isEmpty()) return;
    // A report that cannot be written is not shown.
    SaveFileBytes(QDir(ctx.DataPath).filePath(QStringLiteral("_NoteOnOff.txt")),
                  (song.MidiFileName + QStringLiteral("\r\n\r\n") + message + QStringLiteral("\r\n")).toUtf8());
}

bool ask(const CheckContext& ctx, const QString& question) { return ctx.AskYesNo ? ctx.AskYesNo(question) : true; }
void show(const CheckContext& ctx, const QString& message)
{
    if (ctx.ShowMessage) ctx.ShowMessage(message);
}
void disable(const CheckContext& ctx, RangeToolSwitch what)
{
    if (ctx.DisableRangeTools) ctx.DisableRangeTools(what);
}

// The request closing every message of the load check.
QString sendRequest(const CheckContext& ctx)
{
    return tr2(ctx.GermanLanguage,
               QStringLiteral("Bitte schicken Sie dieses Midifiles an ") + Q + ctx.SupportAddress + Q +
                   QStringLiteral(" mit einer kurzen Beschreibung"),
               QStringLiteral("Please send this midifile to ") + Q + ctx.SupportAddress + Q +
                   QStringLiteral(" stating Pointer-Error."));
}

}  // namespace

bool CheckForNoteOnsNoteOffs(const Song& song, const CheckContext& ctx, QString& MessageToReturn)
{
    MessageToReturn.clear();
    bool result = true;
    struct Pair {
        int32_t balance = 0;
        int32_t tick = 0;
    };
    std::array<Pair, 16 * 128> pairs;
    const int n = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    for (int t = 0; t < n && result; ++t) {
        const TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (trk.TrkIgnore) continue;
        pairs.fill(Pair{});
        for (PtrMidiEvent e = trk.TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) {
            if (isNoteOff(e)) {
                Pair& p = pairs[size_t(cellOf(e))];
                if (--p.balance < 0) p.tick = e->Position;
            } else if (isNoteOn(e)) {
                Pair& p = pairs[size_t(cellOf(e))];
                ++p.balance;
                p.tick = e->Position;
            }
        }
        QString offList, onList;
        int offs = 0, ons = 0;
        for (int cell = 0; cell < 16 * 128; ++cell) {
            const Pair& p = pairs[size_t(cell)];
            if (p.balance == 0) continue;
            const int c = cell / 128, key = cell % 128;
            const QString line = QStringLiteral("\r\nCh.") + QStringLiteral("%1").arg(c + 1, 2, 10, QLatin1Char('0')) +
                                 QStringLiteral(", Pos. ") + ticksText(song, ctx, p.tick) + QStringLiteral(", Note ") +
                                 NoteName(key, false) + QStringLiteral("(") + QString::number(key) + QStringLiteral(")");
            if (p.balance < 0) {
                offList += line;
                ++offs;
            } else {
                onList += line;
                ++ons;
            }
        }
        if (offs > 0) {
            MessageToReturn = tr2(ctx.GermanLanguage,
                                  QStringLiteral("Es wurden %1 Note-Offs ohne Note-Ons gefunden,").arg(offs),
                                  QStringLiteral("Found %1 Note-Offs without Note-Ons,").arg(offs)) +
                              offList;
            result = false;
        } else if (ons > 0) {
            MessageToReturn = tr2(ctx.GermanLanguage,
                                  QStringLiteral("Es wurden %1 Note-Ons ohne Note-Offs gefunden,").arg(ons),
                                  QStringLiteral("Found %1 Note-Ons without Note-Offs,").arg(ons)) +
                              onList;
            result = false;
        }
    }
    if (!MessageToReturn.isEmpty()) writeNoteReport(song, ctx, MessageToReturn);
    return result;
}

// Moves the song's end later, with everything that stands at it: every
// track's end of track, the closing entries of the tempo and meter lists (one
// tick after the end) and the count-in values that mean "no note before the
// end". Left behind, a closing entry would start a zone inside the song.
void MoveSongEnd(Song& song, int32_t newEnd)
{
    const int32_t old = song.MaxSongPosition;
    song.MaxSongPosition = newEnd;
    for (TMyTrack& t : song.MidiTrack)
        if (t.TrkLastEvent && t.TrkLastEvent->isMeta(0x2F))
            t.TrkLastEvent->Position = newEnd;
    for (TTempo& t : song.SourceTempo)
        if (t.SongPosition == old + 1) t.SongPosition = newEnd + 1;
    for (TTimeSign& m : song.TimeSignature)
        if (m.SongPosition == old + 1) m.SongPosition = newEnd + 1;
    for (TCountInRec& r : song.CountInArray)
        for (int32_t* tick : {&r.FirstNotePos, &r.FirstClickPos, &r.SecondClickPos})
            if (*tick == old) *tick = newEnd;
    if (song.TickPositionOfFirstNote == old) song.TickPositionOfFirstNote = newEnd;
}

void MakeRoomBehind(Song& s, int32_t tick)
{
    const int64_t end = SongEndBehind(tick);
    if (end <= s.MaxSongPosition) return;
    MoveSongEnd(s, int32_t(std::min<int64_t>(end, INT32_MAX)));
    if (s.TimeZone) RebuildTimeMap(s);
}

namespace {

// The first note-on after `on` of its channel and key that starts no later
// than `until`; nullptr when there is none before `last`.
PtrMidiEvent nextStrike(PtrMidiEvent on, int64_t until, PtrMidiEvent last)
{
    for (PtrMidiEvent f = on->NextEvent; f && f != last && f->Position <= until; f = f->NextEvent)
        if (isNoteOn(f) && cellOf(f) == cellOf(on)) return f;
    return nullptr;
}

}  // namespace

void CheckForZeroLength(Song& song, int32_t MinNoteLength, bool KeepShort)
{
    const int n = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    for (int t = 0; t < n; ++t) {
        TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (trk.TrkIgnore || !trk.TrkFirstEvent) continue;
        // The links this repair follows are made here: a loaded song has
        // none until its notes are paired.
        SetNoteOnOffPointers(trk.TrkFirstEvent);
        const PtrMidiEvent last = trk.TrkLastEvent;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e && e != last;) {
            const PtrMidiEvent next = e->NextEvent;
            const PtrMidiEvent on = isNoteOff(e) ? e->NoteOnEvent : nullptr;
            if (on && int64_t(e->Position) - on->Position < MinNoteLength) {
                int64_t full = int64_t(on->Position) + MinNoteLength;
                // The next strike of the same key keeps its whole length: the
                // short note ends at most where it begins, and before it.
                const PtrMidiEvent strike = nextStrike(on, full, last);
                if (strike) full = strike->Position;
                // A short song that must stay short: were its end to move
                // behind the note, the saved song would read back as a long
                // one, whose load moves the program changes at its start that
                // this load left in place. The note ends at most 10 ticks
                // before the song's end, where a last event leaves it.
                if (KeepShort && song.MaxSongPosition <= kShortestSongEnd && SongEndBehind(full) > kShortestSongEnd)
                    full = std::min<int64_t>(full, kShortestSongEnd - 10);
                // The song's end stays as far behind the note's new end as
                // the reader puts it behind a last event, so that the saved
                // song reads back with the same end: it moves only where that
                // lies beyond the end so far.
                const int64_t end = SongEndBehind(full);
                if (end > song.MaxSongPosition && end <= std::numeric_limits<int32_t>::max() - 16)
                    MoveSongEnd(song, int32_t(end));
                // Never beyond the end of track, which stays last.
                const int64_t wanted = std::min<int64_t>(full, last->Position);
                if (wanted > e->Position) {
                    e->Position = int32_t(wanted);
                    if (e->NextEvent && e->NextEvent->Position < e->Position) {
                        PtrMidiEvent f = e->NextEvent;
                        while (f && f != strike && f->Position <= e->Position) f = f->NextEvent;
                        DetachEvent(trk, e);
                        InsertEventBefore(trk, f ? f : last, e);
                    }
                }
            }
            e = next;
        }
    }
}

void RemoveNoteOverlaps(Song& song, const CheckContext& ctx, const ReferenceVisit& references)
{
    const bool de = ctx.GermanLanguage;
    struct Cell {
        PtrMidiEvent on = nullptr;
        bool sounding = false;
    };
    std::unordered_map<uint32_t, Cell> cells;
    const int n = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    bool endRun = false;
    for (int t = 0; t < n && !endRun; ++t) {
        TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (trk.TrkIgnore || !trk.TrkFirstEvent) continue;
        bool touched = false;
        for (;;) {
            cells.clear();
            bool doubleOff = false;
            bool again = false;
            for (PtrMidiEvent e = trk.TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) {
                if (isNoteOff(e)) {
                    Cell& cell = cells[noteCellOf(e)];
                    if (cell.sounding) {
                        cell = Cell{};
                        continue;
                    }
                    doubleOff = true;
                    disable(ctx, RangeToolSwitch::AllRangeTools);
                    const int c = e->Command & 0x0F;
                    const QString question =
                        tr2(de,
                            QStringLiteral("Doppelte Note-Off entdeckt: Spur ") + QString::number(t) +
                                QStringLiteral(", Midikanal ") + QString::number(c + 1) + CR + QStringLiteral("Note ") +
                                QString::number(e->Value[0]) + QStringLiteral(" / ") + NoteName(e->Value[0], false) +
                                QStringLiteral(", mit Wert ") + QString::number(e->Value[1]) +
                                QStringLiteral(", bei Position ") + QString::number(e->Position) + QStringLiteral(", Time ") +
                                QString::number(e->TimePosition) + CR + QStringLiteral("Die Funktionen ") + Q +
                                QStringLiteral("Bereich kopieren") + Q + QStringLiteral(" und ") + Q +
                                QStringLiteral("löschen") + Q + QStringLiteral(" wurden deaktiviert.") + CR + CR +
                                QStringLiteral("Soll die Überprüfung abgebrochen werden?"),
                            QStringLiteral("Found double note off!") + CR + QStringLiteral("Copy and delete range are disabled.") +
                                CR + CR + QStringLiteral("Abort search for ") + Q + QStringLiteral("Double notes") + Q +
                                QStringLiteral("?"));
                    if (ask(ctx, question)) {
                        endRun = true;
                        break;
                    }
                    continue;
                }
                if (!isNoteOn(e)) continue;
                Cell& cell = cells[noteCellOf(e)];
                if (!cell.sounding) {
                    cell = Cell{e, true};
                    continue;
                }
                const PtrMidiEvent first = cell.on;
                PtrMidiEvent off = e->NextEvent;
                while (off && off->NextEvent && !(isNoteOff(off) && noteCellOf(off) == noteCellOf(e))) off = off->NextEvent;
                if (off && !off->NextEvent) off = nullptr;  // the last event is not searched
                if (int64_t(e->Position) - first->Position > 1) {
                    if (!off) {
                        show(ctx, tr2(de,
                                      QString::number(trk.TrkLastEvent->Position) + QStringLiteral(" DoubleNoteOn.Position: ") +
                                          QString::number(e->Position) +
                                          QStringLiteral(" Position für Note Off-Verschiebung nicht gefunden!"),
                                      QStringLiteral("Position for note off movement not found!")));
                        endRun = true;
                        break;
                    }
                    // The note-off of the sounding note moves to 1 tick before
                    // the new note-on, ahead of the events at that tick.
                    const PtrMidiEvent oldPrev = off->PrevEvent;
                    const int32_t oldPos = off->Position, oldTime = off->TimePosition;
                    off->Position = e->Position - 1;
                    off->TimePosition = e->TimePosition - 1;
                    DetachEvent(trk, off);
                    PtrMidiEvent p = trk.TrkFirstEvent;
                    while (p && !(p->NextEvent && p->Position < off->Position && off->Position <= p->NextEvent->Position))
                        p = p->NextEvent;
                    if (!p) {
                        // Nowhere to go: the note-off stays where it was.
                        off->Position = oldPos;
                        off->TimePosition = oldTime;
                        InsertEventAfter(trk, oldPrev, off);
                        show(ctx, tr2(de, QStringLiteral("Position für NoteOff-Verschiebung nicht gefunden!"),
                                      QStringLiteral("Position for note off movement not found!")));
                        endRun = true;
                        break;
                    }
                    InsertEventAfter(trk, p, off);
                } else {
                    if (!off) {
                        disable(ctx, RangeToolSwitch::StartPositions);
                        show(ctx, tr2(de,
                                      QStringLiteral("Position für NoteOff nach ") + Q + QStringLiteral("Doppelte NoteOn") + Q +
                                          QStringLiteral(" nicht gefunden!"),
                                      QStringLiteral("Position for note off after ") + Q + QStringLiteral("double note on") + Q +
                                          QStringLiteral(" not found!")));
                        endRun = true;
                        break;
                    }
                    // The song's links (count-in records, first values) and the caller's let go of both.
                    RemoveSongEvents(song, t, {off, e}, {references});
                }
                touched = true;
                again = true;
                break;
            }
            if (endRun) break;
            if (again) continue;
            bool sounding = false;
            for (const auto& [key, c] : cells) sounding = sounding || c.sounding;
            // A note still sounding at the end means a note-off ended nothing in
            // this walk: the walk asks again. Without one, walking again could
            // not change anything.
            if (sounding && doubleOff) continue;
            break;
        }
        if (touched) RepairNoteLinks(trk.TrkFirstEvent);
    }
}

bool CheckLoadedTracks(const Song& song, const CheckContext& ctx)
{
    const bool de = ctx.GermanLanguage;
    const int n = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    for (int t = 0; t < n; ++t) {
        for (PtrMidiEvent e = song.MidiTrack[size_t(t)].TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) {
            const PtrMidiEvent f = e->NextEvent;
            const QString at = QString::number(e->Position) + QStringLiteral(" / ") + QString::number(e->TimePosition);
            QString message;
            if (f->PrevEvent != e) {
                message = tr2(de,
                              QStringLiteral("Pointer-Fehler auf Spur ") + QString::number(t) + QStringLiteral(" bei Position ") +
                                  at + CR + sendRequest(ctx),
                              QStringLiteral("Pointer-Error opening the midifile!") + CR + sendRequest(ctx));
            } else if (f->Position < e->Position) {
                message = tr2(de,
                              QStringLiteral("Position-Fehler beim Laden des Midifiles:") + CR + QStringLiteral("Spur: ") +
                                  QString::number(t) + QStringLiteral(" Midikanal: ") +
                                  QString::number((e->Command & 0x0F) + 1) + QStringLiteral(" Position: ") + at + CR +
                                  sendRequest(ctx),
                              QStringLiteral("Position-Error opening the midifile!") + CR + sendRequest(ctx));
            } else if (e->Value[0] > 127 || e->Value[1] > 127) {
                const bool first = e->Value[0] > 127;
                const QString ms = QString::number(e->TimePosition);
                message = tr2(de,
                              QStringLiteral("Midi-Wert-%1 grösser als 127 bei ").arg(first ? 1 : 2) + ms +
                                  QStringLiteral("ms!") + CR + sendRequest(ctx),
                              QStringLiteral("Midi-Value-%1 greater than 127 at ").arg(first ? 1 : 2) + ms +
                                  QStringLiteral("ms!") + CR + sendRequest(ctx));
            } else {
                continue;
            }
            show(ctx, message);
            return false;
        }
    }
    return true;
}

}  // namespace vlx
