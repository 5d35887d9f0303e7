// The GM-structure window: its views in both languages (screenshots), the
// view switch and bank radios driven through the window.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "core/SongDocument.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "sounds/GmStructureSet.h"
#include "sounds/browser/GmStructureBrowser.h"
#include "sounds/ui/GmStructureForm.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/PatchesForm.h"
#include "sounds/SoundNameProvider.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <map>

using namespace vlx;
using windowtest::artifact;

namespace {

struct GsRig {
    SongDocument doc;
    NoBrowserOutput out;
    std::map<QString, bool> stored;
    std::unique_ptr<GmStructureSet> set;
    std::unique_ptr<GmStructureBrowser> b;
    std::unique_ptr<TGmStructureForm> w;

    GsRig(int code, bool german, bool structure)
    {
        QStringList messages;
        set = GmStructureSet::create(*gmStructureDesc(code), soundtest::sourceData(), messages);
        soundtest::addChannel(doc.song(), 1, 0, 0, 17);
        soundtest::addChannel(doc.song(), 9, 0, 0, 25);
        stored[set->desc().ViewSetting] = structure;
        GmViewStore store;
        store.Read = [this](const QString& k) { return stored[k]; };
        store.Write = [this](const QString& k, bool v) { stored[k] = v; };
        b = std::make_unique<GmStructureBrowser>(*set, doc, out, store);
        w = std::make_unique<TGmStructureForm>(*b, german);
    }
    void open(int strip, bool german) { soundtest::openInWindow(*b, *w, strip, german); }
};

}  // namespace

TEST(GmStructureForm, ViewsInBothLanguages)
{
    struct Shot {
        int code;
        bool structure;
        int strip;
        bool mega;
        const char* name;
        const char* title;
        QListWidget* TGmStructureForm::*list;
    };
    const Shot shots[] = {
        {9, true, 1, false, "browser_tyros_structure", "Yamaha Tyros - %1 2", &TGmStructureForm::LB_Variations},
        {9, true, 1, true, "browser_tyros_megavoices", "Yamaha Tyros - %1 2", &TGmStructureForm::LB_Flat},
        {24, false, 1, false, "browser_i30_banks", "Korg i30 %2 - %1 2", &TGmStructureForm::LB_BankList},
        {29, true, 1, false, "browser_am32_structure", "Limex ALPIN MASTER 32 %2 - %1 2", &TGmStructureForm::LB_Variations},
        {27, true, 9, false, "browser_alpha_kits", "Soli GM ALPHA %2 - %1 10", &TGmStructureForm::LB_Drums},
    };
    for (const Shot& s : shots) {
        for (bool german : {true, false}) {
            const QString name = QString::fromUtf8(s.name) + (german ? "_de" : "_en");
            SCOPED_TRACE(name.toStdString());
            GsRig rig(s.code, german, s.structure);
            rig.open(s.strip, german);
            TGmStructureForm& w = *rig.w;
            if (s.mega) {
                QTest::mouseClick(w.RB_Bankweise, Qt::LeftButton);
                soundtest::clickRow(w.LB_Flat, 2);
            }
            EXPECT_EQ(w.windowTitle(), QString::fromUtf8(s.title)
                                           .arg(german ? "Midikanal" : "midi-channel")
                                           .arg(german ? "Soundset" : "sound set"));
            QListWidget* list = w.*s.list;
            EXPECT_TRUE(list->isVisible());
            EXPECT_GE(list->currentRow(), 0);
            EXPECT_EQ(w.Btn_Cancel->text(), german ? "Abbrechen" : "Cancel");
            EXPECT_EQ(w.RB_GMList->isVisible(), s.code != 27 && s.strip != 9);
            // The Tyros names its "< >" button in English only.
            EXPECT_EQ(w.Btn_GoToFirstNote->toolTip(), s.code == 9 && !german ? "goto first note" : "");
            EXPECT_TRUE(w.grab().save(artifact(name)));
        }
    }
}

// The Tyros window is 400 x 315: the two view radios side by side on top, the
// three lists (or the MegaVoices or kits) below them, the buttons at 285.
TEST(GmStructureForm, TyrosWindowPlaces)
{
    GsRig rig(9, false, true);
    rig.open(1, false);
    TGmStructureForm& w = *rig.w;
    EXPECT_EQ(w.size(), QSize(400, 315));
    const std::pair<QWidget*, QRect> places[] = {
        {w.RB_GMList, QRect(15, 5, 100, 17)},         {w.RB_Bankweise, QRect(120, 5, 125, 17)},
        {w.CB_Solo, QRect(340, 5, 50, 17)},           {w.LB_Categories, QRect(10, 45, 120, 231)},
        {w.LB_CapitalTones, QRect(135, 45, 120, 231)}, {w.LB_Variations, QRect(260, 45, 130, 231)},
        {w.LB_Flat, QRect(10, 45, 380, 231)},         {w.LB_Drums, QRect(10, 45, 380, 231)},
        {w.Btn_SaveToRevoicer, QRect(10, 285, 140, 22)}, {w.Btn_GoToFirstNote, QRect(165, 285, 40, 22)},
    };
    for (const auto& [widget, rect] : places) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_EQ(widget->geometry(), rect);
    }
    EXPECT_EQ(w.L_Categories->pos(), QPoint(15, 25));
    EXPECT_EQ(w.L_CapitalTones->pos(), QPoint(140, 25));
    EXPECT_EQ(w.L_Tones->pos(), QPoint(265, 25));
    EXPECT_EQ(w.Btn_Cancel->pos(), QPoint(220, 285));
    EXPECT_EQ(w.Btn_OK->pos(), QPoint(310, 285));
    EXPECT_LE(w.Btn_OK->geometry().right(), 400);
    // The radios do not overlap, nor the solo box.
    EXPECT_FALSE(w.RB_GMList->geometry().intersects(w.RB_Bankweise->geometry()));
    EXPECT_FALSE(w.RB_Bankweise->geometry().intersects(w.CB_Solo->geometry()));
}

// The i30, Alpin Master 16 and 32 and GM Alpha windows are 400 x 340: the
// view switch top left, the bank radios beside "Bänke", the three lists (or
// the bank list or kits) from y 70, the buttons at 310; where the four
// differ: the bank radios, the solo box's top, the first button's and
// Cancel's left edge and the AM32's hand cursor.
TEST(GmStructureForm, BankedWindowPlaces)
{
    struct Row {
        int code;
        std::vector<QRect> banks;
        int soloY, revoicerX, cancelX;
        bool hand;
    };
    const std::vector<QRect> four{{170, 5, 50, 17}, {220, 5, 40, 17}, {260, 5, 40, 17}, {300, 5, 40, 17}};
    const std::vector<QRect> six{{160, 5, 45, 17}, {205, 5, 35, 17}, {240, 5, 35, 17},
                                 {275, 5, 35, 17}, {310, 5, 40, 17}, {350, 5, 40, 17}};
    const Row rows[] = {
        {24, four, 5, 8, 220, false},
        {23, four, 5, 10, 220, false},
        {29, six, 30, 10, 222, true},
        {27, six, 25, 10, 220, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        GsRig rig(r.code, true, false);
        rig.open(1, true);
        TGmStructureForm& w = *rig.w;
        EXPECT_EQ(w.size(), QSize(400, 340));
        const std::pair<QWidget*, QRect> places[] = {
            {w.RB_Bankweise, QRect(10, 5, 100, 17)},         {w.RB_GMList, QRect(10, 25, 100, 17)},
            {w.CB_Solo, QRect(340, r.soloY, 50, 17)},         {w.LB_Categories, QRect(10, 70, 120, 231)},
            {w.LB_CapitalTones, QRect(135, 70, 120, 231)},    {w.LB_Variations, QRect(260, 70, 130, 231)},
            {w.LB_BankList, QRect(10, 70, 380, 231)},         {w.LB_Drums, QRect(10, 70, 380, 231)},
            {w.Btn_SaveToRevoicer, QRect(r.revoicerX, 310, 140, 22)}, {w.Btn_GoToFirstNote, QRect(165, 310, 40, 22)},
        };
        for (const auto& [widget, rect] : places) {
            SCOPED_TRACE(widget->objectName().toStdString());
            EXPECT_EQ(widget->geometry(), rect);
        }
        EXPECT_EQ(w.L_Banks->pos(), QPoint(120, 5));
        EXPECT_EQ(w.L_Categories->pos(), QPoint(15, 50));
        EXPECT_EQ(w.L_CapitalTones->pos(), QPoint(140, 50));
        EXPECT_EQ(w.L_Tones->pos(), QPoint(265, 50));
        EXPECT_EQ(w.Btn_Cancel->pos(), QPoint(r.cancelX, 310));
        EXPECT_EQ(w.Btn_OK->pos(), QPoint(310, 310));
        ASSERT_EQ(w.BankRadios.size(), r.banks.size());
        for (size_t i = 0; i < r.banks.size(); ++i) {
            EXPECT_EQ(w.BankRadios[i]->geometry(), r.banks[i]) << i;
            EXPECT_EQ(w.BankRadios[i]->cursor().shape(), r.hand ? Qt::PointingHandCursor : Qt::ArrowCursor) << i;
        }
        for (QWidget* c : {static_cast<QWidget*>(w.CB_Solo), static_cast<QWidget*>(w.RB_GMList),
                           static_cast<QWidget*>(w.RB_Bankweise)})
            EXPECT_EQ(c->cursor().shape(), r.hand ? Qt::PointingHandCursor : Qt::ArrowCursor) << c->objectName().toStdString();
        EXPECT_TRUE(w.grab().save(artifact(QStringLiteral("browser_banked_%1").arg(r.code))));
    }
}

// The i30, Alpin Master 32 and GM Alpha radios act when the mouse button
// goes down, the Alpin Master 16's when it comes up; either way the radio
// shown checked is the browser's, also after the release.
TEST(GmStructureForm, BankedRadiosActOnPressOrRelease)
{
    for (const auto& [code, onPress] : {std::pair{24, true}, std::pair{23, false}, std::pair{29, true}, std::pair{27, true}}) {
        SCOPED_TRACE(code);
        GsRig rig(code, false, false);
        rig.open(1, false);
        TGmStructureForm& w = *rig.w;
        ASSERT_GE(w.BankRadios.size(), 2u);
        QRadioButton* bank = w.BankRadios[1];
        const QPoint mid = bank->rect().center();
        QTest::mousePress(bank, Qt::LeftButton, {}, mid);
        EXPECT_EQ(rig.b->View.Bank != 0, onPress);
        QTest::mouseRelease(bank, Qt::LeftButton, {}, mid);
        EXPECT_NE(rig.b->View.Bank, 0);
        EXPECT_TRUE(bank->isChecked());
        EXPECT_FALSE(w.BankRadios[0]->isChecked());
        // A press on the checked radio leaves it checked.
        QTest::mouseClick(bank, Qt::LeftButton, {}, mid);
        EXPECT_TRUE(bank->isChecked());
        if (code == 27) continue;  // the GM Alpha hides its view switch
        QTest::mousePress(w.RB_GMList, Qt::LeftButton, {}, w.RB_GMList->rect().center());
        EXPECT_EQ(w.LB_Variations->isVisible(), onPress);
        QTest::mouseRelease(w.RB_GMList, Qt::LeftButton, {}, w.RB_GMList->rect().center());
        EXPECT_TRUE(w.LB_Variations->isVisible());
        EXPECT_TRUE(w.RB_GMList->isChecked());
        EXPECT_FALSE(w.RB_Bankweise->isChecked());
    }
}

TEST(GmStructureForm, SwitchAndBankRadiosThroughTheWindow)
{
    GsRig rig(23, false, false);
    rig.open(1, false);
    TGmStructureForm& w = *rig.w;
    ASSERT_EQ(w.BankRadios.size(), 4u);
    EXPECT_TRUE(w.LB_BankList->isVisible());
    EXPECT_TRUE(w.BankRadios[0]->isChecked());
    QTest::mouseClick(w.BankRadios[1], Qt::LeftButton);  // bank 4
    EXPECT_TRUE(w.BankRadios[1]->isChecked());
    EXPECT_EQ(w.LB_BankList->count(), 71);
    QTest::mouseClick(w.RB_GMList, Qt::LeftButton);
    EXPECT_TRUE(rig.stored.at("LimexGMStructure"));
    EXPECT_TRUE(w.LB_Variations->isVisible());
    EXPECT_FALSE(w.LB_BankList->isVisible());
    EXPECT_EQ(w.LB_CapitalTones->currentRow(), 1);
    EXPECT_EQ(w.LB_Variations->currentRow(), 1);
    soundtest::clickRow(w.LB_Variations, 1);
    w.Btn_OKClick();
    EXPECT_EQ(rig.doc.song().MidiData[1].CtrlArray[0].CtrlValue, 4);
}

// In the running program: a strip routed to each of these sets opens this
// window from the sound window (no GM-ordered window instead), and a capital
// tone or bank sound confirmed with OK is in the song and the strip's name.
TEST(GmStructureForm, SoundWindowOpensItForEachSet)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    windowtest::Program p("de");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->show();
    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s) {
        const TMidiChannelData& d = p.ctx->song.MidiData[size_t(s)];
        if (s != 9 && d.Active && d.Patch >= 0 && d.DrumPart == 0) strip = s;
    }
    ASSERT_GE(strip, 0);
    for (int code : {9, 24, 23, 29, 27}) {
        SCOPED_TRACE(code);
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(code);
        sounds->L_Patch00DblClick(strip);
        TGmStructureForm* w = sounds->structureWindow(code);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        // The General MIDI window the song's first route opened stays hidden.
        if (TGmOrderedPatches* gm = sounds->browserWindow(code)) EXPECT_FALSE(gm->isVisible());
        EXPECT_TRUE(w->windowTitle().startsWith(gmStructureDesc(code)->SoundPrefixDe)) << w->windowTitle().toStdString();
        int program = -1;
        if (w->LB_BankList->isVisible()) {
            program = 2;  // the GM bank: row r is program r
            EXPECT_TRUE(w->BankRadios[0]->isChecked());
            soundtest::clickRow(w->LB_BankList, program);
        } else {
            ASSERT_TRUE(w->LB_CapitalTones->isVisible());
            program = 8 * w->LB_Categories->currentRow() + 2;
            soundtest::clickRow(w->LB_CapitalTones, 2);
        }
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(sounds->DisplayedMidiIndex(), -1);
        EXPECT_EQ(p.ctx->song.MidiData[size_t(strip)].Patch, program);
        const GmStructureSet* set = p.ctx->soundNames->gmStructureSet(code);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(sounds->L_Patch[size_t(strip)]->text(), set->Map[size_t(program)][0].Name);
    }
}

TEST(GmStructureForm, TyrosUserVoiceOpensOnRequestAndHidesOnRefresh)
{
    // A user voice (bank MSB 63) or user kit (62) the Tyros browser does not
    // list: a double click shows the browser with nothing chosen; a refresh
    // of the strip on display hides it.
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    windowtest::Program p("de");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    sounds->show();
    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s) {
        const TMidiChannelData& d = p.ctx->song.MidiData[size_t(s)];
        if (s != 9 && d.Active && d.Patch >= 0 && d.DrumPart == 0) strip = s;
    }
    ASSERT_GE(strip, 0);
    p.ctx->MidiRouting[0].InstrumValue = 9;
    for (int msb : {63, 62}) {
        SCOPED_TRACE(msb);
        TMidiChannelData& d = p.ctx->song.MidiData[size_t(strip)];
        d.CtrlArray[0].CtrlValue = uint8_t(msb);
        if (d.CtrlArray[0].CtrlEvent) d.CtrlArray[0].CtrlEvent->Value[1] = uint8_t(msb);
        sounds->L_Patch00DblClick(strip);
        TGmStructureForm* w = sounds->structureWindow(9);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Yamaha Tyros - Midikanal %1").arg(strip + 1));
        if (msb == 63) {
            EXPECT_TRUE(w->LB_Variations->isVisible());
            EXPECT_GT(w->LB_Variations->count(), 0);
            EXPECT_EQ(w->LB_Variations->currentRow(), -1);
        } else {
            EXPECT_TRUE(w->LB_Drums->isVisible());
            EXPECT_EQ(w->LB_Drums->currentRow(), -1);
        }
        // The keyboard went elsewhere and up an octave; the refresh that hides
        // the browser still aims it at the strip again, octave 0.
        TVirtualKeysForm* kb = TVirtualKeysForm::Instance();
        ASSERT_NE(kb, nullptr);
        kb->SetTarget(5, 5);
        kb->Btn_OctavePlusClick();
        ASSERT_EQ(kb->L_Octave->text(), "1");
        sounds->DisplayInstrumentPatches(strip, false);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(kb->Keys.MidiIndex, strip);
        EXPECT_EQ(kb->Keys.PlayOctave, 0);
        EXPECT_EQ(kb->L_Octave->text(), "0");
    }
}
