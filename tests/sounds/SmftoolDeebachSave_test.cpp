// The Deebach Max II's "Voices speichern" writes the presets the browser
// holds: a user list it read stays the user's.
#include "SoundsTestUtil.h"

#include "sounds/SoundSet.h"
#include "sounds/SoundSetDesc.h"
#include "support/SmftoolRun.h"

int smftoolSounds(const QStringList& args);

TEST(SmftoolDeebachSave, SaveWritesTheLoadedPresetsNotTheShippedOnes)
{
    const soundtest::ScratchDirs files;
    const QString path = files.path("_Deebach_MaxII.txt");
    // Two presets of the user's own, out of sorted order, one category left blank.
    const QByteArray user = "Strings\tMy Strings\t0\t2\t49\r\nPiano\tMy Piano\t0\t1\t1\r\n\tMy Piano 2\t0\t1\t2\r\n";
    soundtest::writeFile(path, user);
    QStringList messages;
    auto before = vlx::SoundSet::create(*vlx::soundSetDesc(102), soundtest::sourceData(), files.dir.path() + "/", true,
                                        messages);
    ASSERT_TRUE(before->FromUserFile);
    ASSERT_EQ(smftoolSounds({"save-list", "102", "--overwrite"}), 0);
    EXPECT_EQ(testutil::readFileBytes(path), user);
    // Read back, the browser holds what it held before the save.
    auto after = vlx::SoundSet::create(*vlx::soundSetDesc(102), soundtest::sourceData(), files.dir.path() + "/", true,
                                       messages);
    EXPECT_EQ(after->Sounds, before->Sounds);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    // Without a user file the shipped presets are what the browser holds.
    QFile::remove(path);
    ASSERT_EQ(smftoolSounds({"save-list", "102"}), 0);
    QFile shipped(soundtest::sourceData() + "/sounds/DeebachMaxII/PresetSounds.txt");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(testutil::readFileBytes(path), shipped.readAll());
}
