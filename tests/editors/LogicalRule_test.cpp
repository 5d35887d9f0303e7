/*
 * Builds small songs in memory, runs logical rules over track 1 and compares the resulting event
 * list with text worked out by hand. A test adds its events, calls ready() to set up times and
 * note pairs, then either asks EventMatchesFilter about single events or sends a whole rule
 * through run(). A pass edits the song in place, so a second run in the same test starts from what
 * the first one left. Other tests cover the text side: reading user entries into a rule, refusing
 * them with a message, and correcting or formatting numbers as typed.
 */
#include "support/TestUtil.h"
#include "core/NotePairing.h"
#include "core/SongBuilder.h"
#include "core/TempoMap.h"
#include "editors/logical/LogicalRule.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <sstream>

using namespace vlx;
using namespace songbuilder;

namespace {

// Track 1 of a 4/4 song at 480 ticks per quarter, 8 bars long.
struct LogicalRuleFixture {
    Song s;
    LogicalRuleFixture()
    {
        // A bar is 4 * 480 = 1920 ticks, so the song ends at 8 * 1920 = 15360. That is why the
        // tests that push notes against the end expect the note-off at 15359.
        initSong(s, 480, 8 * 1920, 2);
        addMeter(s, 0, 0, 4, 2);
        s.MidiFileFormat = 1;
        s.MidiFileLoaded = true;
    }
    // Adds both halves of a note without linking them; ready() does that. The note-off gets
    // velocity 0, so its dump entry ends in 0 unless a test writes another velocity.
    void note(int ch, int key, int vel, int32_t on, int32_t off)
    {
        addChannel(s, 1, 0x90 | ch, key, vel, on);
        addChannel(s, 1, 0x80 | ch, key, 0, off);
    }
    void ctrl(int ch, int number, int value, int32_t at) { addChannel(s, 1, 0xB0 | ch, number, value, at); }
    // Call this after the last event is added and before run() or BarStartTable. Note pairs are
    // linked here from the events already in the list, and the length filter and length changes
    // depend on those links.
    void ready()
    {
        ReloadTempoTimeSign(s);
        SetTimeZones(s);
        SetTimePositions(s);
        for (TMyTrack& t : s.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
    }
    // "tick status v1 v2" per event between the head and the end of track.
    std::string dump() const
    {
        std::ostringstream o;
        const TMyTrack& t = s.MidiTrack[1];
        // The head and the end-of-track event are skipped, so a track emptied by a pass gives an
        // empty string.
        for (PtrMidiEvent e = t.TrkFirstEvent->NextEvent; e && e != t.TrkLastEvent; e = e->NextEvent)
            o << e->Position << ' ' << std::hex << int(e->Command) << std::dec << ' ' << int(e->Value[0]) << ' '
              << int(e->Value[1]) << ';';
        return o.str();
    }
    // Counts events, not notes: a note with its note-off adds two.
    int count() const { return s.MidiTrack[1].TrkEventCounter; }
    // Runs the rule on track 1 and supplies the deletion step as a callback, since the pass hands
    // over the events to remove instead of removing them itself here.
    LogicalPassResult run(const LogicalRule& rule, LogicalSource src = {})
    {
        return RunLogicalPass(s, 1, rule, src, [this](const std::vector<PtrMidiEvent>& evs) {
            for (PtrMidiEvent e : evs) {
                // Clears the partner's link back to this event, so that a partner which stays in
                // the list does not point at a deleted one.
                if (e->NoteOnEvent) e->NoteOnEvent->NoteOffEvent = nullptr;
                if (e->NoteOffEvent) e->NoteOffEvent->NoteOnEvent = nullptr;
            }
            // Deleting waits until all links are cut. Both halves of a note can be in the same
            // vector, and with a single loop the second half would follow its link to an event
            // already deleted.
            for (PtrMidiEvent e : evs) DeleteEvent(s.MidiTrack[1], e);
        });
    }
};

// Sets only the type row and leaves all other rows at their defaults, so a test adds just the
// change it is about. Note-offs pass this type filter too, as
// NoteOffVelocitiesFollowTheValueTwoRule shows.
LogicalRule notesOfChannel()
{
    LogicalRule r;
    r.typeOp = FilterOp::Equal;
    r.type = LogicalEventType::Note;
    return r;
}

}  // namespace

TEST(LogicalRule, FilterOperators)
{
    struct Case {
        FilterOp op;
        int lo, hi;
        std::vector<int> accepted;  // of 59, 60, 64, 66, 72, 73
    };
    // Within includes both bounds, while Over and Under exclude theirs: 64 is missing from both
    // the Over 64 and the Under 64 result. With the bounds swapped, Within needs a key that is at
    // least 72 and at most 60, which no key is; Outside takes a key below 72 or above 60, which
    // covers them all.
    const Case cases[] = {
        {FilterOp::Within, 60, 72, {60, 64, 66, 72}},
        {FilterOp::Outside, 60, 72, {59, 73}},
        {FilterOp::Over, 64, 0, {66, 72, 73}},
        {FilterOp::Under, 64, 0, {59, 60}},
        {FilterOp::Equal, 66, 0, {66}},
        {FilterOp::NotEqual, 66, 0, {59, 60, 64, 72, 73}},
        {FilterOp::Within, 72, 60, {}},                        // bounds the wrong way round: nothing
        {FilterOp::Outside, 72, 60, {59, 60, 64, 66, 72, 73}}, // and everything
    };
    LogicalRuleFixture f;
    // All six notes start on tick 0, and the comparison below is order-sensitive, so it also
    // relies on events of one tick staying in the order they were added.
    for (int k : {59, 60, 64, 66, 72, 73}) f.note(0, k, 100, 0, 100);
    f.ready();
    const std::vector<int32_t> bars = BarStartTable(f.s);
    for (const Case& c : cases) {
        LogicalRule r;
        r.value1 = {c.op, c.lo, c.hi};
        std::vector<int> got;
        // Only note-ons are asked, because each note-off carries the same key and would list it
        // twice.
        for (PtrMidiEvent e = f.s.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
            if (e->Command == 0x90 && EventMatchesFilter(r, *e, bars)) got.push_back(e->Value[0]);
        EXPECT_EQ(got, c.accepted) << int(c.op) << " " << c.lo << ".." << c.hi;
    }
}

TEST(LogicalRule, TypeLengthAndBarRangeFilters)
{
    LogicalRuleFixture f;
    f.note(0, 60, 100, 0, 240);      // length 240, at a bar start
    // Runs from 2040 to 2520, so its length is 480 and its offset in the bar is 120.
    f.note(0, 62, 100, 1920 + 120, 1920 + 600);  // second bar, 120 ticks in
    f.ctrl(0, 7, 100, 1920);
    addChannel(f.s, 1, 0xC0, 5, 0, 3840);
    // Bar three starts at 3840, so this note lies 360 ticks into its bar.
    addChannel(f.s, 1, 0x90, 64, 90, 4200);  // a note-on without a note-off
    f.ready();
    const auto bars = BarStartTable(f.s);
    ASSERT_EQ(bars.size(), size_t(f.s.MaxSongPositionMeasure + 1));
    // The last entry is not a bar start inside the song but a bound 1000 ticks past its end.
    EXPECT_EQ(bars.back(), f.s.MaxSongPosition + 1000);
    // Collects the positions of matching events between the head and the end of track. Note-offs
    // are left out so that a note is reported once, at its start.
    auto matching = [&](const LogicalRule& r) {
        std::vector<int32_t> at;
        for (PtrMidiEvent e = f.s.MidiTrack[1].TrkFirstEvent->NextEvent; e->NextEvent; e = e->NextEvent)
            if ((e->Command & 0xF0) != 0x80 && EventMatchesFilter(r, *e, bars)) at.push_back(e->Position);
        return at;
    };
    LogicalRule len;
    len.length = {FilterOp::Over, 100, 0};
    EXPECT_EQ(matching(len), (std::vector<int32_t>{0, 2040}));  // never controllers or an unpaired note
    LogicalRule bar0;
    // The range filter works on the offset from the start of the event's own bar, not on the song
    // position: 1920 and 3840 both have offset 0, while 2040 has 120 and 4200 has 360.
    bar0.range = {FilterOp::Equal, 0, 0};
    EXPECT_EQ(matching(bar0), (std::vector<int32_t>{0, 1920, 3840}));
    LogicalRule outside;
    // Offsets 0 and 120 lie inside 0..239, so only the unpaired note at offset 360 is left.
    outside.range = {FilterOp::Outside, 0, 239};
    EXPECT_EQ(matching(outside), (std::vector<int32_t>{4200}));
    LogicalRule notCtrl;
    notCtrl.typeOp = FilterOp::NotEqual;
    notCtrl.type = LogicalEventType::CtrlChange;
    EXPECT_EQ(matching(notCtrl), (std::vector<int32_t>{0, 2040, 3840, 4200}));
    LogicalRule prog;
    prog.typeOp = FilterOp::Equal;
    prog.type = LogicalEventType::ProgChange;
    EXPECT_EQ(matching(prog), (std::vector<int32_t>{3840}));
}

// Checks that results are cut to the range of a MIDI data byte. A key may go down to 0, but a
// note-on's velocity stops at 1, because a note-on with velocity 0 means a note-off in MIDI.
TEST(LogicalRule, ValueChangesStayInRange)
{
    struct Case {
        const char* what;
        ChangeOp v1op;
        float a1;
        ChangeOp v2op;
        float a2;
        int key, vel;
        int newKey, newVel;
    };
    // The limits apply to the result, not to the amount: 100 / 0.5 = 200 becomes 127, 60 * -2 =
    // -120 becomes 0, and 2 * 0.4 = 0.8 ends at velocity 1.
    const Case cases[] = {
        {"plus 12", ChangeOp::Plus, 12, ChangeOp::Keep, 0, 60, 100, 72, 100},
        {"plus 12 at the top", ChangeOp::Plus, 12, ChangeOp::Keep, 0, 120, 100, 127, 100},
        {"set above 127", ChangeOp::Set, 300, ChangeOp::Keep, 0, 60, 100, 127, 100},
        {"minus below 0", ChangeOp::Minus, 80, ChangeOp::Keep, 0, 60, 100, 0, 100},
        {"negative multiply", ChangeOp::Multiply, -2, ChangeOp::Keep, 0, 60, 100, 0, 100},
        {"velocity minus 200", ChangeOp::Keep, 0, ChangeOp::Minus, 200, 60, 100, 60, 1},
        {"velocity divide 0.5", ChangeOp::Keep, 0, ChangeOp::Divide, 0.5f, 60, 100, 60, 127},
        // a note-on never reaches velocity 0, whatever the operation
        {"velocity multiply 0.4", ChangeOp::Keep, 0, ChangeOp::Multiply, 0.4f, 60, 2, 60, 1},
        {"velocity times 1.5", ChangeOp::Keep, 0, ChangeOp::Multiply, 1.5f, 60, 30, 60, 45},
        {"velocity plus negative", ChangeOp::Keep, 0, ChangeOp::Plus, -300, 60, 30, 60, 1},
        {"velocity set 0", ChangeOp::Keep, 0, ChangeOp::Set, 0, 60, 30, 60, 1},
        {"velocity negative multiply", ChangeOp::Keep, 0, ChangeOp::Multiply, -1, 60, 30, 60, 1},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh song, since the pass changes the note in place.
        LogicalRuleFixture f;
        f.note(0, c.key, c.vel, 0, 100);
        f.ready();
        LogicalRule r = notesOfChannel();
        r.value1Change = c.v1op;
        r.value1Amount = c.a1;
        r.value2Change = c.v2op;
        r.value2Amount = c.a2;
        const auto result = f.run(r);
        EXPECT_EQ(result.counter, 1) << c.what;
        std::ostringstream expected;
        // The note-off must take the new key as well, or it would no longer end its note. For
        // "plus 12" the text is "0 90 72 100;100 80 72 0;".
        expected << "0 90 " << c.newKey << ' ' << c.newVel << ";100 80 " << c.newKey << " 0;";
        EXPECT_EQ(f.dump(), expected.str()) << c.what;
    }
}

// The floor of 1 belongs to note-ons only: for a controller, 100 - 200 = -100 is raised to 0,
// which is a valid controller value.
TEST(LogicalRule, ControllerValueTwoFloorIsZero)
{
    LogicalRuleFixture f;
    f.ctrl(0, 7, 100, 0);
    f.ready();
    LogicalRule r;
    r.value2Change = ChangeOp::Minus;
    r.value2Amount = 200;
    f.run(r);
    EXPECT_EQ(f.dump(), "0 b0 7 0;");
}

TEST(LogicalRule, LengthChangesKeepTheListInOrder)
{
    LogicalRuleFixture f;
    f.note(0, 60, 100, 0, 100);
    f.ctrl(0, 1, 10, 150);
    f.ctrl(0, 1, 20, 250);
    f.ready();
    LogicalRule r = notesOfChannel();
    // The length grows from 100 to 200, so the note-off has to pass the controller at 150 in the
    // list. Changing its position alone would leave the list out of order.
    r.lengthChange = ChangeOp::Multiply;
    r.lengthAmount = 2;
    EXPECT_EQ(f.run(r).counter, 1);
    EXPECT_EQ(f.dump(), "0 90 60 100;150 b0 1 10;200 80 60 0;250 b0 1 20;");
    r.lengthChange = ChangeOp::Set;
    r.lengthAmount = 0.5f;  // at least one tick
    f.run(r);
    EXPECT_EQ(f.dump(), "0 90 60 100;1 80 60 0;150 b0 1 10;250 b0 1 20;");
    r.lengthChange = ChangeOp::Plus;
    r.lengthAmount = 1e6f;  // never at or beyond the song's end
    f.run(r);
    EXPECT_EQ(f.dump(), "0 90 60 100;150 b0 1 10;250 b0 1 20;15359 80 60 0;");
}

TEST(LogicalRule, PositionMovesEveryEventOnceAndStaysInTheSong)
{
    LogicalRuleFixture f;
    // The events are 5 ticks apart and move by 10, so the one from tick 0 lands where the third
    // stood and overtakes events still to be handled. The dump proves that none is moved twice or
    // missed.
    for (int i = 0; i < 4; ++i) f.ctrl(0, 1, i, 5 * i);
    f.note(0, 60, 100, 400, 500);
    f.ready();
    LogicalRule r;
    r.positionChange = ChangeOp::Plus;
    r.positionAmount = 10;
    // Four controllers and one note make 5; the note-off moves along but is not counted.
    EXPECT_EQ(f.run(r).counter, 5);
    EXPECT_EQ(f.dump(), "10 b0 1 0;15 b0 1 1;20 b0 1 2;25 b0 1 3;410 90 60 100;510 80 60 0;");
    r.positionChange = ChangeOp::Minus;
    // Both ends of the note would fall below 0. The note-on stops at 0 and the note-off at 1, so
    // the note keeps one tick of its 100.
    r.positionAmount = 1000;
    f.run(r);
    // Events the pass moves onto one tick keep their order among themselves
    // (the last controller value stays the last), and go before the others.
    EXPECT_EQ(f.dump(), "0 b0 1 0;0 b0 1 1;0 b0 1 2;0 b0 1 3;0 90 60 100;1 80 60 0;");
    // At the song's end: the note-on stops two ticks before, the note-off one.
    LogicalRuleFixture g;
    // The note-off already sits on the last tick it can have, so only the note-on can still move
    // and the length shrinks from 359 to 1.
    g.note(0, 60, 100, 15000, 15359);
    g.ready();
    LogicalRule p;
    p.positionChange = ChangeOp::Plus;
    p.positionAmount = 1000;
    g.run(p);
    EXPECT_EQ(g.dump(), "15358 90 60 100;15359 80 60 0;");
    // Times follow the ticks.
    EXPECT_EQ(g.s.MidiTrack[1].TrkFirstEvent->NextEvent->TimePosition, *TickToTime(*g.s.TimeZone, 15358));
}

TEST(LogicalRule, DeleteCountsANoteOnceAndSelectOnlyMarks)
{
    LogicalRuleFixture f;
    for (int i = 0; i < 5; ++i) f.note(0, 60 + i, 100, 100 * i, 100 * i + 50);
    for (int i = 0; i < 3; ++i) f.ctrl(0, 1, i, 1000 + i);
    f.ctrl(1, 1, 9, 1100);  // another channel stays
    f.ready();
    const int before = f.count();
    LogicalRule r;
    r.function = LogicalFunction::Delete;
    const auto result = f.run(r, LogicalSource{LogicalSource::ActiveChannel, 0});
    // A deletion is reported as a negative number: five notes and three controllers give -8, which
    // the status text shows as 8.
    EXPECT_EQ(result.counter, -8);
    EXPECT_EQ(LogicalPassStatus(result.counter, false), QStringLiteral("8 events have been deleted."));
    // The track loses more events than were counted, as each note takes its note-off with it: 5 *
    // 2 + 3 = 13.
    EXPECT_EQ(before - f.count(), 13);
    EXPECT_EQ(f.dump(), "1100 b1 1 9;");

    LogicalRuleFixture g;
    g.note(0, 60, 100, 0, 50);
    g.note(0, 72, 100, 100, 150);
    g.ready();
    LogicalRule sel;
    sel.function = LogicalFunction::Select;
    // Key 60 is inside the range and key 72 is not, so only the first note may end up marked.
    sel.value1 = {FilterOp::Within, 60, 64};
    LogicalSource keys;
    keys.kind = LogicalSource::KeyEditor;
    const auto selected = g.run(sel, keys);
    // Selecting changes no event data, so the counter stays 0 and selectedNewNotes is what tells
    // the caller that something was marked.
    EXPECT_EQ(selected.counter, 0);
    EXPECT_TRUE(selected.selectedNewNotes);
    std::vector<int> marked;
    for (PtrMidiEvent e = g.s.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
        if (e->Selected) marked.push_back(e->Position);
    // The walk clears every flag it passes, the note-off's too: the note-on
    // carries the selection.
    EXPECT_EQ(marked, (std::vector<int>{0}));
}

TEST(LogicalRule, ListEditorSourceWalksItsRows)
{
    LogicalRuleFixture f;
    for (int i = 0; i < 4; ++i) f.note(0, 60, 100, 100 * i, 100 * i + 50);
    f.ctrl(0, 7, 100, 1000);
    f.ready();
    LogicalRule r;
    r.value2Change = ChangeOp::Set;
    r.value2Amount = 1;
    LogicalSource list;
    list.kind = LogicalSource::ListEditor;
    list.listFilter = 1;  // notes: rows are the note-ons
    // Rows count from 1 and both ends belong to the selection, so 2 to 3 are the notes at 100 and
    // 200. The note-offs are not rows and keep velocity 0.
    list.rowTop = 2;
    list.rowBottom = 3;
    EXPECT_EQ(f.run(r, list).counter, 2);
    EXPECT_EQ(f.dump(), "0 90 60 100;50 80 60 0;100 90 60 1;150 80 60 0;200 90 60 1;250 80 60 0;300 90 60 100;350 80 60 0;1000 b0 7 100;");
}

TEST(LogicalRule, ChecksBeforeAPass)
{
    const QLocale c(QLocale::C);
    // Returns an empty string when the entries are accepted and the message otherwise. Each call
    // starts with a fresh rule, so nothing carries over from an earlier check; the entries
    // themselves do carry over.
    auto check = [&](const LogicalEntries& e) {
        LogicalRule r;
        QString message;
        const bool ok = ReadRuleEntries(e, c, false, r, message);
        return ok ? QString() : message;
    };
    LogicalEntries e;
    EXPECT_EQ(check(e), QStringLiteral("You have selected nothing to be changed"));
    e.function = LogicalFunction::Delete;
    EXPECT_EQ(check(e), QString());  // Delete runs with every row on Keep
    e.function = LogicalFunction::Transform;
    e.lengthChange = ChangeOp::Set;
    EXPECT_EQ(check(e), QStringLiteral("The change you selected with the contens of \"Length\" ist not possible/useful\nPlease correct ..."));
    e.lengthChange = ChangeOp::Keep;
    e.value1Change = ChangeOp::Set;
    EXPECT_EQ(check(e), QString());  // Value 1 Set 0 is allowed
    // An empty filter text is refused although no filter operation was chosen for that row.
    e.value1First = QString();
    EXPECT_EQ(check(e), QStringLiteral("Faulty Filter entry in upper \"Value 1\" field!\nPlease correct ..."));
    e.value1First = QStringLiteral("0");
    e.positionChange = ChangeOp::Plus;
    e.positionAmount = QStringLiteral("1.5");
    EXPECT_EQ(check(e), QStringLiteral("Faulty Change entry in \"Position\" field!\nPlease correct ..."));
    e.positionChange = ChangeOp::Keep;  // read whatever the operation: still refused
    EXPECT_EQ(check(e), QStringLiteral("Faulty Change entry in \"Position\" field!\nPlease correct ..."));
    e.positionAmount = QStringLiteral("0");
    e.value1Change = ChangeOp::Divide;
    e.function = LogicalFunction::Select;
    EXPECT_EQ(check(e), QString());  // Select is not refused for a zero amount
    LogicalRule r;
    QString message;
    LogicalEntries g;
    g.value2Change = ChangeOp::Plus;
    // The third argument picks the language of the message: true gives the German one.
    EXPECT_FALSE(ReadRuleEntries(g, c, true, r, message));
    EXPECT_EQ(message, QStringLiteral("Das Verändern mit dem Inhalt von \"Wert 2\" ist nicht möglich/sinnvoll!\nBitte korrigieren ..."));
    // A decimal amount in the user's notation.
    LogicalEntries d;
    d.value2Change = ChangeOp::Multiply;
    d.value2Amount = QStringLiteral("1,5");
    // The same text depends on the locale given: with German the comma is the decimal sign, so
    // "1,5" is read as 1.5.
    ASSERT_TRUE(ReadRuleEntries(d, QLocale(QLocale::German), false, r, message)) << message.toStdString();
    EXPECT_FLOAT_EQ(r.value2Amount, 1.5f);
}

TEST(LogicalRule, EntryCorrectionsAndBarOffsets)
{
    const QLocale c(QLocale::C);
    EXPECT_EQ(CorrectFilterValue1(QStringLiteral("200"), FilterOp::Over), QStringLiteral("127"));
    // The upper limit depends on the operation: Over pulls 200 down to 127, Under leaves it as
    // typed.
    EXPECT_EQ(CorrectFilterValue1(QStringLiteral("200"), FilterOp::Under), QStringLiteral("200"));
    EXPECT_EQ(CorrectFilterValue1(QStringLiteral("x"), FilterOp::All), QStringLiteral("0"));
    // An empty field stays empty, while text that is no number, such as "x", becomes "0".
    EXPECT_EQ(CorrectFilterValue1(QString(), FilterOp::All), QString());
    EXPECT_EQ(CorrectFilterValue2(QStringLiteral("300"), c), QStringLiteral("127"));
    EXPECT_EQ(CorrectFilterValue2(QStringLiteral("-1"), c), QStringLiteral("0"));
    EXPECT_EQ(CorrectChangeValue(QStringLiteral("128"), ChangeOp::Set), QStringLiteral("127"));
    // 128 is too high as a value to set, but it may stand as an amount to add, since the pass
    // limits the sum.
    EXPECT_EQ(CorrectChangeValue(QStringLiteral("128"), ChangeOp::Plus), QStringLiteral("128"));
    // An amount above the third argument is cut to it, here 1000 to 480.
    EXPECT_EQ(CorrectChangePosition(QStringLiteral("1000"), c, 480), QStringLiteral("480"));
    EXPECT_EQ(CorrectChangePosition(QStringLiteral("1.5"), c, 480), QStringLiteral("1.5"));
    EXPECT_EQ(BarOffsetText(0, 480), QStringLiteral("1.000"));
    // The text is the beat, counted from 1, then the ticks left over: 1919 / 480 is 3 with 479
    // left, hence "4.479". The second argument is the length of a beat, so with 240 a bar offset
    // of 1439 gives "6.239".
    EXPECT_EQ(BarOffsetText(1919, 480), QStringLiteral("4.479"));
    EXPECT_EQ(BarOffsetText(1439, 240), QStringLiteral("6.239"));
    EXPECT_EQ(BarOffsetText(95, 96 / 2), QStringLiteral("2.47"));
}

TEST(LogicalRule, NoteOffVelocitiesFollowTheValueTwoRule)
{
    LogicalRuleFixture f;
    f.note(0, 60, 100, 0, 100);
    f.ready();
    // The first event after the head is the note-on and the next its note-off. The velocity is
    // written directly because note() gives every note-off 0.
    f.s.MidiTrack[1].TrkFirstEvent->NextEvent->NextEvent->Value[1] = 25;  // the note-off's velocity
    LogicalRule r = notesOfChannel();
    r.value2 = {FilterOp::Under, 80, 0};
    r.value2Change = ChangeOp::Multiply;
    r.value2Amount = 1.5f;
    const auto result = f.run(r);
    // The filter looks at each half on its own: the note-on's 100 is not under 80 and stays, while
    // 25 * 1.5 = 37.5 is cut to 37.
    EXPECT_EQ(f.dump(), "0 90 60 100;100 80 60 37;");
    EXPECT_EQ(result.counter, 0);  // a note-off is changed, never counted
    // With a counter of 0, this flag alone shows that the song was altered.
    EXPECT_TRUE(result.anyChange);
}

// The Value 1, Value 2 and Length amounts: 2 decimals for a factor, none
// otherwise, in the user's notation and without group separators.
TEST(LogicalRule, ChangeAmountDecimals)
{
    // The cases hold these locales by reference, so both must live until the loop ends.
    const QLocale c(QLocale::C), de(QLocale::German);
    struct Case {
        const char* text;
        ChangeOp op;
        const QLocale& locale;
        const char* shown;
    };
    // Empty or unreadable text comes back as typed, even for a factor.
    for (const Case& k : {Case{"0", ChangeOp::Multiply, c, "0.00"}, Case{"1.5", ChangeOp::Divide, c, "1.50"},
                          Case{"1234.5", ChangeOp::Multiply, c, "1234.50"}, Case{"1,5", ChangeOp::Multiply, de, "1,50"},
                          Case{"2.00", ChangeOp::Set, c, "2"}, Case{"3,00", ChangeOp::Plus, de, "3"},
                          Case{"7", ChangeOp::Minus, c, "7"}, Case{"", ChangeOp::Multiply, c, ""},
                          Case{"x", ChangeOp::Divide, c, "x"}}) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(ChangeAmountText(QString::fromLatin1(k.text), k.op, k.locale), QString::fromLatin1(k.shown));
    }
}
