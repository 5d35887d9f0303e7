// The player under the song document: deleting events while it plays,
// replacing the song after a seek, setting its play pointers again after an edit.
#include "playback/MidiPlayerPorts.h"
#include "platform/midi/MidiInput.h"
#include "playback/PlayerTestUtil.h"

#include "core/EventSwitch.h"
#include "core/FirstValues.h"
#include "core/SongDocument.h"
#include "support/JackTestUtil.h"
#include "sysex/SysexBindings.h"

#include <gtest/gtest.h>

using namespace vlx;
using namespace playertest;
using namespace songbuilder;
using namespace std::chrono_literals;

namespace {

// A document whose song the player plays through recording fake ports.
struct DocRig {
    Recorder rec;
    SongDocument doc;
    std::vector<TMidiRouting> routes;
    std::unique_ptr<TMidiPlayer> p;

    DocRig()
    {
        p = std::make_unique<TMidiPlayer>(doc.song(), routes, std::make_unique<FakePorts>(rec, QStringList{"Synth"}));
        TMidiRouting r;
        r.OutputName = p->MidiOutDeviceList[0].Name;
        r.OutputDevID = uint8_t(p->MidiOutDeviceList[0].DeviceID);
        routes.push_back(r);
        p->RebuildOutputs();
        p->Pause = [](int) {};
        p->Attach(doc);
    }
    ~DocRig() { p.reset(); }
};

}  // namespace

// After a seek past a bank select the player remembered it; a new song then
// plays a program change: the old song's bank select must be forgotten, not
// read from freed memory (neither the load nor a start without open ports
// cleared it).
TEST(PlayerDocument, SongReplacedAfterASeekForgetsTheOldBankSelect)
{
    DocRig rig;
    Song& s = rig.doc.song();
    initSong(s, 480, 4800, 1);
    addChannel(s, 0, 0xB0, 0, 8, 0);  // bank MSB, no program after it
    addChannel(s, 0, 0x90, 60, 100, 960);
    rig.p->SongLength = finishSong(s);
    rig.p->MoveToTimePosition(500);
    ASSERT_NE(rig.p->LastCtrl00[0], nullptr);

    // The load: the new song replaces the old one.
    Song fresh;
    initSong(fresh, 480, 4800, 1);
    addChannel(fresh, 0, 0xC0, 5, 0, 0);
    addChannel(fresh, 0, 0x90, 60, 100, 48);
    const int32_t len = finishSong(fresh);
    rig.doc.beginSongReplace();
    s = std::move(fresh);
    rig.doc.endSongReplace();
    rig.p->SongLength = len;

    rig.rec.refuseOpen = true;  // the start cannot open the port: nothing else clears the player
    rig.p->Play();
    ASSERT_TRUE(waitFor([&] { return rig.p->LastPatch[0].load() == 5; }, 3000));
    rig.p->Stop();
    SongLock lock(s);
    EXPECT_EQ(s.MidiData[0].CtrlArray[0].CtrlEvent, nullptr);  // no bank of the old song
    EXPECT_EQ(s.MidiData[0].Patch, 5);
}

// After an edit in the middle of the song the player sets its play pointers
// again and leaves the strips as they were: a value the song sets only later
// stays, a switched-off default stays, and only a value whose event the edit
// removed or turned into another channel's is let go. Nothing is sent and
// nothing is left pending; the values the display still has to show stay.
// At the song start the strips take the song's first values.
TEST(PlayerDocument, ResyncAfterAnEditLeavesTheStripsAsTheyStand)
{
    DocRig rig;
    Song& s = rig.doc.song();
    initSong(s, 480, 4800, 1);
    PtrMidiEvent vol = addChannel(s, 0, 0xB0, 7, 90, 0);
    PtrMidiEvent prog = addChannel(s, 0, 0xC0, 3, 0, 10);
    PtrMidiEvent moved = addChannel(s, 0, 0xB3, 7, 70, 200);
    PtrMidiEvent off = addChannel(s, 0, 0xB2, 7, 100, 300);
    SwitchEventOff(off, 1);
    PtrMidiEvent note = addChannel(s, 0, 0x90, 60, 100, 960);
    PtrMidiEvent later = addChannel(s, 0, 0xB1, 10, 30, 2400);
    rig.p->SongLength = finishSong(s);
    SetFirstValues(s);
    ReadFirstValues(s);
    s.MidiData[2].CtrlArray[7] = {off, 100};  // the load's switched-off default
    rig.p->MoveToTimePosition(600);
    ASSERT_EQ(s.MidiData[0].CtrlArray[7].CtrlEvent, vol);
    ASSERT_EQ(s.MidiData[0].PatchEvent, prog);
    ASSERT_EQ(s.MidiData[1].CtrlArray[10].CtrlEvent, later);  // first value, set after the position
    ASSERT_EQ(s.MidiData[3].CtrlArray[7].CtrlEvent, moved);
    const int8_t shownVolume = rig.p->LastCtrl[0][7].load();
    ASSERT_EQ(shownVolume, 90);
    rig.rec.take();

    {
        // A value edit in place: the player is left alone.
        SongEdit edit(rig.doc, SongEdit::Values, {0});
        vol->Value[1] = 70;
    }
    EXPECT_EQ(s.MidiData[0].CtrlArray[7].CtrlValue, 90);

    {
        // A list edit: the program goes, the channel 4 volume becomes channel 5's.
        SongEdit edit(rig.doc, SongEdit::ListSurgery, {0});
        DeleteEvents(rig.doc, 0, {prog});
        moved->Command = 0xB4;
    }
    EXPECT_EQ(rig.p->TimePosition.load(), 600);
    EXPECT_EQ(s.MidiData[0].CtrlArray[7].CtrlEvent, vol);
    EXPECT_EQ(s.MidiData[0].CtrlArray[7].CtrlValue, 90);
    EXPECT_EQ(s.MidiData[0].PatchEvent, nullptr);
    EXPECT_EQ(s.MidiData[0].Patch, -1);
    EXPECT_EQ(s.MidiData[1].CtrlArray[10].CtrlEvent, later);
    EXPECT_EQ(s.MidiData[1].CtrlArray[10].CtrlValue, 30);
    EXPECT_EQ(s.MidiData[2].CtrlArray[7].CtrlEvent, off);
    EXPECT_EQ(s.MidiData[2].CtrlArray[7].CtrlValue, 100);
    EXPECT_EQ(s.MidiData[3].CtrlArray[7].CtrlEvent, nullptr);
    EXPECT_EQ(s.MidiData[3].CtrlArray[7].CtrlValue, 255);
    EXPECT_EQ(s.MidiData[4].CtrlArray[7].CtrlEvent, nullptr);
    // Playing goes on from the first event at or after the position.
    EXPECT_EQ(s.MidiTrack[0].TrkPlayEvent, note);
    EXPECT_EQ(rig.p->LastCtrl[0][7].load(), shownVolume);
    EXPECT_TRUE(rig.rec.take().empty());
    EXPECT_EQ(rig.p->Realtime[0].Ctrl[7], -1);
    EXPECT_EQ(rig.p->Realtime[0].Patch, kUnset);

    // At the song start: the first values.
    {
        SongEdit edit(rig.doc, SongEdit::ListSurgery, {0});
        edit.rewind();
    }
    EXPECT_EQ(rig.p->TimePosition.load(), 0);
    EXPECT_EQ(s.MidiTrack[0].TrkPlayEvent, s.MidiTrack[0].TrkFirstEvent);
    EXPECT_EQ(s.MidiData[0].CtrlArray[7].CtrlValue, 70);
    EXPECT_EQ(s.MidiData[1].CtrlArray[10].CtrlEvent, later);
}

// An edit that replays (a seek from the song start) takes what lies before the
// position into the strips and leaves what the walk does not meet.
TEST(PlayerDocument, ReplayAfterAnEditWalksUpToThePosition)
{
    DocRig rig;
    Song& s = rig.doc.song();
    initSong(s, 480, 4800, 1);
    addChannel(s, 0, 0xB0, 7, 90, 0);
    PtrMidiEvent second = addChannel(s, 0, 0xB0, 7, 50, 100);
    addChannel(s, 0, 0x90, 60, 100, 960);
    PtrMidiEvent later = addChannel(s, 0, 0xB1, 10, 30, 2400);
    rig.p->SongLength = finishSong(s);
    SetFirstValues(s);
    ReadFirstValues(s);
    rig.p->MoveToTimePosition(600);
    ASSERT_EQ(s.MidiData[0].CtrlArray[7].CtrlEvent, second);
    {
        SongEdit edit(rig.doc, SongEdit::ListSurgery, {0});
        edit.replay();
        SetFirstValues(s);  // the strips on the first values, then brought up to the position
    }
    EXPECT_EQ(s.MidiData[0].CtrlArray[7].CtrlEvent, second);
    EXPECT_EQ(s.MidiData[0].CtrlArray[7].CtrlValue, 50);
    EXPECT_EQ(s.MidiData[1].CtrlArray[10].CtrlEvent, later);
    EXPECT_EQ(rig.p->LastCtrl[0][7].load(), 50);
}

// ---- Over JACK -----------------------------------------------------------------

namespace {

QString client(const char* role) { return jacktest::clientName("vlxdoc", role); }

}  // namespace

class PlayerDocumentJack : public ::testing::Test {
protected:
    void SetUp() override
    {
        VLX_REQUIRE_JACK();
        ASSERT_TRUE(in.OpenVirtual(QStringLiteral("in"))) << in.LastError().toStdString();
        player = std::make_unique<TMidiPlayer>(doc.song(), routes,
                                               std::make_unique<TSystemMidiPorts>(TMidiApi::Jack, client("player")));
        for (const TDeviceList& d : player->MidiOutDeviceList)
            if (d.Name == in.Name()) {
                TMidiRouting r;
                r.OutputName = d.Name;
                r.OutputDevID = uint8_t(d.DeviceID);
                routes.push_back(r);
            }
        ASSERT_EQ(routes.size(), 1u);
        player->RebuildOutputs();
        player->Pause = [](int) {};
        player->Attach(doc);
    }
    void TearDown() override { player.reset(); }

    TMidiInput in{TMidiApi::Jack, client("in")};
    SongDocument doc;
    std::vector<TMidiRouting> routes;
    std::unique_ptr<TMidiPlayer> player;
};

TEST_F(PlayerDocumentJack, DeletingReferencedEventsWhilePlayingKeepsPlaying)
{
    Song& s = doc.song();
    initSong(s, 480, 48000, 2);
    PtrMidiEvent prog = addChannel(s, 1, 0xC0, 4, 0, 0);
    PtrMidiEvent vol = addChannel(s, 1, 0xB0, 7, 100, 0);
    PtrMidiEvent bank = addChannel(s, 1, 0xB0, 0, 8, 10);  // no program after it: the player keeps it
    PtrMidiEvent sysex = add(s, 0, NewSysexEvent(QByteArray::fromHex("7E7F0901F7"), 20));
    std::vector<PtrMidiEvent> ons, offs;
    for (int i = 0; i < 300; ++i) {  // a note every 10 ms for 3 s
        const int tick = 48 + i * 48 / 5;
        ons.push_back(addChannel(s, 1, 0x90, 60 + i % 12, 100, tick));
        offs.push_back(addChannel(s, 1, 0x80, 60 + i % 12, 0, tick + 4));
    }
    for (size_t i = 0; i < ons.size(); ++i) {
        ons[i]->NoteOffEvent = offs[i];
        offs[i]->NoteOnEvent = ons[i];
    }
    player->SongLength = finishSong(s);
    s.FirstControllers[0][7] = vol;
    s.FirstPatches[0] = prog;
    SysexBindings bindings;
    bindings.RolandDrumSysexArray[0] = sysex;
    bindings.MotifSysex = sysex;
    ReferenceRegistration reg(doc, [&](const EventPointerVisitor& fn) { bindings.forEachEventPointer(fn); });

    QList<TMyMidiEvent> got;
    auto receive = [&](size_t atLeast, int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (size_t(got.size()) < atLeast && std::chrono::steady_clock::now() < end) {
            got += in.Drain();
            std::this_thread::sleep_for(2ms);
        }
    };
    player->Play();
    receive(40, 3000);  // past the bank select and some notes
    {
        SongLock lock(s);
        ASSERT_EQ(player->LastCtrl00[0], bank);
        ASSERT_EQ(s.MidiData[0].CtrlArray[7].CtrlEvent, vol);
    }

    // While it plays: the first values, the kept bank select, the bound
    // SysEx, and note-ons whose note-offs stay (and the reverse), ahead and behind.
    std::vector<PtrMidiEvent> gone{prog, vol, bank};
    for (size_t i = 100; i < 200; i += 2) gone.push_back(ons[i]);
    for (size_t i = 101; i < 200; i += 2) gone.push_back(offs[i]);
    DeleteEvents(doc, 1, gone);
    DeleteEvents(doc, 0, {sysex});

    {
        SongLock lock(s);
        EXPECT_EQ(player->LastCtrl00[0], nullptr);
        EXPECT_EQ(s.FirstControllers[0][7], nullptr);
        EXPECT_EQ(s.FirstPatches[0], nullptr);
        EXPECT_EQ(s.MidiData[0].CtrlArray[7].CtrlEvent, nullptr);
        EXPECT_EQ(bindings.RolandDrumSysexArray[0], nullptr);
        EXPECT_EQ(bindings.MotifSysex, nullptr);
        EXPECT_EQ(offs[100]->NoteOnEvent, nullptr);
        EXPECT_EQ(ons[101]->NoteOffEvent, nullptr);
        EXPECT_EQ(ons[200]->NoteOffEvent, offs[200]);
    }
    EXPECT_EQ(player->State.load(), stPlaying);

    // Playback goes on to the last note.
    const qsizetype before = got.size();
    const int32_t lastTime = offs.back()->TimePosition;
    const auto end = std::chrono::steady_clock::now() + 8s;
    while (player->TimePosition < lastTime + 100 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(50ms);
    got += in.Drain();
    ASSERT_GT(got.size(), before + 100);
    const TMyMidiEvent& last = got.back();
    EXPECT_EQ(last.MidiMessage, 0x80);
    EXPECT_EQ(last.Data1, offs.back()->Value[0]);
    player->Stop();
}
