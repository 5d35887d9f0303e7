// Pictures of the vocal editors and their dialogs for a reviewer
// (artifacts/), in German and English, with the checks a picture cannot
// make by itself: every shown label inside the window and wide enough for
// its text, no two shown rows of a page on top of each other, every shown
// slider enabled where its type uses it.
#include "effects/ui/VocalWindowTestUtil.h"

#include "controls/ui/CustomTrackBar.h"
#include "effects/ui/EffectLookTestUtil.h"
#include "effects/ui/VocalDialogs.h"
#include "support/Artifacts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPainter>

using namespace vlx;
using vocaltest::VocalRig;

namespace {

// Grabs the vocal harmony window, the vocal effect window and the slot and auto-switch dialogs as
// PNG files and asserts what can be measured on them. The two windows of a VocalRig share one set
// of controllers, so a type chosen in the harmony window also decides what the effect window
// shows. Every picture goes through vocalLookSave, which shows, checks and grabs the widget. File
// names must stay distinct, since a later picture would replace an earlier one of the same name.
QString vocalLookFile(const QString& name) { return testutil::artifactsDir() + "/" + name + ".png"; }

void vocalLookCheck(QWidget& w)
{
    effecttest::checkLabelsFit(w, [](const QLabel* l) { return bool(l->alignment() & Qt::AlignRight); });
}

void vocalLookSave(QWidget& w, const QString& name)
{
    // Showing the widget and running the pending events comes first, so that layout is settled
    // before labels are measured and pixels grabbed.
    w.show();
    QApplication::processEvents();
    vocalLookCheck(w);
    EXPECT_TRUE(w.grab().save(vocalLookFile(name)));
}

}  // namespace

TEST(VocalLook, WindowsInBothLanguages)
{
    struct Case {
        // Goes into the file name: "psrs970_part" in German gives
        // vocal_harmony_psrs970_part_de.png.
        const char* name;
        int code;
        // Must match a catalogue name exactly; harmonyRow records a failure and returns -1
        // otherwise.
        const char* harmony;
        VocalHarmonyWindow::View view;
    };
    const Case cases[] = {
        {"psrs970_overview", 80, "Studio Vocals", VocalHarmonyWindow::View::Overview},
        {"psrs970_part", 80, "Studio Vocals", VocalHarmonyWindow::View::Part},
        {"psrs970_sing_scale", 80, "Sing C-Major Scale", VocalHarmonyWindow::View::Overview},
        {"psrs970_setup", 80, "Studio Vocals", VocalHarmonyWindow::View::Setup},
        {"psrs970_vocoder_details", 80, "Fat Saw", VocalHarmonyWindow::View::Details},
        {"psrs970_vocoder_vh", 80, "Vocoder VH", VocalHarmonyWindow::View::Overview},
        {"psrsx900_vocoder", 97, "Simple Saw", VocalHarmonyWindow::View::Overview},
        {"psrsx900_vocoder_details", 97, "Simple Saw", VocalHarmonyWindow::View::Details},
        {"psrsx900_details", 97, "Standard Duet", VocalHarmonyWindow::View::Details},
        {"tyros5_overview", 74, "Standard Duet", VocalHarmonyWindow::View::Overview},
        {"tyros5_setup", 74, "Standard Duet", VocalHarmonyWindow::View::Setup},
        {"psrsx900_thru", 97, "Thru", VocalHarmonyWindow::View::Overview},
        {"psrsx900_sing_scale", 97, "Sing C-Major Scale", VocalHarmonyWindow::View::Overview},
        {"psrsx900_vocoder_vh", 97, "Vocoder VH", VocalHarmonyWindow::View::Overview},
    };
    for (const bool german : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A new rig for each case keeps the page, type and slider values of one picture out of
            // the next.
            VocalRig rig(c.code, german);
            VocalHarmonyWindow& w = *rig.vh;
            w.ChooseType(rig.harmonyRow(c.harmony));
            // Chosen after the type, because a type can change the page itself: a synth vocoder
            // type leaves the Part page for its overview.
            w.ChooseView(c.view);
            EXPECT_EQ(w.typeLabel()->text(), QString::fromUtf8(c.harmony));
            // Every shown slider of the page is one the type uses ("Thru"
            // shows no page).
            QWidget* page = w.pageWidget(w.page());
            // The window is not shown yet, so isVisibleTo asks whether a slider would appear once
            // it is. The six names left out are Part page rows that some models disable by pitch
            // correction (21, 25, 29) or by type (30 to 32).
            for (TCustomTrackBar* s : page->findChildren<TCustomTrackBar*>())
                if (page->isVisibleTo(&w) && s->isVisibleTo(page) && s->objectName() != QLatin1String("Param30") &&
                    s->objectName() != QLatin1String("Param31") && s->objectName() != QLatin1String("Param32") &&
                    s->objectName() != QLatin1String("Param21") && s->objectName() != QLatin1String("Param25") &&
                    s->objectName() != QLatin1String("Param29"))
                    EXPECT_TRUE(s->isEnabled()) << s->objectName().toStdString();
            vocalLookSave(w, QStringLiteral("vocal_harmony_%1_%2").arg(c.name, german ? "de" : "en"));
            // The vocal effect window with the type's companion effect.
            if (w.view() == VocalHarmonyWindow::View::Overview) {
                // Nothing is chosen in this window; its text must follow from the harmony type
                // alone. An empty row name stands for "No Effect".
                VocalEffectWindow& e = *rig.ve;
                const QString shown = e.controller().rowName();
                EXPECT_EQ(e.typeLabel()->text(), shown.isEmpty() ? QStringLiteral("No Effect") : shown);
                vocalLookSave(e, QStringLiteral("vocal_effect_%1_%2").arg(c.name, german ? "de" : "en"));
            }
        }
    }
}

TEST(VocalLook, DialogsInBothLanguages)
{
    for (const bool german : {true, false}) {
        VocalRig rig(80, german);
        rig.vh->ChooseType(rig.harmonyRow("Standard Duet"));
        VocalSlotDialog slot(rig.c->Harmony, rig.store, german, {});
        slot.nameEdit()->setText(QStringLiteral("Duet"));
        // The index counts from 0, so 6 is the item that reads "7: ". Ok is not called, so the
        // slot store stays empty.
        slot.slotBox()->setCurrentIndex(6);
        vocalLookSave(slot, QStringLiteral("vocal_slot_dialog_%1").arg(german ? "de" : "en"));
        VocalSwitchDialog sw(rig.h.doc, rig.h.EffectRecords.loadsOf(rig.d->Row->Id), german, true, {});
        // Rows are filled from the top in rising order, as the dialog refuses a position not after
        // the one above. "2" reads 002.01.000 and "4.3" reads 004.03.000; row 1 is then switched
        // on while row 2 keeps its "Off", so the picture has both states.
        sw.EditPosition(1, QStringLiteral("2"));
        sw.EditPosition(2, QStringLiteral("4.3"));
        sw.EditSwitch(1, true);
        vocalLookSave(sw, QStringLiteral("vocal_switch_dialog_%1").arg(german ? "de" : "en"));
    }
}
