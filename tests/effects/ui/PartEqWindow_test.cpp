// The part EQ window through real key, wheel and mouse events: its layout
// and pictures (Tyros and Genos, German and English), the keys it keeps and
// the ones it passes on, the wheel in both senses, the name and value
// labels, the caption's export, its place, and the loaders that show a part
// in it without writing or sending anything.
#include "effects/ui/PartEqWindow.h"

#include "app/SongIO.h"
#include "controls/ui/CustomTrackBar.h"
#include "effects/ui/EffectEditorLook.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"
#include "effects/ui/EffectLookTestUtil.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace vlx;
using testutil::hexText;

namespace {

void peqWheel(QWidget* slider, int delta)
{
    const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
    QWheelEvent e(at, slider->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &e);
}

QString peqHex(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ')).toUpper(); }

// A song opened for one model with its effect track, and its part EQ window
// on a controller of the song's records.
struct WindowRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    std::shared_ptr<effecttest::SentSysex> out = std::make_shared<effecttest::SentSysex>();
    std::unique_ptr<PartEqController> c;
    std::unique_ptr<PartEqWindow> w;
    QList<int> pressed, released;
    QStringList messages;
    bool loaded = true;
    QWidget anchor;

    explicit WindowRig(int code, bool german = false, int left = -9999, int top = -9999)
        : h(code), d(EffectDescriptor(code))
    {
        EXPECT_NE(d, nullptr) << code;
        const QString path = effecttest::writeOneTrackSong(
            dir, testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440));
        EXPECT_TRUE(h.open(path)) << h.Loaded.Message.toStdString();
        h.song.MidiFileName = path;
        c = std::make_unique<PartEqController>(h.doc, h.EffectRecords.of(d->Row->Id), *d, out.get(), german);
        c->setDecimalPoint(QLatin1Char('.'));
        anchor.setGeometry(100, 100, 1000, 700);
        PartEqSetup s;
        s.Doc = &h.doc;
        s.Controller = c.get();
        s.OwnedOutput = out;
        s.German = german;
        s.Anchor = &anchor;
        s.Centred = left < -9998 || top < -9998;
        s.Left = left;
        s.Top = top;
        s.SongLoaded = [this] { return loaded; };
        s.SongPath = [this] { return h.song.MidiFileName; };
        s.Message = [this](const QString& m) { messages << m; };
        s.PassKey = [this](QKeyEvent* e) {
            (e->type() == QEvent::KeyPress ? pressed : released) << e->key();
            return true;
        };
        w = std::make_unique<PartEqWindow>(std::move(s));
        h.doc.SongChanged = false;
    }
    PtrMidiEvent tmpl(int channel, int row) const { return c->templateOf(channel, row); }
    void clear()
    {
        out->Sent.clear();
        h.doc.SongChanged = false;
    }
};

}  // namespace

// The layout of both kinds of windows, the texts until a part is loaded
// ("MIDI Channel" in English, "Ch 1" in German) and after; the pictures.
TEST(PartEqWindow, LayoutTextsAndPictures)
{
    struct Case {
        int code;
        bool german;
        const char* picture;
        int nameX, nameW;
        const char* caption;
        const char* before;
    } cases[] = {
        {9, false, "part-eq-tyros-en", 21, 120, "Tyros - Part EQ", "MIDI Channel"},
        {9, true, "part-eq-tyros-de", 21, 120, "Tyros - Part EQ", "Ch 1"},
        {87, false, "part-eq-genos-en", 25, 115, "Genos - Part EQ", "MIDI Channel"},
        {87, true, "part-eq-genos-de", 25, 115, "Genos - Part EQ", "Ch 1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.picture);
        WindowRig r(k.code, k.german);
        PartEqWindow& w = *r.w;
        EXPECT_EQ(w.size(), QSize(420, 204));
        EXPECT_EQ(w.captionLabel()->text(), QLatin1String(k.caption));
        EXPECT_EQ(w.channelName()->geometry(), QRect(k.nameX, 3, k.nameW, 17));
        EXPECT_EQ(w.channelName()->text(), "MIDI Channel");
        EXPECT_EQ(w.channelLabel()->text(), QLatin1String(k.before));
        const int y[] = {0, 36, 59, 87, 110};
        const char* texts[] = {"", "+0dB", "100Hz", "+0dB", "10kHz"};
        const char* names[] = {"", "Bass Gain", "Bass Frequency", "Treble Gain", "Treble Frequency"};
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(w.nameLabel(row)->geometry(), QRect(21, y[row], 120, 17));
            EXPECT_EQ(w.nameLabel(row)->text(), QLatin1String(names[row]));
            EXPECT_EQ(w.valueLabel(row)->geometry(), QRect(320, y[row], 75, 17));
            EXPECT_EQ(w.valueLabel(row)->text(), QLatin1String(texts[row]));
            EXPECT_EQ(w.slider(row)->pos(), QPoint(148, y[row] - 3));
        }
        // Before any part: the design texts, the sliders without a value.
        EXPECT_TRUE(w.grab().save(windowtest::artifact(QLatin1String(k.picture) + QStringLiteral("-new"))));
        r.h.song.MidiData[9].MidiChannel = 9;
        w.LoadActivePart(9, QStringLiteral("Jazz Kit"));
        EXPECT_EQ(w.channelLabel()->text(), "Ch 10 - Jazz Kit");
        r.c->SetValue(PartEqController::kBassGain, 80);
        r.c->SetValue(PartEqController::kTrebleFreq, 40);
        EXPECT_EQ(w.valueLabel(1)->text(), "+3.2dB");
        EXPECT_EQ(w.valueLabel(2)->text(), "80Hz");
        EXPECT_EQ(w.valueLabel(4)->text(), "2.0kHz");
        EXPECT_EQ(w.slider(4)->Value(), 40);
        w.show();
        effecttest::checkLabelsFit(w, [](const QLabel* l) { return l->parentWidget() && l->parentWidget()->objectName() == "Panel_Middle"; });
        EXPECT_TRUE(w.grab().save(windowtest::artifact(QLatin1String(k.picture))));
    }
}

// Esc hides and is kept; Enter and letters go to the program's keyboard,
// every release too; Left/Right step the active row; Up/Down stop at the
// first and last row; a slider without a value takes its minimum on Right.
TEST(PartEqWindow, KeysKeptAndPassedOn)
{
    WindowRig r(31);
    PartEqWindow& w = *r.w;
    w.show();
    QTest::keyClick(&w, Qt::Key_Left);
    EXPECT_EQ(r.c->control(1).Value, EffectControlState::kUnset);
    QTest::keyClick(&w, Qt::Key_Right);
    EXPECT_EQ(r.c->control(1).Value, 0);
    EXPECT_EQ(w.valueLabel(1)->text(), "-12.8dB");
    ASSERT_EQ(r.out->Sent.size(), 1u);
    EXPECT_EQ(peqHex(r.out->Sent[0]), "43 10 4C 08 00 72 00 F7");

    w.LoadActivePart(0, QStringLiteral("Piano"));
    r.clear();
    QTest::keyClick(&w, Qt::Key_Up);
    EXPECT_EQ(r.c->ActiveParameter, 1);
    for (int i = 0; i < 5; ++i) QTest::keyClick(&w, Qt::Key_Down);
    EXPECT_EQ(r.c->ActiveParameter, 4);
    QTest::keyClick(&w, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(w.valueLabel(4)->text(), "11.0kHz");
    ASSERT_EQ(r.out->Sent.size(), 1u);
    EXPECT_EQ(peqHex(r.out->Sent[0]), "43 10 4C 08 00 77 37 F7");
    EXPECT_EQ(r.tmpl(0, 4)->DLength, 8);
    // The Shift key itself is one the window does not use.
    EXPECT_EQ(r.pressed, (QList<int>{Qt::Key_Shift}));
    r.pressed.clear();

    QTest::keyClick(&w, Qt::Key_Return);
    QTest::keyClick(&w, Qt::Key_A);
    EXPECT_EQ(r.pressed, (QList<int>{Qt::Key_Return, Qt::Key_A}));
    EXPECT_GE(r.released.size(), 2);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(r.pressed.size(), 2);

    // Shown again by the Equalizer label: the arrows start on row 1.
    w.SetShown(true);
    EXPECT_EQ(r.c->ActiveParameter, 1);
}

// The wheel over a slider: one step per event in the model's sense, none
// without a song, none past a bound.
TEST(PartEqWindow, WheelInBothSenses)
{
    struct Case {
        int code, from, delta, to;
    } cases[] = {{87, 40, 120, 40}, {87, 39, 120, 40}, {87, 39, -240, 38}, {9, 39, 120, 38}, {9, 39, -120, 40}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " " << k.from << " " << k.delta);
        WindowRig r(k.code);
        r.w->show();
        r.w->LoadActivePart(0, QStringLiteral("Piano"));
        r.c->SetValue(PartEqController::kBassFreq, k.from);
        r.clear();
        r.loaded = false;
        peqWheel(r.w->slider(2), k.delta);
        EXPECT_EQ(r.c->control(2).Value, k.from);
        r.loaded = true;
        peqWheel(r.w->slider(2), k.delta);
        EXPECT_EQ(r.c->control(2).Value, k.to);
        EXPECT_EQ(r.w->slider(2)->Value(), k.to);
        EXPECT_EQ(r.out->Sent.size(), k.from == k.to ? 0u : 1u);
        EXPECT_EQ(r.c->ActiveParameter, 1);
    }
}

// A press on a name picks its row on the Tyros 1 (not on the Genos); a
// double click on a value goes back to the default.
TEST(PartEqWindow, NameAndValueLabels)
{
    for (int code : {9, 87}) {
        SCOPED_TRACE(code);
        WindowRig r(code);
        r.w->show();
        r.w->LoadActivePart(0, QStringLiteral("Piano"));
        QTest::mouseClick(r.w->nameLabel(3), Qt::RightButton);
        EXPECT_EQ(r.c->ActiveParameter, code == 9 ? 3 : 1);
        r.c->SetValue(PartEqController::kTrebleFreq, 47);
        r.clear();
        QTest::mouseDClick(r.w->valueLabel(4), Qt::LeftButton);
        EXPECT_EQ(r.w->valueLabel(4)->text(), "10.0kHz");
        ASSERT_EQ(r.out->Sent.size(), 1u);
        EXPECT_EQ(peqHex(r.out->Sent[0]), "43 10 4C 08 00 77 36 F7");
        EXPECT_EQ(r.tmpl(0, 4)->DLength, 0);
        r.clear();
        QTest::mouseDClick(r.w->valueLabel(4), Qt::LeftButton);
        EXPECT_TRUE(r.out->Sent.empty());
        EXPECT_FALSE(r.h.doc.SongChanged);
    }
}

// Alt + left on the Genos caption writes the part's file beside the song
// (Shift and Ctrl allowed); the right button, a click without Alt and the
// Tyros caption write nothing.
TEST(PartEqWindow, CaptionExport)
{
    for (int code : {87, 9}) {
        SCOPED_TRACE(code);
        WindowRig r(code);
        r.w->show();
        r.w->LoadActivePart(2, QStringLiteral("Strings"));
        r.c->SetValue(PartEqController::kBassGain, 70);
        const QString file = r.dir.filePath("_PartEQ_ch3.mid");
        QTest::mouseClick(r.w->captionLabel(), Qt::RightButton, Qt::AltModifier);
        QTest::mouseClick(r.w->captionLabel(), Qt::LeftButton);
        EXPECT_FALSE(QFile::exists(file));
        QTest::mouseClick(r.w->captionLabel(), Qt::LeftButton, Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(QFile::exists(file), code == 87);
        if (code == 87) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), hexText("4D546864000000060000000101E04D54726B0000002300FF21010001FF030B5F5061727445515F6368"
                                           "3309F00843104C08027246F70AFF2F00"));
        }
        EXPECT_TRUE(r.messages.isEmpty());
    }
}

// A place never stored (either coordinate) opens centred on the main
// window; a stored one is used as it is.
TEST(PartEqWindow, PlaceCentredUntilStored)
{
    struct Case {
        int left, top;
        bool centred;
    } cases[] = {{-9999, -9999, true}, {-9999, 200, true}, {300, -9999, true}, {300, 200, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.left << " " << k.top);
        WindowRig r(74, false, k.left, k.top);
        r.w->show();
        if (k.centred) {
            EXPECT_LE((r.w->frameGeometry().center() - r.anchor.frameGeometry().center()).manhattanLength(), 40);
        } else {
            EXPECT_EQ(r.w->pos(), QPoint(300, 200));
        }
    }
}

// The loaders through the window set-up's windows: a part shown anew
// writes and sends nothing; effect editing off, another model, no window:
// nothing is loaded. Hidden windows are loaded too.
TEST(PartEqWindow, LoadersShowAPartWithoutWriting)
{
    WindowRig r(97);
    struct Factory final : IEffectWindowFactory {
        WindowRig* rig;
        std::unique_ptr<IEffectWindow> Create(const EffectWindowRequest& q) override
        {
            if (q.Kind != EffectWindowKind::MultiPart) return nullptr;
            PartEqSetup s;
            s.Doc = &rig->h.doc;
            s.Controller = rig->c.get();
            return std::make_unique<PartEqWindow>(std::move(s));
        }
    } factory;
    factory.rig = &r;
    EffectWindows windows;
    EffectSetupOptions o;
    o.MainCode = 97;
    EffectSetupFlags flags;
    CreateModelEffectForms(windows, factory, o, flags);
    auto* w = dynamic_cast<PartEqWindow*>(windows.Find(EffectModelId::PSRSX900, EffectWindowKind::MultiPart));
    ASSERT_NE(w, nullptr);
    r.c->setChannel(4);
    r.c->SetValue(PartEqController::kBassGain, 100);
    r.c->SetValue(PartEqController::kBassFreq, 30);
    r.clear();

    EXPECT_FALSE(ReloadPartEqWindow(windows, PartEqGate{97, true, false}, 4, QStringLiteral("Organ")));
    EXPECT_FALSE(ReloadPartEqWindow(windows, PartEqGate{87, true, true}, 4, QStringLiteral("Organ")));
    EXPECT_FALSE(ReloadPartEqWindow(windows, PartEqGate{97, false, true}, 4, QStringLiteral("Organ")));
    EXPECT_TRUE(ReloadPartEqWindow(windows, PartEqGate{97, true, true}, 0, QStringLiteral("Organ")));
    EXPECT_EQ(w->channelLabel()->text(), "Ch 1 - Organ");
    EXPECT_EQ(w->valueLabel(1)->text(), "+0.0dB");
    EXPECT_TRUE(ReloadPartEqWindow(windows, PartEqGate{97, true, true}, 4, QStringLiteral("Organ")));
    EXPECT_EQ(w->channelLabel()->text(), "Ch 5 - Organ");
    EXPECT_EQ(w->valueLabel(1)->text(), "+7.2dB");
    EXPECT_EQ(w->valueLabel(2)->text(), "630Hz");
    EXPECT_EQ(w->slider(2)->Value(), 30);
    EXPECT_TRUE(r.out->Sent.empty());
    EXPECT_FALSE(r.h.doc.SongChanged);

    // The settings no longer serve the window: it goes.
    w->SetShown(true);
    EXPECT_EQ(HideInapplicablePartEqWindows(windows, PartEqGate{97, true, true}), 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(HideInapplicablePartEqWindows(windows, PartEqGate{97, false, true}), 1);
    EXPECT_FALSE(w->isVisible());
}

// A drag holds fractional positions: each whole step is written and sent
// once, however often the slider reports it.
TEST(PartEqWindow, ADragStepIsWrittenAndSentOnce)
{
    WindowRig r(59);
    r.w->show();
    r.w->LoadActivePart(6, QStringLiteral("Brass"));
    r.clear();
    TCustomTrackBar* s = r.w->slider(PartEqController::kTrebleGain);
    s->setSValue(70.2f);
    s->setSValue(70.4f);
    s->setValue(70);
    s->setSValue(71.1f);
    ASSERT_EQ(r.out->Sent.size(), 2u);
    EXPECT_EQ(peqHex(r.out->Sent[0]), "43 10 4C 08 06 73 46 F7");
    EXPECT_EQ(peqHex(r.out->Sent[1]), "43 10 4C 08 06 73 47 F7");
    EXPECT_EQ(r.w->valueLabel(3)->text(), "+1.4dB");
    EXPECT_EQ(r.tmpl(6, PartEqController::kTrebleGain)->DLength, 8);

    // A mouse drag that ends between two steps (28..58 over the slider's
    // travel): the thumb goes onto the step of its value, sent once.
    TCustomTrackBar* f = r.w->slider(PartEqController::kTrebleFreq);
    const QPoint from(2, f->height() / 2), to(9, f->height() / 2);
    QTest::mousePress(f, Qt::LeftButton, Qt::NoModifier, from);
    const int pressed = f->Value();
    r.clear();
    QMouseEvent move(QEvent::MouseMove, QPointF(to), f->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f, &move);
    QTest::mouseRelease(f, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_NE(f->Value(), pressed);
    EXPECT_EQ(f->SValue(), float(f->Value()));
    ASSERT_EQ(r.out->Sent.size(), 1u);
    EXPECT_EQ(r.out->Sent[0], QByteArray::fromHex("43104C080677") + char(f->Value()) + QByteArray::fromHex("F7"));
}
