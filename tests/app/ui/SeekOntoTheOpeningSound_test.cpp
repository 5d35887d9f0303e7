// A seek onto a place where the song sets the sound the open browser read
// again, after a sound was chosen: the choice stays behind where it was
// made. What the user does next decides the song: Cancel gives it back byte
// for byte, a sound clicked after the seek goes into the event in force
// there, and OK after Old Voice writes nothing. The request timer runs only
// where the test says so.
#include "SeekShowsTheSound.h"

#include <QTest>

#include <string>

namespace seekshows {

namespace {

// Channel 2 takes program A at the start and again at 6 s (tick 5760).
QByteArray soundAgainSong() { return soundsSong(0, kA, {{10, kA}}, 34, 36); }

// Channel 2's program changes in song order.
std::vector<const TypMidiEvent*> programsOfChannel2(const Song& song)
{
    std::vector<const TypMidiEvent*> out;
    for (const TMyTrack& t : song.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            if (e->Command == 0xC1) out.push_back(e);
    return out;
}

}  // namespace

TEST(SeekOntoTheOpeningSound, WhatTheUserDoesAfterTheSeekDecidesTheSong)
{
    const Model models[] = {{74, "Yamaha Tyros 5"}, {80, "Yamaha PSR-S970"}, {71, "Roland Integra-7"}};
    enum class Then { Cancel, ClickAndOk, OldVoiceFirst };
    const std::pair<Then, const char*> thens[] = {{Then::Cancel, "Cancel"},
                                                  {Then::ClickAndOk, "another sound clicked, OK"},
                                                  {Then::OldVoiceFirst, "Old Voice before the seek, OK"}};
    for (const Model& m : models) {
        for (const auto& [then, what] : thens) {
            SCOPED_TRACE(std::string(m.instrument) + ", " + what);
            SeekProgram p;
            ASSERT_TRUE(p.open(m, soundAgainSong())) << p.messages.join(" | ").toStdString();
            const QByteArray opened = p.saved("opened.mid");
            p.seek(1000);
            p.settle();
            BrowserWindowFrame* w = p.browser(m);
            ASSERT_NE(w, nullptr);
            const std::vector<const TypMidiEvent*> programs = programsOfChannel2(p.ctx->song);
            ASSERT_EQ(programs.size(), 2u);
            const TypMidiEvent* first = programs[0];
            const TypMidiEvent* again = programs[1];
            ASSERT_EQ(again->TimePosition, 6000);
            ASSERT_EQ(p.strip().PatchEvent, first);
            ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
            ASSERT_NO_FATAL_FAILURE(drain(w));
            const bool writes = w->frame().Policy.WritesAtOnce;
            const int clicked = w->frame().Patch;
            EXPECT_EQ(first->Value[0], writes ? clicked : kA);
            auto* grouped = dynamic_cast<TGroupedBrowserForm*>(w);
            if (then == Then::OldVoiceFirst) {
                if (!grouped || !grouped->Btn_OldVoice) continue;  // a browser without Old Voice
                QTest::mouseClick(grouped->Btn_OldVoice, Qt::LeftButton);
                ASSERT_NO_FATAL_FAILURE(drain(w));
                ASSERT_EQ(first->Value[0], kA) << "Old Voice puts the opening sound back";
            }
            p.drag(8000, 250);
            p.settle();
            ASSERT_NO_FATAL_FAILURE(drain(w));
            ASSERT_EQ(p.strip().PatchEvent, again);
            expectShown(p, w, kA);
            expectKeyboardOnTheStrip(p);
            switch (then) {
            case Then::Cancel:
                QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
                ASSERT_NO_FATAL_FAILURE(drain(w));
                EXPECT_FALSE(w->isVisible());
                EXPECT_EQ(p.saved("cancel.mid"), opened) << "the song back byte for byte";
                break;
            case Then::ClickAndOk: {
                ASSERT_NO_FATAL_FAILURE(p.chooseOther(w));
                ASSERT_NO_FATAL_FAILURE(drain(w));
                const int later = w->frame().Patch;
                QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
                ASSERT_NO_FATAL_FAILURE(drain(w));
                EXPECT_FALSE(w->isVisible());
                EXPECT_EQ(again->Value[0], later) << "the click after the seek goes into the event in force";
                EXPECT_EQ(first->Value[0], writes ? clicked : kA) << "the click before stays where it was made";
                EXPECT_EQ(p.strip().Patch, later);
                expectKeyboardOnTheStrip(p);
                break;
            }
            case Then::OldVoiceFirst:
                QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
                ASSERT_NO_FATAL_FAILURE(drain(w));
                EXPECT_FALSE(w->isVisible());
                EXPECT_EQ(p.saved("ok.mid"), opened) << "OK writes nothing";
                expectKeyboardOnTheStrip(p);
                break;
            }
        }
    }
}

}  // namespace seekshows
