#pragma once
// Runs a range tool of the Edit menu as a user does: the dialog opened from
// the menu, its positions typed (measure, beat 1) and Ok clicked; the dialog
// has closed unless it refused.
#include "app/ui/EditMenu.h"
#include "app/ui/MainForm.h"
#include "tools/ui/RangeForm.h"

#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace rangetest {

inline QDialog* dialogNamed(vlx::TMainForm& main, const char* name)
{
    return main.findChild<QDialog*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

inline void runRange(vlx::TMainForm& main, const QStringList& messages, vlx::EditTool tool, const char* dialog,
                     const QString& from, const QString& to, const QString& dest = {})
{
    main.EditMenu->Item(tool)->trigger();
    auto* d = qobject_cast<vlx::TRangeForm*>(dialogNamed(main, dialog));
    ASSERT_NE(d, nullptr);
    d->SetPosition(vlx::TRangeForm::From, from, "1");
    d->SetPosition(vlx::TRangeForm::To, to, "1");
    if (!dest.isEmpty()) d->SetPosition(vlx::TRangeForm::Dest, dest, "1");
    QTest::mouseClick(d->Btn_Ok, Qt::LeftButton);
    ASSERT_FALSE(d->isVisible()) << messages.join('|').toStdString();
}

}  // namespace rangetest
