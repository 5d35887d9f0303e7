/*
 * Turns text typed into the cells of the event list into changes of the song's MIDI events.
 * commitPending walks the pending edits in table order and hands each changed cell to its commit;
 * the position and channel commits here parse it, find the events behind the row by recounting the
 * listing, and change them inside the session's edit callback. Cells, pending pairs and the flags
 * asking for a refresh or a replay are shared through CellEditSession. An event is detached before
 * its Position changes and relinked afterwards, because the list walks rely on tick order.
 * ReplayChannelState separately brings the channel records up to a play position.
 */
#include "editors/listedit/CellEdit.h"

#include "editors/listedit/ValueCommits.h"

#include "core/Lang.h"
#include "core/NoteNames.h"
#include "core/TempoMap.h"

#include <QRegularExpression>

#include <limits>

namespace vlx {
namespace {


bool toInt(const QString& text, int64_t& value) { return CellNumber(text, value); }

}  // namespace

// On failure `value` is overwritten with 0, so a caller's default does not survive a text that is
// no number; the result has to be checked first.
bool CellNumber(const QString& text, int64_t& value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

QString NotANumberMessage(bool german, const QString& what, const QString& text)
{
    return tr2(german, what + " ungültig: \"" + text + "\" ist keine Zahl. Bitte erneut eingeben!",
               what + " not valid: \"" + text + "\" is not a number. Please enter again!");
}

QString RangeMessage(bool german, const QString& whatDe, const QString& whatEn, int low, int high)
{
    const QString range = QString::number(low) + tr2(german, " bis ", " to ") + QString::number(high);
    return tr2(german, whatDe + " ungültig: nur " + range + ". Bitte erneut eingeben!",
               whatEn + " not valid: only " + range + ". Please enter again!");
}

// Recounts the listing from the event after the track's head until `row` rows have passed, so it
// must run before an edit reorders the list. The track's last event is not counted as a row. When
// the row is not reached, the traced bank select and program change may still be filled in while
// the row's own event stays null.
TRowEvents FindRowEvent(Song& song, const ListRequest& req, int row, int bankTraceChannel, int eventCounter,
                        TMyTrack* effectTrack)
{
    TRowEvents out;
    if (req.Filter < 0) return out;
    TMyTrack* trk = ListedTrack(song, req, effectTrack);
    if (!trk || !trk->TrkFirstEvent) return out;
    PtrMidiEvent q = trk->TrkFirstEvent->NextEvent;
    if (!q) return out;
    if (eventCounter == 0) {
        out.FoundEvent = q;
        return out;
    }
    if (q->isMeta(47)) return out;
    // A format 0 song keeps all channels in one track, so the view has to pick its events out; an
    // effect track is listed without that step.
    const bool format0 = song.MidiFileFormat == 0 && !req.EffectTrack;
    int count = 0;
    for (; q && q->NextEvent; q = q->NextEvent) {
        const uint8_t s = q->Command;
        if (format0 && !InFormat0View(*q, req.View)) continue;
        if (IsNoteOffStatus(s)) continue;
        // Traced before the listing test below, so a bank select that the list's filter hides is
        // still found. Later matches replace earlier ones, which leaves the last at or before the
        // row. With trace channel 2, status 0xB2 with controller 0 sets the MSB and with
        // controller 32 the LSB.
        if (bankTraceChannel >= 0 && bankTraceChannel <= 15) {
            if (s == 0xB0 + bankTraceChannel && q->Value[0] == 0) out.FoundBankMsb = q;
            if (s == 0xB0 + bankTraceChannel && q->Value[0] == 32) out.FoundBankLsb = q;
            if (s == 0xC0 + bankTraceChannel) out.FoundProgChange = q;
        }
        if (!IsListedEvent(song, *q, req)) continue;
        if (++count == row) break;
    }
    // The loop also ends by running out of events; only an exact count with a successor behind the
    // event means that the row was found.
    if (!q || !q->NextEvent || count != row) return out;
    const uint8_t s = q->Command;
    if (s >= 0x90 && s <= 0x9F) {
        out.FoundNoteOn = q;
        out.FoundNoteOff = FindNoteOff(q);
    } else if (s >= 0xC0 && s <= 0xCF) {
        out.FoundProgChange = q;
    } else {
        out.FoundEvent = q;
    }
    return out;
}

PtrMidiEvent FindNoteOff(PtrMidiEvent on)
{
    // The pairing link knows which note-off ends this note when two notes of
    // one key overlap; a list without links is searched.
    if (PtrMidiEvent off = on->NoteOffEvent; off && off->NoteOnEvent == on && off->Command == on->Command - 0x10)
        return off;
    // Subtracting 0x10 turns a note-on status into the note-off status of the same channel: 0x93
    // looks for 0x83. The track's last event is not considered.
    for (PtrMidiEvent r = on->NextEvent; r && r->NextEvent; r = r->NextEvent)
        if (r->Command == on->Command - 0x10 && r->DType == on->DType && r->Value[0] == on->Value[0]) return r;
    return nullptr;
}

int FindTimeZoneIndex(const Song& song, int64_t measure, int64_t beat, int64_t ticks)
{
    const std::shared_ptr<const ATimeZone> zonesRef = song.TimeZone;
    const ATimeZone& zones = *zonesRef;
    const int n = std::min<int>(song.TimeZoneElements, int(zones.size()));
    // Packs a position into one comparable number: 5.2.96 becomes 50000000 + 200000 + 96 =
    // 50200096. The order holds while beats stay below 100 and ticks below 100000; beyond that one
    // part would spill into the next.
    auto key = [](int64_t m, int64_t b, int64_t t) { return m * 10000000 + b * 100000 + t; };
    const int64_t k = key(measure, beat, ticks);
    for (int i = 0; i + 1 < n; ++i) {
        const TTimeZone& a = zones[size_t(i)];
        const TTimeZone& b = zones[size_t(i + 1)];
        if (key(a.Measure, a.Beat, a.Ticks) <= k && k < key(b.Measure, b.Beat, b.Ticks)) return i;
    }
    // Reached for a position in or behind the last zone, and for one before the first. With no
    // zones the answer is 0, which is no valid index, so callers check for an empty table
    // themselves.
    return std::max(0, n - 1);
}

// Digits lie at 48 to 57 and capital letters from 65, hence the two offsets: "7F" gives 16 * 7 +
// 15 = 127. The characters are not checked for being hex digits; the modulo brings any sum into
// one byte.
uint8_t HexPairToByte(QChar first, QChar second)
{
    auto value = [](QChar c) {
        const int letter = c.toUpper().unicode();
        return letter < 58 ? letter - 48 : letter - 55;
    };
    return uint8_t(unsigned(16 * value(first) + value(second)) % 256);
}

QByteArray HexTextToBytes(QString& text, HexForm form, bool* ok)
{
    QStringList items;
    for (const QString& word : text.toUpper().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
        // A word of odd length leaves one character over, which counts as a low digit: "123"
        // becomes 12 and 03.
        for (int i = 0; i < word.size(); i += 2) {
            const QString item = word.mid(i, 2);
            items << (item.size() == 1 ? "0" + item : item);
        }
    }
    if (ok) *ok = !items.isEmpty();
    // Returns before `text` is assigned, so an empty input keeps its blanks.
    if (items.isEmpty()) return {};
    if (form == HexForm::Sysex) {
        if (items.first() != "F0") items.prepend("F0");
        if (items.last() != "F7") items << "F7";
        // Takes F0 out of both the bytes and the rewritten text, since both are made from `items`.
        // "43 1" becomes F0 43 01 F7 and ends as 43 01 F7. At least F7 is left, even when F0 was
        // the whole input.
        items.removeFirst();
    }
    QByteArray bytes;
    for (const QString& item : items) bytes.append(char(HexPairToByte(item[0], item[1])));
    text = items.join(' ');
    return bytes;
}

int NoteNameIndex(const QString& name, bool useGermanChords)
{
    // Reverses NoteName by trying all 128 keys, so spelling and octave numbering follow the list's
    // own names. The comparison is exact, including case.
    for (int n = 0; n < 128; ++n)
        if (NoteName(n, useGermanChords) == name) return n;
    return -1;
}

void RunListEdit(SongDocument& doc, bool moves, const std::function<void()>& change)
{
    // `edit` lives until `change` has returned, so the whole change counts as one edit of the
    // document. The start order is requested before any event moves.
    SongEdit edit(doc, moves ? SongEdit::ListSurgery : SongEdit::Values);
    if (moves) edit.keepStartOrder();
    change();
}

// TimePosition is derived from Position, so this has to follow each change of Position. It uses
// the zone table as it stands, which a moved tempo or meter event makes out of date until the time
// map is rebuilt.
void UpdateEventTimePosition(const Song& song, TypMidiEvent& ev)
{
    const std::shared_ptr<const ATimeZone> zones = song.TimeZone;
    if (const std::optional<int32_t> t = TickToTime(*zones, ev.Position)) ev.TimePosition = *t;
}

bool RelinkEvent(TMyTrack& trk, PtrMidiEvent ev, PtrMidiEvent from)
{
    PtrMidiEvent p = from ? from : trk.TrkFirstEvent;
    if (!p || ev->Position < p->Position) return false;
    // Looks for the gap with p at or before the event and n strictly after it, so the event lands
    // behind all others of its tick. With ticks 0, 96, 96, 192 an event at 96 goes between the
    // second 96 and 192. An event at or past the last tick finds no gap and stays unlinked, which
    // the caller must handle.
    for (PtrMidiEvent n = p->NextEvent; n; p = n, n = n->NextEvent) {
        if (p->Position <= ev->Position && ev->Position < n->Position) {
            InsertEventAfter(trk, p, ev);
            ev->ListPos = n->ListPos;
            return true;
        }
    }
    return false;
}

const std::array<CommitEntry, kEditFieldCount>& CommitTable()
{
    // The entries must stand in the order of EditField: restore() uses the field's number as an
    // index here to find the column to write back. An entry out of place would put the old text
    // into another column.
    static const std::array<CommitEntry, kEditFieldCount> table = {{
        {EditField::Position, 1, &CommitPosition},
        {EditField::MidiChannel, 3, &CommitMidiChannel},
        {EditField::Controller, 5, &CommitController},
        {EditField::ProgChange, 5, &CommitProgChange},
        {EditField::MetaEvent, 5, &CommitMetaEvent},
        {EditField::Note, 5, &CommitNote},
        {EditField::NoteLength, 6, &CommitNoteLength},
        {EditField::PitchBend, 6, &CommitPitchBend},
        {EditField::CtrlValue, 7, &CommitCtrlValue},
        {EditField::MetaValue, 7, &CommitMetaValue},
        {EditField::NoteValue, 7, &CommitNoteValue},
        {EditField::SysexValue, 7, &CommitSysexValue},
    }};
    return table;
}

CommitFlow CellEditSession::finish(EditField f)
{
    pair(f).Row = 0;
    return CommitFlow::Next;
}

CommitFlow CellEditSession::refuse(EditField f, const QString& text)
{
    // The text goes back before the message is set, and restore() also clears the pair, so the
    // refused text is not tried again on the next run.
    restore(f);
    defer(text);
    return CommitFlow::Next;
}

CommitFlow CellEditSession::searchFailure(EditField f, const char* de, const char* en)
{
    if (showNow) showNow(tr2(german, QString::fromUtf8(de), QString::fromUtf8(en)));
    return finish(f);
}

void CellEditSession::traceAndRefresh(int row)
{
    // Copies the text now, so the cell must already hold its final position; the copy outlives the
    // rebuild of the rows.
    tracePosition = cell(row, 1);
    refreshWanted = true;
}

void CellEditSession::restore(EditField f)
{
    PendingEdit& p = pair(f);
    // rowCount() includes the heading, so a list of three rows gives 4 and rows 1 to 3 pass.
    // Outside that range the pair is still cleared, but no cell is touched.
    if (p.Row >= 1 && p.Row < rowCount()) cell(p.Row, CommitTable()[size_t(f)].Column) = p.Prev;
    p.Row = 0;
}

void CellEditSession::commitPending()
{
    notesChanged = false;
    for (const CommitEntry& e : CommitTable()) {
        PendingEdit& p = pair(e.Field);
        // Skips fields with nothing pending, and rows that the list no longer has.
        if (p.Row <= 0 || p.Row >= rowCount()) continue;
        // An unchanged cell ends the whole run and not just this field: pairs further down the
        // table stay pending until the next call. The commits can therefore count on a text that
        // differs from Prev.
        if (cell(p.Row, e.Column) == p.Prev) {
            p.Row = 0;
            return;
        }
        if (!e.Commit) {
            p.Row = 0;
            continue;
        }
        if (e.Commit(*this, p.Row) == CommitFlow::EndHandler) return;
    }
}

// ---------------------------------------------------------------------------
// Position

namespace {

struct TypedPosition {
    // The defaults make a bare measure complete: "5" means 5.1.0.
    int64_t measure = 0, beat = 1, ticks = 0;
};

// measure[.beat[.ticks]]: the first point ends the measure, a second one
// the beat; the rest is the ticks. A part that is no whole number counts 0.
// The fields are 16, 8 and 16 bits wide: a number they cannot hold counts
// as the largest they hold, so that the checks refuse it (wrapped, it would
// name an unrelated position).
TypedPosition parsePosition(const QString& text)
{
    auto number = [](const QString& part, int64_t largest) {
        int64_t v = 0;
        if (!CellNumber(part, v)) return int64_t(0);
        return v < 0 || v > largest ? largest : v;
    };
    constexpr int64_t kMeasures = 0xFFFF, kBeats = 0xFF, kTicks = 0xFFFF;
    TypedPosition out;
    const qsizetype dot = text.indexOf(QChar('.'));
    if (dot < 0) {
        out.measure = number(text, kMeasures);
        return out;
    }
    out.measure = number(text.left(dot), kMeasures);
    const QString rest = text.mid(dot + 1);
    const qsizetype dot2 = rest.indexOf(QChar('.'));
    if (dot2 < 0) {
        out.beat = number(rest, kBeats);
    } else {
        out.beat = number(rest.left(dot2), kBeats);
        out.ticks = number(rest.mid(dot2 + 1), kTicks);
    }
    return out;
}

// The end of the song as the messages show it: measure:beat:ticks.
QString songEndText(const Song& song, int tickDigits)
{
    QString mtc = song.MaxSongPositionMTC;
    mtc.remove('.');
    // Cuts from the right: the ticks take `tickDigits` characters, the beat two, the rest is the
    // measure. With three tick digits "012003480" becomes 0120:03:480. A text too short to leave a
    // measure is returned as stored.
    if (mtc.size() <= tickDigits + 2) return song.MaxSongPositionMTC;
    const int m = int(mtc.size()) - tickDigits - 2;
    return mtc.left(m) + ":" + mtc.mid(m, 2) + ":" + mtc.right(tickDigits);
}

}  // namespace

// Puts a moved note's note-off back after its note-on, before the next equal
// note of the channel; an equal note that starts before the end shortens the
// moved one, which the row and a message tell.
void PlaceNoteOff(CellEditSession& s, TMyTrack& trk, PtrMidiEvent on, PtrMidiEvent off, int row)
{
    // `on` must already be linked at its new place and `off` detached with its wanted Position
    // set, because the walk starts at `on` and compares against that Position.
    PtrMidiEvent p = on;
    for (PtrMidiEvent n = on->NextEvent; n; p = n, n = n->NextEvent) {
        const bool equal = n->Command == on->Command && n->DLength == on->DLength && n->DType == on->DType &&
                           n->Meta == on->Meta && n->MType == on->MType && n->Value[0] == on->Value[0];
        // (an equal note at the note's own tick does not end it: that would leave no length)
        if (equal && n->Position > on->Position && n->Position <= off->Position) {
            // One tick before the other note, so ahead of every event at its
            // tick (and after those one tick earlier): the list stays in order.
            off->Position = n->Position - 1;
            // Starts behind `on`, so the note-off cannot land ahead of its own note-on, and stops
            // at `n` at the latest. With the note at 100, its end at 300 and an equal note at 200,
            // the end becomes 199 and the length cell shows 99.
            PtrMidiEvent place = on->NextEvent;
            while (place != n && place->Position <= off->Position) place = place->NextEvent;
            InsertEventBefore(trk, place, off);
            off->ListPos = place->ListPos;
            UpdateEventTimePosition(s.song, *off);
            s.cell(row, 6) = QString::number(off->Position - on->Position);
            // The other note's row number may lie outside the listing; the message then quotes an
            // empty position instead of reading past the rows.
            const QString at = n->ListPos >= 1 && n->ListPos < s.rowCount() ? s.cell(n->ListPos, 1) : QString();
            s.defer(tr2(s.german, "Eine andere gleiche Note fängt bei \"" + at + "\", daher wurde diese Note verküzt!",
                        "Another note starts at \"" + at + "\", therefor the note will be shortened!"));
            return;
        }
        // Tested after the equal note, so an equal note starting exactly at the note-off's tick
        // still shortens the note.
        if (p->Position <= off->Position && off->Position < n->Position) {
            InsertEventAfter(trk, p, off);
            off->ListPos = n->ListPos;
            return;
        }
    }
    InsertEventBefore(trk, trk.TrkLastEvent, off);  // not reached: the note-off lies before the end
}

CommitFlow CommitPosition(CellEditSession& s, int row)
{
    // (an unchanged text never gets here: the handler ends on it)
    PendingEdit& pair = s.pair(EditField::Position);
    const QString text = s.cell(row, 1);
    if (text.isEmpty()) {
        // An emptied cell is put back without a message, and the run ends there.
        s.restore(EditField::Position);
        return CommitFlow::EndHandler;
    }
    const bool de = s.german;
    auto refuse = [&](const QString& message) {
        s.restore(EditField::Position);
        s.defer(message);
        return CommitFlow::Next;
    };
    TypedPosition typed = parsePosition(text);

    Song& song = s.song;
    // Holds the zone table for the whole commit: the references into it stay valid even if the
    // song is given a new table meanwhile.
    const std::shared_ptr<const ATimeZone> zonesRef = song.TimeZone;
    const ATimeZone& zones = *zonesRef;
    if (song.TimeZoneElements < 1 || int(zones.size()) < song.TimeZoneElements)
        return refuse(tr2(de, "Position ungültig: das Lied hat keine Takte.", "Position not valid: the song has no measures."));
    const int32_t lastMeasure = zones[size_t(song.TimeZoneElements - 1)].Measure;
    if (typed.measure > lastMeasure) {
        const QString m = QString::number(lastMeasure);
        return refuse(tr2(de, "Position ungültig: Takt darf nicht grösser als " + m + " sein. Bitte erneut eingeben!",
                          "Position not valid: measures greater than " + m + " are not allowed. Please enter again!"));
    }
    if (typed.measure == 0) typed.measure = 1;
    // A first lookup at the start of the measure, just to learn the meter that limits beat and
    // ticks. The zone for the tick calculation is looked up again below with the complete
    // position, since a zone can begin inside a measure.
    int z = FindTimeZoneIndex(song, typed.measure, 1, 0);
    const int tb = TimeBaseOf(song);
    ZoneMeter meter = MeterOfZone(zones[size_t(z)], tb);
    if (typed.beat == 0) typed.beat = 1;
    if (typed.beat > meter.Numerator) {
        const QString b = QString::number(meter.Numerator);
        return refuse(tr2(de, "Position ungültig: Schlag darf nicht grösser als " + b + " sein. Bitte erneut eingeben!",
                          "Position not valid: beats greater than " + b + " are not allowed. Please enter again!"));
    }
    const int den = meter.Denominator;
    // One beat in ticks, by the meter's denominator: a time base of 480 allows up to 480 in 4/4
    // and 240 in 6/8.
    const int divisor = den == 8 ? 2 : den == 16 ? 4 : den == 32 ? 8 : den == 64 ? 16 : 1;
    const int tickLimit = tb / divisor;
    if (typed.ticks > tickLimit) {
        const QString t = QString::number(tickLimit);
        return refuse(tr2(de, "Position ungültig: Ticks darf nicht grösser als " + t + " sein. Bitte erneut eingeben!",
                          "Position not valid: ticks greater than " + t + " are not allowed. Please enter again!"));
    }

    // The text in the list's own form.
    const int beatLength = den == 8 ? tb / 2 : tb;
    // Builds the text with fixed widths, three digits for the measure and two for the beat. With
    // 480 ticks per beat w is 3, so 12.3.48 becomes 3.048, then 03.048, then 012.03.048.
    const int w = beatLength < 100 ? 2 : beatLength < 1000 ? 3 : beatLength < 10000 ? 4 : 5;
    const QChar zero('0');
    QString norm = QString::number(typed.ticks).rightJustified(w, zero);
    norm = QString::number(typed.beat) + "." + norm;
    if (norm.size() < w + 3) norm.prepend(zero);
    norm = (QString::number(typed.measure) + "." + norm).rightJustified(w + 7, zero);
    s.cell(row, 1) = norm;
    // Compared again in the list's form: "12.3.48" typed over "012.03.048" differs as text but
    // names the same position, so nothing is edited.
    if (norm == pair.Prev) {
        pair.Row = 0;
        return CommitFlow::EndHandler;
    }

    s.tracePosition = norm;
    z = FindTimeZoneIndex(song, typed.measure, typed.beat, typed.ticks);
    const TTimeZone& zone = zones[size_t(z)];
    meter = MeterOfZone(zone, tb);
    // Counts whole beats from the zone's start and adds them to its tick. With a time base of 480,
    // a 4/4 zone starting at 1.1.0 on tick 0 and the text 3.2.48, that is 2 * 4 + 2 - 1 = 9 beats,
    // so 4320 + 48 = 4368. Multiplying before dividing by the denominator keeps short beats from
    // being rounded away.
    const int64_t beats = (typed.measure - zone.Measure) * meter.Numerator + typed.beat - zone.Beat;
    const int64_t newPos = zone.SongPosition + beats * tb * 4 / meter.Denominator + typed.ticks - zone.Ticks;

    // A moved event stays in its track: not before its start, before its end.
    TMyTrack* trk = ListedTrack(song, s.request, s.effectTrack);
    int64_t end = song.MaxSongPosition;
    if (trk && trk->TrkLastEvent) end = std::min<int64_t>(end, trk->TrkLastEvent->Position);
    if (newPos < 0) {
        s.restore(EditField::Position);
        s.defer(tr2(de, "Position ungültig: vor dem Anfang des Liedes. Bitte erneut eingeben!",
                    "Position not valid: before the start of the song. Please enter again!"));
        return CommitFlow::EndHandler;
    }
    if (newPos >= end) {
        s.restore(EditField::Position);
        // The track's own end when it ends before the song does.
        const QString e = end < song.MaxSongPosition ? TicksToStr(song, int32_t(end)).replace('.', ':')
                                                     : songEndText(song, w);
        s.defer(tr2(de, "Position darf nicht grösser als " + e + " sein. Bitte erneut eingeben!",
                    "Position greater than " + e + " is not allowed. Please enter again!"));
        return CommitFlow::EndHandler;
    }
    const int32_t pos = int32_t(newPos);

    // The row's channel, counted from 0, so that FindRowEvent also collects the bank select in
    // front of a program change. "10" traces channel 9; any text other than "-" or 1 to 16 traces
    // none.
    int trace = -1;
    const QString ch = s.cell(row, 3);
    int64_t chNumber = 0;
    if (ch == "-")
        trace = 0;
    else if (toInt(ch, chNumber) && chNumber >= 1 && chNumber <= 16)
        trace = int(chNumber - 1);
    const TRowEvents found = FindRowEvent(song, s.request, row, trace, s.eventCounter, s.effectTrack);
    const RowKind kind = RowKindOfText(s.cell(row, 4), de);
    auto searchFailure = [&](const QString& deText, const QString& enText) {
        if (s.showNow) s.showNow(tr2(de, deText, enText));
    };

    if (!trk) {
        searchFailure("Fehler beim Suchen des Midi-Befehls um Position zu ändern.",
                      "Error searching for midi event to change the position.");
    } else if (kind == RowKind::Note) {
        if (!found.FoundNoteOn || !found.FoundNoteOff) {
            searchFailure("Fehler beim Suchen des Midi-Befehls um Position der Note zu ändern.",
                          "Error searching for midi event to change the position of note.");
        } else {
            s.edit(true, [&] {
                PtrMidiEvent on = found.FoundNoteOn, off = found.FoundNoteOff;
                // Taken before either event changes, since the new note-off is computed from it.
                const int64_t length = int64_t(off->Position) - on->Position;
                DetachEvent(*trk, on);
                s.notesChanged = true;
                on->Position = pos;
                UpdateEventTimePosition(song, *on);
                DetachEvent(*trk, off);
                // Keeps the length but stays one tick before the end: a note of 240 ticks moved to
                // 1900 in a track ending at 2000 gets its note-off at 1999.
                off->Position = int32_t(std::min<int64_t>(pos + std::max<int64_t>(length, 0), end - 1));
                UpdateEventTimePosition(song, *off);
                // The note-on goes in first, because PlaceNoteOff walks on from it. When no gap is
                // found, it is put just before the track's last event.
                if (!RelinkEvent(*trk, on)) InsertEventBefore(*trk, trk->TrkLastEvent, on);
                PlaceNoteOff(s, *trk, on, off, row);
            });
        }
    } else if (kind == RowKind::ProgramChange) {
        if (!found.FoundProgChange) {
            searchFailure("Fehler beim Suchen des Midi-Befehls um Programm-Wechsel zu verschieben.",
                          "Error searching for midi event to change the position of program change.");
        } else {
            s.edit(true, [&] {
                // The bank select goes with its program change, kept inside the track.
                auto move = [&](PtrMidiEvent e, int32_t to) {
                    DetachEvent(*trk, e);
                    // Near the start the offsets would fall below zero: a program change moved to
                    // tick 1 puts both bank selects on tick 0.
                    e->Position = std::max<int32_t>(to, 0);
                    UpdateEventTimePosition(song, *e);
                    if (!RelinkEvent(*trk, e)) InsertEventBefore(*trk, trk->TrkLastEvent, e);
                };
                // MSB, LSB, program change, in this order: RelinkEvent puts an event behind others
                // of its tick, so the three keep their order even when they meet on tick 0.
                if (found.FoundBankMsb) move(found.FoundBankMsb, pos - 4);
                if (found.FoundBankLsb) move(found.FoundBankLsb, pos - 2);
                move(found.FoundProgChange, pos);
            });
            // Compares the time after the move: a program change now lying before the play
            // position alters the sound in force there, so the channel state has to be replayed.
            if (found.FoundProgChange->TimePosition < s.playerTimePosition) s.replayWanted = true;
        }
    } else if (!found.FoundEvent) {
        searchFailure("Fehler beim Suchen des Midi-Befehls um Position zu ändern.",
                      "Error searching for midi event to change the position.");
    } else {
        s.edit(true, [&] {
            PtrMidiEvent e = found.FoundEvent;
            DetachEvent(*trk, e);
            e->Position = pos;
            UpdateEventTimePosition(song, *e);
            if (!RelinkEvent(*trk, e)) InsertEventBefore(*trk, trk->TrkLastEvent, e);
            // Meta 81 is tempo and 88 the time signature. The time map is rebuilt after the event
            // is back in the list, so that it is read at its new place.
            if (e->isMeta(81) || e->isMeta(88)) s.followTimeMap();
        });
    }
    // Also reached after a failed search: the refresh is still requested, and the cleared pair
    // keeps the same text from being tried again.
    s.refreshWanted = true;
    pair.Row = 0;
    return CommitFlow::Next;
}

CommitFlow CommitMidiChannel(CellEditSession& s, int row)
{
    // (an unchanged text never gets here: the handler ends on it)
    PendingEdit& pair = s.pair(EditField::MidiChannel);
    const QString text = s.cell(row, 3);
    int64_t chosen = 0;
    // Only a channel of the list: another number would change the kind of
    // the event in its status byte. The old text comes back.
    if (!toInt(text, chosen) || chosen < 1 || chosen > 16) {
        // Puts the old text back without a message and lets the other pending edits go on.
        s.restore(EditField::MidiChannel);
        return CommitFlow::Next;
    }
    const int channel = int(chosen - 1);
    // Looks up without a trace channel, so FoundProgChange can only be the row's own event; a
    // traced one further up would have its channel changed too.
    const TRowEvents found = s.rowEvents(row);
    if (!found.FoundNoteOn && !found.FoundProgChange && !found.FoundEvent) {
        if (s.showNow)
            s.showNow(tr2(s.german, "Fehler beim Suchen des Midi-Befehls um Midi-Kanal zu ändern.",
                          "Error searching for midi event to change the midi channel."));
    } else {
        s.edit(false, [&] {
            // Note-on and note-off change together, because FindNoteOff pairs them by status. Only
            // the low four bits are replaced: 0x93 set to channel 9 becomes 0x98. The range check
            // leaves meta and System Exclusive events alone.
            for (PtrMidiEvent e : {found.FoundNoteOff, found.FoundNoteOn, found.FoundProgChange, found.FoundEvent})
                if (e && e->Command >= 0x80 && e->Command <= 0xEF) e->Command = uint8_t((e->Command & 0xF0) | channel);
            // The note plays on the other channel what it played, under that
            // channel's strip octave and sound.
            if (found.FoundNoteOn && (found.FoundNoteOn->Command & 0xF0) == 0x90)
                SetNoteKey(*found.FoundNoteOn, found.FoundNoteOff, s.noteKey(channel, found.FoundNoteOn->Value[0]));
        });
    }
    pair.Row = 0;
    return CommitFlow::Next;
}

// ---------------------------------------------------------------------------
// Channel-state replay

ChannelReplayResult ReplayChannelState(Song& song, int32_t timePosition, const ChannelReplayHooks& hooks)
{
    ChannelReplayResult out;
    // Held until the function returns, so the hooks run under the song lock as well.
    SongLock lock(song);
    for (int t = 0; t < song.NumberOfSourceTracks && t < int(song.MidiTrack.size()); ++t) {
        const TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (!trk.TrkFirstEvent) continue;
        for (PtrMidiEvent e = trk.TrkFirstEvent->NextEvent; e; e = e->NextEvent) {
            const int c = e->channel();
            if (e->kind() == 0xB0 && e->DType == 1 && e != song.KarvelRemoteCtrl00 && e != song.KarvelRemoteCtrl32) {
                // The mask keeps the index within the 128 controllers of a channel record.
                const int n = e->Value[0] & 0x7F;
                // The record points at the event in the list and does not own it, so it must not
                // be used once that event is gone.
                song.MidiData[size_t(c)].CtrlArray[size_t(n)].CtrlEvent = e;
                song.MidiData[size_t(c)].CtrlArray[size_t(n)].CtrlValue = e->Value[1];
                out.UpdateSliders = true;
                if (hooks.onController) hooks.onController(c, n, e->Value[1]);
            } else if (e->kind() == 0xC0 && e->DType == 1 && e != song.KarvelRemotePatch) {
                song.MidiData[size_t(c)].Patch = int8_t(e->Value[0] & 0x7F);
                song.MidiData[size_t(c)].PatchEvent = e;
                out.UpdatePatches = true;
                // All three are compared, since several drum editors may show one channel; -1 and
                // 16 match no channel.
                for (size_t part = 0; part < 3; ++part)
                    if (hooks.drumChannels[part] == c) out.UpdateDrums[part] = true;
                if (hooks.onProgram) hooks.onProgram(c, e->Value[0]);
            }
            // Tested after the event was taken, so the first one at or past the time still counts:
            // for 1000 ms and events at 400, 1000 and 1000, the last is left out. The break ends
            // this track only.
            if (e->TimePosition >= timePosition) break;
        }
    }
    return out;
}

}  // namespace vlx
