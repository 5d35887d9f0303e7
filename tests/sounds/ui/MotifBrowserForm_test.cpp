// The Motif browser window, in both languages: the ES presets, the XF user
// kits and the XS GM voices, as the opener shows them for a strip.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/MotifBrowserForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using windowtest::artifact;

// Each row gets its own set, song, browser and window, so no state passes between rows. The sound
// given to the strip decides which bank radio, list and row the opened window must show.
TEST(MotifBrowserForm, ScreenshotsOfPresetsUserKitsAndGm)
{
    struct Shot {
        const char* name;
        int code;
        bool german;
        // Counted from 0, while the titles count channels from 1: strip 2 reads "midi-channel 3",
        // strip 9 "Midikanal 10".
        int strip;
        // Passed to addChannel in this order. The last value is the program, counted from 0: {0,
        // 0, 3} is the fourth GM program, the honky-tonk piano.
        std::array<int, 3> v;
        // Compared exactly: the ES title has "midi-channel" with a hyphen, the XF and XS titles
        // "midi channel" without.
        const char* title;
        // The radio's object name, not its label, so one name serves both languages.
        const char* group;
        bool kits;
        const char* row;
        const char* heading;
    };
    const Shot shots[] = {
        {"motif_es_presets_de", 26, true, 2, {63, 0, 0}, "Yamaha Motif ES Soundset - Midikanal 3", "RB_presets", false,
         "Full Grand", "Kategorien"},
        {"motif_es_presets_en", 26, false, 2, {63, 0, 0}, "Yamaha Motif ES sound set - midi-channel 3", "RB_presets",
         false, "Full Grand", "Categories"},
        {"motif_xf_userkits_de", 69, true, 9, {63, 40, 5}, "Yamaha Motif XF Soundset - Midikanal 10", "RB_user", true,
         "Nu Orchestra Kit", "Drumsets"},
        {"motif_xf_userkits_en", 69, false, 9, {63, 40, 5}, "Yamaha Motif XF sound set - midi channel 10", "RB_user",
         true, "Nu Orchestra Kit", "Drumsets"},
        {"motif_xs_gm_de", 51, true, 4, {0, 0, 3}, "Yamaha Motif XS Soundset - Midikanal 5", "RB_gm", false,
         "GM Honkytonk", "Kategorien"},
        {"motif_xs_gm_en", 51, false, 4, {0, 0, 3}, "Yamaha Motif XS sound set - midi channel 5", "RB_gm", false,
         "GM Honkytonk", "Categories"},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        QTemporaryDir dir;
        QStringList messages;
        // QTemporaryDir::path() ends without a slash, so one is added. The directory is declared
        // before the set and is therefore removed only after the set is gone.
        auto set = vlx::GroupedSet::create(*vlx::groupedSetDesc(s.code), soundtest::sourceData(), dir.path() + "/",
                                           s.german, vlx::GroupedOptions{}, messages);
        EXPECT_TRUE(messages.isEmpty());
        vlx::SongDocument doc;
        soundtest::addChannel(doc.song(), s.strip, s.v[0], s.v[1], s.v[2]);
        vlx::NoBrowserOutput out;
        vlx::GroupedBrowser b(*set, doc, out);
        // Declared after the browser, so the window is destroyed before the browser it was made
        // for.
        std::unique_ptr<vlx::TGroupedBrowserForm> form(vlx::MakeGroupedBrowserForm(b, s.german));
        // The factory returns the base type; a null here means that it made another kind of window
        // for this code.
        auto* w = dynamic_cast<vlx::TMotifBrowserForm*>(form.get());
        ASSERT_NE(w, nullptr);
        vlx::OpenRequest r;
        r.Strip = s.strip;
        r.German = s.german;
        r.RevoicerVisible = true;  // the auto-revoicer window is open
        // Prepare works out the browser's state for the strip and ShowState brings it into the
        // controls, so this order matters.
        b.Prepare(r);
        w->ShowState();
        w->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(w->size(), QSize(400, 315));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(s.title));
        EXPECT_EQ(w->L_Categories->text(), QString::fromUtf8(s.heading));
        // Only the ES window (26) has no such label; its pointer is null there.
        EXPECT_EQ(w->L_Voices != nullptr, s.code != 26);
        EXPECT_EQ(w->LB_Drums->isVisible(), s.kits);
        EXPECT_EQ(w->L_Sounds->isVisible(), !s.kits);
        // This heading stays "Presets" in German too, and also for the GM voices.
        if (!s.kits) EXPECT_EQ(w->L_Sounds->text(), "Presets");
        QListWidget* list = s.kits ? w->LB_Drums : w->LB_Sounds;
        // An ASSERT, because the next line dereferences the item; a failure ends the whole test,
        // later rows included.
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text(), QString::fromUtf8(s.row));
        auto* rb = w->findChild<QRadioButton*>(QString::fromUtf8(s.group));
        ASSERT_NE(rb, nullptr);
        EXPECT_TRUE(rb->isChecked());
        // The GM radio is not offered in the kit view.
        EXPECT_EQ(w->findChild<QRadioButton*>("RB_gm")->isVisible(), !s.kits);
        // Every control lies inside the window.
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisible() && c->parentWidget() == w) EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString();
        // The revoicer button shows in the sound view only.
        EXPECT_EQ(w->Btn_SaveToRevoicer->isVisible(), !s.kits);
        // Only the English XF and XS rows expect a tooltip; the German rows and both ES rows
        // expect none.
        EXPECT_EQ(w->Btn_GoToFirstNote->toolTip(), s.code != 26 && !s.german ? "goto first note" : "");
        EXPECT_EQ(w->Btn_Cancel->text(), s.german ? "Abbrechen" : "Cancel");
        EXPECT_TRUE(w->grab().save(artifact(QString::fromUtf8(s.name))));
    }
}
