#pragma once
// The drum splitter and merger driven as a user drives them, for tests that
// open them from the main window's Edit menu and catch their dialogs in
// Program::modal; the kit song they split.
#include "editors/ui/DrumMergerForm.h"
#include "editors/ui/DrumSplitterForm.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <vector>

namespace windowtest {

// A tempo track and a kit (bank select `msb`/`lsb`, `program`) on channel
// 10 playing a bass drum and the closed and pedal hi-hats.
inline QByteArray hiHatKitSong(int msb, int lsb, int program)
{
    using namespace testutil;
    QByteArray kit = ev(0, {0xB9, 0, msb}) + ev(0, {0xB9, 32, lsb}) + ev(0, {0xC9, program});
    for (int bar = 0; bar < 4; ++bar)
        kit += ev(bar ? 200 : 10, {0x99, 36, 90}) + ev(0, {0x99, 42, 80}) + ev(0, {0x99, 44, 70}) +
               ev(200, {0x89, 36, 0}) + ev(0, {0x89, 42, 0}) + ev(0, {0x89, 44, 0});
    return header(1, 2, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(kit + eot());
}

// Moves each instrument of `list` whose line starts with one of `notes`
// ("42 ") with `move`, then presses `ok`.
inline void moveInstruments(QListWidget* list, QPushButton* move, QPushButton* ok, const std::vector<const char*>& notes)
{
    for (const char* note : notes) {
        const QList<QListWidgetItem*> items = list->findItems(QLatin1String(note), Qt::MatchStartsWith);
        ASSERT_EQ(items.size(), 1) << note;
        list->setCurrentItem(items[0]);
        QTest::mouseClick(move, Qt::LeftButton);
    }
    QTest::mouseClick(ok, Qt::LeftButton);
}

// Chooses the destination line starting with "1" (channel 1), moves each
// kit instrument whose line starts with one of `notes` ("42 ") there, and
// presses OK. Other dialogs are left alone.
inline std::function<void(QDialog&)> splitToChannel1(std::initializer_list<const char*> notes)
{
    return [list = std::vector<const char*>(notes)](QDialog& d) {
        auto* w = qobject_cast<vlx::TDrumSplitterForm*>(&d);
        if (!w) return;
        w->show();
        const int line = w->CB_DestMidiIndex->findText(QStringLiteral("1"), Qt::MatchStartsWith);
        ASSERT_GE(line, 0);
        w->CB_DestMidiIndex->setCurrentIndex(line);
        moveInstruments(w->LB_SourceDrumInstruments, w->Btn_MoveInstrument, w->Btn_OK, list);
    };
}

// Moves each instrument of the other kit whose line starts with one of
// `notes` to the main kit and presses OK. Other dialogs are left alone.
inline std::function<void(QDialog&)> mergeToMainKit(std::initializer_list<const char*> notes)
{
    return [list = std::vector<const char*>(notes)](QDialog& d) {
        auto* w = qobject_cast<vlx::TDrumMergerForm*>(&d);
        if (!w) return;
        w->show();
        moveInstruments(w->LB_OtherDrumKitInstruments, w->Btn_MoveToMainInstrument, w->Btn_OK, list);
    };
}

}  // namespace windowtest
