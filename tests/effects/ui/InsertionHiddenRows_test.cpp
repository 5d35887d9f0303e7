// The PSR-SX900 and Genos insertion editors on two types the catalogue
// holds without a parameter list: the rows the type does not use are not
// shown, Up and Down pass over them, and Left and Right on one of them
// edit nothing; the messages compared with ones written out here by hand.
#include "effects/ui/BlockEditorTestUtil.h"

#include "controls/ui/CustomTrackBar.h"
#include "support/WindowTestUtil.h"

#include <QLabel>

#include <algorithm>
#include <vector>

using namespace vlx;
using edtest::EditorRig;
using testutil::hexText;

TEST(InsertionHiddenRows, KeysPassOverTheRowsATypeDoesNotUse)
{
    const struct {
        int code;
        int dsp;
        const char* type;
        bool depths;
        std::vector<int> rows;   // the rows shown, parameters and then depths, in key order
        const char* firstRight;  // what Right on the first row sends, after F0
        int hidden;              // a row the type does not use
        const char* artifact;
    } cases[] = {
        // PSR-SX900 "Boutique DC Dirty": no row 1, no dry/wet row 10.
        {97, 1, "Boutique DC Dirty", false, {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}, "43104C03000341F7", 1,
         "psrsx900_insertion_boutique_dc_dirty"},
        // Genos "Presence Bass Keeper": rows 1 to 3, then the depth rows.
        {87, 3, "Presence Bass Keeper", true, {1, 2, 3, 21, 22, 23, 24, 25}, "43104C03020241F7", 12,
         "genos_insertion_presence_bass_keeper"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.type);
        EditorRig rig(k.code);
        BlockEditorWindow& w = rig.open(EffectBlockId::Insertion, k.dsp, k.depths);
        w.show();
        w.ChooseRow(rig.row(k.type));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        for (int n = 1; n <= 16; ++n) {
            const bool shown = std::find(k.rows.begin(), k.rows.end(), n) != k.rows.end();
            EXPECT_EQ(w.slider(n)->isVisible(), shown) << n;
            EXPECT_EQ(w.nameLabel(n)->isVisible(), shown) << n;
            EXPECT_EQ(w.valueLabel(n)->isVisible(), shown) << n;
        }
        EXPECT_TRUE(w.grab().save(windowtest::artifact(QString::fromLatin1(k.artifact))));

        // The type's first row is the active one; Right steps it.
        EXPECT_EQ(w.controller().ActiveParameter, k.rows.front());
        rig.out.Sent.clear();
        rig.key(Qt::Key_Right);
        ASSERT_EQ(rig.out.Sent.size(), 1u);
        EXPECT_EQ(rig.out.Sent[0], hexText(k.firstRight));
        rig.key(Qt::Key_Left);

        // Down and then Up visit the shown rows only, and stop at either end.
        std::vector<int> down{w.controller().ActiveParameter};
        for (size_t i = 0; i < k.rows.size() + 2; ++i) {
            rig.key(Qt::Key_Down);
            if (down.back() != w.controller().ActiveParameter) down.push_back(w.controller().ActiveParameter);
        }
        EXPECT_EQ(down, k.rows);
        std::vector<int> up{w.controller().ActiveParameter};
        for (size_t i = 0; i < k.rows.size() + 2; ++i) {
            rig.key(Qt::Key_Up);
            if (up.back() != w.controller().ActiveParameter) up.push_back(w.controller().ActiveParameter);
        }
        EXPECT_EQ(up, std::vector<int>(k.rows.rbegin(), k.rows.rend()));

        // A press on a hidden row's name does not make it active; a hidden
        // row made active from outside moves nothing with Left and Right.
        w.NameLabelPressed(k.hidden);
        EXPECT_EQ(w.controller().ActiveParameter, k.rows.front());
        w.controller().ActiveParameter = k.hidden;
        rig.out.Sent.clear();
        rig.h.doc.SongChanged = false;
        const PtrMidiEvent e = rig.rec().DSP[size_t(k.dsp)].Parameter[size_t(k.hidden - 1)];
        const QByteArray before = e->Meta;
        rig.key(Qt::Key_Right);
        rig.key(Qt::Key_Left);
        rig.key(Qt::Key_Left);
        EXPECT_TRUE(rig.out.Sent.empty());
        EXPECT_FALSE(rig.h.doc.SongChanged);
        EXPECT_EQ(e->Meta, before);
        EXPECT_EQ(e->DLength, 0);
        // Down leads on to the next shown row.
        rig.key(Qt::Key_Down);
        const auto next = std::find_if(k.rows.begin(), k.rows.end(), [&](int n) { return n > k.hidden; });
        EXPECT_EQ(w.controller().ActiveParameter, next == k.rows.end() ? k.hidden : *next);
    }
}
