#pragma once
// The main window with its list editor, quiet prompts and a save path of
// the test's own: the list editor's window tests open a song, edit cells as
// a user does and read the saved bytes.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/ListEditorForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace listedtest {

using namespace vlx;

struct Shell {
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> form;
    QString savePath;
    QStringList listMessages;

    explicit Shell(bool german = false)
    {
        ctx = std::make_unique<AppContext>(dir.path() + "/config/store.ini");
        UiPrompts p;
        p.AskYesNo = [](const QString&) { return true; };
        p.AskSaveDiscardCancel = [](const QString&) { return 1; };
        p.ShowMessage = [](const QString&) {};
        p.ChooseOpenFile = [](const QString&, const QString&, const QString&) { return QString(); };
        p.ChooseSaveFile = [this](const QString&, const QString&, const QString&, const QString&) { return savePath; };
        p.OpenUrl = [](const QUrl&) { return true; };
        p.ShowModal = [](QDialog&) {};
        form = std::make_unique<TMainForm>(*ctx, QStringList{"velmora"}, p);
        form->show();
        form->RunStartupWindows();
        ctx->settings.GermanLanguage = german;  // as the settings window sets it
        list().ShowMessage = [this](const QString& m) { listMessages << m; };
    }
    TEventListForm& list() { return *form->findChild<TEventListForm*>(); }
    bool open(const QString& path) { return form->OpenChosenFile(path); }
    bool open(const QByteArray& bytes) { return open(apptest::writeFile(dir.path() + "/song.mid", bytes)); }
    // The Edit menu's list editor command.
    void toggleList()
    {
        QAction* a = form->findChild<QAction*>("MME_ListEditor");
        ASSERT_TRUE(a && a->isEnabled());
        a->trigger();
    }
    QByteArray save(const QString& name)
    {
        savePath = dir.path() + "/" + name;
        form->MMF_SaveFileAsFormat1Click();
        QFile f(savePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString cell(int row, int column) { return list().model()->rows()[size_t(row - 1)][size_t(column)]; }

    // Opens the cell editor of a list row and column, puts `text` in and presses Return.
    void typeInto(int row, int column, const QString& text)
    {
        QTableView* view = list().ASG_EventList;
        const QModelIndex index = list().model()->index(row - 1, column);
        view->setCurrentIndex(index);
        view->edit(index);
        QWidget* editor = view->indexWidget(index);
        ASSERT_TRUE(editor) << "no cell editor";
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentText(text);
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
};

}  // namespace listedtest
