#pragma once
// Names of sounds and drum kits as a keyboard model names them. The writers,
// the event explanations and the mixer ask through this interface; the sound
// lists of the models answer it. Until a model's lists are known the default
// provider answers "???".
#include <QString>

#include <cstdint>
#include <optional>

namespace vlx {

class Song;

// The bank selects and program a strip's name query leaves on the strip:
// the values of its events, and whether each bank select is switched on.
struct StripSoundAnswer {
    int Msb = 0, Lsb = 0, Program = 0;
    bool MsbOn = true, LsbOn = true;
};

class ISoundNameProvider {
public:
    virtual ~ISoundNameProvider() = default;
    // The sound strip `MChannel` (0..15) selects now, from its stored bank
    // select and program. May adapt the channel's values to the model when the
    // automatic sound converter is on.
    virtual QString PatchName(int soundSetCode, Song& song, int MChannel) = 0;
    // A bank select MSB/LSB (-1 none) and program named as a melodic sound.
    virtual QString ProgramChangeName(int soundSetCode, int8_t Ctrl00, int8_t Ctrl32, int8_t Patch) = 0;
    // The same named as a drum kit.
    virtual QString DrumsChangeName(int soundSetCode, int8_t Ctrl00, int8_t Ctrl32, int8_t Patch) = 0;
    // Whether the model's lists hold a sound or kit at exactly this bank
    // select MSB, LSB and program. A provider that cannot tell says no.
    virtual bool ListsBank(int soundSetCode, int Ctrl00, int Ctrl32, int Patch)
    {
        (void)soundSetCode, (void)Ctrl00, (void)Ctrl32, (void)Patch;
        return false;
    }
    // What strip `MChannel`'s name query of the model, with the automatic
    // sound converter on, would leave on the strip (its last answer, where a
    // repair is repaired in turn) if the strip stood on a program change
    // `Patch` after switched-on bank selects `Ctrl00` and `Ctrl32` as on its
    // first one. The song stays as it is. A provider that cannot tell gives nothing.
    virtual std::optional<StripSoundAnswer> AnswerAsFirstProgram(int soundSetCode, const Song& song, int MChannel,
                                                                 int Ctrl00, int Ctrl32, int Patch)
    {
        (void)soundSetCode, (void)song, (void)MChannel, (void)Ctrl00, (void)Ctrl32, (void)Patch;
        return std::nullopt;
    }
    // Whether the model's sound browser offers exactly this bank select
    // MSB, LSB and program (-1: none) as a kit in one of its kit lists (a
    // bank byte its click leaves as it is decides nothing). A provider that
    // cannot tell says no.
    virtual bool ListsKit(int soundSetCode, int Ctrl00, int Ctrl32, int Patch)
    {
        (void)soundSetCode, (void)Ctrl00, (void)Ctrl32, (void)Patch;
        return false;
    }
};

class UnknownSoundNames final : public ISoundNameProvider {
public:
    QString PatchName(int, Song&, int) override { return QStringLiteral("???"); }
    QString ProgramChangeName(int, int8_t, int8_t, int8_t) override { return QStringLiteral("???"); }
    QString DrumsChangeName(int, int8_t, int8_t, int8_t) override { return QStringLiteral("???"); }
};

}  // namespace vlx
