// A seek whose steps come faster than the request timer (a drag of the
// position bar, a held << or >>, Page Down in the key editor) shows the sound
// in force where it stops, on the strip, in its open browser and on the
// keyboard, also where the song sets the sound the browser opened with
// again; OK after it writes nothing but the choice; a seek that stays on the strip's program
// change keeps the browser's choice; the wind's release gives the next
// start the sound the strip shows. The request timer runs only where the
// test says so, never between two steps.
#include "SeekShowsTheSound.h"

#include "support/SmftoolRun.h"

#include <QTest>

#include <string>

using namespace vlx;
using namespace testutil;

namespace seekshows {

struct Path {
    const char* what;
    int32_t from;
    std::function<void(SeekProgram&)> run;
    int program;  // the strip's program where the seek stops
    bool keyEditor = false;
    QByteArray (*song)() = threeSoundsSong;
};

// Seeks that cross one or two of the strip's program changes.
const std::vector<Path>& crossingPaths()
{
    static const std::vector<Path> paths = {
        {"bar steps forward across B", 3000, [](SeekProgram& p) { p.drag(9000, 250); }, kB},
        {"bar steps back across C and B", 14000, [](SeekProgram& p) { p.drag(4000, -250); }, kA},
        {"bar steps back across B to the start", 8000, [](SeekProgram& p) { p.drag(0, -250); }, kA},
        {"a held >> across B", 3000, [](SeekProgram& p) { p.wind(1, 14); }, kB},
        {"a held << across C", 14000, [](SeekProgram& p) { p.wind(-1, 10); }, kB},
        {"Page Down in the key editor across B", 8000,
         [](SeekProgram& p) {
             QWidget* ke = p.form->window("TKeyEditorForm");
             ASSERT_TRUE(ke && ke->isVisible());
             windowtest::sendKey(ke, QEvent::KeyPress, Qt::Key_PageDown);
             ASSERT_TRUE(p.t().TransportTimer.isActive());
             for (int i = 0; i < 10; ++i) p.t().TransportTimerTimer();
             windowtest::sendKey(ke, QEvent::KeyRelease, Qt::Key_PageDown);
             ASSERT_FALSE(p.t().TransportTimer.isActive());
         },
         kA, true},
        {"a single seek across B", 3000, [](SeekProgram& p) { p.t().SeekTo(9000); }, kB},
    };
    return paths;
}

// Channel 2 takes program A at the start and again at 6 s (tick 5760).
QByteArray openingAgainSong() { return soundsSong(0, kA, {{10, kA}}, 34, 36); }
// ... takes A at the start, B at 6 s and A again at 12 s.
QByteArray openingAgainAfterBSong() { return soundsSong(0, kA, {{10, kB}, {22, kA}}, 34, 36); }

// Seeks onto a place where the song sets the sound the browser opened with
// again: a choice made before is left behind in the event it was made for.
const std::vector<Path>& openingAgainPaths()
{
    static const std::vector<Path> paths = {
        {"bar steps forward onto A again", 3000, [](SeekProgram& p) { p.drag(9000, 250); }, kA, false,
         openingAgainSong},
        {"a slow drag onto A again", 3000, [](SeekProgram& p) { p.dragAwayAndBack(9000, 9000, 250, true); }, kA,
         false, openingAgainSong},
        {"a held >> onto A again", 3000, [](SeekProgram& p) { p.wind(1, 14); }, kA, false, openingAgainSong},
        {"a single seek back from A again to the first A", 9000, [](SeekProgram& p) { p.t().SeekTo(3000); }, kA,
         false, openingAgainSong},
        {"bar steps forward across B onto A again", 3000, [](SeekProgram& p) { p.drag(14000, 250); }, kA, false,
         openingAgainAfterBSong},
        {"a held << from A again across B to the first A", 14000, [](SeekProgram& p) { p.wind(-1, 37); }, kA,
         false, openingAgainAfterBSong},
    };
    return paths;
}

// The models whose browsers keep their opening sound, writing a click at
// once, and one whose browser writes only at OK.
constexpr Model kOpeningAgainModels[] = {
    {74, "Yamaha Tyros 5"}, {80, "Yamaha PSR-S970"}, {71, "Roland Integra-7"}};

// Every path on every model, with and without a sound chosen before it.
TEST(SeekShowsTheSound, TheStripAndItsBrowserFollowEverySeekThatChangesTheSound)
{
    std::vector<std::pair<Model, const Path*>> rows;
    for (const Model& m : kModels)
        for (const Path& path : crossingPaths()) rows.emplace_back(m, &path);
    for (const Model& m : kOpeningAgainModels)
        for (const Path& path : openingAgainPaths()) rows.emplace_back(m, &path);
    for (const auto& [m, pathOf] : rows) {
        const Path& path = *pathOf;
        for (const bool choose : {false, true}) {
            SCOPED_TRACE(std::string(m.instrument) + ", " + path.what + (choose ? ", a sound chosen" : ""));
            SeekProgram p;
            ASSERT_TRUE(p.open(m, path.song())) << p.messages.join(" | ").toStdString();
            if (path.keyEditor) p.form->EditMenu->Item(EditTool::KeyEditor)->trigger();
            p.seek(path.from);
            p.settle();
            BrowserWindowFrame* w = p.browser(m);
            ASSERT_NE(w, nullptr);
            const auto opened = soundEvents(p.ctx->song);
            const TypMidiEvent* chosenAt = p.strip().PatchEvent;
            const int chosen = choose ? (p.chooseOther(w), int(w->frame().Patch)) : -1;
            if (HasFatalFailure()) return;
            path.run(p);
            if (HasFatalFailure()) return;
            ASSERT_NE(p.strip().PatchEvent, chosenAt) << "the seek took the strip to another program change";
            p.settle();
            expectShown(p, w, path.program);
            expectKeyboardOnTheStrip(p);
            // OK writes only what the browser chose, where it chose it.
            QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
            EXPECT_FALSE(w->isVisible());
            const auto after = soundEvents(p.ctx->song);
            ASSERT_EQ(after.size(), opened.size());
            for (const auto& [e, bytes] : opened) {
                if (e == chosenAt && choose && w->frame().Policy.WritesAtOnce) {
                    EXPECT_EQ(after.at(e).first, chosen) << "the choice stays where it was made";
                    continue;
                }
                if (choose && w->frame().Policy.WritesAtOnce && e->Command == 0xB1 &&
                    e->TimePosition == chosenAt->TimePosition)
                    continue;  // the choice's bank selects
                EXPECT_EQ(after.at(e), bytes) << "event at " << e->TimePosition << " ms";
            }
        }
    }
}

// A seek that ends on the program change the strip stood on refills
// nothing: the choice stays in the browser and OK saves it, also on the
// browser that writes the song only at OK.
TEST(SeekShowsTheSound, ASeekThatStaysOnTheProgramChangeKeepsTheChoice)
{
    const Path paths[] = {
        {"bar steps from 8 s to 10 s", 8000, [](SeekProgram& p) { p.drag(10000, 250); }, kB},
        {"a held >> from 8 s to 10 s", 8000, [](SeekProgram& p) { p.wind(1, 7); }, kB},
        {"a single seek from 8 s to 10 s", 8000, [](SeekProgram& p) { p.t().SeekTo(10000); }, kB},
    };
    for (const Model& m : kModels) {
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(m.instrument) + ", " + path.what);
            SeekProgram p;
            ASSERT_TRUE(p.open(m)) << p.messages.join(" | ").toStdString();
            const QByteArray opened = p.saved("opened.mid");
            p.seek(path.from);
            p.settle();
            BrowserWindowFrame* w = p.browser(m);
            ASSERT_NE(w, nullptr);
            const PtrMidiEvent b = p.strip().PatchEvent;
            ASSERT_EQ(b->Value[0], kB);
            ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
            const int chosen = w->frame().Patch;
            path.run(p);
            if (HasFatalFailure()) return;
            p.settle();
            ASSERT_EQ(p.strip().PatchEvent, b);
            ASSERT_TRUE(w->isVisible());
            EXPECT_EQ(w->frame().Patch, chosen) << "the browser keeps the choice";
            QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
            EXPECT_EQ(b->Value[0], chosen);
            EXPECT_EQ(p.strip().Patch, chosen);
            const QByteArray saved = p.saved("ok.mid");
            EXPECT_NE(saved, opened);
            EXPECT_TRUE(saved.contains(bytes({0xC1, chosen}))) << "the saved song plays the choice";
        }
    }
}

// A sound chosen where the strip stands on B, then STOP back to the start:
// the browser shows the strip's sound there, A, and has no choice of its
// own any more. A wind from the start that stays on A then hands A to the
// next start as it does every other strip's sound: the keyboard does not
// keep the sound tried on B while the strip and its browser show A.
TEST(SeekShowsTheSound, AfterTheReturnToTheStartTheNextWindHandsOverTheSoundShown)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.instrument);
        SeekProgram p;
        ASSERT_TRUE(p.open(m)) << p.messages.join(" | ").toStdString();
        p.seek(8000);
        p.settle();
        BrowserWindowFrame* w = p.browser(m);
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
        p.t().StopButtonClick();  // stopped: back to the start
        p.settle();
        p.wind(1, 4);
        p.settle();
        ASSERT_EQ(p.bar()->Value(), 1200);
        expectShown(p, w, kA);
        const Bytes start = soundOnChannel2(playertest::StartSends(p.t(), p.rec));
        EXPECT_EQ(start, startSound(p.strip(), kA)) << hex(start);
    }
}

// What the next start gives strip 2 after a held >> with its browser open:
// with a sound chosen, the program change the wind crossed with its bank
// selects, and nothing where it crossed none (the keyboard keeps the choice
// it was given at the click); with nothing chosen, the strip's sound, as
// every other strip's.
TEST(SeekShowsTheSound, TheWindsReleaseHandsOverTheSoundItCrossedTo)
{
    struct Case {
        const char* what;
        bool choose;
        int32_t from;
        bool sound;  // B's bank selects and program at the next start
    };
    const Case cases[] = {
        {"a sound chosen, across B", true, 4000, true},
        {"a sound chosen, within B", true, 7000, false},
        {"nothing chosen, across B", false, 4000, true},
        {"nothing chosen, within B", false, 7000, true},
    };
    for (const Model& m : kModels) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.instrument) + ", " + c.what);
            SeekProgram p;
            ASSERT_TRUE(p.open(m)) << p.messages.join(" | ").toStdString();
            p.seek(c.from);
            p.settle();
            playertest::StartSends(p.t(), p.rec);  // what the load and that seek queued is gone
            BrowserWindowFrame* w = p.browser(m);
            ASSERT_NE(w, nullptr);
            if (c.choose) ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
            p.wind(1, 10);
            p.settle();
            ASSERT_NE(p.strip().PatchEvent, nullptr);
            ASSERT_EQ(p.strip().PatchEvent->TimePosition, 6000) << "the strip stands on B";
            if (c.sound) ASSERT_EQ(p.strip().Patch, kB);
            ASSERT_TRUE(w->isVisible());
            const Bytes start = soundOnChannel2(playertest::StartSends(p.t(), p.rec));
            EXPECT_EQ(start, c.sound ? startSound(p.strip(), kB) : Bytes{}) << hex(start);
        }
    }
}

// A browser whose clicks write nothing until OK, one or two sounds clicked
// at 3 s, then one drag of the bar past C and back to 1 s, where the strip
// stands on A again: the browser, the strip and the sound window name A,
// and the keyboard is to play A, not the sound tried. Stopped, the seek
// sends nothing and the next start gives A, whether the clicks went out at
// once (the port held open) or waited for it; while playing (the bar's
// press stops the song, its release plays on) A goes out at once. OK
// afterwards saves nothing and sends nothing.
TEST(SeekShowsTheSound, ADragAwayAndBackGivesTheKeyboardTheSoundInForceForTheOneTried)
{
    const Model models[] = {{71, "Roland Integra-7"}, {92, "Ketron SD9"}};
    struct Case {
        bool playing;
        bool slowly;  // the request timer turns between the drag's steps
        int clicks;
        bool portHeld;  // GrabMidiDriver
    };
    std::vector<Case> cases;
    for (const bool slowly : {false, true}) {
        for (const int clicks : {1, 2})
            for (const bool held : {true, false}) cases.push_back({false, slowly, clicks, held});
        cases.push_back({true, slowly, 1, true});
    }
    for (const Model& m : models) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.instrument) + (c.playing ? ", playing" : ", stopped") +
                         (c.slowly ? ", a slow drag" : ", a fast drag") + ", " + std::to_string(c.clicks) +
                         " click(s)" + (c.portHeld ? ", the port held open" : ""));
            SeekProgram p;
            ASSERT_TRUE(p.open(m)) << p.messages.join(" | ").toStdString();
            p.ctx->Player->Options.GrabMidiDriver = c.portHeld;
            const QByteArray opened = p.saved("opened.mid");
            p.seek(3000);
            p.settle();
            playertest::StartSends(p.t(), p.rec);  // what the load and that seek queued is gone
            const TypMidiEvent* a = p.strip().PatchEvent;
            ASSERT_TRUE(a && a->Value[0] == kA);
            BrowserWindowFrame* w = p.browser(m);
            ASSERT_NE(w, nullptr);
            ASSERT_FALSE(w->frame().Policy.WritesAtOnce);
            for (int i = 0; i < c.clicks; ++i) ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
            ASSERT_NE(int(w->frame().Patch), kA);
            if (c.playing) p.t().PlayButtonClick();
            p.rec.clear();
            p.dragAwayAndBack(13000, 1000, 250, c.slowly);
            p.settle();
            ASSERT_EQ(p.strip().PatchEvent, a) << "the strip stands on A";
            expectShown(p, w, kA);
            const Bytes atOnce = soundOnChannel2(playertest::SentAtOnce(p.rec));
            if (c.playing) {
                p.t().StopButtonClick();
                // The tried sound's place on the keyboard taken at once,
                // whether by the release's start or by the refill after it.
                EXPECT_EQ(atOnce, startSound(p.strip(), kA)) << hex(atOnce);
            } else {
                EXPECT_EQ(atOnce, Bytes{}) << "a seek while stopped sends nothing: " << hex(atOnce);
                // What waits for the next start, as the start sends it.
                const TRealtimeChannel& rt = p.ctx->Player->Realtime[size_t(kStrip)];
                Bytes waiting;
                for (int cc : {0, 32})
                    if (rt.Ctrl[size_t(cc)] >= 0) waiting.push_back(msg({0xB1, cc, rt.Ctrl[size_t(cc)]}));
                if (rt.Patch >= 0) waiting.push_back(msg({0xC1, rt.Patch, 0}));
                EXPECT_EQ(waiting, startSound(p.strip(), kA)) << hex(waiting);
            }
            p.rec.clear();
            QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(soundOnChannel2(p.rec.bytes()), Bytes{}) << "OK sends nothing";
            EXPECT_EQ(p.saved("ok.mid"), opened) << "OK saves nothing";
            const Bytes start = soundOnChannel2(playertest::StartSends(p.t(), p.rec));
            EXPECT_EQ(start, c.playing ? Bytes{} : startSound(p.strip(), kA)) << hex(start);
        }
    }
}

// A browser whose clicks write nothing until OK holds a choice while PLAY
// from the start passes the program change the strip stands on: the keyboard
// plays the song's sound again, and the browser shows it, its choice dropped
// as a program change the player sends drops it (also after a seek that
// stays on that program change). OK then writes and sends nothing; a sound
// clicked after STOP is on the keyboard already, and OK sends nothing more.
TEST(SeekShowsTheSound, PlayPassingTheStripsProgramChangeOverAChoiceShowsTheSongsSound)
{
    const Model models[] = {{0, "General MIDI"}, {71, "Roland Integra-7"}, {92, "Ketron SD9"}};
    struct Case {
        bool portHeld;     // GrabMidiDriver
        bool clickAfter;   // another sound clicked after STOP, before OK
        bool seekAfter;    // a drag of the bar after STOP that stays on A
    };
    const Case cases[] = {{true, false, false}, {false, false, false}, {true, true, false},
                          {false, true, false}, {true, false, true},  {false, false, true}};
    for (const Model& m : models) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.instrument) + (c.portHeld ? ", the port held open" : ", the port not held") +
                         (c.clickAfter ? ", a sound clicked after STOP" : "") +
                         (c.seekAfter ? ", a drag after STOP" : ""));
            SeekProgram p;
            ASSERT_TRUE(p.open(m)) << p.messages.join(" | ").toStdString();
            p.ctx->Player->Options.GrabMidiDriver = c.portHeld;
            keyfold::Keyboard kb;
            int index = 0;
            auto fold = [&] {
                for (const playertest::Sent& s : p.rec.take()) kb.take(s.Bytes, index++);
            };
            // What the keyboard holds for `key` of the strip, the next start's values laid over.
            auto held = [&](int key) {
                fold();
                const TRealtimeChannel& rt = p.ctx->Player->Realtime[size_t(kStrip)];
                const int pend = keyfold::pending(rt, key);
                return pend >= 0 ? pend : kb.value(rt.MidiChannel & 15, key);
            };
            auto expectKeyboardOnTheStrip = [&](const char* when) {
                EXPECT_EQ(held(keyfold::kProgram), p.strip().Patch) << when;
                for (int cc : {0, 32}) {
                    const int shown = p.strip().CtrlArray[size_t(cc)].CtrlValue;
                    if (shown <= 127) EXPECT_EQ(held(cc), shown) << when << ", " << keyfold::keyName(cc);
                }
            };
            const TypMidiEvent* a = p.strip().PatchEvent;
            ASSERT_TRUE(a && a->Value[0] == kA && a->TimePosition < 1000) << "A before the first note";
            BrowserWindowFrame* w = p.browser(m);
            ASSERT_NE(w, nullptr);
            ASSERT_FALSE(w->frame().Policy.WritesAtOnce);
            ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
            p.t().PlayButtonClick();
            // Waits for the events, not for a time: A as the player sends it,
            // then channel 1's first note off, a quarter of a second in.
            const QByteArray programA = msg({0xC1, kA, 0});
            ASSERT_TRUE(playertest::waitFor(
                [&] {
                    bool passedA = false;
                    std::lock_guard g(p.rec.m);
                    for (const playertest::Sent& x : p.rec.sent) {
                        if (x.Due && x.Bytes == programA) passedA = true;
                        if (passedA && x.Due && !x.Bytes.isEmpty() && uint8_t(x.Bytes[0]) == 0x80) return true;
                    }
                    return false;
                },
                20000));
            p.t().StopButtonClick();
            p.settle();
            ASSERT_GT(p.ctx->Player->TimePosition, 0);
            ASSERT_EQ(p.strip().PatchEvent, a) << "the strip stands on A";
            ASSERT_TRUE(w->isVisible());
            EXPECT_EQ(int(w->frame().Patch), kA) << "the browser shows the song's sound";
            EXPECT_EQ(held(keyfold::kProgram), kA) << "the song's own program change played over the choice";
            if (c.seekAfter) {
                p.drag(3000, 250);
                p.settle();
                ASSERT_EQ(p.strip().PatchEvent, a) << "the drag stays on A";
                EXPECT_EQ(int(w->frame().Patch), kA) << "the browser stays on the song's sound";
            }
            if (c.clickAfter) ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
            const int chosen = w->frame().Patch;
            fold();
            QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(p.strip().Patch, chosen);
            const Bytes okSends = soundOnChannel2(p.rec.bytes());
            EXPECT_EQ(okSends, Bytes{}) << "OK sends nothing: " << hex(okSends);
            if (!c.clickAfter) EXPECT_EQ(p.strip().Patch, kA) << "OK writes nothing";
            expectKeyboardOnTheStrip("after OK");
            // PLAY from where the song stands: what it sends at once.
            const Bytes start = playertest::StartSends(p.t(), p.rec);
            for (const QByteArray& b : start) kb.take(b, index++);
            expectKeyboardOnTheStrip("after the next PLAY");
        }
    }
}

// While playing, the song's own program change B drops the choice of the
// Integra-7 browser as a seek does; the keyboard has B from the song, so
// the drop sends nothing more.
TEST(SeekShowsTheSound, AProgramChangeThePlayerSendsDropsTheChoiceWithNothingMoreSent)
{
    const Model m{71, "Roland Integra-7"};
    SeekProgram p;
    ASSERT_TRUE(p.open(m)) << p.messages.join(" | ").toStdString();
    p.seek(5000);
    p.settle();
    playertest::StartSends(p.t(), p.rec);
    BrowserWindowFrame* w = p.browser(m);
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
    p.t().PlayButtonClick();
    // Waits for the event, not for a time: B as the player sends it.
    const QByteArray b = msg({0xC1, kB, 0});
    ASSERT_TRUE(playertest::waitFor(
        [&] {
            std::lock_guard g(p.rec.m);
            return std::any_of(p.rec.sent.begin(), p.rec.sent.end(),
                               [&](const playertest::Sent& x) { return x.Due && x.Bytes == b; });
        },
        20000));
    p.rec.clear();
    p.settle();
    p.t().StopButtonClick();
    expectShown(p, w, kB);
    EXPECT_EQ(soundOnChannel2(playertest::SentAtOnce(p.rec)), Bytes{});
}

// Channel 2's first sound (bank 0/0, program A) comes at 4 s, its first
// note at 5 s, B at 10 s (tick 9600); channel 1 plays from the start. The
// strip shows A from the start on.
QByteArray lateSoundSong() { return soundsSong(3840, kA, {{10, kB}}, 20, 32); }

// A sound chosen at the song start, then PLAY from there: the start's reset
// takes the choice off the keyboard, and the song stops before the strip's
// program change gives it a sound again. A seek that then stays on that
// program change hands the strip's sound over as every other strip's: the
// keyboard, with what waits for the next start laid over it, holds the
// sound the strip shows (on a browser that writes at once, the choice; one
// whose clicks write nothing shows the strip's sound again from the start
// on, its choice dropped). A sound chosen after that start stays on the
// keyboard through such a seek.
TEST(SeekShowsTheSound, AfterAPlayFromTheStartASeekHandsOverTheSoundTheStripShows)
{
    const Model models[] = {{82, "Korg Pa4X Musikant"}, {91, "Korg Pa1000 (Musikant)"}, {71, "Roland Integra-7"}};
    for (const Model& m : models) {
        for (const bool held : {true, false}) {
            SCOPED_TRACE(std::string(m.instrument) + (held ? ", the port held open" : ""));
            SeekProgram p;
            p.ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
            p.ctx->MidiRouting[0].Instrument = QString::fromLatin1(m.instrument);
            ASSERT_TRUE(p.form->OpenChosenFile(apptest::writeFile(p.dir.filePath("late.mid"), lateSoundSong())));
            p.ctx->Player->Options.GrabMidiDriver = held;
            const TypMidiEvent* a = p.strip().PatchEvent;
            ASSERT_TRUE(a && a->Value[0] == kA && a->TimePosition == 4000);
            BrowserWindowFrame* w = p.browser(m);
            ASSERT_NE(w, nullptr);
            ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
            p.settle();
            // PLAY from the start until channel 1's first note, long before A.
            p.t().PlayButtonClick();
            ASSERT_TRUE(playertest::waitFor(
                [&] {
                    std::lock_guard g(p.rec.m);
                    return std::any_of(p.rec.sent.begin(), p.rec.sent.end(),
                                       [](const playertest::Sent& x) { return x.Due && uint8_t(x.Bytes[0]) == 0x90; });
                },
                10000));
            p.t().StopButtonClick();
            p.settle();
            p.seek(6000);
            p.settle();
            ASSERT_EQ(p.strip().PatchEvent, a) << "the seek stays on A";
            ASSERT_TRUE(w->isVisible());
            // What channel 2 holds: the fold of the port since the reset,
            // what waits for the next start laid over it.
            auto holds = [&](int key) {
                keyfold::Keyboard kb;
                int index = 0;
                for (const QByteArray& b : p.rec.bytes()) kb.take(b, index++);
                EXPECT_GE(kb.LastReset, 0) << "the start sent the model's reset";
                const TRealtimeChannel& rt = p.ctx->Player->Realtime[size_t(kStrip)];
                const int waiting = key == keyfold::kProgram ? rt.Patch : rt.Ctrl[size_t(key)];
                return waiting >= 0 ? waiting : kb.value(1, key);
            };
            const StripSound shown = ReadStripSound(p.ctx->song, kStrip);
            EXPECT_EQ(holds(keyfold::kProgram), shown.Program);
            EXPECT_EQ(holds(0), shown.Msb);
            EXPECT_EQ(holds(32), shown.Lsb);
            if (w->frame().Policy.WritesAtOnce) EXPECT_EQ(shown.Program, w->frame().Patch) << "the strip holds the choice";
            else EXPECT_EQ(int(w->frame().Patch), kA) << "the browser shows the strip's sound";
            // A sound chosen after the start is on the keyboard again: a
            // seek that stays on A keeps it.
            ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
            p.settle();
            const int chosen = w->frame().Patch;
            p.seek(7000);
            p.settle();
            ASSERT_EQ(p.strip().PatchEvent, a);
            EXPECT_EQ(w->frame().Patch, chosen);
            EXPECT_EQ(holds(keyfold::kProgram), chosen);
            QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
        }
    }
}

// Channel 2 plays a note a beat from the start on and gets its first sound
// (bank 0/0, program A) only at 4 s (tick 3840); channel 1 plays from the
// start too. The strip shows A from the start on; the song plays channel
// 2's first notes on the reset's sound.
QByteArray soundAfterNotesSong()
{
    QByteArray two;
    uint32_t gap = 0;
    for (int beat = 0; beat < 16; ++beat) {
        if (beat == 8) two += ev(gap, {0xB1, 0, 0}) + ev(0, {0xB1, 32, 0}) + ev(0, {0xC1, kA}), gap = 0;
        two += ev(gap, {0x91, 60 + beat % 4, 90}) + ev(240, {0x81, 60 + beat % 4, 0});
        gap = 240;
    }
    QByteArray one = ev(0, {0xC0, 0});
    for (int beat = 0; beat < 16; ++beat) one += ev(beat == 0 ? 0 : 240, {0x90, 48, 80}) + ev(240, {0x80, 48, 0});
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(one + eot()) +
           chunk(two + eot());
}

// A sound tried in a browser whose clicks write nothing until OK, then PLAY
// from the start: the reset takes the try off the keyboard and the browser
// shows the strip's sound again, but the song plays channel 2 on the
// reset's sound until A at 4 s. The keyboard keeps that sound, whether the
// browser's refill comes while playing or after STOP: the strip's A goes
// out ahead of its event neither at once nor at the next start from where
// the song stopped.
TEST(SeekShowsTheSound, AfterAPlayFromTheStartTheRefillLeavesTheResetsSoundBeforeTheFirstProgram)
{
    const Model models[] = {{0, "General MIDI"}, {71, "Roland Integra-7"}, {92, "Ketron SD9"}};
    for (const Model& m : models) {
        for (const bool held : {true, false})
            for (const bool whilePlaying : {true, false}) {
                SCOPED_TRACE(std::string(m.instrument) + (held ? ", the port held open" : "") +
                             (whilePlaying ? ", the refill while playing" : ", the refill after STOP"));
                SeekProgram p;
                ASSERT_TRUE(p.open(m, soundAfterNotesSong())) << p.messages.join(" | ").toStdString();
                p.ctx->Player->Options.GrabMidiDriver = held;
                ASSERT_EQ(p.strip().Patch, kA) << "the strip shows its first sound from the start on";
                BrowserWindowFrame* w = p.browser(m);
                ASSERT_NE(w, nullptr);
                ASSERT_FALSE(w->frame().Policy.WritesAtOnce);
                ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
                p.settle();
                p.rec.clear();
                // PLAY from the start until channel 2's first note, long before A.
                p.t().PlayButtonClick();
                ASSERT_TRUE(playertest::waitFor(
                    [&] {
                        std::lock_guard g(p.rec.m);
                        return std::any_of(p.rec.sent.begin(), p.rec.sent.end(), [](const playertest::Sent& x) {
                            return x.Due && x.Bytes.size() == 3 && uint8_t(x.Bytes[0]) == 0x91;
                        });
                    },
                    10000));
                if (whilePlaying) p.settle();
                p.t().StopButtonClick();
                p.settle();
                ASSERT_LT(p.ctx->Player->TimePosition, 4000);
                ASSERT_TRUE(w->isVisible());
                EXPECT_EQ(int(w->frame().Patch), kA) << "the browser shows the strip's sound";
                keyfold::Keyboard kb;
                int index = 0;
                for (const QByteArray& b : p.rec.bytes()) kb.take(b, index++);
                ASSERT_GE(kb.LastReset, 0) << "the start sent the model's reset";
                EXPECT_EQ(kb.value(1, keyfold::kProgram), 0) << "channel 2 plays the reset's sound";
                const Bytes start = playertest::StartSends(p.t(), p.rec);
                for (const QByteArray& b : start) kb.take(b, index++);
                for (int key : {0, 32, keyfold::kProgram})
                    EXPECT_EQ(kb.value(1, key), 0) << "after the next start, " << keyfold::keyName(key) << ": "
                                                   << hex(soundOnChannel2(start));
                QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
            }
    }
}

}  // namespace seekshows
