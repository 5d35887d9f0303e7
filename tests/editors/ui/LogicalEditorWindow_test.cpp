// The logical editor dialog driven through its controls on a real song: the
// rule is set in the combo boxes and fields, Execute runs it, the saved file
// is scanned without the program's reader.
#include "support/TestUtil.h"
#include "core/MidiFileReader.h"
#include "core/MidiFileWriter.h"
#include "core/NotePairing.h"
#include "core/SmfScan.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "controls/ui/RangeSlider.h"
#include "editors/ui/LogicalEditorForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QSlider>
#include <QWheelEvent>

#include <map>
#include <set>

using namespace vlx;
using namespace testutil;

namespace {

using testutil::kCorpus;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool load(const QString& path, Song& song)
{
    DecodeOptions opt;
    DecodeState st;
    QString error;
    if (!ReadMidiFile(path, song, opt, st, &error)) return false;
    ReloadTempoTimeSign(song);
    SetTimeZones(song);
    SetTimePositions(song);
    for (TMyTrack& t : song.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
    song.MidiFileLoaded = true;
    return true;
}

struct Dialog {
    SongDocument doc;
    QStringList messages;
    std::unique_ptr<TLogicalEditorForm> form;
    explicit Dialog(bool german = false)
    {
        LogicalEditorServices s;
        s.German = german;
        s.Message = [this](const QString& m) { messages << m; };
        s.AskYesNo = [](const QString&) { return true; };
        form = std::make_unique<TLogicalEditorForm>(doc, s);
    }
    void shot(const QString& name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
        QDir().mkpath(dir);
        EXPECT_TRUE(form->grab().save(dir + "/" + name + ".png"));
    }
};

// (tick, status, data) of every channel event of one channel.
std::vector<std::tuple<int64_t, int, QByteArray>> channelEvents(const QByteArray& file, int channel)
{
    std::vector<std::tuple<int64_t, int, QByteArray>> out;
    for (const auto& track : scanSmf(file).tracks)
        for (const ScannedEvent& e : track)
            if (e.status >= 0x80 && e.status < 0xF0 && (e.status & 0x0F) == channel)
                out.emplace_back(e.tick, e.status, e.data);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(LogicalEditorWindow, VelocityRuleThroughTheControlsChangesExactlyThoseNotes)
{
    const QStringList files = QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "the openttd-openmsx package is missing";
    Dialog d;
    Song& song = d.doc.song();
    ASSERT_TRUE(load(QString(kCorpus) + "/" + files[0], song));
    // A track with notes whose channel no other track uses.
    std::map<int, std::set<int>> tracksOfChannel;
    for (int t = 0; t < int(song.MidiTrack.size()); ++t)
        for (PtrMidiEvent e = song.MidiTrack[size_t(t)].TrkFirstEvent; e; e = e->NextEvent)
            if (e->Command >= 0x80 && e->Command < 0xF0) tracksOfChannel[e->Command & 0x0F].insert(t);
    int track = -1, channel = 0;
    for (const auto& [ch, tracks] : tracksOfChannel)
        if (tracks.size() == 1 && ch != 9) {
            track = *tracks.begin();
            channel = ch;
            break;
        }
    ASSERT_GE(track, 1);
    QTemporaryDir dir;
    WriterContext wc;
    ASSERT_TRUE(SaveMidiFileFormat1(song, dir.filePath("before.mid"), wc).ok());

    LogicalSource source;
    source.kind = LogicalSource::ActiveChannel;
    source.channel = channel;
    d.form->Prepare(source, track, QStringLiteral("Logical Editor"), false);
    d.form->show();
    // Notes of velocity under the channel's middle velocity -> velocity x 1.5
    std::vector<int> velocities;
    for (const auto& [tick, status, data] : channelEvents(readAll(dir.filePath("before.mid")), channel))
        if ((status & 0xF0) == 0x90 && uint8_t(data[1]) > 0) velocities.push_back(uint8_t(data[1]));
    ASSERT_FALSE(velocities.empty());
    std::sort(velocities.begin(), velocities.end());
    const int threshold = velocities[velocities.size() / 2] + 1;
    d.form->CB_FilterEventType->setCurrentIndex(1);
    d.form->CB_FilterEvent->setCurrentIndex(0);
    d.form->CB_FilterValue2->setCurrentIndex(4);  // Under
    ASSERT_TRUE(d.form->E_FilterValue2First->isEnabled());
    d.form->E_FilterValue2First->clear();
    QTest::keyClicks(d.form->E_FilterValue2First, QString::number(threshold));
    d.form->CB_ChangeValue2->setCurrentIndex(4);  // Multiply
    ASSERT_TRUE(d.form->E_ChangeValue2First->isEnabled());
    d.form->E_ChangeValue2First->setText(QLocale().toString(1.5));
    d.shot(QStringLiteral("logical_editor"));
    QTest::mouseClick(d.form->Btn_Execute, Qt::LeftButton);
    EXPECT_TRUE(d.messages.isEmpty()) << d.messages.join('|').toStdString();
    EXPECT_TRUE(d.form->L_Status->text().endsWith(QStringLiteral(" events have been changed.")));
    EXPECT_TRUE(d.form->Btn_Undo->isEnabled());
    EXPECT_TRUE(d.doc.SongChanged);
    ASSERT_TRUE(SaveMidiFileFormat1(song, dir.filePath("after.mid"), wc).ok());

    auto before = channelEvents(readAll(dir.filePath("before.mid")), channel);
    const auto after = channelEvents(readAll(dir.filePath("after.mid")), channel);
    // Expected: the file before, each note event (note-offs too) under the
    // threshold raised by half.
    int expectedChanges = 0;
    for (auto& [tick, status, data] : before)
        if (((status & 0xF0) == 0x90 || (status & 0xF0) == 0x80) && uint8_t(data[1]) < threshold) {
            expectedChanges += (status & 0xF0) == 0x90 && uint8_t(data[1]) > 0;
            data[1] = char(std::min(int(uint8_t(data[1]) * 1.5), 127));
        }
    EXPECT_GT(expectedChanges, 0);
    EXPECT_EQ(d.form->L_Status->text(), QStringLiteral("%1 events have been changed.").arg(expectedChanges));
    EXPECT_EQ(after, before);

    // Undo puts the track back: the saved file equals the first one.
    QTest::mouseClick(d.form->Btn_Undo, Qt::LeftButton);
    EXPECT_FALSE(d.form->Btn_Undo->isEnabled());
    ASSERT_TRUE(SaveMidiFileFormat1(song, dir.filePath("undone.mid"), wc).ok());
    EXPECT_EQ(readAll(dir.filePath("undone.mid")), readAll(dir.filePath("before.mid")));
}

TEST(LogicalEditorWindow, RefusalsAndCorrectionsInTheFields)
{
    Dialog d;
    Song& song = d.doc.song();
    ASSERT_TRUE(load(QString(kCorpus) + "/" + QDir(kCorpus).entryList({"*.mid"}).first(), song));
    d.form->Prepare(LogicalSource{}, 1, QStringLiteral("Logical Editor"), false);
    d.form->show();
    QTest::mouseClick(d.form->Btn_Execute, Qt::LeftButton);
    ASSERT_EQ(d.messages.size(), 1);
    EXPECT_EQ(d.messages[0], QStringLiteral("You have selected nothing to be changed"));
    EXPECT_FALSE(d.doc.SongChanged);

    d.form->CB_FilterValue1->setCurrentIndex(3);  // Over
    d.form->E_FilterValue1First->clear();
    QTest::keyClicks(d.form->E_FilterValue1First, "200");
    EXPECT_EQ(d.form->E_FilterValue1First->text(), QStringLiteral("127"));
    d.form->CB_FilterValue2->setCurrentIndex(1);
    d.form->E_FilterValue2First->clear();
    QTest::keyClicks(d.form->E_FilterValue2First, "300");
    EXPECT_EQ(d.form->E_FilterValue2First->text(), QStringLiteral("127"));

    // Collapsing for Delete, expanding back for Transform.
    d.form->CB_Functions->setCurrentIndex(1);
    QTRY_COMPARE_WITH_TIMEOUT(d.form->height(), 248, 5000);
    d.form->CB_Functions->setCurrentIndex(0);
    QTRY_COMPARE_WITH_TIMEOUT(d.form->height(), 348, 5000);

    d.form->Btn_ResetClick();
    EXPECT_EQ(d.form->CB_FilterValue1->currentIndex(), 0);
    EXPECT_EQ(d.form->E_FilterValue1First->text(), QStringLiteral("0"));
    EXPECT_FALSE(d.form->E_FilterValue1First->isEnabled());
}

TEST(LogicalEditorWindow, GermanDialog)
{
    Dialog d(true);
    d.form->Prepare(LogicalSource{}, 0, QStringLiteral("Logical Editor"), true);
    EXPECT_EQ(d.form->CB_Functions->count(), 3);
    EXPECT_EQ(d.form->CB_Functions->itemText(2), QStringLiteral("Auswählen"));
    d.form->show();
    d.shot(QStringLiteral("logical_editor_de"));
}

// Opened from the key editor without a selection it offers Select; opened
// again on selected notes the choice goes back to Transform (the same index
// would now be a different function), and the change rows come back. The
// same set of functions keeps the choice.
TEST(LogicalEditorWindow, FunctionChoiceFollowsTheSetOfFunctions)
{
    Dialog d;
    TLogicalEditorForm& f = *d.form;
    const int fullHeight = f.height();
    auto functions = [&f] {
        QStringList items;
        for (int i = 0; i < f.CB_Functions->count(); ++i) items << f.CB_Functions->itemText(i);
        return items;
    };
    // The change rows fold away for Delete and Select and unfold for Transform.
    auto folded = [&] { return QTest::qWaitFor([&] { return f.height() <= fullHeight - 100; }, 5000); };
    auto unfolded = [&] { return QTest::qWaitFor([&] { return f.height() == fullHeight; }, 5000); };
    // Folded or not, the boxes shown and the buttons below them stand apart inside the window.
    auto apart = [&f, fullHeight](const char* state) {
        SCOPED_TRACE(state);
        std::vector<const QWidget*> shown{f.GB_Filter, f.GB_Functions, f.Btn_Reset};
        if (f.height() == fullHeight) shown.insert(shown.begin() + 1, f.GB_Changes);
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(f.rect().contains(shown[i]->geometry())) << i;
            if (i > 0) EXPECT_LE(shown[i - 1]->geometry().bottom(), shown[i]->geometry().top()) << i;
        }
    };
    apart("unfolded");
    LogicalSource keys;
    keys.kind = LogicalSource::KeyEditor;
    f.Prepare(keys, 0, QStringLiteral("all events"), true);
    ASSERT_EQ(functions(), QStringList({"Transform", "Delete", "Select"}));
    f.CB_Functions->setCurrentIndex(2);
    ASSERT_TRUE(folded());
    apart("folded");

    keys.keySelection = true;
    f.Prepare(keys, 0, QStringLiteral("selected events"), false);
    EXPECT_EQ(functions(), QStringList({"Transform", "Delete"}));
    EXPECT_EQ(f.CB_Functions->currentIndex(), 0);
    EXPECT_TRUE(unfolded());

    // The same two functions again: the choice stays.
    f.CB_Functions->setCurrentIndex(1);
    ASSERT_TRUE(folded());
    f.Prepare(LogicalSource{}, 0, QStringLiteral("active channel"), false);
    EXPECT_EQ(f.CB_Functions->currentIndex(), 1);
    EXPECT_EQ(f.CB_Functions->currentText(), QStringLiteral("Delete"));
    // Three again: Transform.
    keys.keySelection = false;
    f.Prepare(keys, 0, QStringLiteral("all events"), true);
    EXPECT_EQ(f.CB_Functions->count(), 3);
    EXPECT_EQ(f.CB_Functions->currentIndex(), 0);
    EXPECT_TRUE(unfolded());
    f.CB_Functions->setCurrentIndex(2);
    f.Prepare(keys, 0, QStringLiteral("all events"), true);
    EXPECT_EQ(f.CB_Functions->currentText(), QStringLiteral("Select"));
}

TEST(LogicalEditorWindow, DialogKeysWhateverHasTheFocus)
{
    SongDocument doc;
    Song& song = doc.song();
    ASSERT_TRUE(load(QString(kCorpus) + "/" + QDir(kCorpus).entryList({"*.mid"}).first(), song));
    int plays = 0, stops = 0;
    bool playing = false;
    LogicalEditorServices s;
    s.IsPlaying = [&] { return playing; };
    s.Play = [&] { ++plays; };
    s.Stop = [&] { ++stops; };
    TLogicalEditorForm form(doc, s);
    form.Prepare(LogicalSource{}, 1, QStringLiteral("Logical Editor"), false);
    form.show();
    QApplication::setActiveWindow(&form);
    // Space in a combo box plays instead of opening its list; "0" stops.
    form.CB_FilterValue1->setFocus();
    QTest::keyClick(form.CB_FilterValue1, Qt::Key_Space);
    EXPECT_EQ(plays, 1);
    QTest::keyClick(form.CB_FilterValue1, Qt::Key_0);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(form.CB_FilterValue1->currentIndex(), 0);
    // In a field "0" is typed, Space still plays or stops.
    form.CB_FilterValue2->setCurrentIndex(1);
    form.E_FilterValue2First->clear();
    QTest::keyClicks(form.E_FilterValue2First, "10");
    EXPECT_EQ(form.E_FilterValue2First->text(), QStringLiteral("10"));
    playing = true;
    QTest::keyClick(form.E_FilterValue2First, Qt::Key_Space);
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(form.E_FilterValue2First->text(), QStringLiteral("10"));
}

namespace {

void turnLogicalWheel(QWidget* w, int delta, Qt::KeyboardModifiers m)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, m, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

}  // namespace

// The bar-range sliders on the wheel: a notch moves by one tick, by ten with
// Ctrl and by 384 with Ctrl and Shift, and only when the whole step fits
// into the bar (0..1919 in 4/4 at 480). The position slider goes up for a turn
// away from the user, the range slider moves both bounds down; the arrow
// keys move the position by one tick.
TEST(LogicalEditorWindow, BarRangeSlidersOnTheWheelAndTheArrowKeys)
{
    Dialog d;
    TLogicalEditorForm& f = *d.form;
    f.Prepare(LogicalSource{}, 0, QStringLiteral("Logical Editor"), false);
    f.show();
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier,
                                both = Qt::ControlModifier | Qt::ShiftModifier;
    struct Turn {
        int delta;
        Qt::KeyboardModifiers mods;
        int value;  // after the turn
    };

    // A value label stands under its slider, inside the filter box, where nothing covers it.
    auto readable = [&f](const QWidget* label, const QWidget* slider, const char* which) {
        SCOPED_TRACE(which);
        EXPECT_TRUE(label->isVisible());
        EXPECT_FALSE(label->geometry().intersects(slider->geometry()));
        EXPECT_TRUE(f.GB_Filter->rect().contains(label->geometry()));
    };

    f.CB_FilterRange->setCurrentIndex(1);  // Equal: the position slider
    ASSERT_TRUE(f.PositionSlider->isVisible());
    readable(f.L_PositionMin, f.PositionSlider, "position");
    ASSERT_EQ(f.PositionSlider->maximum(), 1919);
    const Turn position[] = {{120, none, 1},   {120, ctrl, 11},  {120, both, 395}, {-120, both, 11},
                             {-120, ctrl, 1},  {-120, ctrl, 1},  {-120, none, 0},  {-120, none, 0},
                             {120, Qt::ShiftModifier, 1}};
    for (const Turn& t : position) {
        turnLogicalWheel(f.PositionSlider, t.delta, t.mods);
        EXPECT_EQ(f.PositionSlider->value(), t.value) << t.delta << " " << int(t.mods);
    }
    EXPECT_EQ(f.E_FilterRangeFirst->text(), QStringLiteral("1.001"));
    f.PositionSlider->setValue(1910);
    turnLogicalWheel(f.PositionSlider, 120, ctrl);  // 1920 is past the bar
    EXPECT_EQ(f.PositionSlider->value(), 1910);
    f.PositionSlider->setFocus();
    QTest::keyClick(f.PositionSlider, Qt::Key_Right);
    EXPECT_EQ(f.PositionSlider->value(), 1911);
    QTest::keyClick(f.PositionSlider, Qt::Key_Left);
    QTest::keyClick(f.PositionSlider, Qt::Key_Left);
    EXPECT_EQ(f.PositionSlider->value(), 1909);
    EXPECT_EQ(f.E_FilterRangeFirst->text(), QStringLiteral("4.469"));

    f.CB_FilterRange->setCurrentIndex(5);  // Within: the range slider, 0..10
    ASSERT_TRUE(f.PosRangeSlider->isVisible());
    const Turn range[] = {{120, none, 0},    {-120, none, 1},  {-120, ctrl, 11}, {-120, both, 395},
                          {120, ctrl, 385},  {120, both, 1},   {120, none, 0},   {120, none, 0}};
    for (const Turn& t : range) {
        turnLogicalWheel(f.PosRangeSlider, t.delta, t.mods);
        EXPECT_EQ(int(f.PosRangeSlider->MinValue()), t.value) << t.delta << " " << int(t.mods);
        EXPECT_EQ(int(f.PosRangeSlider->MaxValue()), t.value + 10);
    }
    f.PosRangeSlider->setMaxValue(1915);
    f.PosRangeSlider->setMinValue(1900);
    turnLogicalWheel(f.PosRangeSlider, -120, ctrl);  // 1925 is past the bar
    EXPECT_EQ(int(f.PosRangeSlider->MaxValue()), 1915);
    turnLogicalWheel(f.PosRangeSlider, -120, none);
    EXPECT_EQ(int(f.PosRangeSlider->MinValue()), 1901);
    EXPECT_EQ(int(f.PosRangeSlider->MaxValue()), 1916);
    EXPECT_EQ(f.E_FilterRangeFirst->text(), QStringLiteral("4.461"));
    EXPECT_EQ(f.E_FilterRangeLast->text(), QStringLiteral("4.476"));
    readable(f.L_PositionMin, f.PosRangeSlider, "range start");
    readable(f.L_PositionMax, f.PosRangeSlider, "range end");
    d.shot(QStringLiteral("logical_editor_bar_range"));

    // A Ctrl step up stops short of the bar's last tick; single ticks reach it.
    f.PosRangeSlider->setMaxValue(1909);
    f.PosRangeSlider->setMinValue(1899);
    turnLogicalWheel(f.PosRangeSlider, -120, ctrl);
    EXPECT_EQ(int(f.PosRangeSlider->MaxValue()), 1909);
    turnLogicalWheel(f.PosRangeSlider, -120, none);
    EXPECT_EQ(int(f.PosRangeSlider->MaxValue()), 1910);
    f.PosRangeSlider->setMinValue(1898);
    f.PosRangeSlider->setMaxValue(1908);
    turnLogicalWheel(f.PosRangeSlider, -120, ctrl);
    EXPECT_EQ(int(f.PosRangeSlider->MaxValue()), 1918);
    f.CB_FilterRange->setCurrentIndex(1);
    for (const Turn& t : {Turn{0, none, 1909}, Turn{120, ctrl, 1909}, Turn{120, none, 1910}, Turn{0, none, 1908},
                          Turn{120, ctrl, 1918}, Turn{120, none, 1919}}) {
        if (t.delta == 0) f.PositionSlider->setValue(t.value);
        else turnLogicalWheel(f.PositionSlider, t.delta, t.mods);
        EXPECT_EQ(f.PositionSlider->value(), t.value) << t.delta << " " << int(t.mods);
    }
}

// The dialog's keys on the controls that have no use for them: a closed combo
// box keeps Enter and Esc to itself (no pass, no closing), a button plays on
// Space and Enter instead of clicking, and "9" goes back only to a start
// there was.
TEST(LogicalEditorWindow, KeysOnCombosAndButtons)
{
    SongDocument doc;
    ASSERT_TRUE(load(QString(kCorpus) + "/" + QDir(kCorpus).entryList({"*.mid"}).first(), doc.song()));
    struct Case {
        const char* name;
        int focus;  // 0 combo box, 1 the Reset button, 2 the Undo button
        int key;
        int64_t lastStart;
        int plays, backs;
        bool stillOpen;
    };
    const Case cases[] = {
        {"Enter on a combo box", 0, Qt::Key_Return, 0, 0, 0, true},
        {"Esc on a combo box", 0, Qt::Key_Escape, 0, 0, 0, true},
        {"Space on a combo box", 0, Qt::Key_Space, 0, 1, 0, true},
        {"Enter on Reset", 1, Qt::Key_Return, 0, 1, 0, true},
        {"Space on Undo", 2, Qt::Key_Space, 0, 1, 0, true},
        {"Esc on Reset", 1, Qt::Key_Escape, 0, 0, 0, false},
        {"9 before any playback", 0, Qt::Key_9, 0, 0, 0, true},
        {"9 after a playback from 5 s", 0, Qt::Key_9, 5000, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int plays = 0, backs = 0;
        QStringList messages;
        LogicalEditorServices s;
        s.IsPlaying = [] { return false; };
        s.Play = [&] { ++plays; };
        s.Stop = [] {};
        s.Back = [&] { ++backs; };
        s.LastPlayTimeMs = [&] { return c.lastStart; };
        s.Message = [&](const QString& m) { messages << m; };
        s.AskYesNo = [](const QString&) { return true; };
        TLogicalEditorForm form(doc, s);
        form.Prepare(LogicalSource{}, 1, QStringLiteral("Logical Editor"), false);
        // A rule that Execute would run; Undo enabled as after a pass.
        form.CB_ChangeValue2->setCurrentIndex(2);
        form.E_ChangeValue2First->setText(QStringLiteral("5"));
        form.show();
        QApplication::setActiveWindow(&form);
        form.Btn_Undo->setEnabled(true);
        QWidget* w = c.focus == 0 ? static_cast<QWidget*>(form.CB_FilterValue1)
                     : c.focus == 1 ? static_cast<QWidget*>(form.Btn_Reset)
                                    : static_cast<QWidget*>(form.Btn_Undo);
        w->setFocus();
        QTest::keyClick(w, Qt::Key(c.key));
        EXPECT_EQ(plays, c.plays);
        EXPECT_EQ(backs, c.backs);
        EXPECT_EQ(form.isVisible(), c.stillOpen);
        EXPECT_TRUE(messages.isEmpty()) << "a pass ran: " << messages.join(' ').toStdString();
        EXPECT_EQ(form.CB_ChangeValue2->currentIndex(), 2) << "Reset was clicked";
        EXPECT_TRUE(form.Btn_Undo->isEnabled()) << "Undo was clicked";
    }
}

// Leaving either Value 1 filter field fills an empty lower field; Reset
// leaves both bar-range fields "0"; the upper Value 1 field has no menu.
TEST(LogicalEditorWindow, ValueOneExitsAndReset)
{
    Dialog d;
    TLogicalEditorForm& f = *d.form;
    f.Prepare(LogicalSource{}, 0, QStringLiteral("Logical Editor"), false);
    f.show();
    QApplication::setActiveWindow(&f);
    EXPECT_EQ(f.E_FilterValue1First->contextMenuPolicy(), Qt::NoContextMenu);
    f.CB_FilterValue1->setCurrentIndex(5);  // Within: the lower field is typed in
    f.E_FilterValue1Last->setText(QString());
    f.CB_FilterValue1->setCurrentIndex(1);  // Equal: only the upper field
    f.E_FilterValue1First->setFocus();
    QTest::keyClicks(f.E_FilterValue1First, "5");
    f.CB_FilterValue2->setFocus();  // leaves the upper field
    ASSERT_FALSE(f.E_FilterValue1First->hasFocus());
    EXPECT_EQ(f.E_FilterValue1Last->text(), QStringLiteral("0"));
    f.CB_FilterRange->setCurrentIndex(5);
    ASSERT_EQ(f.E_FilterRangeFirst->text(), QStringLiteral("1.000"));
    f.Btn_Reset->click();
    EXPECT_EQ(f.E_FilterRangeFirst->text(), QStringLiteral("0"));
    EXPECT_EQ(f.E_FilterRangeLast->text(), QStringLiteral("0"));
    EXPECT_FALSE(f.E_FilterRangeFirst->isEnabled());
}

// The Value 1, Value 2 and Length amount fields show 2 decimals while their
// operation is Multiply or Divide and none otherwise, in the user's notation:
// when the operation is chosen and when a typed amount is left.
TEST(LogicalEditorWindow, FactorAmountsShowTwoDecimals)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    {
        Dialog d;
        TLogicalEditorForm& f = *d.form;
        f.Prepare(LogicalSource{}, 0, QStringLiteral("Logical Editor"), false);
        f.show();
        QApplication::setActiveWindow(&f);
        struct Row {
            const char* name;
            QComboBox* op;
            QLineEdit* amount;
        };
        for (const Row& r : {Row{"Value 1", f.CB_ChangeValue1, f.E_ChangeValue1First},
                             Row{"Value 2", f.CB_ChangeValue2, f.E_ChangeValue2First},
                             Row{"Length", f.CB_ChangeLength, f.E_ChangeLength}}) {
            SCOPED_TRACE(r.name);
            ASSERT_EQ(r.amount->text(), QStringLiteral("0"));
            r.op->setCurrentIndex(4);  // Multiply
            EXPECT_EQ(r.amount->text(), QStringLiteral("0,00"));
            r.amount->setFocus();
            r.amount->clear();
            QTest::keyClicks(r.amount, "1,5");
            f.CB_Functions->setFocus();  // leaves the field
            ASSERT_FALSE(r.amount->hasFocus());
            EXPECT_EQ(r.amount->text(), QStringLiteral("1,50"));
            r.op->setCurrentIndex(5);  // Divide
            EXPECT_EQ(r.amount->text(), QStringLiteral("1,50"));
            r.op->setCurrentIndex(2);  // Plus
            EXPECT_EQ(r.amount->text(), QStringLiteral("2"));
            r.op->setCurrentIndex(5);
            EXPECT_EQ(r.amount->text(), QStringLiteral("2,00"));
        }
        d.shot(QStringLiteral("logical_editor_factor_amounts"));
        f.Btn_Reset->click();
        EXPECT_EQ(f.E_ChangeLength->text(), QStringLiteral("0"));
    }
    QLocale::setDefault(before);
}

// The status line after a pass shows its whole text, in both languages, at
// the full height and folded, clear of the buttons; after Undo it says the
// change was undone instead of the count of a pass that is gone.
TEST(LogicalEditorWindow, TheStatusLineFitsAndFollowsUndo)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        Dialog d(german);
        Song& song = d.doc.song();
        ASSERT_TRUE(load(QString(kCorpus) + "/" + QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name).first(), song));
        // The track with the most notes: a count of several digits.
        int track = -1, most = 0;
        for (int t = 0; t < int(song.MidiTrack.size()); ++t) {
            int notes = 0;
            for (PtrMidiEvent e = song.MidiTrack[size_t(t)].TrkFirstEvent; e; e = e->NextEvent)
                notes += (e->Command & 0xF0) == 0x90 && e->Value[1] > 0;
            if (notes > most) most = notes, track = t;
        }
        ASSERT_GE(most, 100);
        TLogicalEditorForm& f = *d.form;
        LogicalSource list;
        list.kind = LogicalSource::ListEditor;
        f.Prepare(list, track, QStringLiteral("Logical Editor"), false);
        f.show();
        // Inside the window, clear of the functions box and the buttons.
        auto placed = [&f](const char* state) {
            SCOPED_TRACE(state);
            const QLabel* l = f.L_Status;
            EXPECT_TRUE(l->isVisible());
            const QRect at(l->mapTo(&f, QPoint(0, 0)), l->size());
            EXPECT_TRUE(f.rect().contains(at));
            for (const QWidget* w : std::initializer_list<const QWidget*>{f.GB_Functions, f.Btn_Reset, f.Btn_Close})
                EXPECT_FALSE(at.intersects(w->geometry())) << w->metaObject()->className();
        };
        auto fits = [&f, &placed](const char* state) {
            SCOPED_TRACE(state);
            const QLabel* l = f.L_Status;
            ASSERT_FALSE(l->text().isEmpty());
            EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
            EXPECT_GE(l->contentsRect().height(), l->fontMetrics().height());
            placed(state);
        };
        // Every note's velocity one higher.
        f.CB_FilterEventType->setCurrentIndex(1);
        f.CB_FilterEvent->setCurrentIndex(0);
        f.CB_ChangeValue2->setCurrentIndex(2);  // Plus
        f.E_ChangeValue2First->setText(QStringLiteral("1"));
        QTest::mouseClick(f.Btn_Execute, Qt::LeftButton);
        EXPECT_TRUE(d.messages.isEmpty()) << d.messages.join('|').toStdString();
        const QRegularExpression count(german ? QStringLiteral("^Es wurden (\\d+) Midibefehle verändert\\.$")
                                              : QStringLiteral("^(\\d+) events have been changed\\.$"));
        const QRegularExpressionMatch m = count.match(f.L_Status->text());
        ASSERT_TRUE(m.hasMatch()) << f.L_Status->text().toStdString();
        EXPECT_GE(m.captured(1).toInt(), 100);
        fits("after the pass");
        d.shot(german ? QStringLiteral("logical_editor_status_de") : QStringLiteral("logical_editor_status"));

        QTest::mouseClick(f.Btn_Undo, Qt::LeftButton);
        EXPECT_FALSE(f.Btn_Undo->isEnabled());
        EXPECT_EQ(f.L_Status->text(), german ? QStringLiteral("Die letzte Änderung wurde rückgängig gemacht.")
                                             : QStringLiteral("The last change has been undone."));
        fits("after Undo");
        // Folded for Delete, the line goes up with the buttons (its text may
        // have timed out by then).
        const int fullHeight = f.height();
        f.CB_Functions->setCurrentIndex(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.height() <= fullHeight - 100; }, 5000));
        placed("folded");
        if (!german) d.shot(QStringLiteral("logical_editor_status_folded"));
    }
}
