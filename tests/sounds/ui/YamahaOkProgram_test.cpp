// OK of a Yamaha arranger browser in the running program, on the drum
// strip of a corpus song with its first drum editor open: the editor takes
// the chosen kit, its entries in the Edit menu and in the drum button's
// popup name that kit and its channel (with the output's model when
// several outputs play), and the effect block the kit's effect data went
// into is labelled after the channel and the sound, its panel button lit
// with the type and that label as its hint.
#include "support/WindowTestUtil.h"
#include "support/TestUtil.h"
#include "app/AppTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "app/AppContext.h"
#include "app/ui/EditMenu.h"
#include "app/ui/EffectPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "editors/ui/DrumEditorForm.h"
#include "editors/ui/DrumMergerForm.h"
#include "effects/BlockController.h"
#include "effects/EffectModelDescriptor.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"
#include "mixer/ui/MixerPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vlx;

namespace yamahaokprogramtest {

// The radio of the browser's group named `token` (its caption), or null.
QRadioButton* groupRadio(TGroupedBrowserForm& w, const char* token)
{
    for (QRadioButton* rb : w.RB_Groups)
        if (rb && rb->isVisible() && rb->text().contains(QLatin1String(token), Qt::CaseInsensitive)) return rb;
    return nullptr;
}

TEST(YamahaOkProgram, DrumEntriesNameTheChosenKitAndTheBlockItsLabel)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    struct Case {
        const char* lang;
        bool twoOutputs;
        const char* caption;  // the first editor's entry: %1 the kit
    };
    const Case cases[] = {
        {"en", false, "show 1. Drum Editor - \"%1\" on midi channel 10"},
        {"de", false, "zeige 1. Drum Editor - \"%1\" auf Midikanal 10"},
        {"en", true, "show 1. Drum Editor - (Yamaha Genos) \"%1\" on midi channel 10"},
        {"de", true, "zeige 1. Drum Editor - (Yamaha Genos) \"%1\" auf Midikanal 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + (c.twoOutputs ? " two outputs" : " one output"));
        windowtest::Program p(c.lang);
        p.ctx->MidiRouting[0].InstrumValue = 87;
        p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Genos");
        if (c.twoOutputs) {
            TMidiRouting second = p.ctx->MidiRouting[0];
            second.InstrumValue = 80;
            second.Instrument = QStringLiteral("Yamaha PSR-S970");
            p.ctx->MidiRouting.push_back(second);
            p.ctx->settings.MultiMidi = true;
        }
        p.ctx->settings.AutoSysex = true;
        p.ctx->settings.YamahaDSPsEnabled = true;
        bool opened = false;
        for (const QString& song : songs) {
            if (!p.form->OpenChosenFile(song)) continue;
            const DrumEditorSetup& first = p.ctx->LastLoad.DrumEditors[0];
            if (first.Enabled && first.Strip == 9 && p.ctx->song.MidiData[9].Patch >= 0) {
                opened = true;
                break;
            }
        }
        ASSERT_TRUE(opened) << "a corpus song with its drums on channel 10";
        TEditMenu& menu = *p.form->EditMenu;
        menu.Item(EditTool::DrumEditor1)->trigger();
        TDrumEditorForm* editor = DrumEditorWindow(0);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->DrumMidiChannel, 9);

        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        sounds->L_Patch00DblClick(9);
        TGroupedBrowserForm* w = sounds->groupedWindow(87);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        GroupedBrowser& b = w->browser();
        ASSERT_TRUE(b.View.KitMode);
        // Legacy kits bring effect data with the effect box ticked.
        QRadioButton* legacy = groupRadio(*w, "legacy");
        ASSERT_NE(legacy, nullptr);
        legacy->click();
        w->CB_WithDSP->setChecked(true);
        ASSERT_GT(w->LB_Drums->count(), 1);
        const int row = w->LB_Drums->currentRow() == 0 ? 1 : 0;
        soundtest::clickRow(w->LB_Drums, row);
        const int chosenMsb = b.CC00, chosenLsb = b.CC32, chosenProgram = b.Patch;
        EXPECT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));
        w->Btn_OKClick();
        EXPECT_FALSE(w->isVisible());
        const TMidiChannelData& drums = p.ctx->song.MidiData[9];
        EXPECT_EQ(int8_t(drums.CtrlArray[0].CtrlValue), chosenMsb);
        EXPECT_EQ(int8_t(drums.CtrlArray[32].CtrlValue), chosenLsb);
        EXPECT_EQ(drums.Patch, chosenProgram);

        // The editor reads the chosen kit and its page switch is free again.
        const QString kit = p.ctx->soundNames->DrumsChangeName(87, int8_t(chosenMsb), int8_t(chosenLsb),
                                                               int8_t(chosenProgram));
        ASSERT_FALSE(kit.isEmpty());
        EXPECT_EQ(editor->DrumSetName, kit);
        EXPECT_TRUE(editor->Switch->isEnabled());
        const QString caption = QString::fromUtf8(c.caption).arg(kit);
        EXPECT_EQ(menu.Item(EditTool::DrumEditor1)->text(), caption);
        const QList<QAction*> popup = menu.PM_Drums->actions();
        ASSERT_FALSE(popup.isEmpty());
        EXPECT_EQ(popup[0]->text(), caption);

        // The block that took the kit's effect: its label and its button.
        const EffectModelDescriptor* d = EffectDescriptor(87);
        ASSERT_NE(d, nullptr);
        ModelEffectRecords& rec = p.ctx->effects.of(d->Row->Id);
        auto* panel = p.form->findChild<TEffectPanel*>(QStringLiteral("EffectPanel"));
        ASSERT_NE(panel, nullptr);
        int labelled = 0;
        for (int dsp = 1; dsp <= 16; ++dsp) {
            const BlockController& block = rec.blockController(p.ctx->doc, *d, EffectBlockId::Insertion, dsp);
            if (block.part() != 9) continue;
            ++labelled;
            SCOPED_TRACE(dsp);
            EXPECT_TRUE(block.label().startsWith(QLatin1String("Ch 10 - "))) << block.label().toStdString();
            EXPECT_GT(block.label().size(), 8);
            TStripButton* button = panel->GenosButtons[size_t(dsp - 1)];
            EXPECT_EQ(button->State(), QStringLiteral("Button on"));
            EXPECT_EQ(button->toolTip(), block.button().Tag + u'\n' + block.label());
        }
        EXPECT_EQ(labelled, 1);
        EXPECT_TRUE(p.form->grab().save(windowtest::artifact(
            QStringLiteral("yamaha_ok_drum_entries_%1_%2").arg(QLatin1String(c.lang), c.twoOutputs ? "two" : "one"))));
    }
}

// Opens the browser on `strip`'s kit, chooses a kit other than the selected
// one and presses OK; `kit` is the name the set gives the chosen kit.
void okOnAnotherKit(windowtest::Program& p, TPatchesForm& sounds, int strip, int code, QString& kit)
{
    sounds.L_Patch00DblClick(strip);
    TGroupedBrowserForm* w = sounds.groupedWindow(code);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    GroupedBrowser& b = w->browser();
    ASSERT_TRUE(b.View.KitMode);
    ASSERT_GT(w->LB_Drums->count(), 1);
    soundtest::clickRow(w->LB_Drums, w->LB_Drums->currentRow() == 0 ? 1 : 0);
    const int msb = b.CC00, lsb = b.CC32, program = b.Patch;
    w->Btn_OKClick();
    EXPECT_FALSE(w->isVisible());
    kit = p.ctx->soundNames->DrumsChangeName(code, int8_t(msb), int8_t(lsb), int8_t(program));
    ASSERT_FALSE(kit.isEmpty());
}

// The Motif XF and XS voice browsers' OK names the kit in the drum editors'
// entries the same way.
TEST(YamahaOkProgram, MotifBrowsersOkNamesTheChosenKitInTheDrumEntries)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    for (const auto& [code, instrument] : {std::pair{69, "Yamaha Motif XF"}, std::pair{51, "Yamaha Motif XS"}}) {
        SCOPED_TRACE(instrument);
        windowtest::Program p("de");
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(code);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(instrument);
        bool opened = false;
        for (const QString& song : songs) {
            if (!p.form->OpenChosenFile(song)) continue;
            const DrumEditorSetup& first = p.ctx->LastLoad.DrumEditors[0];
            if (first.Enabled && first.Strip == 9 && p.ctx->song.MidiData[9].Patch >= 0) {
                opened = true;
                break;
            }
        }
        ASSERT_TRUE(opened);
        TEditMenu& menu = *p.form->EditMenu;
        menu.Item(EditTool::DrumEditor1)->trigger();
        TDrumEditorForm* editor = DrumEditorWindow(0);
        ASSERT_NE(editor, nullptr);
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        QString kit;
        ASSERT_NO_FATAL_FAILURE(okOnAnotherKit(p, *sounds, 9, code, kit));
        EXPECT_EQ(editor->DrumSetName, kit);
        const QString caption = QStringLiteral("zeige 1. Drum Editor - \"%1\" auf Midikanal 10").arg(kit);
        EXPECT_EQ(menu.Item(EditTool::DrumEditor1)->text(), caption);
        EXPECT_EQ(menu.PM_Drums->actions().value(0)->text(), caption);
    }
}

// A song with three drum parts on the Motif kit bank (channels 10, 11 and
// 12) and a voice on channel 1: the third drum editor works on channel 12.
QByteArray threeDrumPartsSong()
{
    using namespace testutil;
    auto part = [](int ch, int program) {
        QByteArray t = ev(0, {0xB0 | ch, 0, 127}) + ev(0, {0xB0 | ch, 32, 0}) + ev(0, {0xC0 | ch, program});
        for (int n : {36, 38, 42}) t += ev(0, {0x90 | ch, n, 100}) + ev(96, {0x80 | ch, n, 0});
        // The third part's open hi-hat is its own: a merge can give it to the first part.
        if (ch == 11) t += ev(0, {0x90 | ch, 46, 100}) + ev(96, {0x80 | ch, 46, 0});
        return chunk(t + eot());
    };
    const QByteArray voice = ev(0, {0xB0, 0, 0}) + ev(0, {0xB0, 32, 0}) + ev(0, {0xC0, 0}) +
                             ev(0, {0x90, 60, 90}) + ev(96, {0x80, 60, 0});
    return header(1, 5, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(voice + eot()) +
           part(9, 0) + part(10, 0) + part(11, 0);
}

// The Motif XF and XS browsers' OK names the third drum editor's kit
// without quotation marks when one output plays; the Motif ES, every other
// editor and the texts with the output's model keep them. The text stays
// through later changes of other strips until the song is opened again.
TEST(YamahaOkProgram, MotifOkNamesTheThirdEditorsKitAsItsModelDoes)
{
    struct Case {
        int code;
        const char* instrument;
        const char* lang;
        bool twoOutputs;
        const char* third;  // the third editor's entry after OK: %1 the kit
    };
    const Case cases[] = {
        {69, "Yamaha Motif XF", "de", false, "zeige 3. Drum Editor - %1 auf Midikanal 12"},
        {69, "Yamaha Motif XF", "en", false, "show 3. Drum Editor - %1 on midi channel 12"},
        {51, "Yamaha Motif XS", "en", false, "show 3. Drum Editor - %1 on midi channel 12"},
        {26, "Yamaha Motif ES", "de", false, "zeige 3. Drum Editor - \"%1\" auf Midikanal 12"},
        {26, "Yamaha Motif ES", "en", false, "show 3. Drum Editor - \"%1\" on midi channel 12"},
        {69, "Yamaha Motif XF", "en", true, "show 3. Drum Editor - (Yamaha Motif XF) \"%1\" on midi channel 12"},
        {51, "Yamaha Motif XS", "de", true, "zeige 3. Drum Editor - (Yamaha Motif XS) \"%1\" auf Midikanal 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.instrument) + " " + c.lang + (c.twoOutputs ? " two outputs" : " one output"));
        windowtest::Program p(c.lang);
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(c.code);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(c.instrument);
        if (c.twoOutputs) {
            TMidiRouting second = p.ctx->MidiRouting[0];
            second.InstrumValue = 80;
            second.Instrument = QStringLiteral("Yamaha PSR-S970");
            p.ctx->MidiRouting.push_back(second);
            p.ctx->settings.MultiMidi = true;
        }
        const QString song = apptest::writeFile(p.dir.path() + "/drums.mid", threeDrumPartsSong());
        ASSERT_TRUE(p.form->OpenChosenFile(song));
        ASSERT_EQ(p.ctx->LastLoad.DrumEditors[1].Strip, 10);
        ASSERT_EQ(p.ctx->LastLoad.DrumEditors[2].Strip, 11);
        TEditMenu& menu = *p.form->EditMenu;
        QAction* third = menu.Item(EditTool::DrumEditor3);
        const QList<QAction*> popup = menu.PM_Drums->actions();
        ASSERT_EQ(popup.size(), 3);
        const QString second = menu.Item(EditTool::DrumEditor2)->text();
        ASSERT_TRUE(second.contains(u'"')) << second.toStdString();

        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        // OK on the third editor's strip after another kit was chosen: the
        // entry the table gives for that kit.
        auto okOnThirdStrip = [&](QString& caption) {
            QString kit;
            ASSERT_NO_FATAL_FAILURE(okOnAnotherKit(p, *sounds, 11, c.code, kit));
            caption = QString::fromUtf8(c.third).arg(kit);
        };
        QString caption;
        ASSERT_NO_FATAL_FAILURE(okOnThirdStrip(caption));
        EXPECT_EQ(third->text(), caption);
        EXPECT_EQ(popup[2]->text(), caption);
        EXPECT_EQ(menu.Item(EditTool::DrumEditor2)->text(), second);
        menu.PM_Drums->popup(QPoint(0, 0));
        EXPECT_TRUE(menu.PM_Drums->grab().save(windowtest::artifact(QStringLiteral("motif_ok_drum_popup_%1_%2_%3")
                                                                       .arg(c.code)
                                                                       .arg(QLatin1String(c.lang))
                                                                       .arg(c.twoOutputs ? "two" : "one"))));
        menu.PM_Drums->hide();

        // OK on another strip changes that strip only: the entry keeps its text.
        sounds->L_Patch00DblClick(0);
        TGroupedBrowserForm* voices = sounds->groupedWindow(c.code);
        ASSERT_NE(voices, nullptr);
        ASSERT_TRUE(voices->isVisible());
        voices->Btn_OKClick();
        EXPECT_EQ(third->text(), caption);
        EXPECT_EQ(popup[2]->text(), caption);
        EXPECT_EQ(menu.Item(EditTool::DrumEditor2)->text(), second);

        // Opening the song again names every kit in quotation marks.
        ASSERT_TRUE(p.form->OpenChosenFile(song));
        EXPECT_TRUE(third->text().contains(u'"')) << third->text().toStdString();
        EXPECT_EQ(popup[2]->text(), third->text());

        // So does a new route of the third editor's strip.
        ASSERT_NO_FATAL_FAILURE(okOnThirdStrip(caption));
        EXPECT_EQ(third->text(), caption);
        p.form->Mixer->SetMidiChannel(11);
        p.form->Mixer->RouteItemClick(0);
        EXPECT_TRUE(third->text().contains(u'"')) << third->text().toStdString();
        EXPECT_EQ(popup[2]->text(), third->text());

        // So does a merge that keeps the third editor's kit on its channel.
        ASSERT_NO_FATAL_FAILURE(okOnThirdStrip(caption));
        EXPECT_EQ(third->text(), caption);
        bool merged = false;
        p.form->Prompts.ShowModal = [&](QDialog& d) {
            auto* m = qobject_cast<TDrumMergerForm*>(&d);
            ASSERT_NE(m, nullptr);
            const int row = m->CB_OtherDrumKitMidiChannel->findText(QStringLiteral("Ch.12"), Qt::MatchStartsWith);
            ASSERT_GE(row, 0);
            m->CB_OtherDrumKitMidiChannel->setCurrentIndex(row);
            m->CB_OtherDrumKitMidiChannelChange();
            ASSERT_EQ(m->OtherDrumMidiChannel, 11);
            ASSERT_EQ(m->LB_OtherDrumKitInstruments->count(), 4);
            const QList<QListWidgetItem*> hat =
                m->LB_OtherDrumKitInstruments->findItems(QStringLiteral("46 "), Qt::MatchStartsWith);
            ASSERT_EQ(hat.size(), 1);
            m->LB_OtherDrumKitInstruments->setCurrentItem(hat[0]);
            m->Btn_MoveToMainInstrumentClick();
            m->Btn_OKClick();
            merged = m->LastResult.Changed;
        };
        menu.Item(EditTool::DrumMerger)->trigger();
        ASSERT_TRUE(merged);
        ASSERT_EQ(p.ctx->LastLoad.DrumEditors[2].Strip, 11);
        EXPECT_TRUE(third->text().contains(u'"')) << third->text().toStdString();
        EXPECT_EQ(popup[2]->text(), third->text());
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The window's close box ends the visit as Esc does: the strip and its
// effect block are as they were at opening, byte for byte in the saved song.
TEST(YamahaOkProgram, TheCloseBoxCancels)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 87;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Genos");
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.YamahaDSPsEnabled = true;
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    ASSERT_TRUE(p.ctx->song.MidiData[9].Active && p.ctx->song.MidiData[9].Patch >= 0);
    const QString before = p.dir.filePath(QStringLiteral("before.mid"));
    const QString after = p.dir.filePath(QStringLiteral("after.mid"));
    ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, before, 1).Ok);

    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->L_Patch00DblClick(9);
    TGroupedBrowserForm* w = sounds->groupedWindow(87);
    ASSERT_NE(w, nullptr);
    GroupedBrowser& b = w->browser();
    QRadioButton* legacy = groupRadio(*w, "legacy");
    ASSERT_NE(legacy, nullptr);
    legacy->click();
    w->CB_WithDSP->setChecked(true);
    ASSERT_GT(w->LB_Drums->count(), 1);
    soundtest::clickRow(w->LB_Drums, w->LB_Drums->currentRow() == 0 ? 1 : 0);
    EXPECT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));
    ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, p.dir.filePath(QStringLiteral("chosen.mid")), 1).Ok);
    ASSERT_FALSE(fileBytes(p.dir.filePath(QStringLiteral("chosen.mid"))) == fileBytes(before));

    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));
    ASSERT_TRUE(SaveWithWriters(*p.ctx, p.ctx->song, after, 1).Ok);
    EXPECT_TRUE(fileBytes(after) == fileBytes(before)) << "the song as it was opened";
}

// The mixer's routing popup moves the shown browser's strip to another
// output: the browser cancels first, so the strip keeps its opening voice.
TEST(YamahaOkProgram, TheRoutingPopupCancelsTheStripsBrowserFirst)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 87;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Genos");
    TMidiRouting second = p.ctx->MidiRouting[0];
    second.InstrumValue = 80;
    second.Instrument = QStringLiteral("Yamaha PSR-S970");
    p.ctx->MidiRouting.push_back(second);
    p.ctx->settings.MultiMidi = true;
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s)
        if (s != 9 && p.ctx->song.MidiData[size_t(s)].Active && p.ctx->song.MidiData[size_t(s)].Patch >= 0) strip = s;
    ASSERT_GE(strip, 0);
    const TMidiChannelData& d = p.ctx->song.MidiData[size_t(strip)];
    const std::array<int, 3> opening{int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch};
    auto voice = [&d] { return std::array<int, 3>{int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch}; };

    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    p.form->Mixer->SetMidiChannel(strip);
    sounds->L_Patch00DblClick(strip);
    TGroupedBrowserForm* w = sounds->groupedWindow(87);
    ASSERT_NO_FATAL_FAILURE(soundtest::clickSecondSoundOfSecondCategory(w));
    ASSERT_NE(voice(), opening);

    p.form->Mixer->RouteItemClick(1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(voice(), opening);
    EXPECT_EQ(p.ctx->RouteIndex[size_t(strip)], 1);
}

// The routing popup cancels the visible browser of the active strip's old
// output whatever its model, also when it is open for another strip: that
// strip gets back the voice it had when the browser opened.
TEST(YamahaOkProgram, TheRoutingPopupCancelsTheOldOutputsBrowserOfAnyModel)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    struct Case {
        int code;
        const char* instrument;
        bool browserOnActiveStrip;
    };
    const Case cases[] = {
        {42, "Korg Pa800", true},
        {42, "Korg Pa800", false},
        {87, "Yamaha Genos", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.instrument) + (c.browserOnActiveStrip ? " active strip" : " other strip"));
        windowtest::Program p("en");
        p.ctx->MidiRouting[0].InstrumValue = c.code;
        p.ctx->MidiRouting[0].Instrument = QString::fromUtf8(c.instrument);
        TMidiRouting second = p.ctx->MidiRouting[0];
        second.InstrumValue = 80;
        second.Instrument = QStringLiteral("Yamaha PSR-S970");
        p.ctx->MidiRouting.push_back(second);
        p.ctx->settings.MultiMidi = true;
        ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
        std::vector<int> strips;
        for (int s = 0; s < 16; ++s)
            if (s != 9 && p.ctx->song.MidiData[size_t(s)].Active && p.ctx->song.MidiData[size_t(s)].Patch >= 0)
                strips.push_back(s);
        ASSERT_GE(strips.size(), 2u);
        const int browsed = strips[0];
        const int active = c.browserOnActiveStrip ? browsed : strips[1];
        const TMidiChannelData& d = p.ctx->song.MidiData[size_t(browsed)];
        auto voice = [&d] { return std::array<int, 3>{int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch}; };
        const std::array<int, 3> opening = voice();

        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        p.form->Mixer->SetMidiChannel(browsed);
        sounds->L_Patch00DblClick(browsed);
        TGroupedBrowserForm* w = sounds->groupedWindow(c.code);
        ASSERT_NO_FATAL_FAILURE(soundtest::clickSecondSoundOfSecondCategory(w));
        ASSERT_NE(voice(), opening);

        p.form->Mixer->SetMidiChannel(active);
        ASSERT_EQ(p.ctx->mixer.ActiveMidiIndex, active);
        p.form->Mixer->RouteItemClick(1);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(voice(), opening);
        EXPECT_EQ(p.ctx->RouteIndex[size_t(active)], 1);
    }
}

}  // namespace yamahaokprogramtest
