// The on-screen keyboard's notes, octaves and letters, and the shared
// shortcut table, without a window: what is sent goes into a list.
#include "keyboard/AppShortcuts.h"
#include "keyboard/VirtualKeys.h"

#include <gtest/gtest.h>

#include <Qt>

#include <tuple>
#include <vector>

using namespace vlx;

namespace {

using Msg = std::tuple<int, int, int, int>;  // strip, status kind, data 1, data 2
constexpr bool kGerman = true;  // the program's language
constexpr bool kEnglish = false;

// Fixture shared by the keyboard tests. The two callbacks capture this, so a Keys object must stay
// where it was built: the callbacks in a copy would still write to the first object's list. A
// fresh one has a song loaded and a live output.
struct Keys {
    TVirtualKeys k;
    std::vector<Msg> sent;
    bool loaded = true;
    // Cleared by a test to make Send refuse a message, as opposed to loaded, which takes the song
    // away altogether.
    bool live = true;  // the strip's output takes messages now
    Keys()
    {
        k.SongLoaded = [this] { return loaded; };
        // The result tells the keyboard whether the message left. A refused one is not recorded,
        // and the keyboard must then not count its note as sounding.
        k.Send = [this](int strip, uint8_t kind, uint8_t d1, uint8_t d2) {
            if (!live)
                return false;
            sent.emplace_back(strip, kind, d1, d2);
            return true;
        };
        // The first number is the strip that Send gets back with each message, hence the leading 3
        // in the expected lists.
        k.SetTarget(3, 5);
    }
    // Hands over the list and leaves it empty, so each check sees only what was sent since the
    // previous take().
    std::vector<Msg> take() { return std::exchange(sent, {}); }
};

}  // namespace

TEST(VirtualKeys, LettersPlayTheirNotesOnTheTargetWithTheChosenVelocity)
{
    // The 18 characters, left to right, play notes 60..77 in both languages;
    // the labels differ on three keys.
    const char16_t* chars = u"awsedftgzhujkolp\u00f6\u00e4";
    const char16_t* germanLabels = u"AWSEDFTGZHUJKOLP\u00d6\u00c4";
    const char16_t* englishLabels = u"AWSEDFTGYHUJKOLP;'";
    for (auto [german, labels] : {std::pair{kGerman, germanLabels}, std::pair{kEnglish, englishLabels}}) {
        SCOPED_TRACE(german ? "German" : "English");
        Keys t;
        t.k.Velocity = 90;
        for (int i = 0; i < kKeyboardKeys; ++i) {
            // One UTF-16 unit makes one character here; the last two, U+00F6 and U+00E4, are given
            // as escapes.
            const QString c = QString(QChar(chars[i]));
            // The arguments after the text are Shift, Ctrl and the language. ASSERT stops the test
            // at the first key that fails, as the checks after it would mean nothing.
            ASSERT_TRUE(t.k.PressText(c, false, false, german)) << i;
            EXPECT_TRUE(t.k.Pressed(i));
            ASSERT_TRUE(t.k.ReleaseText(c, false, german));
            EXPECT_FALSE(t.k.Pressed(i));
            // At octave 0 key i plays 60 + i, so "z", key 8, gives 68. The note off always carries
            // 64, whatever velocity the note started with.
            EXPECT_EQ(t.take(), (std::vector<Msg>{{3, 0x90, 60 + i, 90}, {3, 0x80, 60 + i, 64}})) << i;
            EXPECT_EQ(KeyLabel(i, german), QString(QChar(labels[i]))) << i;
        }
        // Capitals, other characters and Ctrl play nothing.
        for (const char* other : {"A", "Z", "x", "q", "#"})
            EXPECT_FALSE(t.k.PressText(QString::fromLatin1(other), false, false, german)) << other;
        // The result is true although nothing is sent, so it cannot be read as "a note went out".
        EXPECT_TRUE(t.k.PressText(QStringLiteral("a"), false, true, german));
        EXPECT_TRUE(t.take().empty());
    }
    // The English letters shown play their keys; with German texts they play nothing.
    for (auto [c, key] : {std::pair{"y", 8}, std::pair{";", 16}, std::pair{"'", 17}}) {
        // Key 8 is note 68, keys 16 and 17 are 76 and 77. A text that belongs to no key gives -1.
        EXPECT_EQ(KeyIndexForText(QString::fromLatin1(c), kEnglish), key) << c;
        EXPECT_EQ(KeyIndexForText(QString::fromLatin1(c), kGerman), -1) << c;
    }
}

TEST(VirtualKeys, HeldKeyRepeatsNothingAndBonusIsCapped)
{
    Keys t;
    t.k.Velocity = 110;
    // 110 + 30 would be 140, past the largest MIDI data value, so 127 is sent.
    t.k.PressText(QStringLiteral("a"), true, false, kGerman);  // Shift: + 30, capped
    t.k.PressText(QStringLiteral("a"), true, false, kGerman);  // auto-repeat
    t.k.ReleaseText(QStringLiteral("a"), false, kGerman);
    EXPECT_EQ(t.take(), (std::vector<Msg>{{3, 0x90, 60, 127}, {3, 0x80, 60, 64}}));
    // The mouse's bonus (right button or Ctrl) likewise.
    t.k.Velocity = 40;
    // Key 2 is note 62, and 40 + 30 = 70 stays under the cap.
    t.k.PressKey(2, true);
    t.k.ReleaseKey(2);
    EXPECT_EQ(t.take(), (std::vector<Msg>{{3, 0x90, 62, 70}, {3, 0x80, 62, 64}}));
    // Released with Ctrl held: the note keeps sounding until X.
    t.k.PressText(QStringLiteral("s"), false, false, kGerman);
    // Here the true is Ctrl. No note off goes out, which is why the list below goes straight from
    // the note on to the silencing pair.
    t.k.ReleaseText(QStringLiteral("s"), true, kGerman);
    EXPECT_TRUE(t.k.Sounding(62));
    // Silencing sends controllers 120 (all sound off) and 123 (all notes off) rather than a note
    // off for 62, and forgets the note as sounding.
    t.k.AllNotesOff();
    EXPECT_FALSE(t.k.Sounding(62));
    EXPECT_EQ(t.take(), (std::vector<Msg>{{3, 0x90, 62, 40}, {3, 0xB0, 120, 0}, {3, 0xB0, 123, 0}}));
}

TEST(VirtualKeys, OctaveShiftStaysWithinRangeAndSilencesFirst)
{
    Keys t;
    // Goes to -1, -2 and -3; the last two calls are refused at the lower limit.
    for (int i = 0; i < 5; ++i)
        t.k.OctaveDown();
    EXPECT_EQ(t.k.PlayOctave, -3);
    // Three changes, each with its silencing pair; the refused ones send nothing.
    EXPECT_EQ(t.take().size(), 6u);
    // Both ends of the keyboard at the lowest octave: 60 - 36 + 0 = 24 and 60 - 36 + 17 = 41.
    t.k.PressKey(0, false);
    t.k.ReleaseKey(0);
    t.k.PressKey(17, false);
    t.k.ReleaseKey(17);
    EXPECT_EQ(t.take(), (std::vector<Msg>{{3, 0x90, 24, 100}, {3, 0x80, 24, 64}, {3, 0x90, 41, 100}, {3, 0x80, 41, 64}}));
    // Six steps lead from -3 to 3, the other two are refused.
    for (int i = 0; i < 8; ++i)
        t.k.OctaveUp();
    EXPECT_EQ(t.k.PlayOctave, 3);
    t.take();
    EXPECT_FALSE(t.k.OctaveUp());
    EXPECT_TRUE(t.sent.empty());
    // The highest note the keys can reach: 60 + 36 + 17 = 113. Together with the 24 above, this
    // shows that octave and key alone never leave 0..127.
    t.k.PressKey(17, false);
    EXPECT_EQ(t.take(), (std::vector<Msg>{{3, 0x90, 113, 100}}));
    // An octave change while a key is held: silence, and the release sends
    // the note off of the new octave.
    t.k.SetTarget(3, 5);
    // SetTarget has put the octave back to 0, even though strip 3 was the target already; so key 0
    // plays 60 again, not 96.
    t.k.PressKey(0, false);
    t.k.OctaveUp();
    // The release works out its note from the octave in force now: 60 + 12 = 72. The 60 that was
    // started needs no note off of its own, since the silencing pair has ended it.
    t.k.ReleaseKey(0);
    EXPECT_EQ(t.take(), (std::vector<Msg>{{3, 0x90, 60, 100}, {3, 0xB0, 120, 0}, {3, 0xB0, 123, 0}, {3, 0x80, 72, 64}}));
}

TEST(VirtualKeys, NotesOutside0To127AreNeverSent)
{
    Keys t;
    // Values next to the limits and further out. NoteOn itself refuses them, so the range holds
    // for callers that don't come through the keys.
    for (int note : {-12, -1, 128, 140})
        EXPECT_FALSE(t.k.NoteOn(note, 100)) << note;
    for (int note : {-1, 128})
        EXPECT_FALSE(t.k.NoteOff(note)) << note;
    EXPECT_TRUE(t.sent.empty());
    // The limits themselves, 0 and 127, are valid notes.
    EXPECT_TRUE(t.k.NoteOn(127, 100));
    EXPECT_TRUE(t.k.NoteOn(0, 1));
}

TEST(VirtualKeys, NothingGoesOutWithoutSongOrLiveOutput)
{
    Keys t;
    t.loaded = false;
    // The key's pressed state is kept apart from the note's sounding state: the first changes even
    // when no message can be sent.
    t.k.PressKey(0, false);
    EXPECT_TRUE(t.k.Pressed(0));  // the key still shows pressed
    t.k.AllNotesOff();            // without a song not even the keys are released
    EXPECT_TRUE(t.k.Pressed(0));
    t.loaded = true;
    t.live = false;
    t.k.PressKey(1, false);
    // Send returned false, so 61 must not be remembered. If it were, the next press would be taken
    // for a repeat and stay silent.
    EXPECT_FALSE(t.k.Sounding(61));
    t.live = true;
    // Key 1 was never released in between. What stops a repeat is thus the sounding note, not the
    // pressed key.
    t.k.PressKey(1, false);  // not remembered as sounding: may start now
    EXPECT_EQ(t.take(), (std::vector<Msg>{{3, 0x90, 61, 100}}));
    // With a song loaded again the same call does release the keys, including key 0, held since
    // before.
    t.k.AllNotesOff();
    EXPECT_FALSE(t.k.Pressed(0));
}

TEST(VirtualKeys, NoteHeldAcrossATargetChangeEndsWhereItSounds)
{
    Keys t;
    // Started and then silenced by the octave changes, so strip 3 no longer holds this note when
    // the target moves. The octave ends at 0 again and take() drops these messages.
    t.k.PressKey(0, false);  // strip 3
    t.k.OctaveUp();
    t.k.OctaveDown();
    t.take();
    t.k.PressKey(4, false);
    // Changing the target sends nothing by itself; 64 goes on sounding on strip 3.
    t.k.SetTarget(7, 7);
    EXPECT_EQ(t.k.PlayOctave, 0);
    // The same note cannot start on the new target while it still sounds.
    EXPECT_FALSE(t.k.NoteOn(64, 100));
    t.k.PressKey(2, false);  // a new note goes to the new target
    // The note off goes to strip 3, where 64 was started, not to the present target 7. Without the
    // remembered strip the note would hang there.
    t.k.ReleaseKey(4);
    t.k.ReleaseKey(2);
    EXPECT_EQ(t.take(), (std::vector<Msg>{{3, 0x90, 64, 100}, {7, 0x90, 62, 100}, {3, 0x80, 64, 64}, {7, 0x80, 62, 64}}));
    // X silences the target and every strip that still holds a note.
    t.k.PressKey(5, false);
    // Note 65 is still held on strip 7 while 9 becomes the target, so both get the silencing pair.
    // Strip 3 gets none, as its notes have ended.
    t.k.SetTarget(9, 9);
    t.k.AllNotesOff();
    EXPECT_EQ(t.take(), (std::vector<Msg>{{7, 0x90, 65, 100}, {7, 0xB0, 120, 0}, {7, 0xB0, 123, 0},
                                          {9, 0xB0, 120, 0}, {9, 0xB0, 123, 0}}));
}

// ---------------------------------------------------------------------------
// The shortcut table

namespace {

// A key press known by its Qt key code alone, with Text left empty, for keys such as Enter, Page
// Up and F1.
TAppKey code(int key, bool ctrl = false, bool keypad = false)
{
    TAppKey k;
    k.Key = key;
    k.Ctrl = ctrl;
    k.Keypad = keypad;
    return k;
}

// A key press that types text. Native is left at its default, so a release built this way can only
// be matched by its text.
TAppKey typed(const char* text, bool shift = false, bool ctrl = false)
{
    TAppKey k;
    k.Text = QString::fromUtf8(text);
    // Qt's codes for Latin letters are those of the capitals: "z" gives 0x5A, Qt::Key_Z. Text that
    // is not exactly one character gives 0.
    k.Key = k.Text.size() == 1 ? k.Text.at(0).toUpper().unicode() : 0;
    k.Shift = shift;
    k.Ctrl = ctrl;
    return k;
}

// Keeps the commands in their order but drops the key index and the louder flag; checks that need
// those compare Actions directly.
std::vector<AppCommand> commands(const TKeyOutcome& o)
{
    std::vector<AppCommand> v;
    for (const TAppAction& a : o.Actions)
        v.push_back(a.Command);
    return v;
}

}  // namespace

TEST(AppShortcuts, KeyPressesGiveTheirCommandsInEachState)
{
    using C = AppCommand;
    TAppState none;
    // The fields are, in order: song loaded, playing, recording, winding, and the last start,
    // which the "9" key goes back to.
    TAppState stopped{true, false, false, false, 0};
    // A last start other than 0 is what separates "9 after playing" from "9 never played".
    TAppState played{true, false, false, false, 80000};
    TAppState playing{true, true, false, false, 80000};
    TAppState recording{true, true, true, false, 0};
    // While winding, a further Page Up is an auto-repeat: it is consumed but must not start the
    // winding again.
    TAppState winding{true, false, false, true, 0};
    struct Case {
        const char* what;
        TAppKey key;
        TAppState state;
        std::vector<C> expected;
        bool consumed;
    };
    // Consumed and Actions are independent. Enter without a song does nothing yet is consumed,
    // while Esc gives a command and is not. The keypad flag decides for + and -: off the keypad
    // "+" does not wind.
    const Case cases[] = {
        {"Enter without song", code(Qt::Key_Return), none, {}, true},
        {"Enter", code(Qt::Key_Return), stopped, {C::Play}, true},
        {"keypad Enter", code(Qt::Key_Enter, false, true), stopped, {C::Play}, true},
        {"Space without song", typed(" "), none, {}, true},
        {"Space stopped", typed(" "), stopped, {C::Play}, true},
        {"Space playing", typed(" "), playing, {C::Stop}, true},
        {"Insert", code(Qt::Key_Insert), playing, {C::Stop}, true},
        {"Insert without song", code(Qt::Key_Insert), none, {}, true},
        {"0", typed("0"), playing, {C::Stop}, true},
        {"0 without song", typed("0"), none, {}, false},
        {"*", typed("*"), stopped, {C::Record}, true},
        {"* recording", typed("*"), recording, {C::Play}, true},
        {"9 after playing", typed("9"), played, {C::BackToLastStart}, true},
        {"9 never played", typed("9"), stopped, {}, false},
        {"9 while playing", typed("9"), playing, {}, false},
        // Winding takes its step from the key's own Shift and Ctrl.
        {"Page Up", code(Qt::Key_PageUp), playing, {C::CtrlUp, C::ShiftUp, C::WindForward}, true},
        {"Ctrl+Page Up", code(Qt::Key_PageUp, true), stopped, {C::CtrlDown, C::ShiftUp, C::WindForward}, true},
        {"Page Up repeat", code(Qt::Key_PageUp), winding, {}, true},
        {"keypad +", code(Qt::Key_Plus, false, true), stopped, {C::CtrlUp, C::ShiftUp, C::WindForward}, true},
        {"+ off the keypad", code(Qt::Key_Plus), stopped, {}, false},
        {"Page Down", code(Qt::Key_PageDown), stopped, {C::CtrlUp, C::ShiftUp, C::WindBackward}, true},
        {"keypad -", code(Qt::Key_Minus, false, true), stopped, {C::CtrlUp, C::ShiftUp, C::WindBackward}, true},
        {"Esc", code(Qt::Key_Escape), none, {C::CloseKeyboard}, false},
        {"M", code(Qt::Key_M, true), none, {C::OctaveUp}, false},
        {"N", code(Qt::Key_N), none, {C::OctaveDown}, false},
        {"X", code(Qt::Key_X), none, {C::AllNotesOff}, false},
        {"F1", code(Qt::Key_F1), none, {C::Manual}, false},
        {"F2", code(Qt::Key_F2), none, {C::OpenSong}, false},
        {"F3 without song", code(Qt::Key_F3), none, {}, false},
        {"F3", code(Qt::Key_F3), stopped, {C::SaveSong}, false},
        {"F4", code(Qt::Key_F4), stopped, {C::SaveFormat0}, false},
        {"F5", code(Qt::Key_F5), stopped, {C::ListEditor}, false},
        {"Ctrl+F5", code(Qt::Key_F5, true), stopped, {C::KeyEditor}, false},
        {"F6", code(Qt::Key_F6), stopped, {C::TrackCopy}, false},
        {"Ctrl+F6", code(Qt::Key_F6, true), stopped, {C::RangeCopy}, false},
        {"F7", code(Qt::Key_F7), stopped, {C::TrackDelete}, false},
        {"Ctrl+F7", code(Qt::Key_F7, true), stopped, {C::RangeDelete}, false},
        {"F8", code(Qt::Key_F8), stopped, {C::TrackMove}, false},
        {"Ctrl+F8", code(Qt::Key_F8, true), stopped, {C::RangeTranspose}, false},
        {"Shift", code(Qt::Key_Shift), none, {C::ShiftDown}, false},
        {"Ctrl", code(Qt::Key_Control), none, {C::CtrlDown}, false},
        {"Alt", code(Qt::Key_Alt), stopped, {}, false},
        {"a", typed("a"), none, {C::NoteOn}, false},
        {"Ctrl+a", typed("a", false, true), stopped, {}, false},
    };
    for (const Case& c : cases) {
        const TKeyOutcome o = ResolveKeyDown(c.key, c.state, kGerman);
        EXPECT_EQ(commands(o), c.expected) << c.what;
        EXPECT_EQ(o.Consumed, c.consumed) << c.what;
    }
    TAppKey shiftPageDown = code(Qt::Key_PageDown);
    // Set by hand, as code() takes no Shift. The only change from plain Page Down is ShiftDown in
    // place of ShiftUp; both modifier commands still come before the winding.
    shiftPageDown.Shift = true;
    EXPECT_EQ(commands(ResolveKeyDown(shiftPageDown, stopped, kGerman)),
              (std::vector<C>{C::CtrlUp, C::ShiftDown, C::WindBackward}));
    // Shift with a letter plays louder.
    const TKeyOutcome o = ResolveKeyDown(typed("z", true), stopped, kGerman);
    // The whole action is compared here: "z" is key 8, and the flag asks for the louder velocity.
    EXPECT_EQ(o.Actions, (std::vector<TAppAction>{{AppCommand::NoteOn, 8, true}}));
}

TEST(AppShortcuts, KeyReleasesEndWindingAndNotes)
{
    using C = AppCommand;
    TAppState s{true, false, false, true, 0};
    EXPECT_EQ(commands(ResolveKeyUp(code(Qt::Key_PageUp), s, kEnglish)), std::vector<C>{C::WindForwardEnd});
    // An empty state means no song. The release is still consumed, but there is no winding to end.
    EXPECT_TRUE(ResolveKeyUp(code(Qt::Key_PageUp), {}, kEnglish).Consumed);
    EXPECT_TRUE(ResolveKeyUp(code(Qt::Key_PageUp), {}, kEnglish).Actions.empty());
    EXPECT_EQ(commands(ResolveKeyUp(code(Qt::Key_Minus, false, true), s, kEnglish)),
              std::vector<C>{C::WindBackwardEnd});
    EXPECT_EQ(commands(ResolveKeyUp(code(Qt::Key_Shift), {}, kEnglish)), std::vector<C>{C::ShiftUp});
    EXPECT_EQ(commands(ResolveKeyUp(code(Qt::Key_Control), {}, kEnglish)), std::vector<C>{C::CtrlUp});
    EXPECT_EQ(ResolveKeyUp(typed("y"), {}, kEnglish).Actions,
              (std::vector<TAppAction>{{C::NoteOff, 8, false}}));
    // With Ctrl held the release gives no NoteOff, so the note sounds on.
    EXPECT_TRUE(ResolveKeyUp(typed("y", false, true), {}, kEnglish).Actions.empty());
}

TEST(AppShortcuts, UnboundCommandsAreListedAsNotAvailableAndDoNothing)
{
    // Neither callback is set here; the octave change below has to work without them.
    TVirtualKeys keys;
    TAppShortcuts sc(keys);
    sc.State = [] { return TAppState{true, false, false, false, 0}; };
    int played = 0;
    sc.Bind(AppCommand::Play, [&] { ++played; });
    EXPECT_TRUE(sc.Available(AppCommand::Play));
    EXPECT_FALSE(sc.Available(AppCommand::TrackCopy));
    // Available without a Bind, because TAppShortcuts carries out the keyboard's commands on the
    // keys object it was given.
    EXPECT_TRUE(sc.Available(AppCommand::OctaveUp));  // the keyboard's own
    EXPECT_TRUE(sc.KeyDown(code(Qt::Key_Return)));
    EXPECT_EQ(played, 1);
    // F6 does resolve to TrackCopy with a song loaded; false comes from the missing handler.
    EXPECT_FALSE(sc.KeyDown(code(Qt::Key_F6)));  // nothing bound: nothing happens
    EXPECT_FALSE(sc.Run({AppCommand::TrackCopy}));
    sc.KeyDown(code(Qt::Key_M));
    EXPECT_EQ(keys.PlayOctave, 1);
    // Every command of the listed table has a name.
    for (const TShortcutRow& r : ShortcutTable())
        EXPECT_STRNE(AppCommandName(r.Command), "") << r.Keys;
}

// A release types what its own moment's modifiers give: the ";" of a German
// layout (Shift + comma) comes up as "," when Shift goes up first. The
// physical key's release ends the note its press played all the same.
TEST(AppShortcuts, AReleaseEndsWhatItsPhysicalKeyPlayed)
{
    // Adds the physical key's code, which stays the same between press and release even when the
    // text changes.
    auto on = [](const char* text, uint32_t native, bool shift = false, bool ctrl = false) {
        TAppKey k = typed(text, shift, ctrl);
        k.Native = native;
        return k;
    };
    struct Step {
        bool down;
        TAppKey key;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<Msg> sent;
    };
    // Velocity is 90, or 120 with Shift. In the "z and y" case both keys play note 68: the second
    // press finds it sounding and sends nothing, yet each release sends a note off, so three
    // messages are expected. After a release with Ctrl the physical key is forgotten, so its next
    // release sends nothing.
    const Case cases[] = {
        {"; with Shift, Shift let go first",
         {{true, on(";", 59, true)}, {false, on(",", 59)}, {true, on("\u00f6", 47)}, {false, on("\u00f6", 47)}},
         {{3, 0x90, 76, 120}, {3, 0x80, 76, 64}, {3, 0x90, 76, 90}, {3, 0x80, 76, 64}}},
        {"' with Shift, released as #", {{true, on("'", 51, true)}, {false, on("#", 51)}},
         {{3, 0x90, 77, 120}, {3, 0x80, 77, 64}}},
        {"z and y both held: each release ends G sharp",
         {{true, on("z", 29)}, {true, on("y", 52)}, {false, on("y", 52)}, {false, on("z", 29)}},
         {{3, 0x90, 68, 90}, {3, 0x80, 68, 64}, {3, 0x80, 68, 64}}},
        {"released with Ctrl held: sounds on, the next release of the key sends nothing more",
         {{true, on("a", 38)}, {false, on("a", 38, false, true)}, {false, on(",", 38)}},
         {{3, 0x90, 60, 90}}},
        {"a comma pressed plays nothing; released as ; it ends nothing it did not play",
         {{true, on("\u00f6", 47)}, {true, on(",", 59)}, {false, on(";", 59, true)}, {false, on("\u00f6", 47)}},
         {{3, 0x90, 76, 90}, {3, 0x80, 76, 64}}},
        {"no physical key known: the release goes by its text", {{true, typed(";", true)}, {false, typed(";")}},
         {{3, 0x90, 76, 120}, {3, 0x80, 76, 64}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new keyboard for each case, so no held note or remembered physical key carries over.
        Keys t;
        t.k.Velocity = 90;
        TAppShortcuts sc(t.k);
        // With the English letters ";" and "'" are keys 16 and 17, notes 76 and 77; with the
        // German ones they would play nothing.
        sc.German = kEnglish;
        sc.State = [] { return TAppState{true, false, false, false, 0}; };
        for (const Step& s : c.steps)
            s.down ? sc.KeyDown(s.key) : sc.KeyUp(s.key);
        EXPECT_EQ(t.take(), c.sent);
        // Runs for the cases with two or four messages. The Ctrl case, with its single note on,
        // and the "z and y" case, with three messages, are left out of this check.
        if (c.sent.size() % 2 == 0)
            for (int i = 0; i < kKeyboardKeys; ++i)
                EXPECT_FALSE(t.k.Pressed(i)) << i;
    }
}
