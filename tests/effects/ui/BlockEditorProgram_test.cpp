// The block editors in the program: made once by the set-up when a song is
// opened for a model, reset with the next song, shown and hidden by the
// block buttons, keys passed on to the virtual keyboard; and a round trip of
// edits made through the windows, saved, checked and converted by smftool.
#include "app/ui/EffectPanel.h"
#include "effects/ui/BlockEditorWindow.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "mixer/EffectButtons.h"
#include "sounds/SoundsTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/WindowTestUtil.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <cstdlib>

using namespace vlx;

namespace {

std::vector<BlockEditorWindow*> progEditors(AppContext& ctx, const EffectModelDesc& m)
{
    std::vector<BlockEditorWindow*> out;
    for (const EffectWindowSlot& s : m.Windows)
        if (auto* w = dynamic_cast<BlockEditorWindow*>(ctx.effectWindows->Find(m.Id, s.Kind, s.Dsp))) out.push_back(w);
    return out;
}

void progUseModel(windowtest::Program& p, int code)
{
    p.ctx->MidiRouting[0].InstrumValue = uint8_t(code);
    p.ctx->settings.AutoSysex = true;
    p.ctx->settings.YamahaDSPsEnabled = true;
}

QAction* progRowItem(QMenu* menu, int row)
{
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            if (QAction* found = progRowItem(a->menu(), row)) return found;
        } else if (a->data().isValid() && a->data().toInt() == row) {
            return a;
        }
    }
    return nullptr;
}

int progRow(const BlockController& c, const char* name)
{
    for (int i = 0; i < c.view()->rowCount(); ++i)
        if (c.view()->Rows[size_t(i)].Name == QLatin1String(name)) return i;
    return -1;
}

}  // namespace

// For each of the eleven models: the first song makes the chorus, reverb,
// variation and insertion editors once; the second keeps them and shows its
// insertion blocks "Through" with part "Off"; the buttons show and hide them.
TEST(BlockEditorProgram, SetUpMakesTheEditorsOnceAndTheButtonsShowThem)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_GE(songs.size(), 2);
    windowtest::Program p("en");
    auto* kb = qobject_cast<TVirtualKeysForm*>(p.form->window(QStringLiteral("TVirtualKeysForm")));
    ASSERT_NE(kb, nullptr);
    for (const int code : {41, 59, 70, 80, 97, 9, 31, 54, 62, 74, 87}) {
        SCOPED_TRACE(code);
        const EffectModelDesc* m = EffectModel(code);
        ASSERT_NE(m, nullptr);
        progUseModel(p, code);
        ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
        const std::vector<BlockEditorWindow*> first = progEditors(*p.ctx, *m);
        size_t expected = 0;
        for (const EffectWindowSlot& s : m->Windows)
            if ((s.Kind == EffectWindowKind::Chorus || s.Kind == EffectWindowKind::Reverb ||
                 s.Kind == EffectWindowKind::Variation || s.Kind == EffectWindowKind::Insertion) &&
                BlockEditorAvailable(*EffectDescriptor(code),
                                     s.Kind == EffectWindowKind::Chorus      ? EffectBlockId::Chorus
                                     : s.Kind == EffectWindowKind::Reverb    ? EffectBlockId::Reverb
                                     : s.Kind == EffectWindowKind::Variation ? EffectBlockId::Variation
                                                                             : EffectBlockId::Insertion))
                ++expected;
        EXPECT_EQ(first.size(), expected);
        EXPECT_GE(first.size(), size_t(m->InsLast - m->InsFirst + 1));
        // The master EQ, part EQ and vocal editors are not block editors.
        EXPECT_EQ(dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::MultiPart)),
                  nullptr);

        // An edit of the first song, then the second song: the same windows, insertion reset.
        BlockEditorWindow* ins = dynamic_cast<BlockEditorWindow*>(
            p.ctx->effectWindows->Find(m->Id, EffectWindowKind::Insertion, m->InsFirst));
        ASSERT_NE(ins, nullptr);
        ins->ChooseRow(progRow(ins->controller(), "Hall 1"));
        ins->ChoosePartItem(0);
        EXPECT_NE(ins->partLabel()->text(), QStringLiteral("Off"));
        p.form->Prompts.AskSaveDiscardCancel = [](const QString&) { return 1; };
        ASSERT_TRUE(p.form->OpenChosenFile(songs[1]));
        EXPECT_EQ(progEditors(*p.ctx, *m), first);
        for (BlockEditorWindow* w : first) {
            if (w->controller().block() != EffectBlockId::Insertion) continue;
            EXPECT_EQ(w->controller().row(), w->controller().thruRow());
            EXPECT_EQ(w->partLabel()->text(), QStringLiteral("Off"));
        }

        // The chorus button shows the chorus editor and hides it again.
        auto* chorus = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::Chorus));
        if (chorus) {
            if (m->Panel == EffectPanelKind::Genos) p.form->Effects->Btn_GenosMouseDown(GenosButton::Chorus, 0, false);
            else p.form->Effects->Btn_YamahaDSP1Click(kYamahaChorusTag);
            EXPECT_TRUE(chorus->isVisible());
            // A key the editor does not use plays on the virtual keyboard.
            QTest::keyPress(chorus, Qt::Key_A, Qt::NoModifier);
            EXPECT_TRUE(kb->Keys.Pressed(0));
            QTest::keyRelease(chorus, Qt::Key_A, Qt::NoModifier);
            EXPECT_FALSE(kb->Keys.Pressed(0));
            if (m->Panel == EffectPanelKind::Genos) p.form->Effects->Btn_GenosMouseDown(GenosButton::Chorus, 0, false);
            else p.form->Effects->Btn_YamahaDSP1Click(kYamahaChorusTag);
            EXPECT_FALSE(chorus->isVisible());
        }
        if (m->InsertionButtons > 0) {
            p.form->Effects->Btn_GenosMouseDown(GenosButton::Dsp, m->InsFirst, false);
            EXPECT_TRUE(ins->isVisible());
            p.form->Effects->Btn_GenosMouseDown(GenosButton::Dsp, m->InsFirst, false);
            EXPECT_FALSE(ins->isVisible());
        } else {
            p.form->Effects->Btn_YamahaDSP1Click(m->InsFirst);
            EXPECT_TRUE(ins->isVisible());
            p.form->Effects->Btn_YamahaDSP1Click(m->InsFirst);
            EXPECT_FALSE(ins->isVisible());
        }
    }
}

// Edits made through the windows (a chorus type from the menu, a variation
// parameter with the keys, an insertion block on a part) are saved in
// format 0 and 1; smftool shows them, and a conversion keeps each edited
// message exactly once.
TEST(BlockEditorProgram, RoundTripThroughTheWindows)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    for (const int code : {80, 74}) {
        SCOPED_TRACE(code);
        windowtest::Program p("en");
        QString savePath;
        p.form->Prompts.ChooseSaveFile = [&savePath](const QString&, const QString&, const QString&, const QString&) {
            return savePath;
        };
        progUseModel(p, code);
        ASSERT_TRUE(p.form->OpenChosenFile(songs[2 % songs.size()]));
        const EffectModelDesc* m = EffectModel(code);
        auto* chorus = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::Chorus));
        auto* variation =
            dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::Variation));
        auto* ins = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::Insertion, 2));
        ASSERT_TRUE(chorus && variation && ins);

        const int chorusRow = progRow(chorus->controller(), "Chorus 2");
        QAction* item = progRowItem(chorus->effectMenu(), chorusRow);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(chorus->typeLabel()->text(), QStringLiteral("Chorus 2"));

        variation->SetShown(true);
        BlockController& vc = variation->controller();
        ASSERT_EQ(vc.ActiveParameter, 1);
        const int before = vc.control(1).Value;
        QTest::keyClick(variation, Qt::Key_Right);
        ASSERT_EQ(vc.control(1).Value, before + 1);
        const QString valueText = vc.control(1).Text;

        QAction* ch3 = nullptr;
        for (QAction* a : ins->partMenu()->actions())
            if (a->text().startsWith(QLatin1String("Ch 3"))) ch3 = a;
        ASSERT_NE(ch3, nullptr);
        ch3->trigger();
        const int channel = p.ctx->song.MidiData[2].MidiChannel & 0x0F;

        // The messages the edits left, written out by hand.
        const YamahaEffectType* ct = chorus->controller().view()->row(chorusRow);
        const QByteArray chorusType = testutil::hexText("43104C020120") + QByteArray().append(char(ct->MSB)).append(char(ct->LSB)).append(char(0xF7));
        const int v = vc.control(1).Value;
        const QByteArray varParam = testutil::hexText("43104C020142") + QByteArray().append(char(v / 128)).append(char(v % 128)).append(char(0xF7));
        const QByteArray insPart = testutil::hexText("43104C03000C") + QByteArray().append(char(channel)).append(char(0xF7));

        for (const int format : {0, 1}) {
            SCOPED_TRACE(format);
            savePath = p.dir.filePath(QStringLiteral("saved%1.mid").arg(format));
            if (format == 0) p.form->MMF_SaveFileAsFormat0Click();
            else p.form->MMF_SaveFileAsFormat1Click();
            ASSERT_TRUE(QFile::exists(savePath));
            const testutil::ToolRun show =
                testutil::runSmftool({"effects", "show", savePath, "--model", QString::number(code)});
            ASSERT_EQ(show.code, 0) << show.err.toStdString();
            EXPECT_TRUE(show.out.contains(QStringLiteral("button chorus: on \"Chorus 2\""))) << show.out.toStdString();
            EXPECT_TRUE(show.out.contains(QStringLiteral("P1 = ") + valueText)) << show.out.toStdString();
            EXPECT_TRUE(show.out.contains(QStringLiteral("part Ch %1").arg(channel + 1))) << show.out.toStdString();
            for (const int outFormat : {0, 1}) {
                const QString out = p.dir.filePath(QStringLiteral("conv%1%2.mid").arg(format).arg(outFormat));
                const testutil::ToolRun conv = testutil::runSmftool(
                    {"convert", savePath, out, "--format", QString::number(outFormat), "--model", QString::number(code)});
                ASSERT_EQ(conv.code, 0) << conv.err.toStdString();
                for (const QString& f : {savePath, out}) {
                    const testutil::ScannedFile s = testutil::scanSmf(testutil::readFileBytes(f));
                    EXPECT_EQ(testutil::findSysex(s, chorusType).size(), 1u) << f.toStdString();
                    EXPECT_EQ(testutil::findSysex(s, varParam).size(), 1u) << f.toStdString();
                    EXPECT_EQ(testutil::findSysex(s, insPart).size(), 1u) << f.toStdString();
                }
            }
        }
    }
}

// A window opens at its stored place, or centred on the main window when a
// coordinate was never stored; its place and visibility go back into the
// settings the program stores at its end.
TEST(BlockEditorProgram, StoredPlaceAndVisibility)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("de");
    progUseModel(p, 41);   // PSR-S900
    FormPlace& chorusPlace = p.ctx->settings.formPlace(QStringLiteral("ChorusForm"), QStringLiteral("Yamaha PSR-S900"));
    chorusPlace.Left = 123;
    chorusPlace.Top = 77;
    FormPlace& reverbPlace = p.ctx->settings.formPlace(QStringLiteral("ReverbForm"), QStringLiteral("Yamaha PSR-S900"));
    reverbPlace.Left = -9999;
    reverbPlace.Top = 40;
    ASSERT_TRUE(p.form->OpenChosenFile(songs[0]));
    const EffectModelDesc* m = EffectModel(41);
    auto* chorus = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::Chorus));
    auto* reverb = dynamic_cast<BlockEditorWindow*>(p.ctx->effectWindows->Find(m->Id, EffectWindowKind::Reverb));
    ASSERT_TRUE(chorus && reverb);
    EXPECT_EQ(chorus->pos(), QPoint(123, 77));
    const QPoint centre = p.form->frameGeometry().center();
    EXPECT_LE(std::abs(reverb->geometry().center().x() - centre.x()), 2);
    EXPECT_FALSE(chorusPlace.Vis);
    chorus->SetShown(true);
    chorus->move(200, 150);
    EXPECT_TRUE(chorusPlace.Vis);
    EXPECT_EQ(chorusPlace.Left, 200);
    EXPECT_EQ(chorusPlace.Top, 150);
    chorus->SetShown(false);
    EXPECT_FALSE(chorusPlace.Vis);
    // German texts of the window.
    EXPECT_EQ(chorus->findChild<QLabel*>(QStringLiteral("L_DSPType"))->text(), QStringLiteral("Effekt Typ"));
    EXPECT_EQ(chorus->captionLabel()->text(), QStringLiteral("PSR-S900 - Chorus"));
}
