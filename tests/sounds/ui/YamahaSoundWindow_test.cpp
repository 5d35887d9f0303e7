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
#include <QKeySequence>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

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
                         {74, "Yamaha Tyros 5", "tyros5"},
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
            // New Voice while another group is shown: the choice again, made
            // in its own hidden lists; the shown group keeps its radio and list.
            QRadioButton* other = nullptr;
            for (size_t i = 0; i < w->RB_Groups.size() && !other; ++i)
                if (int(i) != group && w->RB_Groups[i] && w->RB_Groups[i]->isVisible()) other = w->RB_Groups[i];
            ASSERT_NE(other, nullptr);
            other->click();
            const int otherGroup = b.View.Current;
            auto texts = [](const QListWidget* l) {
                QStringList t;
                for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
                return t;
            };
            const QStringList shownCategories = texts(w->LB_Categories), shownSounds = texts(w->LB_Sounds);
            w->Btn_OldVoice->click();
            EXPECT_EQ(inSong(p.ctx->song, strip), opening);
            w->Btn_NewVoice->click();
            EXPECT_EQ(inSong(p.ctx->song, strip), choice);
            EXPECT_EQ(b.View.Current, otherGroup);
            EXPECT_TRUE(other->isChecked());
            EXPECT_EQ(texts(w->LB_Categories), shownCategories);
            EXPECT_EQ(texts(w->LB_Sounds), shownSounds);
            EXPECT_TRUE(w->grab().save(artifact(QStringLiteral("yamaha_new_voice_unseen_%1_%2").arg(m.shot, lang))));
            EXPECT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));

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

// Every event of the song, in track order: the song as a save would write it.
QStringList songEvents(const Song& song)
{
    QStringList out;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t)
        for (PtrMidiEvent e = song.MidiTrack[t].TrkFirstEvent; e; e = e->NextEvent) {
            if (!e->isActive()) continue;
            const QString head = QStringLiteral("%1@%2 %3 ").arg(t).arg(e->Position).arg(e->Command, 2, 16, QLatin1Char('0'));
            out << head + (e->isChannelMessage() ? QStringLiteral("%1 %2").arg(e->Value[0]).arg(e->Value[1])
                                                 : QString::fromLatin1(e->Meta.toHex()));
        }
    return out;
}

// The first entry of `group` named `name`: its category and its row there.
std::pair<int, int> placeOf(const GroupedBrowser& b, int group, const QString& name)
{
    const auto& entries = b.Set.Groups[size_t(group)].Sounds.Entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].Name != name) continue;
        int row = 0;
        for (size_t k = 0; k < i; ++k)
            if (entries[k].CatIndex == entries[i].CatIndex) ++row;
        return {entries[i].CatIndex, row};
    }
    return {-1, -1};
}

// The name of the first voice of `group` whose effect data has that insertion effect.
QString nameOfType(const GroupedBrowser& b, int group, int type)
{
    const SoundGroup& g = b.Set.Groups[size_t(group)];
    for (size_t i = 0; i < g.Sounds.Entries.size() && i < g.VoiceData.size(); ++i)
        if (g.VoiceData[i].Type == type) return g.Sounds.Entries[i].Name;
    return {};
}

TEST(YamahaSoundWindow, ASearchHitChoosesItsVoiceWithoutTheListAndNewVoiceReplaysIt)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    struct Case {
        int code;
        const char* instrument;
        int beforeType;             // a Panel voice of this insertion effect clicked in the list first (-1: none)
        const char* search;
        const char* hit;            // the hit chosen, as the list shows it
        int hitType;                // its insertion effect (-1: not looked at)
    } cases[] = {
        {62, "Yamaha Tyros 4", -1, "balladorg", "BalladOrgan (OrganFlutes)", -1},
        // The one Genos voice with an insertion effect takes the free block for
        // the strip; a "Through" voice afterwards gives the block free again
        // when clicked in its list, and keeps it for the strip as a search hit.
        {87, "Yamaha Genos", 73, "104-0-002", "Voice 104-0-002 (S.Art!)", 358},
    };
    struct Outcome {
        Voice voice{};
        QStringList events;
        int blockPart = -2;
        int channel = 0;
    };
    for (const Case& c : cases) {
        // Once with the hit clicked in the search panel, once with the same voice clicked in its list.
        std::map<bool, Outcome> outcome;
        for (bool viaSearch : {false, true}) {
            SCOPED_TRACE(std::string(c.instrument) + (viaSearch ? " search" : " list"));
            windowtest::Program p("en");
            auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
            ASSERT_NE(sounds, nullptr);
            p.ctx->MidiRouting[0].InstrumValue = uint8_t(c.code);
            p.ctx->MidiRouting[0].Instrument = QLatin1String(c.instrument);
            ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
            const int strip = firstMelodicStrip(p.ctx->song);
            ASSERT_GE(strip, 0);
            sounds->L_Patch00DblClick(strip);
            TGroupedBrowserForm* w = sounds->groupedWindow(c.code);
            ASSERT_NE(w, nullptr);
            GroupedBrowser& b = w->browser();
            ASSERT_NE(b.Yamaha, nullptr);
            const int panel = b.Set.groupIndex(QStringLiteral("panel"));
            ASSERT_GE(panel, 0);
            auto settle = [&b] { EXPECT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000)); };
            auto clickInList = [&](const QString& name) {
                const auto [cat, row] = placeOf(b, panel, name);
                ASSERT_GE(cat, 0) << name.toStdString();
                clickRow(w->LB_Categories, cat);
                clickRow(w->LB_Sounds, row);
            };
            w->RB_Groups[size_t(panel)]->click();
            ASSERT_EQ(b.View.Current, panel);
            // The effect box ticked: the voices bring their effects.
            if (!w->CB_WithDSP->isChecked()) w->CB_WithDSP->click();
            ASSERT_TRUE(b.Yamaha->WithDsp.Checked);
            if (c.beforeType >= 0) {
                const QString name = nameOfType(b, panel, c.beforeType);
                ASSERT_FALSE(name.isEmpty());
                clickInList(name);
                settle();
                const int use = b.Yamaha->Opening.DspxIndexToUse;
                ASSERT_GT(use, 0);
                EXPECT_EQ(b.Yamaha->BlockState(use).Part, p.ctx->song.MidiData[size_t(strip)].MidiChannel & 0x0F)
                    << "the voice's effect takes the block for the strip";
            }
            const QString hit = QString::fromUtf8(c.hit);
            if (c.hitType >= 0) {
                const auto& g = b.Set.Groups[size_t(panel)];
                const auto it = std::find_if(g.Sounds.Entries.begin(), g.Sounds.Entries.end(),
                                             [&](const SoundEntry& e) { return e.Name == hit; });
                ASSERT_NE(it, g.Sounds.Entries.end());
                EXPECT_EQ(g.VoiceData[size_t(it - g.Sounds.Entries.begin())].Type, c.hitType);
            }
            if (viaSearch) {
                // The hits come from another category than the one shown.
                clickRow(w->LB_Categories, 0);
                QTest::mouseClick(w->Btn_Search, Qt::LeftButton);
                for (int i = 0; i < 200 && w->SearchPanelTimer->isActive(); ++i) w->SearchPanelTimerTimer();
                QTest::keyClicks(w->E_SelectSoundName, QString::fromUtf8(c.search));
                int row = -1;
                for (int r = 0; r < w->SelectedSoundsList->count() && row < 0; ++r)
                    if (w->SelectedSoundsList->item(r)->text() == hit) row = r;
                ASSERT_GE(row, 0) << w->SelectedSoundsList->count();
                const int shownRow = w->LB_Sounds->currentRow(), shownCategory = w->LB_Categories->currentRow();
                clickRow(w->SelectedSoundsList, row);
                // The lists keep what they showed.
                EXPECT_EQ(w->LB_Sounds->currentRow(), shownRow);
                EXPECT_EQ(w->LB_Categories->currentRow(), shownCategory);
                EXPECT_TRUE(w->grab().save(windowtest::artifact(QStringLiteral("yamaha_search_hit_%1").arg(c.code))));
            } else {
                clickInList(hit);
            }
            settle();
            Outcome& o = outcome[viaSearch];
            o.voice = chosen(b);
            o.events = songEvents(p.ctx->song);
            EXPECT_EQ(inSong(p.ctx->song, strip), o.voice);
            EXPECT_EQ(b.Yamaha->NewVoiceCaption, hit);
            EXPECT_EQ(w->Btn_NewVoice->text(), shownName(b.Yamaha->NewVoiceCaption));
            if (b.Yamaha->Opening.DspxIndexToUse > 0) o.blockPart = b.Yamaha->BlockState(b.Yamaha->Opening.DspxIndexToUse).Part;
            o.channel = p.ctx->song.MidiData[size_t(strip)].MidiChannel & 0x0F;

            // Old Voice gives the opening voice back; New Voice chooses the hit again, as it was.
            w->Btn_OldVoice->click();
            settle();
            EXPECT_NE(songEvents(p.ctx->song), o.events);
            EXPECT_TRUE(w->Btn_NewVoice->isEnabled());
            w->Btn_NewVoice->click();
            settle();
            EXPECT_EQ(chosen(b), o.voice);
            EXPECT_EQ(songEvents(p.ctx->song), o.events);
            w->Btn_OKClick();
            // Closed from its title bar: no browser is shown for any strip.
            sounds->L_Patch00DblClick(strip);
            ASSERT_TRUE(w->isVisible());
            EXPECT_EQ(sounds->DisplayedMidiIndex(), strip);
            w->close();
            EXPECT_EQ(sounds->DisplayedMidiIndex(), -1);
        }
        SCOPED_TRACE(c.instrument);
        EXPECT_EQ(outcome[true].voice, outcome[false].voice);
        // A Genos hit reaches its block as a kit does: the "Through" voice
        // keeps the block on the strip, where the list click frees it.
        if (c.code != 87) EXPECT_EQ(outcome[true].blockPart, outcome[false].blockPart);
        if (c.code != 62) EXPECT_EQ(outcome[true].events, outcome[false].events);
        if (c.code == 62) {
            // The registration of "BalladOrgan" for the strip's channel, after
            // the voice in the song, written by hand: Yamaha, the Organ Flutes
            // address, the channel, 21 drawbar and setting bytes, their sum.
            QByteArray reg = QByteArray::fromHex("437301060B00000106");
            reg += char(outcome[true].channel);
            reg += QByteArray::fromHex("000000000003060708000000070001010900000000") + QByteArray::fromHex("56F7");
            const QString expected = QStringLiteral(" f0 ") + QString::fromLatin1(reg.toHex());
            const auto has = [&](const QStringList& events) {
                return std::any_of(events.begin(), events.end(), [&](const QString& l) { return l.endsWith(expected); });
            };
            // The list click writes it; the search hit changes bank and program alone.
            EXPECT_TRUE(has(outcome[false].events)) << outcome[false].events.join('\n').toStdString();
            EXPECT_FALSE(has(outcome[true].events)) << outcome[true].events.join('\n').toStdString();
            QStringList listed = outcome[false].events;
            listed.erase(std::remove_if(listed.begin(), listed.end(), [&](const QString& l) { return l.endsWith(expected); }),
                         listed.end());
            EXPECT_EQ(outcome[true].events, listed);
        }
        if (c.code == 87) {
            EXPECT_EQ(outcome[false].blockPart, 127) << "the Through voice clicked in its list frees the block";
            EXPECT_EQ(outcome[true].blockPart, outcome[true].channel) << "the Through hit keeps the block for the strip";
        }
    }
}

TEST(YamahaSoundWindow, NewVoiceShowsANameWithAnAmpersandAsTheListDoes)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    // "Bass &Ld" (XG program 88) on the models with a New Voice button; the
    // Tyros 4 and the others alike.
    const Model models[] = {{80, "Yamaha PSR-S970", ""},  {97, "Yamaha PSR-SX900", ""}, {54, "Yamaha Tyros3", ""},
                            {62, "Yamaha Tyros 4", ""},   {74, "Yamaha Tyros5", ""},    {87, "Yamaha Genos", ""}};
    for (const Model& m : models) {
        SCOPED_TRACE(m.instrument);
        windowtest::Program p("de");
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(m.instrument);
        ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
        const int strip = firstMelodicStrip(p.ctx->song);
        ASSERT_GE(strip, 0);
        sounds->L_Patch00DblClick(strip);
        TGroupedBrowserForm* w = sounds->groupedWindow(m.code);
        ASSERT_NE(w, nullptr);
        GroupedBrowser& b = w->browser();
        const int xg = b.Set.groupIndex(QStringLiteral("xg"));
        ASSERT_GE(xg, 0);
        w->RB_Groups[size_t(xg)]->click();
        QString name;
        for (const SoundEntry& e : b.Set.Groups[size_t(xg)].Sounds.Entries)
            if (e.Name.startsWith(QLatin1String("Bass &Ld"))) {
                name = e.Name;
                break;
            }
        ASSERT_FALSE(name.isEmpty());
        const auto [cat, row] = placeOf(b, xg, name);
        clickRow(w->LB_Categories, cat);
        clickRow(w->LB_Sounds, row);
        EXPECT_EQ(w->LB_Sounds->currentItem()->text(), name);
        // The button shows every "&" of the name and takes no Alt shortcut from it.
        EXPECT_EQ(QString(w->Btn_NewVoice->text()).replace(QLatin1String("&&"), QLatin1String("&")), name);
        EXPECT_TRUE(QKeySequence::mnemonic(w->Btn_NewVoice->text()).isEmpty()) << w->Btn_NewVoice->text().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));
        w->Btn_OKClick();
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
    EXPECT_TRUE(w->grab().save(artifact(QStringLiteral("yamaha_sound_window_s970_block_followed_en"))));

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
// The Tyros 2 to 4 in the running program: with an insertion block serving
// the strip, Panel lets the voices bring their effects; the Custom voices
// bring none, so their radio disables the box (and shows the voices without
// a category list) and Panel enables it again.
TEST(YamahaSoundWindow, TheCustomGroupOfTheTyros2To4DisablesTheEffectBox)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    for (const Model& m : {Model{31, "Yamaha Tyros2", ""}, Model{54, "Yamaha Tyros3", ""}, Model{62, "Yamaha Tyros 4", ""}}) {
        SCOPED_TRACE(m.instrument);
        windowtest::Program p("en");
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(m.code);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(m.instrument);
        ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
        const int strip = firstMelodicStrip(p.ctx->song);
        ASSERT_GE(strip, 0);
        const EffectModelDescriptor* d = EffectDescriptor(m.code);
        ASSERT_TRUE(d && d->Row);
        BlockController& block =
            p.ctx->effects.of(d->Row->Id).blockController(p.ctx->doc, *d, EffectBlockId::Insertion, 2);
        ASSERT_TRUE(block.hasTrack());
        block.SetPartItem(strip);

        sounds->L_Patch00DblClick(strip);
        TGroupedBrowserForm* w = sounds->groupedWindow(m.code);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        GroupedBrowser& b = w->browser();
        const int panel = b.Set.groupIndex(QStringLiteral("panel"));
        const int custom = b.Set.groupIndex(QStringLiteral("custom"));
        ASSERT_GE(panel, 0);
        ASSERT_GE(custom, 0);
        ASSERT_TRUE(w->CB_WithDSP->isVisible());
        QTest::mouseClick(w->RB_Groups[size_t(panel)], Qt::LeftButton);
        EXPECT_TRUE(w->CB_WithDSP->isEnabled());
        QTest::mouseClick(w->RB_Groups[size_t(custom)], Qt::LeftButton);
        EXPECT_FALSE(w->CB_WithDSP->isEnabled());
        EXPECT_FALSE(w->LB_Categories->isVisible());
        EXPECT_EQ(w->LB_Sounds->count(), 128);
        QTest::mouseClick(w->RB_Groups[size_t(panel)], Qt::LeftButton);
        EXPECT_TRUE(w->CB_WithDSP->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));
        w->Btn_OKClick();
    }
}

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
    // What the category clicks queued has gone out before the recording starts.
    ASSERT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));
    p.rec.take();
    clickRow(w->LB_Sounds, row);
    EXPECT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));

    const QByteArray head = QByteArray::fromHex("F0437301060B00000106");
    const int channel = p.ctx->live.StripChannel(strip);
    std::vector<playertest::Sent> flutes, program;
    // Where the registration and the voice's test note come in what left.
    int flutesAt = -1, noteAt = -1, index = 0;
    for (const playertest::Sent& m : p.rec.take()) {
        if (m.Bytes.startsWith(head)) {
            flutes.push_back(m);
            flutesAt = index;
        }
        if (m.Bytes.size() >= 2 && uint8_t(m.Bytes[0]) == (0xC0 | channel)) program.push_back(m);
        if (m.Bytes.size() == 3 && uint8_t(m.Bytes[0]) == (0x90 | channel) && m.Bytes[1] == 48 && m.Bytes[2] > 0 &&
            noteAt < 0)
            noteAt = index;
        ++index;
    }
    ASSERT_EQ(flutes.size(), 1u);
    EXPECT_EQ(flutes[0].Port, QStringLiteral("Two"));
    // By hand: the head, the channel, EuroPops' 21 bytes, 128 - their sum (47).
    EXPECT_EQ(flutes[0].Bytes, head + QByteArray(1, char(channel)) +
                                   QByteArray::fromHex("020406000000000008000800080000020900000000" "51F7"));
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back().Port, QStringLiteral("Two"));
    EXPECT_LT(program.back().At, flutes[0].At);
    // The test note sounds with the registration: it leaves after it.
    ASSERT_GE(noteAt, 0) << "no test note";
    EXPECT_GT(noteAt, flutesAt);
    w->Btn_OKClick();
}


// The "Voices" label menu of the Tyros 5 and the Genos on a first start: the
// sort item shows the sorting the lists were built with (on without a stored
// value) and a click turns it off; on the Custom group, which saves nothing,
// the menu still opens with a disabled "-"; the Genos and the PSR-SX900 list
// their save item first.
TEST(YamahaSoundWindow, TheVoicesMenuShowsTheSortingAndOpensOnTheCustomGroup)
{
    const QStringList songs = corpusSongs();
    ASSERT_FALSE(songs.isEmpty());
    struct Case {
        int code;
        const char* instrument;
        bool saveFirst;
    };
    for (const Case& c : {Case{74, "Yamaha Tyros5", false}, Case{87, "Yamaha Genos", true}, Case{97, "Yamaha PSR-SX900", true},
                          Case{80, "Yamaha PSR-S970", false}}) {
        SCOPED_TRACE(c.instrument);
        windowtest::Program p("de");
        auto* sounds = qobject_cast<TPatchesForm*>(p.form->window(QStringLiteral("TPatchesForm")));
        ASSERT_NE(sounds, nullptr);
        p.ctx->MidiRouting[0].InstrumValue = uint8_t(c.code);
        p.ctx->MidiRouting[0].Instrument = QLatin1String(c.instrument);
        ASSERT_TRUE(p.form->OpenChosenFile(songs.first()));
        const int strip = firstMelodicStrip(p.ctx->song);
        ASSERT_GE(strip, 0);
        sounds->L_Patch00DblClick(strip);
        TGroupedBrowserForm* w = sounds->groupedWindow(c.code);
        ASSERT_NE(w, nullptr);
        GroupedBrowser& b = w->browser();
        const int xg = b.Set.groupIndex(QStringLiteral("xg"));
        const int custom = b.Set.groupIndex(QStringLiteral("custom"));
        ASSERT_GE(xg, 0);
        ASSERT_GE(custom, 0);
        w->RB_Groups[size_t(xg)]->click();
        ASSERT_TRUE(w->PrepareLabelMenu());
        ASSERT_NE(w->PopupMenu, nullptr);
        const QList<QAction*> items = w->PopupMenu->actions();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0], c.saveFirst ? w->PM_SavePatches : w->PM_SortPatches);
        EXPECT_EQ(w->PM_SavePatches->text(), QStringLiteral("XG/GM-Voices speichern"));
        EXPECT_TRUE(w->PM_SavePatches->isEnabled());
        EXPECT_TRUE(w->PM_SortPatches->isChecked());

        p.messages.clear();
        w->PM_SortPatches->trigger();
        ASSERT_EQ(p.messages.size(), 1);
        EXPECT_EQ(p.messages[0],
                  QStringLiteral("Nach dem Neustart des Velmora XI werden die Sounds nicht mehr sortiert angezeigt"));
        ASSERT_TRUE(w->PrepareLabelMenu());
        EXPECT_FALSE(w->PM_SortPatches->isChecked());

        w->RB_Groups[size_t(custom)]->click();
        ASSERT_TRUE(w->PrepareLabelMenu());
        EXPECT_EQ(w->PM_SavePatches->text(), QStringLiteral("-"));
        EXPECT_FALSE(w->PM_SavePatches->isEnabled());
        w->RB_Groups[size_t(xg)]->click();
        ASSERT_TRUE(w->PrepareLabelMenu());
        EXPECT_TRUE(w->PM_SavePatches->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 10000));
        w->Btn_OKClick();
    }
}

}  // namespace yamahasoundwindowtest
