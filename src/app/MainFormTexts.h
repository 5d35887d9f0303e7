#pragma once
// The main window's texts in German and English, its menu shortcuts, and the
// controller panel's hints. The window is built in German; with English the
// texts of this table replace the German ones, found by control name.
#include <QString>

#include <vector>

namespace vlx {

struct ControlText {
    const char* Name;  // object name of the menu, item or label
    const char* German;
    const char* English;
};

const std::vector<ControlText>& MainFormTexts();

// What the main window says when a MIDI port lost its connection (the JACK
// server stopped): the port, the layer's reason, how to get it back.
QString MidiConnectionLostText(const QString& port, const QString& reason, bool german);
// The text of control `name` in the language; empty for a name not in the table.
QString MainFormText(const QString& name, bool german);

struct ControlShortcut {
    const char* Name;
    const char* Keys;  // as the platform reads them: "Ctrl+Shift+S"; "Ctrl+" names no key
};
const std::vector<ControlShortcut>& MainFormShortcuts();

// The controller panel's labels and the hints they show (the same in both languages).
struct ControllerHint {
    const char* Label;
    const char* Hint;
};
const std::vector<ControllerHint>& ControllerLabelHints();

}  // namespace vlx
