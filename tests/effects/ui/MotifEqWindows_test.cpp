// The master EQ and part EQ windows of the Motif racks: their layout, the
// output menu, the keys and the name labels through real events, and the
// pictures (XF master EQ, ES part EQ with its output menu open, German and
// English).
#include "effects/ui/MasterEqWindow.h"
#include "effects/ui/PartEqWindow.h"

#include "app/SongIO.h"
#include "controls/ui/CustomTrackBar.h"
#include "effects/ui/EffectWindowSetup.h"
#include "effects/PartEqController.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace vlx;
using testutil::hexText;

namespace {

// Both Motif switches are on for each song made here, and only the language differs between runs.
// The other settings keep their defaults.
SettingsValues mewSettings(bool german)
{
    SettingsValues s;
    s.GermanLanguage = german;
    s.MotifDSPsEnabled = true;
    s.MotifMasterEQFX = true;
    return s;
}

// Holds what a window under test borrows: the song, its effect records, the output that collects
// sent messages and the list of keys passed on. The windows get raw pointers into h, and their key
// handlers capture this, so a MewSong must stay in place and outlive its windows. The tests
// declare the song first, so the window is destroyed before it.
struct MewSong {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    std::shared_ptr<effecttest::SentSysex> out = std::make_shared<effecttest::SentSysex>();
    QList<int> passed;
    MewSong(int code, bool german) : h(code, mewSettings(german)), d(EffectDescriptor(code))
    {
        // The song is a single note on the first MIDI channel plus an end of track. EXPECT is used
        // because a fatal ASSERT cannot return from a constructor, so a failed open is recorded
        // and the test runs on.
        EXPECT_TRUE(h.open(effecttest::writeOneTrackSong(dir, testutil::ev(0, {0x90, 60, 100}) + testutil::eot(960))));
    }
    std::unique_ptr<MasterEqWindow> masterEq(bool german)
    {
        MasterEqWindowSetup s;
        s.Doc = &h.doc;
        s.Records = &h.EffectRecords.of(d->Row->Id);
        s.Descriptor = d;
        s.OwnedOutput = out;
        s.German = german;
        // A keyClick sends a press and a release. Recording presses alone makes one click count
        // once in passed.
        s.PassKey = [this](QKeyEvent* e) {
            if (e->type() == QEvent::KeyPress) passed << e->key();
            return true;
        };
        auto w = std::make_unique<MasterEqWindow>(std::move(s));
        // Set after construction, through the window's controller, so that the texts compared
        // later, such as "3.2kHz", are formed with a point.
        w->controller().setDecimalPoint(u'.');
        return w;
    }
    // Unlike masterEq, the controller here comes from the song's effect records and not from the
    // window, so language, decimal point and output are set on it directly before the window is
    // built. It gets the output as a raw pointer, which stays valid because the shared pointer in
    // out lives as long as the song.
    std::unique_ptr<PartEqWindow> partEq(bool german)
    {
        PartEqController& c = h.EffectRecords.of(d->Row->Id).partEqController(h.doc, *d);
        c.setGerman(german);
        c.setDecimalPoint(u'.');
        PartEqSetup s;
        s.Doc = &h.doc;
        s.Controller = &c;
        s.OwnedOutput = out;
        c.setOutput(out.get());
        s.German = german;
        s.SongLoaded = [] { return true; };
        s.PassKey = [this](QKeyEvent* e) {
            if (e->type() == QEvent::KeyPress) passed << e->key();
            return true;
        };
        return std::make_unique<PartEqWindow>(std::move(s));
    }
};

// An open menu is a window of its own and is absent from the grab of w, so both are grabbed and
// painted side by side with a gap of 8 pixels. With a null menu the picture is the window alone.
QImage mewCompose(QWidget& w, QWidget* menu)
{
    const int width = w.width() + (menu ? menu->width() + 8 : 0);
    const int height = std::max(w.height(), menu ? menu->height() : 0);
    QImage img(width, height, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels. The fill covers the gap and the space under the
    // shorter of the two pictures.
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawPixmap(0, 0, w.grab());
    if (menu) p.drawPixmap(w.width() + 8, 0, menu->grab());
    return img;
}

// Returns the names of the first two visible direct children that overlap, or an empty string if
// none do. The separator keeps the result non-empty even for unnamed widgets. Edges that merely
// touch pass: a label at y 4 with height 17 ends at 20, so a neighbour may start at 21. The window
// must be shown first, since isVisible is false for children of a hidden window and the check
// would then find nothing.
QString mewOverlap(QWidget* middle)
{
    const QList<QWidget*> kids = middle->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < kids.size(); ++i)
        for (int j = i + 1; j < kids.size(); ++j)
            if (kids[i]->isVisible() && kids[j]->isVisible() && kids[i]->geometry().intersects(kids[j]->geometry()))
                return kids[i]->objectName() + QStringLiteral(" / ") + kids[j]->objectName();
    return QString();
}

// Searches at any depth, unlike mewOverlap. isVisibleTo skips labels hidden within the panel and
// does not depend on the window being on screen.
void mewLabelsFit(QWidget* middle)
{
    for (QLabel* l : middle->findChildren<QLabel*>())
        if (l->isVisibleTo(middle))
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << l->objectName().toStdString();
}

}  // namespace

// The band rows alone (no type, preset or user field), English in both
// languages; the XF's names at x 20; name labels select rows.
TEST(MotifEqWindows, MasterEqLayoutKeysAndPictures)
{
    // 26 is the Motif-Rack ES, 69 the Motif XF and 51 the Motif-Rack XS, as the part EQ captions
    // below show.
    for (int code : {26, 69, 51}) {
        for (bool german : {true, false}) {
            SCOPED_TRACE(::testing::Message() << code << (german ? " de" : " en"));
            MewSong song(code, german);
            auto w = song.masterEq(german);
            w->show();
            QApplication::processEvents();
            EXPECT_EQ(w->size(), QSize(420, 497));
            EXPECT_FALSE(w->typeLabel()->isVisible());
            EXPECT_FALSE(w->dspName()->isVisible());
            EXPECT_EQ(w->nameLabel(1)->geometry(), QRect(code == 69 ? 20 : 21, 4, 120, 17));
            EXPECT_EQ(w->slider(17)->pos(), QPoint(148, 399));
            EXPECT_EQ(w->valueLabel(1)->text(), QStringLiteral("0dB"));
            EXPECT_EQ(w->valueLabel(12)->text(), QStringLiteral("3.2kHz"));
            EXPECT_EQ(w->valueLabel(3)->text(), QStringLiteral("0.7"));
            QWidget* middle = w->findChild<QWidget*>(QStringLiteral("Panel_Middle"));
            ASSERT_NE(middle, nullptr);
            // Comparing with an empty string, not a flag, makes a failure print the two widgets
            // that collide.
            EXPECT_EQ(mewOverlap(middle), QString());
            mewLabelsFit(middle);

            // Down from no row gives row 1; a name press picks its row; Right steps it.
            QTest::keyClick(w.get(), Qt::Key_Down);
            EXPECT_EQ(w->controller().ActiveParameter, 1);
            QTest::mouseClick(w->nameLabel(17), Qt::LeftButton);
            EXPECT_EQ(w->controller().ActiveParameter, 17);
            QTest::keyClick(w.get(), Qt::Key_Right);
            EXPECT_EQ(w->valueLabel(17)->text(), QStringLiteral("peak"));
            EXPECT_TRUE(w->slider(16)->isEnabled());
            QTest::keyClick(w.get(), Qt::Key_A);
            // The exact list also proves that the earlier Down and Right were used by the window
            // and not passed on.
            EXPECT_EQ(song.passed, QList<int>{Qt::Key_A});
            // Opening keeps the row the keys last moved.
            w->SetShown(false);
            w->SetShown(true);
            EXPECT_EQ(w->controller().ActiveParameter, 17);
            // These two values are there for the picture, so that it shows rows away from their
            // defaults. ShowController then brings the rows up to date before the grab.
            w->controller().SetValue(1, 70);
            w->controller().SetValue(6, 30);
            w->ShowController();
            if (code == 69)
                EXPECT_TRUE(w->grab().save(windowtest::artifact(QStringLiteral("motif-xf-master-eq-%1").arg(german ? "de" : "en"))));
        }
    }
}

// Seven rows below the part and output boxes; the output caption in the
// user's language; the menu with its separator; a choice written and shown.
TEST(MotifEqWindows, PartEqLayoutOutputMenuAndPictures)
{
    for (int code : {26, 69, 51}) {
        for (bool german : {true, false}) {
            SCOPED_TRACE(::testing::Message() << code << (german ? " de" : " en"));
            MewSong song(code, german);
            auto w = song.partEq(german);
            // Parts count from 0 while the label counts channels from 1, so part 0 reads "Ch 1".
            w->LoadActivePart(0, QStringLiteral("Full Concert Grand"));
            w->show();
            QApplication::processEvents();
            EXPECT_EQ(w->size(), QSize(420, 303));
            EXPECT_EQ(w->captionLabel()->text(), code == 26   ? QStringLiteral("Motif-Rack ES - Part EQ")
                                                 : code == 69 ? QStringLiteral("Motif XF - Part EQ")
                                                              : QStringLiteral("Motif-Rack XS - Part EQ"));
            EXPECT_EQ(w->outputCaption()->text(), german ? QStringLiteral("Audio Ausgang") : QStringLiteral("Output select"));
            EXPECT_EQ(w->outputCaption()->y(), code == 26 ? 27 : 26);
            EXPECT_EQ(w->outputLabel()->text(), QStringLiteral("Output L+R"));
            EXPECT_EQ(w->channelLabel()->text(), QStringLiteral("Ch 1 - Full Concert Grand"));
            EXPECT_EQ(w->nameLabel(7)->text(), QStringLiteral("Hi Frequency"));
            EXPECT_EQ(w->nameLabel(7)->y(), 209);
            EXPECT_EQ(w->slider(7)->pos(), QPoint(148, 206));
            // The frequency texts carry a comma although partEq set a point as decimal sign. The
            // gain in row 6 further down does use the point: "+0.4dB".
            EXPECT_EQ(w->valueLabel(2)->text(), code == 26 ? QStringLiteral("62,5Hz") : QStringLiteral("66,8Hz"));
            EXPECT_EQ(w->valueLabel(7)->text(), QStringLiteral("7,40kHz"));
            EXPECT_EQ(bool(w->windowFlags() & Qt::WindowStaysOnTopHint), code == 51);
            QWidget* middle = w->findChild<QWidget*>(QStringLiteral("Panel_Middle"));
            ASSERT_NE(middle, nullptr);
            EXPECT_EQ(mewOverlap(middle), QString());
            mewLabelsFit(middle);

            QStringList items;
            // A separator is written as "-" so that its position in the menu is compared too.
            for (QAction* a : w->outputMenu()->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
            const QStringList es{"Output L+ R", "Assignable Output 1+2", "Assignable Output 3+4", "-", "Assignable Output 1",
                                 "Assignable Output 2", "Assignable Output 3", "Assignable Output 4"};
            const QStringList xfxs{"Output L+ R", "Assignable Output L+ R", "-", "Assignable Output L", "Assignable Output R"};
            // The menu items spell "L+ R" with a space, while the output box shows "L+R". The two
            // texts are expected to differ, so neither can be checked against the other.
            EXPECT_EQ(items, code == 26 ? es : xfxs);

            // Keys over the seven rows: a name press, then Up and Right.
            QTest::mouseClick(w->nameLabel(7), Qt::LeftButton);
            QTest::keyClick(w.get(), Qt::Key_Up);
            QTest::keyClick(w.get(), Qt::Key_Right);
            EXPECT_EQ(w->valueLabel(6)->text(), QStringLiteral("+0.4dB"));

            // The box opens its menu; the item chosen writes the part's output.
            song.h.doc.SongChanged = false;
            QTest::mouseClick(w->outputLabel(), Qt::LeftButton);
            // The click must return while the menu is still open. A menu run with a blocking exec
            // would hold the test here.
            EXPECT_TRUE(w->outputMenu()->isVisible());
            QAction* second = w->outputMenu()->actions()[1];
            if (code == 26) {
                QApplication::processEvents();
                // Highlights the third item for the picture only. Nothing is chosen until the
                // second item is triggered below.
                w->outputMenu()->setActiveAction(w->outputMenu()->actions()[2]);
                const QImage shot = mewCompose(*w, w->outputMenu());
                EXPECT_TRUE(shot.save(windowtest::artifact(QStringLiteral("motif-es-part-eq-%1").arg(german ? "de" : "en"))));
            }
            second->trigger();
            // Triggering an action from code does not close the menu that holds it, so it is
            // hidden by hand.
            w->outputMenu()->hide();
            const PtrMidiEvent o = song.h.EffectRecords.of(song.d->Row->Id).Motif.MultiPart[0].OutputAssign;
            EXPECT_EQ(o->DLength, 9);
            // The second item writes the same byte, 8, for all three models, although its name
            // differs between the ES and the others.
            EXPECT_EQ(uint8_t(o->Meta[7]), 8);
            EXPECT_EQ(w->outputLabel()->text(), code == 26 ? QStringLiteral("Assignable Output 1+2") : QStringLiteral("Assignable Output L+R"));
            EXPECT_FALSE(song.h.doc.SongChanged);
        }
    }
}

// The next build's reset shows the defaults again and writes nothing.
TEST(MotifEqWindows, ResetShowsTheDefaults)
{
    MewSong song(26, false);
    auto w = song.masterEq(false);
    w->controller().SetValue(1, 70);
    // Rows count from 1 and the parameter array from 0, so row 1 is Parameter[0]. The ASSERT makes
    // sure that the edit has produced a written event; otherwise the length check after the reset
    // would prove little.
    const PtrMidiEvent e = song.h.EffectRecords.of(song.d->Row->Id).Motif.MasterEQ.Parameter[0];
    ASSERT_EQ(e->DLength, 9);
    song.h.doc.SongChanged = false;
    w->ResetSliders({});
    EXPECT_EQ(w->valueLabel(1)->text(), QStringLiteral("0dB"));
    // Slider value 64 is the 0dB position, so the edit to 70 is gone from the screen while its
    // event keeps its length.
    EXPECT_EQ(w->slider(1)->Value(), 64);
    EXPECT_EQ(e->DLength, 9);
    EXPECT_FALSE(song.h.doc.SongChanged);
}

// Settings that take Motif effect editing away hide a shown part EQ window
// of a rack: its edits would no longer reach the saved song.
TEST(MotifEqWindows, PartEqHiddenWhenMotifEditingGoes)
{
    for (int code : {26, 69, 51}) {
        SCOPED_TRACE(code);
        MewSong song(code, false);
        // Builds the part EQ alone and answers null for the other kinds, so at most one window can
        // be counted as hidden below.
        struct Factory final : IEffectWindowFactory {
            MewSong* song;
            std::unique_ptr<IEffectWindow> Create(const EffectWindowRequest& q) override
            {
                if (q.Kind != EffectWindowKind::MultiPart) return nullptr;
                return song->partEq(false);
            }
        } factory;
        factory.song = &song;
        // Declared after song and factory, so the windows it owns are destroyed before the song
        // they point into.
        EffectWindows windows;
        EffectSetupOptions o;
        o.MainCode = uint8_t(code);
        o.MotifDSPsEnabled = true;
        EffectSetupFlags flags;
        CreateModelEffectForms(windows, factory, o, flags);
        IEffectWindow* w = windows.Find(song.d->Row->Id, EffectWindowKind::MultiPart);
        ASSERT_NE(w, nullptr);
        w->SetShown(true);
        // Each gate lists main output code, automatic System Exclusive, arranger editing and Motif
        // editing, in that order. hidden is the number of windows the call should report as
        // hidden.
        const struct {
            PartEqGate gate;
            int hidden;
        } cases[] = {
            {{code, true, true, true}, 0},    // still the main output, Motif editing on
            {{code, true, false, true}, 0},   // the arrangers' editing does not serve the racks
            {{code, true, true, false}, 1},   // Motif editing off
            {{code, false, true, true}, 1},   // no automatic System Exclusive
            {{0, true, true, true}, 1},       // another main output
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(::testing::Message() << k.gate.MainCode << k.gate.AutoSysex << k.gate.YamahaDSPsEnabled
                                              << k.gate.MotifDSPsEnabled);
            // Shown again for each case, because an earlier case may have hidden it and the next
            // could then not prove that its own gate did.
            w->SetShown(true);
            EXPECT_EQ(HideInapplicablePartEqWindows(windows, k.gate), k.hidden);
            EXPECT_EQ(w->IsShown(), k.hidden == 0);
        }
    }
}
