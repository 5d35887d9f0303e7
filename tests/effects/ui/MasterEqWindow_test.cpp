// The master EQ editor window on songs opened headless (master EQ on): its
// look in both languages kept as pictures, the real mouse and key handlers,
// the menus and the user slot items.
#include "effects/ui/MasterEqWindow.h"

#include "app/SongIO.h"
#include "controls/ui/CustomTrackBar.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace vlx;

namespace {

QString meqSong(const QTemporaryDir& dir)
{
    QByteArray t1 = testutil::ev(0, {0x90, 60, 100});
    t1 += testutil::ev(960, {0x80, 60, 0});
    t1 += testutil::eot(10);
    return effecttest::writeOneTrackSong(dir, t1);
}

struct MeqRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    std::shared_ptr<effecttest::SentSysex> out = std::make_shared<effecttest::SentSysex>();
    effecttest::MapSlotStore store;
    QList<int> passed;
    QStringList messages, asked;
    std::unique_ptr<MasterEqWindow> w;

    explicit MeqRig(int code, bool german = false, const QString& slot = QString()) : h(code, settings(german)), d(EffectDescriptor(code))
    {
        EXPECT_TRUE(h.open(meqSong(dir))) << h.Loaded.Message.toStdString();
        if (!slot.isEmpty()) store.Values[{MasterEqEditorOf(d->Row->Prefix)->Subkey, QStringLiteral("MasterEQUserData")}] = slot;
        MasterEqWindowSetup s;
        s.Doc = &h.doc;
        s.Records = &h.EffectRecords.of(d->Row->Id);
        s.Descriptor = d;
        s.OwnedOutput = out;
        s.German = german;
        s.Slots = &store;
        s.Message = [this](const QString& m) { messages << m; };
        s.Ask = [this](const QString& q) {
            asked << q;
            return true;
        };
        s.PassKey = [this](QKeyEvent* e) {
            if (e->type() == QEvent::KeyPress) passed << e->key();
            return true;
        };
        w = std::make_unique<MasterEqWindow>(std::move(s));
        w->controller().setDecimalPoint(u'.');
        w->ShowController();
    }
    static SettingsValues settings(bool german)
    {
        SettingsValues s;
        s.GermanLanguage = german;
        s.YamahaMasterEQ = true;
        // The Motif racks build their master EQ only with their effects on.
        s.MotifDSPsEnabled = true;
        s.MotifMasterEQFX = true;
        return s;
    }
    MasterEqController& c() { return w->controller(); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w.get(), Qt::Key(k), mods); }
};

// Two widgets of the middle panel that overlap.
QString overlapIn(QWidget* middle)
{
    const QList<QWidget*> kids = middle->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < kids.size(); ++i)
        for (int j = i + 1; j < kids.size(); ++j)
            if (kids[i]->isVisible() && kids[j]->isVisible() && kids[i]->geometry().intersects(kids[j]->geometry()))
                return kids[i]->objectName() + QStringLiteral(" / ") + kids[j]->objectName();
    return QString();
}

}  // namespace

// The four looks, German and English, with one band shelving and one peaking.
TEST(MasterEqWindow, LooksInBothLanguages)
{
    const struct {
        int code;
        const char* name;
        int height;
    } looks[] = {{54, "Tyros3", 527}, {74, "Tyros5", 527}, {80, "PSRS970", 755}, {87, "Genos", 755}};
    for (const auto& l : looks) {
        for (bool german : {true, false}) {
            SCOPED_TRACE(std::string(l.name) + (german ? " de" : " en"));
            MeqRig r(l.code, german);
            // Band 1 stays shelving (Flat); the top band peaks.
            r.c().SetValue(17, 1);
            r.c().SetValue(16, 25);
            r.w->ShowController();
            r.w->show();
            QApplication::processEvents();
            EXPECT_EQ(r.w->size(), QSize(420, l.height));
            EXPECT_EQ(r.w->typeLabel()->text(), german ? QStringLiteral("EQ Typ") : QStringLiteral("Effect type"));
            EXPECT_EQ(r.w->dspName()->text(), QStringLiteral("Flat"));
            EXPECT_EQ(r.w->valueLabel(3)->text(), QStringLiteral("----"));
            EXPECT_FALSE(r.w->slider(3)->isEnabled());
            EXPECT_EQ(r.w->valueLabel(16)->text(), QStringLiteral("2.5"));
            EXPECT_TRUE(r.w->slider(16)->isEnabled());
            EXPECT_EQ(r.w->valueLabel(17)->text(), QStringLiteral("peak"));
            QWidget* middle = r.w->findChild<QWidget*>(QStringLiteral("Panel_Middle"));
            ASSERT_NE(middle, nullptr);
            EXPECT_EQ(overlapIn(middle), QString());
            // Every text fits its label.
            for (QLabel* lab : middle->findChildren<QLabel*>())
                EXPECT_LE(lab->fontMetrics().horizontalAdvance(lab->text()), lab->width()) << lab->objectName().toStdString();
            const QString file =
                windowtest::artifact(QStringLiteral("MasterEq_%1_%2").arg(QLatin1String(l.name), german ? "de" : "en"));
            EXPECT_TRUE(r.w->grab().save(file)) << file.toStdString();
        }
    }
    // The menus keep their German items in English.
    MeqRig r(97, false);
    QStringList items;
    for (QAction* a : r.w->userMenu()->actions()) items << a->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("User Fx setzen"), QStringLiteral("User Fx speichern"),
                                  QStringLiteral("User Fx zurücksetzen")}));
    items.clear();
    for (QAction* a : r.w->presetMenu()->actions()) items << a->text();
    EXPECT_EQ(items, (QStringList{"Flat", "Mellow", "Bright", "Loudness", "Powerful"}));
    // The Tyros 4 places its name 1 higher; the PSR-S970 slider 20's labels 2 below its row.
    MeqRig t4(62);
    EXPECT_EQ(t4.w->dspName()->y(), 2);
    EXPECT_EQ(t4.w->typeLabel()->geometry(), QRect(21, 2, 120, 17));
    MeqRig s9(80);
    EXPECT_EQ(s9.w->valueLabel(20)->y(), 180);
    EXPECT_EQ(s9.w->valueLabel(19)->y(), 158);
}

// The keys through the window's own handler, after a real press on a slider.
TEST(MasterEqWindow, KeysAfterAPressOnASlider)
{
    MeqRig r(97);
    EXPECT_EQ(r.c().ActiveParameter, 0);
    r.key(Qt::Key_Down);
    EXPECT_EQ(r.c().ActiveParameter, 1);
    QTest::mousePress(r.w->slider(20), Qt::LeftButton, Qt::NoModifier, QPoint(2, 5));
    QTest::mouseRelease(r.w->slider(20), Qt::LeftButton, Qt::NoModifier, QPoint(2, 5));
    EXPECT_EQ(r.c().ActiveParameter, 20);
    r.key(Qt::Key_Down);
    EXPECT_EQ(r.c().ActiveParameter, 21);
    r.key(Qt::Key_Up);
    r.key(Qt::Key_Up);
    EXPECT_EQ(r.c().ActiveParameter, 19);
    // Shift+Right: one step, written and sent once.
    r.out->Sent.clear();
    const int before = r.c().slider(19).Value;
    r.key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(r.c().slider(19).Value, before + 1);
    ASSERT_EQ(r.out->Sent.size(), 1u);
    EXPECT_EQ(r.out->Sent[0], QByteArray::fromHex("43104C02402117F7"));
    // The Shift key itself went on to the program's keyboard, as every key the window does not use.
    EXPECT_EQ(r.passed, QList<int>{Qt::Key_Shift});
    r.passed.clear();
    r.c().ActiveParameter = 26;
    r.key(Qt::Key_Down);
    EXPECT_EQ(r.c().ActiveParameter, 26);
    r.c().ActiveParameter = 1;
    r.key(Qt::Key_Up);
    EXPECT_EQ(r.c().ActiveParameter, 1);
    // At the maximum Right sends nothing.
    r.c().SetValue(1, 76);
    r.out->Sent.clear();
    r.key(Qt::Key_Right);
    EXPECT_TRUE(r.out->Sent.empty());
    // Other keys go on; Esc closes and does not.
    r.w->show();
    r.key(Qt::Key_A);
    r.key(Qt::Key_Space);
    r.key(Qt::Key_Escape);
    EXPECT_EQ(r.passed, (QList<int>{Qt::Key_A, Qt::Key_Space}));
    EXPECT_FALSE(r.w->isVisible());
    // The main window's button starts the keys on slider 1.
    r.w->SetShown(true);
    EXPECT_EQ(r.c().ActiveParameter, 1);
}

// A drag that ends between two steps: the thumb goes onto the step of the
// value it stands for (the slider's single value is the whole value), and
// the step is sent once.
TEST(MasterEqWindow, ADragEndsWithTheThumbOnItsStep)
{
    MeqRig r(74);
    r.w->show();
    TCustomTrackBar* s = r.w->slider(1);
    ASSERT_EQ(s->Value(), 64);
    r.out->Sent.clear();
    // The thumb of 64 stands in the middle of 52..76: grab it there.
    const QPoint grab(s->width() / 2, s->height() / 2);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, grab);
    ASSERT_TRUE(r.out->Sent.empty());
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(8, 0)), s->mapToGlobal(QPointF(grab + QPoint(8, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s, &move);
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, grab + QPoint(8, 0));
    ASSERT_GT(s->Value(), 64);
    EXPECT_EQ(s->SValue(), float(s->Value()));
    EXPECT_EQ(r.c().slider(1).Value, s->Value());
    ASSERT_EQ(r.out->Sent.size(), 1u);
    EXPECT_EQ(r.out->Sent[0], QByteArray::fromHex("43104C024001") + char(s->Value()) + QByteArray::fromHex("F7"));
}

// The wheel over a slider and the double click on a value, as the mouse gives them.
TEST(MasterEqWindow, WheelAndDoubleClick)
{
    for (int code : {62, 87}) {
        SCOPED_TRACE(code);
        MeqRig r(code);
        TCustomTrackBar* s = r.w->slider(1);
        auto wheel = [&](int dy, Qt::KeyboardModifiers mods) {
            QWheelEvent e(QPointF(5, 5), s->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, dy), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(s, &e);
        };
        wheel(120, Qt::NoModifier);   // turned away from the user
        EXPECT_EQ(r.c().slider(1).Value, code == 62 ? 63 : 65);
        EXPECT_EQ(r.w->valueLabel(1)->text(), code == 62 ? QStringLiteral("-1dB") : QStringLiteral("+1dB"));
        wheel(120, Qt::ShiftModifier);
        EXPECT_EQ(r.c().slider(1).Value, code == 62 ? 63 : 65);
        wheel(-120, Qt::NoModifier);
        EXPECT_EQ(r.c().slider(1).Value, 64);
        wheel(-120, Qt::NoModifier);
        EXPECT_EQ(r.c().slider(1).Value, code == 62 ? 65 : 63);
        QTest::mouseDClick(r.w->valueLabel(1), Qt::LeftButton);
        EXPECT_EQ(r.c().slider(1).Value, 64);
        EXPECT_EQ(r.w->valueLabel(1)->text(), QStringLiteral("+0dB"));
        EXPECT_EQ(r.h.EffectRecords.of(r.d->Row->Id).MasterEQ.Parameter[0]->DLength, 0);
    }
}

// The preset menu and the user slot items.
TEST(MasterEqWindow, PresetMenuAndUserSlot)
{
    MeqRig r(74, true);
    EXPECT_FALSE(r.w->setUserAction()->isEnabled());
    r.w->presetMenu()->actions()[1]->trigger();
    EXPECT_EQ(r.w->dspName()->text(), QStringLiteral("Jazz"));
    EXPECT_EQ(r.w->valueLabel(1)->text(), QStringLiteral("-6dB"));
    r.w->SaveUserFx();
    EXPECT_TRUE(r.w->setUserAction()->isEnabled());
    EXPECT_EQ(r.asked.back(), r.c().saveQuestion());
    EXPECT_EQ((r.store.Values[{QStringLiteral("Yamaha Tyros 5"), QStringLiteral("MasterEQUserData")}]),
              QStringLiteral("1;58,8,7,0,66,16,3,68,33,3,60,44,5,58,50,7,0"));
    r.w->ResetUserFx();
    EXPECT_EQ(r.w->dspName()->text(), QStringLiteral("Flat"));
    r.w->userMenu()->actions()[0]->trigger();
    EXPECT_EQ(r.w->dspName()->text(), QStringLiteral("Jazz"));
    EXPECT_TRUE(r.asked.back().endsWith(QStringLiteral("Effekt Typ: Jazz")));
    // A stored slot, valid or not, enables the item at creation; its faults are told.
    MeqRig bad(74, false, QStringLiteral("3;"));
    EXPECT_TRUE(bad.w->setUserAction()->isEnabled());
    bad.w->SetUserFx();
    EXPECT_EQ(bad.messages, QStringList{QStringLiteral("The saved settings for the Master EQ are invalid!")});
    // A save the settings store cannot write still enables the item: its
    // apply then tells that nothing is stored.
    MeqRig locked(74);
    locked.store.WritesFail = true;
    ASSERT_FALSE(locked.w->setUserAction()->isEnabled());
    locked.w->SaveUserFx();
    EXPECT_TRUE(locked.store.Values.empty());
    EXPECT_TRUE(locked.w->setUserAction()->isEnabled());
    locked.w->SetUserFx();
    EXPECT_EQ(locked.messages, QStringList{QStringLiteral("There are no saved settings for the Master EQ yet.")});
}

// A window kept from an earlier song shows the next song's master EQ once it is open.
TEST(MasterEqWindow, ShowsTheNextSongAfterItsOpen)
{
    MeqRig r(74);
    ASSERT_EQ(r.w->dspName()->text(), QStringLiteral("Flat"));
    // Type 1 (Jazz) and band 1's gain at 70, written out by hand.
    QByteArray t1 = testutil::sysex(0, QByteArray::fromHex("43104C02400001F7"));
    t1 += testutil::sysex(0, QByteArray::fromHex("43104C02400146F7"));
    t1 += testutil::ev(10, {0x90, 60, 100});
    t1 += testutil::ev(480, {0x80, 60, 0});
    t1 += testutil::eot(10);
    ASSERT_TRUE(r.h.open(effecttest::writeOneTrackSong(r.dir, t1, QStringLiteral("jazz.mid")))) << r.h.Loaded.Message.toStdString();
    EXPECT_EQ(r.w->dspName()->text(), QStringLiteral("Jazz"));
    EXPECT_EQ(r.w->valueLabel(1)->text(), QStringLiteral("+6dB"));
    EXPECT_EQ(r.w->slider(1)->Value(), 70);
    EXPECT_EQ(r.w->valueLabel(2)->text(), QStringLiteral("50Hz"));
    // Shown, not changed.
    EXPECT_FALSE(r.h.doc.SongChanged);
}

// A shelving band's Q reads "----" and is disabled: on the arrangers Left and
// Right leave it (nothing written, sent or saved); once the band peaks, Right
// moves it. The Motif racks' keys step the active slider, enabled or not.
TEST(MasterEqWindow, KeysLeaveADisabledQ)
{
    const struct {
        int code;
        bool motif;
        const char* q8;   // band 1's Q at 8, as sent
    } cases[] = {{87, false, "43104C02400308F7"},
                 {97, false, "43104C02400308F7"},
                 {74, false, "43104C02400308F7"},
                 {69, true, "43107F1236100208F7"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        MeqRig r(k.code);
        ModelEffectRecords& rec = r.h.EffectRecords.of(r.d->Row->Id);
        const PtrMidiEvent q = k.motif ? rec.Motif.MasterEQ.Parameter[2] : rec.MasterEQ.Parameter[2];
        ASSERT_NE(q, nullptr);
        const QByteArray q8 = QByteArray::fromHex(k.q8);
        auto saved = [&] {
            QByteArray bytes;
            EXPECT_EQ(r.h.encode(1, r.dir.filePath(QStringLiteral("out.mid")), bytes).status, SaveResult::Saved);
            return bytes;
        };
        // The main window's button shows the window; Down to band 1's Q (row 3).
        r.w->SetShown(true);
        for (int i = 0; i < 5 && r.c().ActiveParameter < 3; ++i) r.key(Qt::Key_Down);
        ASSERT_EQ(r.c().ActiveParameter, 3);
        ASSERT_FALSE(r.w->slider(3)->isEnabled());
        ASSERT_EQ(r.c().slider(3).Value, 7);
        ASSERT_EQ(q->DLength, 0);
        ASSERT_FALSE(saved().contains(q8.left(q8.size() - 2)));
        r.h.doc.SongChanged = false;
        r.out->Sent.clear();
        if (k.motif) {
            r.key(Qt::Key_Right);
            EXPECT_EQ(r.w->valueLabel(3)->text(), QStringLiteral("0.8"));
            EXPECT_FALSE(r.w->slider(3)->isEnabled());
            EXPECT_EQ(r.out->Sent, std::vector<QByteArray>{q8});
            EXPECT_EQ(q->Meta, q8);
            EXPECT_EQ(q->DLength, 9);
            EXPECT_TRUE(saved().contains(QByteArray::fromHex("F009") + q8));
            continue;
        }
        r.key(Qt::Key_Right);
        r.key(Qt::Key_Right);
        r.key(Qt::Key_Left);
        EXPECT_EQ(r.c().slider(3).Value, 7);
        EXPECT_EQ(r.w->slider(3)->Value(), 7);
        EXPECT_EQ(r.w->valueLabel(3)->text(), QStringLiteral("----"));
        EXPECT_FALSE(r.w->valueLabel(3)->isEnabled());
        EXPECT_TRUE(r.out->Sent.empty());
        EXPECT_EQ(q->Meta, QByteArray::fromHex("43104C02400307F7"));
        EXPECT_EQ(q->DLength, 0);
        EXPECT_FALSE(r.h.doc.SongChanged);
        EXPECT_FALSE(saved().contains(q8.left(q8.size() - 2)));
        EXPECT_EQ(r.c().ActiveParameter, 3);
        // The band peaks (row 4, Right), then Up and Right move its Q.
        r.key(Qt::Key_Down);
        r.key(Qt::Key_Right);
        EXPECT_EQ(r.w->valueLabel(4)->text(), QStringLiteral("peak"));
        EXPECT_TRUE(r.w->slider(3)->isEnabled());
        r.key(Qt::Key_Up);
        r.key(Qt::Key_Right);
        EXPECT_EQ(r.w->valueLabel(3)->text(), QStringLiteral("0.8"));
        EXPECT_EQ(r.out->Sent, (std::vector<QByteArray>{QByteArray::fromHex("43104C02400401F7"), q8}));
        EXPECT_EQ(q->Meta, q8);
        EXPECT_EQ(q->DLength, 8);
        EXPECT_TRUE(saved().contains(QByteArray::fromHex("F008") + q8));
    }
}
