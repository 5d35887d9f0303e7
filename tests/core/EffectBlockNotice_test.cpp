// The effect notice names its block by value: the names the panel and the
// command line use, and an edit of several blocks telling each block once.
#include "core/EffectBlockRef.h"
#include "core/SongDocument.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vlx;

namespace {

TEST(EffectBlockRef, NamesAndTheirReading)
{
    struct Case {
        const char* name;
        bool known;
        EffectBlockId kind;
        int index;
    };
    const Case cases[] = {
        {"chorus", true, EffectBlockId::Chorus, 0},
        {"master-effect", true, EffectBlockId::MasterEffect, 0},
        {"insertion3", true, EffectBlockId::Insertion, 3},
        {"insertion31", true, EffectBlockId::Insertion, 31},
        {"insertion", true, EffectBlockId::Insertion, 0},
        {"master-eq", true, EffectBlockId::MasterEq, 0},
        {"multi-part", true, EffectBlockId::MultiPart, 0},
        {"vocal-harmony", true, EffectBlockId::VocalHarmony, 0},
        {"vocal-effect", true, EffectBlockId::VocalEffect, 0},
        {"sc-insertion", true, EffectBlockId::SongInsertion, 0},
        {"part-eq", true, EffectBlockId::SongPartEq, 0},
        {"insertion-1", false, {}, 0},
        {"insertion3a", false, {}, 0},
        {"Chorus", false, {}, 0},
        {"", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectBlockId kind = EffectBlockId::Reverb;
        int index = -5;
        const QString name = QString::fromLatin1(c.name);
        ASSERT_EQ(EffectBlockFromName(name, kind, index), c.known);
        if (!c.known) continue;
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(index, c.index);
        // Every block reads back as the name it gives (the bare insertion word aside).
        if (name != QLatin1String("insertion")) EXPECT_EQ((EffectBlockRef{7, kind, index}).name(), name);
    }
}

// Nested effect edits: every block named by any of them is told once, after
// the outermost edit, in the order first named; an effect edit naming no
// block tells nothing and no track, and still marks the song.
TEST(EffectBlockRef, NestedEditsTellEachBlockOnce)
{
    SongDocument doc;
    std::vector<EffectBlockRef> told;
    int trackNotices = 0;
    QObject::connect(&doc.notifier(), &SongNotifier::effectsChanged, [&](const EffectBlockRef& b) { told.push_back(b); });
    QObject::connect(&doc.notifier(), &SongNotifier::tracksChanged, [&](const QList<int>&) { ++trackNotices; });
    const EffectBlockRef ins2{62, EffectBlockId::Insertion, 2}, ins7{62, EffectBlockId::Insertion, 7},
        eq{62, EffectBlockId::MultiPart};
    {
        SongEdit outer(doc, std::vector<EffectBlockRef>{});
        { SongEdit a(doc, ins2); }
        { SongEdit b(doc, std::vector<EffectBlockRef>{ins7, ins2}); }
        {
            SongEdit c(doc, eq);
            c.noChange();
        }
        EXPECT_TRUE(told.empty());
    }
    EXPECT_EQ(told, (std::vector<EffectBlockRef>{ins2, ins7}));
    EXPECT_EQ(trackNotices, 0);
    EXPECT_TRUE(doc.SongChanged);

    told.clear();
    doc.SongChanged = false;
    { SongEdit none(doc, std::vector<EffectBlockRef>{}); }
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(trackNotices, 0);
    EXPECT_TRUE(doc.SongChanged);
}

// A strip renamed inside nested edits is told once, when the outermost edit
// ends; an edit that changed nothing tells none of its strips.
TEST(EffectBlockRef, StripRenamesAreToldOnceAfterTheOutermostEdit)
{
    SongDocument doc;
    std::vector<int> told;
    QObject::connect(&doc.notifier(), &SongNotifier::stripNameChanged, [&](int s) { told.push_back(s); });
    {
        SongEdit outer(doc, SongEdit::Values, {1});
        outer.renameStrip(0);
        {
            SongEdit a(doc, EffectBlockRef{62, EffectBlockId::Insertion, 2});
            a.renameStrip(5);
            a.renameStrip(0);
            a.renameStrip(16);
        }
        {
            SongEdit b(doc, std::vector<EffectBlockRef>{});
            b.renameStrip(3);
            b.noChange();
        }
        EXPECT_TRUE(told.empty());
    }
    EXPECT_EQ(told, (std::vector<int>{5, 0}));

    told.clear();
    {
        SongEdit none(doc, SongEdit::Values, {1});
        none.renameStrip(4);
        none.noChange();
    }
    EXPECT_TRUE(told.empty());
}

}  // namespace
