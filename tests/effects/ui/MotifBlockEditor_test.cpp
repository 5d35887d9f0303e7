// The Motif ES, XF and XS chorus and reverb editors: their heights, their
// keys and wheel through the window's own handlers, the preset row, and
// pictures for a reviewer (artifacts/) in German and English.
#include "effects/ui/BlockEditorTestUtil.h"

#include "controls/ui/CustomTrackBar.h"
#include "effects/ui/EffectLookTestUtil.h"
#include "support/Artifacts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QWheelEvent>

using namespace vlx;
using edtest::EditorRig;

namespace {

constexpr int kES = 26, kXF = 69, kXS = 51;

QImage motifCompose(QWidget& w, QWidget* menu)
{
    const int width = w.width() + (menu ? menu->width() + 8 : 0);
    const int height = std::max(w.height(), menu ? menu->height() : 0);
    QImage img(width, height, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawPixmap(0, 0, w.grab());
    if (menu) p.drawPixmap(w.width() + 8, 0, menu->grab());
    return img;
}

QStringList menuTexts(QMenu* m)
{
    QStringList t;
    for (QAction* a : m->actions()) t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

}  // namespace

// The client heights: 23 per parameter row and the block's panel; 96 with
// "No Effect" from the menu. The XF and XS chorus keep room for their preset
// row, so that the send row is not cut off.
TEST(MotifBlockEditor, Heights)
{
    const struct {
        int code;
        EffectBlockId block;
        const char* type;   // nullptr: the menu's "No Effect"
        int rows;
        int height;
    } cases[] = {
        {kES, EffectBlockId::Chorus, "Chorus 1", 12, 461},       {kES, EffectBlockId::Reverb, "Hall 1", 10, 392},
        {kES, EffectBlockId::Chorus, nullptr, 0, 96},            {kES, EffectBlockId::Reverb, nullptr, 0, 96},
        {kXF, EffectBlockId::Chorus, "SPX Hall", 10, 438},       {kXS, EffectBlockId::Chorus, "G Chorus", 12, 484},
        {kXF, EffectBlockId::Chorus, nullptr, 0, 96},            {kXF, EffectBlockId::Reverb, "REV-X Hall", 9, 395},
        {kXF, EffectBlockId::Reverb, "R3 Hall", 10, 418},        {kXS, EffectBlockId::Reverb, "Space Simulator", 15, 533},
        {kXS, EffectBlockId::Reverb, nullptr, 0, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "No Effect");
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block);
        if (c.type) w.ChooseRow(rig.row(c.type));
        else w.ChooseRow(w.controller().noEffectRow());
        EXPECT_EQ(w.controller().shownRows(), c.rows);
        EXPECT_EQ(w.height(), c.height);
        if (w.presetPanel()) EXPECT_EQ(w.presetPanel()->isVisibleTo(&w), c.rows > 0);
        // Slot 10 never shows.
        EXPECT_FALSE(w.slider(10)->isVisibleTo(&w));
    }
    // "No Effect" reached by Ctrl+Down keeps the XF chorus's send rows.
    EditorRig rig(kXF);
    BlockEditorWindow& w = rig.open(EffectBlockId::Chorus);
    w.ChooseRow(rig.row("Tempo Phaser"));
    rig.key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(w.controller().row(), w.controller().noEffectRow());
    EXPECT_TRUE(w.slider(BlockController::kSend)->isVisibleTo(&w));
    EXPECT_EQ(w.height(), 208);
    // A step lays the row out as a type: it names the table's row.
    EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("No Effect"));
}

// Where the rows and fields stand: the XF and XS reverb rows start at y 63
// (their sliders 3 pixels higher), the XS chorus rows at 60; the XF reverb's
// type and preset fields are 168 wide, the XS editors' 166. The fixed rows
// follow 10 pixels below the last parameter row.
TEST(MotifBlockEditor, RowPlacesAndFieldWidths)
{
    const struct {
        int code;
        EffectBlockId block;
        const char* type;
        int firstY;
        int fieldWidth;
    } cases[] = {
        {kXF, EffectBlockId::Reverb, "R3 Hall", 63, 168},
        {kXS, EffectBlockId::Reverb, "R3 Hall", 63, 166},
        {kXS, EffectBlockId::Chorus, "SPX Hall", 60, 166},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block);
        w.ChooseRow(rig.row(c.type));
        EXPECT_EQ(w.nameLabel(1)->y(), c.firstY);
        EXPECT_EQ(w.valueLabel(1)->y(), c.firstY);
        EXPECT_EQ(w.slider(1)->y(), c.firstY - 3);
        // Parameters 1 to 5 and 11 to 15: parameter 11 takes the sixth row.
        EXPECT_EQ(w.nameLabel(11)->y(), c.firstY + 5 * 23);
        EXPECT_EQ(w.nameLabel(BlockController::kPan)->y(), c.firstY + 10 * 23 + 10);
        EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("Panel_Effects"))->width(), c.fieldWidth);
        ASSERT_NE(w.presetPanel(), nullptr);
        EXPECT_EQ(w.presetPanel()->width(), c.fieldWidth);
    }
}

namespace {

// The chorus and reverb editors that keep their designed rows until a type
// is shown, with the places and texts they were drawn with.
struct DesignedCase {
    int code;
    EffectBlockId block;
    const char* header;   // the block's message head, hexadecimal
    int firstY;           // row 1's name
    int secondY;          // row 2's name
    const char* preset;   // the preset field's text; nullptr: the editor has none
    struct Fixed {
        int n;
        const char* name;
        const char* value;
        int y;         // the name's and the value's
        int sliderY;
    } fixed[3];
    int middle, height;
    const char* type;   // the first type shown, its height and a slot it hides
    int typeHeight, hiddenSlot;
    const char* picture;
};

const DesignedCase kDesigned[] = {
    {kXF, EffectBlockId::Reverb, "43107F123601", 63, 92, "Basic",
     {{BlockController::kPan, "Reverb Pan", "C", 450, 447}, {BlockController::kReturn, "Reverb Return", "64", 473, 470}, {}},
     495, 567, "R3 Hall", 418, 6, "xf_reverb"},
    {kXS, EffectBlockId::Reverb, "43107F033601", 63, 92, "Basic",
     {{BlockController::kPan, "Reverb Pan", "C", 450, 447}, {BlockController::kReturn, "Reverb Return", "64", 473, 470}, {}},
     495, 567, "R3 Hall", 418, 6, "xs_reverb"},
    {kES, EffectBlockId::Reverb, "43107F003601", 37, 60, nullptr,
     {{BlockController::kPan, "Reverb Pan", "C", 418, 415}, {BlockController::kReturn, "Reverb Return", "64", 441, 438}, {}},
     // Drawn a line short of its bottom panel (which starts at 512, 22 high).
     462, 533, "Hall 1", 392, 6, "es_reverb"},
    {kES, EffectBlockId::Chorus, "43107F003602", 37, 60, nullptr,
     {{BlockController::kPan, "Chorus Pan", "C", 418, 415},
      {BlockController::kReturn, "Chorus Return", "64", 441, 438},
      {BlockController::kSend, "Send To Reverb", "64", 464, 462}},
     485, 557, "Chorus 1", 461, 5, "es_chorus"},
    {kXF, EffectBlockId::Chorus, "43107F123602", 60, 84, "Basic",
     {{BlockController::kPan, "Chorus Pan", "C", 442, 439},
      {BlockController::kReturn, "Chorus Return", "64", 465, 462},
      {BlockController::kSend, "Send To Reverb", "64", 488, 485}},
     508, 580, "SPX Hall", 438, 6, "xf_chorus"},
};

// One notch of the wheel over a slider, as the mouse gives it.
void wheelOver(QWidget* slider, int delta)
{
    const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
    QWheelEvent e(at, slider->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &e);
}

// A type message of a type (7E 11) the block's table lacks.
QByteArray unknownType(const DesignedCase& c)
{
    return QByteArray::fromHex(QByteArray(c.header) + "007E11F7");
}

// A one-note song with that message.
QString unknownTypeSong(const QTemporaryDir& dir, const DesignedCase& c)
{
    return effecttest::writeOneTrackSong(dir, testutil::sysex(0, unknownType(c)) + testutil::ev(10, {0x90, 60, 100}) +
                                                  testutil::ev(480, {0x80, 60, 0}) + testutil::eot(960));
}

// A rig whose song carries that message, with the editor made before the
// song's blocks are shown (as the program makes it for the first song) and
// the song then read again.
struct DesignedRig {
    QTemporaryDir dir;
    QString song;
    EditorRig rig;
    BlockEditorWindow* w = nullptr;
    explicit DesignedRig(const DesignedCase& c, bool german = false)
        : song(unknownTypeSong(dir, c)), rig(c.code, song, german)
    {
        w = &rig.open(c.block, 0, false, german, false);
        EXPECT_TRUE(rig.h.open(song)) << rig.h.Loaded.Message.toStdString();
        w->show();
        QApplication::processEvents();
    }
    PtrMidiEvent event(EffectBlockId block, int n)
    {
        MotifEffectRecords& m = rig.rec().Motif;
        if (block == EffectBlockId::Reverb)
            return n == BlockController::kPan      ? m.Reverb.ReverbPanorama
                   : n == BlockController::kReturn ? m.Reverb.ReverbReturn
                   : n == 0                        ? m.Reverb.FxType
                                                   : m.Reverb.Parameter[size_t(n - 1)];
        return n == BlockController::kPan      ? m.Chorus.ChorusPanorama
               : n == BlockController::kReturn ? m.Chorus.ChorusReturn
               : n == BlockController::kSend   ? m.Chorus.SendToReverb
               : n == 0                        ? m.Chorus.FxType
                                               : m.Chorus.Parameter[size_t(n - 1)];
    }
};

}  // namespace

// A song whose chorus or reverb type the table lacks leaves the editor as it
// was made: "No Effect" (above the preset row with "Basic" where there is
// one) and all sixteen rows "Parameter 1" to "Parameter 16" reading 0 (the
// second its own distance below the first, then 23 apart), the pan, return
// and send rows 36 pixels below them reading "C", "64", "64", sliders 0 to
// 127, the designed height. The first type shown lays it out.
TEST(MotifBlockEditor, UnknownSongTypeKeepsTheDesignedRows)
{
    for (const DesignedCase& c : kDesigned) {
        for (const bool german : {false, true}) {
            SCOPED_TRACE(c.picture);
            SCOPED_TRACE(german);
            DesignedRig d(c, german);
            BlockEditorWindow& w = *d.w;
            // Only the type row's caption follows the language.
            const QLabel* caption = w.findChild<QLabel*>(QStringLiteral("L_DSPType"));
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->text(), german ? QStringLiteral("Effekt Typ") : QStringLiteral("Effect type"));
            EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("No Effect"));
            if (c.preset) {
                ASSERT_NE(w.presetPanel(), nullptr);
                EXPECT_TRUE(w.presetPanel()->isVisible());
                EXPECT_EQ(w.presetLabel()->text(), QLatin1String(c.preset));
            } else {
                EXPECT_EQ(w.presetPanel(), nullptr);
            }
            for (int n = 1; n <= 16; ++n) {
                SCOPED_TRACE(n);
                const int y = n == 1 ? c.firstY : c.secondY + 23 * (n - 2);
                EXPECT_TRUE(w.nameLabel(n)->isVisible());
                EXPECT_TRUE(w.slider(n)->isVisible());
                EXPECT_EQ(w.nameLabel(n)->text(), QStringLiteral("Parameter %1").arg(n));
                EXPECT_EQ(w.valueLabel(n)->text(), QStringLiteral("0"));
                EXPECT_EQ(w.nameLabel(n)->y(), y);
                EXPECT_EQ(w.valueLabel(n)->y(), y);
                EXPECT_EQ(w.slider(n)->y(), y - 3);
                EXPECT_EQ(w.slider(n)->MinValue(), 0);
                EXPECT_EQ(w.slider(n)->MaxValue(), 127);
            }
            for (const auto& f : c.fixed) {
                if (!f.name) continue;
                SCOPED_TRACE(f.name);
                EXPECT_TRUE(w.nameLabel(f.n)->isVisible());
                EXPECT_EQ(w.nameLabel(f.n)->text(), QLatin1String(f.name));
                EXPECT_EQ(w.valueLabel(f.n)->text(), QLatin1String(f.value));
                EXPECT_EQ(w.nameLabel(f.n)->y(), f.y);
                EXPECT_EQ(w.valueLabel(f.n)->y(), f.y);
                EXPECT_EQ(w.slider(f.n)->y(), f.sliderY);
            }
            EXPECT_EQ(w.middlePanel()->height(), c.middle);
            const QWidget* bottom = w.findChild<QWidget*>(QStringLiteral("Panel_Bottom"), Qt::FindDirectChildrenOnly);
            ASSERT_NE(bottom, nullptr);
            EXPECT_EQ(bottom->y(), 50 + c.middle);
            EXPECT_EQ(w.height(), c.height);
            EXPECT_TRUE(w.grab().save(testutil::artifactsDir() +
                                      QStringLiteral("/block_editor_motif_%1_unknown_type%2.png")
                                          .arg(QLatin1String(c.picture), german ? QStringLiteral("_de") : QString())));
            // The song keeps its type message; a type chosen lays the rows out.
            EXPECT_EQ(d.event(c.block, 0)->Meta, unknownType(c));
            w.ChooseRow(d.rig.row(c.type));
            EXPECT_EQ(w.height(), c.typeHeight);
            EXPECT_FALSE(w.slider(c.hiddenSlot)->isVisible());
            EXPECT_EQ(w.nameLabel(2)->y(), c.firstY + 23);
            // The next such song leaves the window as it was.
            ASSERT_TRUE(d.rig.h.open(d.song)) << d.rig.h.Loaded.Message.toStdString();
            EXPECT_EQ(w.typeLabel()->text(), QLatin1String(c.type));
            EXPECT_EQ(w.height(), c.typeHeight);
        }
    }
}

// Before a type is shown the designed rows still answer their sliders: a
// parameter row reads its plain number and stores nothing, the pan and
// return rows (which need no type) store, send and read their value. A row
// left alone keeps its designed text.
TEST(MotifBlockEditor, DesignedRowsAnswerTheirSliders)
{
    const struct {
        int n;
        int value;
        const char* text;
        bool stored;
    } moves[] = {
        {3, 80, "80", false},
        {16, 5, "5", false},
        {BlockController::kPan, 40, "L24", true},
        {BlockController::kReturn, 100, "100", true},
    };
    for (const DesignedCase& c : kDesigned) {
        SCOPED_TRACE(c.picture);
        DesignedRig d(c);
        BlockEditorWindow& w = *d.w;
        for (const auto& k : moves) {
            SCOPED_TRACE(k.n);
            d.rig.out.Sent.clear();
            const PtrMidiEvent e = d.event(c.block, k.n);
            ASSERT_NE(e, nullptr);
            w.slider(k.n)->setValue(k.value);
            QApplication::processEvents();
            EXPECT_EQ(w.valueLabel(k.n)->text(), QLatin1String(k.text));
            EXPECT_EQ(e->DLength != 0, k.stored);
            EXPECT_EQ(d.rig.out.Sent.size(), k.stored ? 1u : 0u);
        }
        // The rows not moved keep their designed texts, the window its layout.
        EXPECT_EQ(w.valueLabel(1)->text(), QStringLiteral("0"));
        EXPECT_EQ(w.nameLabel(3)->text(), QStringLiteral("Parameter 3"));
        EXPECT_EQ(w.height(), c.height);
        EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("No Effect"));
        EXPECT_TRUE(w.grab().save(testutil::artifactsDir() +
                                  QStringLiteral("/block_editor_motif_%1_designed_moved.png").arg(QLatin1String(c.picture))));
    }
}

// Before a type is shown a press on a row's name makes it the row Left and
// Right step, one at a time within the slider's 0 to 127 (a slider with no
// value yet starts at 0), and the wheel steps the row under it while a song
// is loaded. A parameter row only reads its number; a fixed row stores and
// sends as its slider does; the window keeps its designed layout.
TEST(MotifBlockEditor, DesignedRowsTakeNameClicksKeysAndWheel)
{
    for (const DesignedCase& c : kDesigned) {
        SCOPED_TRACE(c.picture);
        DesignedRig d(c);
        BlockEditorWindow& w = *d.w;
        EditorRig& rig = d.rig;
        rig.out.Sent.clear();
        QTest::mouseClick(w.nameLabel(3), Qt::LeftButton);
        EXPECT_EQ(w.controller().ActiveParameter, 3);
        // Up and Down would read the rows of a type there is none of: they
        // leave the pressed row.
        rig.key(Qt::Key_Down);
        rig.key(Qt::Key_Up);
        rig.key(Qt::Key_Up);
        EXPECT_EQ(w.controller().ActiveParameter, 3);
        rig.key(Qt::Key_Left);
        EXPECT_EQ(w.valueLabel(3)->text(), QStringLiteral("0"));
        rig.key(Qt::Key_Right);
        rig.key(Qt::Key_Right);
        EXPECT_EQ(w.slider(3)->Value(), 1);
        EXPECT_EQ(w.valueLabel(3)->text(), QStringLiteral("1"));
        rig.key(Qt::Key_Left);
        EXPECT_EQ(w.slider(3)->Value(), 0);
        EXPECT_EQ(d.event(c.block, 3)->DLength, 0);
        EXPECT_TRUE(rig.out.Sent.empty());
        EXPECT_EQ(w.valueLabel(4)->text(), QStringLiteral("0"));
        // The top of the range stops Right.
        w.slider(16)->setValue(127);
        QTest::mouseClick(w.nameLabel(16), Qt::LeftButton);
        rig.key(Qt::Key_Right);
        EXPECT_EQ(w.slider(16)->Value(), 127);
        // The pan row (its slider not yet set) stores and sends each step.
        const int pan = BlockController::kPan;
        QTest::mouseClick(w.nameLabel(pan), Qt::LeftButton);
        EXPECT_EQ(w.controller().ActiveParameter, pan);
        w.slider(pan)->setValue(64);
        rig.out.Sent.clear();
        rig.key(Qt::Key_Right);
        rig.key(Qt::Key_Right);
        EXPECT_EQ(w.slider(pan)->Value(), 66);
        EXPECT_EQ(w.valueLabel(pan)->text(), QStringLiteral("R2"));
        EXPECT_NE(d.event(c.block, pan)->DLength, 0);
        EXPECT_EQ(d.event(c.block, pan)->Meta.at(7), 66);
        EXPECT_EQ(rig.out.Sent.size(), 2u);
        // The wheel: only with a song loaded, in the editor's sense.
        const int ret = BlockController::kReturn;
        w.slider(ret)->setValue(64);
        rig.loaded = false;
        wheelOver(w.slider(ret), -120);
        EXPECT_EQ(w.slider(ret)->Value(), 64);
        rig.loaded = true;
        wheelOver(w.slider(ret), -120);
        const bool raisesOnPositive = c.code == kXF;
        EXPECT_EQ(w.slider(ret)->Value(), raisesOnPositive ? 63 : 65);
        EXPECT_EQ(w.valueLabel(ret)->text(), QString::number(raisesOnPositive ? 63 : 65));
        EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("No Effect"));
        EXPECT_EQ(w.height(), c.height);
    }
}

// "set User Fx" is offered when the window is made with a slot stored and
// after every save (also one the store refused), and stays so: a slot that
// comes or goes behind the window's back changes nothing; a recall then
// tells that nothing is stored.
TEST(MotifBlockEditor, SetUserFxFollowsCreationAndSaves)
{
    // A store that keeps nothing, as a registry refusing the write.
    struct RefusingStore final : IEffectSlotStore {
        QString ReadStr(const QString&, const QString&, const QString& def) override { return def; }
        bool WriteStr(const QString&, const QString&, const QString&) override { return false; }
    };
    const struct {
        int code;
        EffectBlockId block;
        const char* key;
        const char* value;
        const char* nothingStored;
    } cases[] = {
        {kXF, EffectBlockId::Reverb, "Yamaha Motif XF", "ReverbUserData", "There are no saved settings for the Reverb Fx yet."},
        {kXS, EffectBlockId::Reverb, "Yamaha Motif-Rack XS", "ReverbUserData", "There are no saved settings for the Reverb Fx yet."},
        {kXS, EffectBlockId::Chorus, "Yamaha Motif-Rack XS", "ChorusUserData", "There are no saved settings for the Chorus yet."},
    };
    auto setItem = [](BlockEditorWindow& w) {
        QMenu* m = w.userMenu();
        m->popup(w.mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        const bool enabled = m->actions().at(0)->isEnabled();
        m->hide();
        return enabled;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::pair<QString, QString> slot{QString::fromLatin1(c.key), QString::fromLatin1(c.value)};
        {
            effecttest::MapSlotStore store;
            EditorRig rig(c.code);
            rig.slotStore = &store;
            BlockEditorWindow& w = rig.open(c.block);
            ASSERT_NE(w.userMenu(), nullptr);
            EXPECT_FALSE(setItem(w));
            store.Values[slot] = QStringLiteral("0;0;64;64;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
            EXPECT_FALSE(setItem(w));
            w.userMenu()->actions().at(1)->trigger();
            EXPECT_TRUE(setItem(w));
            store.Values.clear();
            EXPECT_TRUE(setItem(w));
            w.userMenu()->actions().at(0)->trigger();
            EXPECT_EQ(rig.messages, QStringList{QString::fromLatin1(c.nothingStored)});
        }
        {
            effecttest::MapSlotStore store;
            store.Values[slot] = QStringLiteral("0;0;64;64;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
            EditorRig rig(c.code);
            rig.slotStore = &store;
            EXPECT_TRUE(setItem(rig.open(c.block)));
        }
        RefusingStore refusing;
        EditorRig rig(c.code);
        rig.slotStore = &refusing;
        BlockEditorWindow& w = rig.open(c.block);
        w.ChooseRow(0);
        EXPECT_FALSE(setItem(w));
        w.userMenu()->actions().at(1)->trigger();
        EXPECT_TRUE(setItem(w));
    }
}

// The keys through the window's key handler: the type steps (Ctrl), the
// preset steps (Shift), the rows; the wheel's sense per editor.
TEST(MotifBlockEditor, KeysAndWheel)
{
    {
        EditorRig rig(kES);
        BlockEditorWindow& w = rig.open(EffectBlockId::Chorus);
        const struct {
            int from, key, to;
        } steps[] = {{12, Qt::Key_Down, 15}, {43, Qt::Key_Down, 45}, {51, Qt::Key_Down, 52}, {52, Qt::Key_Down, 52},
                     {15, Qt::Key_Up, 12}};
        for (const auto& s : steps) {
            SCOPED_TRACE(s.from);
            w.ChooseRow(s.from);
            rig.key(s.key, Qt::ControlModifier);
            EXPECT_EQ(w.controller().row(), s.to);
        }
        EXPECT_FALSE(rig.passed.contains(Qt::Key_Down) || rig.passed.contains(Qt::Key_Up));
        rig.key(Qt::Key_A);
        EXPECT_EQ(rig.passed.last(), Qt::Key_A);
        w.show();
        rig.key(Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    {
        EditorRig rig(kES);
        BlockEditorWindow& w = rig.open(EffectBlockId::Reverb);
        w.ChooseRow(19);
        rig.key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(w.controller().row(), 20);
        EXPECT_FALSE(w.slider(BlockController::kPan)->isVisibleTo(&w));
    }
    {
        EditorRig rig(kXF);
        BlockEditorWindow& w = rig.open(EffectBlockId::Reverb);
        w.ChooseRow(rig.row("R3 Hall"));
        w.NameLabelPressed(5);
        rig.key(Qt::Key_Down);
        EXPECT_EQ(w.controller().ActiveParameter, 11);
        w.NameLabelPressed(BlockController::kPan);
        rig.key(Qt::Key_Up);
        EXPECT_EQ(w.controller().ActiveParameter, 15);
        // Shift steps the presets both ways, no further than place 6.
        w.ChooseRow(rig.row("Space Simulator"));
        for (int i = 0; i < 10; ++i) rig.key(Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(w.controller().preset(), 6);
        rig.key(Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(w.controller().preset(), 5);
        EXPECT_EQ(w.presetLabel()->text(), w.controller().presetName());
        // The XF reverb's wheel raises on a positive delta.
        const int v = w.controller().control(1).Value;
        w.SliderWheel(1, 120);
        EXPECT_EQ(w.controller().control(1).Value, v + 1);
        rig.loaded = false;
        w.SliderWheel(1, 120);
        EXPECT_EQ(w.controller().control(1).Value, v + 1);
    }
    {
        EditorRig rig(kXF);
        BlockEditorWindow& w = rig.open(EffectBlockId::Chorus);
        w.ChooseRow(rig.row("VCM Phaser Mono"));
        for (int i = 0; i < 10; ++i) rig.key(Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(w.controller().preset(), 6);
        // Ctrl+Up and Shift+Up move the row on the XF chorus.
        w.NameLabelPressed(3);
        rig.key(Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(w.controller().row(), rig.row("VCM Phaser Mono"));
        EXPECT_EQ(w.controller().ActiveParameter, 2);
        rig.key(Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(w.controller().preset(), 6);
        EXPECT_EQ(w.controller().ActiveParameter, 1);
        const int v = w.controller().control(2).Value;
        w.SliderWheel(2, 120);
        EXPECT_EQ(w.controller().control(2).Value, v + 1);
    }
    {
        EditorRig rig(kXS);
        BlockEditorWindow& w = rig.open(EffectBlockId::Chorus);
        w.ChooseRow(rig.row("G Chorus"));
        w.NameLabelPressed(9);
        rig.key(Qt::Key_Down);
        EXPECT_EQ(w.controller().ActiveParameter, 11);
        for (int i = 0; i < 25; ++i) rig.key(Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(w.controller().preset(), 4);
        w.ChooseRow(rig.row("VCM Phaser Mono"));
        for (int i = 0; i < 25; ++i) rig.key(Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(w.controller().preset(), 19);
        rig.key(Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(w.controller().row(), rig.row("VCM Flanger") + 2);
        // The XS lowers on a positive delta.
        const int v = w.controller().control(1).Value;
        w.SliderWheel(1, 120);
        EXPECT_EQ(w.controller().control(1).Value, v - 1);
        w.SliderWheel(1, -120);
        EXPECT_EQ(w.controller().control(1).Value, v);
        // After the menu's "No Effect" no row is active that does not show.
        w.NameLabelPressed(BlockController::kReturn);
        w.ChooseRow(w.controller().noEffectRow());
        rig.out.Sent.clear();
        rig.key(Qt::Key_Right);
        rig.key(Qt::Key_Down);
        EXPECT_TRUE(rig.out.Sent.empty());
    }
}

// The menus as the keyboards' own: the categories, the captions, the ES
// reverb's order without categories.
TEST(MotifBlockEditor, Menus)
{
    EditorRig es(kES, QString(), true);
    BlockEditorWindow& ec = es.open(EffectBlockId::Chorus, 0, false, true);
    QStringList top = menuTexts(ec.effectMenu());
    EXPECT_EQ(top, (QStringList{"Kategorien", "Reverb", "Delay", "ER/Karaoke", "Chorus", "Flanger", "Phaser", "-", "Kein Effect"}));
    QMenu* delay = nullptr;
    QMenu* chorus = nullptr;
    for (QAction* a : ec.effectMenu()->actions()) {
        if (a->text() == QLatin1String("Delay")) delay = a->menu();
        if (a->text() == QLatin1String("Chorus")) chorus = a->menu();
    }
    ASSERT_TRUE(delay && chorus);
    EXPECT_EQ(menuTexts(delay), (QStringList{"Delay L,C,R", "Delay L,R", "Delay L,R (Stereo)", "Echo", "Cross Delay",
                                             "Tempo Delay 1 (Mono)", "Tempo Delay 2 (Stereo)", "Tempo Cross Delay"}));
    EXPECT_TRUE(menuTexts(chorus).contains(QStringLiteral("Celeste 3 ")));
    EditorRig en(kES);
    EXPECT_EQ(menuTexts(en.open(EffectBlockId::Chorus).effectMenu()).last(), QStringLiteral("No effect"));

    EditorRig er(kES);
    BlockEditorWindow& rv = er.open(EffectBlockId::Reverb);
    const QStringList r = menuTexts(rv.effectMenu());
    EXPECT_EQ(r.mid(0, 9), (QStringList{"Large Hall", "Medium Hall", "Warm Room", "Woody Room", "Rich Plate", "R3 Hall",
                                        "R3 Room", "R3 Plate", "Hall 1"}));
    EXPECT_EQ(r.mid(r.size() - 2), (QStringList{"-", "No effect"}));

    EditorRig xs(kXS);
    BlockEditorWindow& xc = xs.open(EffectBlockId::Chorus);
    QMenu* reverb = nullptr;
    for (QAction* a : xc.effectMenu()->actions())
        if (a->text() == QLatin1String("Reverb")) reverb = a->menu();
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(menuTexts(reverb).last(), QStringLiteral("Early Reflexions"));
    xc.ChooseRow(3);
    EXPECT_EQ(xc.typeLabel()->text(), QStringLiteral("Early Reflection"));
}

// The pictures: every label fits and lies inside the window.
TEST(MotifBlockEditor, Look)
{
    const struct {
        const char* name;
        int code;
        EffectBlockId block;
        const char* type;   // nullptr: the menu's "No Effect"
        bool presetMenu;
    } cases[] = {
        {"motif_es_chorus", kES, EffectBlockId::Chorus, "Chorus 1", false},
        {"motif_es_reverb", kES, EffectBlockId::Reverb, "Hall 1", false},
        {"motif_xf_chorus", kXF, EffectBlockId::Chorus, "SPX Hall", true},
        {"motif_xf_reverb", kXF, EffectBlockId::Reverb, "Space Simulator", false},
        {"motif_xs_chorus", kXS, EffectBlockId::Chorus, nullptr, false},
        {"motif_xs_reverb", kXS, EffectBlockId::Reverb, "REV-X Room", false},
    };
    for (const bool german : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EditorRig rig(c.code, QString(), german);
            effecttest::MapSlotStore store;
            rig.slotStore = &store;
            BlockEditorWindow& w = rig.open(c.block, 0, false, german);
            ASSERT_NE(w.userMenu(), nullptr);
            if (c.type) w.ChooseRow(rig.row(c.type));
            else w.ChooseRow(w.controller().noEffectRow());
            w.show();
            QApplication::processEvents();
            effecttest::checkLabelsFit(w, [](const QLabel* l) {
                return l->property("blockRow").toInt() > 0 && !l->property("blockValue").toBool();
            });
            QMenu* menu = nullptr;
            if (c.presetMenu) {
                ASSERT_TRUE(w.presetPanel()->isVisible());
                w.Panel_PresetsClick();
                QApplication::processEvents();
                menu = w.presetMenu();
                EXPECT_EQ(menuTexts(menu), (QStringList{"Basic", "Big Hall", "Backstage", "Light", "Gymnasium"}));
            }
            const QString file = testutil::artifactsDir() +
                                 QStringLiteral("/block_editor_%1_%2.png").arg(QLatin1String(c.name), german ? "de" : "en");
            EXPECT_TRUE(motifCompose(w, menu).save(file));
            if (menu) menu->hide();
        }
    }
}

// The check marks: the chorus menus mark the shown type's category; the
// reverbs' and the master effects' menus of types mark none, nor do the XF
// and XS preset menus.
TEST(MotifBlockEditor, Marks)
{
    auto checked = [](QMenu* m) {
        QStringList t;
        for (QAction* a : m->actions())
            if (a->isChecked()) t << a->text();
        return t;
    };
    const struct {
        int code;
        EffectBlockId block;
        const char* type;
        QStringList marked;
    } cases[] = {
        {kES, EffectBlockId::Chorus, "Flanger 1", {"Flanger"}},
        {kES, EffectBlockId::Reverb, "Hall 2", {}},
        {kXF, EffectBlockId::Chorus, "SPX Hall", {"Reverb"}},
        {kXS, EffectBlockId::Chorus, "SPX Hall", {"Reverb"}},
        {kXF, EffectBlockId::Reverb, "R3 Hall", {}},
        {kXS, EffectBlockId::Reverb, "R3 Hall", {}},
        {kES, EffectBlockId::MasterEffect, "Lo-Fi", {}},
        {kXF, EffectBlockId::MasterEffect, "Delay LR Stereo", {}},
        {kXS, EffectBlockId::MasterEffect, "Delay LR Stereo", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.type);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(c.block);
        w.ChooseRow(rig.row(c.type));
        EXPECT_EQ(checked(w.effectMenu()), c.marked);
        if (c.code == kES) continue;
        w.ChoosePreset(2);
        EXPECT_EQ(w.controller().preset(), 2);
        ASSERT_NE(w.presetMenu(), nullptr);
        EXPECT_EQ(checked(w.presetMenu()), QStringList());
    }
}
