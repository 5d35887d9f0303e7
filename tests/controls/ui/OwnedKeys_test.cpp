// A tool window of a main window keeps the keys it declares: pressed while
// it is the active window, they reach its key handling, and the main
// window's shortcuts for the same keys do not run; keys it does not declare
// still run them. A control that edits text keeps its own editing keys.
#include "controls/ui/OwnedKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vlx;

namespace {

// A window that notes the keys it is given.
class Tool : public QWidget {
public:
    explicit Tool(QWidget* owner) : QWidget(owner, Qt::Tool) { setFocusPolicy(Qt::StrongFocus); }
    std::vector<std::string> got;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const int k = e->key();
        if (k == Qt::Key_Control || k == Qt::Key_Shift || k == Qt::Key_Alt) return;  // the modifiers pressed first
        got.push_back(QKeySequence(e->keyCombination()).toString().toStdString());
    }
};

// The main window with its shortcuts, and its tool window active.
struct Windows {
    QWidget main;
    Tool* tool = new Tool(&main);
    std::vector<std::string> ran;

    Windows()
    {
        main.resize(300, 200);
        for (const char* keys : {"Ctrl+Z", "Ctrl+M", "Ctrl+Shift+S", "Ctrl+Alt+S", "Ctrl+S"}) {
            auto* a = new QAction(&main);
            a->setShortcut(QKeySequence(QLatin1String(keys)));
            QObject::connect(a, &QAction::triggered, a, [this, keys] { ran.push_back(keys); });
            main.addAction(a);
        }
        main.show();
        tool->resize(200, 100);
        tool->show();
        tool->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tool));
    }
    void press(QWidget* to, Qt::Key key, Qt::KeyboardModifiers mods) { QTest::keyClick(to, key, mods); }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST(OwnedKeys, TheToolWindowsKeysGoPastTheMainWindowsShortcuts)
{
    struct Case {
        const char* what;
        bool declared;
        Strings got, ran;
    };
    // Ctrl+Z, Ctrl+Shift+S, Ctrl+Alt+S, Ctrl+S, Ctrl+M, in that order.
    const Case cases[] = {
        {"nothing declared: every key runs the main window's shortcut", false, {},
         {"Ctrl+Z", "Ctrl+Shift+S", "Ctrl+Alt+S", "Ctrl+S", "Ctrl+M"}},
        {"Ctrl+Z and S with any modifier declared", true, {"Ctrl+Z", "Ctrl+Shift+S", "Ctrl+Alt+S", "Ctrl+S"}, {"Ctrl+M"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Windows w;
        if (c.declared) OwnKeys(*w.tool, TOwnedKeyTable{{Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_S, {}, true}});
        w.press(w.tool, Qt::Key_Z, Qt::ControlModifier);
        w.press(w.tool, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        w.press(w.tool, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        w.press(w.tool, Qt::Key_S, Qt::ControlModifier);
        w.press(w.tool, Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(w.tool->got, c.got);
        EXPECT_EQ(w.ran, c.ran);
    }
}

TEST(OwnedKeys, AKeyIsKeptExactlyAsDeclared)
{
    const TOwnedKeyTable keys = {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_0, Qt::KeypadModifier, true}};
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        bool kept;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::ControlModifier, true},
        {Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},
        {Qt::Key_B, Qt::ControlModifier, false},
        {Qt::Key_0, Qt::KeypadModifier, true},
        {Qt::Key_0, Qt::KeypadModifier | Qt::ControlModifier, true},
        {Qt::Key_0, Qt::ControlModifier, false},
        {Qt::Key_0, Qt::NoModifier, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys.Has(c.key, c.mods), c.kept) << QKeySequence(c.key | int(c.mods)).toString().toStdString();
}

// The rule may look at the window's state: here the focus. A line edit with
// the focus keeps Ctrl+Z (its own undo) whatever the window declares.
TEST(OwnedKeys, TheRuleDecidesAtEachPress)
{
    Windows w;
    auto* edit = new QLineEdit(w.tool);
    edit->show();
    bool owning = false;
    OwnKeys(*w.tool, [&owning](const QKeyEvent& e) { return owning && e.key() == Qt::Key_M; });
    w.press(w.tool, Qt::Key_M, Qt::ControlModifier);
    owning = true;
    w.press(w.tool, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(w.ran, (Strings{"Ctrl+M"}));
    EXPECT_EQ(w.tool->got, (Strings{"Ctrl+M"}));
    EXPECT_TRUE(KeepsKey(*w.tool, QKeyEvent(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier)));

    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("ab"));
    w.press(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(edit->text(), QStringLiteral("ab"));  // undone in the field
    EXPECT_EQ(w.ran, (Strings{"Ctrl+M"}));
}
