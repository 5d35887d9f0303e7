// Which window is active after a dialog: the one it was raised from, unless
// that one closed meanwhile (then the window it belongs to) or a window was
// opened meanwhile for the user to work in (that one). The offscreen
// platform activates a window as it shows and nothing as it hides, so what
// is active after a dialog closed is the program's own choice here.
#include "controls/ui/ActiveWindow.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace activewindowtest {

using namespace vlx;


bool becomesActive(QWidget& w)
{
    return QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, 2000);
}

std::string nameOf(const QWidget* w) { return w ? w->objectName().toStdString() : std::string("none"); }

// A main window with two tool windows; the first one active.
struct Windows {
    QWidget main;
    QWidget* editor = new QWidget(&main, Qt::Tool);
    QWidget* list = new QWidget(&main, Qt::Tool);

    Windows()
    {
        ReturnKeysAfterDialogs();
        main.setObjectName(QStringLiteral("main"));
        editor->setObjectName(QStringLiteral("editor"));
        list->setObjectName(QStringLiteral("list"));
        main.show();
        list->show();
        ShowToWorkIn(*editor);
        EXPECT_TRUE(becomesActive(*editor));
    }
};

// Runs `dialog` modal from the active window; `whileUp` runs once it is up,
// then the dialog is answered.
void runModal(QDialog& dialog, const std::function<void()>& whileUp)
{
    QTimer::singleShot(0, &dialog, [&dialog, whileUp] {
        EXPECT_TRUE(becomesActive(dialog));
        if (whileUp) whileUp();
        dialog.done(QDialog::Accepted);
    });
    dialog.exec();
}

TEST(ActiveWindow, AClosedDialogGivesTheKeysBackToTheWindowItWasRaisedFrom)
{
    struct Case {
        const char* what;
        std::function<void(Windows&)> whileUp;  // inside the dialog, before it is answered
        const char* activeAfter;
    };
    const Case cases[] = {
        {"answered at once", nullptr, "editor"},
        {"a window opened to work in meanwhile", [](Windows& w) { ShowToWorkIn(*w.list); }, "list"},
        {"the editor closed meanwhile", [](Windows& w) { w.editor->hide(); }, "main"},
        {"a question from the dialog itself",
         [](Windows&) {
             QDialog question(QApplication::activeWindow());
             question.setObjectName(QStringLiteral("question"));
             QWidget* dialog = QApplication::activeWindow();
             runModal(question, nullptr);
             EXPECT_TRUE(becomesActive(*dialog)) << nameOf(QApplication::activeWindow());
         },
         "editor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Windows w;
        QDialog dialog(w.editor);
        dialog.setObjectName(QStringLiteral("dialog"));
        runModal(dialog, [&] {
            if (c.whileUp) c.whileUp(w);
        });
        QWidget* want = w.main.findChild<QWidget*>(QLatin1String(c.activeAfter));
        if (!want) want = &w.main;
        EXPECT_TRUE(becomesActive(*want)) << nameOf(QApplication::activeWindow());
    }
}

// A window that closes while it holds the keys gives them to the window it
// belongs to; one closing in the background leaves them where they are.
TEST(ActiveWindow, AClosingWindowGivesTheKeysToItsOwnerOnlyWhileItHoldsThem)
{
    Windows w;
    w.list->hide();
    EXPECT_TRUE(becomesActive(*w.editor));
    w.editor->hide();
    EXPECT_TRUE(becomesActive(w.main)) << nameOf(QApplication::activeWindow());
}

// The control that holds a window's own keys has the focus as it opens.
TEST(ActiveWindow, AWindowOpenedToWorkInHasItsKeysControlFocused)
{
    QWidget main;
    main.show();
    QWidget window(&main, Qt::Tool);
    auto* first = new QLineEdit(&window);
    auto* grid = new QLineEdit(&window);
    grid->move(0, 40);
    ShowToWorkIn(window, grid);
    ASSERT_TRUE(becomesActive(window));
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_FALSE(first->hasFocus());
}

}  // namespace activewindowtest
