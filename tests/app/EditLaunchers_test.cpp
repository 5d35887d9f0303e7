// The Edit menu's launcher checks: for each state of the program (song,
// windows open, loop, drum parts, main output's model) whether the tool
// opens or which message the user reads, in German and English; and no text
// of the program that calls a tool missing.
#include "app/EditLaunchers.h"
#include "core/Song.h"
#include "support/SourceScan.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace vlx;

namespace {

using Prepare = std::function<void(Song&, LaunchState&)>;

// The unnamed second parameter keeps the signature that Prepare asks for, so this function can
// stand in a table row or serve as the base of with().
void loaded(Song& s, LaunchState&) { s.MidiFileLoaded = true; }

// A loaded song with notes on channels 1 and 10 (a drum part) and a drum
// editor on channel 10.
void drums(Song& s, LaunchState& st)
{
    s.MidiFileLoaded = true;
    // Indexes count from 0, so 0 and 9 are the channels a user reads as 1 and 10.
    for (int c : {0, 9}) {
        s.MidiData[size_t(c)].Active = true;
        s.MidiData[size_t(c)].ActiveNotes = 50;
    }
    s.MidiData[9].DrumPart = 1;
    // One entry per drum editor: the first edits index 9, the other two have no channel. That is
    // why the same setup opens drum editor 1 and gets "No drum kit available." for drum editor 2.
    st.DrumChannel = {9, 16, 16};
    // The splitter opens with this code, while the setups below that replace it with 92 or 0 make
    // the splitter answer with a message.
    st.MainCode = 19;
    st.MainInstrument = QStringLiteral("Yamaha XG");
}

// One row of the launcher table. The setup works on a default Song and LaunchState, so it states
// only what differs from the defaults.
struct Case {
    const char* what;
    EditTool tool;
    Prepare setup;
    LaunchOutcome::Kind kind;
    // Both texts are UTF-8 bytes and must be decoded with QString::fromUtf8 before the comparison,
    // or the umlauts would not match.
    const char* german;   // the message, empty when none
    const char* english;
};

// Short names that keep a table row on one line. Message goes with a text, while Open and Nothing
// both go with empty texts and differ only in the kind.
LaunchOutcome::Kind kOpen = LaunchOutcome::Open, kMsg = LaunchOutcome::Message, kNone = LaunchOutcome::Nothing;

const char* kOpenFileDe = "Bitte öffnen Sie ein Midifile.";
const char* kOpenFileEn = "Please open a midi file.";
const char* kDelDe = "Bitte schliessen Sie das Fenster \"Bereich löschen\".";
const char* kDelEn = "Please close the \"Delete range\" window.";
const char* kCopyDe = "Bitte schliessen Sie das Fenster \"Bereich kopieren\".";
const char* kCopyEn = "Please close the \"Copy range\" window.";
const char* kTrDe = "Bitte schliessen Sie das Fenster \"Bereich transponieren\".";
const char* kTrEn = "Please close the \"Transpose range\" window.";
const char* kLoopDe = "Bitte deaktivieren Sie das Loop.";
const char* kLoopEn = "Please disable the loop.";
const char* kNoKitDe = "Kein Drumkit vorhanden.";
const char* kNoKitEn = "No drum kit available.";

// Builds a setup out of two: base runs first, so the second step can override what it set. With
// drums as base, ActiveNotes of channel 10 becomes 50 and drumNoNotes then sets it to 0. The
// results can be a base again, as loopAndDelete shows.
Prepare with(Prepare base, std::function<void(Song&, LaunchState&)> more)
{
    // Both functions are captured by value, because the returned setup is called after the
    // parameters of with() are gone.
    return [base, more](Song& s, LaunchState& st) {
        base(s, st);
        more(s, st);
    };
}

}  // namespace

// The setups come first, then the table, then one loop that runs each row in both languages. Rows
// that set two obstacles at once fix the order of the checks, because just one message can be the
// answer.
TEST(EditLaunchers, EveryLauncherOpensOrSaysWhyNot)
{
    const Prepare none = [](Song&, LaunchState&) {};
    // A range window blocks the other range tools but not its own: with this setup range copy
    // gives a message, while range delete opens.
    const Prepare deleteOpen = with(loaded, [](Song&, LaunchState& st) { st.DeleteRangeVisible = true; });
    // Track copy opens with this window showing, although range delete and range transpose refuse.
    // Track copy does refuse while the delete window is open.
    const Prepare copyOpen = with(loaded, [](Song&, LaunchState& st) { st.CopyRangeVisible = true; });
    const Prepare transposeOpen = with(loaded, [](Song&, LaunchState& st) { st.TransposeRangeVisible = true; });
    // The loop stops the three range tools and fade out. Track copy, track move and the list
    // editor open in spite of it.
    const Prepare looping = with(loaded, [](Song&, LaunchState& st) { st.Looping = true; });
    // Two obstacles at once: range copy and fade out must name the delete window here, not the
    // loop, so the window check has to come before the loop check.
    const Prepare loopAndDelete = with(deleteOpen, [](Song&, LaunchState& st) { st.Looping = true; });
    // Notes on the fifteen channels other than 10: no channel to copy a track to.
    const Prepare full = with(loaded, [](Song& s, LaunchState&) {
        // Index 9 stays inactive and track copy still finds no free channel, so an unused channel
        // 10 does not count as a target.
        for (int c = 0; c < 16; ++c)
            s.MidiData[size_t(c)].Active = c != 9;
    });
    // Frees index 4, the user's channel 5, and this alone turns the track copy message into an
    // opened tool.
    const Prepare oneFree = with(full, [](Song& s, LaunchState&) { s.MidiData[4].Active = false; });
    // The channel is still inactive, but a DrumPart other than 0 takes it out of the free ones
    // again. Track copy therefore needs a channel that has neither notes nor a drum part.
    const Prepare drumOnFree = with(oneFree, [](Song& s, LaunchState&) { s.MidiData[4].DrumPart = 2; });
    // The channel stays Active with its drum part and only the note count drops to 0. Drum editor
    // 1 then reports "No drums found on channel 10.", where 10 is index 9 plus 1.
    const Prepare drumNoNotes = with(drums, [](Song& s, LaunchState&) { s.MidiData[9].ActiveNotes = 0; });
    // Channel 10 plays notes but has no bank select or program to name a kit by.
    const Prepare drumNoKit = with(drums, [](Song&, LaunchState& st) { st.DrumKit = {false, true, true}; });
    // With no channel in any drum editor the merger says that there is no kit, which is a
    // different answer from the one for a single drum part.
    const Prepare noDrums = with(loaded, [](Song&, LaunchState& st) { st.DrumChannel = {16, 16, 16}; });
    // Three parts, while secondToo has two: the merger opens for both and refuses with drums,
    // which has one. Two is thus the smallest number it accepts.
    const Prepare twoMore = with(drums, [](Song&, LaunchState& st) { st.DrumChannel = {9, 10, 11}; });
    const Prepare secondToo = with(drums, [](Song&, LaunchState& st) { st.DrumChannel = {9, 10, 16}; });
    // The table also uses this setup with all three drum editors taken. The answer there is that
    // the editors are in use, so that check comes before the one for the model.
    const Prepare ketron = with(drums, [](Song&, LaunchState& st) {
        st.MainCode = 92;
        st.MainInstrument = QStringLiteral("Ketron SD9");
    });
    // Changes the code alone. The splitter opens with 104 although it refuses 92, so the refusal
    // must not spread to this model.
    const Prepare ketronEvent = with(drums, [](Song&, LaunchState& st) { st.MainCode = 104; });
    // The expected splitter texts for this setup contain the same instrument name, so a change of
    // the name here has to be made in the table row too.
    const Prepare gm = with(drums, [](Song&, LaunchState& st) {
        st.MainCode = 0;
        st.MainInstrument = QStringLiteral("GM Soundset");
    });
    // Sets only the Active flag, the notes of the added channels stay at their default. That is
    // enough for the splitter to find no free channel.
    const Prepare allTaken = with(drums, [](Song& s, LaunchState&) {
        for (auto& d : s.MidiData)
            d.Active = true;
    });
    // No free channel and no kit together: the splitter must report the channels first. With
    // freeNoKit, which lacks only the kit, the message about the kit comes through.
    const Prepare allTakenNoKit = with(allTaken, [](Song&, LaunchState& st) { st.DrumChannel = {16, 16, 16}; });
    const Prepare freeNoKit = with(drums, [](Song&, LaunchState& st) { st.DrumChannel = {16, 16, 16}; });

    // The first column is printed when a row fails. A row of kind kNone expects the command to do
    // nothing and show no text, as the range tools, track copy and fade out do without a song,
    // while the track editors ask for a file.
    const Case cases[] = {
        // The track editors need a song.
        {"key editor, no song", EditTool::KeyEditor, none, kMsg, kOpenFileDe, kOpenFileEn},
        {"key editor", EditTool::KeyEditor, loaded, kOpen, "", ""},
        {"list editor, no song", EditTool::ListEditor, none, kMsg, kOpenFileDe, kOpenFileEn},
        {"list editor, loop on", EditTool::ListEditor, looping, kOpen, "", ""},
        {"logical editor, no song", EditTool::LogicalEditor, none, kMsg, kOpenFileDe, kOpenFileEn},
        {"tempo, no song", EditTool::Tempo, none, kMsg, kOpenFileDe, kOpenFileEn},
        // Range and track tools.
        {"range copy, no song", EditTool::RangeCopy, none, kNone, "", ""},
        {"range copy", EditTool::RangeCopy, loaded, kOpen, "", ""},
        {"range copy, its own window open", EditTool::RangeCopy, copyOpen, kOpen, "", ""},
        {"range copy, delete open", EditTool::RangeCopy, deleteOpen, kMsg, kDelDe, kDelEn},
        {"range copy, transpose open", EditTool::RangeCopy, transposeOpen, kMsg, kTrDe, kTrEn},
        {"range copy, loop", EditTool::RangeCopy, looping, kMsg, kLoopDe, kLoopEn},
        {"range copy, loop and delete open", EditTool::RangeCopy, loopAndDelete, kMsg, kDelDe, kDelEn},
        {"range delete, its own window open", EditTool::RangeDelete, deleteOpen, kOpen, "", ""},
        {"range delete, copy open", EditTool::RangeDelete, copyOpen, kMsg, kCopyDe, kCopyEn},
        {"range delete, transpose open", EditTool::RangeDelete, transposeOpen, kMsg, kTrDe, kTrEn},
        {"range delete, loop", EditTool::RangeDelete, looping, kMsg, kLoopDe, kLoopEn},
        {"range transpose, copy open", EditTool::RangeTranspose, copyOpen, kMsg, kCopyDe, kCopyEn},
        {"range transpose, delete open", EditTool::RangeTranspose, deleteOpen, kMsg, kDelDe, kDelEn},
        {"range transpose, its own open", EditTool::RangeTranspose, transposeOpen, kOpen, "", ""},
        {"range transpose, loop", EditTool::RangeTranspose, looping, kMsg, kLoopDe, kLoopEn},
        {"track copy, no song", EditTool::TrackCopy, none, kNone, "", ""},
        {"track copy, delete open", EditTool::TrackCopy, deleteOpen, kMsg, kDelDe, kDelEn},
        {"track copy, copy range open", EditTool::TrackCopy, copyOpen, kOpen, "", ""},
        {"track copy, loop", EditTool::TrackCopy, looping, kOpen, "", ""},
        {"track copy, no free channel", EditTool::TrackCopy, full, kMsg,
         "Es sind keine Midikanäle frei, daher kann keine Spur kopiert werden!",
         "There are no free midi channels to be copied to!"},
        {"track copy, one free channel", EditTool::TrackCopy, oneFree, kOpen, "", ""},
        {"track copy, the free channel is a drum part", EditTool::TrackCopy, drumOnFree, kMsg,
         "Es sind keine Midikanäle frei, daher kann keine Spur kopiert werden!",
         "There are no free midi channels to be copied to!"},
        {"track delete, transpose open", EditTool::TrackDelete, transposeOpen, kMsg, kTrDe, kTrEn},
        {"track move, delete open", EditTool::TrackMove, deleteOpen, kMsg, kDelDe, kDelEn},
        {"track move, loop", EditTool::TrackMove, looping, kOpen, "", ""},
        // Fade out.
        {"fade out, no song", EditTool::FadeOut, none, kNone, "", ""},
        {"fade out, loop and delete open", EditTool::FadeOut, loopAndDelete, kMsg, kDelDe, kDelEn},
        {"fade out, transpose open", EditTool::FadeOut, transposeOpen, kMsg, kTrDe, kTrEn},
        {"fade out, loop", EditTool::FadeOut, looping, kMsg, kLoopDe, kLoopEn},
        {"fade out", EditTool::FadeOut, loaded, kOpen, "", ""},
        // Drum editors: the value 16 names no channel.
        {"drum editor 1", EditTool::DrumEditor1, drums, kOpen, "", ""},
        {"drum editor 1 without notes", EditTool::DrumEditor1, drumNoNotes, kMsg,
         "Es wurden keine Noten auf Midikanal 10 gefunden.", "No drums found on channel 10."},
        {"drum editor 1 without a kit", EditTool::DrumEditor1, drumNoKit, kMsg, kNoKitDe, kNoKitEn},
        {"drum editor 2 without a part", EditTool::DrumEditor2, drums, kMsg, kNoKitDe, kNoKitEn},
        {"drum editor 3 without a part, no song", EditTool::DrumEditor3, none, kMsg, kNoKitDe, kNoKitEn},
        // Drum splitter, checks in order.
        {"splitter", EditTool::DrumSplitter, drums, kOpen, "", ""},
        {"splitter, editors 2 and 3 in use, Ketron", EditTool::DrumSplitter,
         with(ketron, [](Song&, LaunchState& st) { st.DrumChannel = {9, 10, 11}; }), kMsg,
         "Alle drei Drum Editoren sind bereits belegt.", "All three drum editors are already in use."},
        {"splitter, Ketron SD9", EditTool::DrumSplitter, ketron, kMsg,
         "Der Drum Splitter kann bei Ketron Geräte leider (noch) nicht verwendet werden.",
         "The Drum Splitter does not (yet) support Ketron gear."},
        {"splitter, Ketron Event", EditTool::DrumSplitter, ketronEvent, kOpen, "", ""},
        {"splitter, GM", EditTool::DrumSplitter, gm, kMsg,
         "Der Drum Splitter kann beim \"GM Soundset\" leider nicht verwendet werden.",
         "The Drum Splitter does not support GM Soundset"},
        {"splitter, every channel taken", EditTool::DrumSplitter, allTaken, kMsg,
         "Es sind keine freien Midikanäle vorhanden.", "No free midi channels found."},
        {"splitter, every channel taken, no kit", EditTool::DrumSplitter, allTakenNoKit, kMsg,
         "Es sind keine freien Midikanäle vorhanden.", "No free midi channels found."},
        {"splitter, no kit", EditTool::DrumSplitter, freeNoKit, kMsg, kNoKitDe, kNoKitEn},
        // Drum merger.
        {"merger, no kit", EditTool::DrumMerger, noDrums, kMsg, kNoKitDe, kNoKitEn},
        {"merger, one drum part", EditTool::DrumMerger, drums, kMsg, "Es gibt nur eine belegten Drum-Spur.",
         "Only one drum track is in use."},
        {"merger, two drum parts", EditTool::DrumMerger, secondToo, kOpen, "", ""},
        {"merger, three drum parts", EditTool::DrumMerger, twoMore, kOpen, "", ""},
        // Neither needs a song.
        {"virtual keyboard, no song", EditTool::VirtualKeyboard, none, kOpen, "", ""},
    };
    for (const Case& c : cases) {
        for (bool german : {true, false}) {
            // Both objects are new for each language, so nothing that a setup or a check changed
            // reaches the next run.
            Song song;
            LaunchState st;
            c.setup(song, st);
            const LaunchOutcome o = CheckLaunch(c.tool, song, st, german);
            EXPECT_EQ(o.kind, c.kind) << c.what;
            // The text is compared for every kind, so a tool that opens or stays silent must also
            // leave the text empty.
            EXPECT_EQ(o.text, QString::fromUtf8(german ? c.german : c.english)) << c.what << (german ? " (de)" : " (en)");
        }
    }
}

TEST(EditLaunchers, SplitterOffersChannelsNeitherUsedNorADrumEditors)
{
    Song song;
    // The channels that carry notes. Index 9 is in the drum editor list below as well, so a
    // channel excluded for both reasons is covered too.
    for (int c : {0, 1, 2, 9})
        song.MidiData[size_t(c)].Active = true;
    // Drum editor channels, 16 ("none") among them, are never free and never indexed.
    EXPECT_EQ(FreeSplitterChannels(song, {9, 3, 16}),
              (std::vector<int>{4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}));
}

TEST(EditLaunchers, EditorsFindTheActiveStripsTrack)
{
    Song song;
    song.MidiTrack.resize(5);
    song.NumberOfSourceTracks = 5;
    // The strip index of each track: tracks 2 and 4 share strip 2, track 3 has strip 5, and tracks
    // 0 and 1 hold values that are no strip of a single channel.
    const int idx[] = {-1, 16, 2, 5, 2};
    for (int k = 0; k < 5; ++k)
        song.MidiTrack[size_t(k)].TrkMidiIndex = int8_t(idx[k]);
    // Tracks 2 and 4 both match, and the first one wins.
    EXPECT_EQ(EditorTrackOfStrip(song, 2), 2);
    EXPECT_EQ(EditorTrackOfStrip(song, 5), 3);
    EXPECT_EQ(EditorTrackOfStrip(song, 7), 1);  // none: the first track

    LogicalLaunchInput in;
    // Strip 5 belongs to track 3. The channel set next to it counts from 0, so the caption has to
    // say 6.
    in.ActiveMidiIndex = 5;
    in.ActiveMidiChannel = 5;
    LogicalTarget t = ChooseLogicalTarget(song, in, false);
    EXPECT_EQ(t.track, 3);
    EXPECT_EQ(t.source.kind, LogicalSource::ActiveChannel);
    EXPECT_EQ(t.caption, QStringLiteral(" Logical Editor - active midi channel 6"));
    EXPECT_FALSE(t.offerSelect);
    in.ActiveMidiIndex = 7;  // no track of its own: the track with several channels
    EXPECT_EQ(ChooseLogicalTarget(song, in, true).track, 1);
    // Replaces the 16 that made track 1 the fallback. Now no track holds 7 or 16, and the answer
    // is -1, so a caller must expect to get no track at all.
    song.MidiTrack[1].TrkMidiIndex = 3;
    EXPECT_EQ(ChooseLogicalTarget(song, in, true).track, -1);

    // The input still has strip 7, which just led to no track. An open Key Editor decides before
    // the strip, and its own track 4 is the target.
    in.KeyEditorShown = true;
    in.KeyEditorTrack = 4;
    t = ChooseLogicalTarget(song, in, true);
    EXPECT_EQ(t.track, 4);
    // Without a selection the target is all events and selecting is offered. Once
    // KeyEditorSelection is set below, the offer goes away and the source is marked as a
    // selection.
    EXPECT_TRUE(t.offerSelect);
    EXPECT_EQ(t.caption, QStringLiteral(" Logical Editor - alle Events im Key Editor"));
    in.KeyEditorSelection = true;
    t = ChooseLogicalTarget(song, in, false);
    EXPECT_FALSE(t.offerSelect);
    EXPECT_TRUE(t.source.keySelection);
    EXPECT_EQ(t.caption, QStringLiteral(" Logical Editor - all selected events in Key Editor"));

    // A new input, so that the Key Editor flags set above do not take part and the List Editor
    // decides alone.
    LogicalLaunchInput list;
    list.ListEditorOpen = true;
    list.ListEditorTrack = 2;
    // Equal top and bottom rows are not a selection: the caption speaks of all events, not of row
    // 7.
    list.ListRowTop = list.ListRowBottom = 7;
    t = ChooseLogicalTarget(song, list, false);
    EXPECT_EQ(t.source.kind, LogicalSource::ListEditor);
    EXPECT_EQ(t.track, 2);
    EXPECT_EQ(t.caption, QStringLiteral(" Logical Editor - all events in List Editor"));
    // Rows 7 to 9 span more than one row, so the caption changes to the selected events.
    list.ListRowBottom = 9;
    EXPECT_EQ(ChooseLogicalTarget(song, list, true).caption,
              QStringLiteral(" Logical Editor - alle ausgewählte Events im List Editor"));
}

// The Sound Canvas insertion editor: offered on the Sound Canvas models with
// the automatic System Exclusive handling on (it works on the messages that
// handling finds); a song with an insertion type it does not know answers
// with the reason instead of the window.
TEST(EditLaunchers, RolandInsertFxOnlyWhereItCanEdit)
{
    // A local type that hides the Case of the launcher table inside this test.
    struct Case {
        int code;
        bool autoSysex, unsupported;
        bool enabled;
        const char* english;  // empty: opens
    } cases[] = {
        {1, true, false, true, ""},
        {83, true, false, true, ""},
        {1, false, false, false, ""},
        {1, true, true, true, "Not supported Insert FX found, so editing is not possible"},
        {0, true, false, false, ""},
        {71, true, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Song song;
        song.MidiFileLoaded = true;
        LaunchState st;
        st.MainCode = c.code;
        st.AutoSysex = c.autoSysex;
        st.ScInsertUnsupported = c.unsupported;
        // An unsupported insertion type does not disable the entry: the fourth row expects it
        // enabled, and the reason comes only from the launch. Turning AutoSysex off does disable
        // it, even for code 1, which is enabled in the first row.
        EXPECT_EQ(EntryEnabled(EditTool::RolandInsertFX, song, st), c.enabled);
        // The launch is checked for a disabled entry only when the model is the cause. The row
        // with AutoSysex off checks the entry alone.
        if (!c.enabled && c.autoSysex) {
            // No Sound Canvas model, no editor: the command stays silent.
            const LaunchOutcome o = CheckLaunch(EditTool::RolandInsertFX, song, st, false);
            EXPECT_EQ(o.kind, LaunchOutcome::Nothing);
            EXPECT_EQ(o.text, QLatin1String(c.english));
        } else if (c.enabled) {
            const LaunchOutcome o = CheckLaunch(EditTool::RolandInsertFX, song, st, false);
            // The first character tells the two outcomes apart: it is the terminating zero for an
            // empty text, which means the editor opens.
            EXPECT_EQ(o.kind, *c.english ? LaunchOutcome::Message : LaunchOutcome::Open);
            EXPECT_EQ(o.text, QLatin1String(c.english));
        }
    }
}

// The loop's activation names the open range window: copy before delete
// before transpose, in German and English; none open, nothing.
TEST(EditLaunchers, LoopActivationNamesTheOpenRangeWindow)
{
    // The first three rows take away one open window at a time, and the text moves from copy to
    // delete to transpose, which fixes the order. The wording has an extra "first" or "erst"
    // compared with the launcher messages, so those constants cannot be used here.
    struct Case {
        bool copy, del, transpose, german;
        const char* text;
    } cases[] = {
        {true, true, true, false, "Please first close the \"Copy range\" window."},
        {false, true, true, false, "Please first close the \"Delete range\" window."},
        {false, false, true, false, "Please first close the \"Transpose range\" window."},
        {true, false, false, true, "Bitte schliessen Sie erst das Fenster \"Bereich kopieren\"."},
        {false, true, false, true, "Bitte schliessen Sie erst das Fenster \"Bereich löschen\"."},
        {false, false, true, true, "Bitte schliessen Sie erst das Fenster \"Bereich transponieren\"."},
        {false, false, false, true, ""},
    };
    for (const Case& c : cases) {
        LaunchState s;
        s.CopyRangeVisible = c.copy;
        s.DeleteRangeVisible = c.del;
        s.TransposeRangeVisible = c.transpose;
        EXPECT_EQ(RangeWindowOpenText(s, c.german), QString::fromUtf8(c.text)) << c.text;
    }
}

namespace {

// A text in quotes that tells the user a part of the program is missing.
const QRegularExpression& pendingText()
{
    // Built once and reused, because the scan calls this for each source line, and a static object
    // keeps the returned reference valid. The phrase must stand between two quotes with no other
    // quote in between, so an unquoted remark does not count. Case is ignored, so "Noch nicht" at
    // the start of a sentence is found as well.
    static const QRegularExpression re(
        QString::fromUtf8(R"("[^"]*(still to come|folgt noch|fehlt noch|fehlen noch|not available yet|noch nicht verfügbar)[^"]*")"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

}  // namespace

// Every tool and editor exists: no text of the program says that one is still to come.
TEST(EditLaunchers, NoTextSaysAToolIsStillToCome)
{
    // Tries the expression on known lines before the scan relies on it: three must match, two must
    // not. These samples would be hits themselves, so this file has to stay outside the scanned
    // sources.
    for (const auto& [line, hit] : {std::pair{R"(QStringLiteral("The equalizer editor is still to come."))", true},
                                    std::pair{R"(de = "Noch nicht verfügbar: die Drum Editoren fehlen noch.";)", true},
                                    std::pair{R"(tr2(german, "Der Equalizer-Editor folgt noch.", x))", true},
                                    std::pair{R"(bool m_pending = false;  // that load is still to come)", false},
                                    std::pair{R"("The Drum Splitter does not (yet) support Ketron gear.")", false}})
        EXPECT_EQ(pendingText().match(QString::fromUtf8(line)).hasMatch(), hit) << line;
    int files = 0;
    const QStringList bad = testutil::ScanSourceLines(
        QString(), [](const QString&) { return false; },
        [](const QString& rel, const QString& line, int number, QStringList& out) {
            // Each hit is kept as path, line number and trimmed text, so a failure lists all the
            // places at once. Lines are matched one by one, so the quotes and the phrase count
            // only when they share a line.
            if (pendingText().match(line).hasMatch()) out << QStringLiteral("%1:%2: %3").arg(rel).arg(number).arg(line.trimmed());
        },
        files);
    // Without this lower bound a scan that found no files would leave the list empty and pass.
    EXPECT_GT(files, 200);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
}
