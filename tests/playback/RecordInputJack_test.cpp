// Recording through a real JACK input port: the test plays a keyboard with a
// TMidiOutput of its own into the program's input port, and checks the take
// in the song and in the file saved afterwards. scripts/test starts a JACK
// server with the dummy driver; without one these tests are skipped.
#include "playback/RecordInput.h"

#include "core/MidiFileWriter.h"
#include "core/SmfScan.h"
#include "core/SongBuilder.h"
#include "core/TempoMap.h"
#include "platform/midi/MidiOutput.h"

#include "playback/PlayerTestUtil.h"
#include "support/JackTestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using namespace vlx;
using namespace std::chrono_literals;

namespace {


QString recordInputClient(const char* role) { return jacktest::clientName("vlxrec", role); }


using playertest::waitFor;

using Note = std::array<int, 3>;  // tick, status, key

}  // namespace

class RecordJack : public ::testing::Test {
protected:
    void SetUp() override
    {
        VLX_REQUIRE_JACK();
        // Format 1 at 480 ticks per quarter and 125 BPM: one tick per ms.
        // Track 1 plays channel 0 and holds three notes; the keyboard is
        // recorded onto strip 0, song channel 0.
        songbuilder::initSong(song, 480, 8000, 3);
        songbuilder::addTempo(song, 0, 0, 480000);
        song.MidiFileFormat = song.MidiFileOrgFormat = 1;
        song.MidiFileLoaded = true;
        song.MidiTrack[1].TrkMidiIndex = 0;
        song.MidiTrack[2].TrkMidiIndex = 5;
        for (const auto& [key, on, off] : {std::array<int, 3>{50, 1000, 1100}, {51, 1950, 2000}, {52, 5000, 5100}}) {
            songbuilder::addChannel(song, 1, 0x90, key, 100, on);
            songbuilder::addChannel(song, 1, 0x80, key, 0, off);
        }
        songbuilder::addChannel(song, 2, 0x95, 40, 100, 1990);
        songbuilder::addChannel(song, 2, 0x85, 40, 0, 2010);
        ReloadTempoTimeSign(song);
        SetTimeZones(song);
        SetTimePositions(song);

        input = std::make_unique<TRecordInput>(doc, TMidiApi::Jack, recordInputClient("program"));
        ASSERT_TRUE(input->OpenVirtualPort(QStringLiteral("midi_in"))) << input->Input().LastError().toStdString();
        ASSERT_TRUE(keys.Open(input->PortName())) << keys.LastError().toStdString();
        // Thru goes out of a port of its own to a monitor input.
        ASSERT_TRUE(monitor.OpenVirtual(QStringLiteral("in")));
        ASSERT_TRUE(thruOut.Open(monitor.Name()));
        input->Playing = [this] { return playing; };
        input->SongTimeAt = [this](std::chrono::steady_clock::time_point) { return now; };
        input->Thru = [this](int, const QByteArray& m) {
            if (uint8_t(m[0]) == 0xF0) thruOut.SendSysex(m);
            else thruOut.SendShort(uint8_t(m[0]), m.size() > 1 ? uint8_t(m[1]) : 0, m.size() > 2 ? uint8_t(m[2]) : 0);
        };
    }
    void TearDown() override
    {
        keys.Close();
        thruOut.Close();
        monitor.Close();
        input.reset();
    }

    // The keyboard plays `bytes` at song time `ms`; the handler takes it.
    void play(int32_t ms, uint8_t s, uint8_t d1, uint8_t d2)
    {
        now = ms;
        const int before = input->Recorder.RecordingEventsArrayElm();
        ASSERT_TRUE(keys.SendShort(s, d1, d2));
        ASSERT_TRUE(waitFor(
            [&] {
                input->Poll();
                return input->Recorder.RecordingEventsArrayElm() > before;
            },
            3000))
            << "message at " << ms << " not recorded";
    }

    // The whole take of the quantize example, recorded and imported.
    void recordTake(int mode)
    {
        ASSERT_TRUE(input->ArmStrip(0, 0));
        input->Options.RecMidiMode = mode;
        input->Options.RecQuantize = 4;
        input->Options.RecLatency = 0;
        ASSERT_TRUE(input->CanRecord());
        ASSERT_TRUE(input->StartRecording());
        playing = true;
        play(1959, 0x93, 60, 100);  // played on channel 4: recorded on the armed strip's channel
        play(1980, 0x93, 64, 100);
        play(2100, 0x93, 60, 0);    // a note-on of velocity 0
        play(2101, 0x83, 64, 0);
        ASSERT_TRUE(input->StopRecording(false));
    }

    // The channel notes of the saved file's track 1.
    std::vector<Note> savedTrack1()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("take.mid"));
        WriterContext wc;
        const SaveResult r = SaveMidiFileFormat1(song, path, wc);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const testutil::ScannedFile file = testutil::scanSmf(f.readAll());
        EXPECT_EQ(file.format, 1);
        EXPECT_EQ(file.division, 480);
        std::vector<Note> out;
        if (file.tracks.size() < 2) return out;
        for (const testutil::ScannedEvent& e : file.tracks[1]) {
            if (e.status < 0x80 || e.status >= 0xA0) continue;
            // A note-on of velocity 0 stands for a note-off.
            const bool off = (e.status & 0xF0) == 0x80 || uint8_t(e.data[1]) == 0;
            out.push_back({int(e.tick), off ? 0x80 | (e.status & 0x0F) : e.status, uint8_t(e.data[0])});
        }
        return out;
    }

    SongDocument doc;
    Song& song = doc.song();
    std::unique_ptr<TRecordInput> input;
    TMidiOutput keys{TMidiApi::Jack, recordInputClient("keys")};
    TMidiOutput thruOut{TMidiApi::Jack, recordInputClient("thru")};
    TMidiInput monitor{TMidiApi::Jack, recordInputClient("monitor")};
    bool playing = false;
    int32_t now = 0;
};

TEST_F(RecordJack, QuantizedTakeMergedIntoTheArmedStripsTrack)
{
    recordTake(1);
    const std::vector<Note> want = {
        {1000, 0x90, 50}, {1100, 0x80, 50},
        {1920, 0x90, 60},                      // 1959 to the grid step before
        {1950, 0x90, 51}, {2000, 0x80, 51},   // merge keeps the old note
        {2040, 0x90, 64},                      // 1980 to the grid step after
        {2061, 0x80, 60}, {2161, 0x80, 64},   // the note-offs move with their notes
        {5000, 0x90, 52}, {5100, 0x80, 52},
    };
    EXPECT_EQ(savedTrack1(), want);

    // Thru passed every message on, on the recording channel.
    QList<TMyMidiEvent> got;
    waitFor([&] { got += monitor.Drain(); return got.size() >= 4; }, 3000);
    ASSERT_EQ(got.size(), 4);
    const std::array<int, 3> thru[] = {{0x90, 60, 100}, {0x90, 64, 100}, {0x80, 60, 0}, {0x80, 64, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].MidiMessage, thru[i][0]) << i;
        EXPECT_EQ(got[i].Data1, thru[i][1]) << i;
        EXPECT_EQ(got[i].Data2, thru[i][2]) << i;
    }
    // The other channel's track is untouched.
    int others = 0;
    for (PtrMidiEvent p = song.MidiTrack[2].TrkFirstEvent; p; p = p->NextEvent) others += p->DType == 1;
    EXPECT_EQ(others, 2);
}

TEST_F(RecordJack, ReplaceRemovesTheOldNotesOfTheSpan)
{
    recordTake(0);
    // The span 1959 .. 2101, widened by 30 ticks, holds note 51: it goes.
    const std::vector<Note> want = {
        {1000, 0x90, 50}, {1100, 0x80, 50}, {1920, 0x90, 60}, {2040, 0x90, 64},
        {2061, 0x80, 60}, {2161, 0x80, 64}, {5000, 0x90, 52}, {5100, 0x80, 52},
    };
    EXPECT_EQ(savedTrack1(), want);

    // Undo brings the old track back.
    ASSERT_TRUE(input->UndoRecording());
    const std::vector<Note> before = {{1000, 0x90, 50}, {1100, 0x80, 50}, {1950, 0x90, 51},
                                      {2000, 0x80, 51}, {5000, 0x90, 52}, {5100, 0x80, 52}};
    EXPECT_EQ(savedTrack1(), before);
}

TEST_F(RecordJack, NothingIsRecordedWhileStopped)
{
    ASSERT_TRUE(input->ArmStrip(0, 0));
    ASSERT_TRUE(input->StartRecording());
    playing = false;
    ASSERT_TRUE(keys.SendShort(0x90, 60, 100));
    // The message arrives and is passed through, but not recorded.
    QList<TMyMidiEvent> got;
    ASSERT_TRUE(waitFor([&] { input->Poll(); got += monitor.Drain(); return !got.isEmpty(); }, 3000));
    EXPECT_EQ(input->Recorder.RecordingEventsArrayElm(), 0);
    EXPECT_FALSE(input->StopRecording(false));
}
