// Cell editing of the list editor: the shared steps and the position and
// channel commits, on songs built byte by byte.
#include "editors/listedit/CellEdit.h"
#include "editors/ListEditFixture.h"
#include "core/SmfScan.h"
#include "core/WriterTestUtil.h"

using namespace listfix;

TEST(CellEdit, HexTextAndNoteNames)
{
    struct Case {
        const char* typed;
        HexForm form;
        const char* text;
        QByteArray bytes;
    };
    for (const Case& c : {Case{"f0 4 1a2b", HexForm::Plain, "F0 04 1A 2B", bytes({0xF0, 0x04, 0x1A, 0x2B})},
                          Case{"43 10 4c", HexForm::Sysex, "43 10 4C F7", bytes({0x43, 0x10, 0x4C, 0xF7})},
                          Case{"F04\n7e", HexForm::Sysex, "04 7E F7", bytes({0x04, 0x7E, 0xF7})},
                          Case{"abc", HexForm::Plain, "AB 0C", bytes({0xAB, 0x0C})}}) {
        QString text = c.typed;
        bool ok = false;
        EXPECT_EQ(HexTextToBytes(text, c.form, &ok), c.bytes) << c.typed;
        EXPECT_TRUE(ok);
        EXPECT_EQ(text, c.text);
    }
    // a cell of blanks has no item: no bytes, nothing framed, the text stays
    QString blanks = "   ";
    bool ok = true;
    EXPECT_TRUE(HexTextToBytes(blanks, HexForm::Sysex, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(blanks, "   ");

    EXPECT_EQ(HexPairToByte('g', '0'), 0);
    EXPECT_EQ(HexPairToByte('Z', 'Z'), 83);
    EXPECT_EQ(NoteNameIndex("B3", false), 71);
    EXPECT_EQ(NoteNameIndex("B3", true), 70);
    EXPECT_EQ(NoteNameIndex("H3", false), -1);
    EXPECT_EQ(NoteNameIndex("H3", true), 71);
    EXPECT_EQ(NoteNameIndex("C-2", false), 0);
    EXPECT_EQ(NoteNameIndex("G8", true), 127);
}

TEST(CellEdit, FindRowEventCountsAsTheList)
{
    Editor ed(editSong());
    // rows: 1 volume, 2 bank MSB, 3 bank LSB, 4 program, 5 note, 6 note, 7 pitch bend
    TRowEvents r = FindRowEvent(ed.song, ed.session.request, 4, 0, ed.listing.Count);
    ASSERT_TRUE(r.FoundProgChange);
    EXPECT_EQ(r.FoundProgChange->Value[0], 5);
    ASSERT_TRUE(r.FoundBankMsb && r.FoundBankLsb);
    EXPECT_EQ(r.FoundBankMsb->Value[1], 8);
    r = FindRowEvent(ed.song, ed.session.request, 6, -1, ed.listing.Count);
    ASSERT_TRUE(r.FoundNoteOn && r.FoundNoteOff);
    EXPECT_EQ(r.FoundNoteOn->Position, 5760);
    EXPECT_EQ(r.FoundNoteOff->Position, 6000);
    EXPECT_FALSE(r.FoundBankMsb);
    r = FindRowEvent(ed.song, ed.session.request, 8, -1, ed.listing.Count);  // no such row
    EXPECT_FALSE(r.FoundEvent || r.FoundNoteOn || r.FoundProgChange);
    // an empty view answers the first event
    r = FindRowEvent(ed.song, ed.session.request, 1, -1, 0);
    EXPECT_EQ(r.FoundEvent, ed.song.MidiTrack[1].TrkFirstEvent->NextEvent);
    // a filtered view counts only its kind
    ListRequest notes = ed.session.request;
    notes.Filter = FilterNotes;
    r = FindRowEvent(ed.song, notes, 2, -1, 2);
    ASSERT_TRUE(r.FoundNoteOn);
    EXPECT_EQ(r.FoundNoteOn->Position, 5760);
}

TEST(CellEdit, FindTimeZoneIndexWithAMeterChange)
{
    // 4/4, then 3/4 from measure 3
    const QByteArray t0 = meta(0, 0x58, bytes({4, 2, 24, 8})) + meta(3840, 0x58, bytes({3, 2, 24, 8})) +
                          ev(5750, {0xB0, 7, 1}) + eot(0);
    const Song song = loadBytes(header(1, 1, 480) + chunk(t0));
    EXPECT_EQ(FindTimeZoneIndex(song, 1, 1, 0), 0);
    EXPECT_EQ(FindTimeZoneIndex(song, 2, 4, 479), 0);
    EXPECT_EQ(FindTimeZoneIndex(song, 3, 1, 0), 1);
    EXPECT_EQ(FindTimeZoneIndex(song, 4, 2, 0), 1);
}

TEST(CellEdit, PositionTextsAreCheckedAndNormalised)
{
    struct Case {
        const char* typed;
        const char* cell;     // the cell afterwards
        int32_t position;     // the volume event afterwards
        const char* message;  // the start of the deferred message, "" none
    };
    const Case cases[] = {
        {"3.2.120", "003.02.120", 4440, ""},
        {"5", "005.01.000", 7680, ""},
        {"7.3", "007.03.000", 12480, ""},
        {"0.1.0", "001.01.000", 0, ""},  // measure 0 counts as 1: unchanged
        {"3.5.0", "001.01.000", 0, "Position not valid: beats greater than 4 are not allowed."},
        {"3.1.481", "001.01.000", 0, "Position not valid: ticks greater than 480 are not allowed."},
        {"3.1.480", "003.01.480", 4320, ""},
        {"10.1.0", "001.01.000", 0, "Position not valid: measures greater than 9 are not allowed."},
        {"9.1.0", "001.01.000", 0, "Position greater than "},
        // a part that is no whole number counts 0; a beat of 0 counts as 1
        {"3.x.0", "003.01.000", 3840, ""},
        {"abc", "001.01.000", 0, ""},
        {"3.2.1.5", "003.02.000", 4320, ""},
        {"7.", "007.01.000", 11520, ""},
        {"   ", "001.01.000", 0, ""},
        // a number its field cannot hold is refused by the field's check
        {"-2", "001.01.000", 0, "Position not valid: measures greater than 9 are not allowed."},
        {"65537", "001.01.000", 0, "Position not valid: measures greater than 9 are not allowed."},
        {"3.-1.0", "001.01.000", 0, "Position not valid: beats greater than 4 are not allowed."},
        {"3.1.-5", "001.01.000", 0, "Position not valid: ticks greater than 480 are not allowed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Editor ed(editSong());
        ed.type(EditField::Position, 1, 1, c.typed);
        EXPECT_EQ(ed.rows[0][1], c.cell);
        if (QString(c.message).isEmpty())
            EXPECT_TRUE(ed.session.message.isEmpty()) << ed.session.message.toStdString();
        else
            EXPECT_TRUE(ed.session.message.startsWith(c.message)) << ed.session.message.toStdString();
        PtrMidiEvent volume = nullptr;
        for (PtrMidiEvent e = ed.song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
            if (e->Command == 0xB0 && e->Value[0] == 7) volume = e;
        ASSERT_TRUE(volume);
        EXPECT_EQ(volume->Position, c.position);
        EXPECT_EQ(ed.edits, c.position != 0 ? 1 : 0);
        EXPECT_LE(ed.session.pair(EditField::Position).Row, 0);
        // the list stays in tick order and ends with its end of track
        const std::vector<int32_t> p = ed.positions();
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
        EXPECT_TRUE(ed.song.MidiTrack[1].TrkLastEvent->isMeta(47));
    }
}

TEST(CellEdit, PositionInSixEight)
{
    Editor ed(editSong(6, 3));
    ed.type(EditField::Position, 1, 1, "2.6.241");
    EXPECT_TRUE(ed.session.message.startsWith("Position not valid: ticks greater than 240")) << ed.session.message.toStdString();
    ed.type(EditField::Position, 1, 1, "2.4.0");
    EXPECT_EQ(ed.rows[0][1], "002.04.000");
    const std::vector<int32_t> p = ed.positions();
    EXPECT_EQ(p[3], 2160);  // after the bank select and program change at 1920
    ed.type(EditField::Position, 1, 1, "2.7");
    EXPECT_TRUE(ed.session.message.startsWith("Position not valid: beats greater than 6"));
}

TEST(CellEdit, MovingANoteMovesItsEndAndKeepsItInTheTrack)
{
    {
        Editor ed(editSong());
        ed.type(EditField::Position, 5, 1, "2.2.0");  // the first note to 2400
        EXPECT_EQ(ed.edits, 1);
        EXPECT_TRUE(ed.session.notesChanged);
        const TRowEvents r = FindRowEvent(ed.song, ed.session.request, 5, -1, 7);
        ASSERT_TRUE(r.FoundNoteOn && r.FoundNoteOff);
        EXPECT_EQ(r.FoundNoteOn->Position, 2400);
        EXPECT_EQ(r.FoundNoteOff->Position, 2640);
        EXPECT_EQ(r.FoundNoteOn->TimePosition, 5000);
        const std::vector<int32_t> p = ed.positions();
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    }
    {
        // a note moved onto the last tick ends one tick before the song's end
        Editor ed(editSong());
        ed.type(EditField::Position, 5, 1, "8.4.479");
        PtrMidiEvent last = ed.song.MidiTrack[1].TrkLastEvent;
        ASSERT_TRUE(last->PrevEvent && last->PrevEvent->PrevEvent);
        EXPECT_EQ(last->PrevEvent->Command, 0x80);
        EXPECT_EQ(last->PrevEvent->Position, 15359);
        EXPECT_EQ(last->PrevEvent->PrevEvent->Position, 15359);
        EXPECT_EQ(last->Position, 15360);
    }
    {
        // the first note moved to 100 ticks before the second equal note is cut short
        Editor ed(editSong());
        ed.type(EditField::Position, 5, 1, "3.4.380");  // 5660; the other note starts at 5760
        EXPECT_EQ(ed.rows[4][6], "99");
        EXPECT_TRUE(ed.session.message.startsWith("Another note starts at \"004.01.000\"")) << ed.session.message.toStdString();
        PtrMidiEvent on = nullptr;
        for (PtrMidiEvent e = ed.song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
            if (e->Command == 0x90 && e->Position == 5660) on = e;
        ASSERT_TRUE(on && on->NextEvent);
        EXPECT_EQ(on->NextEvent->Command, 0x80);
        EXPECT_EQ(on->NextEvent->Position, 5759);
    }
}

// A note lengthened or moved until it meets the next note of its key ends one
// tick before that note, ahead of every event at that note's tick: the track
// stays in tick order and a save keeps every other event where it was.
TEST(CellEdit, ANoteMeetingTheNextOfItsKeyEndsAheadOfThatTick)
{
    const QByteArray t0 = meta(0, 0x51, bytes({0x0F, 0x42, 0x40})) + meta(0, 0x58, bytes({4, 2, 24, 8})) +
                          ev(15350, {0xB1, 10, 64}) + eot(10);
    // Note 60 at measure 2; at measure 4 (5760) a controller, note 60 again and note 64.
    const QByteArray t1 = ev(0, {0xB0, 7, 100}) + ev(1920, {0x90, 60, 90}) + ev(240, {0x80, 60, 0}) +
                          ev(3600, {0xB0, 10, 30}) + ev(0, {0x90, 60, 80}) + ev(0, {0x90, 64, 70}) + ev(240, {0x80, 60, 0}) +
                          ev(0, {0x80, 64, 0}) + ev(1680, {0xE0, 0, 0x40}) + eot(15360 - 7680);
    struct Case {
        EditField field;
        int column;
        const char* typed;
        int on;
    } cases[] = {{EditField::NoteLength, 6, "5000", 1920}, {EditField::Position, 1, "3.4.380", 5660}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Editor ed(header(1, 2, 480) + chunk(t0) + chunk(t1));
        ed.type(c.field, 2, c.column, c.typed);
        EXPECT_TRUE(ed.session.message.startsWith("Another note starts at")) << ed.session.message.toStdString();
        const std::vector<int32_t> p = ed.positions();
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
        WriterContext wctx;
        const auto saved = scanSmf(encode1(ed.song, wctx)).tracks.at(1);
        std::vector<std::tuple<int64_t, int, int>> got;
        for (const ScannedEvent& e : saved) got.emplace_back(e.tick, e.status, e.status == 0xFF ? e.metaType : uint8_t(e.data[0]));
        const std::vector<std::tuple<int64_t, int, int>> want = {
            {0, 0xFF, 0x21},  {0, 0xB0, 7},     {c.on, 0x90, 60},  {5759, 0x80, 60}, {5760, 0xB0, 10}, {5760, 0x90, 60},
            {5760, 0x90, 64}, {6000, 0x80, 60},  {6000, 0x80, 64}, {7680, 0xE0, 0},   {15360, 0xFF, 0x2F}};
        EXPECT_EQ(got, want);
    }
}

TEST(CellEdit, MovingAProgramChangeTakesItsBankSelect)
{
    Editor ed(editSong());
    ed.session.playerTimePosition = 20000;
    ed.type(EditField::Position, 4, 1, "5.1.0");  // 7680 ticks, 16000 ms: before the play position
    const TRowEvents r = FindRowEvent(ed.song, ed.session.request, 4, 0, 7);
    std::vector<std::pair<int, int32_t>> got;
    for (PtrMidiEvent e = ed.song.MidiTrack[1].TrkFirstEvent->NextEvent; e; e = e->NextEvent)
        if (e->Command == 0xC0 || (e->Command == 0xB0 && e->Value[0] != 7)) got.push_back({e->Command << 8 | e->Value[0], e->Position});
    EXPECT_EQ(got, (std::vector<std::pair<int, int32_t>>{{0xB000, 7676}, {0xB020, 7678}, {0xC005, 7680}}));
    EXPECT_TRUE(ed.session.replayWanted);

    // at tick 2 the bank select cannot go 4 ticks earlier: it stays at the track's start
    Editor early(editSong());
    early.type(EditField::Position, 4, 1, "1.1.2");
    EXPECT_EQ(early.positions().front(), 0);
    const std::vector<int32_t> p = early.positions();
    EXPECT_EQ(std::count(p.begin(), p.end(), 0), 3);  // volume, bank MSB at 0; the LSB at 0 too
    EXPECT_FALSE(early.session.replayWanted);
}

TEST(CellEdit, MovingATempoRebuildsTheTimeMap)
{
    Editor ed(editSong(), 0);
    ed.session.sliderTime = 3000;
    ed.type(EditField::Position, 1, 1, "2.1.0");
    EXPECT_TRUE(ed.session.timeMapChanged);
    // The default 120 now holds for the first measure; the song's 60 from measure 2
    PtrMidiEvent tempo = ed.song.MidiTrack[0].TrkFirstEvent->NextEvent;
    while (tempo && !tempo->isMeta(81)) tempo = tempo->NextEvent;
    ASSERT_TRUE(tempo);
    EXPECT_EQ(tempo->Position, 1920);
    EXPECT_EQ(tempo->TimePosition, 2000);
    EXPECT_EQ(ed.song.CurrentTempo, 60);
}

TEST(CellEdit, ChannelCommit)
{
    Editor ed(editSong());
    ed.type(EditField::MidiChannel, 5, 3, "3");
    const TRowEvents r = FindRowEvent(ed.song, ed.session.request, 5, -1, 7);
    ASSERT_TRUE(r.FoundNoteOn && r.FoundNoteOff);
    EXPECT_EQ(r.FoundNoteOn->Command, 0x92);
    EXPECT_EQ(r.FoundNoteOff->Command, 0x82);
    EXPECT_EQ(ed.edits, 1);
    // a channel outside the list gets the old text back, without a message
    for (const char* bad : {"17", "0", "x", "  "}) {
        ed.type(EditField::MidiChannel, 1, 3, bad);
        EXPECT_EQ(ed.rows[0][3], "1") << bad;
        EXPECT_TRUE(ed.session.message.isEmpty()) << bad << ": " << ed.session.message.toStdString();
        EXPECT_EQ(ed.edits, 1) << bad;
    }
}

TEST(CellEdit, AnUnchangedCellEndsTheHandler)
{
    Editor ed(editSong());
    // the channel editor of row 1 opened and left; then a position typed unchanged
    ed.session.begin(EditField::MidiChannel, 1);
    ed.rows[0][3] = "2";
    ed.session.begin(EditField::Position, 2);
    ed.session.commitPending();
    EXPECT_EQ(ed.session.pair(EditField::Position).Row, 0);
    EXPECT_EQ(ed.session.pair(EditField::MidiChannel).Row, 1);  // not reached
    EXPECT_EQ(ed.edits, 0);
    ed.session.commitPending();
    EXPECT_EQ(ed.edits, 1);
    // a row past the list stays pending and is passed over
    ed.session.begin(EditField::Position, 3);
    ed.session.pair(EditField::Position).Row = 99;
    ed.session.commitPending();
    EXPECT_EQ(ed.session.pair(EditField::Position).Row, 99);
}

TEST(CellEdit, ChannelStateReplay)
{
    Song song = loadBytes(editSong());
    song.MidiData[0].Patch = -1;
    int patches = 0;
    ChannelReplayHooks hooks;
    hooks.onProgram = [&](int c, uint8_t p) { patches += c == 0 && p == 5; };
    // at position 0 only the first event of each track: the volume, no program
    ReplayChannelState(song, 0, hooks);
    EXPECT_EQ(song.MidiData[0].Patch, -1);
    EXPECT_EQ(song.MidiData[0].CtrlArray[7].CtrlValue, 100);
    // the second drum editor plays channel 1: its display is to be refreshed
    hooks.drumChannels = {5, 0, -1};
    ChannelReplayResult r = ReplayChannelState(song, 5000, hooks);  // the program change stands at 4000 ms
    EXPECT_EQ(song.MidiData[0].Patch, 5);
    EXPECT_EQ(song.MidiData[0].CtrlArray[0].CtrlValue, 8);
    EXPECT_EQ(patches, 1);
    EXPECT_TRUE(r.UpdateSliders && r.UpdatePatches);
    EXPECT_EQ(r.UpdateDrums, (std::array<bool, 3>{false, true, false}));
    // the lyrics prompter's remote program change is not channel state
    song.MidiData[0].Patch = -1;
    for (PtrMidiEvent e = song.MidiTrack[1].TrkFirstEvent; e; e = e->NextEvent)
        if (e->Command == 0xC0) song.KarvelRemotePatch = e;
    r = ReplayChannelState(song, 5000, hooks);
    EXPECT_EQ(song.MidiData[0].Patch, -1);
    EXPECT_EQ(r.UpdateDrums, (std::array<bool, 3>{}));
}

// Which cells open which editor, with which list, and which warn about the sound selection.
TEST(CellEdit, CellEditorsAndWarnings)
{
    Editor ed(editSong());
    // rows: 1 volume, 2 bank MSB, 3 bank LSB, 4 program, 5 note, 6 note, 7 pitch bend
    struct Case {
        int row, column;
        int field;          // EditField, -1 none
        int items;          // drop-down entries, 0 a line
        const char* first;  // the first entry
    };
    for (const Case& c : {Case{1, 1, int(EditField::Position), 0, ""}, Case{1, 3, int(EditField::MidiChannel), 16, "1"},
                          Case{1, 4, -1, 0, ""}, Case{1, 5, int(EditField::Controller), 128, "127"},
                          Case{1, 6, -1, 0, ""}, Case{1, 7, int(EditField::CtrlValue), 128, "127"},
                          Case{4, 5, int(EditField::ProgChange), 128, "128"}, Case{4, 7, -1, 0, ""},
                          Case{5, 5, int(EditField::Note), 128, "G8"}, Case{5, 6, int(EditField::NoteLength), 0, ""},
                          Case{5, 7, int(EditField::NoteValue), 128, "127"}, Case{7, 5, -1, 0, ""},
                          Case{7, 6, int(EditField::PitchBend), 0, ""}}) {
        const std::optional<EditField> f = CellEditField(ed.song, ed.rows[size_t(c.row - 1)], c.column, false);
        EXPECT_EQ(f ? int(*f) : -1, c.field) << c.row << "/" << c.column;
        const QStringList items = CellEditorItems(ed.song, ed.rows[size_t(c.row - 1)], c.column, 1, false, false, {-1, -1, -1});
        EXPECT_EQ(items.size(), c.items) << c.row << "/" << c.column;
        if (c.items) EXPECT_EQ(items.first(), c.first) << c.row << "/" << c.column;
    }
    // the meta rows of track 0: type lists by view, the key list by language
    Editor master(editSong(), 0);
    EXPECT_EQ(CellEditorItems(master.song, master.rows[0], 5, 0, false, false, {-1, -1, -1}).first(), "89");
    ListRow key = master.rows[0];
    key[4] = "Meta Event";
    key[5] = "89";
    const QStringList keys = CellEditorItems(master.song, key, 7, 0, true, false, {-1, -1, -1});
    ASSERT_EQ(keys.size(), 30);
    EXPECT_EQ(keys[0], "Cb");
    EXPECT_EQ(keys[29], "C# mol");
    // a drum editor's channel offers its named notes
    ed.song.MidiData[0].DrumArray[36].Name = "Kick";
    EXPECT_EQ(CellEditorItems(ed.song, ed.rows[4], 5, 1, false, false, {-1, 0, -1}), QStringList{"36 Kick"});

    // the sound-selection warnings
    EXPECT_TRUE(SoundSelectionWarning(EditField::Position, ed.rows[3], false)
                    .startsWith("The controllers \"0\" and \"32\", together with the program change,\n"
                                "form the sound selection. If you change one of these parameter\n"));
    EXPECT_TRUE(SoundSelectionWarning(EditField::ProgChange, ed.rows[3], false)
                    .endsWith("It is best to make the desired change in the Sounds window.\n\n"
                              "Set the patch change only if you know exactly what you are doing,\nelse press ESC."));
    EXPECT_TRUE(SoundSelectionWarning(EditField::CtrlValue, ed.rows[1], true)
                    .endsWith("stimmt, unter Umständenden, die Sound-Auswahl nicht mehr!\n\n"
                              "Ändern Sie den Wert nur wenn Sie genau wissen was Sie tun,\nansonsten drücken Sie die Taste ESC!"));
    EXPECT_TRUE(SoundSelectionWarning(EditField::CtrlValue, ed.rows[0], false).isEmpty());  // a volume
    EXPECT_TRUE(SoundSelectionWarning(EditField::Note, ed.rows[4], false).isEmpty());
}

// Which entry of a drop-down a typed text names, and which numbers a list
// of numbers lets be typed.
TEST(CellEdit, TypedTextNamesADropDownEntry)
{
    const QStringList values{"127", "100", "99", "95", "9", "5", "1", "0"};
    const QStringList notes{"D3", "C#3", "C3"};
    const QStringList drums{"38 Snare", "36 Kick"};
    const QStringList keys{"C", "C#", "C min", "C# min"};
    const struct {
        const QStringList& items;
        const char* typed;
        int entry;
    } cases[] = {
        {values, "95", 3},   {values, "9", 4},   {values, "1", 6},     {values, " 5 ", 5}, {values, "128", -1},
        {values, "", -1},    {notes, "c3", 2},   {notes, "C#3", 1},    {notes, "H3", -1},  {drums, "36", 1},
        {drums, "36 kick", 1}, {keys, "C", 0},   {keys, "c# m", 3},   {keys, "D", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(TypedListEntry(c.items, QString::fromUtf8(c.typed)), c.entry) << c.typed;
    EXPECT_EQ(ListNumberRange(values), (std::pair<int, int>{0, 127}));
    EXPECT_EQ(ListNumberRange(QStringList{"1", "16"}), (std::pair<int, int>{1, 16}));
    EXPECT_FALSE(ListNumberRange(notes));
    EXPECT_FALSE(ListNumberRange(QStringList{}));
}

// A lyric's cell editor selects only its word: typing replaces the word and
// keeps the blanks and line marks around it that join the syllables.
TEST(CellEdit, ALyricsEditorSelectsOnlyItsWord)
{
    const struct {
        const char* text;
        qsizetype start, length;
    } cases[] = {
        {"Hey ", 0, 3},
        {"Hey", 0, 3},
        {"Hey***_NL_***", 0, 3},
        {"Hey ***_NP_***", 0, 3},
        {"Hey***_NP_*** ", 0, 3},
        {"***_NL_***Hey ", 10, 3},
        {" there", 1, 5},
        {"two words ", 0, 9},
        {"a***_NL_***b ", 0, 12},   // a mark inside the text is part of the word
        {"Hel-", 0, 4},
        {"***_NL_***", 0, 0},       // separators only: an empty word in front of them
        {"***_NP_******_NL_***", 0, 0},
        {"   ", 0, 0},
        {"", 0, 0},
        {"***_NL", 0, 6},           // no whole mark
    };
    for (const auto& c : cases)
        EXPECT_EQ(LyricWordSpan(QString::fromLatin1(c.text)), (TextSpan{c.start, c.length})) << c.text;

    // Only a lyric's value cell, in either language; every other cell selects its whole text.
    Editor master(editSong(), 0);
    for (const bool german : {false, true}) {
        ListRow lyric = master.rows[0];
        lyric[4] = german ? "Meta Event" : "Meta event";
        lyric[5] = "5";
        lyric[7] = "Hey ";
        EXPECT_EQ(CellEditorSelection(master.song, lyric, 7, german), (TextSpan{0, 3})) << german;
        EXPECT_FALSE(CellEditorSelection(master.song, lyric, 1, german)) << german;
        ListRow text = lyric;
        text[5] = "1";
        EXPECT_FALSE(CellEditorSelection(master.song, text, 7, german)) << german;
    }
    Editor ed(editSong());
    EXPECT_FALSE(CellEditorSelection(ed.song, ed.rows[0], 7, false));  // a controller value
}
