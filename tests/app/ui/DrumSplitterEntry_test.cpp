// The Edit › Drums menu's splitter entry follows "Check program changes" as
// it was when the song was opened: enabled with its plain caption, or
// disabled with a caption that names the setting; a picture of both.
#include "app/AppTestUtil.h"
#include "app/ui/EditMenu.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTest>

using namespace vlx;

namespace {

// The main window with its Edit menu and the Drums submenu open, painted where they are.
void pictureOfDrumsMenu(windowtest::Program& p, const QString& name)
{
    QMenu* edit = p.form->MM_Edit;
    QMenu* drums = p.form->EditMenu->MME_Drums;
    edit->popup(p.form->mapToGlobal(QPoint(60, 24)));
    EXPECT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }, 5000));
    edit->setActiveAction(drums->menuAction());
    // The submenu opens after the menu's own delay.
    EXPECT_TRUE(QTest::qWaitFor([drums] { return drums->isVisible(); }, 5000));
    QPixmap shot = p.form->grab();
    QPainter painter(&shot);
    for (QMenu* menu : {edit, drums})
        if (menu->isVisible()) painter.drawPixmap(p.form->mapFromGlobal(menu->pos()), menu->grab());
    painter.end();
    EXPECT_TRUE(drums->isVisible());
    EXPECT_TRUE(shot.save(windowtest::artifact(name)));
    drums->hide();
    edit->hide();
}

}  // namespace

TEST(DrumSplitterEntry, FollowsCheckProgramChangesAsTheSongWasOpened)
{
    struct Case {
        const char* lang;
        bool autoProg;
        const char* caption;
    };
    const Case cases[] = {
        {"en", true, "Drum splitter"},
        {"en", false, "Drum splitter (activate \"Check program changes\")"},
        {"de", true, "Drum Splitter"},
        {"de", false, "Drum Splitter (\"Program Change anpassen\" aktivieren)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + (c.autoProg ? " on" : " off"));
        windowtest::Program p(c.lang);
        const QString f = apptest::writeFile(p.dir.path() + "/song.mid", apptest::smallSong(60));
        p.ctx->settings.AutoProgChange = c.autoProg;
        ASSERT_TRUE(p.form->OpenChosenFile(f));
        TEditMenu& m = *p.form->EditMenu;
        QAction* item = m.Item(EditTool::DrumSplitter);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->objectName(), "MME_DrumsSplitter");
        EXPECT_EQ(item->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(item->isEnabled(), c.autoProg);

        // The setting changed meanwhile: the entry waits for the next song.
        p.ctx->settings.AutoProgChange = !c.autoProg;
        m.UndoChanged();
        m.ApplyLanguage();
        EXPECT_EQ(item->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(item->isEnabled(), c.autoProg);
        ASSERT_TRUE(p.form->OpenChosenFile(f));
        EXPECT_EQ(item->isEnabled(), !c.autoProg);
        EXPECT_NE(item->text(), QString::fromUtf8(c.caption));

        if (QLatin1String(c.lang) == QLatin1String("en")) {
            p.ctx->settings.AutoProgChange = c.autoProg;
            ASSERT_TRUE(p.form->OpenChosenFile(f));
            pictureOfDrumsMenu(p, QStringLiteral("edit_menu_drum_splitter_%1").arg(c.autoProg ? "on" : "off"));
        }
    }
}
