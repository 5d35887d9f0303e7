// The Roland browsers opened from the sound window in the running program:
// a click is heard but the song waits for OK; the SonicCell and Juno-Stage
// take the strip of an SRX sound, then refuse it with their message.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "sounds/GroupedSet.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"
#include "keyboard/ui/VirtualKeysForm.h"

#include <QEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

using namespace vlx;

namespace {

std::vector<int> melodicStrips(const Song& song)
{
    std::vector<int> out;
    for (int s = 0; s < 16; ++s)
        if (s != 9 && song.MidiData[size_t(s)].Active && song.MidiData[size_t(s)].Patch >= 0) out.push_back(s);
    return out;
}

}  // namespace

TEST(RolandSoundWindow, AClickWaitsForOk)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    windowtest::Program p("en");
    p.ctx->MidiRouting[0].InstrumValue = 72;
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Roland BK-9");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    const std::vector<int> strips = melodicStrips(p.ctx->song);
    ASSERT_FALSE(strips.empty());
    const int strip = strips.front();
    const TMidiChannelData& d = p.ctx->song.MidiData[size_t(strip)];
    const int8_t program = d.Patch;
    sounds->L_Patch00DblClick(strip);
    TGroupedBrowserForm* w = sounds->groupedWindow(72);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    soundtest::clickRow(w->LB_Categories, 1);
    soundtest::clickRow(w->LB_Sounds, 5);
    const GroupedBrowser& b = w->browser();
    ASSERT_NE(b.Patch, program);
    EXPECT_EQ(d.Patch, program);  // not in the song before OK
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(d.Patch, b.Patch);
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join("; ").toStdString();
}

namespace {

// Sets a strip on bank msb/lsb and program, in its events and kept values.
void setStripSound(TMidiChannelData& d, int msb, int lsb, int program)
{
    for (const auto& [cc, value] : {std::pair{0, msb}, std::pair{32, lsb}}) {
        d.CtrlArray[size_t(cc)].CtrlValue = uint8_t(value);
        if (TypMidiEvent* e = d.CtrlArray[size_t(cc)].CtrlEvent) e->Value[1] = uint8_t(value);
    }
    d.Patch = int8_t(program);
    if (d.PatchEvent) d.PatchEvent->Value[0] = uint8_t(program);
}

// The window's hide and show events, each with the number of messages shown by then.
struct HideShowLog : QObject {
    const QStringList& messages;
    std::vector<std::pair<QEvent::Type, qsizetype>> seen;
    explicit HideShowLog(const QStringList& m) : messages(m) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Show) seen.emplace_back(e->type(), messages.size());
        return false;
    }
};

// What the user sees of the bank radios and lists.
struct ListState {
    std::vector<bool> radios;
    int category, sound, categories, sounds;
    bool solo;
    bool operator==(const ListState&) const = default;
};

ListState listState(const TGroupedBrowserForm& w)
{
    ListState s{{}, w.LB_Categories->currentRow(), w.LB_Sounds->currentRow(), int(w.LB_Categories->count()),
                int(w.LB_Sounds->count()), w.CB_Solo->isChecked()};
    for (const QRadioButton* rb : w.RB_Groups) s.radios.push_back(rb->isChecked());
    return s;
}

}  // namespace

// An SRX sound (bank select MSB 93) on the SonicCell or the Juno-Stage: the
// browser takes the strip, so its caption names the strip's channel and the
// keyboard plays there; the window goes away while the message shows, then
// comes back with the radio, lists, selections and solo box of the opening
// before. A refresh of that strip hides it again and says nothing.
TEST(RolandSoundWindow, AnSrxSoundIsRefusedAfterTheBrowserTookTheStrip)
{
    const QStringList songs = soundtest::corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    const struct {
        int code;
        const char* name;
        const char* caption;
    } models[] = {{45, "Roland SonicCell", "Roland ConicCell sound set - midi-channel "},
                  {68, "Roland Juno-Stage", "Roland Juno-Stage sound set - midi-channel "}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.name);
        windowtest::Program p("en");
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(m.name);
        ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        const std::vector<int> strips = melodicStrips(p.ctx->song);
        ASSERT_GE(strips.size(), 2u);
        const int first = strips[0], srx = strips[1];
        TMidiChannelData& d = p.ctx->song.MidiData[size_t(srx)];
        // The first strip on a preset tone, so that a bank, category and sound are selected.
        setStripSound(p.ctx->song.MidiData[size_t(first)], 87, 64, 3);
        sounds->L_Patch00DblClick(first);
        TGroupedBrowserForm* w = sounds->groupedWindow(m.code);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        const ListState before = listState(*w);
        ASSERT_GE(before.category, 0);
        ASSERT_GE(before.sound, 0);

        setStripSound(d, 93, 0, 5);
        d.Solo = true;
        HideShowLog log(p.messages);
        w->installEventFilter(&log);
        p.messages.clear();
        sounds->L_Patch00DblClick(srx);
        EXPECT_EQ(p.messages, QStringList{QStringLiteral("Edit not allowed!")});
        // Hidden before the message, shown again after it.
        const std::vector<std::pair<QEvent::Type, qsizetype>> order = {{QEvent::Hide, 0}, {QEvent::Show, 1}};
        EXPECT_EQ(log.seen, order);
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), QLatin1String(m.caption) + QString::number(srx + 1));
        const GroupedBrowser& b = w->browser();
        EXPECT_EQ(b.MidiIndex, srx);
        EXPECT_EQ((std::array<int, 3>{b.BackupCC00, b.BackupCC32, b.BackupPatch}), (std::array<int, 3>{93, 0, 5}));
        TVirtualKeysForm* kb = TVirtualKeysForm::Instance();
        ASSERT_NE(kb, nullptr);
        EXPECT_EQ(kb->Keys.MidiIndex, srx);
        EXPECT_EQ(listState(*w), before);
        EXPECT_TRUE(w->LB_Categories->isVisible());
        EXPECT_FALSE(w->LB_Drums->isVisible());
        EXPECT_TRUE(w->grab().save(windowtest::artifact(QStringLiteral("roland_srx_refused_%1").arg(m.code))));
        // The strip is as it was.
        EXPECT_EQ(d.CtrlArray[0].CtrlValue, 93);
        EXPECT_EQ(d.Patch, 5);

        p.messages.clear();
        sounds->DisplayInstrumentPatches(srx, false);
        EXPECT_TRUE(p.messages.isEmpty());
        EXPECT_FALSE(w->isVisible());
        w->removeEventFilter(&log);
    }
}
