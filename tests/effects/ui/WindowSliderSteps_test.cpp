// Sliders of few values in the effect windows, dragged, turned and stepped
// as the user does it: wherever the mouse lets go, the thumb stands at the
// place of the whole value the row shows and the song holds, and a wheel
// turn or an arrow key after such a drag leaves it there too. The windows
// are the real ones, shown offscreen; the places are worked out by hand for
// the 166-pixel track and 35-pixel thumb (margins 2: 127 pixels of travel).
#include "effects/ui/BlockEditorTestUtil.h"
#include "effects/ui/MasterEqWindow.h"
#include "effects/ui/VocalWindowTestUtil.h"
#include "effects/ui/SongEventWindowTestUtil.h"

#include "app/SongIO.h"
#include "controls/ui/CustomTrackBar.h"
#include "effects/EffectModels.h"
#include "effects/MasterEqController.h"
#include "effects/ui/EffectWindowSetup.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"
#include "sysex/RolandScInsFx.h"
#include "sysex/SysexTestUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vlx;

namespace {

struct QuietOut final : ISongEventOutput {
    bool Playing() const override { return false; }
    bool SendLive(const QByteArray&) override { return true; }
    void SendNow(const QByteArray&) override {}
    void Keep(const QByteArray&, const QByteArray&) override {}
};

// One slider of one shown window, with the label that shows its value and
// what the song holds for it.
struct Target {
    std::shared_ptr<void> owner;
    QWidget* window = nullptr;
    TCustomTrackBar* slider = nullptr;
    QLabel* text = nullptr;
    std::function<int()> stored;
};

struct SongEventHost {
    SongDocument doc;
    sxt::Pass p;
    QuietOut out;
    std::unique_ptr<SongEventWindow> w;
    void make(SongEventEditorKind kind, int code)
    {
        w = songeventtest::makeWindow(doc, p, out, kind, code, false, PartEqTitle(code, false));
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    Target row(const std::shared_ptr<SongEventHost>& self, int tag, int editorRow)
    {
        Target t;
        t.owner = self;
        t.window = w.get();
        t.slider = w->findChild<TCustomTrackBar*>(QStringLiteral("Slider%1").arg(tag));
        t.text = w->findChild<QLabel*>(QStringLiteral("L_Row%1Value").arg(tag));
        SongEventEditor* ed = &w->editor();
        t.stored = [ed, editorRow] { return ed->row(editorRow).Value; };
        return t;
    }
};

// A Sound Canvas song (SC-88Pro, code 1) whose insertion effect of the
// given type is switched on for part 1; `tag` picks the slider.
Target ScRow(const char* typeMessage, int tag)
{
    auto h = std::make_shared<SongEventHost>();
    Song& s = h->doc.song();
    sxt::makeSong(s, 3);
    sxt::addSx(s, 1, 0, "F0 41 10 42 12 40 41 22 01 5C F7");
    sxt::addSx(s, 1, 10, typeMessage);
    s.MidiFileLoaded = true;
    SysexContext ctx{s, h->p.opt, h->p.b};
    EXPECT_TRUE(SearchRolandSCFXInsertSysex(ctx));
    SetScInsertionFromSong(h->p.b);
    h->make(SongEventEditorKind::ScInsertion, 1);
    EXPECT_TRUE(h->w->editor().scOn());
    return h->row(h, tag, h->w->editor().scRowOfTag(tag));
}
Target ScAutoWahFltType() { return ScRow("F0 41 10 42 12 40 03 00 01 21 1B F7", 1); }
Target ScStereoEqM1Q() { return ScRow("F0 41 10 42 12 40 03 00 01 00 3C F7", 6); }

// The Integra-7 part EQ of part 1 with its low frequency (400 Hz) and high
// frequency (4000 Hz) messages; `row` counts from 0.
Target Integra7Row(int row)
{
    auto h = std::make_shared<SongEventHost>();
    Song& s = h->doc.song();
    sxt::makeSong(s, 2);
    s.MidiFileLoaded = true;
    h->p.b.RolandIntegra7PartEQ[0][2] = sxt::addSx(s, 1, 0, "F0 41 10 00 00 64 12 18 00 50 01 01 16 F7", false);
    h->p.b.RolandIntegra7PartEQ[0][0] = sxt::addSx(s, 1, 5, "F0 41 10 00 00 64 12 18 00 50 06 01 11 F7", false);
    h->make(SongEventEditorKind::Integra7PartEq, 71);
    return h->row(h, row + 1, row);
}

// The Korg Pa3X Musikant part EQ of part 1, all gains at 0; `row` from 0.
Target KorgRow(int row)
{
    auto h = std::make_shared<SongEventHost>();
    Song& s = h->doc.song();
    sxt::makeSong(s, 2);
    s.MidiFileLoaded = true;
    h->p.b.KorgPaXXXPartEQ[0] =
        sxt::addSx(s, 1, 0, "F0 42 7F 60 00 01 00 10 00 00 00 00 01 00 00 02 00 03 00 04 00 05 00 5A F7");
    h->make(SongEventEditorKind::KorgPartEq, 64);
    return h->row(h, row + 1, row);
}

// The Motif XF master EQ; slider n counts from 1.
struct MotifHost {
    QTemporaryDir dir;
    std::unique_ptr<HeadlessSong> h;
    std::shared_ptr<effecttest::SentSysex> out = std::make_shared<effecttest::SentSysex>();
    std::unique_ptr<MasterEqWindow> w;
};
Target MotifXfMasterEq(int n)
{
    auto m = std::make_shared<MotifHost>();
    SettingsValues sv;
    sv.MotifDSPsEnabled = true;
    sv.MotifMasterEQFX = true;
    m->h = std::make_unique<HeadlessSong>(69, sv);
    EXPECT_TRUE(m->h->open(effecttest::writeOneTrackSong(m->dir, testutil::ev(0, {0x90, 60, 100}) + testutil::eot(960))));
    const EffectModelDescriptor* d = EffectDescriptor(69);
    MasterEqWindowSetup s;
    s.Doc = &m->h->doc;
    s.Records = &m->h->EffectRecords.of(d->Row->Id);
    s.Descriptor = d;
    s.OwnedOutput = m->out;
    s.PassKey = [](QKeyEvent*) { return true; };
    m->w = std::make_unique<MasterEqWindow>(std::move(s));
    m->w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m->w.get()));
    Target t;
    t.owner = m;
    t.window = m->w.get();
    t.slider = m->w->slider(n);
    t.text = m->w->valueLabel(n);
    MasterEqWindow* w = m->w.get();
    t.stored = [w, n] { return w->controller().slider(n).Value; };
    return t;
}

// Grabs the thumb in its middle, moves the pointer dx pixels one pixel at a
// time and lets go there.
void DragThumb(TCustomTrackBar* s, int dx)
{
    const QPoint from(int(s->ThumbRect().center().x()), 10);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, from);
    const int step = dx < 0 ? -1 : 1;
    for (int d = step; d != dx + step; d += step) QTest::mouseMove(s, from + QPoint(d, 0));
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
}

void Wheel(TCustomTrackBar* s, int delta)
{
    const QPointF pos(s->ThumbRect().center().x(), 10);
    QWheelEvent ev(pos, s->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(s, &ev);
}

// The thumb, the value, the row's text and the song agree.
void ExpectAt(const Target& t, int value, const char* text, int thumbLeft)
{
    EXPECT_EQ(t.slider->Value(), value);
    EXPECT_EQ(t.slider->SValue(), float(value));
    EXPECT_EQ(t.stored(), value);
    EXPECT_EQ(t.text->text().replace(u',', u'.'), QLatin1String(text));
    EXPECT_EQ(t.slider->ThumbRect().left(), thumbLeft);
    EXPECT_FALSE(t.slider->MouseIsDown());
}

}  // namespace

// A drag that lets go between two values, short and long, on the switches
// drawn as sliders and on a many-valued gain: the thumb goes to the place of
// the value it reports, not where the pointer stopped.
TEST(WindowSliderSteps, DragLetGoBetweenValuesLeavesTheThumbOnTheValue)
{
    const struct {
        const char* name;
        std::function<Target()> open;
        int startValue, startLeft;
        int dx;           // where the pointer lets go, from the thumb's middle
        int value;        // the value there
        const char* text;
        int thumbLeft;    // the value's place
        const char* shot;
    } cases[] = {
        // 0..1: 0 at the start of the travel (2), 1 at its end (129).
        {"SC-88Pro Auto-Wah Flt Type, 30 px", ScAutoWahFltType, 1, 129, -30, 1, "BPF", 129,
         "slider_steps_sc88pro_flt_type_after_short_drag"},
        {"SC-88Pro Auto-Wah Flt Type, 90 px", ScAutoWahFltType, 1, 129, -90, 0, "LPF", 2,
         "slider_steps_sc88pro_flt_type_after_long_drag"},
        // 0..4: 1 at 2 + 127/4.
        {"SC-88Pro Stereo EQ M1 Q", ScStereoEqM1Q, 0, 2, 40, 1, "1.0", 33, nullptr},
        {"Integra-7 Low Frequency", [] { return Integra7Row(1); }, 1, 129, -30, 1, "400Hz", 129,
         "slider_steps_integra7_low_frequency_after_drag"},
        // 0..2: 1 in the middle (65), 2 at the end.
        {"Integra-7 Hi Frequency, 25 px", [] { return Integra7Row(6); }, 1, 65, 25, 1, "4000Hz", 65, nullptr},
        {"Integra-7 Hi Frequency, 40 px", [] { return Integra7Row(6); }, 1, 65, 40, 2, "8000Hz", 129, nullptr},
        // -36..36: the pointer stops at 94, value 16 stands at 2 + 52 x 127 / 72.
        {"Korg Pa3X low gain", [] { return KorgRow(2); }, 0, 65, 29, 16, "+8.0dB", 93, nullptr},
        // 0..1 shape switch ("shelv", "peak").
        {"Motif XF master EQ Shape EQ 1", [] { return MotifXfMasterEq(4); }, 0, 2, 40, 0, "shelv", 2,
         "slider_steps_motif_xf_shape_after_drag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Target t = c.open();
        ASSERT_NE(t.slider, nullptr);
        ASSERT_NE(t.text, nullptr);
        ASSERT_TRUE(t.slider->isEnabled());
        ASSERT_EQ(t.slider->Value(), c.startValue);
        ASSERT_EQ(t.slider->ThumbRect().left(), c.startLeft);
        DragThumb(t.slider, c.dx);
        ExpectAt(t, c.value, c.text, c.thumbLeft);
        if (c.shot) {
            QApplication::processEvents();
            EXPECT_TRUE(t.window->grab().save(windowtest::artifact(QString::fromLatin1(c.shot))));
        }
    }
}

// After a drag that let go between values, a wheel turn or an arrow key,
// whether it changes the value or stops at an end, leaves the thumb on the
// value: the Sound Canvas and Korg windows take the wheel, the Integra-7 and
// Korg windows the arrow keys of the active row.
TEST(WindowSliderSteps, WheelAndKeysAfterADragKeepTheThumbOnTheValue)
{
    {
        SCOPED_TRACE("SC-88Pro Flt Type, wheel");
        const Target t = ScAutoWahFltType();
        DragThumb(t.slider, -30);
        Wheel(t.slider, -120);  // towards the user raises: already at 1
        ExpectAt(t, 1, "BPF", 129);
        Wheel(t.slider, 120);
        ExpectAt(t, 0, "LPF", 2);
        Wheel(t.slider, 120);
        ExpectAt(t, 0, "LPF", 2);
    }
    {
        SCOPED_TRACE("Integra-7 Low Frequency, keys");
        const Target t = Integra7Row(1);
        QTest::keyClick(t.window, Qt::Key_Down);  // the keys' row: Low Frequency
        DragThumb(t.slider, -30);
        QTest::keyClick(t.window, Qt::Key_Right);  // already at 1
        ExpectAt(t, 1, "400Hz", 129);
        QTest::keyClick(t.window, Qt::Key_Left);
        ExpectAt(t, 0, "200Hz", 2);
    }
    {
        SCOPED_TRACE("Korg Pa3X low gain, wheel and keys");
        const Target t = KorgRow(2);
        for (int k = 0; k < 2; ++k) QTest::keyClick(t.window, Qt::Key_Down);
        DragThumb(t.slider, 29);
        Wheel(t.slider, 120);  // away from the user raises here
        ExpectAt(t, 17, "+8.5dB", 95);
        QTest::keyClick(t.window, Qt::Key_Left);
        ExpectAt(t, 16, "+8.0dB", 93);
    }
}

// A type chosen in the Sound Canvas window gives each row the type's range
// and value: every shown slider's thumb stands at the place of its value,
// also where the new value is the old one in another range (Distorsion's
// Drive turned to 1 of 0..127 becomes Auto-Wah's Flt Type 1 of 0..1). Every
// type after every other, with the defaults and after the first row was
// turned to 1.
TEST(WindowSliderSteps, AChosenTypePutsEveryThumbOnItsValue)
{
    auto place = [](const TCustomTrackBar* s) {
        // 2 + (value - min) x 127 / (max - min), cut to a whole pixel.
        return 2 + (s->Value() - s->MinValue()) * 127 / (s->MaxValue() - s->MinValue());
    };
    for (const bool turned : {false, true}) {
        for (int from = 0; from < 5; ++from) {
            for (int to = 0; to < 5; ++to) {
                if (to == from) continue;
                SCOPED_TRACE(testing::Message() << "type " << from << " then " << to << (turned ? ", row 1 at 1" : ""));
                SongEventHost h;
                sxt::makeSong(h.doc.song(), 3);
                h.doc.song().MidiFileLoaded = true;
                SysexContext ctx{h.doc.song(), h.p.opt, h.p.b};
                ASSERT_TRUE(SearchRolandSCFXInsertSysex(ctx));
                SetScInsertionFromSong(h.p.b);
                h.make(SongEventEditorKind::ScInsertion, 1);
                ASSERT_FALSE(h.w->editor().scOn());
                auto* type = h.w->findChild<QComboBox*>(QStringLiteral("CB_EffectType"));
                ASSERT_NE(type, nullptr);
                windowtest::choose(type, type->itemText(from));
                if (turned) {
                    // Row 1 turned to 1 with the wheel while the effect is on.
                    auto* on = h.w->findChild<QLabel*>(QStringLiteral("Img_EffectOn"));
                    QTest::mouseClick(on, Qt::LeftButton);
                    TCustomTrackBar* first = h.w->findChild<TCustomTrackBar*>(QStringLiteral("Slider1"));
                    for (int k = 0; k < 130 && first->Value() > 1; ++k) Wheel(first, 120);
                    if (first->Value() < 1) Wheel(first, -120);
                    ASSERT_EQ(first->Value(), 1);
                    QTest::mouseClick(on, Qt::LeftButton);
                    ASSERT_FALSE(h.w->editor().scOn());
                }
                windowtest::choose(type, type->itemText(to));
                ASSERT_EQ(h.w->editor().scType(), to);
                for (int tag = 1; tag <= 16; ++tag) {
                    const auto* s = h.w->findChild<TCustomTrackBar*>(QStringLiteral("Slider%1").arg(tag));
                    ASSERT_NE(s, nullptr);
                    if (!s->isVisibleTo(h.w.get())) continue;
                    EXPECT_EQ(s->ThumbRect().left(), place(s))
                        << "slider " << tag << " at " << s->Value() << " of " << s->MinValue() << ".." << s->MaxValue();
                }
                if (turned && from == 1 && to == 0) {
                    QApplication::processEvents();
                    EXPECT_TRUE(h.w->grab().save(windowtest::artifact(QStringLiteral("slider_steps_sc88pro_distorsion_drive_1_then_auto_wah"))));
                }
            }
        }
    }
}

// The Yamaha block and vocal effect editors, a type after another through
// the whole table, with Ctrl+Down where the editor steps with it, else from
// the type menu: every shown slider's thumb stands at the place of its
// value, also where the new type keeps the number in another range (the
// PSR-SX900 reverb's Echo: Parameter 2 at 64 of 1..127 stood at the start).
TEST(WindowSliderSteps, TypeAfterTypeKeepsEveryThumbOnItsValue)
{
    auto check = [](QWidget& w, const std::string& where) {
        int wrong = 0;
        for (const TCustomTrackBar* s : w.findChildren<TCustomTrackBar*>()) {
            if (!s->isVisibleTo(&w) || !s->isEnabled() || s->MaxValue() <= s->MinValue()) continue;
            if (s->Value() < s->MinValue() || s->Value() > s->MaxValue()) continue;
            const double travel = s->width() - 4 - s->ThumbRect().width();
            const int place = int(2 + (s->Value() - s->MinValue()) * travel / (s->MaxValue() - s->MinValue()));
            if (int(s->ThumbRect().left()) != place && ++wrong <= 3)
                ADD_FAILURE() << where << ": " << s->objectName().toStdString() << " at " << s->Value() << " of "
                              << s->MinValue() << ".." << s->MaxValue() << ", thumb " << s->ThumbRect().left()
                              << " instead of " << place;
        }
        return wrong;
    };
    const struct {
        int code;
        EffectBlockId block;
        bool ctrlSteps;
    } blocks[] = {
        {97, EffectBlockId::Reverb, true},    {97, EffectBlockId::Chorus, true},
        {97, EffectBlockId::Variation, true}, {97, EffectBlockId::Insertion, true},
        {9, EffectBlockId::Reverb, false},    {9, EffectBlockId::Chorus, false},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(testing::Message() << "model " << b.code << ", block " << int(b.block));
        edtest::EditorRig rig(b.code);
        BlockEditorWindow& w = rig.open(b.block);
        w.show();
        const EffectCatalogueView* v = w.controller().view();
        ASSERT_NE(v, nullptr);
        int wrong = 0;
        for (int r = 0; r < v->rowCount(); ++r) {
            if (b.ctrlSteps) rig.key(Qt::Key_Down, Qt::ControlModifier);
            else w.ChooseRow(r);
            wrong += check(w, w.controller().typeText().toStdString());
            if (b.code == 97 && b.block == EffectBlockId::Reverb && w.controller().typeText() == QLatin1String("Echo")) {
                QApplication::processEvents();
                EXPECT_TRUE(w.grab().save(windowtest::artifact(QStringLiteral("slider_steps_psr_sx900_reverb_echo_by_ctrl_down"))));
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    {
        SCOPED_TRACE("PSR-SX900 vocal effect");
        vocaltest::VocalRig rig(97);
        rig.ve->show();
        const EffectCatalogueView* v = rig.c->Effect.view();
        ASSERT_NE(v, nullptr);
        int wrong = 0;
        for (int r = 0; r < v->rowCount(); ++r) {
            rig.ve->ChooseRow(r);
            wrong += check(*rig.ve, v->Rows[size_t(r)].Name.toStdString());
        }
        EXPECT_EQ(wrong, 0);
    }
}
