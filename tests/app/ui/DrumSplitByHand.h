#pragma once
// The drum splitter driven as a user drives it, for tests that open it from
// the main window's Edit menu and catch its dialog in Program::modal.
#include "editors/ui/DrumSplitterForm.h"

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
        for (const char* note : list) {
            const QList<QListWidgetItem*> items =
                w->LB_SourceDrumInstruments->findItems(QLatin1String(note), Qt::MatchStartsWith);
            ASSERT_EQ(items.size(), 1) << note;
            w->LB_SourceDrumInstruments->setCurrentItem(items[0]);
            QTest::mouseClick(w->Btn_MoveInstrument, Qt::LeftButton);
        }
        QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
    };
}

}  // namespace windowtest
