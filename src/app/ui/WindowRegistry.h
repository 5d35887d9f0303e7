#pragma once
// Every window other than the main window is made by a factory registered
// here: its class name, whether it is created at start-up (in the fixed
// start-up order) or on first use, and the stored place it keeps. Adding a
// window is one row in WindowRegistry.cpp; the start-up code walks the table.
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace vlx {

class AppContext;
class TMainForm;

struct WindowFactory {
    QString Name;         // the window's class name, e.g. "TEventListForm"
    bool AtStartup;       // created at start-up, in StartupWindowOrder(); else on first use
    QString PlaceStem;    // its stored place ("EventListForm"); empty for none
    QString PlaceSubkey;  // the model subkey of that place; empty for the product key
    // Creates the window hidden; the main window owns it.
    std::function<QWidget*(AppContext&, TMainForm&)> Create;
};

// The windows and modules created at start-up after the main window, in this order.
const std::vector<QString>& StartupWindowOrder();

const std::vector<WindowFactory>& WindowFactories();
const WindowFactory* FindWindowFactory(const QString& name);

}  // namespace vlx
