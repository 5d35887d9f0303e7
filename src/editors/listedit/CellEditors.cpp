// Which editor a cell of the list opens, its drop-down entries, and the
// sound-selection warning some of them give.
#include "editors/listedit/CellEdit.h"

#include "core/Lang.h"
#include "core/NoteNames.h"
#include "core/TempoMap.h"

#include <algorithm>
#include <climits>

namespace vlx {

// The column is tested first and the row's kind second. The kind is read back from the type text
// in column 4, so german must be the language the row was written in. nullopt means that the cell
// opens no editor.
std::optional<EditField> CellEditField(const Song& song, const ListRow& row, int column, bool german)
{
    const RowKind kind = RowKindOfText(row[4], german);
    int64_t type = 255;  // a meta row's type; a text that is not a number counts as none
    if (kind == RowKind::Meta && !CellNumber(row[5], type)) type = 255;
    // Types 1 to 9 are the text metas; 81, 88 and 89 are tempo, time signature and key signature.
    // On rows of another kind the type is still 255 here, so this is false.
    const bool editableMeta = (type >= 1 && type <= 9) || type == 75 || type == 81 || type == 88 || type == 89;
    switch (column) {
    case 1: return EditField::Position;
    case 3:
        // What passes the kind tests is the channel messages. In a format 0 song the channel cell
        // opens no editor.
        if (song.MidiFileFormat != 0 && kind != RowKind::Meta && kind != RowKind::Sysex && kind != RowKind::Other)
            return EditField::MidiChannel;
        return std::nullopt;
    case 5:
        if (kind == RowKind::Note) return EditField::Note;
        if (kind == RowKind::ProgramChange) return EditField::ProgChange;
        if (kind == RowKind::Controller) return EditField::Controller;
        if (kind == RowKind::Meta && (editableMeta || type == 127)) return EditField::MetaEvent;
        return std::nullopt;
    case 6:
        if (kind == RowKind::Note) return EditField::NoteLength;
        if (kind == RowKind::PitchBend) return EditField::PitchBend;
        return std::nullopt;
    case 7:
        if (kind == RowKind::Note) return EditField::NoteValue;
        if (kind == RowKind::Controller) return EditField::CtrlValue;
        if (kind == RowKind::Sysex) return EditField::SysexValue;
        // A type 127 row opens its value only when the explanation in column 6 starts with XF.
        // With any other explanation its type can still be edited through column 5, but not its
        // value.
        if (kind == RowKind::Meta && (editableMeta || (type == 127 && row[6].startsWith(QLatin1String("XF")))))
            return EditField::MetaValue;
        return std::nullopt;
    default: return std::nullopt;
    }
}

// Trims separators from both ends, the back first, and returns the offset and length of the rest.
// A separator is one white-space character or one of two ten-character marks. "***_NL_***love "
// has 15 characters: the space moves end to 14, the mark moves start to 10, and the result is {10,
// 4}. Separators between words stay. An empty text gives {0, 0}.
TextSpan LyricWordSpan(const QString& text)
{
    static const QString marks[] = {QStringLiteral("***_NP_***"), QStringLiteral("***_NL_***")};
    // The length of the separator that begins at `at` (backwards: that ends there); 0 for none.
    auto separatorAt = [&text](qsizetype at, bool backwards) -> qsizetype {
        if (backwards ? at > 0 && text[at - 1].isSpace() : at < text.size() && text[at].isSpace()) return 1;
        for (const QString& m : marks) {
            const qsizetype from = backwards ? at - m.size() : at;
            // Going backwards, from is negative when fewer than ten characters precede at, so the
            // bounds are tested before the text is compared.
            if (from >= 0 && from + m.size() <= text.size() && QStringView(text).mid(from, m.size()) == m) return m.size();
        }
        return 0;
    };
    qsizetype end = text.size();
    while (const qsizetype n = separatorAt(end, true)) end -= n;
    qsizetype start = 0;
    while (start < end) {
        const qsizetype n = separatorAt(start, false);
        // In "***_NP_***_NL_***" the backward pass takes the last ten characters and leaves end at
        // 7. The forward pass then finds a ten-character mark at 0, which would put start past end
        // and make the length negative.
        if (n == 0 || start + n > end) break;  // (a mark sharing its stars with the last one)
        start += n;
    }
    return {start, end - start};
}

// Only the value of a type 5 meta, a lyric, gets a selection: the word without the spaces and
// marks around it. For other cells nullopt leaves the choice to the caller.
std::optional<TextSpan> CellEditorSelection(const Song& song, const ListRow& row, int column, bool german)
{
    if (CellEditField(song, row, column, german) != EditField::MetaValue || row[5].trimmed() != QLatin1String("5"))
        return std::nullopt;
    return LyricWordSpan(row[7]);
}

// An empty list has two meanings: the cell has no editor, or its editor has no fixed choices, as
// with a note length. CellEditField tells the two apart.
QStringList CellEditorItems(const Song& song, const ListRow& row, int column, int view, bool german,
                            bool useGermanChords, const std::array<int, 3>& drumChannels)
{
    const std::optional<EditField> f = CellEditField(song, row, column, german);
    if (!f) return {};
    QStringList items;
    auto countDown = [&items](int from, int to) {
        for (int v = from; v >= to; --v) items << QString::number(v);
    };
    switch (*f) {
    case EditField::MidiChannel:
        for (int c = 1; c <= 16; ++c) items << QString::number(c);
        break;
    case EditField::Note: {
        int64_t ch = 0;
        // A channel cell such as "-" fails this test and the list falls back to note names. The
        // range check also keeps the index ch - 1 within 0 to 15.
        const bool known = CellNumber(row[3], ch) && ch >= 1 && ch <= 16;
        if (known && std::find(drumChannels.begin(), drumChannels.end(), int(ch - 1)) != drumChannels.end()) {
            const auto& drums = song.MidiData[size_t(ch - 1)].DrumArray;
            // Keys without a drum name are skipped, so an entry's index does not give its key; the
            // number at the front of its text does.
            for (int n = 127; n >= 0; --n)
                if (!drums[size_t(n)].Name.isEmpty()) items << QString::number(n) + " " + drums[size_t(n)].Name;
        } else {
            for (int n = 127; n >= 0; --n) items << NoteName(n, useGermanChords);
        }
        break;
    }
    // Programs are offered one-based, from 128 down to 1, while controllers and values run from
    // 127 down to 0.
    case EditField::ProgChange: countDown(128, 1); break;
    case EditField::Controller:
    case EditField::NoteValue:
    case EditField::CtrlValue: countDown(127, 0); break;
    case EditField::MetaEvent:
        // In a format 0 song view 0 offers only the types InFormat0View puts there. In other
        // formats track 0 offers the text types too, except 5, which only the other views offer.
        if (view != 0)
            items << "127" << "9" << "8" << "7" << "6" << "5" << "4" << "3" << "2" << "1";
        else if (song.MidiFileFormat != 0)
            items << "89" << "88" << "81" << "75" << "9" << "8" << "7" << "6" << "4" << "3" << "2" << "1";
        else
            items << "89" << "88" << "81" << "75";
        break;
    case EditField::MetaValue:
        // Among the metas only the key signature has fixed values. The minor names repeat the
        // order of the major ones, so each sits 15 places later: C is entry 7 and its minor is
        // entry 22.
        if (row[5].trimmed() == QLatin1String("89")) {
            static const char* const kKeys[] = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                                "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
            for (const char* k : kKeys) items << QString::fromLatin1(k);
            for (const char* k : kKeys) items << QString::fromLatin1(k) + tr2(german, " mol", " min");
        }
        break;
    default: break;
    }
    return items;
}

// An exact match must be sought through the whole list before a prefix match. In a list from 127
// down to 0, "1" is entry 126, but a prefix search alone would stop at "127". The prefix pass lets
// "36" find a drum entry that continues with a name. Blank input or no match gives -1.
int TypedListEntry(const QStringList& items, const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(t, Qt::CaseInsensitive) == 0) return i;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].startsWith(t, Qt::CaseInsensitive)) return i;
    return -1;
}

// Gives the lowest and highest entry, or nullopt as soon as one entry is not a plain number, as
// with note names. The range hides gaps: 89, 88, 81, 75 gives {75, 89}, which also contains 80.
std::optional<std::pair<int, int>> ListNumberRange(const QStringList& items)
{
    if (items.isEmpty()) return std::nullopt;
    std::pair<int, int> range{INT_MAX, INT_MIN};
    for (const QString& item : items) {
        bool ok = false;
        const int v = item.toInt(&ok);
        if (!ok) return std::nullopt;
        range = {std::min(range.first, v), std::max(range.second, v)};
    }
    return range;
}

// Returns an empty string when the edit does not touch the sound selection, which consists of
// controllers 0 and 32 and the program change. A changed note position, for example, gives no
// warning.
QString SoundSelectionWarning(EditField field, const ListRow& row, bool german)
{
    const RowKind kind = RowKindOfText(row[4], german);
    const bool bank = kind == RowKind::Controller && (row[5].trimmed() == "0" || row[5].trimmed() == "32");
    const bool program = kind == RowKind::ProgramChange;
    // These values index both kWhat tables below, so their order and the tables' order must change
    // together.
    enum { None, Position, Channel, Program, Controller, Value } which = None;
    if (field == EditField::Position && (program || bank)) which = Position;
    if (field == EditField::MidiChannel && (program || bank)) which = Channel;
    if (field == EditField::ProgChange) which = Program;
    if (field == EditField::Controller && bank) which = Controller;
    if (field == EditField::CtrlValue && bank) which = Value;
    if (which == None) return {};
    const bool withSounds = which == Program || which == Controller;
    QStringList lines;
    if (german) {
        lines << "Die Controller \"0\" und \"32\", zusammen mit dem Programm-Wechsel"
              << "bilden die Sound-Auswahl. Wenn Sie einen dieser Parameter ändern"
              << (which == Position || which == Channel ? "stimmt, unter Umständen, die Sound-Auswahl nicht mehr!"
                                                        : "stimmt, unter Umständenden, die Sound-Auswahl nicht mehr!");
        if (withSounds) lines << "Am Besten nehmen Sie die gewünschte Änderung in dem Sounds-Fenster vor.";
        lines << "";
        static const char* const kWhat[] = {"", "die Position", "den Midi-Kanal", "den Programm-Wechsel", "den Controller", "den Wert"};
        lines << "Ändern Sie " + QString::fromUtf8(kWhat[which]) + " nur wenn Sie genau wissen was Sie tun,"
              << "ansonsten drücken Sie die Taste ESC!";
    } else {
        lines << "The controllers \"0\" and \"32\", together with the program change,"
              << (which == Position && program ? "form the sound selection. If you change one of these parameter"
                                               : "form the sound selection. If you change one of these parameter,")
              << "the sound selection could be wrong!";
        if (withSounds) lines << "It is best to make the desired change in the Sounds window.";
        lines << "";
        static const char* const kWhat[] = {"", "Change the position", "Change the midi channel", "Set the patch change",
                                            "Change the controller", "Change the value"};
        lines << QString::fromUtf8(kWhat[which]) + " only if you know exactly what you are doing," << "else press ESC.";
    }
    return lines.join('\n');
}

// Remembers the row and the cell's present text under the field being edited. The column comes
// from CommitTable, which is indexed by the field's enum value.
void CellEditSession::begin(EditField field, int row)
{
    const int column = CommitTable()[size_t(field)].Column;
    // Row 0 and rows past the end are refused, and the pair stored earlier for this field then
    // stays as it was.
    if (row < 1 || row >= rowCount()) return;
    pair(field) = {row, cell(row, column)};
}

// Call this after an edit that changes the time map. The zones are rebuilt first, because the
// current zone and tempo are then looked up in them at the slider's time.
void CellEditSession::followTimeMap()
{
    UpdateTimeZoneData(song);
    timeMapChanged = true;
    // Holding one shared copy keeps the lookup and the reads below on the same zone list.
    const std::shared_ptr<const ATimeZone> zones = song.TimeZone;
    // A negative result, for a time before the first zone, is raised to 0. With no zones at all
    // the test below fails and the current zone and tempo stay unchanged.
    const int i = std::max(0, ZoneAtTime(*zones, sliderTime));
    if (i < int(zones->size())) {
        song.CurrentTimeZone = i;
        song.CurrentTempo = (*zones)[size_t(i)].Tempo;
    }
}

}  // namespace vlx
