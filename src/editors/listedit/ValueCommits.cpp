/*
 * Commits the edited cells of controller, program change, meta type, note, length, pitch bend and
 * velocity rows to the song's events. Each Commit function looks up the row's events, validates
 * the text, changes the song inside s.edit and closes with s.finish; a rejected text leaves
 * through refuse or restore instead. Controllers need more work, because the song also keeps the
 * first event of each controller per channel in FirstControllers and the one in force in
 * CtrlArray. The helpers in the first half keep those two, the mixer and the overview in step with
 * the events.
 */
#include "editors/listedit/ValueCommits.h"

#include "core/Ansi.h"
#include "core/Lang.h"
#include "core/NoteNames.h"
#include "core/TempoMap.h"

#include <cmath>

namespace vlx {
namespace {

// A whole number from `low` to `high` typed into a cell; refuses anything else.
bool readNumber(CellEditSession& s, EditField f, const QString& text, int low, int high, const char* whatDe,
                const char* whatEn, int& out)
{
    // `out` is written only when the result is true, so callers must return on false. Both limits
    // are inclusive. The function has already shown the message, and callers need not add one.
    int64_t v = 0;
    const QString what = tr2(s.german, QString::fromUtf8(whatDe), QString::fromUtf8(whatEn));
    if (!CellNumber(text, v)) {
        s.refuse(f, NotANumberMessage(s.german, what, text));
        return false;
    }
    if (v < low || v > high) {
        s.refuse(f, RangeMessage(s.german, QString::fromUtf8(whatDe), QString::fromUtf8(whatEn), low, high));
        return false;
    }
    out = int(v);
    return true;
}

// The controller numbers that have a control in the mixer. 0, 1 and 32 are covered as well but
// have none, so setMixer silently ignores them.
bool hasMixerControl(int n) { return n == 7 || n == 10 || n == 11 || (n >= 71 && n <= 74) || n == 91 || n == 93 || n == 94; }

// The volume fader belongs to its strip; the other controls show the active strip only.
void setMixer(CellEditSession& s, int channel, int number, int value, bool enable)
{
    // The hook may be unset, in which case the song data still changes and only the display is
    // left alone.
    if (!hasMixerControl(number) || !s.setMixerControl) return;
    if (number != 7 && channel != s.activeMidiIndex) return;
    s.setMixerControl(channel, number, value, enable);
}

void refreshOverview(CellEditSession& s, int number)
{
    // 0, 7 and 32 are filtered out here, which lets a caller pass 0 to mean that there is nothing
    // to refresh.
    if (number == 0 || number == 7 || number == 32 || !s.refreshOverview) return;
    s.refreshOverview(number);
}

void setEntry(TCtrlEntry& entry, PtrMidiEvent e)
{
    entry.CtrlEvent = e;
    // 255 stands for "no value"; it cannot clash with a real one, as a data byte ends at 127.
    // Event and value are set together so that the entry never shows the value of another event.
    entry.CtrlValue = e ? e->Value[1] : 255;
}

// The sound-selection warning, once per run of the program.
void bankWarning(CellEditSession& s)
{
    // While autoProgChange is off the flag is left alone, so the warning is still due once the
    // option is on.
    if (!s.autoProgChange || !s.showMsbLsbPcMessage) return;
    s.showMsbLsbPcMessage = false;
    s.defer(tr2(s.german,
                "Die Controller \"0\" und \"32\", zusammen mit dem Programm-Wechsel\n"
                "bilden die Sound-Auswahl. Wenn Sie einen dieser Parameter ändern\n"
                "stimmt, unter Umständen, die Sound-Auswahl nicht mehr!\n\n"
                "Belassen Sie die Änderung nur wenn Sie genau wissen was Sie tun.",
                "The controllers \"0\" and \"32\", together with the program change,\n"
                "form the sound selection. If you change one of these parameter,\n"
                "the sound selection could be wrong!\n\n"
                "Leave the change only if you know exactly what you are doing."));
}

}  // namespace

// ---------------------------------------------------------------------------
// Channel references of the covered controllers

bool IsCoveredController(int n) { return n == 0 || n == 1 || n == 32 || hasMixerControl(n); }

// The value a mixer control falls back to when the last event of its controller is gone. Every
// number accepted by hasMixerControl has a case here; others give -1, which the caller must check
// before using it.
int MixerDefaultValue(int n)
{
    switch (n) {
    case 7: return 100;
    case 10: return 64;
    case 11: return 127;
    case 71: case 72: case 73: case 74: case 94: return 64;
    case 91: return 40;
    case 93: return 0;
    default: return -1;
    }
}

// Finds the event of controller x on channel c that applies at the play position. Before the
// channel's first such event, that first event is returned, even if it lies in another track.
// After that only `trk` is searched, so the result can be null although the channel has events
// elsewhere.
PtrMidiEvent FindCurrentControllerEvent(CellEditSession& s, TMyTrack& trk, int c, int x)
{
    PtrMidiEvent first = s.song.FirstControllers[size_t(c)][size_t(x)];
    const int32_t p = s.playerTimePosition;
    if (first && p < first->TimePosition) return first;
    PtrMidiEvent result = nullptr;
    if (!trk.TrkFirstEvent) return nullptr;
    for (PtrMidiEvent e = trk.TrkFirstEvent->NextEvent; e; e = e->NextEvent) {
        // The channel sits in the low four bits of the command, so 0xB0 + c matches control
        // changes of this one channel.
        if (e->Command == 0xB0 + c && e->Value[0] == x) result = e;
        if (!e->NextEvent || e->TimePosition >= p) break;
    }
    return result;
}

// Takes e out of the bookkeeping of controller x, its former number. There are three cases: e was
// the channel's first event, no first event is recorded, or another event is the first. In the
// last case the entry is set to whatever now applies at the play position.
void RemoveControllerFromFirstValues(CellEditSession& s, TMyTrack& trk, PtrMidiEvent e, int x)
{
    const int c = e->channel();
    PtrMidiEvent& first = s.song.FirstControllers[size_t(c)][size_t(x)];
    TCtrlEntry& entry = s.song.MidiData[size_t(c)].CtrlArray[size_t(x)];
    if (first == e) {
        // Looks for a successor in the same track. The loop stops before the track's last event,
        // and `q != e` keeps e from succeeding itself.
        PtrMidiEvent next = nullptr;
        if (trk.TrkFirstEvent)
            for (PtrMidiEvent q = trk.TrkFirstEvent->NextEvent; q && q->NextEvent; q = q->NextEvent)
                if (q != e && q->Command == 0xB0 + c && q->Value[0] == x) {
                    next = q;
                    break;
                }
        // `first` is a reference into the song, so this assignment updates FirstControllers. With
        // no successor it becomes null, the entry goes to 255 and the mixer control returns to its
        // default.
        first = next;
        // The entry changes before the control is set: its handler finds no event to write into.
        setEntry(entry, next);
        if (next)
            setMixer(s, c, x, next->Value[1], x == 7 || x == 11 || x == 71 || x == 93);
        else if (MixerDefaultValue(x) >= 0)
            setMixer(s, c, x, MixerDefaultValue(x), false);
        refreshOverview(s, x);
        return;
    }
    if (!first) {
        if (entry.CtrlEvent == e) setEntry(entry, nullptr);
        return;
    }
    // A candidate comes from the search at the play position; e itself is ruled out because it is
    // the event being removed.
    if (PtrMidiEvent candidate = FindCurrentControllerEvent(s, trk, c, x); candidate && candidate != e) {
        setEntry(entry, candidate);
        setMixer(s, c, x, candidate->Value[1], x == 7 || x == 11);
        refreshOverview(s, x);
    } else if (entry.CtrlEvent == e) {
        // The entry must not keep an event of another number (the other
        // events of the number lie in other tracks): the channel's first one stands in.
        setEntry(entry, first);
        setMixer(s, c, x, first->Value[1], false);
    }
}

// Enters e under its new number x. The event must already carry its new bytes, since the value is
// read from it here. e may become the first event, the one in force, both or neither, depending on
// where it lies relative to the recorded events and the play position.
void AddControllerToFirstValues(CellEditSession& s, PtrMidiEvent e, int x)
{
    const int c = e->channel();
    const uint8_t v = e->Value[1];
    const int32_t p = s.playerTimePosition;
    PtrMidiEvent& first = s.song.FirstControllers[size_t(c)][size_t(x)];
    TCtrlEntry& entry = s.song.MidiData[size_t(c)].CtrlArray[size_t(x)];
    bool tookFirst = false;
    // The volume asks whether a first event exists, the other numbers whether an event is in
    // force. In either case e then fills both places.
    if (x == 7 ? !first : !entry.CtrlEvent) {
        first = e;
        setEntry(entry, e);
        setMixer(s, c, x, v, x == 7);
        tookFirst = true;
    } else if (!first || e->Position < first->Position) {
        first = e;
        // An earlier first event matters to the mixer only while the player has not yet reached
        // the event in force.
        if (entry.CtrlEvent && p < entry.CtrlEvent->TimePosition) {
            setEntry(entry, e);
            setMixer(s, c, x, v, false);
        }
    } else if (entry.CtrlEvent && entry.CtrlEvent->Position < e->Position && e->TimePosition < p) {
        setEntry(entry, e);
        setMixer(s, c, x, v, false);
    }
    if (x != 7 && !(x == 1 && tookFirst)) refreshOverview(s, x);
}

// ---------------------------------------------------------------------------
// Controller number

CommitFlow CommitController(CellEditSession& s, int row)
{
    const EditField f = EditField::Controller;
    const TRowEvents found = s.rowEvents(row);
    PtrMidiEvent e = found.FoundEvent;
    TMyTrack* trk = ListedTrack(s.song, s.request, s.effectTrack);
    if (!e || e->kind() != 0xB0 || !trk)
        return s.searchFailure(f, "Fehler beim Suchen des Midi-Befehls um Controller zu ändern.",
                             "Error searching for midi event to change the controller.");
    // A text that is no number stops the handler with the conversion error.
    // A number beyond a data byte gets its old text back. Both are read
    // before anything changes, so that no half-made change is left.
    auto read = [&](const QString& text, const QString& what, int& out) -> std::optional<CommitFlow> {
        // An empty result means that `out` is filled and the caller goes on; otherwise the result
        // is the flow the caller must return.
        int64_t v = 0;
        if (!CellNumber(text, v)) {
            s.refuse(f, NotANumberMessage(s.german, what, text));
            return CommitFlow::EndHandler;
        }
        if (v < 0 || v > 127) {
            s.restore(f);
            return CommitFlow::Next;
        }
        out = int(v);
        return std::nullopt;
    };
    int n = 0;
    if (const std::optional<CommitFlow> refused = read(s.cell(row, 5), QStringLiteral("Controller"), n)) return *refused;
    // Five numbers start from their usual value.
    QString valueText = s.cell(row, 7);
    // For these numbers the text in the value cell is not read at all, so entering 10 always gives
    // the value 64.
    switch (n) {
    case 0: case 1: case 32: valueText = QStringLiteral("0"); break;
    case 10: valueText = QStringLiteral("64"); break;
    case 11: valueText = QStringLiteral("127"); break;
    default: break;
    }
    int v = 0;
    if (const std::optional<CommitFlow> refused = read(valueText, tr2(s.german, "Wert", "Value"), v)) return *refused;
    s.cell(row, 5) = QString::number(n);
    s.cell(row, 6) = ControllerName(n);
    s.cell(row, 7) = valueText;
    const QString prev = s.pair(f).Prev.trimmed();
    // The former number comes from the cell's previous text. If that is no valid data byte,
    // `before` is -1: nothing is removed, but the number counts as changed.
    int64_t before = -1;
    if (!CellNumber(prev, before) || before < 0 || before > 127) before = -1;
    s.edit(false, [&] {
        // The bytes go first, because the helpers below read Value[0] and Value[1] from the event.
        // Then the old number is removed before the new one is added.
        e->Value[0] = uint8_t(n);
        e->Value[1] = uint8_t(v);
        if (before >= 0 && before != n && IsCoveredController(int(before)))
            RemoveControllerFromFirstValues(s, *trk, e, int(before));
        // The two bank select numbers have no mixer control, so their bookkeeping is done here
        // without AddControllerToFirstValues. Retyping the same number changes none of it.
        if (n == 0 || n == 32) {
            if (before != n) {
                PtrMidiEvent& first = s.song.FirstControllers[size_t(e->channel())][size_t(n)];
                TCtrlEntry& entry = s.song.MidiData[size_t(e->channel())].CtrlArray[size_t(n)];
                if (!first) {
                    first = e;
                    setEntry(entry, e);
                }
                // The event takes over only if it lies between the one in force and the play
                // position.
                if (e->TimePosition < s.playerTimePosition && entry.CtrlEvent && entry.CtrlEvent->Position < e->Position)
                    setEntry(entry, e);
            }
        } else if (IsCoveredController(n)) {
            AddControllerToFirstValues(s, e, n);
        }
    });
    // A new bank number can change the sound of what follows, so the warning and the refresh come
    // after the edit, and only when the number really changed.
    if ((n == 0 || n == 32) && before != n) {
        bankWarning(s);
        s.traceAndRefresh(row);
    }
    return s.finish(f);
}

// ---------------------------------------------------------------------------
// Program change and meta type

CommitFlow CommitProgChange(CellEditSession& s, int row)
{
    const EditField f = EditField::ProgChange;
    const TRowEvents found = s.rowEvents(row);
    if (!found.FoundProgChange)
        return s.searchFailure(f, "Fehler beim Suchen des Midi-Befehls um Programm-Wechsel zu ändern.",
                             "Error searching for midi event to modify the patch change.");
    int program = 0;
    if (!readNumber(s, f, s.cell(row, 5), 1, 128, "Programm", "Program", program)) return CommitFlow::Next;
    s.cell(row, 5) = QString::number(program);
    // Programs are shown as 1 to 128 and stored as 0 to 127, so a typed 1 is stored as 0.
    s.edit(false, [&] { found.FoundProgChange->Value[0] = uint8_t(program - 1); });
    s.traceAndRefresh(row);
    return s.finish(f);
}

// Gives the name, the cell text and the bytes a meta event gets when its type is changed. Value
// and Data describe the same content and must be changed together: "120" is 500000 microseconds,
// 07 A1 20, and "4/4" is 04 02 18 08. Types not listed have no default.
std::optional<MetaDefault> MetaTypeDefault(int type)
{
    static const QByteArray stars("****");
    switch (type) {
    case 1: return MetaDefault{"Text", "**** ", QByteArray("**** ")};
    case 2: return MetaDefault{"Copyright info", "****", stars};
    case 3: return MetaDefault{"Track name", "****", stars};
    case 4: return MetaDefault{"Instrument name", "****", stars};
    case 5: return MetaDefault{"Lyrics", "**** ", QByteArray("**** ")};
    case 6: return MetaDefault{"Marker", "PCLP_Scroll", QByteArray("PCLP_Scroll")};
    case 7: return MetaDefault{"Cue Point", "****", stars};
    case 8: return MetaDefault{"Program Name", "****", stars};
    case 9: return MetaDefault{"Device Name", "****", stars};
    case 75: return MetaDefault{"Miditemp MP11 Meta", "****", stars};
    case 81: return MetaDefault{"Tempo", "120", QByteArray::fromHex("07a120")};
    case 88: return MetaDefault{"Time signature", "4/4", QByteArray::fromHex("04021808")};
    case 89: return MetaDefault{"Key signature", "C", QByteArray::fromHex("0000")};
    case 127: return MetaDefault{"XF chord", "C", QByteArray::fromHex("437b0131007f7f")};
    default: return std::nullopt;
    }
}

CommitFlow CommitMetaEvent(CellEditSession& s, int row)
{
    const EditField f = EditField::MetaEvent;
    const TRowEvents found = s.rowEvents(row);
    PtrMidiEvent e = found.FoundEvent;
    if (!e || e->Command != 0xFF)
        return s.searchFailure(f, "Fehler beim Suchen des Midi-Befehls um Meta-Event-Typ zu ändern.",
                             "Error searching for midi event to change the meta event type.");
    int type = 0;
    if (!readNumber(s, f, s.cell(row, 5), 0, 127, "Meta-Typ", "Meta type", type)) return CommitFlow::Next;
    // Read before the edit overwrites it, because the checks below need to know both the old and
    // the new type.
    const int old = e->MType;
    const std::optional<MetaDefault> d = MetaTypeDefault(type);
    s.cell(row, 5) = QString::number(type);
    // For a type without a default only the number changes; the event keeps its bytes, and columns
    // 6 and 7 keep their text.
    if (d) {
        s.cell(row, 6) = type == 127 ? tr2(s.german, "XF-Akkord", "XF chord") : QString::fromLatin1(d->Name);
        s.cell(row, 7) = QString::fromLatin1(d->Value);
    }
    // A tempo or meter event that comes or goes changes the time map.
    const bool timing = type == 81 || type == 88 || old == 81 || old == 88;
    s.edit(timing, [&] {
        if (d) {
            // The new bytes and the new type must both be in place before followTimeMap rebuilds
            // the timing from the events.
            e->Meta = d->Data;
            e->DLength = int32_t(d->Data.size());
        }
        e->MType = int8_t(type);
        if (timing) s.followTimeMap();
    });
    if (type == 88) s.meterChanged = true;
    if (timing) s.traceAndRefresh(row);
    if (type == 5 || type == 127 || old == 5 || old == 127) s.lyricsChanged = true;
    return s.finish(f);
}

// ---------------------------------------------------------------------------
// Note, note length, pitch bend, velocity

CommitFlow CommitNote(CellEditSession& s, int row)
{
    const EditField f = EditField::Note;
    const TRowEvents found = s.rowEvents(row);
    if (!found.FoundNoteOn)
        return s.searchFailure(f, "Fehler beim Suchen des Midi-Befehls um Note zu ändern.",
                             "Error searching for midi event to change the note.");
    int64_t channel = 0;
    // The channel decides how the note text is read. Without a valid one the function ends without
    // changing the note.
    if (!CellNumber(s.cell(row, 3), channel) || channel < 1 || channel > 16) return s.finish(f);
    // Trimmed first, because the drum branch takes everything before the first space: "36 Kick"
    // gives 36, while a leading blank would give an empty text.
    const QString text = s.cell(row, 5).trimmed();
    int note = -1;
    if (s.song.MidiData[size_t(channel - 1)].DrumPart != 0) {
        // a drum note: its number, then the drum's name
        if (!readNumber(s, f, text.section(QChar(' '), 0, 0), 0, 127, "Note", "Note", note)) return CommitFlow::Next;
    } else {
        note = NoteNameIndex(text, s.useGermanChords);
        if (note < 0)
            return s.refuse(f, tr2(s.german, "Note ungültig: \"" + text + "\" ist kein Notenname. Bitte erneut eingeben!",
                                    "Note not valid: \"" + text + "\" is no note name. Please enter again!"));
    }
    // Both ends of the note are passed on together, since a note-off on a different key would no
    // longer end this note. The shown note goes through s.noteKey for its channel, counted from 0.
    s.edit(false, [&] { SetNoteKey(*found.FoundNoteOn, found.FoundNoteOff, s.noteKey(int(channel - 1), note)); });
    s.notesChanged = true;
    return s.finish(f);
}

// Moves the note-off to match a typed length, while the note-on stays where it is. Both events and
// the track must be found. A length that is too long is cut with a notice, but one below 2 is
// refused.
CommitFlow CommitNoteLength(CellEditSession& s, int row)
{
    const EditField f = EditField::NoteLength;
    const QString text = s.cell(row, 6);
    if (text.trimmed().isEmpty()) {
        s.restore(f);
        return CommitFlow::EndHandler;
    }
    const TRowEvents found = s.rowEvents(row);
    TMyTrack* trk = ListedTrack(s.song, s.request, s.effectTrack);
    if (!found.FoundNoteOn || !found.FoundNoteOff || !trk)
        return s.searchFailure(f, "Fehler beim Suchen des Midi-Befehls um Notenlänge zu ändern.",
                             "Error searching for midi event to change the note length.");
    PtrMidiEvent on = found.FoundNoteOn, off = found.FoundNoteOff;
    if (s.markChanged) s.markChanged();
    int64_t length = 0;
    if (!CellNumber(text, length))
        return s.refuse(f, NotANumberMessage(s.german, tr2(s.german, "Notenlänge", "Note length"), text));
    if (length < 2) return s.refuse(f, tr2(s.german, "Notenlänge zu kurz!", "Note length too short!"));
    // The note ends before its track does.
    int64_t end = s.song.MaxSongPosition;
    if (trk->TrkLastEvent) end = std::min<int64_t>(end, trk->TrkLastEvent->Position);
    // With the note-on at 1000 and the end at 1480, a length of 600 is cut to 479, so the note
    // ends at 1479. The lower bound of 1 keeps the note-off behind the note-on even when hardly
    // any room is left. The sum is computed in 64 bits, so a huge number cannot overflow.
    if (on->Position + length >= end) {
        length = std::max<int64_t>(end - on->Position - 1, 1);
        s.cell(row, 6) = QString::number(length);
        s.defer(tr2(s.german, "Notenlänge zu lang, daher wurde diese gekürzt!", "Note length cut to fit the song length!"));
    }
    if (length == int64_t(off->Position) - on->Position) return s.finish(f);
    s.edit(true, [&] {
        // The order matters: the event leaves the track's list before its Position changes, its
        // TimePosition is computed from the new Position, and only then is it put back at the
        // place that fits.
        DetachEvent(*trk, off);
        off->Position = int32_t(on->Position + length);
        UpdateEventTimePosition(s.song, *off);
        PlaceNoteOff(s, *trk, on, off, row);
    });
    s.notesChanged = true;
    return s.finish(f);
}

CommitFlow CommitPitchBend(CellEditSession& s, int row)
{
    const EditField f = EditField::PitchBend;
    const TRowEvents found = s.rowEvents(row);
    PtrMidiEvent e = found.FoundEvent;
    if (!e || e->kind() != 0xE0)
        return s.searchFailure(f, "Fehler beim Suchen des Midi-Befehls um Pitch Bend zu ändern.",
                             "Error searching for midi event to change the pitch bend value.");
    // The song counts as changed before the text is read. A text that is no
    // number stops the handler with the conversion error; a bend beyond the
    // 14 bits just gets its old text back.
    if (s.markChanged) s.markChanged();
    int64_t bend = 0;
    if (!CellNumber(s.cell(row, 6), bend)) {
        s.refuse(f, NotANumberMessage(s.german, tr2(s.german, "Pitch Bend", "Pitch bend"), s.cell(row, 6)));
        return CommitFlow::EndHandler;
    }
    if (bend < -8192 || bend > 8191) {
        s.restore(f);
        return CommitFlow::Next;
    }
    s.cell(row, 6) = QString::number(bend);
    // The shift by 8192 makes the value 0 to 16383, which splits into two 7-bit halves, low one
    // first. A bend of 0 becomes 8192, stored as 0 and 64; -1 becomes 8191, stored as 127 and 63.
    const int v = int(bend) + 8192;
    s.edit(false, [&] {
        e->Value[0] = uint8_t(v % 128);
        e->Value[1] = uint8_t(v / 128);
    });
    return s.finish(f);
}

CommitFlow CommitNoteValue(CellEditSession& s, int row)
{
    const EditField f = EditField::NoteValue;
    const TRowEvents found = s.rowEvents(row);
    if (!found.FoundNoteOn)
        return s.searchFailure(f, "Fehler beim Suchen des Midi-Befehls um Note zu ändern.",
                             "Error searching for midi event to change the note.");
    // A note-on of velocity 0 is a note-off: the note would be lost in the saved file.
    int v = 0;
    if (!readNumber(s, f, s.cell(row, 7), 1, 127, "Anschlagsdynamik", "Velocity", v)) return CommitFlow::Next;
    s.cell(row, 7) = QString::number(v);
    s.edit(false, [&] {
        found.FoundNoteOn->Value[1] = uint8_t(v);
        // The note-off gets the same velocity if there is one; a note without an end can still be
        // changed.
        if (found.FoundNoteOff) found.FoundNoteOff->Value[1] = uint8_t(v);
    });
    s.notesChanged = true;
    return s.finish(f);
}

// ---------------------------------------------------------------------------
// Controller value

CommitFlow CommitCtrlValue(CellEditSession& s, int row)
{
    const EditField f = EditField::CtrlValue;
    const TRowEvents found = s.rowEvents(row);
    PtrMidiEvent e = found.FoundEvent;
    if (!e || e->kind() != 0xB0)
        return s.searchFailure(f, "Fehler beim Suchen des Midi-Befehls um Controller-Wert zu ändern.",
                             "Error searching for midi event to change the value of controller.");
    int v = 0;
    if (!readNumber(s, f, s.cell(row, 7), 0, 127, "Wert", "Value", v)) return CommitFlow::Next;
    s.cell(row, 7) = QString::number(v);
    // Number and channel come from the event, not from the cells, so an unsaved text in column 5
    // has no influence.
    const int k = e->Value[0], c = e->channel();
    s.edit(false, [&] {
        e->Value[1] = uint8_t(v);
        TCtrlEntry& entry = s.song.MidiData[size_t(c)].CtrlArray[size_t(k)];
        // The entry and the mixer follow only if this event is the one in force. Changing an event
        // elsewhere in the song must not move the control.
        if (entry.CtrlEvent == e && IsCoveredController(k) && k != 0 && k != 32) {
            entry.CtrlValue = uint8_t(v);
            setMixer(s, c, k, v, false);
        }
    });
    // Bank numbers have no mixer control and take this refresh instead.
    if (k == 0 || k == 32) s.traceAndRefresh(row);
    // Numbers that are not covered are passed as 0, which refreshOverview ignores.
    refreshOverview(s, k == 1 || hasMixerControl(k) ? k : 0);
    return s.finish(f);
}

}  // namespace vlx
