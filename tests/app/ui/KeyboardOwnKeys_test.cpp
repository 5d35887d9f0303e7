// The virtual keyboard's window keeps its octave keys M and N with any
// modifier: Ctrl+N and Ctrl+Alt+M there step the octave instead of running
// the main window's New midifile and Move track. Other Ctrl keys still run
// the main window's items.
#include "app/ui/EditorKeysProgram.h"
#include "keyboard/ui/VirtualKeysForm.h"

namespace keyboardownkeystest {

using namespace vlx;
using editorkeystest::Program;

TEST(KeyboardOwnKeys, TheOctaveKeysStayInTheKeyboardWindow)
{
    Program f;
    auto* kb = qobject_cast<TVirtualKeysForm*>(f.main.window(QStringLiteral("TVirtualKeysForm")));
    ASSERT_NE(kb, nullptr);
    for (const char* name : {"MMF_NewMidifile", "MME_TrackMove"}) {
        QAction* a = f.item(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled() && a->isVisible()) << name;
    }
    f.forget();
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        int octave;  // from the one before
    };
    const Case cases[] = {
        {"Ctrl+M", Qt::Key_M, Qt::ControlModifier, +1},
        {"Ctrl+Alt+M", Qt::Key_M, Qt::ControlModifier | Qt::AltModifier, +1},
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program::activate(*kb);
        const int before = kb->Keys.PlayOctave;
        const std::set<QWidget*> windows = Program::shown();
        Program::press(*kb, c.key, c.mods);
        EXPECT_EQ(kb->Keys.PlayOctave, before + c.octave);
        f.mainWindowStayedOut(windows);
    }
    Program::press(*kb, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(f.ran, (std::vector<std::string>{"MMF_OpenMidifile"}));
}

}  // namespace keyboardownkeystest
