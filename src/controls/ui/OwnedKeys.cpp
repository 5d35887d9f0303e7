#include "controls/ui/OwnedKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace vlx {

namespace {

// The modifiers a key is told apart by (not the layout's group switch).
Qt::KeyboardModifiers heldOf(Qt::KeyboardModifiers mods)
{
    return mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier);
}

// Kept by the window. The window system asks the widget with the focus, and
// then each widget up to the window, whether a key is to go past the
// shortcuts (the shortcut-override event): a control that edits text keeps
// its own editing keys so; the window's rule answers for the rest.
class KeyRule : public QObject {
public:
    KeyRule(QWidget& window, std::function<bool(const QKeyEvent&)> owns) : QObject(&window), m_owns(std::move(owns))
    {
        window.installEventFilter(this);
    }

    void setRule(std::function<bool(const QKeyEvent&)> owns) { m_owns = std::move(owns); }
    bool owns(const QKeyEvent& e) const { return m_owns && m_owns(e); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || watched != parent()) return false;
        auto* k = static_cast<QKeyEvent*>(event);
        if (!owns(*k)) return false;
        k->accept();  // delivered as a key press to the widget with the focus
        return true;
    }

private:
    std::function<bool(const QKeyEvent&)> m_owns;
};

KeyRule* ruleOf(const QWidget& window)
{
    for (QObject* c : window.children())
        if (auto* r = dynamic_cast<KeyRule*>(c)) return r;
    return nullptr;
}

}  // namespace

bool TOwnedKeyTable::Has(int key, Qt::KeyboardModifiers mods) const
{
    const Qt::KeyboardModifiers held = heldOf(mods);
    for (const OwnedKey& k : m_keys)
        if (k.key == key && (k.orMore ? (held & k.mods) == k.mods : held == k.mods)) return true;
    return false;
}

bool TOwnedKeyTable::Has(const QKeyEvent& e) const { return Has(e.key(), e.modifiers()); }

void OwnKeys(QWidget& window, std::function<bool(const QKeyEvent&)> owns)
{
    if (KeyRule* r = ruleOf(window)) r->setRule(std::move(owns));
    else new KeyRule(window, std::move(owns));
}

void OwnKeys(QWidget& window, TOwnedKeyTable keys)
{
    OwnKeys(window, [keys = std::move(keys)](const QKeyEvent& e) { return keys.Has(e); });
}

bool KeepsKey(const QWidget& window, const QKeyEvent& e)
{
    const KeyRule* r = ruleOf(window);
    return r && r->owns(e);
}

}  // namespace vlx
