#pragma once
// The logical editor's rule: five filter rows that pick events of one track
// and a function that transforms, deletes or selects them. The rule is read
// from the dialog's entry texts (with the dialog's corrections and checks)
// and run as one pass over the track.
#include "core/MidiEvent.h"
#include "core/NoteKeys.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace vlx {

class Song;
struct TMyTrack;

enum class FilterOp { All, Equal, NotEqual, Over, Under, Within, Outside };
enum class LogicalEventType { Note, CtrlChange, ProgChange, PitchBend };
enum class ChangeOp { Keep, Set, Plus, Minus, Multiply, Divide };
enum class LogicalFunction { Transform, Delete, Select };

struct FilterRow {
    FilterOp op = FilterOp::All;
    int lo = 0;  // the compared value, or the range's lower bound
    int hi = 0;  // the range's upper bound
};

struct LogicalRule {
    FilterOp typeOp = FilterOp::All;  // All, Equal or NotEqual
    LogicalEventType type = LogicalEventType::Note;
    FilterRow value1, value2, length;
    FilterRow range;  // ticks from the start of the event's bar
    ChangeOp value1Change = ChangeOp::Keep;
    float value1Amount = 0;
    ChangeOp value2Change = ChangeOp::Keep;
    float value2Amount = 0;
    ChangeOp lengthChange = ChangeOp::Keep;
    float lengthAmount = 0;
    ChangeOp positionChange = ChangeOp::Keep;  // Keep, Plus or Minus
    int positionAmount = 0;
    LogicalFunction function = LogicalFunction::Transform;
};

// The dialog's entries as typed, with its operators.
struct LogicalEntries {
    FilterOp typeOp = FilterOp::All;
    LogicalEventType type = LogicalEventType::Note;
    FilterOp value1Op = FilterOp::All, value2Op = FilterOp::All, lengthOp = FilterOp::All,
             rangeOp = FilterOp::All;
    QString value1First = QStringLiteral("0"), value1Last = QStringLiteral("0");
    QString value2First = QStringLiteral("0"), value2Last = QStringLiteral("0");
    QString lengthFirst = QStringLiteral("0"), lengthLast = QStringLiteral("0");
    // Bar-range offsets from the sliders: the single position, and the range.
    int rangePosition = 0, rangeMin = 0, rangeMax = 10;
    ChangeOp value1Change = ChangeOp::Keep, value2Change = ChangeOp::Keep, lengthChange = ChangeOp::Keep,
             positionChange = ChangeOp::Keep;
    QString value1Amount = QStringLiteral("0"), value2Amount = QStringLiteral("0"),
            lengthAmount = QStringLiteral("0"), positionAmount = QStringLiteral("0");
    LogicalFunction function = LogicalFunction::Transform;
};

// The checks before a pass, in the dialog's order: nothing to change, each
// entry readable (whole numbers for the filters and the position, decimals
// in `locale` for the other amounts), no useless zero amount. On failure
// `message` holds the two-line text and false is returned; nothing else
// happens.
bool ReadRuleEntries(const LogicalEntries& e, const QLocale& locale, bool german, LogicalRule& rule,
                     QString& message);

// The corrections the entry fields make while the user types; an empty
// text stays empty. `tb` is the song's ticks per quarter note.
QString CorrectFilterValue1(const QString& text, FilterOp op);
QString CorrectFilterValue2(const QString& text, const QLocale& locale);
QString CorrectChangeValue(const QString& text, ChangeOp op);
QString CorrectChangePosition(const QString& text, const QLocale& locale, int tb);
// The Value 1, Value 2 and Length amounts are written with 2 decimals for
// Multiply and Divide and none otherwise; an empty text or one that is not
// a number stays as it is.
QString ChangeAmountText(const QString& text, ChangeOp op, const QLocale& locale);
// The bar-range offset as shown: beat from 1, a full stop, the ticks of the
// beat with leading zeros (2 to 5 digits by the beat's length).
QString BarOffsetText(int offset, int beatTicks);
// The ticks of a beat for the bar range: the time base, halved for x/8.
int RangeBeatTicks(const Song& song);
// One wheel notch over a bar-range slider moves by 1 tick, by 10 with Ctrl
// and by 384 with Ctrl and Shift.
int BarRangeWheelStep(bool ctrl, bool shift);
// A bar-range position after one step (negative: down); unchanged when the
// whole step does not fit into 0..maximum, and when a step of more than one
// tick upwards would reach the maximum itself.
int BarRangeStepped(int value, int step, int maximum);

// Where the pass takes its events from.
struct LogicalSource {
    enum Kind { ActiveChannel, KeyEditor, ListEditor } kind = ActiveChannel;
    int channel = 0;               // ActiveChannel
    bool keySelection = false;     // KeyEditor: the editor has a selection
    int listFilter = 0;            // ListEditor: the event-kind filter (0 all)
    int rowTop = 0, rowBottom = 0; // ListEditor: selected rows (equal: all)
};

struct LogicalPassResult {
    int counter = 0;          // changed (+) or deleted (-) events, a note once
    bool selectedNewNotes = false;
    bool ticksChanged = false;
    // Some event changed, counted or not (a note-off's velocity is changed
    // without being counted): the song has unsaved changes.
    bool anyChange = false;
};

// Measure starts of the song (entry m-1 for measure m) and, last, the end
// tick + 1000: the bars of the bar-range filter.
std::vector<int32_t> BarStartTable(const Song& song);

// True when `e` passes the five filter rows.
bool EventMatchesFilter(const LogicalRule& rule, const TypMidiEvent& e, const std::vector<int32_t>& barStarts);

// The key a note of `channel` changed to play `played` gets (KeyToPlay).
using NoteKeyFor = std::function<NoteKey(int channel, int played)>;

// One pass over track `track`. Events to delete are handed to `deleteEvents`
// at the end of the pass (still linked), so that the caller removes them the
// one safe way. Moved events get their times from the tempo map. A note whose
// Value 1 changes takes its keys from `noteKey` (empty: both the key set).
LogicalPassResult RunLogicalPass(Song& song, int track, const LogicalRule& rule, const LogicalSource& source,
                                 const std::function<void(const std::vector<PtrMidiEvent>&)>& deleteEvents,
                                 const NoteKeyFor& noteKey = {});

// The status line after a pass, empty for a zero counter.
QString LogicalPassStatus(int counter, bool german);

}  // namespace vlx
