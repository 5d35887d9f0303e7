// Where the sound-browser windows open in the running program: the first
// time centred on the main window, wherever that stands; later where the
// user left them.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"

#include "sounds/ui/BrowserWindowFrame.h"
#include "sounds/ui/PatchesForm.h"

#include <QTest>

using namespace vlx;

namespace {

// Gives the lowest strip index that is active and has a program of 0 or more, passing over index
// 9, the drum strip. With strips 0 and 1 inactive and strip 2 on program 0 it gives 2; with no
// match it gives -1, which the caller must rule out before opening a browser.
int firstMelodicStripOf(const Song& song)
{
    for (int s = 0; s < 16; ++s)
        if (s != 9 && song.MidiData[size_t(s)].Active && song.MidiData[size_t(s)].Patch >= 0) return s;
    return -1;
}

}  // namespace

TEST(BrowserPlacement, FirstOpeningCentredOnTheMainWindowThenWhereLeft)
{
    const QStringList songs = soundtest::corpusSongs();
    // Guards songs.first() below, which must not be called on an empty list.
    ASSERT_FALSE(songs.isEmpty());
    struct Model {
        int code;
        const char* instrument;
    };
    const Model models[] = {{4, "Roland SC-8850"}, {82, "Korg Pa4X Musikant"}, {62, "Yamaha Tyros 4"}};
    for (const Model& m : models) {
        SCOPED_TRACE(m.instrument);
        windowtest::Program p("en");
        p.form->setGeometry(420, 260, 900, 640);
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        // The same code later picks the window in windowOf, so routing and lookup have to agree.
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(m.instrument);
        ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
        const int strip = firstMelodicStripOf(p.ctx->song);
        ASSERT_GE(strip, 0);
        sounds->L_Patch00DblClick(strip);
        BrowserWindowFrame* w = sounds->windowOf(m.code);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        const QPoint centre = p.form->frameGeometry().center();
        // manhattanLength adds the horizontal and vertical offsets, so one pixel of integer
        // rounding on each axis (1 + 1 = 2) still passes.
        EXPECT_LE((w->frameGeometry().center() - centre).manhattanLength(), 2)
            << w->frameGeometry().x() << "," << w->frameGeometry().y();
        // Moved by the user, closed and opened again: it stays there.
        w->move(30, 40);
        QTest::keyClick(w, Qt::Key_Escape);
        ASSERT_FALSE(w->isVisible());
        // The pointer from the first opening is used again here, so closing must only hide the
        // window, not delete it.
        sounds->L_Patch00DblClick(strip);
        ASSERT_TRUE(w->isVisible());
        // pos() counts the window frame just as move() does, so the two points compare directly.
        EXPECT_EQ(w->pos(), QPoint(30, 40));
        w->Btn_CancelClick();
    }
}
