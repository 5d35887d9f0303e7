// The menus of the Tyros 1 to 4 chorus editors: the effect menu's top
// level, and the "User Fx" menu of the Tyros 3 and Tyros 4, where "set" is
// offered when the window finds a stored setting and after every save the
// user agreed to, also one the settings refused to keep; nothing takes the
// offer back.
#include "effects/ui/BlockEditorTestUtil.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>

using namespace vlx;
using edtest::EditorRig;

namespace {

// Settings that read what they hold and refuse every write.
class TcReadOnlySlots final : public IEffectSlotStore {
public:
    std::map<std::pair<QString, QString>, QString> Values;
    QString ReadStr(const QString& subkey, const QString& key, const QString& def) override
    {
        const auto it = Values.find({subkey, key});
        return it == Values.end() ? def : it->second;
    }
    bool WriteStr(const QString&, const QString&, const QString&) override { return false; }
};

}  // namespace

TEST(TyrosChorusMenus, SetIsOfferedAfterEverySave)
{
    enum Item { Set = 0, Save = 1 };
    const struct {
        const char* stored;   // the slot when the window is made; "" none
        bool answer;          // to the save question
        bool clearedBefore;   // the stored text is gone before the menu opens again
        bool offeredAfter;
        const char* message;  // what "set" says afterwards; "" nothing
    } cases[] = {
        {"", true, false, true, "There are no saved settings for the Chorus Fx yet."},
        {"", false, false, false, ""},
        {"53;64;64;64;2,38,64,109,0,28,64,50,72,0,40,68,10,0,0,0", false, true, true,
         "There are no saved settings for the Chorus Fx yet."},
    };
    for (const int code : {54, 62}) {
        const QString key = code == 54 ? QStringLiteral("Yamaha Tyros 3") : QStringLiteral("Yamaha Tyros 4");
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << code << " slot '" << c.stored << "' answer " << c.answer);
            TcReadOnlySlots store;
            if (*c.stored) store.Values[{key, QStringLiteral("ChorusUserData")}] = QString::fromLatin1(c.stored);
            EditorRig rig(code);
            rig.slotStore = &store;
            rig.answer = c.answer;
            BlockEditorWindow& w = rig.open(EffectBlockId::Chorus);
            ASSERT_NE(w.userMenu(), nullptr);
            const QList<QAction*> items = w.userMenu()->actions();
            EXPECT_EQ(items.at(Set)->isEnabled(), *c.stored != 0);
            w.ChooseRow(rig.row("Chorus 1"));
            items.at(Save)->trigger();
            if (c.clearedBefore) store.Values.clear();
            emit w.userMenu()->aboutToShow();
            EXPECT_EQ(items.at(Set)->isEnabled(), c.offeredAfter);
            rig.messages.clear();
            items.at(Set)->trigger();
            EXPECT_EQ(rig.messages, *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        }
    }
}

// The effect menu's top level: the disabled heading, the categories the
// model's chorus block offers, then "No Effect" right below them. No item
// carries a check mark, whatever type is shown.
TEST(TyrosChorusMenus, EffectMenuTopLevel)
{
    const QStringList tyros3{"Kategorien", "Reverb",  "Delay",        "ER/Karaoke", "Chorus",  "Flanger",
                             "Phaser",     "Pitch Change", "Rotary SP", "Tremolo",    "Spatial"};
    const struct {
        int code;
        QStringList items;
    } cases[] = {
        {9, {"Kategorien", "Chorus", "Flanger", "Phaser", "Rotary SP", "No Effect"}},
        {31, {"Kategorien", "Chorus", "Flanger", "Phaser", "No Effect"}},
        {54, tyros3 + QStringList{"No Effect"}},
        {62, tyros3 + QStringList{"No effect"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EditorRig rig(c.code);
        BlockEditorWindow& w = rig.open(EffectBlockId::Chorus);
        QStringList items;
        for (QAction* a : w.effectMenu()->actions())
            if (a->isVisible()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_EQ(items, c.items);
        for (const char* type : {"Chorus 1", "Phaser 1", "No Effect"}) {
            SCOPED_TRACE(type);
            w.ChooseRow(rig.row(type));
            for (QAction* a : w.effectMenu()->actions()) {
                EXPECT_FALSE(a->isCheckable()) << a->text().toStdString();
                if (a->menu())
                    for (QAction* item : a->menu()->actions()) EXPECT_FALSE(item->isCheckable()) << item->text().toStdString();
            }
        }
    }
}

// A press on "User Fx" opens its menu 4 pixels right of the label's left
// edge, just below the label.
TEST(TyrosChorusMenus, UserMenuOpensBelowTheLabel)
{
    for (const int code : {54, 62}) {
        SCOPED_TRACE(code);
        effecttest::MapSlotStore store;
        EditorRig rig(code);
        rig.slotStore = &store;
        BlockEditorWindow& w = rig.open(EffectBlockId::Chorus);
        w.move(100, 80);
        w.show();
        QApplication::processEvents();
        QLabel* user = w.findChild<QLabel*>(QStringLiteral("L_User"));
        ASSERT_NE(user, nullptr);
        QTest::mousePress(user, Qt::LeftButton);
        ASSERT_TRUE(w.userMenu()->isVisible());
        EXPECT_EQ(w.userMenu()->pos(), user->mapToGlobal(QPoint(4, user->height())));
        w.userMenu()->hide();
        w.hide();
    }
}
