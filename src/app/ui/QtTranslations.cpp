/*
 * Keeps at most one translator, in a static pointer, and each call first removes the previous one
 * before it decides whether to load another.
 */
#include "app/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace vlx {

namespace {
std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}
}  // namespace

bool InstallQtTranslations(bool german)
{
    std::unique_ptr<QTranslator>& current = installed();
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    if (!german)
        return true;
    // Held locally until the load succeeds; on failure it is freed and, the old one being gone
    // already, Qt's texts stay untranslated.
    auto t = std::make_unique<QTranslator>();
    // "qtbase" holds the dialogs' and message boxes' texts (Debian: qt6-translations-l10n).
    if (!t->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Qt does not take ownership, so the static pointer must keep the translator alive while it is
    // installed.
    QCoreApplication::installTranslator(t.get());
    current = std::move(t);
    return true;
}

}  // namespace vlx
