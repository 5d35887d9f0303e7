// The vocal editor windows on a song nobody here wrote: a corpus song with
// vocal messages of our own is opened for the model, the vocal step of the
// sync shows it, and the windows are then driven as the user drives them;
// the template messages they leave are checked against bytes written out
// by hand.
#include "effects/ui/VocalWindowTestUtil.h"

#include "controls/ui/CustomTrackBar.h"
#include "effects/VocalSync.h"
#include "effects/ui/VocalDialogs.h"
#include "support/SmftoolRun.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

using namespace vlx;
using vocaltest::VocalRig;

namespace {

QByteArray vcHex(const char* h) { return QByteArray::fromHex(h); }

// The template's message when it is on; empty when it is off.
QByteArray vcOn(PtrMidiEvent e) { return e && e->DLength > 0 ? e->Meta : QByteArray(); }

QAction* vcItem(QMenu* m, const QString& text)
{
    for (QAction* a : m->actions()) {
        if (a->menu())
            if (QAction* b = vcItem(a->menu(), text)) return b;
        if (!a->menu() && a->text() == text) return a;
    }
    return nullptr;
}

}  // namespace

TEST(VocalCorpusWindows, CorpusSongShownThenEditedThroughTheWindows)
{
    const QByteArray corpus = testutil::readFileBytes(QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid");
    ASSERT_FALSE(corpus.isEmpty());
    const std::vector<QByteArray> head{
        vcHex("43104C0400000C21F7"),     // "Studio Vocals"
        vcHex("43104C04000C40F7"),       // harmony on
        vcHex("43104C04001403F7"),       // harmony channel 4
        vcHex("43104C04001505F7"),       // melody channel 6
        vcHex("4373011100501002F7"),     // keyboard control "Lower"
        vcHex("43104C0400604C10F7"),     // vocal effect "EQ Hi-Fi"
        vcHex("43104C04007750F7"),       // its output level 80
        vcHex("43104C04007601F7"),       // its switch on
    };
    // Off at measure 3, on again at measure 5 (480 ticks a quarter note).
    const std::vector<std::pair<uint32_t, QByteArray>> timed{{3840, vcHex("43104C04000C00F7")},
                                                             {7680, vcHex("43104C04000C40F7")}};
    for (const int code : {80, 97, 74}) {
        SCOPED_TRACE(code);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("corpus.mid"));
        ASSERT_TRUE(testutil::writeFileBytes(path, testutil::withSysexMessages(corpus, {{0, head}}, timed)));
        VocalRig rig(code, false, path);
        ASSERT_EQ(testutil::readFileBytes(QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid"), corpus);
        VocalHarmonyWindow& vh = *rig.vh;
        VocalEffectWindow& ve = *rig.ve;
        VocalLoadCopies& loads = rig.h.EffectRecords.loadsOf(rig.d->Row->Id);
        const VocalSyncResult r =
            SyncVocalFromTrack(rig.h.doc, rig.rec(), loads, *rig.d, VocalSyncOptions{}, &rig.c->Harmony, &rig.c->Effect);
        ASSERT_TRUE(r.Ran);
        vh.BlockChanged();
        ve.BlockChanged();
        // The editors took the song as a user would: marked changed, and
        // sent through their output, which takes everything here.
        EXPECT_TRUE(rig.h.doc.SongChanged);
        EXPECT_FALSE(rig.out->Sent.empty());
        rig.h.doc.SongChanged = false;
        rig.out->Sent.clear();

        // What the song holds, on the setup page and in the vocal effect window.
        EXPECT_EQ(vh.typeLabel()->text(), QStringLiteral("Studio Vocals"));
        EXPECT_EQ(vh.view(), VocalHarmonyWindow::View::Setup);
        auto shown = [&](int page, int control) {
            const int row = vh.rowOf(page, control);
            return row < 0 ? QStringLiteral("no row") : vh.valueLabel(row)->text();
        };
        EXPECT_EQ(shown(VocalHarmonyWindow::kSetup, VocalHarmonyController::kHarmonyChannel), QStringLiteral("4"));
        EXPECT_EQ(shown(VocalHarmonyWindow::kSetup, VocalHarmonyController::kKeyboardCtrl), QStringLiteral("Lower"));
        EXPECT_EQ(shown(VocalHarmonyWindow::kSetup, VocalHarmonyController::kSwitch), QStringLiteral("On"));
        EXPECT_EQ(shown(VocalHarmonyWindow::kHarmonyOverview, VocalHarmonyController::kMelodyChannel), QStringLiteral("6"));
        EXPECT_EQ(vh.switchCaption()->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0x00));
        EXPECT_EQ(ve.typeLabel()->text(), QStringLiteral("EQ Hi-Fi"));
        EXPECT_EQ(ve.valueLabel(VocalEffectController::kOutputLevel)->text(), QStringLiteral("80"));
        EXPECT_EQ(ve.valueLabel(VocalEffectController::kSwitch)->text(), QStringLiteral("On"));

        // The auto-switch dialog lists the song's two switches.
        rig.dialog = [&](QWidget* d) {
            auto* dlg = static_cast<VocalSwitchDialog*>(d);
            EXPECT_EQ(dlg->position(1), QStringLiteral("003.01.000"));
            EXPECT_EQ(dlg->state(1), QStringLiteral("Off"));
            EXPECT_EQ(dlg->position(2), QStringLiteral("005.01.000"));
            EXPECT_EQ(dlg->state(2), QStringLiteral("On"));
            EXPECT_EQ(dlg->position(3), QString());
            return false;
        };
        vh.SwitchCaptionClicked();
        EXPECT_FALSE(rig.h.doc.SongChanged);

        // The wheel on the balance: one step away from the user, both levels on.
        TYamahaVocalHarmony& h = rig.rec().VocalHarmony;
        vh.ChooseView(VocalHarmonyWindow::View::Overview);
        TCustomTrackBar* balance = vh.slider(vh.rowOf(VocalHarmonyWindow::kHarmonyOverview, VocalHarmonyController::kBalance));
        emit balance->OnMouseWheel(balance, Qt::NoModifier, 120, nullptr);
        EXPECT_EQ(vcOn(h.HarmonyOutputLevel), vcHex("43104C0400177BF7"));
        EXPECT_EQ(vcOn(h.LeadOutputLevel), vcHex("43104C0400167FF7"));
        EXPECT_TRUE(rig.h.doc.SongChanged);
        // The mode menu: "Vocoder" differs from the type's "Chordal" and is kept.
        vcItem(vh.modeMenu(), QStringLiteral("Vocoder"))->trigger();
        EXPECT_EQ(vcOn(h.Parameter[0]), vcHex("43104C04000201F7"));
        // The type menu's "RB Diva" writes R&B Diva's type bytes 12/17.
        QAction* rb = vcItem(vh.typeMenu(), QStringLiteral("RB Diva"));
        ASSERT_NE(rb, nullptr);
        rb->trigger();
        EXPECT_EQ(vcOn(h.FxType), vcHex("43104C0400000C11F7"));
        EXPECT_EQ(vh.typeLabel()->text(), QStringLiteral("R&B Diva"));
        EXPECT_EQ(vcOn(h.PartNumber), vcHex("43104C04000C40F7"));
        EXPECT_EQ(vcOn(h.Parameter[0]), QByteArray());   // the type's own mode again: off

        // The vocal effect window: the output level's row lies out of sight;
        // Down from the switch (the keys' row 17) reaches it, Right one up.
        // On the Tyros 5 the level is row 17, above the switch (18): Up.
        TYamahaVocalEffect& e = rig.rec().VocalEffect;
        const bool levelFirst = code == 74;
        ve.show();
        EXPECT_FALSE(ve.valueLabel(VocalEffectController::kOutputLevel)->isVisibleTo(&ve));
        ve.NameLabelPressed(VocalEffectController::kSwitch);
        EXPECT_EQ(ve.controller().ActiveParameter, levelFirst ? 18 : 17);
        QTest::keyClick(&ve, levelFirst ? Qt::Key_Up : Qt::Key_Down);
        QTest::keyClick(&ve, Qt::Key_Right);
        EXPECT_EQ(vcOn(e.OutputLevel), vcHex("43104C04007751F7"));
        EXPECT_EQ(ve.valueLabel(VocalEffectController::kOutputLevel)->text(), QStringLiteral("81"));
        // "No Effect" from the menu: type 00 00 and the switch off, the type row alone.
        ve.ChooseNoEffect();
        EXPECT_EQ(vcOn(e.FxType), vcHex("43104C0400600000F7"));
        EXPECT_EQ(vcOn(e.Switch), vcHex("43104C04007600F7"));
        EXPECT_EQ(ve.height(), 96);
        EXPECT_FALSE(ve.valueLabel(VocalEffectController::kSwitch)->isVisibleTo(&ve));
        // Set as a type (the next type back and forth), "No Effect" keeps its switch row.
        ve.ChooseRow(22);
        ve.ChooseRow(23);
        EXPECT_EQ(vcOn(e.FxType), vcHex("43104C0400600000F7"));
        EXPECT_TRUE(ve.valueLabel(VocalEffectController::kSwitch)->isVisibleTo(&ve));
        EXPECT_GT(ve.height(), 96);

        // A slot saved now and applied after another type brings the type back.
        rig.saveSlotAs(3, QStringLiteral("Corpus"));
        QAction* slot3 = vcItem(vh.userMenu(), QStringLiteral("3: Corpus"));
        ASSERT_NE(slot3, nullptr);
        EXPECT_TRUE(slot3->isEnabled());
        vcItem(vh.typeMenu(), QStringLiteral("Gospel Choir"))->trigger();
        EXPECT_EQ(vcOn(h.FxType), vcHex("43104C0400000C0EF7"));
        slot3->trigger();
        EXPECT_EQ(vh.view(), VocalHarmonyWindow::View::Setup);
        EXPECT_EQ(vcOn(h.FxType), vcHex("43104C0400000C11F7"));
        EXPECT_EQ(vh.typeLabel()->text(), QStringLiteral("R&B Diva"));
        EXPECT_EQ(vcOn(h.HarmonyChannel), vcHex("43104C04001403F7"));
        EXPECT_EQ(vcOn(h.AdditionalParam), vcHex("4373011100501002F7"));
    }
}
