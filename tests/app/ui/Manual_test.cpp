// The operating manual names every tool of the Edit menu, in both
// languages, by its menu path ("Range › Copy Range").
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>

#include <vector>

namespace {

// The manual's text as a reader sees it: no tags, entities written out, single blanks.
QString manualText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QString t = QString::fromUtf8(f.readAll());
    t.remove(QRegularExpression("<[^>]*>"));
    t.replace("&rsaquo;", QString(QChar(0x203A))).replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
    return t.simplified();
}

// "Submenu › Item" for the items of submenus, "Item" for the others.
QStringList editMenuPaths(QMenu* edit)
{
    QStringList paths;
    for (QAction* a : edit->actions()) {
        if (a->isSeparator()) continue;
        if (QMenu* sub = a->menu()) {
            for (QAction* item : sub->actions())
                if (!item->isSeparator() && !item->text().isEmpty())
                    paths << sub->title() + QString(" %1 ").arg(QChar(0x203A)) + item->text();
            continue;
        }
        if (!a->text().isEmpty()) paths << a->text();
    }
    return paths;
}

}  // namespace

TEST(Manual, NamesEveryToolOfTheEditMenu)
{
    for (const char* lang : {"de", "en"}) {
        SCOPED_TRACE(lang);
        windowtest::Program p(lang);
        const QString file = p.form->ManualFolder +
                             (QLatin1String(lang) == QLatin1String("de") ? "Bedienungsanleitung.html" : "OperatingManual.html");
        const QString text = manualText(file);
        ASSERT_FALSE(text.isEmpty()) << file.toStdString();
        const QStringList paths = editMenuPaths(p.form->MM_Edit);
        EXPECT_GE(paths.size(), 22);
        for (const QString& path : paths) EXPECT_TRUE(text.contains(path)) << path.toStdString();
        // The editors the program has are not called missing any more.
        EXPECT_FALSE(text.contains("The list, key, logical and drum editors"));
        EXPECT_FALSE(text.contains("List-, Key-, Logical- und Drum-Editor"));
    }
}

// The effect editors and the browsers' effect box are described, not called
// missing, in both languages.
TEST(Manual, DescribesTheEffectEditors)
{
    const struct {
        const char* lang;
        const char* file;
        std::vector<const char*> has, hasNot;
    } cases[] = {
        {"en", "OperatingManual.html",
         {"Effect editors", "DSP management", "Through", "No Effect", "\"-64\" to \"+63\"", "User Fx", "Vocal harmony",
          "Standard Trio", "Roland Insert FX", "known by name and number only", "Old Voice",
          "sets no master EQ gets the type \"Flat\""},
         {"not part of this version", "so the item stays greyed out"}},
        {"de", "Bedienungsanleitung.html",
         {"Effekt-Editoren", "DSP Verwaltung", "Through", "No Effect", "„-64“ bis „+63“", "User Fx", "Vocal Harmony",
          "Standard Trio", "Roland Insert FX", "nur mit Namen und Nummer bekannt", "Old Voice",
          "keinen Master-EQ setzt, bekommt beim Öffnen den Typ „Flat“"},
         {"gehören nicht zu dieser Version", "gehört nicht zu dieser Version", "der Eintrag bleibt grau"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        windowtest::Program p(c.lang);
        const QString text = manualText(p.form->ManualFolder + QLatin1String(c.file));
        ASSERT_FALSE(text.isEmpty());
        for (const char* s : c.has) EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
        for (const char* s : c.hasNot) EXPECT_FALSE(text.contains(QString::fromUtf8(s))) << s;
    }
}

// The list editor edits a cell only after its E button switched editing on:
// the manual says so in both languages instead of promising a double click.
TEST(Manual, NamesTheListEditorsEditButton)
{
    const struct {
        const char* lang;
        const char* file;
        const char* has;
        const char* hasNot;
    } cases[] = {
        {"en", "OperatingManual.html", "the button E switches it on", "A double click on a cell edits it;"},
        {"de", "Bedienungsanleitung.html", "die Taste E schaltet es ein", "Ein Doppelklick auf eine Zelle ändert sie;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        windowtest::Program p(c.lang);
        const QString text = manualText(p.form->ManualFolder + QLatin1String(c.file));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.has))) << c.has;
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.hasNot))) << c.hasNot;
    }
}
