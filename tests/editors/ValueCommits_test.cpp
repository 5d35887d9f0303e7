// The value commits of the list editor's cells: (event before, text typed)
// -> event after, or the refusal, on songs built byte by byte.
#include "editors/ListEditFixture.h"
#include "editors/listedit/ValueCommits.h"

using namespace listfix;

namespace {

// Track 1 of channel 1 with one meta event of each editable kind: text,
// instrument name, lyric, key signature (A major), XF chord (C), MP11 meta,
// then a GM System On.
QByteArray metaSong(int format = 1)
{
    const QByteArray events = meta(0, 0x01, QByteArray("hello")) + meta(10, 0x04, QByteArray("Piano")) +
                              meta(10, 0x05, QByteArray("la")) + meta(10, 0x59, bytes({3, 0})) +
                              meta(10, 0x7F, bytes({0x43, 0x7B, 0x01, 0x31, 0x00, 0x7F, 0x7F})) +
                              meta(10, 0x4B, bytes({1, 2})) + sysex(10, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    if (format == 0) return header(1, 2, 480) + chunk(events + eot(1000)) + chunk(eot(0));  // kept as format 0 by the test
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(1000);
    return header(1, 2, 480) + chunk(t0) + chunk(events + ev(0, {0x90, 60, 100}) + ev(10, {0x80, 60, 0}) + eot(920));
}

// The deferred message: none when `start` is empty, else one that begins so.
bool saysFirst(const QString& message, const QString& start)
{
    return start.isEmpty() ? message.isEmpty() : message.startsWith(start);
}

}  // namespace

// The texts that become meta data, each a table of typed text -> bytes (or refused).
TEST(ValueCommits, MetaDataFromTexts)
{
    struct Tempo {
        int64_t bpm;
        QByteArray bytes;  // empty: refused
    };
    for (const Tempo& t : {Tempo{120, bytes({0x07, 0xA1, 0x20})}, Tempo{350, bytes({0x02, 0x9D, 0xA5})},
                           Tempo{4, bytes({0xE4, 0xE1, 0xC0})}, Tempo{3, {}}, Tempo{1, {}}, Tempo{0, {}},
                           Tempo{351, {}}, Tempo{-120, {}}})
        EXPECT_EQ(TempoBytes(t.bpm).value_or(QByteArray()), t.bytes) << t.bpm;

    struct Text {
        const char* text;
        QByteArray bytes;
    };
    for (const Text& m : {Text{"6/8", bytes({6, 3, 24, 8})}, Text{"3/4", bytes({3, 2, 24, 8})},
                          Text{"64/64", bytes({64, 6, 24, 8})}, Text{"0/4", {}}, Text{"65/4", {}}, Text{"3-4", {}},
                          Text{"3/5", {}}, Text{"5/3", {}}, Text{"3/x", {}}})
        EXPECT_EQ(MeterBytes(m.text).value_or(QByteArray()), m.bytes) << m.text;

    for (const Text& k : {Text{"Bb min", bytes({0xFE, 1})}, Text{"F# mol", bytes({6, 1})}, Text{"C", bytes({0, 0})},
                          Text{"Cb", bytes({0xF9, 0})}, Text{"C# min", bytes({7, 1})}, Text{"A min", bytes({3, 1})},
                          Text{"Q", bytes({0, 0})}})
        EXPECT_EQ(KeyBytes(k.text), k.bytes) << k.text;

    struct Chord {
        const char* text;
        bool german;
        QByteArray bytes;  // after 43 7B 01; empty: refused
    };
    for (const Chord& c : {Chord{"C", false, bytes({0x31, 0x00, 0x7F, 0x7F})},
                           Chord{"F#m7/E", false, bytes({0x44, 0x0A, 0x33, 0x00})},
                           Chord{"Bbsus4", false, bytes({0x27, 0x20, 0x7F, 0x7F})},
                           Chord{"B", true, bytes({0x27, 0x00, 0x7F, 0x7F})},
                           Chord{"H7", true, bytes({0x37, 0x13, 0x7F, 0x7F})},
                           Chord{"C/F#", false, bytes({0x31, 0x00, 0x44, 0x7F})},
                           Chord{"C/E", false, bytes({0x31, 0x00, 0x33, 0x00})},
                           Chord{"C/Exyz", false, bytes({0x31, 0x00, 0x33, 0x7F})},
                           Chord{" Dm ", false, bytes({0x32, 0x08, 0x7F, 0x7F})},
                           Chord{"Cxyz", false, {}}, Chord{"/E", false, {}}, Chord{"", false, {}},
                           Chord{"43 7B 01", false, {}}}) {
        const std::optional<QByteArray> b = XFChordBytes(c.text, c.german);
        if (c.bytes.isEmpty()) {
            EXPECT_FALSE(b) << c.text;
        } else {
            ASSERT_TRUE(b) << c.text;
            EXPECT_EQ(*b, bytes({0x43, 0x7B, 0x01}) + c.bytes) << c.text;
        }
    }

    for (const Text& l : {Text{"***_NL_***", "\r"}, Text{"***_NP_***", "\n"}, Text{"word***_NP_***", "word\n"},
                          Text{"a***_NL_***b***_NP_***", "a***_NL_***b\n"}, Text{"x***_NL_***", "x\r"},
                          Text{"plain", "plain"}, Text{"***_NL_***Now***_NP_***", "\rNow\n"},
                          Text{"Now ***_NL_******_NP_***", "Now \r\n"}, Text{"***_NP_******_NL_***", "\n\r"},
                          Text{"a***_NP_***b***_NL_***", "a\nb\r"}})
        EXPECT_EQ(LyricMarksToText(l.text), QString::fromLatin1(l.bytes)) << l.text;
}

// Controller number: the row's texts, the event and the channel's references.
TEST(ValueCommits, ControllerNumber)
{
    struct Case {
        const char* typed;
        int number, value;           // the event after; -1: unchanged
        const char* value2;          // column 7 after
        const char* message;         // start of the deferred message, "" none
    };
    for (bool german : {false, true})
        for (const Case& c : {Case{"10", 10, 64, "64", ""}, Case{"11", 11, 127, "127", ""}, Case{"1", 1, 0, "0", ""},
                              Case{"91", 91, 100, "100", ""},
                              Case{"128", -1, -1, "100", ""},  // beyond a data byte: the old text back, silently
                              Case{"-1", -1, -1, "100", ""},
                              Case{"x", -1, -1, "100", "Controller not valid: \"x\" is not a number."}}) {
            SCOPED_TRACE(std::string(c.typed) + (german ? " de" : " en"));
            Editor ed(editSong(), 1, german);
            PtrMidiEvent e = ed.rowEvent(1);
            ed.type(EditField::Controller, 1, 5, c.typed);
            EXPECT_EQ(e->Value[0], c.number < 0 ? 7 : c.number);
            EXPECT_EQ(e->Value[1], c.value < 0 ? 100 : c.value);
            EXPECT_EQ(ed.rows[0][7], c.value2);
            EXPECT_EQ(ed.rows[0][5], c.number < 0 ? "7" : c.typed);
            if (c.number >= 0) EXPECT_EQ(ed.rows[0][6], ControllerName(c.number));
            if (QString(c.message).isEmpty()) {
                EXPECT_TRUE(ed.session.message.isEmpty()) << ed.session.message.toStdString();
            } else if (!german) {
                EXPECT_TRUE(ed.session.message.startsWith(c.message)) << ed.session.message.toStdString();
            } else {
                EXPECT_TRUE(ed.session.message.startsWith("Controller ungültig: ")) << ed.session.message.toStdString();
            }
            EXPECT_EQ(ed.edits, c.number < 0 ? 0 : 1);
        }

    // A text that is no number ends the handler: a later pending edit waits.
    // A value cell that is no number changes nothing either.
    for (const char* value2 : {"100", "y"}) {
        SCOPED_TRACE(value2);
        Editor ed(editSong());
        PtrMidiEvent e = ed.rowEvent(1);
        ed.rows[0][7] = value2;
        ed.session.pair(EditField::SysexValue) = {3, "x"};
        ed.type(EditField::Controller, 1, 5, QString(value2) == "y" ? "91" : "z");
        EXPECT_EQ(e->Value[0], 7);
        EXPECT_EQ(e->Value[1], 100);
        EXPECT_EQ(ed.rows[0][5], "7");
        EXPECT_EQ(ed.rows[0][6], ControllerName(7));
        EXPECT_FALSE(ed.session.message.isEmpty());
        EXPECT_EQ(ed.session.pair(EditField::SysexValue).Row, 3);
        EXPECT_EQ(ed.edits, 0);
    }

    // The channel's only volume event becomes a pan event: the volume
    // references go, the fader shows 100; the pan references take it.
    Editor ed(editSong());
    PtrMidiEvent vol = ed.rowEvent(1);
    ed.song.FirstControllers[0][7] = vol;
    ed.song.MidiData[0].CtrlArray[7] = {vol, 100, 255};
    ed.type(EditField::Controller, 1, 5, "10");
    EXPECT_EQ(ed.song.FirstControllers[0][7], nullptr);
    EXPECT_EQ(ed.song.MidiData[0].CtrlArray[7].CtrlEvent, nullptr);
    EXPECT_EQ(ed.song.MidiData[0].CtrlArray[7].CtrlValue, 255);
    EXPECT_EQ(ed.song.FirstControllers[0][10], vol);
    EXPECT_EQ(ed.song.MidiData[0].CtrlArray[10].CtrlEvent, vol);
    EXPECT_EQ(ed.song.MidiData[0].CtrlArray[10].CtrlValue, 64);
    EXPECT_EQ(ed.mixer, (QStringList{"0/7=100", "0/10=64"}));

    // Into a bank select: the sound-selection warning once per run, the list refreshed.
    Editor bank(editSong());
    bank.session.autoProgChange = true;
    bank.type(EditField::Controller, 1, 5, "32");
    EXPECT_TRUE(bank.session.message.startsWith("The controllers \"0\" and \"32\", together with the program change,"));
    EXPECT_TRUE(bank.session.refreshWanted);
    EXPECT_FALSE(bank.session.showMsbLsbPcMessage);
    bank.relist();
    bank.type(EditField::Controller, 2, 5, "0");  // the old MSB row, now 0 again: no change, no warning
    bank.type(EditField::Controller, 1, 5, "0");
    EXPECT_TRUE(bank.session.message.isEmpty());
}

TEST(ValueCommits, ProgramAndMetaType)
{
    struct Prog {
        const char* typed;
        int program;  // -1 refused
        const char* en;
        const char* de;
    };
    for (const Prog& p : {Prog{"128", 127, "", ""}, Prog{"1", 0, "", ""},
                          Prog{"0", -1, "Program not valid: only 1 to 128.", "Programm ungültig: nur 1 bis 128."},
                          Prog{"129", -1, "Program not valid: only 1 to 128.", "Programm ungültig: nur 1 bis 128."}})
        for (bool german : {false, true}) {
            Editor ed(editSong(), 1, german);
            PtrMidiEvent e = ed.rowEvent(4);
            ed.type(EditField::ProgChange, 4, 5, p.typed);
            EXPECT_EQ(e->Value[0], p.program < 0 ? 5 : p.program) << p.typed;
            EXPECT_TRUE(saysFirst(ed.session.message, QString::fromUtf8(german ? p.de : p.en)))
                << ed.session.message.toStdString();
            EXPECT_EQ(ed.rows[3][5], p.program < 0 ? "6" : p.typed);
        }

    struct Meta {
        int row;       // on track 0: 1 tempo, 2 meter
        const char* typed;
        bool german;
        const char* name;
        const char* value;
        QByteArray bytes;
    };
    for (const Meta& m : {Meta{1, "6", false, "Marker", "PCLP_Scroll", QByteArray("PCLP_Scroll")},
                          Meta{2, "89", false, "Key signature", "C", bytes({0, 0})},
                          Meta{2, "127", true, "XF-Akkord", "C", bytes({0x43, 0x7B, 0x01, 0x31, 0x00, 0x7F, 0x7F})},
                          Meta{2, "127", false, "XF chord", "C", bytes({0x43, 0x7B, 0x01, 0x31, 0x00, 0x7F, 0x7F})},
                          Meta{1, "88", false, "Time signature", "4/4", bytes({4, 2, 24, 8})}}) {
        SCOPED_TRACE(m.typed);
        Editor ed(editSong(), 0, m.german);
        PtrMidiEvent e = ed.rowEvent(m.row);
        ed.type(EditField::MetaEvent, m.row, 5, m.typed);
        EXPECT_EQ(int(e->MType), QString(m.typed).toInt());
        EXPECT_EQ(e->Meta, m.bytes);
        EXPECT_EQ(e->DLength, m.bytes.size());
        EXPECT_EQ(ed.rows[size_t(m.row - 1)][6], QString::fromUtf8(m.name));
        EXPECT_EQ(ed.rows[size_t(m.row - 1)][7], m.value);
    }
    // A tempo turned into a marker: the time map falls back to 120 a minute,
    // the later events' times follow at once.
    Editor ed(editSong(), 0);
    PtrMidiEvent last = ed.song.MidiTrack[1].TrkLastEvent->PrevEvent;  // the pitch bend at 7680
    EXPECT_EQ(last->TimePosition, 16000);
    ed.type(EditField::MetaEvent, 1, 5, "1");
    EXPECT_EQ(last->TimePosition, 8000);
    EXPECT_TRUE(ed.session.timeMapChanged && ed.session.refreshWanted);
}

TEST(ValueCommits, NoteLengthPitchBendVelocity)
{
    // note: rows 5 (C3 at 3840, 240 long) and 6 (C3 at 5760)
    struct Note {
        const char* typed;
        bool germanChords;
        int note;  // -1 refused
    };
    for (const Note& n : {Note{"D3", false, 62}, Note{"H3", true, 71}, Note{"B3", true, 70}, Note{"H3", false, -1},
                          Note{"", false, -1}}) {
        Editor ed(editSong());
        ed.session.useGermanChords = n.germanChords;
        const TRowEvents r = FindRowEvent(ed.song, ed.session.request, 5, -1, ed.session.eventCounter);
        ed.type(EditField::Note, 5, 5, n.typed);
        EXPECT_EQ(r.FoundNoteOn->Value[0], n.note < 0 ? 60 : n.note) << n.typed;
        EXPECT_EQ(r.FoundNoteOff->Value[0], n.note < 0 ? 60 : n.note) << n.typed;
        EXPECT_EQ(ed.session.message.isEmpty(), n.note >= 0) << n.typed;
    }
    {   // a drum channel: the number before the drum's name
        Editor ed(editSong());
        ed.song.MidiData[0].DrumPart = 1;
        PtrMidiEvent on = ed.rowEvent(5);
        ed.type(EditField::Note, 5, 5, "36 Kick");
        EXPECT_EQ(on->Value[0], 36);
        ed.type(EditField::Note, 5, 5, "200");
        EXPECT_EQ(on->Value[0], 36);
        EXPECT_TRUE(ed.session.message.startsWith("Note not valid: only 0 to 127."));
    }

    struct Length {
        const char* typed;
        int off;            // the note-off's tick after
        const char* cell;   // column 6 after
        const char* message;
    };
    for (const Length& l : {Length{"480", 4320, "480", ""}, Length{"2", 3842, "2", ""},
                            Length{"1", 4080, "240", "Note length too short!"},
                            Length{"x", 4080, "240", "Note length not valid: \"x\" is not a number."},
                            Length{"1919", 5759, "1919", ""},
                            Length{"5000", 5759, "1919", "Another note starts at \"004.01.000\""},
                            Length{"1920", 5759, "1919", "Another note starts at \"004.01.000\""}}) {
        SCOPED_TRACE(l.typed);
        Editor ed(editSong());
        const TRowEvents r = FindRowEvent(ed.song, ed.session.request, 5, -1, ed.session.eventCounter);
        ed.type(EditField::NoteLength, 5, 6, l.typed);
        EXPECT_EQ(r.FoundNoteOff->Position, l.off);
        EXPECT_EQ(ed.rows[4][6], l.cell);
        EXPECT_TRUE(saysFirst(ed.session.message, l.message)) << ed.session.message.toStdString();
        // a refused length counts as a change all the same
        EXPECT_TRUE(ed.doc.SongChanged && ed.doc.AutoBackupChanged);
        // the list stays in tick order
        const std::vector<int32_t> p = ed.positions();
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    }
    {   // the second note lengthened past the song's end ends one tick before it
        Editor ed(editSong());
        const TRowEvents r = FindRowEvent(ed.song, ed.session.request, 6, -1, ed.session.eventCounter);
        ed.type(EditField::NoteLength, 6, 6, "99999");
        EXPECT_EQ(r.FoundNoteOff->Position, 15359);
        EXPECT_EQ(ed.rows[5][6], "9599");
        EXPECT_EQ(ed.session.message, "Note length cut to fit the song length!");
    }

    struct Bend {
        const char* typed;
        int lsb, msb;  // -1 refused
        bool told;     // refused with a message, the handler ends (a text that is no number)
    };
    for (const Bend& b : {Bend{"8191", 0x7F, 0x7F, false}, Bend{"-8192", 0, 0, false}, Bend{"0", 0, 0x40, false},
                          Bend{"8192", -1, -1, false}, Bend{"-8193", -1, -1, false}, Bend{"", -1, -1, true},
                          Bend{"x", -1, -1, true}}) {
        Editor ed(editSong());
        PtrMidiEvent e = ed.rowEvent(7);
        ed.session.pair(EditField::SysexValue) = {3, "x"};  // waits behind a handler that ends
        ed.type(EditField::PitchBend, 7, 6, b.typed);
        EXPECT_EQ(e->Value[0], b.lsb < 0 ? 0 : b.lsb) << b.typed;
        EXPECT_EQ(e->Value[1], b.msb < 0 ? 0x40 : b.msb) << b.typed;
        if (b.lsb < 0) EXPECT_EQ(ed.rows[6][6], "0") << b.typed;
        EXPECT_EQ(ed.session.message.isEmpty(), !b.told) << b.typed;
        // "0" is the text the row shows already: unchanged, the handler ends too
        EXPECT_EQ(ed.session.pair(EditField::SysexValue).Row, b.told || QString(b.typed) == "0" ? 3 : 0) << b.typed;
        // every text the commit reads counts as a change, a refused one too
        EXPECT_EQ(ed.doc.SongChanged && ed.doc.AutoBackupChanged, QString(b.typed) != "0") << b.typed;
    }

    struct Velocity {
        const char* typed;
        int v;  // -1 refused
    };
    for (const Velocity& v : {Velocity{"100", 100}, Velocity{"127", 127}, Velocity{"1", 1}, Velocity{"0", -1},
                              Velocity{"128", -1}, Velocity{"loud", -1}}) {
        Editor ed(editSong());
        const TRowEvents r = FindRowEvent(ed.song, ed.session.request, 5, -1, ed.session.eventCounter);
        ed.type(EditField::NoteValue, 5, 7, v.typed);
        EXPECT_EQ(r.FoundNoteOn->Value[1], v.v < 0 ? 90 : v.v) << v.typed;
        if (v.v >= 0) EXPECT_EQ(r.FoundNoteOff->Value[1], v.v) << v.typed;
        EXPECT_EQ(ed.session.message.isEmpty(), v.v >= 0) << v.typed;
    }
}

TEST(ValueCommits, ControllerValue)
{
    Editor ed(editSong());
    PtrMidiEvent vol = ed.rowEvent(1);
    ed.session.activeMidiIndex = 5;
    ed.song.MidiData[0].CtrlArray[7] = {vol, 100, 255};
    ed.type(EditField::CtrlValue, 1, 7, "90");
    EXPECT_EQ(vol->Value[1], 90);
    EXPECT_EQ(ed.song.MidiData[0].CtrlArray[7].CtrlValue, 90);
    EXPECT_EQ(ed.mixer, QStringList{"0/7=90"});  // the fader of its own strip, whichever strip is active
    for (const char* bad : {"128", "-1", "x"}) {
        ed.type(EditField::CtrlValue, 1, 7, bad);
        EXPECT_EQ(vol->Value[1], 90) << bad;
        EXPECT_EQ(ed.rows[0][7], "90") << bad;
        EXPECT_FALSE(ed.session.message.isEmpty()) << bad;
    }
    // a bank select value: the list is rebuilt
    ed.type(EditField::CtrlValue, 2, 7, "3");
    EXPECT_EQ(ed.rowEvent(2)->Value[1], 3);
    EXPECT_TRUE(ed.session.refreshWanted);
    EXPECT_EQ(ed.session.tracePosition, ed.rows[1][1]);
}

TEST(ValueCommits, MetaValue)
{
    // rows of track 1: 1 text, 2 instrument, 3 lyric, 4 key, 5 XF chord, 6 MP11, 7 SysEx, 8 note
    struct Case {
        int row;
        const char* typed;
        QByteArray bytes;   // the event's data after
        const char* cell;   // column 7 after
    };
    for (const Case& c : {Case{1, "Hallo Welt", QByteArray("Hallo Welt"), "Hallo Welt"},
                          Case{3, "word***_NP_***", QByteArray("word\n"), "word***_NP_***"},
                          Case{3, "***_NL_***", QByteArray("\r"), "***_NL_***"},
                          Case{4, "Bb min", bytes({0xFE, 1}), "Bb min"},
                          Case{4, "C", bytes({0, 0}), "C"},
                          Case{5, "F#m7/E", bytes({0x43, 0x7B, 0x01, 0x44, 0x0A, 0x33, 0x00}), "F#m7/E"},
                          Case{5, "Cxyz", bytes({0x43, 0x7B, 0x01, 0x31, 0x00, 0x7F, 0x7F}), "C"},
                          Case{6, "f0 4 1a2b", bytes({0xF0, 0x04, 0x1A, 0x2B}), "f0 4 1a2b"}}) {
        SCOPED_TRACE(c.typed);
        Editor ed(metaSong());
        PtrMidiEvent e = ed.rowEvent(c.row);
        ed.type(EditField::MetaValue, c.row, 7, c.typed);
        EXPECT_EQ(e->Meta, c.bytes);
        EXPECT_EQ(e->DLength, c.bytes.size());
        EXPECT_EQ(ed.rows[size_t(c.row - 1)][7], c.cell);
        EXPECT_TRUE(ed.session.message.isEmpty()) << ed.session.message.toStdString();  // a chord refused silently too
    }
    {   // the key table the transposer reads follows the key signature
        Editor ed(metaSong());
        PtrMidiEvent key = ed.rowEvent(4);
        ASSERT_EQ(ed.song.KeySignArray[1].ValArray.size(), 1u);
        ASSERT_EQ(ed.song.KeySignArray[1].ValArray[0].MidiEvent, key);
        ed.type(EditField::MetaValue, 4, 7, "Eb");
        EXPECT_EQ(ed.song.KeySignArray[1].ValArray[0].SF, 0xFD);
        EXPECT_EQ(ed.song.KeySignArray[1].ValArray[0].MI, 0);
    }
    {   // an instrument name that marks its track ignored; in a format 0 song only a message
        Editor ed(metaSong());
        ed.type(EditField::MetaValue, 2, 7, "vlx_ignore me");
        EXPECT_TRUE(ed.song.MidiTrack[1].TrkIgnore);
        Editor f0(metaSong(0), 1);
        f0.format0();
        f0.type(EditField::MetaValue, 2, 7, "vlx_ignore");  // the channel-1 view lists the text events
        EXPECT_FALSE(f0.song.MidiTrack[0].TrkIgnore);
        EXPECT_EQ(f0.shown, QStringList{"This setting is on for midifiles in Format 1 usefull!"});
        EXPECT_EQ(f0.rowEvent(2)->Meta, QByteArray("vlx_ignore"));
    }
    // Tempo and meter on track 0 of the edit song: the time map follows.
    struct Timing {
        int row;
        const char* typed;
        QByteArray bytes;   // empty: refused
        bool endsHandler;
        bool told;          // refused with a message (a text that is no number)
    };
    for (bool german : {false, true})
        for (const Timing& t : {Timing{1, "120", bytes({0x07, 0xA1, 0x20}), false, false},
                                Timing{1, "3", {}, false, false}, Timing{1, "0", {}, false, false},
                                Timing{1, "351", {}, false, false}, Timing{1, "fast", {}, true, true},
                                Timing{2, "6/8", bytes({6, 3, 24, 8}), false, false},
                                Timing{2, "3/4", bytes({3, 2, 24, 8}), false, false},
                                Timing{2, "0/4", {}, false, false}, Timing{2, "65/4", {}, false, false},
                                Timing{2, "3-4", {}, false, false}, Timing{2, "3/5", {}, true, false},
                                Timing{2, "5/3", {}, true, false}, Timing{2, "x/4", {}, true, true},
                                Timing{2, "3/x", {}, true, true}}) {
            SCOPED_TRACE(std::string(t.typed) + (german ? " de" : " en"));
            Editor ed(editSong(), 0, german);
            PtrMidiEvent e = ed.rowEvent(t.row);
            const QByteArray before = e->Meta;
            PtrMidiEvent bend = ed.song.MidiTrack[1].TrkLastEvent->PrevEvent;  // at 7680, 16 s at 60 a minute
            // a pending velocity of another row waits behind an ending meter refusal
            ed.session.pair(EditField::SysexValue) = {3, "x"};
            ed.type(EditField::MetaValue, t.row, 7, t.typed);
            EXPECT_EQ(e->Meta, t.bytes.isEmpty() ? before : t.bytes);
            EXPECT_EQ(ed.session.pair(EditField::SysexValue).Row, t.endsHandler ? 3 : 0);
            if (t.bytes.isEmpty()) {
                EXPECT_EQ(ed.session.message.isEmpty(), !t.told) << ed.session.message.toStdString();
                EXPECT_EQ(ed.rows[size_t(t.row - 1)][7], t.row == 1 ? "60" : "4/4");
            } else if (t.row == 1) {
                EXPECT_EQ(bend->TimePosition, 8000);
                EXPECT_EQ(ed.song.CurrentTempo, 120);
            }
        }
}

TEST(ValueCommits, SysexBytes)
{
    struct Case {
        const char* typed;
        const char* text;   // column 7 after
        QByteArray bytes;   // the event's bytes after
        const char* expl;   // column 6 after
    };
    const QByteArray gmOn = bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7});
    for (const Case& c : {Case{"f0 43 10 4c 00 00 7e 00 f7", "43 10 4C 00 00 7E 00 F7",
                               bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}), "XG System On"},
                          Case{"7e 7f 9 1", "7E 7F 09 01 F7", gmOn, "GM System On"},
                          Case{"437F", "43 7F F7", bytes({0x43, 0x7F, 0xF7}), ""},
                          Case{"   ", "7E 7F 09 01 F7", gmOn, "GM System On"},          // blanks: the text back
                          Case{"43 80 F7", "7E 7F 09 01 F7", gmOn, "GM System On"},     // no data byte
                          Case{"4G 10", "7E 7F 09 01 F7", gmOn, "GM System On"}}) {    // no hexadecimal digit
        SCOPED_TRACE(c.typed);
        Editor ed(metaSong());
        PtrMidiEvent e = ed.rowEvent(7);
        ed.type(EditField::SysexValue, 7, 7, c.typed);
        EXPECT_EQ(ed.rows[6][7], c.text);
        EXPECT_EQ(e->Meta, c.bytes);
        EXPECT_EQ(e->DLength, c.bytes.size());
        EXPECT_EQ(e->Command, 0xF0);
        EXPECT_EQ(ed.rows[6][6], c.expl);
    }
}
