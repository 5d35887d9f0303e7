// The Genos chorus and reverb editor windows: their category menus against
// lists written out by hand from the keyboard's menus, the heights of the
// layout (the menu's "No Effect" shrinks the window to its type field), the
// value labels in both number formats, and pictures for a reviewer.
#include "effects/ui/BlockEditorTestUtil.h"

#include "controls/ui/CustomTrackBar.h"
#include "effects/GenosChorusReverbTexts.h"
#include "effects/ui/EffectLookTestUtil.h"
#include "support/Artifacts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>

#include <set>

using namespace vlx;
using edtest::EditorRig;

namespace {

constexpr int kGenosCode = 87;

// One item of the type menu as the user finds it: the path of submenus,
// the caption and the row it chooses ("-" for a separator).
struct GcrItem {
    QString path;
    QString caption;
    int row;
    bool operator==(const GcrItem&) const = default;
};

std::ostream& operator<<(std::ostream& o, const GcrItem& i)
{
    return o << i.path.toStdString() << " | " << i.caption.toStdString() << " | " << i.row;
}

void gcrWalk(QMenu* m, const QString& path, std::vector<GcrItem>& out)
{
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) out.push_back({path, QStringLiteral("-"), -1});
        else if (a->menu()) gcrWalk(a->menu(), path.isEmpty() ? a->text() : path + " > " + a->text(), out);
        else out.push_back({path, QString(a->text()).replace(QLatin1String("&&"), QLatin1String("&")),
                            a->data().isValid() ? a->data().toInt() : -1});
    }
}

// "caption=row|caption=row|..." under `path`.
void gcrAdd(std::vector<GcrItem>& out, const QString& path, const QString& items)
{
    for (const QString& item : items.split(u'|')) {
        const int at = int(item.lastIndexOf(u'='));
        out.push_back({path, item.left(at), item.mid(at + 1).toInt()});
    }
}

std::vector<GcrItem> gcrChorusMenu(bool german)
{
    std::vector<GcrItem> m{{QString(), QStringLiteral("Kategorien"), -1}};
    gcrAdd(m, "Reverb", "Hall 1=0|Hall 2=1|Hall 3=2|Hall 4=3|Hall 5=4|Acoustic Room=8|Drums Room=9|Stage 1=21|Plate 1=25");
    gcrAdd(m, "Modulation",
           "Chorus 1=53|Chorus 2=54|Symphonic 1=70|Flanger 1=74|Tempo Flanger 1=81|Phaser 1=83|Tempo Phaser 1=86|"
           "E-Piano Phaser 1=88|Real Rotary Speaker=272|Dual Rotary Speaker Bright=219|Dual Rotary Speaker Warm=220|"
           "Rotary Speaker 1=223|Tremolo 1=237|E-Piano Tremolo=240|Tempo Tremolo=244|Auto Pan 1=245|Tempo Auto Pan 1=249");
    gcrAdd(m, "Legacy > Reverb",
           "Hall M=5|Hall L=6|Atmosphere Hall=7|Percussion Room=10|Room 1=11|Room 2=12|Room 3=13|Room 4=14|Room 5=15|"
           "Room 6=16|Room 7=17|Room S=18|Room M=19|Room L=20|Stage 2=22|Stage 3=23|Stage 4=24|Plate 2=26|Plate 3=27|"
           "GM Plate=28");
    gcrAdd(m, "Legacy > ER/Karaoke", "Karaoke 1=46|Karaoke 2=47|Karaoke 3=48|Early Reflexion 1=49|Early Reflexion 2=50");
    gcrAdd(m, "Legacy > Chorus",
           "Chorus 3=55|Chorus 4=56|Chorus 5=57|Chorus 6=58|Chorus 7=59|Chorus 8=60|Chorus Fast=61|Chorus Lite=62|"
           "GM Chorus 1=63|GM Chorus 2=64|GM Chorus 3=65|GM Chorus 4=66|Feedback Chorus=67|Celeste 1=68|Celeste 2=69|"
           "Symphonic 2=71|Ensemble Detune 1=72|Ensemble Detune 2=73");
    gcrAdd(m, "Legacy > Flanger", "Flanger 2=75|Flanger 3=76|Flanger 4=77|Flanger 5=78|GM Flanger=79");
    gcrAdd(m, "Legacy > Phaser", "Phaser 2=84|Phaser 3=85|Tempo Phaser 2=87|E-Piano Phaser 2=89|E-Piano Phaser 3=90");
    gcrAdd(m, "Legacy > Rotary Speaker",
           "Dual Rotor Speaker 1=221|Dual Rotor Speaker 2=222|Rotary Speaker 2=224|Rotary Speaker 3=225|"
           "Rotary Speaker 4=226|Rotary Speaker 5=227|Rotary Speaker 6=228|Rotary Speaker 7=229|2way Rotary Speaker=230");
    gcrAdd(m, "Legacy > Tremolo", "Tremolo 2=238|Tremolo 3=239|Guitar Tremolo 1=241|Guitar Tremolo 2=242|Vibraphone Rotor=243");
    gcrAdd(m, "Legacy > Spatial", "Auto Pan 2=246|Auto Pan 3=247|E-Piano Auto Pan=248|Tempo Auto Pan 2=250");
    gcrAdd(m, "Legacy > Pitch Change", "Pitch Change 1=156|Pitch Change 2=157|Pitch Change 3=158");
    gcrAdd(m, "Delay", "Tempo Delay 1=39|Tempo Delay 2=40|Tempo Echo=41|Tempo Cross 1=42|Tempo Cross 2=43|Tempo Cross 3=44|"
                       "Tempo Cross 4=45");
    m.push_back({QString(), QStringLiteral("-"), -1});
    m.push_back({QString(), german ? QStringLiteral("No Effect") : QStringLiteral("No effect"), 274});
    return m;
}

std::vector<GcrItem> gcrReverbMenu(bool german)
{
    std::vector<GcrItem> m{{QString(), QStringLiteral("Kategorien"), -1}};
    gcrAdd(m, "Reverb",
           "Real Large Hall +=291|Real Medium Hall +=292|Real Small Hall +=293|Real Large Hall=283|Real Medium Hall=284|"
           "Real Bright Hall=285|Basic Hall=272|Light Hall=273|Ballad Hall=274|Piano Hall=275|Hall 1=0|Hall 2=1|Hall 3=2|"
           "Hall 4=3|Hall 5=4|Vocal Hall 1=281|Vocal Hall 2=282|Real Room +=294|Real Room=286|Real Power Room=287|"
           "Acoustic Room=8|Drums Room=9|Stage=21|Real Large Plate +=295|Real Medium Plate +=296|Real Large Plate=288|"
           "Real Medium Plate=289|Real Rattle Plate=290|Large Plate +=297|Plate=25");
    gcrAdd(m, "Legacy",
           "Hall M=5|Hall L=6|Atmosphere Hall=7|Large Hall=276|Medium Hall=277|Percussion Room=10|Room 1=11|Room 2=12|"
           "Room 3=13|Room 4=14|Room 5=15|Room 6=16|Room 7=17|Room S=18|Room M=19|Room L=20|Warm Room=278|White Room=32|"
           "Woody Room=279|Stage 2=22|Stage 3=23|Stage 4=24|Plate 2=26|Plate 3=27|GM Plate=28|Rich Plate=280|Tunnel=29|"
           "Canyon=30|Basement=31");
    // The menu sets its top-level items apart from the categories.
    m.push_back({QString(), QStringLiteral("-"), -1});
    m.push_back({QString(), german ? QStringLiteral("No Effect") : QStringLiteral("No effect"), 299});
    return m;
}

QMenu* gcrSubmenu(QMenu* menu, const QString& title)
{
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == title) return a->menu();
    return nullptr;
}

QAction* gcrLastItem(QMenu* m) { return m->actions().isEmpty() ? nullptr : m->actions().last(); }

// Sets the number format of the controllers a test makes, and restores it.
struct GcrLocale {
    QLocale before;
    explicit GcrLocale(bool german) { QLocale::setDefault(german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c()); }
    ~GcrLocale() { QLocale::setDefault(before); }
};

}  // namespace

// Each usable row exactly once, with the keyboard's caption, in the
// keyboard's order; "Kategorien" first and disabled, "No Effect" last; no
// row the block cannot use; every row found again by the type lookup.
TEST(GenosChorusReverbWindow, MenusAsTheKeyboardHasThem)
{
    for (const bool german : {true, false}) {
        for (const EffectBlockId block : {EffectBlockId::Chorus, EffectBlockId::Reverb}) {
            SCOPED_TRACE(testing::Message() << EffectBlockName(block).toStdString() << " german " << german);
            EditorRig rig(kGenosCode, QString(), german);
            BlockEditorWindow& w = rig.open(block, 0, false, german);
            std::vector<GcrItem> items;
            gcrWalk(w.effectMenu(), QString(), items);
            const std::vector<GcrItem> want = block == EffectBlockId::Chorus ? gcrChorusMenu(german) : gcrReverbMenu(german);
            EXPECT_EQ(items, want);
            EXPECT_FALSE(w.effectMenu()->actions().first()->isEnabled());

            const EffectCatalogueView* v = w.controller().view();
            std::multiset<int> rows;
            for (const GcrItem& i : items)
                if (i.row >= 0) rows.insert(i.row);
            std::multiset<int> usable;
            for (int r = 0; r < v->rowCount(); ++r)
                if (v->Rows[size_t(r)].Usable) usable.insert(r);
            EXPECT_EQ(rows, usable);
            for (const int r : rows) EXPECT_EQ(v->GetFxIndex(v->GetFxMSB(r), v->GetFxLSB(r)), r) << r;
            EXPECT_EQ(rows.size(), block == EffectBlockId::Chorus ? 108u : 60u);
        }
    }
}

// The type menus carry no check marks: neither a category nor an item is
// marked for the type shown, a legacy one or "No Effect" included.
TEST(GenosChorusReverbWindow, MenusMarkNothing)
{
    const struct {
        EffectBlockId block;
        std::vector<int> rows;
    } cases[] = {{EffectBlockId::Chorus, {0, 5, 53, 274}}, {EffectBlockId::Reverb, {283, 5, 0, 299}}};
    for (const auto& c : cases) {
        EditorRig rig(kGenosCode);
        BlockEditorWindow& w = rig.open(c.block);
        for (const int row : c.rows) {
            SCOPED_TRACE(testing::Message() << EffectBlockName(c.block).toStdString() << " row " << row);
            w.ChooseRow(row);
            std::vector<QMenu*> menus{w.effectMenu()};
            for (size_t i = 0; i < menus.size(); ++i)
                for (QAction* a : menus[i]->actions()) {
                    EXPECT_FALSE(a->isCheckable() || a->isChecked()) << a->text().toStdString();
                    if (a->menu()) menus.push_back(a->menu());
                }
        }
    }
}

// The middle panel is 23 pixels a parameter row plus 113 (chorus) or 90
// (reverb); "No Effect" reached by a slot or a type step is laid out as a type
// without rows; the menu's "No Effect" leaves the type field alone (middle 24,
// client 96) until the next type is shown, and writes 00 00 switched on, which
// the saved song keeps.
TEST(GenosChorusReverbWindow, HeightsAndTheMenusNoEffect)
{
    struct Case {
        EffectBlockId block;
        int row;
        int rows;
        int client;
    };
    const Case cases[] = {{EffectBlockId::Chorus, 0, 10, 415},  {EffectBlockId::Chorus, 272, 14, 507},
                          {EffectBlockId::Chorus, 274, 0, 185}, {EffectBlockId::Reverb, 0, 10, 392},
                          {EffectBlockId::Reverb, 29, 14, 484}, {EffectBlockId::Reverb, 272, 6, 300},
                          {EffectBlockId::Reverb, 283, 8, 346}, {EffectBlockId::Reverb, 299, 0, 162}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EffectBlockName(c.block).toStdString() << " row " << c.row);
        EditorRig rig(kGenosCode);
        BlockEditorWindow& w = rig.open(c.block);
        // Another way than the menu: the type as a slot or a type step sets it.
        w.controller().SetDSP(c.row);
        EXPECT_EQ(w.controller().shownRows(), c.rows);
        EXPECT_EQ(w.height(), c.client);
        EXPECT_EQ(w.middlePanel()->height(), c.client - 72);
        EXPECT_FALSE(w.controller().control(10).Shown);
    }

    for (const EffectBlockId block : {EffectBlockId::Chorus, EffectBlockId::Reverb}) {
        SCOPED_TRACE(EffectBlockName(block).toStdString());
        const bool chorus = block == EffectBlockId::Chorus;
        EditorRig rig(kGenosCode);
        BlockEditorWindow& w = rig.open(block);
        w.ChooseRow(chorus ? 53 : 283);
        w.slider(BlockController::kPan)->setValue(20);
        w.slider(BlockController::kReturn)->setValue(90);
        QAction* noEffect = gcrLastItem(w.effectMenu());
        ASSERT_NE(noEffect, nullptr);
        noEffect->trigger();
        EXPECT_EQ(w.middlePanel()->height(), 24);
        EXPECT_EQ(w.height(), 96);
        EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("No Effect"));
        EXPECT_FALSE(w.slider(BlockController::kPan)->isVisibleTo(&w));
        const PtrMidiEvent type = chorus ? rig.rec().Chorus.FxType : rig.rec().Reverb.FxType;
        EXPECT_EQ(type->Meta, testutil::hexText(chorus ? "43104C0201200000F7" : "43104C0201000000F7"));
        EXPECT_EQ(type->DLength, 9);
        EXPECT_EQ(w.controller().button(), (BlockButtonState{true, QStringLiteral("No Effect")}));
        for (int n = BlockController::kPan; n <= (chorus ? BlockController::kSend : BlockController::kReturn); ++n)
            EXPECT_EQ(w.controller().control(n).Value, 64) << n;
        // A change that shows no type keeps the shape; the next type ends it.
        w.controller().SetValue(BlockController::kPan, 30);
        EXPECT_EQ(w.height(), 96);

        // Saved and opened again: the song plays "No Effect".
        const QString saved = rig.dir.filePath("saved.mid");
        ASSERT_TRUE(rig.h.save(1, saved).ok());
        HeadlessSong again(kGenosCode);
        ASSERT_TRUE(again.open(saved));
        BlockController& loaded = again.EffectRecords.of(rig.d->Row->Id).blockController(again.doc, *rig.d, block, 0);
        loaded.LoadFromTrack();
        EXPECT_EQ(loaded.rowName(), QStringLiteral("No Effect"));
        EXPECT_TRUE(loaded.button().On);

        w.ChooseRow(0);
        EXPECT_EQ(w.height(), 50 + 23 * 10 + (chorus ? 113 : 90) + 22);
        EXPECT_TRUE(w.slider(BlockController::kPan)->isVisibleTo(&w));
        // The menu's "No Effect" again, then a reload of the song: laid out as a type.
        noEffect->trigger();
        EXPECT_EQ(w.height(), 96);
        w.BlockChanged();
        EXPECT_EQ(w.height(), chorus ? 185 : 162);
    }
}

// The type field's caption stands at x 25, 115 wide, left of the type field,
// with "User Fx" at x 325 on its right, in the chorus and the reverb editor.
TEST(GenosChorusReverbWindow, TypeCaptionBesideTheTypeField)
{
    for (const EffectBlockId block : {EffectBlockId::Chorus, EffectBlockId::Reverb}) {
        SCOPED_TRACE(EffectBlockName(block).toStdString());
        effecttest::MapSlotStore store;
        EditorRig rig(kGenosCode);
        rig.slotStore = &store;
        BlockEditorWindow& w = rig.open(block);
        const struct {
            const char* name;
            int x, y, width;
        } places[] = {{"L_DSPType", 25, 2, 115}, {"L_User", 325, 2, 65}};
        for (const auto& p : places) {
            SCOPED_TRACE(p.name);
            const QLabel* l = w.findChild<QLabel*>(QLatin1String(p.name));
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->x(), p.x);
            EXPECT_EQ(l->y(), p.y);
            EXPECT_EQ(l->width(), p.width);
        }
        EXPECT_EQ(w.typeLabel()->parentWidget()->geometry(), QRect(148, 0, 166, 23));
    }
}

// The value labels for the hand-written cases, in both number formats.
TEST(GenosChorusReverbWindow, ValueLabelsInBothNumberFormats)
{
    for (const bool german : {false, true}) {
        for (const char* block : {"chorus", "reverb"}) {
            SCOPED_TRACE(testing::Message() << block << " german " << german);
            GcrLocale locale(german);
            EditorRig rig(kGenosCode);
            BlockEditorWindow& w =
                rig.open(QLatin1String(block) == QLatin1String("chorus") ? EffectBlockId::Chorus : EffectBlockId::Reverb);
            for (const gcrtext::Case& c : gcrtext::cases()) {
                if (QLatin1String(c.block) != QLatin1String(block)) continue;
                SCOPED_TRACE(testing::Message() << "row " << c.row << " control " << c.control << " value " << c.value);
                if (w.controller().row() != c.row) w.ChooseRow(c.row);
                ASSERT_TRUE(w.slider(c.control)->isVisibleTo(&w));
                w.slider(c.control)->setValue(c.value);
                ASSERT_EQ(w.controller().control(c.control).Value, c.value);
                EXPECT_EQ(w.valueLabel(c.control)->text(), QString::fromUtf8(german && c.de ? c.de : c.en));
            }
        }
    }
}

// Pictures: the chorus with "Hall 1" and its menu's "Legacy" open, the
// chorus after the menu's "No Effect", the reverb with "Real Large Hall";
// German and English, with the user-slot label.
TEST(GenosChorusReverbWindow, Pictures)
{
    for (const bool german : {true, false}) {
        const QString lang = german ? QStringLiteral("de") : QStringLiteral("en");
        effecttest::MapSlotStore store;
        {
            EditorRig rig(kGenosCode, QString(), german);
            rig.slotStore = &store;
            BlockEditorWindow& w = rig.open(EffectBlockId::Chorus, 0, false, german);
            w.ChooseRow(0);
            w.show();
            QApplication::processEvents();
            effecttest::checkLabelsFit(w, [](const QLabel* l) {
                return l->property("blockRow").toInt() > 0 && !l->property("blockValue").toBool();
            });
            EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("L_DSPType"))->text(),
                      german ? QStringLiteral("Effekt Typ") : QStringLiteral("Effect type"));
            QStringList user;
            for (QAction* a : w.userMenu()->actions()) user << a->text();
            const QStringList wantUser = german ? QStringList{"User Fx setzen", "User Fx speichern", "User Fx zurücksetzen"}
                                                : QStringList{"set User Fx", "save User Fx", "reset User Fx"};
            EXPECT_EQ(user, wantUser);
            QMenu* top = w.effectMenu();
            top->popup(w.mapToGlobal(QPoint(w.width(), 0)));
            QMenu* legacy = gcrSubmenu(top, QStringLiteral("Legacy"));
            ASSERT_NE(legacy, nullptr);
            EXPECT_FALSE(legacy->menuAction()->isChecked());
            EXPECT_FALSE(gcrSubmenu(top, QStringLiteral("Reverb"))->menuAction()->isChecked());
            legacy->popup(top->mapToGlobal(QPoint(top->width(), 0)));
            QApplication::processEvents();
            const int width = w.width() + top->width() + legacy->width() + 16;
            QImage img(width, std::max({w.height(), top->height(), legacy->height()}), QImage::Format_ARGB32);
            img.fill(Qt::white);
            {
                QPainter p(&img);
                p.drawPixmap(0, 0, w.grab());
                p.drawPixmap(w.width() + 8, 0, top->grab());
                p.drawPixmap(w.width() + top->width() + 16, 0, legacy->grab());
            }
            EXPECT_TRUE(img.save(testutil::artifactsDir() + "/genos_chorus_hall1_legacy_" + lang + ".png"));
            legacy->hide();
            top->hide();

            gcrLastItem(top)->trigger();
            QApplication::processEvents();
            EXPECT_EQ(w.height(), 96);
            EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + "/genos_chorus_no_effect_" + lang + ".png"));
        }
        {
            EditorRig rig(kGenosCode, QString(), german);
            rig.slotStore = &store;
            BlockEditorWindow& w = rig.open(EffectBlockId::Reverb, 0, false, german);
            w.ChooseRow(283);
            w.show();
            QApplication::processEvents();
            effecttest::checkLabelsFit(w, [](const QLabel* l) {
                return l->property("blockRow").toInt() > 0 && !l->property("blockValue").toBool();
            });
            EXPECT_EQ(w.typeLabel()->text(), QStringLiteral("Real Large Hall"));
            EXPECT_TRUE(w.grab().save(testutil::artifactsDir() + "/genos_reverb_real_large_hall_" + lang + ".png"));
        }
    }
}
