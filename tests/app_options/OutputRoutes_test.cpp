// The output routes the settings window's grid turns into: checks, the
// route table, the stored values and the stored form of port names.
#include "OptionsTestUtil.h"

#include "app/options/OutputNames.h"
#include "mixer/StripRouting.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vlx;
using namespace optionstest;

namespace {

TDeviceList port(int id, const char* name) { return {id, QString::fromUtf8(name), false, 0, 0}; }
TDeviceList vst(int slot, const QString& name, uint32_t handle) { return {slot, name, true, handle, 4000u + handle}; }
RoutingRow row(bool used, bool def, const char* portName, const char* model)
{
    return {used, def, QString::fromUtf8(portName), QString::fromUtf8(model)};
}

}  // namespace

TEST(OutputNames, StoredFormBuiltByHand)
{
    struct Case {
        QString name;
        QString stored;
    } cases[] = {
        {QStringLiteral("A\tB"), QStringLiteral("##,41,00,09,00,42,00")},
        {QStringLiteral("Midi Through:Port-0"), QStringLiteral("Midi Through:Port-0")},
        {QString::fromUtf8("\xC3\xA9\n"), QStringLiteral("##,E9,00,0A,00")},          // é and a line feed
        {QString::fromUtf8("\xE2\x82\xAC\x1F"), QStringLiteral("##,AC,20,1F,00")},    // the euro sign and unit separator
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeOutputName(c.name), c.stored) << c.name.toStdString();
        EXPECT_EQ(DecodeOutputName(c.stored), c.name) << c.stored.toStdString();
    }
    // Texts that were never an encoded name stay as they are.
    for (const char* t : {"##,41,00", "##,41", "##,4G,00,09,00", "##,41,00,09", "##,041,00,09,00", "##,", "##"})
        EXPECT_EQ(DecodeOutputName(QLatin1String(t)), QLatin1String(t)) << t;
}

TEST(OutputRoutes, GridRowsBecomeRoutesDefaultFirst)
{
    const std::vector<TDeviceList> devices = {port(0, "A"), port(1, "B"), port(2, "C")};
    std::vector<TMidiRouting> current(3);
    current[1].Delay = 25;
    current[1].MSWavetable = true;
    current[0].Delay = 7;
    const GridRoutes g = RoutesFromGrid({row(true, false, "A", "Yamaha Tyros 4"), row(false, false, "B", "Yamaha Genos"),
                                         row(true, true, "C", "Roland SC-88")},
                                        devices, current, 0, true);
    ASSERT_TRUE(g.Ok) << g.Message.toStdString();
    ASSERT_EQ(g.Routes.size(), 2u);
    EXPECT_EQ(g.Routes[0].OutputName, "C");
    EXPECT_EQ(g.Routes[0].OutputDevID, 2);
    EXPECT_EQ(g.Routes[0].Instrument, "Roland SC-88");
    EXPECT_EQ(g.Routes[0].InstrumValue, 15);
    EXPECT_EQ(g.Routes[0].Delay, 7);
    EXPECT_EQ(g.Routes[1].OutputName, "A");
    EXPECT_EQ(g.Routes[1].InstrumValue, 62);
    // A MIDI route keeps the delay and wavetable flag its index had.
    EXPECT_EQ(g.Routes[1].Delay, 25);
    EXPECT_TRUE(g.Routes[1].MSWavetable);
}

TEST(OutputRoutes, VstInstrumentRows)
{
    const QString scva2 = QStringLiteral("Roland SC-VA #2 (VSTi)");
    const QString scva = QStringLiteral("Roland SC-VA (VSTi)");
    const QString kars = QStringLiteral("Kars (VSTi)");
    const std::vector<TDeviceList> devices = {port(0, "A"), vst(0, scva, 11), vst(1, scva2, 12), vst(2, kars, 13)};
    struct Case {
        std::vector<RoutingRow> rows;
        QString wantInstrument;
        int wantCode;
        int route;
    } cases[] = {
        // A used second SC-VA instance becomes the SC-VA set whatever model it shows.
        {{row(true, true, "A", "GM Soundset"), {true, false, scva2, QStringLiteral("Yamaha Genos")}}, scva, 83, 1},
        // As the default row it keeps its model: route 0 changes only for the exact name.
        {{{true, true, scva2, QStringLiteral("Yamaha Genos")}}, QStringLiteral("Yamaha Genos"), 87, 0},
        {{{true, true, scva, QStringLiteral("Yamaha Genos")}}, scva, 83, 0},
        // Another plug-in plays the GM or GM2 set only.
        {{row(true, true, "A", "GM Soundset"), {true, false, kars, QStringLiteral("GM2 Soundset")}}, "GM2 Soundset", 16, 1},
        {{row(true, true, "A", "GM Soundset"), {true, false, kars, QStringLiteral("Yamaha Tyros 4")}}, "GM Soundset", 0, 1},
    };
    for (const Case& c : cases) {
        const GridRoutes g = RoutesFromGrid(c.rows, devices, {}, 85, false);
        ASSERT_TRUE(g.Ok) << g.Message.toStdString();
        const TMidiRouting& r = g.Routes[size_t(c.route)];
        EXPECT_EQ(r.Instrument, c.wantInstrument);
        EXPECT_EQ(r.InstrumValue, c.wantCode);
        EXPECT_TRUE(r.VSTi);
        EXPECT_EQ(r.Delay, c.route > 0 ? 85 : 0);  // the VST window's latency for the further routes
    }
    const GridRoutes g = RoutesFromGrid({{true, true, kars, QStringLiteral("GM Soundset")}}, devices, {}, 85, false);
    EXPECT_EQ(g.Routes[0].VSTiHandle, 13u);
    EXPECT_EQ(g.Routes[0].VSTiUniqueID, 4013u);
    EXPECT_EQ(g.Routes[0].OutputDevID, 2);
}

TEST(OutputRoutes, ChecksAndTheirMessages)
{
    const std::vector<TDeviceList> devices = {port(0, "A"), port(1, "B")};
    struct Case {
        std::vector<RoutingRow> rows;
        const char* german;
        const char* english;
    } cases[] = {
        {{row(true, false, "A", "GM Soundset")}, "Bitte wählen Sie den Default MIDI-Ausgang!",
         "Please select the default MIDI output!"},
        {{row(true, true, "A", "-")}, "Bitte wählen Sie ein Instrument am MIDI-Ausgang: \"A\" gewählt!",
         "Please select an instrument for MIDI output: \"A\"!"},
        {{row(true, true, "A", "Casio")}, "Bitte wählen Sie ein Instrument am MIDI-Ausgang: \"A\"!",
         "Please select an instrument for MIDI output: \"A\"!"},
        {{row(true, true, "Gone", "GM Soundset")}, "Problem beim Routen des MIDI-Ausgangs \"Gone\"!",
         "Error routing MIDI output \"Gone\"!"},
        // Another used row still showing "-" has no model of the list.
        {{row(true, true, "A", "GM Soundset"), row(true, false, "B", "-")},
         "Bitte wählen Sie ein Instrument am MIDI-Ausgang \"B\"!", "Please select an instrument for MIDI output \"B\"!"},
        {{row(true, true, "A", "GM Soundset"), row(true, false, "Gone", "GM Soundset")},
         "Problem beim Routen des MIDI-Ausgangs \"Gone\"!", "Error routing MIDI output \"Gone\"!"},
    };
    for (const Case& c : cases) {
        for (const bool german : {true, false}) {
            const GridRoutes g = RoutesFromGrid(c.rows, devices, {}, 0, german);
            EXPECT_FALSE(g.Ok);
            EXPECT_TRUE(g.Routes.empty());
            EXPECT_EQ(g.Message, QString::fromUtf8(german ? c.german : c.english));
        }
    }
    // Rows whose box is clear are skipped whatever their model column shows.
    EXPECT_TRUE(RoutesFromGrid({row(true, true, "A", "GM Soundset"), row(false, false, "B", "Casio")}, devices, {}, 0, true).Ok);
}

TEST(OutputRoutes, OkStoresRoutesRebuildsOutputsAndResetsStrips)
{
    Env e({"A", "B", "C"});
    e.storeRoute(2, QStringLiteral("Yamaha Genos"), QStringLiteral("old"));
    e.storeRoute(5, QStringLiteral("Yamaha Genos"), QStringLiteral("kept"));
    e.fill();
    ASSERT_EQ(e.st.Rows.size(), 3u);
    GridCheckBoxClick(e.st, 2, true);
    GridRadioButtonClick(e.st, 2);
    GridModelEditDone(e.st, 2, QStringLiteral("Yamaha Tyros 4"));
    GridCheckBoxClick(e.st, 0, true);
    GridModelEditDone(e.st, 0, QStringLiteral("Korg Pa800"));
    e.ctx->RouteIndex[4] = 3;
    e.player->Realtime[4].MidiOutIndex = 3;
    e.ctx->RouteIndex[5] = 1;

    ASSERT_TRUE(e.ok().Applied);
    EXPECT_TRUE(e.messages.isEmpty());
    ASSERT_EQ(e.ctx->MidiRouting.size(), 2u);
    EXPECT_EQ(e.ctx->MidiRouting[0].OutputName, "C");
    EXPECT_EQ(e.ctx->MidiRouting[1].OutputName, "A");
    EXPECT_EQ(e.str("MidiInstrument00"), "Yamaha Tyros 4");
    EXPECT_EQ(e.str("MidiOutput00"), "C");
    EXPECT_EQ(e.str("MidiInstrument01"), "Korg Pa800");
    EXPECT_EQ(e.str("MidiOutput01"), "A");
    EXPECT_FALSE(e.has("MidiInstrument02"));
    EXPECT_FALSE(e.has("MidiOutput02"));
    EXPECT_TRUE(e.has("MidiOutput05"));  // beyond the device count: left alone
    // A strip on a route that is gone plays through route 0; the others stay.
    EXPECT_EQ(e.ctx->RouteIndex[4], 0);
    EXPECT_EQ(e.player->Realtime[4].MidiOutIndex, 0);
    EXPECT_EQ(e.ctx->RouteIndex[5], 1);
    // One output object per route, on its port.
    ASSERT_NE(e.player->Output(0), nullptr);
    ASSERT_NE(e.player->Output(1), nullptr);
    EXPECT_EQ(e.player->Output(0)->PortName(), "C");
    EXPECT_EQ(e.player->Output(1)->PortName(), "A");
    EXPECT_EQ(e.player->RouteCount(), 2);
}

TEST(OutputRoutes, PortNameWithControlCharacterIsFoundAfterRestart)
{
    const QString tabbed = QStringLiteral("USB\tSynth");
    Env e({"A", tabbed});
    e.fill();
    GridRadioButtonClick(e.st, e.row(tabbed));
    GridModelEditDone(e.st, e.row(tabbed), QStringLiteral("Yamaha Genos"));
    ASSERT_TRUE(e.ok().Applied);
    EXPECT_EQ(e.str("MidiOutput00"), "##,55,00,53,00,42,00,09,00,53,00,79,00,6E,00,74,00,68,00");

    e.restart({"A", tabbed});
    EXPECT_EQ(e.ctx->settings.MidiRouteLoad[0].OutputName, tabbed);
    ASSERT_EQ(e.ctx->MidiRouting.size(), 1u);
    EXPECT_EQ(e.ctx->MidiRouting[0].OutputName, tabbed);
    EXPECT_EQ(e.ctx->MidiRouting[0].Instrument, "Yamaha Genos");
}

TEST(OutputRoutes, FailedCheckChangesNothing)
{
    Env e({"A", "B"});
    e.storeRoute(0, QStringLiteral("Yamaha Tyros 4"), QStringLiteral("B"));
    e.restart({"A", "B"});
    e.fill();
    const auto before = e.ctx->MidiRouting;
    e.ctx->RouteIndex[3] = 0;
    GridCheckBoxClick(e.st, e.row("A"), true);
    GridModelEditDone(e.st, e.row("A"), QStringLiteral("Casio"));  // not a model of the list
    e.st.c(QStringLiteral("CB_SwitchToEnglish")).Checked = false;  // would store "de"
    e.st.c(QStringLiteral("CB_MIDIThru")).Checked = !e.ctx->settings.RecMidiThru;

    EXPECT_FALSE(e.ok().Applied);
    ASSERT_EQ(e.messages.size(), 1);
    EXPECT_EQ(e.messages[0], "Please select an instrument for MIDI output \"A\"!");
    ASSERT_EQ(e.ctx->MidiRouting.size(), before.size());
    EXPECT_EQ(e.ctx->MidiRouting[0].OutputName, "B");
    EXPECT_FALSE(e.has("MidiOutput01"));
    EXPECT_FALSE(e.has("Lang"));         // nothing before the routes either
    EXPECT_FALSE(e.has("RecMidiThru"));
}

TEST(OutputRoutes, WithoutAnyOutputRouteZeroIsVirtual)
{
    Env e;
    for (int i = 1; i <= 3; ++i) e.storeRoute(i, QStringLiteral("Yamaha Genos"), QStringLiteral("X"));
    e.fill();
    EXPECT_EQ(e.st.MidiOutput.Items, QStringList{QStringLiteral("no MIDI port")});
    EXPECT_FALSE(e.st.MidiOutput.Enabled);
    EXPECT_TRUE(e.st.Rows.empty());
    e.st.Instrument.Index = -1;
    ASSERT_TRUE(e.ok().Applied);
    EXPECT_EQ(e.ctx->MidiRouting[0].OutputName, "Virtual MIDI");
    EXPECT_EQ(e.ctx->MidiRouting[0].Instrument, "GM Soundset");
    EXPECT_EQ(e.str("MidiOutput00"), "Virtual MIDI");
    EXPECT_EQ(e.str("MidiInstrument00"), "GM Soundset");
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(e.has(TwoDigitName("MidiOutput", i)));
}

TEST(OutputRoutes, WhilePlayingTheRoutesStay)
{
    Env e({"A", "B"});
    e.playing = true;
    e.fill();
    EXPECT_FALSE(e.st.GridEnabled);
    GridRadioButtonClick(e.st, 1);  // the disabled grid takes no clicks
    EXPECT_TRUE(e.st.Rows[0].Default);
    e.st.Rows[1].Used = true;
    e.st.Rows[1].Default = true;
    e.st.Rows[0].Default = false;
    ASSERT_TRUE(e.ok().Applied);
    EXPECT_EQ(e.ctx->MidiRouting[0].OutputName, "A");
    EXPECT_FALSE(e.has("MidiOutput00"));
}

// Main output on a VST instrument (its route plays as early as the audio
// latency), then a port made the default in the settings, then one strip
// routed to the instrument and back: the strip plays on time again, like
// every other strip on the port.
TEST(OutputRoutes, APortTakingOverAnInstrumentRouteKeepsNoLatency)
{
    Env e({"A", "B"});
    const QString kars = Env::kars();
    e.loadKars(kars);
    ASSERT_TRUE(e.ctx->MidiRouting[0].VSTi);
    ASSERT_EQ(e.ctx->MidiRouting[0].Delay, 15);

    // A song of ten strips, each on its own track, as loaded onto the instrument.
    Song& song = e.ctx->song;
    song.MidiFileFormat = 1;
    song.MidiTrack.resize(11);
    for (int s = 0; s < 10; ++s) song.MidiTrack[size_t(s + 1)].TrkMidiIndex = int8_t(s);
    song.MidiFileLoaded = true;

    // Port A the default, the instrument a second route.
    e.fill();
    const int a = e.row(QStringLiteral("A")), k = e.row(kars);
    ASSERT_GE(a, 0);
    ASSERT_GE(k, 0);
    GridCheckBoxClick(e.st, a, true);
    GridRadioButtonClick(e.st, a);
    GridModelEditDone(e.st, a, QStringLiteral("GM Soundset"));
    GridCheckBoxClick(e.st, k, true);
    GridModelEditDone(e.st, k, QStringLiteral("GM Soundset"));
    e.host.AudioTotalLatencyTime = 15;
    ASSERT_TRUE(e.ok().Applied) << e.messages.join('|').toStdString();
    ASSERT_EQ(e.ctx->MidiRouting.size(), 2u);
    EXPECT_EQ(e.ctx->MidiRouting[0].OutputName, "A");
    EXPECT_EQ(e.ctx->MidiRouting[0].Delay, 0);
    EXPECT_EQ(e.ctx->MidiRouting[1].OutputName, kars);
    EXPECT_EQ(e.ctx->MidiRouting[1].Delay, 15);

    // Strip 10 to the instrument and back.
    e.ctx->mixer.ActiveMidiIndex = 9;
    e.ctx->mixer.ActiveMidiChannel = 9;
    ASSERT_TRUE(ChooseRoute(*e.ctx, 1, false));
    EXPECT_EQ(song.MidiTrack[10].TrkDelay, 15);
    ASSERT_TRUE(ChooseRoute(*e.ctx, 0, false));
    for (int s = 0; s < 10; ++s) EXPECT_EQ(song.MidiTrack[size_t(s + 1)].TrkDelay, 0) << "strip " << s + 1;

    // A second OK with the same grid keeps the port's route on time.
    e.fill();
    ASSERT_TRUE(e.ok().Applied);
    EXPECT_EQ(e.ctx->MidiRouting[0].Delay, 0);

    // Strip 3 on the instrument, then the instrument's row no longer used:
    // the strip is back on the port, and on time.
    e.ctx->mixer.ActiveMidiIndex = 2;
    e.ctx->mixer.ActiveMidiChannel = 2;
    ASSERT_TRUE(ChooseRoute(*e.ctx, 1, false));
    ASSERT_EQ(song.MidiTrack[3].TrkDelay, 15);
    e.fill();
    GridCheckBoxClick(e.st, e.row(kars), false);
    ASSERT_TRUE(e.ok().Applied) << e.messages.join('|').toStdString();
    ASSERT_EQ(e.ctx->MidiRouting.size(), 1u);
    EXPECT_EQ(e.ctx->RouteIndex[2], 0);
    for (int s = 0; s < 10; ++s) EXPECT_EQ(song.MidiTrack[size_t(s + 1)].TrkDelay, 0) << "strip " << s + 1;
}

// A change of the main output is applied at once: what the main window shows
// of route 0 and whether the export menus are offered follow it.
TEST(OutputRoutes, MainOutputOnAnInstrumentShowsItAndOffersTheExport)
{
    Env e({"A", "B"});
    const QString kars = Env::kars();
    e.loadKars(QStringLiteral("A"));
    ASSERT_FALSE(e.ctx->MidiRouting[0].VSTi);
    e.ctx->song.MidiFileLoaded = true;
    std::vector<RoutingDisplay> shown;
    e.host.ShowRouting = [&](const RoutingDisplay& d) { shown.push_back(d); };

    const struct {
        QString port;
        QString label;
        bool exportOffered;
    } steps[] = {{kars, kars, true}, {QStringLiteral("A"), QStringLiteral("GM Soundset"), false}, {kars, kars, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.port.toStdString());
        e.fill();
        const int r = e.row(step.port);
        ASSERT_GE(r, 0);
        GridRadioButtonClick(e.st, r);
        GridModelEditDone(e.st, r, QStringLiteral("GM Soundset"));
        shown.clear();
        const OptionsApplyResult applied = e.ok();
        ASSERT_TRUE(applied.Applied) << e.messages.join('|').toStdString();
        EXPECT_FALSE(applied.Reload);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].MainInstrument, step.label);
        EXPECT_EQ(shown[0].AudioExport, step.exportOffered);
        EXPECT_EQ(e.ctx->VSTiInUse, step.exportOffered);
    }
}

namespace {

// The stored table as the route builder reads it: one line per row in use.
QStringList storedRows(const std::array<TMidiRouting, kMaxMidiRoutes>& table)
{
    QStringList out;
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i].OutputName.isEmpty() || !table[i].Instrument.isEmpty())
            out << QStringLiteral("%1 %2 / %3 delay %4")
                       .arg(i)
                       .arg(table[i].OutputName, table[i].Instrument)
                       .arg(table[i].Delay);
    return out;
}

}  // namespace

// OK puts into the stored table exactly what the next start reads of what it
// writes into the settings file: the next route build (VST instruments
// switched on or off) starts from the same rows. A stored row it deletes goes
// from the table too; a row beyond the ports, which the file keeps, stays;
// without several outputs the next start reads the main output's row only.
TEST(OutputRoutes, OkStoresTheTableTheNextStartReads)
{
    auto twoInUse = [](Env& e) {
        GridCheckBoxClick(e.st, 1, false);  // B, the stored main output
        GridCheckBoxClick(e.st, 2, true);
        GridRadioButtonClick(e.st, 2);
        GridModelEditDone(e.st, 2, QStringLiteral("Korg Pa4X Musikant"));
        GridCheckBoxClick(e.st, 0, true);
        GridModelEditDone(e.st, 0, QStringLiteral("Yamaha Tyros 4"));
    };
    struct Case {
        const char* what;
        QStringList ports;
        std::function<void(Env&)> choose;
        QStringList want;
    };
    const Case cases[] = {
        {"two ports in use, an absent port's row among the deleted ones",
         {"A", "B", "C"},
         twoInUse,
         {"0 C / Korg Pa4X Musikant delay 0", "1 A / Yamaha Tyros 4 delay 0", "5 kept / Yamaha Genos delay 0"}},
        {"the same with several outputs switched off",
         {"A", "B", "C"},
         [&](Env& e) {
             twoInUse(e);
             e.st.c(QStringLiteral("CB_MultiMidi")).Checked = false;
         },
         {"0 C / Korg Pa4X Musikant delay 0"}},
        {"no port at all: route 0 is virtual", {}, [](Env& e) { e.st.Instrument.Index = -1; },
         {"0 Virtual MIDI / GM Soundset delay 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env e(c.ports);
        e.ctx->settings.WriteBoolToUserRegistry(QStringLiteral("MultiMidi"), true);
        e.storeRoute(0, QStringLiteral("Yamaha Genos"), QStringLiteral("B"));
        e.storeRoute(2, QStringLiteral("Yamaha Genos"), QStringLiteral("old"));
        e.storeRoute(5, QStringLiteral("Yamaha Genos"), QStringLiteral("kept"));
        e.restart(c.ports);
        ASSERT_EQ(storedRows(e.ctx->settings.MidiRouteLoad).size(), 3);
        e.fill();
        c.choose(e);
        ASSERT_TRUE(e.ok().Applied) << e.messages.join('|').toStdString();
        const QStringList now = storedRows(e.ctx->settings.MidiRouteLoad);
        EXPECT_EQ(now.join('|').toStdString(), c.want.join('|').toStdString());
        // What the next start reads: the same rows.
        e.restart(c.ports);
        EXPECT_EQ(storedRows(e.ctx->settings.MidiRouteLoad).join('|').toStdString(), now.join('|').toStdString());
    }
}

// Several outputs switched off and on again in one run: the rows the file
// kept meanwhile (beyond the ports, as a keyboard unplugged now) are in the
// stored table again, as the next start reads them.
TEST(OutputRoutes, SeveralOutputsOffAndOnAgainKeepsTheRowsTheFileKept)
{
    const QStringList ports{"A", "B"};
    Env e(ports);
    e.ctx->settings.WriteBoolToUserRegistry(QStringLiteral("MultiMidi"), true);
    e.storeRoute(0, QStringLiteral("Yamaha Genos"), QStringLiteral("B"));
    e.storeRoute(5, QStringLiteral("Yamaha Genos"), QStringLiteral("kept"));
    e.restart(ports);
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "on again" : "off");
        e.fill();
        e.st.c(QStringLiteral("CB_MultiMidi")).Checked = multi;
        ASSERT_TRUE(e.ok().Applied) << e.messages.join('|').toStdString();
    }
    const QString now = storedRows(e.ctx->settings.MidiRouteLoad).join('|');
    EXPECT_EQ(now.toStdString(), "0 B / Yamaha Genos delay 0|5 kept / Yamaha Genos delay 0");
    e.restart(ports);
    EXPECT_EQ(storedRows(e.ctx->settings.MidiRouteLoad).join('|').toStdString(), now.toStdString());
}

// A port and model chosen in this run survive switching VST instruments on
// and off: the builds after OK start from what OK stored, and the
// instrument becomes a further route instead of taking route 0.
TEST(OutputRoutes, ARouteChosenInThisRunSurvivesInstrumentsOnAndOff)
{
    const QString pa4x = QStringLiteral("Korg Pa4X Musikant");
    Env e({"A", "B"});  // fresh settings: route 0 on the first port, General MIDI
    ASSERT_EQ(e.ctx->MidiRouting[0].OutputName, "A");
    e.fill();
    GridCheckBoxClick(e.st, e.row("A"), false);
    GridRadioButtonClick(e.st, e.row("B"));
    GridModelEditDone(e.st, e.row("B"), pa4x);
    ASSERT_TRUE(e.ok().Applied) << e.messages.join('|').toStdString();

    // On: the instrument after the stored route.
    const QString kars = Env::kars();
    e.player->MidiOutDeviceList.push_back({0, kars, true, 7, 4007});
    std::array<TVSTiSlot, 5> instruments{};
    instruments[0] = {true, -1, kars, 7, 4007};
    BuildActiveRoutes(*e.ctx, *e.player, &instruments, 15);
    ASSERT_EQ(e.ctx->MidiRouting.size(), 2u);
    EXPECT_EQ(e.ctx->MidiRouting[0].OutputName, "B");
    EXPECT_EQ(e.ctx->MidiRouting[0].Instrument, pa4x);
    EXPECT_EQ(e.ctx->MidiRouting[0].InstrumValue, 82);
    EXPECT_EQ(e.ctx->MidiRouting[1].OutputName, kars);
    EXPECT_EQ(e.ctx->MidiRouting[1].Instrument, "GM Soundset");

    // Off: the active routes go back into the table, as the VST window does.
    StoreActiveRoutes(e.ctx->MidiRouting, e.ctx->settings.MidiRouteLoad);
    e.player->MidiOutDeviceList.pop_back();
    BuildActiveRoutes(*e.ctx, *e.player, nullptr, 0);
    ASSERT_EQ(e.ctx->MidiRouting.size(), 1u);
    EXPECT_EQ(e.ctx->MidiRouting[0].OutputName, "B");
    EXPECT_EQ(e.ctx->MidiRouting[0].Instrument, pa4x);
    EXPECT_EQ(e.str("MidiOutput00"), "B");
    EXPECT_EQ(e.str("MidiInstrument00"), pa4x);
}
