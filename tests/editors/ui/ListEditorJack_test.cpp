// The list editor follows the player while it plays a song into a JACK port
// of the test (scripts/test starts a JACK server with the dummy driver;
// without one the test is skipped).
#include "app/AppContext.h"
#include "core/MidiFileReader.h"
#include "editors/ui/EventListModel.h"
#include "editors/listedit/InsertDelete.h"
#include "editors/ui/ListEditorForm.h"
#include "platform/midi/MidiInput.h"
#include "platform/midi/MidiOutput.h"
#include "playback/MidiPlayerPorts.h"
#include "playback/PlayerTestUtil.h"
#include "support/JackTestUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace vlx;
using namespace testutil;

namespace {

// The program's own JACK output ports, listed even where window tests hide
// the system's ports from the player.
class JackPlayerPorts : public IMidiPortSystem {
public:
    std::vector<TDeviceList> OutputPorts() override
    {
        std::vector<TDeviceList> v;
        for (const TMidiPortInfo& p : TMidiOutput::Ports(TMidiApi::Jack)) v.push_back({p.DeviceID, p.Name, false, 0, 0});
        return v;
    }
    std::vector<TDeviceList> InputPorts() override { return {}; }
    std::unique_ptr<IMidiOutPort> CreateOutput(const TDeviceList& p) override { return m_system.CreateOutput(p); }

private:
    TSystemMidiPorts m_system{TMidiApi::Jack, jacktest::clientName("vlxlist", "out")};
};

// The program's player on a JACK output that the test's own input hears,
// with the song of `track` (a tempo track of 120 a minute, then it).
struct JackRig {
    explicit JackRig(const char* name)
        : in{TMidiApi::Jack, jacktest::clientName(name, "in")},
          opened(in.OpenVirtual(QStringLiteral("in"))),  // before the player lists the ports
          ctx(dir.path() + "/store.ini"),
          player(ctx.song, ctx.MidiRouting, std::make_unique<JackPlayerPorts>())
    {
    }
    // False (with a failure) when the ports or the song cannot be had.
    bool start(const QByteArray& track)
    {
        if (!opened) {
            ADD_FAILURE() << in.LastError().toStdString();
            return false;
        }
        ctx.MidiRouting.clear();
        for (const TDeviceList& d : player.MidiOutDeviceList)
            if (d.Name == in.Name()) {
                TMidiRouting r;
                r.Instrument = QStringLiteral("GM Soundset");
                r.OutputName = d.Name;
                r.OutputDevID = uint8_t(d.DeviceID);
                ctx.MidiRouting.push_back(r);
            }
        if (ctx.MidiRouting.size() != 1u) {
            ADD_FAILURE() << "the test's input is not among the output ports";
            return false;
        }
        player.RebuildOutputs();
        player.Pause = [](int) {};
        ctx.Player = &player;
        DecodeState st;
        QString error;
        if (!ReadMidiData(header(1, 2, 192) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(track + eot()),
                          ctx.song, {}, st, &error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        player.SongLength = playertest::finishSong(ctx.song);
        return true;
    }
    ~JackRig()
    {
        player.Stop();
        player.Detach();
        ctx.Player = nullptr;
    }

    TMidiInput in;
    bool opened;
    QTemporaryDir dir;
    AppContext ctx;
    TMidiPlayer player;
};

// The list window on the rig's song and player, as the program makes it.
std::unique_ptr<TEventListForm> jackListWindow(AppContext& ctx)
{
    Settings& st = ctx.settings;
    ListEditorServices s{st.AutoSysex, st.YamahaDSPsEnabled, st.AutoProgChange, {}, {}, {}, {}, {}, {}};
    auto list = std::make_unique<TEventListForm>(ctx.mixerContext, std::move(s));
    list->ShowMessage = [](const QString&) {};
    return list;
}

}  // namespace

TEST(ListEditorJack, TheSelectedRowAdvancesWhilePlaying)
{
    VLX_REQUIRE_JACK();
    JackRig rig("vlxlist");
    // A note every 96 ticks (100 ms at 120 beats a minute) for four seconds.
    QByteArray t;
    for (int i = 0; i < 40; ++i) t += ev(i ? 72 : 0, {0x90, 60 + i % 12, 90}) + ev(24, {0x80, 60 + i % 12, 0});
    ASSERT_TRUE(rig.start(t));
    TMidiPlayer& player = rig.player;
    TMidiInput& in = rig.in;
    AppContext& ctx = rig.ctx;

    std::unique_ptr<TEventListForm> window = jackListWindow(ctx);
    TEventListForm& list = *window;
    list.OpenList();
    ASSERT_EQ(list.model()->rowCount(), 40);
    EXPECT_EQ(list.SelectedRow(), 1);
    list.Btn_EditClick();  // editing on: playback leaves it
    ASSERT_TRUE(list.EditMode());

    player.Play();
    // The row moves on with the song, never back.
    std::vector<int> seen{list.SelectedRow()};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (std::chrono::steady_clock::now() < until && seen.back() < 10) {
        QTest::qWait(20);
        if (list.SelectedRow() != seen.back()) seen.push_back(list.SelectedRow());
        in.Drain();
    }
    player.Stop();
    EXPECT_GE(seen.back(), 10) << "the list did not follow the player";
    EXPECT_FALSE(list.EditMode()) << "edit mode stayed on while playing";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GE(seen.size(), 3u);
}

// Deleting, row by row, the event the player is to play next while it plays:
// no freed event is reached (the sanitizers watch), playing goes on and the
// notes after the deleted ones still arrive.
TEST(ListEditorJack, DeletingTheNextEventWhilePlaying)
{
    VLX_REQUIRE_JACK();
    JackRig rig("vlxlistdel");
    // A note every 48 ticks (50 ms at 120 beats a minute) for four seconds.
    QByteArray t;
    for (int i = 0; i < 80; ++i) t += ev(i ? 24 : 0, {0x90, 60 + i % 12, 90}) + ev(24, {0x80, 60 + i % 12, 0});
    ASSERT_TRUE(rig.start(t));
    TMidiPlayer& player = rig.player;
    TMidiInput& in = rig.in;
    AppContext& ctx = rig.ctx;
    player.Attach(ctx.doc);

    std::unique_ptr<TEventListForm> window = jackListWindow(ctx);
    TEventListForm& list = *window;
    list.OpenList();
    ASSERT_EQ(list.model()->rowCount(), 80);

    player.Play();
    int received = 0;
    auto drainNotes = [&] {
        for (const TMyMidiEvent& m : in.Drain())
            if ((m.MidiMessage & 0xF0) == 0x90 && m.Data2 > 0) ++received;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (std::chrono::steady_clock::now() < until && received < 5) {
        QTest::qWait(10);
        drainNotes();
    }
    ASSERT_GE(received, 5) << "nothing played";
    // Twenty times: the row after the one the player is on goes, with its note-off.
    for (int i = 0; i < 20; ++i) {
        list.UpdateDisplayedEvents();
        CellEditSession& s = list.session();
        const int row = std::min(list.model()->rowCount(), std::max(1, player.Options.EventListPosition.load() + 1));
        s.playerTimePosition = player.TimePosition.load();
        EXPECT_EQ(DeleteListRows(s, ctx.doc, row, row).Deleted, 2);
        QTest::qWait(15);
        drainNotes();
    }
    EXPECT_EQ(player.State.load(), stPlaying) << "the deletions stopped playback";
    // Wait for the next note, however slowly a busy machine plays.
    const int before = received;
    const auto more = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < more && received == before && player.State.load() == stPlaying) {
        QTest::qWait(20);
        drainNotes();
    }
    EXPECT_GT(received, before) << "no note after the deletions";
}

// A note row previewed while the player stands: heard on the strip's port
// only while the port is held open; the next row's note first silences it,
// and its own note-on follows after a short pause.
TEST(ListEditorJack, PreviewReachesAHeldOpenPort)
{
    VLX_REQUIRE_JACK();
    JackRig rig("vlxlistpre");
    QByteArray t = ev(0, {0x90, 60, 100}) + ev(96, {0x80, 60, 0}) + ev(0, {0x90, 64, 1}) + ev(96, {0x80, 64, 0});
    ASSERT_TRUE(rig.start(t));
    TMidiInput& in = rig.in;
    std::unique_ptr<TEventListForm> window = jackListWindow(rig.ctx);
    TEventListForm& list = *window;
    list.OpenList();
    ASSERT_EQ(list.model()->rowCount(), 2);  // note-offs have no rows

    // (kind, note, velocity) of the channel messages that arrive within `ms`.
    auto arrivals = [&](int ms) {
        QList<std::array<int, 3>> got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            QTest::qWait(10);
            for (const TMyMidiEvent& m : in.Drain()) got.push_back({m.MidiMessage, m.Data1, m.Data2});
        }
        return got;
    };

    rig.player.Options.GrabMidiDriver = false;
    list.PreviewNoteOn(1);
    EXPECT_TRUE(arrivals(300).isEmpty()) << "a port not held open sounded while stopped";

    rig.player.Options.GrabMidiDriver = true;
    list.PreviewNoteOn(1);  // velocity 100 is heard as 99
    EXPECT_EQ(arrivals(500), (QList<std::array<int, 3>>{{0x90, 60, 99}}));
    list.PreviewNoteOn(2);  // velocity 1 is heard as 0
    EXPECT_EQ(arrivals(500), (QList<std::array<int, 3>>{{0x80, 60, 64}, {0x90, 64, 0}}));
    list.PreviewNoteOff(2);
    EXPECT_EQ(arrivals(500), (QList<std::array<int, 3>>{{0x80, 64, 64}}));
}
