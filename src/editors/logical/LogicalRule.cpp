/*
 * Checks and corrects the texts of a filter-and-change rule, turns them into a LogicalRule, and
 * runs that rule over one track of a song. ReadRuleEntries builds the rule, and RunLogicalPass
 * walks the track's linked events, picks candidates by source, tests them with EventMatchesFilter
 * and hands matches to a Pass that transforms, deletes or selects. The Pass gathers moved and
 * doomed events while the walk runs; their times are recomputed and the deletions passed on only
 * afterwards, so the links the walk follows stay valid. LogicalEditorFlag marks events whose
 * position was already shifted in this pass.
 */
#include "editors/logical/LogicalRule.h"

#include "core/Lang.h"
#include "core/Song.h"
#include "core/SongTime.h"
#include "core/TempoMap.h"
#include "core/Track.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vlx {

namespace {


bool readWhole(const QString& text, int& out)
{
    // Base 10 only, and an empty text fails. On failure the caller's value stays as it was.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok) out = v;
    return ok;
}

// A decimal in the user's notation, kept to four decimals.
bool readDecimal(const QString& text, const QLocale& locale, double& out)
{
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    // A NaN must be stopped here: it is neither below 0 nor above 127, so the callers' range tests
    // would let it through.
    if (!ok || !std::isfinite(v)) return false;
    out = std::round(v * 10000.0) / 10000.0;
    return true;
}

// Set is left out because 0 is a valid value to set, whereas an amount of 0 makes no sense for
// these four.
bool changesByAmount(ChangeOp op)
{
    return op == ChangeOp::Plus || op == ChangeOp::Minus || op == ChangeOp::Multiply || op == ChangeOp::Divide;
}

}  // namespace

// Only the operators listed below are held to 0..127; texts for Under, Within and Outside pass
// unchanged. With Equal, "200" becomes "127", while "-3" and "abc" become "0". An empty text stays
// empty so that a field can be cleared.
QString CorrectFilterValue1(const QString& text, FilterOp op)
{
    if (text.isEmpty()) return text;
    if (op != FilterOp::All && op != FilterOp::Equal && op != FilterOp::NotEqual && op != FilterOp::Over) return text;
    int v = 0;
    if (!readWhole(text, v) || v < 0) return QStringLiteral("0");
    if (v > 127) return QStringLiteral("127");
    return text;
}

// Unlike the first value, this is checked under every operator and read as a decimal: "127.5"
// becomes "127". A text within range is returned as typed, not reformatted.
QString CorrectFilterValue2(const QString& text, const QLocale& locale)
{
    if (text.isEmpty()) return text;
    double v = 0;
    if (!readDecimal(text, locale, v) || v < 0) return QStringLiteral("0");
    if (v > 127) return QStringLiteral("127");
    return text;
}

// Only Set names a final data value and needs the 0..127 limit. The other operators take amounts
// or factors, which are checked later by ReadRuleEntries.
QString CorrectChangeValue(const QString& text, ChangeOp op)
{
    if (text.isEmpty() || op != ChangeOp::Set) return text;
    int v = 0;
    if (!readWhole(text, v) || v < 0) return QStringLiteral("0");
    if (v >= 128) return QStringLiteral("127");
    return text;
}

// The limit `tb` itself is allowed: with 480, "480" stays and "481" becomes "480".
QString CorrectChangePosition(const QString& text, const QLocale& locale, int tb)
{
    if (text.isEmpty()) return text;
    double v = 0;
    if (!readDecimal(text, locale, v) || v < 0) return QStringLiteral("0");
    if (v > tb) return QString::number(tb);
    return text;
}

QString ChangeAmountText(const QString& text, ChangeOp op, const QLocale& locale)
{
    double v = 0;
    if (text.isEmpty() || !readDecimal(text, locale, v)) return text;
    QLocale plain(locale);
    // Without group separators 1500 reads "1500", which readWhole can parse again; a grouped text
    // would be refused there.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    const bool factor = op == ChangeOp::Multiply || op == ChangeOp::Divide;
    // Factors keep two decimals and other amounts none: "1.234" gives 1.23 for Multiply, and
    // "12.6" gives 13 for Plus.
    return plain.toString(v, 'f', factor ? 2 : 0);
}

QString BarOffsetText(int offset, int beatTicks)
{
    const int b = std::max(beatTicks, 1);
    // The width fits the largest remainder, so texts for one beat length line up. With 96 ticks,
    // offset 100 gives "2.04"; with 480 ticks, offset 500 gives "2.020". Beats count from 1, ticks
    // from 0.
    const int width = b < 100 ? 2 : b < 1000 ? 3 : b <= 9999 ? 4 : 5;
    return QStringLiteral("%1.%2").arg(offset / b + 1).arg(offset % b, width, 10, QLatin1Char('0'));
}

int RangeBeatTicks(const Song& song)
{
    const int tb = TimeBaseOf(song);
    const ATimeZone& zones = *song.TimeZone;
    // Only the first time zone decides, so a later meter change has no effect here. With a time
    // base of 480, a leading denominator of 8 gives 240 and anything else gives 480.
    const bool eighths = !zones.empty() && zones.front().TS_Denominator == 8;
    return eighths ? tb / 2 : tb;
}

// Shift counts only together with Ctrl; alone it still steps by 1.
int BarRangeWheelStep(bool ctrl, bool shift) { return !ctrl ? 1 : shift ? 384 : 10; }

int BarRangeStepped(int value, int step, int maximum)
{
    // The sum is taken in 64 bits so that it can't overflow. A step that would leave 0..maximum is
    // dropped whole, not shortened: with maximum 383, 380 plus 10 stays 380, and so does 373 plus
    // 10, while 382 plus 1 reaches 383.
    const int64_t v = int64_t(value) + step;
    // A step of more than one tick upwards stops short of the bar's last tick.
    return v < 0 || v > maximum || (step > 1 && v == maximum) ? value : int(v);
}

// Fills `rule` only when every check passes; on refusal `rule` is untouched and `message` holds
// the reason for the first bad field. On success `message` is cleared.
bool ReadRuleEntries(const LogicalEntries& e, const QLocale& locale, bool german, LogicalRule& rule,
                     QString& message)
{
    // A transform with all four change rows on Keep would do nothing. Select and Delete don't need
    // a change row, so they skip this test.
    if (e.function == LogicalFunction::Transform && e.value1Change == ChangeOp::Keep &&
        e.value2Change == ChangeOp::Keep && e.lengthChange == ChangeOp::Keep && e.positionChange == ChangeOp::Keep) {
        message = tr2(german, "Es wurde nichts zum Verändern eingestellt", "You have selected nothing to be changed");
        return false;
    }
    auto fail = [&](const char* de, const char* en) {
        message = tr2(german, de, en) + u'\n' + tr2(german, "Bitte korrigieren ...", "Please correct ...");
        return false;
    };
    LogicalRule r;
    r.typeOp = e.typeOp;
    r.type = e.type;
    r.function = e.function;
    r.value1.op = e.value1Op;
    r.value2.op = e.value2Op;
    r.length.op = e.lengthOp;
    r.range.op = e.rangeOp;
    // All filter and amount texts are parsed whatever their operator, so even a field whose row is
    // set to All or Keep must hold a number. An empty one refuses the rule.
    if (!readWhole(e.value1First, r.value1.lo))
        return fail("Fehlerhafter Filter-Eintrag beim oberen \"Wert 1\"!", "Faulty Filter entry in upper \"Value 1\" field!");
    if (!readWhole(e.value1Last, r.value1.hi))
        return fail("Fehlerhafter Filter-Eintrag beim unteren \"Wert 1\"!", "Faulty Filter entry in lower \"Value 1\"!");
    if (!readWhole(e.value2First, r.value2.lo))
        return fail("Fehlerhafter Filter-Eintrag beim oberen \"Wert 2\"!", "Faulty Filter entry in upper \"Value 2\" field!");
    if (!readWhole(e.value2Last, r.value2.hi))
        return fail("Fehlerhafter Filter-Eintrag beim unteren \"Wert 2\"!", "Faulty Filter entry in lower \"Value 2\" field!");
    if (!readWhole(e.lengthFirst, r.length.lo))
        return fail("Fehlerhafter Filter-Eintrag beim oberen \"Länge\"!", "Faulty Filter entry in upper \"Length\"!");
    if (!readWhole(e.lengthLast, r.length.hi))
        return fail("Fehlerhafter Filter-Eintrag beim unteren \"Länge\"!", "Faulty Filter entry in lower \"Length\" field!");
    double a = 0;
    if (!readDecimal(e.value1Amount, locale, a))
        return fail("Fehlerhafter Verändern-Eintrag beim \"Wert 1\"!", "Faulty Change entry in \"Value 1\" field!");
    r.value1Amount = float(a);
    if (!readDecimal(e.value2Amount, locale, a))
        return fail("Fehlerhafter Verändern-Eintrag beim \"Wert 2\"!", "Faulty Change entry in \"Value 2\" field!");
    r.value2Amount = float(a);
    if (!readDecimal(e.lengthAmount, locale, a))
        return fail("Fehlerhafter Verändern-Eintrag beim \"Länge\"!", "Faulty Change entry in \"Length\" field!");
    r.lengthAmount = float(a);
    if (!readWhole(e.positionAmount, r.positionAmount))
        return fail("Fehlerhafter Verändern-Eintrag beim \"Position\"!", "Faulty Change entry in \"Position\" field!");
    // Only the two interval operators use both bounds; the others compare against `lo`, which then
    // takes the single position.
    if (e.rangeOp == FilterOp::Within || e.rangeOp == FilterOp::Outside) {
        r.range.lo = e.rangeMin;
        r.range.hi = e.rangeMax;
    } else {
        r.range.lo = e.rangePosition;
    }
    r.value1Change = e.value1Change;
    r.value2Change = e.value2Change;
    r.lengthChange = e.lengthChange;
    r.positionChange = e.positionChange;
    // A selection never applies the change rows, so their amounts don't matter to it.
    if (e.function != LogicalFunction::Select) {
        // Adding or subtracting 0 changes nothing, multiplying by 0 wipes the value and dividing
        // by 0 has no result.
        if (changesByAmount(r.value1Change) && r.value1Amount == 0)
            return fail("Das Verändern mit dem Inhalt von \"Wert 1\" ist nicht möglich/sinnvoll!",
                        "The change you selected with the contens of \"Value 1\" ist not possible/useful");
        if (changesByAmount(r.value2Change) && r.value2Amount == 0)
            return fail("Das Verändern mit dem Inhalt von \"Wert 2\" ist nicht möglich/sinnvoll!",
                        "The change you selected with the contens of \"Value 2\" ist not possible/useful");
        // Set is refused at 0 here as well, unlike for the values, because a note must last at
        // least one tick.
        if (r.lengthChange != ChangeOp::Keep && r.lengthAmount == 0)
            return fail("Das Verändern mit dem Inhalt von \"Länge\" ist nicht möglich/sinnvoll!",
                        "The change you selected with the contens of \"Length\" ist not possible/useful");
        if ((r.positionChange == ChangeOp::Plus || r.positionChange == ChangeOp::Minus) && r.positionAmount == 0)
            return fail("Das Verändern mit dem Inhalt von \"Position\" ist nicht möglich/sinnvoll!",
                        "The change you selected with the contens of \"Position\" ist not possible/useful");
    }
    rule = r;
    message.clear();
    return true;
}

// Entry i is the start tick of bar i + 1, and one extra entry closes the last bar. The table
// therefore has at least two entries, even for a song without measures.
std::vector<int32_t> BarStartTable(const Song& song)
{
    std::vector<int32_t> table;
    const int M = std::max(song.MaxSongPositionMeasure, 1);
    table.reserve(size_t(M) + 1);
    for (int m = 1; m <= M; ++m) table.push_back(std::max(MTCToSongPositionEx(song, m, 1, 0), 0));
    // The margin lets events at or shortly after the song's end still fall into the last bar.
    table.push_back(song.MaxSongPosition + 1000);
    return table;
}

namespace {

// Within includes both bounds and Outside excludes both. With `lo` above `hi`, Within matches
// nothing and Outside matches every value.
bool compare(const FilterRow& row, int v)
{
    switch (row.op) {
    case FilterOp::All: return true;
    case FilterOp::Equal: return v == row.lo;
    case FilterOp::NotEqual: return v != row.lo;
    case FilterOp::Over: return v > row.lo;
    case FilterOp::Under: return v < row.lo;
    case FilterOp::Within: return row.lo <= v && v <= row.hi;
    case FilterOp::Outside: return v < row.lo || v > row.hi;
    }
    return false;
}

bool typeMatches(LogicalEventType type, uint8_t status)
{
    switch (type) {
    // Note covers note-offs as well as note-ons, so the code that handles a match has to tell them
    // apart.
    case LogicalEventType::Note: return status >= 0x80 && status <= 0x9F;
    case LogicalEventType::CtrlChange: return status >= 0xB0 && status <= 0xBF;
    case LogicalEventType::ProgChange: return status >= 0xC0 && status <= 0xCF;
    case LogicalEventType::PitchBend: return status >= 0xE0 && status <= 0xEF;
    }
    return false;
}

bool isNoteOn(const TypMidiEvent& e) { return e.Command >= 0x90 && e.Command <= 0x9F; }
bool isNoteOff(const TypMidiEvent& e) { return e.Command >= 0x80 && e.Command <= 0x8F; }

}  // namespace

// All rows must agree. Type operators other than Equal and NotEqual let every type through.
bool EventMatchesFilter(const LogicalRule& rule, const TypMidiEvent& e, const std::vector<int32_t>& barStarts)
{
    if (rule.typeOp == FilterOp::Equal && !typeMatches(rule.type, e.Command)) return false;
    if (rule.typeOp == FilterOp::NotEqual && typeMatches(rule.type, e.Command)) return false;
    if (!compare(rule.value1, e.Value[0]) || !compare(rule.value2, e.Value[1])) return false;
    if (rule.length.op != FilterOp::All) {
        // Only a note-on with a linked note-off has a length. Any other event fails as soon as
        // this row is active, even under NotEqual.
        if (!isNoteOn(e) || !e.NoteOffEvent) return false;
        if (!compare(rule.length, e.NoteOffEvent->Position - e.Position)) return false;
    }
    if (rule.range.op != FilterOp::All) {
        int bar = -1;
        // Finds the bar holding the event, start included and end excluded. With starts 0, 1920
        // and 3840, tick 2000 lies in the second bar and 80 is compared. An event outside the
        // table has no bar and fails the filter.
        for (size_t i = 0; i + 1 < barStarts.size(); ++i)
            if (barStarts[i] <= e.Position && barStarts[i + 1] > e.Position) {
                bar = int(i);
                break;
            }
        if (bar < 0) return false;
        if (!compare(rule.range, e.Position - barStarts[size_t(bar)])) return false;
    }
    return true;
}

namespace {

class Pass {
public:
    Pass(Song& song, TMyTrack& trk, const LogicalRule& rule, const std::vector<int32_t>& bars)
        : song(song), trk(trk), rule(rule), bars(bars), max(song.MaxSongPosition)
    {
    }

    Song& song;
    TMyTrack& trk;
    const LogicalRule& rule;
    const std::vector<int32_t>& bars;
    // Taken once at the start, so every event of the pass is limited by the same song end.
    const int32_t max;
    LogicalPassResult result;
    // The vector keeps the order for the delete callback, and the set beside it guards against
    // listing an event twice. Both must be filled together.
    std::vector<PtrMidiEvent> doomed;
    std::set<PtrMidiEvent> doomedSet;
    std::vector<PtrMidiEvent> moved;
    const NoteKeyFor* noteKey = nullptr;

    bool matches(PtrMidiEvent e) const { return EventMatchesFilter(rule, *e, bars); }

    void remove(PtrMidiEvent e)
    {
        // A note-off goes only together with its note-on, so a match on the note-off alone removes
        // nothing and no note is left sounding.
        if (isNoteOff(*e) || doomedSet.count(e)) return;
        doomed.push_back(e);
        doomedSet.insert(e);
        if (isNoteOn(*e) && e->NoteOffEvent && !doomedSet.count(e->NoteOffEvent)) {
            doomed.push_back(e->NoteOffEvent);
            doomedSet.insert(e->NoteOffEvent);
        }
        // Deletions count downwards, one per note including its note-off; LogicalPassStatus reads
        // the sign to choose its text.
        --result.counter;
        result.anyChange = true;
    }

    void select(PtrMidiEvent e)
    {
        // Neither the counter nor `anyChange` is touched, so a select pass yields an empty status
        // text.
        e->Selected = true;
        if (e->NoteOffEvent) e->NoteOffEvent->Selected = true;
        result.selectedNewNotes = true;
    }

    static uint8_t byte(int v) { return uint8_t(std::clamp(v, 0, 127)); }

    static int applyValue1(ChangeOp op, float a, int v)
    {
        switch (op) {
        case ChangeOp::Set: return std::min(int(std::trunc(a)), 127);
        // The fraction of the amount is dropped, not that of the result: 10 plus 2.5 gives 12.
        // Sums reaching 127 stop there, so 100 plus 30 gives 127. Negative results are left for
        // byte() to raise to 0.
        case ChangeOp::Plus: return v + a < 127 ? v + int(std::trunc(a)) : 127;
        case ChangeOp::Minus: return v - a > 0 ? v - int(std::trunc(a)) : 0;
        case ChangeOp::Multiply: {
            const double m = std::trunc(double(a) * v);
            return m <= 127 ? int(m) : 127;
        }
        case ChangeOp::Divide: {
            if (a == 0) return v;  // refused before a transform; never divides by zero
            const double d = std::trunc(v / double(a));
            return d <= 127 ? int(d) : 127;
        }
        case ChangeOp::Keep: break;
        }
        return v;
    }

    // `floor` is the lowest result of Minus and Divide: with floor 1, 20 minus 30 gives 1. Set,
    // Plus and Multiply ignore it, so transform applies the minimum for note-ons once more.
    static int applyValue2(ChangeOp op, float a, int v, int floor)
    {
        switch (op) {
        case ChangeOp::Set: return std::min(int(std::trunc(a)), 127);
        case ChangeOp::Plus: return v + a < 127 ? v + int(std::trunc(a)) : 127;
        case ChangeOp::Minus: return v - a > floor ? v - int(std::trunc(a)) : floor;
        case ChangeOp::Multiply: {
            const double m = std::trunc(double(a) * v);
            return m <= 127 ? int(m) : 127;
        }
        case ChangeOp::Divide: {
            if (a == 0) return v;
            const double w = std::trunc(v / double(a));
            // The quotient is bounded before the cast to int and then limited to 127: 100 divided
            // by 0.05 is 2000, cut to 1000 and then to 127.
            return std::min(w > floor ? int(std::min(w, 1000.0)) : floor, 127);
        }
        case ChangeOp::Keep: break;
        }
        return v;
    }

    // Inserts `ev` (unlinked) before every event at its tick, searching
    // forward from `start`; it stays after the track's first event and
    // before its end of track. Events this pass already moved to that tick
    // stay before it, so a pass never reverses the order of what it moves
    // (controllers pushed onto one tick keep their last value last).
    void place(PtrMidiEvent ev, PtrMidiEvent start)
    {
        PtrMidiEvent x = start;
        // The search only runs forward, so a start already at or past the target tick could miss
        // the right spot; it then begins at the track's first event. This also covers a start that
        // is `ev` itself, detached a moment before.
        if (!x || x == trk.TrkLastEvent || x->Position >= ev->Position) x = trk.TrkFirstEvent;
        auto before = [&](PtrMidiEvent n) {
            return n->Position < ev->Position || (n->Position == ev->Position && n->LogicalEditorFlag);
        };
        while (x->NextEvent && x->NextEvent != trk.TrkLastEvent && before(x->NextEvent)) x = x->NextEvent;
        InsertEventAfter(trk, x, ev);
    }

    void retime(PtrMidiEvent ev)
    {
        // An event may be listed twice, once for its length and once for its position. That does
        // no harm, as the time is computed from the final tick after the walk.
        moved.push_back(ev);
        result.ticksChanged = true;
    }

    // Applies the change rows; returns the event the walk goes on with.
    PtrMidiEvent transform(PtrMidiEvent e, PtrMidiEvent walkFirst)
    {
        // The rows apply in the order value 1, value 2, length, position, so the position step
        // shifts a note-off that already has its new length. `next` must be corrected whenever a
        // step relinks the event it points to.
        PtrMidiEvent next = e->NextEvent;
        bool counted = false;
        const bool noteOn = isNoteOn(*e);
        const PtrMidiEvent off = noteOn ? e->NoteOffEvent : nullptr;
        // Status bytes from 0xF0 up carry no channel value to change. A note-off is skipped
        // because its key is set through its note-on, which keeps the pair on one key.
        if (rule.value1Change != ChangeOp::Keep && e->Command < 0xF0 && !isNoteOff(*e)) {
            const uint8_t v = byte(applyValue1(rule.value1Change, rule.value1Amount, e->Value[0]));
            if (noteOn) SetNoteKey(*e, off, noteKey && *noteKey ? (*noteKey)(e->channel(), v) : NoteKey{v, v});
            else e->Value[0] = v;
            counted = true;
        }
        if (rule.value2Change != ChangeOp::Keep && e->Command < 0xF0) {
            // A note-on keeps a velocity of 1 at least, as in the list and key
            // editors: at 0 it would be a note-off that no editor shows.
            int w = applyValue2(rule.value2Change, rule.value2Amount, e->Value[1], noteOn ? 1 : 0);
            if (noteOn) w = std::max(w, 1);
            const uint8_t v = byte(w);
            if (v != e->Value[1]) result.anyChange = true;
            e->Value[1] = v;
            // A note-off's second value does change and sets `anyChange`, but it isn't counted, so
            // a note is not reported twice.
            if (!isNoteOff(*e)) counted = true;
        }
        if (rule.lengthChange != ChangeOp::Keep && noteOn && off) {
            const int32_t p = e->Position, q = off->Position, L = q - p;
            const float a = rule.lengthAmount;
            // Kept as a double so that large amounts or factors can't overflow before the clamp
            // below.
            double t = q;
            switch (rule.lengthChange) {
            case ChangeOp::Set: t = p + std::trunc(a); break;
            case ChangeOp::Plus: t = q + a < max - 1 ? q + std::trunc(a) : max - 1; break;
            case ChangeOp::Minus: t = q - a > p ? q - std::trunc(a) : p + 1; break;
            case ChangeOp::Multiply: t = std::min(p + std::trunc(double(a) * L), double(max - 1)); break;
            case ChangeOp::Divide: t = a != 0 ? p + std::trunc(L / double(a)) : q; break;
            case ChangeOp::Keep: break;
            }
            // The note-off lands at least one tick after its note-on and normally no later than
            // `max - 1`. The inner max keeps the upper bound from falling below the lower one when
            // the note starts at the very end, which std::clamp requires.
            const int32_t tick = int32_t(std::clamp(t, double(p + 1), double(std::max(max - 1, p + 1))));
            // Equal ticks still count as in order, so the note-off may then keep its place in the
            // list.
            const bool outOfOrder = (off->PrevEvent && tick < off->PrevEvent->Position) ||
                                    (off->NextEvent && off->NextEvent != trk.TrkLastEvent && tick > off->NextEvent->Position);
            if (tick != off->Position || rule.lengthChange == ChangeOp::Set) {
                const bool relink = rule.lengthChange == ChangeOp::Set || outOfOrder;
                if (relink) {
                    // Must come before the detach: if the walk followed the note-off to its new
                    // place, the events in between would be skipped.
                    if (next == off) next = off->NextEvent;
                    DetachEvent(trk, off);
                    off->Position = tick;
                    place(off, e);
                } else {
                    off->Position = tick;
                }
                retime(off);
            }
            counted = true;
        }
        // A note-off moves only with its note-on, and a note-on without a partner stays put.
        // Everything from 0xA0 up can move, system and meta events included.
        const bool movable = (e->Command >= 0xA0) || (noteOn && off);
        if ((rule.positionChange == ChangeOp::Plus || rule.positionChange == ChangeOp::Minus) && movable) {
            const bool plus = rule.positionChange == ChangeOp::Plus;
            const int32_t aP = rule.positionAmount;
            // `upper` is exclusive and `lower` inclusive, with the sum tested in 64 bits. With
            // `max` 10000 and Plus 500, a note at 9800..9900 ends up at 9998..9999; with Minus 50,
            // one at 10..40 ends up at 0..1. The differing bounds keep at least one tick between
            // the two ends.
            auto target = [&](int32_t tick, int32_t upper, int32_t lower) -> int32_t {
                if (plus) return int64_t(tick) + aP < upper ? tick + aP : upper - 1;
                return int64_t(tick) - aP > lower ? tick - aP : lower;
            };
            // Read again here because the length step may have relinked the neighbours. It has to
            // be an event that stays in place, as the walk resumes from it.
            PtrMidiEvent s = e->NextEvent;
            if (off && s == off) s = off->NextEvent;
            const PtrMidiEvent prev = e->PrevEvent;
            const int32_t newOn = noteOn ? target(e->Position, max - 1, 0) : target(e->Position, max, 0);
            int32_t newOff = off ? target(off->Position, max, 1) : 0;
            if (off) newOff = std::max(newOff, newOn + 1);
            DetachEvent(trk, e);
            e->Position = std::max(newOn, 0);
            // A move to later ticks can search from the old neighbour, while a move to earlier
            // ticks must search from the front of the track.
            place(e, plus ? prev : walkFirst);
            // Set only after placing. Without it, an event pushed forward would be met again
            // further on and shifted once more, up to the song's end.
            e->LogicalEditorFlag = 1;
            retime(e);
            if (off) {
                DetachEvent(trk, off);
                off->Position = newOff;
                place(off, plus ? (s ? s->PrevEvent : nullptr) : e);
                off->LogicalEditorFlag = 1;
                retime(off);
            }
            next = s;
            counted = true;
        }
        // An event counts once, however many rows changed it.
        if (counted) {
            ++result.counter;
            result.anyChange = true;
        }
        return next;
    }

    void handle(PtrMidiEvent e, PtrMidiEvent walkFirst, PtrMidiEvent& next)
    {
        // Only a transform can relink events, so only it replaces `next`.
        switch (rule.function) {
        case LogicalFunction::Transform: next = transform(e, walkFirst); break;
        case LogicalFunction::Delete: remove(e); break;
        case LogicalFunction::Select: select(e); break;
        }
    }
};

// Zero, negative and unknown numbers let everything pass. Number 1 accepts note-ons only, since
// note-offs have no row of their own.
bool listFilterPasses(int k, uint8_t status)
{
    switch (k) {
    case 1: return status >= 0x90 && status <= 0x9F;
    case 2: return status >= 0xC0 && status <= 0xCF;
    case 3: return status >= 0xB0 && status <= 0xBF;
    case 4: return status >= 0xA0 && status <= 0xAF;
    case 5: return status >= 0xD0 && status <= 0xDF;
    case 6: return status >= 0xE0 && status <= 0xEF;
    case 7: return status == 0xF0 || status == 0xF7;
    case 8: return status == 0xFF;
    default: return true;
    }
}

}  // namespace

// Handles one track in a single walk and returns an empty result for an invalid track number or a
// track without events. `deleteEvents` is called at most once, with the complete list.
LogicalPassResult RunLogicalPass(Song& song, int track, const LogicalRule& rule, const LogicalSource& source,
                                 const std::function<void(const std::vector<PtrMidiEvent>&)>& deleteEvents,
                                 const NoteKeyFor& noteKey)
{
    if (track < 0 || track >= int(song.MidiTrack.size())) return {};
    TMyTrack& trk = song.MidiTrack[size_t(track)];
    if (!trk.TrkFirstEvent) return {};
    const std::vector<int32_t> bars = BarStartTable(song);
    Pass pass(song, trk, rule, bars);
    pass.noteKey = &noteKey;
    // Marks left from an earlier pass would make the walk skip those events.
    for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) e->LogicalEditorFlag = 0;
    // The track's first event is never handled, and the loop below stops before its last, so both
    // ends of the list stay in place.
    const PtrMidiEvent walkFirst = trk.TrkFirstEvent->NextEvent;
    // The walk consumes this copy instead of the selection itself, so the user's selection
    // survives a transform.
    if (source.kind == LogicalSource::KeyEditor && source.keySelection)
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) e->SelectedCopy = e->Selected;
    int row = 0;
    for (PtrMidiEvent e = walkFirst; e && e != trk.TrkLastEvent;) {
        PtrMidiEvent next = e->NextEvent;
        if (e->LogicalEditorFlag) {
            e = next;
            continue;
        }
        switch (source.kind) {
        case LogicalSource::ActiveChannel:
            // The status is tested first because only bytes below 0xF0 carry a channel.
            if (e->Command < 0xF0 && e->channel() == source.channel && pass.matches(e)) pass.handle(e, walkFirst, next);
            break;
        case LogicalSource::KeyEditor:
            if (source.keySelection) {
                if (e->SelectedCopy) {
                    e->SelectedCopy = false;
                    if (pass.matches(e)) pass.handle(e, walkFirst, next);
                }
            } else {
                e->Selected = false;
                if (isNoteOn(*e) && pass.matches(e)) pass.handle(e, walkFirst, next);
            }
            break;
        case LogicalSource::ListEditor: {
            // Events left out here take no row number. The count has to follow the rows shown, or
            // `rowTop` and `rowBottom` would point at other events.
            if (isNoteOff(*e) || e->DLength == 0 || (source.listFilter > 0 && !listFilterPasses(source.listFilter, e->Command)))
                break;
            // Counted before the rule is tested, so rows that don't match still advance the
            // number. Events moved forward are skipped further up and not counted twice.
            ++row;
            // A selection of a single row means the whole list; with rows 3 to 5, only those three
            // are tested.
            const bool all = source.rowTop == source.rowBottom;
            if (!all && row > source.rowBottom) {
                next = nullptr;  // the walk ends after the selection's last row
                break;
            }
            if ((all || row >= source.rowTop) && pass.matches(e)) pass.handle(e, walkFirst, next);
            break;
        }
        }
        e = next;
    }
    if (source.kind == LogicalSource::KeyEditor && source.keySelection)
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) e->SelectedCopy = false;
    // Runs after the walk, when all ticks are final. If no time is found for a tick, the old time
    // stays.
    for (PtrMidiEvent ev : pass.moved) {
        if (pass.doomedSet.count(ev)) continue;
        if (const auto t = TickToTime(*song.TimeZone, ev->Position)) ev->TimePosition = *t;
    }
    if (!pass.doomed.empty() && deleteEvents) deleteEvents(pass.doomed);
    return pass.result;
}

// The sign picks the text: 12 reports changes, -12 deletions, and 0 gives an empty text.
QString LogicalPassStatus(int counter, bool german)
{
    if (counter > 0)
        return german ? QStringLiteral("Es wurden %1 Midibefehle verändert.").arg(counter)
                      : QStringLiteral("%1 events have been changed.").arg(counter);
    if (counter < 0)
        return german ? QStringLiteral("Es wurden %1 Midibefehle gelöscht.").arg(-counter)
                      : QStringLiteral("%1 events have been deleted.").arg(-counter);
    return {};
}

}  // namespace vlx
