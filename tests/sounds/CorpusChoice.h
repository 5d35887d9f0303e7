#pragma once
// A choice by `smftool sounds choose` on a corpus song as the program saves
// it: only the chosen strip's sound events change, and --cancel gives the
// file back byte for byte.
#include "SoundsTestUtil.h"

#include "app/SongIO.h"
#include "support/SmftoolRun.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <array>

int smftoolSounds(const QStringList& args);

namespace soundtest {

struct CorpusChoice {
    int Strip = -1;                 // -1: the song has no strip of that kind
    std::array<int, 3> Got{};       // MSB, LSB and program, read back without the converter
    std::array<bool, 3> Present{};  // which of them the song has events for
};

// The first active strip with a program (strip 10 for `drums`, else another;
// with `needBanks` one with both bank select events) chosen with `args`,
// files in `dir`.
inline void chooseOnCorpusSong(int code, const QString& in, bool drums, bool needBanks, const QStringList& args,
                               const QString& dir, CorpusChoice& c)
{
    const QString base = dir + "/base.mid", out = dir + "/out.mid";
    vlx::HeadlessSong plain(code);
    ASSERT_TRUE(plain.open(in));
    ASSERT_EQ(plain.save(1, base).status, vlx::SaveResult::Saved);
    const vlx::Song song = readSongFile(base);
    int strip = -1;
    for (int s = 0; s < 16 && strip < 0; ++s) {
        const auto& d = plain.song.MidiData[size_t(s)];
        const bool banks = d.CtrlArray[0].CtrlEvent && d.CtrlArray[32].CtrlEvent;
        if (d.Active && d.Patch >= 0 && (banks || !needBanks) && (drums ? s == 9 : s != 9)) strip = s;
    }
    if (strip < 0) return;
    const QStringList common{"choose", base, out, "--model", QString::number(code), "--strip",
                             QString::number(strip + 1), "--auto-prog", "off"};
    ASSERT_EQ(smftoolSounds(common + args), 0);
    const vlx::Song after = readSongFile(out);
    EXPECT_EQ(eventsBesideSound(after, strip), eventsBesideSound(song, strip));
    // Read back without the converter; a bank select the song lacks stays missing.
    vlx::SettingsValues plainSettings;
    plainSettings.AutoProgChange = false;
    vlx::HeadlessSong check(code, plainSettings);
    ASSERT_TRUE(check.open(out));
    const auto& d = check.song.MidiData[size_t(strip)];
    const auto& had = plain.song.MidiData[size_t(strip)];
    c.Got = {int(d.CtrlArray[0].CtrlValue), int(d.CtrlArray[32].CtrlValue), int(d.Patch)};
    c.Present = {had.CtrlArray[0].CtrlEvent != nullptr, had.CtrlArray[32].CtrlEvent != nullptr, true};
    // Cancel gives the song back byte for byte.
    ASSERT_EQ(smftoolSounds(common + args + QStringList{"--cancel"}), 0);
    EXPECT_EQ(testutil::readFileBytes(out), testutil::readFileBytes(base));
    c.Strip = strip;
}

}  // namespace soundtest
