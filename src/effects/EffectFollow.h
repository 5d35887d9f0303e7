#pragma once
// The effect blocks of the main output's Yamaha arranger follow an exchange
// of two strips' MIDI channels: a variation or insertion block that served
// one of the two strips is assigned to that strip again (its part byte
// becomes the strip's new channel), the two strips' part EQ settings change
// places, and on the Genos and the PSR-SX900 an insertion block of a strip
// moved onto an empty channel moves into the insertion block of that channel.
#include "core/SongDocument.h"
#include "effects/EffectState.h"

#include <QByteArray>

#include <array>
#include <functional>
#include <vector>

namespace vlx {

// Sends one template's message (after F0) at once when the player plays or
// the main output is held open; false when it was not sent.
using LiveSysexFn = std::function<bool(const QByteArray& body)>;

// The part values of a block's part byte besides the channels.
constexpr uint8_t kPartOff = 127;
constexpr uint8_t kPartMic = 64;

// What an insertion window shows of a block after a move: the sixteen
// parameter values (-1 where the template is off or missing), the five
// controller depths (64 where off) and whether the block is still "Through".
struct InsertionBlockView {
    std::array<int, 16> Parameter{};
    std::array<int, 5> Depth{};   // MW, bend, CAT, AC1, AC2
    bool Thru = true;
    QString Name;
};
// The two-byte parameters are read by the model's rule (none given: the Genos's).
InsertionBlockView ViewOfInsertionBlock(const TYamahaDSPx& block, const EffectModelDesc* model = nullptr);

enum class FollowMode { BothStrips, SourceOnly };

struct FollowContext {
    SongDocument& doc;
    const EffectModelDesc& model;
    ModelEffectRecords& records;
    LiveSysexFn send;
    int Source = 0, Target = 0;                    // strips S and T
    uint8_t SourceChannel = 0, TargetChannel = 0;  // S played on SourceChannel, now on TargetChannel
};

// What the follow-up changed, for the main window's insertion buttons.
struct FollowResult {
    std::vector<int> Reassigned;   // blocks whose part was set again (variation: 0)
    struct Moved {
        int From = 0, To = 0;
        InsertionBlockView View;   // of block To
    };
    std::vector<Moved> Moves;
    bool PartEqExchanged = false;
};

// The follow-up for an arranger model of the table (FollowsParts); other
// models change nothing. Runs after both strips' channels were exchanged.
FollowResult FollowEffectAssignments(FollowContext& c, FollowMode mode);

// The two strips' part EQ, the records of the parts TargetChannel and
// SourceChannel: their templates exchange their on/off state and value
// byte; then, when live, TargetChannel's four and SourceChannel's four
// messages are sent.
// A template missing on either side leaves the pair as it is.
bool ExchangePartEQ(FollowContext& c);

// The block operations of the follow-up, each run by the block's
// controller (BlockController) as its part menu and type menu would:
// block `dsp` (0: the variation) assigned to strip `strip` (its part byte
// becomes the strip's MIDI channel), switched to part Off, set to "Through".
void AssignBlockPart(FollowContext& c, int dsp, int strip);
void SwitchBlockPartOff(FollowContext& c, int dsp);
void ResetBlockToThru(FollowContext& c, int dsp);

// Moves insertion block `i` (on SourceChannel) into block TargetChannel + 1,
// assigned to strip S. Without such a block, or when it is block `i` itself,
// block `i` stays and is assigned to strip S.
FollowResult::Moved MoveInsertionBlocks(FollowContext& c, int i);

}  // namespace vlx
