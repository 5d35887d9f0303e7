#pragma once
// Qt's own texts (the buttons of message boxes, the file dialogs) in the
// language the program shows: German loads Qt's German translations,
// English removes them.
namespace vlx {

// True when the texts are in place (English always; German when the
// translation files are installed).
bool InstallQtTranslations(bool german);

}  // namespace vlx
