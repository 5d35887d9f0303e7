// The song-event editor window driven as the user drives it: the Sound
// Canvas insertion effect (type and channel while off, the effect switch,
// the rows, their wheel and double-click), the Korg Pa and Integra-7 part EQ
// (keys, wheel, the output menu). Pictures in German and English go to
// artifacts/ for a reviewer.
#include "effects/ui/SongEventWindow.h"

#include "controls/ui/CustomTrackBar.h"
#include "effects/EffectModels.h"
#include "effects/ui/EffectLookTestUtil.h"
#include "effects/ui/SongEventWindowTestUtil.h"
#include "sysex/RolandScInsFx.h"
#include "sysex/SysexTestUtil.h"
#include "support/WindowTestUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QTest>

using namespace vlx;
using sxt::hexOf;

namespace {

struct WindowOut final : ISongEventOutput {
    bool playing = false;
    std::vector<QByteArray> sent, kept;
    bool Playing() const override { return playing; }
    bool SendLive(const QByteArray& b) override
    {
        sent.push_back(b);
        return true;
    }
    void SendNow(const QByteArray& b) override { sent.push_back(b); }
    void Keep(const QByteArray&, const QByteArray& b) override { kept.push_back(b); }
};

struct SongEventRig {
    SongDocument doc;
    sxt::Pass p;
    WindowOut out;
    std::unique_ptr<SongEventWindow> w;
    void make(SongEventEditorKind kind, int code, bool german, const QString& title = {})
    {
        w = songeventtest::makeWindow(doc, p, out, kind, code, german, title);
    }
    template <class T>
    T* child(const char* name) const
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void shot(const QString& name)
    {
        w->show();
        QApplication::processEvents();
        effecttest::checkLabelsFit(*w, [](const QLabel* l) { return l->objectName().startsWith(QLatin1String("L_Row")); });
        EXPECT_TRUE(w->grab().save(windowtest::artifact(name)));
    }
};

// A song without insertion messages (the effect off), or one that switches
// a Stereo EQ on for part 1.
void scSong(SongEventRig& r, bool stereoEqOn = false)
{
    sxt::makeSong(r.doc.song(), 3);
    if (stereoEqOn) {
        sxt::addSx(r.doc.song(), 1, 0, "F0 41 10 42 12 40 41 22 01 5C F7");
        sxt::addSx(r.doc.song(), 1, 10, "F0 41 10 42 12 40 03 00 01 00 3C F7");
    }
    r.doc.song().MidiFileLoaded = true;
    SysexContext ctx{r.doc.song(), r.p.opt, r.p.b};
    ASSERT_TRUE(SearchRolandSCFXInsertSysex(ctx));
    SetScInsertionFromSong(r.p.b);
}

}  // namespace

// Rotary switched on, Stereo EQ off: the rows of each type at their places,
// the window's height the type's, the selectors only while the effect is off.
TEST(SongEventWindow, ScInsertionTypesInBothLanguages)
{
    for (bool german : {true, false}) {
        SCOPED_TRACE(german);
        SongEventRig r;
        scSong(r);
        r.make(SongEventEditorKind::ScInsertion, 1, german);
        EXPECT_EQ(r.w->captionLabel()->text(), QLatin1String("Roland Sound Canvas - Insert Fx"));
        EXPECT_EQ(r.child<QLabel>("FL_Ctrl")->text(), german ? QLatin1String("Effekt Typ") : QLatin1String("Effect type"));
        // Stereo EQ, off: 438 high, no EQ High or Panorama row, no switch.
        EXPECT_EQ(r.w->height(), 438);
        EXPECT_FALSE(r.child<QLabel>("L_Row11")->isVisibleTo(r.w.get()));
        EXPECT_FALSE(r.child<QLabel>("Img_SwitchOn")->isVisibleTo(r.w.get()));
        EXPECT_EQ(r.child<QLabel>("L_Row10")->text(), QLatin1String("M2 Gain"));
        EXPECT_FALSE(r.child<TCustomTrackBar>("Slider14")->isEnabled());
        r.shot(german ? QStringLiteral("song_event_sc_stereo_eq_de") : QStringLiteral("song_event_sc_stereo_eq_en"));

        auto* type = r.child<QComboBox>("CB_EffectType");
        ASSERT_TRUE(type->isEnabled());
        type->setCurrentIndex(3);
        emit type->activated(3);
        EXPECT_EQ(r.w->height(), 501);
        QTest::mouseClick(r.child<QLabel>("Img_EffectOn"), Qt::LeftButton);
        EXPECT_TRUE(r.w->editor().scOn());
        EXPECT_FALSE(type->isEnabled());
        EXPECT_FALSE(r.child<QComboBox>("CB_Channel")->isEnabled());
        EXPECT_EQ(r.child<QLabel>("L_EffectOn")->text(), QLatin1String("On"));
        EXPECT_TRUE(r.child<QLabel>("L_Param11")->isVisibleTo(r.w.get()));
        // Rotary's panorama stays disabled.
        EXPECT_FALSE(r.child<TCustomTrackBar>("Slider12")->isEnabled());
        EXPECT_TRUE(r.child<TCustomTrackBar>("Slider14")->isEnabled());
        // The speed switch goes to Fast with its message.
        QTest::mouseClick(r.child<QLabel>("Img_SwitchOn"), Qt::LeftButton);
        EXPECT_EQ(r.child<QLabel>("L_Param11Value")->text(), QLatin1String("Fast"));
        EXPECT_EQ(hexOf(r.p.b.RolandInsFxParameter[10]->Meta), "41 10 42 12 40 03 0D 7F 31 F7");
        r.shot(german ? QStringLiteral("song_event_sc_rotary_on_de") : QStringLiteral("song_event_sc_rotary_on_en"));
    }
}

// The Stereo EQ's high band gain is "Hi Gain" after the set-up of a song,
// whether it switches the effect on or leaves it off, "High Gain" once a
// type has been chosen in the window, and again "Hi Gain" after the next song.
TEST(SongEventWindow, ScStereoEqHighGainIsNamedAsTheLoadNamesIt)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        SongEventRig r;
        scSong(r, on);
        r.make(SongEventEditorKind::ScInsertion, 1, false);
        ASSERT_EQ(r.w->editor().scType(), int(kScStereoEq));
        ASSERT_EQ(r.w->editor().scOn(), on);
        auto* row4 = r.child<QLabel>("L_Row4");
        const QLatin1String loaded("Hi Gain");
        EXPECT_EQ(row4->text(), loaded);
        EXPECT_EQ(r.child<QLabel>("L_Row2")->text(), QLatin1String("Low Gain"));
        r.shot(on ? QStringLiteral("song_event_sc_stereo_eq_on_after_load")
                  : QStringLiteral("song_event_sc_stereo_eq_after_load"));
        // The type and the channel are chosen while the effect is off.
        if (on) QTest::mouseClick(r.child<QLabel>("Img_EffectOn"), Qt::LeftButton);
        ASSERT_FALSE(r.w->editor().scOn());
        EXPECT_EQ(row4->text(), loaded);  // switching does not rename
        auto* type = r.child<QComboBox>("CB_EffectType");
        for (int t : {int(kScRotary), int(kScStereoEq)}) {
            type->setCurrentIndex(t);
            emit type->activated(t);
        }
        EXPECT_EQ(row4->text(), QLatin1String("High Gain"));
        // The next song: as its set-up names the row.
        scSong(r, on);
        r.doc.beginSongReplace();
        r.doc.endSongReplace();
        EXPECT_EQ(row4->text(), loaded);
    }
}

// The wheel and the double-click of a row: a turn away lowers, the ends
// hold, no song no wheel; the double-click puts the type's reset back.
TEST(SongEventWindow, ScWheelAndDoubleClick)
{
    SongEventRig r;
    scSong(r);
    r.make(SongEventEditorKind::ScInsertion, 1, false);
    r.w->editor().setScOn(true);
    r.w->ShowController();
    auto* reverb = r.child<TCustomTrackBar>("Slider14");
    const int row = r.w->editor().scRowOfTag(14);
    r.w->SliderWheel(row, 120, {}, {});
    EXPECT_EQ(reverb->Value(), 39);
    EXPECT_EQ(r.child<QLabel>("L_Row14Value")->text(), QLatin1String("39"));
    EXPECT_EQ(r.p.b.RolandInsFxSendReverb->DLength, 10);
    QTest::mouseDClick(r.child<QLabel>("L_Row14Value"), Qt::LeftButton);
    EXPECT_EQ(reverb->Value(), 40);
    EXPECT_EQ(r.p.b.RolandInsFxSendReverb->DLength, 0);
    r.w->editor().setValue(row, 127);
    r.w->SliderWheel(row, -120, {}, {});
    EXPECT_EQ(r.w->editor().row(row).Value, 127);
    r.doc.song().MidiFileLoaded = false;
    r.w->SliderWheel(row, 120, {}, {});
    EXPECT_EQ(r.w->editor().row(row).Value, 127);
    // Esc hides the window.
    r.w->show();
    QTest::keyClick(r.w.get(), Qt::Key_Escape);
    EXPECT_FALSE(r.w->isVisible());
}

// A song that selects an insertion type the editor does not know: the open
// window goes, as it does for a song without the insertion messages; a
// known song again leaves it alone.
TEST(SongEventWindow, ScWindowHidesAfterALoadItCannotEdit)
{
    SongEventRig r;
    scSong(r);
    r.make(SongEventEditorKind::ScInsertion, 1, false);
    r.w->SetShown(true);
    ASSERT_TRUE(r.w->isVisible());
    auto load = [&r](bool unsupported, bool events) {
        r.doc.beginSongReplace();
        if (!events) r.p.b.Reset();
        r.p.b.RolandInsFxUnsupported = unsupported;
        r.doc.endSongReplace();
    };
    load(false, true);
    EXPECT_TRUE(r.w->isVisible());
    load(true, true);
    EXPECT_FALSE(r.w->isVisible());
    r.w->SetShown(true);
    load(false, false);
    EXPECT_FALSE(r.w->isVisible());
}

// A format 0 song without notes ends at tick 999, before most of the
// insertion messages the load adds from tick 960 on: the window still writes
// the Auto-Wah's polarity and a reverb drag into the song's own events.
TEST(SongEventWindow, ScShortSongTakesTheSwitchAndADrag)
{
    SongEventRig r;
    Song& s = r.doc.song();
    sxt::makeSong(s, 1, 480, 999);
    s.MidiFileFormat = s.MidiFileOrgFormat = 0;
    sxt::addSx(s, 0, 10, "F0 41 10 42 12 40 41 22 01 5C F7");
    sxt::addSx(s, 0, 20, "F0 41 10 42 12 40 03 00 01 21 1B F7");
    s.MidiFileLoaded = true;
    SysexContext ctx{s, r.p.opt, r.p.b};
    ASSERT_TRUE(SearchRolandSCFXInsertSysex(ctx));
    SetScInsertionFromSong(r.p.b);
    r.make(SongEventEditorKind::ScInsertion, 1, false);
    r.w->show();
    ASSERT_EQ(r.w->editor().scType(), int(kScAutoWah));
    ASSERT_TRUE(r.w->editor().scOn());

    QTest::mouseClick(r.child<QLabel>("Img_SwitchOn"), Qt::LeftButton);
    EXPECT_EQ(r.child<QLabel>("L_Row7Value")->text(), QLatin1String("Down"));
    PtrMidiEvent polarity = r.p.b.RolandInsFxParameter[6];
    ASSERT_NE(polarity, nullptr);
    EXPECT_EQ(hexOf(polarity->Meta), "41 10 42 12 40 03 09 00 34 F7");  // 40+03+09+00 = 4C: 34
    EXPECT_EQ(polarity->DLength, 10);

    auto* reverb = r.child<TCustomTrackBar>("Slider14");
    ASSERT_TRUE(reverb->isEnabled());
    const int x0 = int(reverb->ThumbRect().center().x());
    QTest::mousePress(reverb, Qt::LeftButton, Qt::NoModifier, QPoint(x0, 10));
    for (int dx = 1; dx <= 12; ++dx) QTest::mouseMove(reverb, QPoint(x0 + dx, 10));
    QTest::mouseRelease(reverb, Qt::LeftButton, Qt::NoModifier, QPoint(x0 + 12, 10));
    const int v = reverb->Value();
    ASSERT_GT(v, 40);
    EXPECT_EQ(r.child<QLabel>("L_Row14Value")->text(), QString::number(v));
    PtrMidiEvent send = r.p.b.RolandInsFxSendReverb;
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(uint8_t(send->Meta[7]), v);
    EXPECT_EQ(uint8_t(send->Meta[8]), (128 - (0x40 + 0x03 + 0x17 + v) % 128) % 128);
    EXPECT_EQ(send->DLength, 10);
    // Both wait in the song before its end.
    EXPECT_LE(polarity->Position, 999);
    EXPECT_LE(send->Position, 999);
    EXPECT_EQ(s.MaxSongPosition, 999);
    r.shot(QStringLiteral("song_event_sc_short_song_auto_wah"));
}

namespace {

const char* const kKorgPart0 = "F0 42 7F 60 00 01 00 10 00 00 00 00 01 00 00 02 00 03 00 04 00 05 00 5A F7";

}  // namespace

// The Korg Pa3X Musikant part EQ: the arrow keys move the active row's value
// and the row, the wheel lowers on a turn towards the user, nothing with Shift.
TEST(SongEventWindow, KorgPartEqKeysAndWheel)
{
    for (bool german : {true, false}) {
        SCOPED_TRACE(german);
        SongEventRig r;
        sxt::makeSong(r.doc.song(), 2);
        PtrMidiEvent e = r.p.b.KorgPaXXXPartEQ[0] = sxt::addSx(r.doc.song(), 1, 0, kKorgPart0);
        r.make(SongEventEditorKind::KorgPartEq, 64, german, PartEqTitle(64, german));
        r.w->show();
        EXPECT_EQ(r.w->captionLabel()->text(), german ? QLatin1String("Korg Pa3X Musikant - Spuren EQ")
                                                      : QLatin1String("Korg Pa3X Musikant - Part EQ"));
        EXPECT_EQ(r.w->height(), 175);
        EXPECT_EQ(r.child<QLabel>("L_MidiChannel")->text(), QLatin1String("Ch 1 - Grand Piano"));
        QTest::keyClick(r.w.get(), Qt::Key_Down);
        QTest::keyClick(r.w.get(), Qt::Key_Down);
        QTest::keyClick(r.w.get(), Qt::Key_Down);
        EXPECT_EQ(r.w->activeRow(), 2);
        QTest::keyClick(r.w.get(), Qt::Key_Left);
        EXPECT_EQ(hexOf(e->Meta), "42 7F 60 00 01 00 10 00 00 00 00 01 00 20 02 7F 03 00 04 00 05 00 5A F7");
        // The gain texts take the system's decimal separator in either language.
        const QString point = QLocale().decimalPoint();
        EXPECT_EQ(r.child<QLabel>("L_Row3Value")->text(), QStringLiteral("-0") + point + QStringLiteral("5dB"));
        r.w->SliderWheel(0, -120, Qt::ShiftModifier, {});
        r.w->SliderWheel(0, -120, {}, Qt::LeftButton);
        EXPECT_EQ(r.w->editor().row(0).Value, 0);
        r.w->SliderWheel(0, -120, {}, {});
        r.w->SliderWheel(0, -120, {}, {});
        r.w->SliderWheel(0, -120, {}, {});
        EXPECT_EQ(r.child<QLabel>("L_Row1Value")->text(), QStringLiteral("-1") + point + QStringLiteral("5dB"));
        EXPECT_EQ(r.out.sent.size(), 4u);
        r.shot(german ? QStringLiteral("song_event_korg_pa3x_de") : QStringLiteral("song_event_korg_pa3x_en"));
    }
}

// The part EQ keys act on the row the keys chose: a slider moved with the
// mouse leaves that row as it was.
TEST(SongEventWindow, PartEqSliderMoveKeepsTheKeysRow)
{
    const struct {
        const char* name;
        SongEventEditorKind kind;
        int code;
        const char* left;   // row 2's value text after Left
    } cases[] = {
        {"Korg", SongEventEditorKind::KorgPartEq, 64, "-0.5dB"},
        {"Integra-7", SongEventEditorKind::Integra7PartEq, 71, "200Hz"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SongEventRig r;
        sxt::makeSong(r.doc.song(), 2);
        if (k.kind == SongEventEditorKind::KorgPartEq) {
            r.p.b.KorgPaXXXPartEQ[0] = sxt::addSx(r.doc.song(), 1, 0, kKorgPart0);
        } else {
            r.p.b.RolandIntegra7PartEQ[0][3] = sxt::addSx(r.doc.song(), 1, 0, "F0 41 10 00 00 64 12 18 00 50 02 0F 07 F7", false);
            r.p.b.RolandIntegra7PartEQ[0][2] = sxt::addSx(r.doc.song(), 1, 5, "F0 41 10 00 00 64 12 18 00 50 01 01 16 F7", false);
        }
        r.make(k.kind, k.code, false, PartEqTitle(k.code, false));
        r.w->show();
        QTest::keyClick(r.w.get(), Qt::Key_Down);
        ASSERT_EQ(r.w->activeRow(), 1);
        r.child<TCustomTrackBar>("Slider1")->setValue(r.w->editor().row(0).Value + 1);
        EXPECT_EQ(r.w->activeRow(), 1);
        QTest::keyClick(r.w.get(), Qt::Key_Left);
        EXPECT_EQ(r.child<QLabel>("L_Row2Value")->text().replace(u',', u'.'), QLatin1String(k.left));
    }
}

// The Integra-7 part EQ with its output menu open: a pick writes the
// part's output message; the sliders take no wheel.
TEST(SongEventWindow, Integra7OutputMenu)
{
    for (bool german : {true, false}) {
        SCOPED_TRACE(german);
        SongEventRig r;
        sxt::makeSong(r.doc.song(), 2);
        PtrMidiEvent out = r.p.b.RolandIntegra7PartEQ[0][8] =
            sxt::addSx(r.doc.song(), 1, 0, "F0 41 10 00 00 64 12 18 00 20 29 00 1F F7", false);
        PtrMidiEvent low = r.p.b.RolandIntegra7PartEQ[0][3] =
            sxt::addSx(r.doc.song(), 1, 5, "F0 41 10 00 00 64 12 18 00 50 02 0F 07 F7", false);
        r.make(SongEventEditorKind::Integra7PartEq, 71, german, PartEqTitle(71, german));
        r.w->show();
        EXPECT_EQ(r.w->height(), 301);
        EXPECT_EQ(r.w->captionLabel()->text(), german ? QLatin1String("Roland Integra-7 - Spuren EQ")
                                                      : QLatin1String("Roland Integra-7 - Part EQ"));
        EXPECT_EQ(r.child<QLabel>("L_OutAssign")->text(), QLatin1String("Audio Ausgang"));
        r.w->SliderWheel(0, 120, {}, {});
        EXPECT_EQ(r.w->editor().row(0).Value, 15);
        EXPECT_EQ(low->DLength, 0);
        QTest::mousePress(r.child<QLabel>("L_OutputAssign"), Qt::LeftButton);
        QMenu* menu = r.w->outputMenu();
        ASSERT_TRUE(menu->isVisible());
        QApplication::processEvents();
        // The window and its open menu in one picture.
        const QPixmap win = r.w->grab(), pop = menu->grab();
        QPixmap both(win.width(), std::max(win.height(), 74 + pop.height()));
        both.fill(Qt::black);
        {
            QPainter p(&both);
            p.drawPixmap(0, 0, win);
            p.drawPixmap(152, 74, pop);
        }
        EXPECT_TRUE(both.save(windowtest::artifact(german ? QStringLiteral("song_event_integra7_output_menu_de")
                                                        : QStringLiteral("song_event_integra7_output_menu_en"))));
        QList<QAction*> items;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) items << a;
        ASSERT_EQ(items.size(), 12);
        items[11]->trigger();
        menu->hide();
        EXPECT_EQ(hexOf(out->Meta), "41 10 00 00 64 12 18 00 20 29 0B 14 F7");
        EXPECT_EQ(out->DLength, 13);
        EXPECT_EQ(r.child<QLabel>("L_OutputAssign")->text(), QLatin1String("Mono Output 8"));
        effecttest::checkLabelsFit(*r.w, [](const QLabel* l) { return l->objectName().startsWith(QLatin1String("L_Row")); });
        // Keys: Down stops at the last row, Right steps its value.
        for (int k = 0; k < 9; ++k) QTest::keyClick(r.w.get(), Qt::Key_Down);
        EXPECT_EQ(r.w->activeRow(), 6);
        QTest::keyClick(r.w.get(), Qt::Key_Right);
        EXPECT_EQ(r.child<QLabel>("L_Row7Value")->text(), QLatin1String("8000Hz"));
        QTest::keyClick(r.w.get(), Qt::Key_Right);
        EXPECT_EQ(r.child<QLabel>("L_Row7Value")->text(), QLatin1String("8000Hz"));
    }
}

// The row switch's picture after a type chosen while the effect is off: the
// amp switch of Distorsion and Overdrive lit, the wah's polarity (up all the
// same) and the rotary's speed dark; switched on it shows the row's byte,
// switched off again every switch is dark. The clicks are the user's.
TEST(SongEventWindow, ScSwitchPictureAfterAChosenType)
{
    const struct {
        int type;
        bool litWhileOff;  // after the type is chosen
        bool litWhenOn;    // after the effect is switched on
        const char* shot;
    } cases[] = {
        {kScAutoWah, false, true, "song_event_sc_auto_wah_chosen"},
        {kScDistortion, true, true, "song_event_sc_distortion_chosen"},
        {kScOverdrive, true, true, nullptr},
        {kScRotary, false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SongEventRig r;
        scSong(r);
        r.make(SongEventEditorKind::ScInsertion, 1, false);
        auto* type = r.child<QComboBox>("CB_EffectType");
        auto* picture = r.child<QLabel>("Img_SwitchOn");
        type->setCurrentIndex(c.type);
        emit type->activated(c.type);
        ASSERT_TRUE(picture->isVisibleTo(r.w.get()));
        EXPECT_FALSE(picture->isEnabled());
        EXPECT_EQ(picture->property("switchOn").toBool(), c.litWhileOff);
        if (c.shot) r.shot(QLatin1String(c.shot));
        QTest::mouseClick(r.child<QLabel>("Img_EffectOn"), Qt::LeftButton);
        ASSERT_TRUE(r.w->editor().scOn());
        EXPECT_TRUE(picture->isEnabled());
        EXPECT_EQ(picture->property("switchOn").toBool(), c.litWhenOn);
        QTest::mouseClick(r.child<QLabel>("Img_EffectOn"), Qt::LeftButton);
        ASSERT_FALSE(r.w->editor().scOn());
        EXPECT_FALSE(picture->property("switchOn").toBool());
    }
}

// Where the rows stand: the Stereo EQ's M2 Gain labels one below their
// slider, every other Sound Canvas row's labels three below; the Korg
// sliders level with their labels, the Integra-7 ones three above. The Korg
// window's title bar is empty, the Integra-7's reads " Multi Part".
TEST(SongEventWindow, RowPlacesAndPartEqTitles)
{
    {
        SongEventRig r;
        scSong(r);  // Stereo EQ, off
        r.make(SongEventEditorKind::ScInsertion, 1, false);
        EXPECT_EQ(r.child<TCustomTrackBar>("Slider10")->y(), 241);
        EXPECT_EQ(r.child<QLabel>("L_Row10")->y(), 242);
        EXPECT_EQ(r.child<QLabel>("L_Row10Value")->y(), 242);
        EXPECT_EQ(r.child<QLabel>("L_Row13")->y(), 271);
        auto* type = r.child<QComboBox>("CB_EffectType");
        for (int t : {kScAutoWah, kScDistortion, kScRotary}) {
            SCOPED_TRACE(t);
            type->setCurrentIndex(t);
            emit type->activated(t);
            const int slider = r.child<TCustomTrackBar>("Slider10")->y();
            EXPECT_EQ(r.child<QLabel>("L_Row10")->y(), slider + 3);
            EXPECT_EQ(r.child<QLabel>("L_Row10Value")->y(), slider + 3);
        }
    }
    const struct {
        SongEventEditorKind kind;
        int code;
        int rows;
        int sliderAbove;  // how far a slider stands above its label
        const char* title;
    } windows[] = {
        {SongEventEditorKind::KorgPartEq, 42, 3, 0, ""},
        {SongEventEditorKind::Integra7PartEq, 71, 7, 3, " Multi Part"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.code);
        SongEventRig r;
        sxt::makeSong(r.doc.song(), 2);
        r.make(w.kind, w.code, true, PartEqTitle(w.code, true));
        EXPECT_EQ(r.w->windowTitle(), QLatin1String(w.title));
        for (int row = 1; row <= w.rows; ++row) {
            SCOPED_TRACE(row);
            const int label = r.child<QLabel>(QStringLiteral("L_Row%1").arg(row).toLatin1().constData())->y();
            EXPECT_EQ(r.child<TCustomTrackBar>(QStringLiteral("Slider%1").arg(row).toLatin1().constData())->y(),
                      label - w.sliderAbove);
        }
    }
}

// The effect off, a click on the type or channel drop-down leaves it the
// focus: the letters the program's keyboard plays still go on, press and
// release, and a "d" (the keyboard's E) does not search the types for
// Distorsion. Down still steps the drop-down.
TEST(SongEventWindow, ScDropDownsPassTheKeyboardsKeysOn)
{
    SongEventRig r;
    scSong(r);
    QStringList passed;
    SongEventWindowSetup s;
    s.Doc = &r.doc;
    s.Bindings = &r.p.b;
    s.Desc = &SongEventEditorDescOf(SongEventEditorKind::ScInsertion);
    s.Model = 1;
    s.Out = &r.out;
    s.ActivePart = [] { return 0; };
    s.PassKey = [&](QKeyEvent* e) {
        passed << (e->type() == QEvent::KeyPress ? "+" : "-") + e->text();
        return false;
    };
    r.w = std::make_unique<SongEventWindow>(nullptr, std::move(s));
    r.w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(r.w.get()));
    ASSERT_FALSE(r.w->editor().scOn());
    const int type = r.w->editor().scType();
    for (const char* name : {"CB_EffectType", "CB_Channel"}) {
        SCOPED_TRACE(name);
        auto* box = r.child<QComboBox>(name);
        ASSERT_TRUE(box->isEnabled());
        box->setFocus();
        ASSERT_EQ(r.w->focusWidget(), box);
        passed.clear();
        for (const auto& [key, text] : {std::pair{Qt::Key_D, QStringLiteral("d")}, std::pair{Qt::Key_1, QStringLiteral("1")},
                                        std::pair{Qt::Key_Odiaeresis, QStringLiteral("\u00f6")}})
            QTest::sendKeyEvent(QTest::Click, box, key, text, Qt::NoModifier);
        EXPECT_EQ(passed, (QStringList{"+d", "-d", "+1", "-1", QStringLiteral("+\u00f6"), QStringLiteral("-\u00f6")}));
        EXPECT_EQ(r.w->editor().scType(), type);
        EXPECT_EQ(r.w->editor().scChannel(), 1);
    }
    auto* channel = r.child<QComboBox>("CB_Channel");
    QTest::keyClick(channel, Qt::Key_Down);
    EXPECT_EQ(r.w->editor().scChannel(), 2);
}
