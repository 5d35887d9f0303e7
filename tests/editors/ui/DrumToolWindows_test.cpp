// The drum splitter and merger windows on a corpus song: the lists, the
// arrow buttons, Enter on a refusal, OK, and a screenshot of each window.
#include "app/SongIO.h"
#include "core/SongDocument.h"
#include "editors/drums/DrumNames.h"
#include "editors/ui/DrumEditorForm.h"
#include "editors/ui/DrumMergerForm.h"
#include "editors/ui/DrumSplitterForm.h"
#include "support/TestUtil.h"
#include "support/WindowTestUtil.h"
#include "tools/TrackTools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using namespace vlx;

namespace {

const char* kSongs = "/usr/share/games/openttd/baseset/openmsx";

struct ToolSong {
    HeadlessSong t{19};
    SongDocument doc;
    std::array<DrumEditorSetup, 3> parts;
    QStringList shown;
    DeleteTrackServices remove;

    bool open(const QString& path)
    {
        if (!t.open(path)) return false;
        doc.song().swap(t.song);
        doc.song().MidiFileLoaded = true;
        parts = t.Loaded.DrumEditors;
        if (parts[0].Strip == 9) ReadChannelDrumNames(doc.song(), 9, 19, t.Names, DrumNameSettings{});
        return true;
    }
    DrumToolWindowServices services()
    {
        DrumToolWindowServices s;
        s.Parts = [this] { return parts; };
        s.KitName = [](int part) { return part == 0 ? QStringLiteral("Standard Kit") : QStringLiteral("Room Kit"); };
        s.Env = [this] {
            DrumToolEnv env;
            env.MainCode = 19;
            env.RouteCode = [](int) { return 19; };
            env.ReadNames = [this](Song& song, int strip) {
                return ReadChannelDrumNames(song, strip, 19, t.Names, DrumNameSettings{});
            };
            env.Delete = &remove;
            return env;
        };
        s.ShowMessage = [this](const QString& m) { shown << m; };
        s.Done = [this](const DrumToolResult& r) { parts = r.Parts; };
        return s;
    }
};

void press(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// What a window handed on to the virtual keyboard: "+a" a press of A, "-a" its release.
struct KeyLog {
    QStringList keys;
    std::function<bool(QKeyEvent*)> forward()
    {
        return [this](QKeyEvent* e) {
            keys << QString(e->type() == QEvent::KeyPress ? '+' : '-') + QKeySequence(e->key()).toString();
            return false;
        };
    }
};

void sendKey(QWidget* w, QEvent::Type type, int key, const QString& text = {})
{
    QKeyEvent e(type, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

}  // namespace

// A note key or Page Up pressed in a drum window is released there too: the
// release follows the press to the virtual keyboard, or the note keeps
// sounding and the winding never stops. The merger and the drum editor pass
// on every release, their own keys' too; the splitter keeps every key.
TEST(DrumToolWindows, KeyReleasesFollowTheirPresses)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("drums.mid");
    {
        using namespace testutil;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray drums = ev(0, {0xB9, 0, 127}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0});
        for (int n : {36, 38, 42}) drums += ev(0, {0x99, n, 100}) + ev(48, {0x89, n, 0});
        f.write(header(1, 2, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(drums + eot()));
    }
    ToolSong o;
    ASSERT_TRUE(o.open(path));
    ASSERT_TRUE(o.parts[0].Enabled);
    QWidget main;
    KeyLog splitLog, mergeLog, editorLog;
    DrumToolWindowServices ss = o.services();
    ss.ForwardKey = splitLog.forward();
    TDrumSplitterForm split(o.doc, ss, &main);
    DrumToolWindowServices ms = o.services();
    ms.ForwardKey = mergeLog.forward();
    TDrumMergerForm merge(o.doc, ms, &main);
    DrumEditorServices es;
    es.Code = 19;
    es.ReadNames = [&o](Song& song, int strip, int8_t msb, int8_t lsb, int8_t program) {
        return ReadKitDrumNames(song, strip, 19, o.t.Names, DrumNameSettings{}, msb, lsb, program);
    };
    es.ForwardKey = editorLog.forward();
    OpenDrumEditor(&main, 0, o.doc, o.parts[0], es);
    TDrumEditorForm* editor = DrumEditorWindow(0);
    ASSERT_TRUE(editor);

    const std::pair<QWidget*, KeyLog*> windows[] = {{&split, &splitLog}, {&merge, &mergeLog}, {editor, &editorLog}};
    for (auto [w, log] : windows) {
        SCOPED_TRACE(w->metaObject()->className());
        sendKey(w, QEvent::KeyPress, Qt::Key_A, "a");
        sendKey(w, QEvent::KeyRelease, Qt::Key_A, "a");
        sendKey(w, QEvent::KeyPress, Qt::Key_PageUp);
        sendKey(w, QEvent::KeyRelease, Qt::Key_PageUp);
        // Enter's and Esc's presses are the window's; their releases go on
        // as every other release. The splitter hands on no key at all.
        sendKey(w, QEvent::KeyRelease, Qt::Key_Return);
        sendKey(w, QEvent::KeyRelease, Qt::Key_Escape);
        const QStringList keys = w == &split ? QStringList{} : QStringList{"+A", "-A", "+PgUp", "-PgUp", "-Return", "-Esc"};
        EXPECT_EQ(log->keys, keys);
    }
    // The same while an instrument list has the focus: a letter or Page Up is
    // the virtual keyboard's, not the list's search or scrolling; the arrow
    // keys stay with the list.
    split.Prepare();
    const std::tuple<QListWidget*, KeyLog*> lists[] = {{split.LB_SourceDrumInstruments, &splitLog},
                                                       {merge.LB_MainDrumKitInstruments, &mergeLog}};
    for (auto [list, log] : lists) {
        SCOPED_TRACE(list->objectName().toStdString());
        log->keys.clear();
        list->addItems({"36 Kick", "38 Snare", "42 Hi-Hat"});
        list->setCurrentRow(0);
        list->setFocus();
        for (int key : {int(Qt::Key_A), int(Qt::Key_PageUp), int(Qt::Key_Down)}) {
            const QString text = key == Qt::Key_A ? "a" : "";
            sendKey(list, QEvent::KeyPress, key, text);
            sendKey(list, QEvent::KeyRelease, key, text);
        }
        const QStringList keys = log == &splitLog ? QStringList{} : QStringList{"+A", "-A", "+PgUp", "-PgUp", "+Down", "-Down"};
        EXPECT_EQ(log->keys, keys);
        EXPECT_EQ(list->currentRow(), 1);
    }

    // The drum editor keeps Up and Down for its page switch; their releases go on.
    editorLog.keys.clear();
    sendKey(editor, QEvent::KeyPress, Qt::Key_Up);
    sendKey(editor, QEvent::KeyRelease, Qt::Key_Up);
    sendKey(editor, QEvent::KeyPress, Qt::Key_Down);
    sendKey(editor, QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_EQ(editorLog.keys, (QStringList{"-Up", "-Down"}));
}

TEST(DrumToolWindows, SplitThenMergeOnACorpusSong)
{
    const QStringList files = QDir(kSongs).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "the openttd-openmsx package is missing";
    std::unique_ptr<ToolSong> o;
    for (const QString& f : files) {
        auto c = std::make_unique<ToolSong>();
        if (!c->open(QString(kSongs) + "/" + f) || c->parts[0].Strip != 9 || c->parts[1].Strip <= 15 || c->parts[2].Strip <= 15) continue;
        if (SplitterDestinationLines(c->doc.song(), c->parts).isEmpty()) continue;
        if (DrumKitLines(c->doc.song().MidiData[9]).size() < 3) continue;
        o = std::move(c);
        break;
    }
    ASSERT_TRUE(o) << "no corpus song with named drums on channel 10 and a free channel";

    QWidget main;
    TDrumSplitterForm split(o->doc, o->services(), &main);
    split.Prepare();
    EXPECT_EQ(split.L_SourceDrumKit->text(), "\"Standard Kit\" on midi channel 10");
    EXPECT_EQ(split.GB_DrumSplitter->title(), QString(QChar(0xB4)));
    const int kit = split.LB_SourceDrumInstruments->count();
    ASSERT_GE(kit, 3);
    EXPECT_FALSE(split.Btn_MoveInstrument->isEnabled());
    EXPECT_EQ(split.CB_DestMidiIndex->currentIndex(), 0);

    // Enter without chosen instruments: the message, the window stays.
    split.show();
    press(&split, Qt::Key_Return);
    EXPECT_EQ(o->shown, QStringList{"Please select some instruments."});
    EXPECT_TRUE(split.isVisible());

    // The last row chosen: the row above it is selected afterwards.
    split.LB_SourceDrumInstruments->setCurrentRow(kit - 1);
    ASSERT_TRUE(split.Btn_MoveInstrument->isEnabled());
    const QString last = split.LB_SourceDrumInstruments->item(kit - 1)->text();
    split.Btn_MoveInstrument->click();
    EXPECT_EQ(split.LB_DestDrumInstruments->count(), 1);
    EXPECT_EQ(split.LB_DestDrumInstruments->item(0)->text(), last);
    EXPECT_EQ(split.LB_SourceDrumInstruments->currentRow(), kit - 2);
    EXPECT_FALSE(split.CB_DestMidiIndex->isEnabled());
    // Given back: the combo is free again.
    split.Btn_RemoveInstrument->click();
    EXPECT_EQ(split.LB_DestDrumInstruments->count(), 0);
    EXPECT_FALSE(split.Btn_RemoveInstrument->isEnabled());
    EXPECT_TRUE(split.CB_DestMidiIndex->isEnabled());
    EXPECT_EQ(split.LB_SourceDrumInstruments->count(), kit);
    // Two instruments chosen.
    split.LB_SourceDrumInstruments->setCurrentRow(0);
    split.Btn_MoveInstrument->click();
    split.Btn_MoveInstrument->click();
    EXPECT_EQ(split.LB_DestDrumInstruments->count(), 2);
    EXPECT_TRUE(split.grab().save(windowtest::artifact("drum_splitter")));
    const int dest = split.CB_DestMidiIndex->currentText().toInt() - 1;
    const int moved0 = DrumInstrumentLineNote(split.LB_DestDrumInstruments->item(0)->text());
    split.Btn_OK->click();
    EXPECT_FALSE(split.isVisible());
    EXPECT_EQ(o->shown, QStringList{"Please select some instruments."});
    ASSERT_TRUE(split.LastResult.Changed) << split.LastResult.Messages.join('\n').toStdString();
    EXPECT_EQ(o->parts[1].Strip, dest);
    EXPECT_TRUE(o->doc.song().MidiData[size_t(dest)].DrumArray[size_t(moved0)].Active);
    EXPECT_FALSE(o->doc.song().MidiData[9].DrumArray[size_t(moved0)].Active);

    // The corpus song now has a second drum part: its editor opens on it.
    DrumEditorServices es;
    es.Code = 19;
    es.ReadNames = [&o](Song& song, int strip, int8_t msb, int8_t lsb, int8_t program) {
        return ReadKitDrumNames(song, strip, 19, o->t.Names, DrumNameSettings{}, msb, lsb, program);
    };
    OpenDrumEditor(&main, 1, o->doc, o->parts[1], es);
    TDrumEditorForm* second = DrumEditorWindow(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->DrumMidiChannel, dest);
    EXPECT_EQ(second->L_MidiChannel->text(), QStringLiteral("Ch %1").arg(dest + 1));
    EXPECT_TRUE(second->L_DrumName[0]->isVisible());
    EXPECT_FALSE(second->L_DrumName[2]->isVisible());  // two notes: two rows
    EXPECT_TRUE(second->grab().save(windowtest::artifact("drum_editor_2_after_split")));
    second->close();

    // The merger: the main kit left, the split kit right; one note goes back.
    o->shown.clear();
    TDrumMergerForm merge(o->doc, o->services(), &main);
    merge.Prepare();
    EXPECT_EQ(merge.L_MainDrumKit->text(), "Ch.10 - Standard Kit");
    EXPECT_EQ(merge.GB_DrumSplitter->title(), QString(QChar(0xB4)));
    ASSERT_EQ(merge.CB_OtherDrumKitMidiChannel->count(), 1);
    EXPECT_EQ(merge.CB_OtherDrumKitMidiChannel->itemText(0), QStringLiteral("Ch.%1 - Room Kit").arg(dest + 1));
    EXPECT_EQ(merge.LB_OtherDrumKitInstruments->count(), 2);
    EXPECT_EQ(merge.LB_MainDrumKitInstruments->count(), kit - 2);
    // ">>" without a selection: the message.
    merge.Btn_MoveToOtherInstrumentClick();
    EXPECT_EQ(o->shown, QStringList{"Please select a drum instrument fron the left list."});
    merge.LB_OtherDrumKitInstruments->setCurrentRow(0);
    merge.Btn_MoveToMainInstrument->click();
    EXPECT_EQ(merge.LB_MainDrumKitInstruments->count(), kit - 1);
    EXPECT_EQ(merge.LB_OtherDrumKitInstruments->count(), 1);
    EXPECT_FALSE(merge.CB_OtherDrumKitMidiChannel->isEnabled());
    EXPECT_TRUE(merge.OtherDrumMoveInstruments[size_t(moved0)]);
    merge.show();
    EXPECT_TRUE(merge.grab().save(windowtest::artifact("drum_merger")));
    merge.Btn_OK->click();
    ASSERT_TRUE(merge.LastResult.Changed) << merge.LastResult.Messages.join('\n').toStdString();
    EXPECT_TRUE(o->doc.song().MidiData[9].DrumArray[size_t(moved0)].Active);
    EXPECT_FALSE(o->doc.song().MidiData[size_t(dest)].DrumArray[size_t(moved0)].Active);
    EXPECT_EQ(o->parts[1].Strip, dest);
    EXPECT_FALSE(merge.isVisible());
}

namespace {

// The merger's kits held in the channel records alone: the first part's on
// strip 9 (36 "Kick" and 40 unnamed), the second part's on strip 10 (50
// "Tom"); the messages the window shows are kept.
struct KickAndTom {
    SongDocument doc;
    std::array<DrumEditorSetup, 3> parts;
    DrumToolWindowServices s;
    QStringList shown;

    KickAndTom()
    {
        Song& song = doc.song();
        for (auto [c, note, name] : {std::tuple{9, 36, "Kick"}, {9, 40, ""}, {10, 50, "Tom"}}) {
            song.MidiData[size_t(c)].Active = true;
            song.MidiData[size_t(c)].DrumArray[size_t(note)].Active = true;
            song.MidiData[size_t(c)].DrumArray[size_t(note)].Name = QString::fromUtf8(name);
        }
        parts[0].Strip = 9;
        parts[1].Strip = 10;
        s.Parts = [this] { return parts; };
        s.KitName = [](int) { return QStringLiteral("Kit"); };
        s.ShowMessage = [this](const QString& m) { shown << m; };
    }
    KickAndTom(const KickAndTom&) = delete;
};

}  // namespace

// The merger's left list after "<<": an instrument taken from the other kit
// lists the main kit as the window opened with it (its named notes only);
// giving a marked main-kit line back lists every note the main kit plays,
// named or not. Kits held in the channel records alone: main 36 "Kick" and
// 40 unnamed, other kit 50 "Tom".
TEST(DrumToolWindows, MergerLeftListAfterTakingAndGivingBack)
{
    KickAndTom k;
    QWidget main;
    TDrumMergerForm merge(k.doc, k.s, &main);
    merge.Prepare();
    auto lines = [](QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    };
    ASSERT_EQ(lines(merge.LB_MainDrumKitInstruments), QStringList{"36 Kick"});

    struct Step {
        const char* what;
        bool toMain;  // "<<", else ">>"
        int row;
        QStringList left, right;
    };
    const Step steps[] = {
        {"tom taken in: named main notes only", true, 0, {"36 Kick", "50 Tom"}, {}},
        {"tom given back", false, 1, {"36 Kick"}, {"50 Tom"}},
        {"kick marked to go", false, 0, {}, {"36 Kick", "50 Tom"}},
        {"kick given back: every main note", true, 0, {"36 Kick", "40 "}, {"50 Tom"}},
    };
    for (const Step& st : steps) {
        QListWidget* from = st.toMain ? merge.LB_OtherDrumKitInstruments : merge.LB_MainDrumKitInstruments;
        from->setCurrentRow(st.row);
        if (st.toMain) merge.Btn_MoveToMainInstrumentClick();
        else merge.Btn_MoveToOtherInstrumentClick();
        EXPECT_EQ(lines(merge.LB_MainDrumKitInstruments), st.left) << st.what;
        EXPECT_EQ(lines(merge.LB_OtherDrumKitInstruments), st.right) << st.what;
    }
    EXPECT_TRUE(k.shown.isEmpty()) << k.shown.join('\n').toStdString();
}

// OK reads how many lines the window's lists hold: a main kit whose list
// still shows an unnamed note that keeps playing is not left noteless.
TEST(DrumToolWindows, MergerOkCountsTheLinesItShows)
{
    KickAndTom k;
    QWidget main;
    TDrumMergerForm merge(k.doc, k.s, &main);
    merge.Prepare();
    // Kick over and back (the left list now shows the unnamed note too),
    // then over again: "40 " stays in the left list.
    for (bool toMain : {false, true, false}) {
        (toMain ? merge.LB_OtherDrumKitInstruments : merge.LB_MainDrumKitInstruments)->setCurrentRow(0);
        if (toMain) merge.Btn_MoveToMainInstrumentClick();
        else merge.Btn_MoveToOtherInstrumentClick();
    }
    ASSERT_EQ(merge.LB_MainDrumKitInstruments->count(), 1);
    merge.Btn_OKClick();
    EXPECT_FALSE(k.shown.contains(QStringLiteral("It is not recomended to leave the main drum track noteless.")))
        << k.shown.join('\n').toStdString();
    EXPECT_TRUE(merge.LastResult.CloseWindow);
}
