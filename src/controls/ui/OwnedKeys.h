#pragma once
// The keys a window keeps for itself. The main window's menu shortcuts stay
// live while one of its tool windows (an editor, the keyboard) is the active
// window, and the window system offers a key to the shortcuts before the
// window sees it. A window declares here the keys it runs commands with: while
// it is the active window they reach its key handling first, whatever the
// main window binds to them; every other key goes on to the shortcuts as
// before (the main window's menu keys, the program's function keys).
#include <Qt>

#include <functional>
#include <initializer_list>
#include <vector>

class QKeyEvent;
class QWidget;

namespace vlx {

// One key a window keeps: its code with exactly these modifiers held, or with
// any modifiers besides them (`orMore`). The keypad counts as a modifier.
struct OwnedKey {
    int key = 0;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    bool orMore = false;
};

// A table of keys a window keeps.
class TOwnedKeyTable {
public:
    TOwnedKeyTable(std::initializer_list<OwnedKey> keys) : m_keys(keys) {}
    bool Has(int key, Qt::KeyboardModifiers mods) const;
    bool Has(const QKeyEvent& e) const;

private:
    std::vector<OwnedKey> m_keys;
};

// `owns` answers for a key pressed while `window` is the active window
// whether the window runs it (it may look at the focus, or at the window's
// state); such a key is then not taken by any shortcut of another window and
// goes to the window's key handling. Calling it again replaces the rule.
void OwnKeys(QWidget& window, std::function<bool(const QKeyEvent&)> owns);
void OwnKeys(QWidget& window, TOwnedKeyTable keys);

// Whether `window` keeps the key (its rule says so).
bool KeepsKey(const QWidget& window, const QKeyEvent& e);

}  // namespace vlx
