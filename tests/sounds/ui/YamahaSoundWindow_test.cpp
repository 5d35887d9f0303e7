// The Yamaha arranger browsers opened from the sound window in the running
// program: a corpus song on a route to the model, a group radio pressed, a
// category and a voice clicked in the lists; the song takes the voice, the
// New Voice button names it, Old Voice and Esc give back the opening voice,
// OK keeps the choice; the drum strip's kit list alike.
#include "support/WindowTestUtil.h"

#include "sounds/SoundsTestUtil.h"
#include "sounds/ui/SoundsUiUtil.h"

#include "effects/BlockController.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectState.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/YamahaExtras.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vlx;
using windowtest::artifact;

using soundtest::clickRow;
using soundtest::corpusSongs;

namespace yamahasoundwindowtest {

struct Voice {
    int Msb, Lsb, Program;
    bool operator==(const Voice&) const = default;
};

Voice inSong(const Song& song, int strip)
{
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    return {int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch};
}

Voice chosen(const GroupedBrowser& b) { return {b.CC00, b.CC32, b.Patch}; }

int firstMelodicStrip(const Song& song)
{
    for (int s = 0; s < 16; ++s)
        if (s != 9 && song.MidiData[size_t(s)].Active && song.MidiData[size_t(s)].Patch >= 0) return s;
    return -1;
}

// The first shown radio other than the shown group's, else the shown one.
QRadioButton* otherGroupRadio(TGroupedBrowserForm& w)
{
    QRadioButton* shown = nullptr;
    for (size_t i = 0; i < w.RB_Groups.size(); ++i) {
        QRadioButton* rb = w.RB_Groups[i];
        if (!rb->isVisible()) continue;
        if (int(i) != w.browser().View.Current) return rb;
        shown = rb;
    }
    return shown;
}

QString shownName(const QString& caption) { return QString(caption).replace(u'&', QStringLiteral("&&")); }

struct Model {
    int code;
    const char* instrument;
    const char* shot;
};
const Model kModels[] = {{80, "Yamaha PSR-S970", "s970"},
                         {62, "Yamaha Tyros 4", "tyros4"},
                         {87, "Yamaha Genos", "genos"},
                         {97, "Yamaha PSR-SX900", "sx900"}};

TEST(YamahaSoundWindow, ListClicksChooseTheVoiceAndOldVoiceEscAndOkDoWhatTheySay)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    for (const char* lang : {"de", "en"}) {
        for (const Model& m : kModels) {
            SCOPED_TRACE(std::string(m.instrument) + " " + lang);
            windowtest::Program p(lang);
            auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
            ASSERT_NE(sounds, nullptr);
            p.ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
            p.ctx->MidiRouting[0].Instrument = QLatin1String(m.instrument);
            ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
            const int strip = firstMelodicStrip(p.ctx->song);
            ASSERT_GE(strip, 0);
            const Voice opening = inSong(p.ctx->song, strip);

            sounds->L_Patch00DblClick(strip);
            TGroupedBrowserForm* w = sounds->groupedWindow(m.code);
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->isVisible());
            GroupedBrowser& b = w->browser();
            ASSERT_NE(b.Yamaha, nullptr);
            ASSERT_NE(w->Btn_NewVoice, nullptr);
            // The window shows the extras' state from the opening on.
            EXPECT_EQ(w->Btn_OldVoice->text(), shownName(b.Yamaha->OldVoiceText));
            EXPECT_EQ(w->Btn_NewVoice->text(), QStringLiteral("---"));
            EXPECT_FALSE(w->Btn_NewVoice->isEnabled());

            QRadioButton* rb = otherGroupRadio(*w);
            ASSERT_NE(rb, nullptr);
            rb->click();
            const int group = b.View.Current;
            EXPECT_TRUE(rb == w->RB_Groups[size_t(group)]) << "the pressed group is shown";
            ASSERT_FALSE(b.View.KitMode);
            ASSERT_GT(w->LB_Categories->count(), 1);
            clickRow(w->LB_Categories, 1);
            ASSERT_GT(w->LB_Sounds->count(), 1);
            clickRow(w->LB_Sounds, 1);
            const Voice choice = chosen(b);
            EXPECT_EQ(inSong(p.ctx->song, strip), choice);
            EXPECT_NE(b.Yamaha->NewVoiceCaption, QStringLiteral("---"));
            EXPECT_EQ(w->Btn_NewVoice->text(), shownName(b.Yamaha->NewVoiceCaption));
            EXPECT_TRUE(w->LB_Sounds->item(1)->text().contains(b.Yamaha->NewVoiceCaption))
                << w->LB_Sounds->item(1)->text().toStdString() << " / " << b.Yamaha->NewVoiceCaption.toStdString();
            EXPECT_TRUE(w->grab().save(artifact(QStringLiteral("yamaha_sound_window_%1_%2").arg(m.shot, lang))));
            // The click's queued sends (the preview's note-off among them) run on the program's timer.
            EXPECT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));

            // Old Voice: the opening voice back, the window stays; New Voice: the choice again.
            w->Btn_OldVoice->click();
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(inSong(p.ctx->song, strip), opening);
            w->Btn_NewVoice->click();
            EXPECT_EQ(inSong(p.ctx->song, strip), choice);
            EXPECT_EQ(b.View.Current, group);

            // Esc: the opening voice back and the window gone.
            QTest::keyClick(w, Qt::Key_Escape);
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(inSong(p.ctx->song, strip), opening);

            // Again, and OK keeps it.
            sounds->L_Patch00DblClick(strip);
            ASSERT_TRUE(w->isVisible());
            otherGroupRadio(*w)->click();
            clickRow(w->LB_Categories, 1);
            clickRow(w->LB_Sounds, 1);
            const Voice kept = chosen(b);
            w->Btn_OKClick();
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(inSong(p.ctx->song, strip), kept);

            // The drum strip: a kit click is the strip's kit, Esc gives the opening kit back.
            if (p.ctx->song.MidiData[9].Active && p.ctx->song.MidiData[9].Patch >= 0) {
                const Voice kit = inSong(p.ctx->song, 9);
                sounds->L_Patch00DblClick(9);
                ASSERT_TRUE(w->isVisible());
                if (b.View.KitMode && w->LB_Drums->count() > 1) {
                    const int row = w->LB_Drums->currentRow() == 1 ? 0 : 1;
                    clickRow(w->LB_Drums, row);
                    EXPECT_EQ(inSong(p.ctx->song, 9), chosen(b));
                    EXPECT_EQ(w->Btn_NewVoice->text(), shownName(b.Yamaha->NewVoiceCaption));
                    EXPECT_TRUE(w->grab().save(artifact(QStringLiteral("yamaha_sound_window_%1_kits_%2").arg(m.shot, lang))));
                }
                QTest::keyClick(w, Qt::Key_Escape);
                EXPECT_EQ(inSong(p.ctx->song, 9), kit);
            }
        }
    }
}

// Shown without a block to use, the window follows the song's blocks: an
// insertion block given to the strip through its controller (as its editor
// does) becomes the block to use and the effect box is enabled at once; a
// hidden window follows nothing.
TEST(YamahaSoundWindow, TheEffectBoxFollowsABlockGivenToTheStrip)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    constexpr int kCode = 80;
    windowtest::Program p("en");
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    p.ctx->MidiRouting[0].InstrumValue = uint8_t(kCode);
    p.ctx->MidiRouting[0].Instrument = QStringLiteral("Yamaha PSR-S970");
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    const int strip = firstMelodicStrip(p.ctx->song);
    ASSERT_GE(strip, 0);
    const int other = strip == 0 ? 1 : 0;
    const EffectModelDescriptor* d = EffectDescriptor(kCode);
    ASSERT_TRUE(d && d->Row);
    auto block = [&](int dsp) -> BlockController& {
        return p.ctx->effects.of(d->Row->Id).blockController(p.ctx->doc, *d, EffectBlockId::Insertion, dsp);
    };
    // Every insertion block serves another strip: the browser has none to use.
    for (int dsp = 2; dsp <= 4; ++dsp) {
        ASSERT_TRUE(block(dsp).hasTrack());
        block(dsp).SetPartItem(other);
    }
    sounds->L_Patch00DblClick(strip);
    TGroupedBrowserForm* w = sounds->groupedWindow(kCode);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    GroupedBrowser& b = w->browser();
    ASSERT_NE(w->CB_WithDSP, nullptr);
    ASSERT_EQ(b.Yamaha->Opening.DspxIndexToUse, 0);
    EXPECT_FALSE(w->CB_WithDSP->isEnabled());

    block(3).SetPartItem(strip);
    EXPECT_EQ(b.Yamaha->Opening.DspxIndexToUse, 3);
    EXPECT_TRUE(w->CB_WithDSP->isEnabled());

    // Hidden (closed by its frame), the window hears nothing.
    QTest::keyClick(w, Qt::Key_Escape);
    ASSERT_FALSE(w->isVisible());
    block(3).SetPartItem(other);
    sounds->L_Patch00DblClick(strip);
    ASSERT_TRUE(w->isVisible());
    ASSERT_EQ(b.Yamaha->Opening.DspxIndexToUse, 0);
    w->hide();
    block(4).SetDSPPartNumber(BlockController::kPartOff);
    EXPECT_EQ(b.Yamaha->Opening.DspxIndexToUse, 0);
}

// An Organ Flutes voice on a strip that plays through a second route: the
// registration the click writes goes out on that route's port, after the
// voice, and nothing of it on the main output.
TEST(YamahaSoundWindow, AnOrganFlutesRegistrationGoesOutOnTheStripsRoute)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    constexpr int kCode = 62;  // Tyros 4
    windowtest::Program p("en", {QStringLiteral("Main"), QStringLiteral("Two")});
    auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
    ASSERT_NE(sounds, nullptr);
    ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
    TMidiPlayer& player = *p.ctx->Player;
    ASSERT_GE(player.MidiOutDeviceList.size(), 2u);
    TMidiRouting second = p.ctx->MidiRouting[0];
    second.OutputName = player.MidiOutDeviceList[1].Name;
    second.OutputDevID = uint8_t(player.MidiOutDeviceList[1].DeviceID);
    second.InstrumValue = uint8_t(kCode);
    second.Instrument = QStringLiteral("Yamaha Tyros 4");
    p.ctx->MidiRouting.resize(1);
    p.ctx->MidiRouting.push_back(second);
    player.RebuildOutputs();
    const int strip = firstMelodicStrip(p.ctx->song);
    ASSERT_GE(strip, 0);
    p.ctx->RouteIndex[size_t(strip)] = 1;
    player.Realtime[size_t(strip)].MidiOutIndex = 1;
    // Stopped with the ports held open: what the click sends goes out now.
    player.Options.GrabMidiDriver = true;
    p.ctx->settings.GrabMidiDriver = true;

    sounds->L_Patch00DblClick(strip);
    TGroupedBrowserForm* w = sounds->groupedWindow(kCode);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    GroupedBrowser& b = w->browser();
    const int panel = b.Set.groupIndex(QStringLiteral("panel"));
    ASSERT_GE(panel, 0);
    w->RB_Groups[size_t(panel)]->click();
    int category = -1, row = -1;
    for (int c = 0; c < w->LB_Categories->count() && row < 0; ++c) {
        clickRow(w->LB_Categories, c);
        for (int r = 0; r < w->LB_Sounds->count(); ++r)
            if (w->LB_Sounds->item(r)->text().startsWith(QStringLiteral("EuroPops (OrganFlutes)"))) {
                category = c;
                row = r;
                break;
            }
    }
    ASSERT_GE(row, 0) << "no EuroPops (OrganFlutes) in the Panel lists";
    ASSERT_EQ(w->LB_Categories->currentRow(), category);
    QTest::qWait(0);
    p.rec.take();
    clickRow(w->LB_Sounds, row);
    EXPECT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));

    const QByteArray head = QByteArray::fromHex("F0437301060B00000106");
    const int channel = p.ctx->live.StripChannel(strip);
    std::vector<playertest::Sent> flutes, program;
    for (const playertest::Sent& m : p.rec.take()) {
        if (m.Bytes.startsWith(head)) flutes.push_back(m);
        if (m.Bytes.size() >= 2 && uint8_t(m.Bytes[0]) == (0xC0 | channel)) program.push_back(m);
    }
    ASSERT_EQ(flutes.size(), 1u);
    EXPECT_EQ(flutes[0].Port, QStringLiteral("Two"));
    // By hand: the head, the channel, EuroPops' 21 bytes, 128 - their sum (47).
    EXPECT_EQ(flutes[0].Bytes, head + QByteArray(1, char(channel)) +
                                   QByteArray::fromHex("020406000000000008000800080000020900000000" "51F7"));
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back().Port, QStringLiteral("Two"));
    EXPECT_LT(program.back().At, flutes[0].At);
    w->Btn_OKClick();
}

}  // namespace yamahasoundwindowtest
