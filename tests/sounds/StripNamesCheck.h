#pragma once
// Opening each song for each set, as the program opens songs: every strip
// with a program has a name, never the "???" of a failed lookup.
#include "SoundsTestUtil.h"
#include "app/SongIO.h"
#include "support/SmftoolRun.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace soundtest {

template <typename Codes>
void expectEveryStripNamed(const Codes& codes, const QStringList& songs)
{
    ASSERT_FALSE(songs.isEmpty()) << "the openttd-openmsx package is missing";
    for (const int code : codes) {
        for (const QString& in : songs) {
            SCOPED_TRACE(in.toStdString() + " code " + std::to_string(code));
            vlx::HeadlessSong t(code);
            ASSERT_TRUE(t.open(in));
            for (int s = 0; s < 16; ++s) {
                if (t.song.MidiData[size_t(s)].Patch < 0) continue;
                EXPECT_NE(t.Loaded.StripNames[size_t(s)], "???") << "strip " << s + 1;
                // No name only where the converter moved the strip to a bank-0
                // program the set does not have (the event list names it with
                // nothing as well).
                if (t.Loaded.StripNames[size_t(s)].isEmpty())
                    EXPECT_EQ(t.Names.ProgramChangeName(code, 0, 0, t.song.MidiData[size_t(s)].Patch), QString())
                        << "strip " << s + 1;
            }
        }
    }
}

// The group heads `smftool sounds pages CODE` prints; it must end well and
// say nothing on its error stream.
inline QString pagesGroupHeads(int code)
{
    const testutil::ToolRun r = testutil::runSmftool({"sounds", "pages", QString::number(code)});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    return groupHeads(r.out);
}

}  // namespace soundtest
