// Every edit that gives a note a key keeps it relative to the song across
// the song transposition: pressed "+" and "0" after the edit, the edited
// notes keep the keys the edit gave them and every other note is what the
// same presses give without the edit. A note made while the song stands
// transposed goes back with the song; an undo puts notes back at the
// transposition shown now. Each case runs on General MIDI and on a Tyros 5,
// stopped at the song's start and in its middle.
// The song (12 bars of 4/4 at 120 BPM): a piano on channel 1 (C3 and E3 in
// every bar, a G3 held from bar 9 to bar 12), a fingered bass on channel 2
// (key 24, below 28, and 40), a sound that is a Mega voice on a Tyros 5 on
// channel 3 (keys 60 and 98), channel 4 with key 127 (it folds at +1) and
// 50, drums on channel 10.
#include "app/AppTestUtil.h"
#include "app/ui/DrumSplitByHand.h"
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "app/ui/RangeDialogRun.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "editors/logical/LogicalSession.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/ListEditorForm.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/ui/TransportControls.h"
#include "support/WindowTestUtil.h"
#include "tools/ToolTestUtil.h"
#include "tools/ui/CopyTrackForm.h"
#include "tools/ui/FadeOutForm.h"
#include "tools/ui/RangeForm.h"
#include "tools/ui/TransposeRangeForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

using namespace vlx;
using namespace tooltest;

namespace notekeystest {

constexpr int bar(int n) { return (n - 1) * 1920; }

// Tracks of the song as the program holds it (format 1).
constexpr int kPiano = 1, kBass = 2, kMega = 3, kHigh = 4;

QByteArray keySong()
{
    std::vector<Ev> piano{program(0, 0, 0)}, bass{program(0, 1, 33)},
        mega{cc(0, 2, 0, 104), cc(0, 2, 32, 2), program(0, 2, 6)}, high{program(0, 3, 0)}, drums;
    const auto note = [](std::vector<Ev>& t, int ch, int key, int from, int to) {
        t.push_back(on(from, ch, key));
        t.push_back(off(to, ch, key));
    };
    for (int b = 1; b <= 12; ++b) {
        note(piano, 0, 60, bar(b), bar(b) + 480);
        note(piano, 0, 64, bar(b) + 960, bar(b) + 1440);
        note(bass, 1, 24, bar(b), bar(b) + 480);
        note(bass, 1, 40, bar(b) + 960, bar(b) + 1440);
        note(mega, 2, 60, bar(b), bar(b) + 480);
        note(mega, 2, 98, bar(b) + 960, bar(b) + 1440);
        note(high, 3, 127, bar(b), bar(b) + 480);
        note(high, 3, 50, bar(b) + 960, bar(b) + 1440);
        note(drums, 9, 36, bar(b), bar(b) + 240);
        note(drums, 9, 42, bar(b) + 960, bar(b) + 1200);
    }
    note(piano, 0, 67, bar(9) + 240, bar(12) + 240);  // held across the fade-out's end
    piano.push_back(cc(bar(13) - 10, 0, 121, 0));
    return smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, piano, bass, mega, high, drums});
}

using rangetest::dialogNamed;

PtrMidiEvent noteAt(const Song& song, int track, int32_t tick, int played)
{
    for (PtrMidiEvent e = song.MidiTrack[size_t(track)].TrkFirstEvent; e; e = e->NextEvent)
        if (IsNoteOnEvent(*e) && e->Position == tick && e->Value[0] == played) return e;
    return nullptr;
}

// The program on keyboard model `code` with the song open, stopped at bar `at`.
struct Fix {
    windowtest::Program p{"en"};
    Song& song = p.ctx->song;
    TMainForm& main = *p.form;
    int code;

    Fix(int model, int at) : code(model)
    {
        if (code != 0) {
            p.ctx->MidiRouting[0].InstrumValue = uint8_t(code);
            p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha Tyros 5");
        }
        p.form->Prompts.AskYesNo = [](const QString&) { return true; };
        const QString f = apptest::writeFile(p.dir.path() + "/keys.mid", keySong());
        if (!p.form->OpenChosenFile(f)) return;
        main.Sliders.TrackBar->setValue(TimeAtTick(*song.TimeZone, bar(at)));
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        main.Transport->SlidersUpdateTimerTimer();
    }
    QString shown() const { return main.Mixer->TransposeDisplay->text(); }

    // Every note plays what the transposition its song stands at makes of
    // its key as loaded: a copy recomputed for it plays the same keys.
    void expectInStep(const std::string& when)
    {
        SCOPED_TRACE(when);
        Song copy = CopySong(song);
        const bool applied = song.NotesTransposedAt.Applied;
        if (applied) p.ctx->noteTransposition.Recompute(copy, {});
        int wrong = 0;
        for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
            PtrMidiEvent a = song.MidiTrack[t].TrkFirstEvent, b = copy.MidiTrack[t].TrkFirstEvent;
            for (; a && b; a = a->NextEvent, b = b->NextEvent) {
                if (!IsNoteOnEvent(*a) && !IsNoteOffEvent(*a)) continue;
                const int want = applied ? b->Value[0] : a->ValueOrg[0];
                if (a->Value[0] != want && ++wrong <= 5)
                    ADD_FAILURE() << "track " << t << " tick " << a->Position << " status " << int(a->Command) << ": plays "
                                  << int(a->Value[0]) << " (as loaded " << int(a->ValueOrg[0]) << "), the transposition gives "
                                  << want;
            }
            EXPECT_EQ(a == nullptr, b == nullptr);
        }
    }

    TKeyEditorForm& keysOn(int track)
    {
        auto* ke = qobject_cast<TKeyEditorForm*>(main.window(QStringLiteral("TKeyEditorForm")));
        if (!ke || !ke->isVisible()) {
            main.EditMenu->Item(EditTool::KeyEditor)->trigger();
            ke = qobject_cast<TKeyEditorForm*>(main.window(QStringLiteral("TKeyEditorForm")));
        }
        ke->OpenOnTrack(track);
        return *ke;
    }
    TKeyEditorForm& keys() { return *qobject_cast<TKeyEditorForm*>(main.window(QStringLiteral("TKeyEditorForm"))); }

    void drag(int track, int32_t tick, int played, int to)
    {
        TKeyEditorForm& ke = keysOn(track);
        PtrMidiEvent n = noteAt(song, track, tick, played);
        ASSERT_NE(n, nullptr) << "no note " << played << " at " << tick;
        ASSERT_TRUE(ke.Session.NoteMoved(n, to, tick));
    }

    // Types `name` into the note cell of the note at `tick`, as a user does.
    void typeNote(int track, int32_t tick, const QString& name)
    {
        QAction* a = main.findChild<QAction*>("MME_ListEditor");
        auto* list = main.findChild<TEventListForm*>();
        if (a && list && !list->isVisible()) a->trigger();
        list = main.findChild<TEventListForm*>();
        ASSERT_NE(list, nullptr);
        list->CB_TrackList->setCurrentIndex(track);
        list->Confirm = [](const QString&) { return true; };
        QApplication::processEvents();
        if (!list->EditMode()) list->Btn_EditClick();
        const QString at = QString::fromLatin1(PositionText(tick));
        const auto& rows = list->model()->rows();
        int row = 0;
        for (int r = 1; r <= int(rows.size()) && !row; ++r)
            if (rows[size_t(r - 1)][4] == "Note" && rows[size_t(r - 1)][1] == at) row = r;
        ASSERT_GT(row, 0) << at.toStdString();
        QTableView* view = list->ASG_EventList;
        const QModelIndex index = list->model()->index(row - 1, 5);
        view->setCurrentIndex(index);
        view->edit(index);
        QWidget* editor = view->indexWidget(index);
        ASSERT_TRUE(editor) << "no cell editor";
        if (auto* box = qobject_cast<QComboBox*>(editor)) box->setCurrentText(name);
        else if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(name);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QTRY_COMPARE_WITH_TIMEOUT(list->UpdateTimer.isActive(), false, 5000);
        EXPECT_EQ(list->model()->rows()[size_t(row - 1)][5], name);
    }
    static QByteArray PositionText(int32_t tick)
    {
        const int b = tick / 1920 + 1, beat = tick % 1920 / 480 + 1, t = tick % 480;
        return QStringLiteral("%1.%2.%3").arg(b, 3, 10, QLatin1Char('0')).arg(beat, 2, 10, QLatin1Char('0')).arg(t, 3, 10, QLatin1Char('0')).toLatin1();
    }

    // Value 1 plus `amount` on every note of the piano, in the logical editor.
    void logicalPlus(int amount)
    {
        LogicalSession logical(p.ctx->doc);
        LogicalSource source;
        source.kind = LogicalSource::ActiveChannel;
        source.channel = 0;
        logical.Open(kPiano, source);
        LogicalEntries e;
        e.typeOp = FilterOp::Equal;
        e.type = LogicalEventType::Note;
        e.value1Change = ChangeOp::Plus;
        e.value1Amount = QString::number(amount);
        ASSERT_EQ(logical.Execute(e, QLocale::c(), false).result.counter, 25);
    }

    void range(EditTool tool, const char* dialog, const QString& from, const QString& to, const QString& dest = {})
    {
        rangetest::runRange(main, p.messages, tool, dialog, from, to, dest);
    }
    // Transpose Range from bar `from` to bar `to` by `amount`, on every
    // channel or on channel 1 only.
    void transposeRange(int from, int to, int amount, bool pianoOnly)
    {
        main.EditMenu->Item(EditTool::RangeTranspose)->trigger();
        auto* d = qobject_cast<TTransposeRangeForm*>(dialogNamed(main, "TTransposeRangeForm"));
        ASSERT_NE(d, nullptr);
        d->E_SourceFromMeasure->setText(QString::number(from));
        d->E_SourceFromBeat->setText("1");
        d->E_SourceToMeasure->setText(QString::number(to));
        d->E_SourceToBeat->setText("1");
        if (pianoOnly) {
            QTest::mouseClick(d->RB_OnlyOnChannel, Qt::LeftButton);
            const int i = d->CB_OnlyOnChannel->findText("01", Qt::MatchStartsWith);
            ASSERT_GE(i, 0);
            d->CB_OnlyOnChannel->setCurrentIndex(i);
        }
        d->SetAmount(amount);
        QTest::mouseClick(d->Btn_Ok, Qt::LeftButton);
        ASSERT_FALSE(d->isVisible()) << p.messages.join('|').toStdString();
    }
    // A fade-out of 4 seconds from bar 8: it ends at bar 10, where the piano's G3 still sounds.
    void fadeOut()
    {
        bool ran = false;
        p.modal = [&](QDialog& d) {
            auto* f = qobject_cast<TFadeOutForm*>(&d);
            if (!f) return;
            f->E_Position->setText("8");
            f->E_FadeLength->setText("4");
            f->Btn_OKClick();
            ran = true;
        };
        main.EditMenu->Item(EditTool::FadeOut)->trigger();
        p.modal = [](QDialog&) {};
        ASSERT_TRUE(ran);
        ASSERT_TRUE(p.messages.isEmpty()) << p.messages.join('|').toStdString();
    }
    // Copy track: the piano's strip 1 to the empty strip 5 (channel index 4).
    void copyPianoTrack()
    {
        bool ran = false;
        p.modal = [&](QDialog& d) {
            auto* c = qobject_cast<TCopyTrackForm*>(&d);
            if (!c) return;
            c->CB_SourceMidiChannel->setCurrentIndex(c->CB_SourceMidiChannel->findText("1 - ", Qt::MatchStartsWith));
            c->CB_DestMidiChannel->setCurrentIndex(c->CB_DestMidiChannel->findText("5"));
            c->Btn_OkClick();
            ran = true;
        };
        main.EditMenu->Item(EditTool::TrackCopy)->trigger();
        p.modal = [](QDialog&) {};
        ASSERT_TRUE(ran) << p.messages.join('|').toStdString();
    }
    // The hi-hat of the drums moved to the first free channel.
    void drumSplit()
    {
        p.modal = [](QDialog& d) {
            auto* w = qobject_cast<TDrumSplitterForm*>(&d);
            if (!w) return;
            w->show();
            ASSERT_GT(w->CB_DestMidiIndex->count(), 0);
            w->CB_DestMidiIndex->setCurrentIndex(0);
            windowtest::moveInstruments(w->LB_SourceDrumInstruments, w->Btn_MoveInstrument, w->Btn_OK, {"42 "});
        };
        const QByteArray before = save(song);
        main.EditMenu->Item(EditTool::DrumSplitter)->trigger();
        p.modal = [](QDialog&) {};
        ASSERT_TRUE(save(song) != before) << p.messages.join('|').toStdString();
    }
    void undo()
    {
        QAction* u = main.EditMenu->Item(EditTool::Undo);
        ASSERT_TRUE(u->isEnabled());
        u->trigger();
    }
};

using Step = std::function<void(Fix&)>;

Step plus() { return [](Fix& f) { f.main.Mixer->SongTransposeClick(1); }; }
Step zero() { return [](Fix& f) { f.main.Mixer->SongTransposeClick(0); }; }
// Strip 4 an octave up.
Step octave4() { return [](Fix& f) { f.main.Mixer->TransposeMouseDown(3, 1); f.main.Mixer->TransposeMouseUp(3); }; }
Step plusTimes(int n)
{
    return [n](Fix& f) {
        for (int i = 0; i < n; ++i) f.main.Mixer->SongTransposeClick(1);
    };
}

// (track, tick, status, data) of every event of a saved file, sorted.
using Row = std::tuple<int, int64_t, int, QByteArray>;
std::vector<Row> rowsOf(const QByteArray& file)
{
    std::vector<Row> out;
    const auto scanned = testutil::scanSmf(file);
    for (size_t t = 0; t < scanned.tracks.size(); ++t)
        for (const auto& e : scanned.tracks[t]) out.emplace_back(int(t), e.tick, e.status, e.data);
    std::sort(out.begin(), out.end());
    return out;
}
bool isNoteRow(const Row& r) { return (std::get<2>(r) & 0xE0) == 0x80 && std::get<3>(r).size() >= 1; }

// Every note-on of a saved file is ended by a note-off of its channel and key.
void expectEveryNoteEnds(const QByteArray& file)
{
    const auto scanned = testutil::scanSmf(file);
    for (size_t t = 0; t < scanned.tracks.size(); ++t) {
        std::map<std::pair<int, int>, int> open;
        for (const auto& e : scanned.tracks[t]) {
            if ((e.status & 0xE0) != 0x80 || e.data.size() < 2) continue;
            const auto k = std::make_pair(e.status & 0x0F, int(uint8_t(e.data[0])));
            if ((e.status & 0xF0) == 0x90 && e.data[1] != 0) ++open[k];
            else if (open[k] > 0) --open[k];
            else ADD_FAILURE() << "track " << t << ": a note-off of key " << k.second << " at " << e.tick << " ends no note";
        }
        for (const auto& [k, n] : open)
            EXPECT_EQ(n, 0) << "track " << t << ": channel " << k.first + 1 << " key " << k.second << " never ends";
    }
}

// The saved rows of the presses alone with the edit's changes: the notes of
// `track` on channel `ch` at `ticks` (note-on and note-off) that play `from`
// play `to`.
struct Rekey {
    int track, ch;
    std::vector<int64_t> ticks;  // empty: every tick
    int from, to;
};
struct AddNote {
    int track, ch;
    int64_t on, off;
    int key, velocity;
};

struct Case {
    const char* name;
    std::vector<Step> steps;          // the presses and the edit, in order
    std::vector<Step> sameAs;         // the same edit relative to the song, made at 0 (empty: none)
    std::vector<Step> presses;        // the presses alone (with `rekeys`/`adds`: the expected song)
    std::vector<Rekey> rekeys;
    std::vector<AddNote> adds;
    const char* display = "0";
    bool midSong = true;
    std::function<void(Fix&)> after;  // further checks on the song after the steps
    // The step after which the edited note plays a key that no key as loaded
    // plays under the transposition (a bass key below 28): it plays the key
    // set until the next change of the transposition.
    int apartAfter = -1;
    // The final save reopened and saved again is the same (a fade-out's
    // song end moves by 5 ticks at the reopen, with or without a
    // transposition: left out here).
    bool reopensSame = true;
};

QByteArray runSteps(int code, int at, const std::vector<Step>& steps, const std::string& name, Fix** keep = nullptr,
                    int apartAfter = -1)
{
    auto f = std::make_unique<Fix>(code, at);
    EXPECT_TRUE(f->song.MidiFileLoaded);
    int i = 0;
    for (const Step& s : steps) {
        s(*f);
        if (::testing::Test::HasFatalFailure()) return {};
        f->settle();
        if (++i != apartAfter) f->expectInStep(name + ", after step " + std::to_string(i));
    }
    const QByteArray bytes = save(f->song);
    if (keep) *keep = f.release();
    return bytes;
}

std::vector<Row> expectedRows(const QByteArray& presses, const Case& c)
{
    std::vector<Row> rows = rowsOf(presses);
    for (Row& r : rows) {
        if (!isNoteRow(r)) continue;
        for (const Rekey& k : c.rekeys) {
            if (std::get<0>(r) != k.track || (std::get<2>(r) & 0x0F) != k.ch || uint8_t(std::get<3>(r)[0]) != k.from) continue;
            if (!k.ticks.empty() && std::find(k.ticks.begin(), k.ticks.end(), std::get<1>(r)) == k.ticks.end()) continue;
            std::get<3>(r)[0] = char(k.to);
            break;
        }
    }
    for (const AddNote& a : c.adds) {
        rows.emplace_back(a.track, a.on, 0x90 | a.ch, testutil::bytes({a.key, a.velocity}));
        rows.emplace_back(a.track, a.off, 0x80 | a.ch, testutil::bytes({a.key, 64}));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string describe(const std::vector<Row>& a, const std::vector<Row>& b)
{
    std::vector<Row> gone, added;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(gone));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
    std::string s;
    for (const auto& [list, sign] : {std::make_pair(&gone, "expected, missing: "), std::make_pair(&added, "saved, unexpected: ")})
        for (size_t i = 0; i < list->size() && i < 8; ++i) {
            const Row& r = (*list)[i];
            s += std::string(sign) + "track " + std::to_string(std::get<0>(r)) + " tick " + std::to_string(std::get<1>(r)) + " " +
                 QByteArray(1, char(std::get<2>(r))).toHex().toStdString() + " " + std::get<3>(r).toHex(' ').toStdString() + "\n";
        }
    return s;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        // On a GM piano, F2 dragged to G2 and "+" saved F#2: the drag was lost.
        {"key editor drag at 0, C3 to D3", {[](Fix& f) { f.drag(kPiano, bar(2), 60, 62); }, plus(), zero()}, {},
         {plus(), zero()}, {{kPiano, 0, {bar(2), bar(2) + 480}, 60, 62}}},
        {"key editor drag at +2, D3 to E3",
         {plusTimes(2), [](Fix& f) { f.drag(kPiano, bar(2), 62, 64); }, plus(), zero()},
         {[](Fix& f) { f.drag(kPiano, bar(2), 60, 62); }, plus(), zero()}},
        {"list editor note cell at 0, C3 typed D3",
         {[](Fix& f) { f.typeNote(kPiano, bar(3), "D3"); }, plus(), zero()}, {},
         {plus(), zero()}, {{kPiano, 0, {bar(3), bar(3) + 480}, 60, 62}}},
        {"list editor note cell at +2, D3 typed E3",
         {plusTimes(2), [](Fix& f) { f.typeNote(kPiano, bar(3), "E3"); }, plus(), zero()},
         {[](Fix& f) { f.typeNote(kPiano, bar(3), "D3"); }, plus(), zero()}},
        {"logical editor Value 1 plus 2 on the piano at 0",
         {[](Fix& f) { f.logicalPlus(2); }, plus(), zero()}, {},
         {plus(), zero()}, {{kPiano, 0, {}, 60, 62}, {kPiano, 0, {}, 64, 66}, {kPiano, 0, {}, 67, 69}}},
        {"logical editor Value 1 plus 2 on the piano at +2",
         {plusTimes(2), [](Fix& f) { f.logicalPlus(2); }, plus(), zero()},
         {[](Fix& f) { f.logicalPlus(2); }, plus(), zero()}},
        // At +2 a note drawn at 62 stayed at 62 after "0".
        {"key editor insert at +2 of D3",
         {plusTimes(2),
          [](Fix& f) {
              TKeyEditorForm& ke = f.keysOn(kPiano);
              ASSERT_NE(ke.Session.NoteInserted(bar(3) + 600, 62, false, 0), nullptr);
              f.settle();
              ke.repaint();
              if (f.code == 74 && f.main.Sliders.TrackBar->Value() == 0)
                  EXPECT_TRUE(ke.grab().save(windowtest::artifact("key_editor_note_inserted_at_plus_2")));
          },
          plus(), zero()},
         {[](Fix& f) { ASSERT_NE(f.keysOn(kPiano).Session.NoteInserted(bar(3) + 600, 60, false, 0), nullptr); }, plus(), zero()}},
        {"key editor insert at 0 of C3",
         {[](Fix& f) { ASSERT_NE(f.keysOn(kPiano).Session.NoteInserted(bar(3) + 600, 60, false, 0), nullptr); }, plus(), zero()},
         {}, {plus(), zero()}, {}, {{kPiano, 0, bar(3) + 600, bar(3) + 839, 60, 90}}},
        // The E3s of the piano pasted at their ticks onto channel 4, whose strip is an octave up.
        {"key editor paste at +2 onto channel 4 an octave up",
         {octave4(), plusTimes(2),
          [](Fix& f) {
              TKeyEditorForm& ke = f.keysOn(kPiano);
              ASSERT_EQ(ke.Session.SelectKeyNotes(66), 12);
              ASSERT_GT(ke.Session.Copy({}), 0);
              f.keysOn(kHigh);
              ASSERT_EQ(ke.Session.Paste(0), 24);
          },
          plus(), zero()},
         {octave4(),
          [](Fix& f) {
              TKeyEditorForm& ke = f.keysOn(kPiano);
              ASSERT_EQ(ke.Session.SelectKeyNotes(64), 12);
              ASSERT_GT(ke.Session.Copy({}), 0);
              f.keysOn(kHigh);
              ASSERT_EQ(ke.Session.Paste(0), 24);
          },
          plus(), zero()},
         {octave4(), plus(), zero()}, {},
         [] {
             std::vector<AddNote> a;
             for (int b = 1; b <= 12; ++b) a.push_back({kHigh, 3, bar(b) + 960, bar(b) + 1440, 64, 100});
             return a;
         }()},
        {"range copy at +2 of bars 2 and 3 to bar 8",
         {plusTimes(2), [](Fix& f) { f.range(EditTool::RangeCopy, "TCopyRangeForm", "2", "4", "8"); }, plus(), zero()},
         {[](Fix& f) { f.range(EditTool::RangeCopy, "TCopyRangeForm", "2", "4", "8"); }, plus(), zero()}},
        // At +2 a fade-out, then "0": the held note's note-off stayed at the played key.
        {"fade-out at +2 with a note held across its end",
         {plusTimes(2), [](Fix& f) { f.fadeOut(); }, plus(), zero()},
         {[](Fix& f) { f.fadeOut(); }, plus(), zero()},
         {}, {}, {}, "0", true, {}, -1, false},
        // At +7 the piano (limit 6) plays 5 down: the moved notes must too.
        {"range transpose at +7 of bars 3 to 5 by +2 on the piano",
         {plusTimes(7), [](Fix& f) { f.transposeRange(3, 6, 2, true); }, plus(), zero()},
         {[](Fix& f) { f.transposeRange(3, 6, 2, true); }, plus(), zero()}},
        // At +7 the piano (limit 6) plays 5 down, strip 5 (limit 3 in mode 1)
        // 7 up: the copy plays what its own strip's transposition gives.
        {"copy track at +7 of the piano to strip 5",
         {plusTimes(7), [](Fix& f) { f.copyPianoTrack(); }, plus(), zero()},
         {[](Fix& f) { f.copyPianoTrack(); }, plus(), zero()}},
        // The bass key 40 (42 at +2) dragged to 25, where no key as loaded plays.
        {"bass drag at +2 below 28",
         {plusTimes(2),
          [](Fix& f) {
              f.drag(kBass, bar(2) + 960, 42, 25);
              const PtrMidiEvent n = noteAt(f.song, kBass, bar(2) + 960, 25);
              ASSERT_NE(n, nullptr);
              EXPECT_EQ(n->ValueOrg[0], 23);
              EXPECT_EQ(n->NoteOffEvent->Value[0], 25);
              EXPECT_EQ(n->NoteOffEvent->ValueOrg[0], 23);
          },
          plus(), zero()},
         {[](Fix& f) { f.drag(kBass, bar(2) + 960, 40, 23); }, plus(), zero()},
         {}, {}, {}, "0", true, {}, 2},
        {"bass drag at 0 below 28",
         {[](Fix& f) { f.drag(kBass, bar(2) + 960, 40, 25); }, plus(), zero()}, {},
         {plus(), zero()}, {{kBass, 1, {bar(2) + 960, bar(2) + 1440}, 40, 37}}},
        // On a Tyros 5 a Mega voice's keys from 96 up are its own.
        {"Mega note dragged at +2 to 98",
         {plusTimes(2), [](Fix& f) { f.drag(kMega, bar(2), 62, 98); }, plus(), zero()},
         {[](Fix& f) { f.drag(kMega, bar(2), 60, f.code == 74 ? 98 : 96); }, plus(), zero()}},
    };
    return all;
}

}  // namespace notekeystest

using namespace notekeystest;

// What the presses alone save, by hand: the low bass key is raised from the
// first transposition on (also at 0), key 127 folds at +1, the Mega voice's
// key 98 stays on a Tyros 5 and moves on General MIDI; drums stay.
TEST(NoteKeysAndTransposition, ThePressesAlone)
{
    for (const int code : {0, 74}) {
        SCOPED_TRACE(code);
        Fix f(code, 1);
        ASSERT_TRUE(f.song.MidiFileLoaded);
        if (code == 74) EXPECT_TRUE(f.main.Mixer->L_StripName[2]->text().contains("(Mega)")) << f.main.Mixer->L_StripName[2]->text().toStdString();
        struct Want {
            int track;
            int32_t tick;
            int loaded;
            int plus1, zero;
        };
        const Want wants[] = {
            {kPiano, bar(4), 60, 61, 60},
            {kBass, bar(4), 24, 37, 36},
            {kBass, bar(4) + 960, 40, 41, 40},
            {kMega, bar(4), 60, 61, 60},
            {kMega, bar(4) + 960, 98, code == 74 ? 98 : 99, 98},
            {kHigh, bar(4), 127, 116, 127},
            {5, bar(4), 36, 36, 36},
        };
        auto keyOf = [&](const Want& w) {
            for (PtrMidiEvent e = f.song.MidiTrack[size_t(w.track)].TrkFirstEvent; e; e = e->NextEvent)
                if (IsNoteOnEvent(*e) && e->Position == w.tick && e->ValueOrg[0] == w.loaded) return int(e->Value[0]);
            return -1;
        };
        f.main.Mixer->SongTransposeClick(1);
        for (const Want& w : wants) EXPECT_EQ(keyOf(w), w.plus1) << w.track << " " << w.loaded;
        f.expectInStep("+");
        f.main.Mixer->SongTransposeClick(0);
        for (const Want& w : wants) EXPECT_EQ(keyOf(w), w.zero) << w.track << " " << w.loaded;
        f.expectInStep("0");
    }
}

TEST(NoteKeysAndTransposition, EachEditKeepsItsKeysRelativeToTheSong)
{
    for (const int code : {0, 74}) {
        std::map<std::string, QByteArray> presses;  // the presses alone, by case
        for (const Case& c : cases()) {
            for (const int at : {1, 6}) {
                if (at != 1 && !c.midSong) continue;
                const std::string name = std::string(c.name) + (code ? ", Tyros 5" : ", GM") + ", bar " + std::to_string(at);
                SCOPED_TRACE(name);
                Fix* kept = nullptr;
                const QByteArray bytes = runSteps(code, at, c.steps, name, &kept, c.apartAfter);
                std::unique_ptr<Fix> f(kept);
                if (::testing::Test::HasFatalFailure()) return;
                ASSERT_TRUE(f);
                EXPECT_EQ(f->shown(), QString::fromLatin1(c.display));
                expectEveryNoteEnds(bytes);
                if (c.after) c.after(*f);

                // The final save reopened and saved again gives the same bytes.
                const QString file = apptest::writeFile(f->p.dir.path() + "/saved.mid", bytes);
                ASSERT_TRUE(f->main.OpenChosenFile(file));
                const QByteArray again = save(f->song);
                if (c.reopensSame) EXPECT_TRUE(again == bytes) << "reopened and saved again:\n" << describe(rowsOf(bytes), rowsOf(again));
                f.reset();

                if (!c.sameAs.empty()) {
                    const QByteArray same = runSteps(code, at, c.sameAs, name + " (at 0)");
                    EXPECT_TRUE(rowsOf(bytes) == rowsOf(same)) << describe(rowsOf(same), rowsOf(bytes));
                }
                if (!c.presses.empty()) {
                    const std::string key = std::to_string(c.presses.size()) + c.name;
                    if (!presses.count(key)) presses[key] = runSteps(code, 1, c.presses, name + " (presses alone)");
                    const std::vector<Row> want = expectedRows(presses[key], c);
                    EXPECT_TRUE(rowsOf(bytes) == want) << describe(want, rowsOf(bytes));
                }
            }
        }
    }
}

// An undo puts the notes back at the transposition shown now, whether the
// transposition changed before the tool or after it: the notes are those
// of the restored song under the transposition the display shows.
TEST(NoteKeysAndTransposition, UndoPutsNotesBackAtTheTranspositionShown)
{
    struct UndoCase {
        const char* name;
        std::vector<Step> steps;
        std::vector<Step> presses;  // what the song is after the undo
        const char* display;
        bool tyrosOnly = false;  // the drum splitter does not work on General MIDI
    };
    auto keyDrag = [](Fix& f) { f.drag(kPiano, bar(2), f.song.NotesTransposedAt.Semitones + 60, 62); };
    const std::vector<UndoCase> undoCases = {
        // Tried on a Tyros 5: every melodic note was saved 2 semitones up.
        {"+ +, transpose range 3:1 to 6:1 by +1, 0, Edit > Undo",
         {plusTimes(2), [](Fix& f) { f.transposeRange(3, 6, 1, false); }, zero(), [](Fix& f) { f.undo(); }},
         {plusTimes(2), zero()}, "0"},
        {"range copy, + +, Edit > Undo",
         {[](Fix& f) { f.range(EditTool::RangeCopy, "TCopyRangeForm", "2", "4", "8"); }, plusTimes(2), [](Fix& f) { f.undo(); }},
         {plusTimes(2)}, "2"},
        // The display read 2, the notes were saved untransposed.
        {"drum split, + +, Edit > Undo", {[](Fix& f) { f.drumSplit(); }, plusTimes(2), [](Fix& f) { f.undo(); }},
         {plusTimes(2)}, "2", true},
        {"+ +, drum split, 0, Edit > Undo", {plusTimes(2), [](Fix& f) { f.drumSplit(); }, zero(), [](Fix& f) { f.undo(); }},
         {plusTimes(2), zero()}, "0", true},
        {"key editor: drag, +, Undo", {keyDrag, plus(), [](Fix& f) { ASSERT_TRUE(f.keys().Session.Undo()); }}, {plus()}, "1"},
        {"key editor: +, drag, 0, Undo", {plus(), keyDrag, zero(), [](Fix& f) { ASSERT_TRUE(f.keys().Session.Undo()); }},
         {plus(), zero()}, "0"},
        {"key editor: +, drag, 0, Undo, +, Undo again (redo), Undo",
         {plus(), keyDrag, zero(), [](Fix& f) { ASSERT_TRUE(f.keys().Session.Undo()); }, plusTimes(2),
          [](Fix& f) { ASSERT_TRUE(f.keys().Session.Undo()); }, [](Fix& f) { ASSERT_TRUE(f.keys().Session.Undo()); }},
         {plusTimes(2)}, "2"},
        {"key editor: +, drag, 0, discard", {plus(), keyDrag, zero(), [](Fix& f) { ASSERT_TRUE(f.keys().Session.RestoreOriginal()); }},
         {plus(), zero()}, "0"},
        {"logical editor: Value 1 plus 2, +, Undo",
         {[](Fix& f) {
              LogicalSession logical(f.p.ctx->doc);
              LogicalSource source;
              logical.Open(kPiano, source);
              LogicalEntries e;
              e.typeOp = FilterOp::Equal;
              e.type = LogicalEventType::Note;
              e.value1Change = ChangeOp::Plus;
              e.value1Amount = QStringLiteral("2");
              ASSERT_GT(logical.Execute(e, QLocale::c(), false).result.counter, 0);
              f.main.Mixer->SongTransposeClick(1);
              f.expectInStep("logical pass, +");
              ASSERT_TRUE(logical.Undo());
          }},
         {plus()}, "1"},
    };
    for (const int code : {74, 0}) {
        for (const UndoCase& c : undoCases) {
            if (c.tyrosOnly && code != 74) continue;
            const std::string name = std::string(c.name) + (code ? ", Tyros 5" : ", GM");
            SCOPED_TRACE(name);
            Fix* kept = nullptr;
            const QByteArray bytes = runSteps(code, 6, c.steps, name, &kept);
            std::unique_ptr<Fix> f(kept);
            if (::testing::Test::HasFatalFailure()) return;
            ASSERT_TRUE(f);
            EXPECT_EQ(f->shown(), QString::fromLatin1(c.display));
            f.reset();
            const QByteArray want = runSteps(code, 6, c.presses, name + " (presses alone)");
            EXPECT_TRUE(rowsOf(bytes) == rowsOf(want)) << describe(rowsOf(want), rowsOf(bytes));
        }
    }
}
