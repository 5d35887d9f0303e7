// Another main model chosen in the settings while a changed song is open:
// the program asks about the unsaved work before it applies anything. Cancel
// keeps the old model, the song and every stored setting; Discard takes the
// song off, and with it every window and lit button of the old model.
#include "app/AppContext.h"
#include "app/ShutDown.h"
#include "app/options/ui/OptionsForm.h"
#include "app/ui/EffectPanel.h"
#include "app/ui/MainForm.h"
#include "core/Song.h"
#include "core/Track.h"
#include "effects/ui/EffectWindowSetup.h"
#include "controls/ui/CustomTrackBar.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"
#include "playback/RecordInput.h"
#include "playback/PlayerTestUtil.h"
#include "playback/ui/TransportControls.h"

#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vlx;

namespace {

// The program on one port, with the platform's own save question.
struct ModelProgram {
    QTemporaryDir dir;
    playertest::Recorder rec;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> form;
    QStringList messages;

    QString store() const { return dir.path() + "/config/store.ini"; }

    explicit ModelProgram(const QString& model, const std::function<void(Settings&)>& more = {})
    {
        {
            Settings s(store());
            s.WriteStrToUserRegistry("Lang", "en");
            s.WriteStrToUserRegistry("MidiInstrument00", model);
            s.WriteStrToUserRegistry("MidiOutput00", "Synth A");
            if (more) more(s);
        }
        ctx = std::make_unique<AppContext>(store());
        ctx->MidiPortsFactory = [this] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Synth A"}); };
        UiPrompts p;
        p.AskYesNo = [](const QString&) { return true; };
        p.ShowMessage = [this](const QString& m) { messages << m; };
        form = std::make_unique<TMainForm>(*ctx, QStringList{"velmora"}, p);
        form->show();
        form->RunStartupWindows();
    }
    ~ModelProgram() { form.reset(); }

    QByteArray storeBytes() const { return testutil::readFileBytes(store()); }
};

// Every event of every track, as bytes: equal dumps are equal songs.
QByteArray songDump(const Song& s)
{
    QByteArray out;
    for (const TMyTrack& t : s.MidiTrack) {
        out += "track\n";
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent)
            out += QByteArray::number(e->Position) + ' ' + QByteArray::number(e->Command) + ' ' +
                   QByteArray::number(e->DLength) + ' ' + QByteArray::number(e->Value[0]) + ' ' +
                   QByteArray::number(e->Value[1]) + ' ' + e->Meta.toHex() + '\n';
    }
    return out;
}

// The next message box: its text and picture kept, then `answer` clicked.
struct BoxAnswer {
    QString text;
    bool seen = false;
    const QStringList* log = nullptr;  // the messages shown so far ...
    QStringList before;                // ... as they stood when the box came
};
void answerNextBox(BoxAnswer& a, QMessageBox::StandardButton answer, const QString& picture, QWidget* main)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, &a, answer, picture, main] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        a.seen = true;
        a.text = box->text();
        if (a.log) a.before = *a.log;
        if (!picture.isEmpty()) {
            EXPECT_TRUE(box->grab().save(windowtest::artifact(picture)));
            EXPECT_TRUE(main->grab().save(windowtest::artifact(picture + "_main")));
        }
        QAbstractButton* b = box->button(answer);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    });
    poll->start();
}

TStripButton* button(TMainForm& f, const char* name)
{
    auto* b = f.findChild<TStripButton*>(QLatin1String(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

}  // namespace

TEST(ModelChange, ChangedSongIsAskedAboutAndCancelKeepsEverything)
{
    QTemporaryDir songs;
    using testutil::hexText;
    const QString path = songs.filePath("fx.mid");
    const QByteArray corpus =
        testutil::readFileBytes(QStringLiteral("/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid"));
    ASSERT_FALSE(corpus.isEmpty());
    ASSERT_TRUE(testutil::writeFileBytes(
        path, testutil::withSysexMessages(corpus,
                                          {{0,
                                            {hexText("43104C0201204108F7"),     // chorus "Chorus 8"
                                             hexText("43104C0300000100F7"),     // block 2 "Hall 1" ...
                                             hexText("43104C03000C02F7")}}},    // ... on channel 3
                                          {})));
    const QByteArray file = testutil::readFileBytes(path);

    ModelProgram p(QStringLiteral("Yamaha Tyros 3"));
    ASSERT_EQ(p.ctx->MidiRouting[0].InstrumValue, 54);
    TMainForm& f = *p.form;
    ASSERT_TRUE(f.OpenChosenFile(path));
    TStripButton* chorusButton = button(f, "Btn_YamahaChorus");
    TStripButton* dsp2 = button(f, "Btn_YamahaDSP2");
    ASSERT_TRUE(chorusButton && dsp2);
    EXPECT_EQ(chorusButton->State(), "Button on");
    EXPECT_EQ(dsp2->State(), "Button on");
    // The chorus editor shown by its button.
    QTest::mouseClick(chorusButton, Qt::LeftButton);
    IEffectWindow* chorus = p.ctx->effectWindows->Find(EffectModelId::Tyros3, EffectWindowKind::Chorus);
    ASSERT_NE(chorus, nullptr);
    EXPECT_TRUE(chorus->IsShown());

    p.ctx->doc.markChanged();  // unsaved work
    const QByteArray song = songDump(p.ctx->song);
    const QByteArray stored = p.storeBytes();
    ASSERT_FALSE(stored.isEmpty());

    // Another model, OK: the question, then Cancel.
    f.MMS_ShowSettings->trigger();
    auto* options = qobject_cast<TOptionsForm*>(f.window(QStringLiteral("TOptionsForm")));
    ASSERT_NE(options, nullptr);
    windowtest::choose(options->CB_Instrument, QStringLiteral("Yamaha PSR-SX900"));
    const QString reload = "You changed the setting of the main instrument.\rPlease reload the midi file!";
    BoxAnswer a;
    a.log = &p.messages;
    answerNextBox(a, QMessageBox::Cancel, QStringLiteral("model_change_question"), &f);
    // The main window never comes above the settings window it is blocked by
    // (without a window manager it would cover it, and nothing could be clicked).
    struct RaiseCounter : QObject {
        int raised = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::ZOrderChange) ++raised;
            return false;
        }
    } raises;
    f.installEventFilter(&raises);
    QTest::mouseClick(options->Btn_OK, Qt::LeftButton);
    f.removeEventFilter(&raises);
    EXPECT_EQ(raises.raised, 0);
    ASSERT_TRUE(a.seen);
    EXPECT_TRUE(a.text.startsWith("The midifile \"" + path + "\" has been changed.")) << a.text.toStdString();
    // Why the song would go comes before the question, and nothing after it.
    EXPECT_EQ(a.before, QStringList{reload});
    EXPECT_EQ(p.messages, QStringList{reload});
    // Nothing applied: the store, the model, the song and its windows as they were.
    EXPECT_TRUE(options->isVisible()) << "the settings stay open for another choice";
    EXPECT_EQ(p.storeBytes(), stored);
    EXPECT_EQ(p.ctx->MidiRouting[0].Instrument, "Yamaha Tyros 3");
    EXPECT_EQ(p.ctx->MidiRouting[0].InstrumValue, 54);
    EXPECT_TRUE(p.ctx->song.MidiFileLoaded);
    EXPECT_TRUE(p.ctx->SongChanged);
    EXPECT_EQ(songDump(p.ctx->song), song);
    EXPECT_EQ(testutil::readFileBytes(path), file);
    EXPECT_TRUE(chorus->IsShown());
    EXPECT_EQ(chorusButton->State(), "Button on");
    EXPECT_TRUE(f.MMF_SaveMidifile->isEnabled());

    // OK again, Discard: the song goes, unsaved, with the old model's windows and lights.
    p.messages.clear();
    answerNextBox(a, QMessageBox::Discard, QString(), &f);
    a.seen = false;
    QTest::mouseClick(options->Btn_OK, Qt::LeftButton);
    ASSERT_TRUE(a.seen);
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(p.ctx->settings.ReadStrFromUserRegistry("MidiInstrument00", ""), "Yamaha PSR-SX900");
    EXPECT_EQ(a.before, QStringList{reload});
    EXPECT_EQ(p.messages, QStringList{reload}) << "once, before the question";
    EXPECT_FALSE(p.ctx->song.MidiFileLoaded);
    EXPECT_FALSE(p.ctx->SongChanged);
    EXPECT_EQ(testutil::readFileBytes(path), file) << "discarded, not saved";
    EXPECT_EQ(f.L_FileName->text(), "... Midifile discarded ...");
    // The commands wait for a song, as after start-up; the exit asks nothing.
    EXPECT_FALSE(f.MMF_SaveMidifile->isEnabled());
    EXPECT_FALSE(f.MMF_SaveMidifileAs->menuAction()->isEnabled());
    EXPECT_FALSE(f.MM_Edit->menuAction()->isEnabled());
    EXPECT_EQ(CloseQueryQuestion(*p.ctx), CloseQuestion::None);
    // No window of the old model stays, no button of the new panel is lit.
    EXPECT_FALSE(chorus->IsShown());
    ASSERT_NE(f.Effects, nullptr);
    EXPECT_TRUE(f.Effects->Panel_GenosDSPs->isVisible());
    EXPECT_FALSE(f.Effects->Panel_YamahaDSPs->isVisible());
    for (TStripButton* b : f.Effects->GenosButtons) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(b->State(), "Button off");
        EXPECT_TRUE(b->toolTip().isEmpty());
    }
    for (TStripButton* b : f.Effects->YamahaButtons) EXPECT_EQ(b->State(), "Button off") << b->objectName().toStdString();
    ASSERT_NE(f.Transport, nullptr);
    EXPECT_EQ(f.Transport->Tempo->text(), "120");
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(windowtest::artifact(QStringLiteral("model_change_new_panel_psrsx900"))));
}

// Effect editing or automatic insertion switched off in the settings: the
// main window shows no effect panel, and the model's shown effect windows
// are hidden; the song stays.
TEST(ModelChange, EffectEditingSwitchedOffHidesTheShownEffectWindows)
{
    const QString corpus = QStringLiteral("/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid");
    ASSERT_FALSE(testutil::readFileBytes(corpus).isEmpty());
    for (const char* box : {"CB_YamahaDSPsEnabled", "CB_AutoSysex"}) {
        SCOPED_TRACE(box);
        ModelProgram p(QStringLiteral("Yamaha Tyros 3"));
        TMainForm& f = *p.form;
        ASSERT_TRUE(f.OpenChosenFile(corpus));
        TStripButton* chorusButton = button(f, "Btn_YamahaChorus");
        ASSERT_NE(chorusButton, nullptr);
        QTest::mouseClick(chorusButton, Qt::LeftButton);
        IEffectWindow* chorus = p.ctx->effectWindows->Find(EffectModelId::Tyros3, EffectWindowKind::Chorus);
        ASSERT_NE(chorus, nullptr);
        ASSERT_TRUE(chorus->IsShown());

        f.MMS_ShowSettings->trigger();
        auto* options = qobject_cast<TOptionsForm*>(f.window(QStringLiteral("TOptionsForm")));
        ASSERT_NE(options, nullptr);
        auto* b = options->findChild<QAbstractButton*>(QLatin1String(box));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isChecked());
        b->click();
        QTest::mouseClick(options->Btn_OK, Qt::LeftButton);
        EXPECT_FALSE(options->isVisible());
        EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
        EXPECT_TRUE(p.ctx->song.MidiFileLoaded);
        EXPECT_FALSE(f.Effects->Panel_YamahaDSPs->isVisible());
        EXPECT_FALSE(chorus->IsShown());
    }
}

// The Edit menu's Sound Canvas insertion editor is no effect window of the
// set-up: a model change that takes the song off hides it all the same, for a
// new main output with no such effect and for another Sound Canvas alike.
TEST(ModelChange, DiscardedSongTakesTheSoundCanvasInsertionEditorOff)
{
    const auto scWindow = []() -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("SCInsertsForm")) return w;
        return nullptr;
    };
    for (const char* next : {"Roland Integra-7", "Roland SC-8850"}) {
        SCOPED_TRACE(next);
        ModelProgram p(QStringLiteral("Roland SC-88Pro"));
        ASSERT_EQ(p.ctx->MidiRouting[0].InstrumValue, 1);
        TMainForm& f = *p.form;
        ASSERT_TRUE(f.OpenChosenFile(QStringLiteral("/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid")));
        QAction* item = f.findChild<QAction*>(QStringLiteral("MME_RolandInsertFX"));
        ASSERT_TRUE(item && item->isVisible() && item->isEnabled());
        item->trigger();
        QWidget* sc = scWindow();
        ASSERT_NE(sc, nullptr);
        ASSERT_TRUE(sc->isVisible());

        f.MMS_ShowSettings->trigger();
        auto* options = qobject_cast<TOptionsForm*>(f.window(QStringLiteral("TOptionsForm")));
        ASSERT_NE(options, nullptr);
        windowtest::choose(options->CB_Instrument, QString::fromLatin1(next));
        QTest::mouseClick(options->Btn_OK, Qt::LeftButton);
        ASSERT_FALSE(options->isVisible()) << p.messages.join('|').toStdString();
        ASSERT_FALSE(p.ctx->song.MidiFileLoaded);
        EXPECT_EQ(f.L_FileName->text(), "... Midifile discarded ...");
        EXPECT_EQ(scWindow(), sc);
        EXPECT_FALSE(sc->isVisible());
    }
}

TEST(ModelChange, DiscardedSongLeavesNoLoopAndNoArmedStrip)
{
    ModelProgram p(QStringLiteral("Yamaha Tyros 3"));
    p.ctx->settings.WriteStrToUserRegistry("MidiInputName", "Keys in");
    p.ctx->settings.MidiInputName = QStringLiteral("Keys in");
    TMainForm& f = *p.form;
    ASSERT_TRUE(f.OpenChosenFile(QStringLiteral("/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid")));
    ASSERT_NE(f.Transport, nullptr);
    ASSERT_NE(f.Mixer, nullptr);
    TTransportControls& t = *f.Transport;

    // The loop switched on and a strip armed, by their buttons.
    QTest::mouseClick(t.Btn_Loop, Qt::LeftButton);
    ASSERT_EQ(t.Btn_Loop->property("Tag").toInt(), 1);
    ASSERT_TRUE(t.Panel_Loop->isVisible());
    int armed = -1;
    for (int s = 0; s < 16 && armed < 0; ++s)
        if (p.ctx->song.MidiData[size_t(s)].Active) armed = s;
    ASSERT_GE(armed, 0);
    TStripButton* rec = f.Mixer->Btn_Rec[size_t(armed)];
    QTest::mouseClick(rec, Qt::LeftButton);
    ASSERT_EQ(rec->State(), "LED red");
    ASSERT_EQ(t.Recording->Options.RecMidiIndex, armed);
    ASSERT_EQ(p.ctx->mixer.RecMidiIndex, armed);
    // The position moved into the song with the bar.
    auto* bar = f.findChild<TCustomTrackBar*>(QStringLiteral("TrackBar"));
    ASSERT_NE(bar, nullptr);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
    ASSERT_NE(f.SongPosition->text(), "1:01");

    // Another model, OK: the unchanged song is taken off without a question.
    f.MMS_ShowSettings->trigger();
    auto* options = qobject_cast<TOptionsForm*>(f.window(QStringLiteral("TOptionsForm")));
    ASSERT_NE(options, nullptr);
    windowtest::choose(options->CB_Instrument, QStringLiteral("Yamaha Tyros 5"));
    // MIDI arriving at the recording input lights the REC label.
    auto* inputLamp = f.findChild<QTimer*>(QStringLiteral("MidiInMonitorTimer"));
    ASSERT_NE(inputLamp, nullptr);
    ASSERT_TRUE(t.Recording->OnInputActivity);
    t.Recording->OnInputActivity(true);
    ASSERT_EQ(f.Mixer->L_Rec->styleSheet(), QStringLiteral("color: #FF0000;"));
    QTest::mouseClick(options->Btn_OK, Qt::LeftButton);
    ASSERT_FALSE(p.ctx->song.MidiFileLoaded);
    // The input is closed: its lamp and the label's light go out at once.
    EXPECT_FALSE(inputLamp->isActive());
    EXPECT_EQ(f.Mixer->L_Rec->styleSheet(), QStringLiteral("color: #4C5761;"));  // the unlit grey

    EXPECT_EQ(t.Btn_Loop->property("Tag").toInt(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !t.Panel_Loop->isVisible(); }, 30000));  // slid shut
    EXPECT_FALSE(p.ctx->Player->Loop.Looping.load());
    for (int s = 0; s < 16; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(f.Mixer->Btn_Rec[size_t(s)]->State(), "LED off");
        EXPECT_FALSE(p.ctx->song.MidiData[size_t(s)].Rec);
    }
    EXPECT_EQ(p.ctx->mixer.RecMidiIndex, -1);
    EXPECT_EQ(p.ctx->mixer.RecMidiChannel, -1);
    EXPECT_EQ(t.Recording->Options.RecMidiIndex, -1);
    EXPECT_FALSE(t.Recording->PortOpen());
    EXPECT_EQ(f.SongPosition->text(), "1:01");
    EXPECT_EQ(bar->Value(), 0);
}

TEST(ModelChange, SaveAnswerWritesTheSongBeforeItIsTakenOff)
{
    QTemporaryDir songs;
    const QString path = songs.filePath("saved.mid");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid"), path));
    const QByteArray file = testutil::readFileBytes(path);

    ModelProgram p(QStringLiteral("Yamaha PSR-S970"));
    TMainForm& f = *p.form;
    ASSERT_TRUE(f.OpenChosenFile(path));
    p.ctx->doc.markChanged();  // unsaved work
    ASSERT_TRUE(p.ctx->SongChanged);

    f.MMS_ShowSettings->trigger();
    auto* options = qobject_cast<TOptionsForm*>(f.window(QStringLiteral("TOptionsForm")));
    ASSERT_NE(options, nullptr);
    windowtest::choose(options->CB_Instrument, QStringLiteral("Yamaha PSR-SX900"));
    auto* korg = options->findChild<QCheckBox*>(QStringLiteral("CB_KorgDSPsEnabled"));
    auto* limex = options->findChild<QCheckBox*>(QStringLiteral("CB_LimexTE200"));
    ASSERT_TRUE(korg && limex);
    korg->click();
    limex->click();
    BoxAnswer a;
    a.log = &p.messages;
    answerNextBox(a, QMessageBox::Save, QString(), &f);
    QTest::mouseClick(options->Btn_OK, Qt::LeftButton);
    ASSERT_TRUE(a.seen);
    // Every reason the song goes, in OK's order, before the question; each once.
    const QStringList reasons = {
        "You changed the setting of the main instrument.\rPlease reload the midi file!",
        "You changed the setting \"Korg track equalizer\".\rPlease reload the midi file!",
        "You changed the extension \"Limex Tradition Exclusiv 200v3\".\rPlease restart the Velmora XI!"};
    EXPECT_EQ(a.before, reasons);
    EXPECT_EQ(p.messages, reasons);
    EXPECT_NE(testutil::readFileBytes(path), file) << "saved before it went";
    EXPECT_FALSE(options->isVisible());
    EXPECT_FALSE(p.ctx->song.MidiFileLoaded);
    EXPECT_FALSE(p.ctx->SongChanged);
    EXPECT_EQ(p.ctx->settings.ReadStrFromUserRegistry("MidiInstrument00", ""), "Yamaha PSR-SX900");
    // The window answers clicks again: the File menu opens.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

namespace {

// What the sixteen strips show, one line each: as with no song loaded, a
// strip shows no sound, no active-strip marker and no volume.
QStringList stripLooks(TMainForm& f)
{
    QStringList out;
    TMixerPanel& m = *f.Mixer;
    for (int s = 0; s < 16; ++s) {
        TCustomTrackBar* tb = f.Sliders.TB_Volume[size_t(s)];
        QStringList parts;
        parts << QStringLiteral("name=") + m.L_StripName[size_t(s)]->text()
              << QStringLiteral("hint=") + m.Btn_Mute[size_t(s)]->property("TagString").toString() + u'/' +
                     m.Btn_Solo[size_t(s)]->property("TagString").toString() +
                     u'/' + m.Vol1Gauge[size_t(s)]->toolTip() + u'/' + tb->TagString()
              << QStringLiteral("marker=") + (m.L_MChannel[size_t(s)]->isVisible() ? QStringLiteral("shown") : QString())
              << QStringLiteral("meter=") + QString::number(m.Vol1Gauge[size_t(s)]->Value())
              << QStringLiteral("mute=") + m.Btn_Mute[size_t(s)]->State() + u'/' + m.Btn_Solo[size_t(s)]->State()
              << QStringLiteral("volume=") + f.L_VolumeValue[size_t(s)]->text() + u'/' +
                     (tb->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        if (QLabel* ch = m.L_MidiChannel[size_t(s)])
            parts << QStringLiteral("channel=") + ch->text() + u'/' + ch->styleSheet();
        out << QString::number(s + 1) + u' ' + parts.join(u' ');
    }
    return out;
}

// What the displays of the active strip show: the large channel number, the
// caption above the controller panel, the nine controller rows (slider and
// value label) and which strip the mixer counts as active. The panel's
// height and the routing label follow the main model, not the song.
QStringList activeStripLooks(TMainForm& f, const AppContext& ctx)
{
    TMixerPanel& m = *f.Mixer;
    QStringList out;
    out << QStringLiteral("channel=") + m.L_MidiChannelBig->text()
        << QStringLiteral("caption=") + (m.L3_ActiveMidiIndex ? m.L3_ActiveMidiIndex->text() : QString())
        << QStringLiteral("active=%1/%2").arg(ctx.mixer.ActiveMidiIndex).arg(ctx.mixer.ActiveMidiChannel);
    for (const char* name : {"TB_Panorama", "TB_Expression", "TB_Reverb", "TB_Chorus", "TB_Controller71",
                             "TB_Controller72", "TB_Controller73", "TB_Controller74", "TB_Controller94"}) {
        auto* tb = f.findChild<TCustomTrackBar*>(QLatin1String(name));
        QLabel* l = f.ControllerValueLabels[QLatin1String(name)];
        out << QLatin1String(name) + u'=' + (tb ? QString::number(tb->Value()) : QStringLiteral("none")) + u'/' +
                   (l ? l->text() : QStringLiteral("none"));
    }
    return out;
}

}  // namespace

// A model change takes the song off: the strips then show what they show
// with no song loaded, for a changed song discarded at the question and for
// an unchanged song taken off without one.
TEST(ModelChange, StripsOfTheRemovedSongShowNoSong)
{
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed, discarded" : "unchanged");
        ModelProgram p(QStringLiteral("Yamaha Tyros 3"));
        TMainForm& f = *p.form;
        QApplication::processEvents();
        const QStringList empty = stripLooks(f);
        const QStringList emptyActive = activeStripLooks(f, *p.ctx);
        ASSERT_TRUE(f.OpenChosenFile(QStringLiteral("/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid")));
        // The drum strip active, as a click on its name makes it.
        f.Mixer->SetMidiChannel(9);
        QApplication::processEvents();
        ASSERT_NE(stripLooks(f), empty) << "the song shows on the strips";
        ASSERT_NE(activeStripLooks(f, *p.ctx), emptyActive) << "the drum strip shows as the active one";
        if (changed) p.ctx->doc.markChanged();

        f.MMS_ShowSettings->trigger();
        auto* options = qobject_cast<TOptionsForm*>(f.window(QStringLiteral("TOptionsForm")));
        ASSERT_NE(options, nullptr);
        windowtest::choose(options->CB_Instrument, QStringLiteral("Roland SC-8850"));
        BoxAnswer a;
        if (changed) answerNextBox(a, QMessageBox::Discard, QString(), &f);
        QTest::mouseClick(options->Btn_OK, Qt::LeftButton);
        ASSERT_FALSE(p.ctx->song.MidiFileLoaded);
        EXPECT_EQ(a.seen, changed);
        QApplication::processEvents();
        const QStringList after = stripLooks(f);
        for (int s = 0; s < 16; ++s) EXPECT_EQ(after[s].toStdString(), empty[s].toStdString());
        const QStringList afterActive = activeStripLooks(f, *p.ctx);
        for (int i = 0; i < emptyActive.size(); ++i)
            EXPECT_EQ(afterActive.value(i).toStdString(), emptyActive[i].toStdString());
        EXPECT_TRUE(f.grab().save(windowtest::artifact(changed ? QStringLiteral("model_change_strips_discarded")
                                                               : QStringLiteral("model_change_strips_unchanged"))));
    }
}

// Settings › OK with nothing changed leaves every control of the main window
// where a start put it, for each layout of the effect panel.
TEST(ModelChange, OkLeavesEveryControlOfTheMainWindowInPlace)
{
    for (const char* model : {"GM Soundset", "Yamaha Tyros 4", "Yamaha Motif XF", "Yamaha Genos"}) {
        SCOPED_TRACE(model);
        ModelProgram q(QString::fromLatin1(model), [](Settings& s) {
            s.WriteBoolToUserRegistry("AutoSysex", true);
            s.WriteBoolToUserRegistry("YamahaDSPsEnabled", true);
            s.WriteBoolToUserRegistry("MotifDSPsEnabled", true);
        });
        ASSERT_EQ(q.ctx->MidiRouting[0].Instrument, QString::fromLatin1(model));
        auto places = [&q] {
            // The start's deferred steps, the settings window's hooks among them.
            QCoreApplication::processEvents();
            QMap<QString, QPair<QRect, bool>> m;
            for (QWidget* w : q.form->findChildren<QWidget*>())
                if (!w->objectName().isEmpty() && w->window() == q.form.get())
                    m[w->objectName()] = {QRect(w->mapTo(q.form.get(), QPoint(0, 0)), w->size()),
                                          w->isVisibleTo(q.form.get())};
            return m;
        };
        const auto before = places();
        ASSERT_TRUE(before.contains("Panel_Buttons"));
        q.form->MMS_ShowSettings->trigger();
        auto* f = qobject_cast<TOptionsForm*>(q.form->window(QStringLiteral("TOptionsForm")));
        ASSERT_NE(f, nullptr);
        f->Btn_OK->click();
        ASSERT_FALSE(f->isVisible()) << q.messages.join('|').toStdString();
        const auto after = places();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            ASSERT_TRUE(after.contains(it.key())) << it.key().toStdString();
            const QRect a = after[it.key()].first, b = it.value().first;
            EXPECT_EQ(a, b) << it.key().toStdString() << " moved from " << b.x() << ',' << b.y() << " to " << a.x()
                            << ',' << a.y();
            EXPECT_EQ(after[it.key()].second, it.value().second) << it.key().toStdString();
        }
    }
}

// Another main model chosen in the settings, OK: the main window shows what a
// start with that model shows, every control in the same place, the effect
// panel and the rows of the controller panel those of the new model.
TEST(ModelChange, OkWithAnotherModelGivesTheLayoutOfAStartWithIt)
{
    const auto effects = [](Settings& s) {
        s.WriteBoolToUserRegistry("AutoSysex", true);
        s.WriteBoolToUserRegistry("YamahaDSPsEnabled", true);
        s.WriteBoolToUserRegistry("MotifDSPsEnabled", true);
    };
    const struct {
        const char* from;
        const char* to;
    } changes[] = {{"GM Soundset", "Yamaha Tyros 4"},
                   {"Yamaha Tyros 4", "Yamaha Motif XF"},
                   {"Yamaha Motif XF", "Yamaha Genos"},
                   {"Yamaha Genos", "GM Soundset"},
                   {"Yamaha Tyros 4", "Roland Integra-7"},
                   {"Roland SC-88Pro", "Yamaha PSR-SX900"}};
    for (const auto& c : changes) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        const auto places = [](ModelProgram& q) {
            // The start's deferred steps (the settings window's hooks among them).
            QCoreApplication::processEvents();
            QMap<QString, QPair<QRect, bool>> m;
            for (QWidget* w : q.form->findChildren<QWidget*>())
                if (!w->objectName().isEmpty() && w->window() == q.form.get())
                    m[w->objectName()] = {QRect(w->mapTo(q.form.get(), QPoint(0, 0)), w->size()),
                                          w->isVisibleTo(q.form.get())};
            return m;
        };
        QMap<QString, QPair<QRect, bool>> want;
        {
            ModelProgram start(QString::fromLatin1(c.to), effects);
            ASSERT_EQ(start.ctx->MidiRouting[0].Instrument, QString::fromLatin1(c.to));
            want = places(start);
        }
        ModelProgram q(QString::fromLatin1(c.from), effects);
        places(q);
        q.form->MMS_ShowSettings->trigger();
        auto* f = qobject_cast<TOptionsForm*>(q.form->window(QStringLiteral("TOptionsForm")));
        ASSERT_NE(f, nullptr);
        windowtest::choose(f->CB_Instrument, QString::fromLatin1(c.to));
        f->Btn_OK->click();
        ASSERT_FALSE(f->isVisible()) << q.messages.join('|').toStdString();
        ASSERT_EQ(q.ctx->MidiRouting[0].Instrument, QString::fromLatin1(c.to));
        const auto got = places(q);
        for (auto it = want.cbegin(); it != want.cend(); ++it) {
            ASSERT_TRUE(got.contains(it.key())) << it.key().toStdString();
            // Only what can be seen: a hidden control may keep any place.
            if (!it.value().second && !got[it.key()].second) continue;
            EXPECT_EQ(got[it.key()], it.value()) << it.key().toStdString() << " at " << got[it.key()].first.x() << ','
                                                 << got[it.key()].first.y() << ' ' << got[it.key()].first.width() << 'x'
                                                 << got[it.key()].first.height() << ", a start puts it at "
                                                 << it.value().first.x() << ',' << it.value().first.y() << ' '
                                                 << it.value().first.width() << 'x' << it.value().first.height();
        }
        if (std::string(c.to) == "Yamaha Tyros 4")
            EXPECT_TRUE(q.form->grab().save(windowtest::artifact(QStringLiteral("model_change_ok_layout_tyros4"))));
    }
}
