// The kit a drum part's menu entries name: what its editor read while that
// reading is current for the part's strip, else the kit read as the editor
// reads it, from the strip's bank select and program.
#include "editors/drums/DrumNames.h"
#include "sounds/SoundNameProvider.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vlx;

TEST(DrumPartKitName, AnEditorsReadingCountsOnlyWhileCurrent)
{
    qputenv("VELMORA_SHARE_DIR", QByteArray(VELMORA_SOURCE_DIR "/data"));
    SoundNameProvider names;
    struct Model {
        int code;
        const char* kit;  // bank 120/0, program 33 as the drum editor names it
    };
    for (const Model m : {Model{82, "Jazz Kit GM"}, Model{87, "Jazz Set GM2"}}) {
        SCOPED_TRACE(m.code);
        ASSERT_TRUE(names.createSoundSet(m.code));
        Song song;
        TMidiChannelData& d = song.MidiData[0];
        d.CtrlArray[0].CtrlValue = 120;
        d.CtrlArray[32].CtrlValue = 0;
        d.Patch = 32;
        const QString kit = QString::fromLatin1(m.kit);
        struct Case {
            const char* what;
            int strip;
            std::optional<DrumEditorReading> editor;
            QString want;
        };
        const Case cases[] = {
            {"no editor window", 0, std::nullopt, kit},
            {"a current reading of the strip", 0, DrumEditorReading{0, "Audition Kit", false}, "Audition Kit"},
            {"a stale reading of the strip", 0, DrumEditorReading{0, "Unknown drum set", true}, kit},
            {"a reading of another channel", 0, DrumEditorReading{9, "Audition Kit", false}, kit},
            {"an editor that read no kit", 0, DrumEditorReading{0, QString(), false}, kit},
            {"a part without a strip", 16, DrumEditorReading{16, "Audition Kit", false}, QString()},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(DrumPartKitName(song, c.strip, m.code, names, {}, c.editor ? &*c.editor : nullptr), c.want);
        }
        // Naming the kit for a menu leaves the drum notes' names alone.
        for (const TDrumsRec& r : d.DrumArray) ASSERT_TRUE(r.Name.isEmpty());
    }
    qunsetenv("VELMORA_SHARE_DIR");
}
