#pragma once
// The song events that the effect editors, the drum tools and the delay
// sliders work on, as the System Exclusive pass found or created them. Every
// pointer names an event of the loaded song or is null; the whole record is
// rebuilt by every run of the pass, so nothing here outlives its song.
#include "core/MidiEvent.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vlx {

// State of one of the main window's two GS delay sliders.
struct SysexSliderState {
    int32_t Min = 0;
    int32_t Max = 127;
    int32_t Value = 0;
    int32_t Tag = 0;
    bool Enabled = false;
    QString Label;

    // The slider clamps a value set by code to its range.
    void apply(int32_t v) { Value = v < Min ? Min : (v > Max ? Max : v); }
};

// The fields of one Sound Canvas insertion-effect message, for tables.
enum class ScInsFxField : uint8_t {
    // RolandInsFxParameter01 .. RolandInsFxParameter20 are 0 .. 19
    SendReverb = 20,
    SendChorus = 21,
    SendDelay = 22,
};

struct SysexBindings {
    // Per-part rhythm messages of the GS-type, Limex and Ketron SD1000 inserts.
    std::array<PtrMidiEvent, 16> RolandDrumSysexArray{};
    std::array<PtrMidiEvent, 16> MBMusicDrumSysexArray{};
    std::array<PtrMidiEvent, 16> MP11DrumsSysexArray{};
    std::array<PtrMidiEvent, 16> LimexDrumsSysexArray{};
    std::array<PtrMidiEvent, 16> KetronDrumsSysexArray{};

    // GS delay time and feedback messages and the sliders that show them.
    PtrMidiEvent RolandDelayTimeSysexEvent = nullptr;
    PtrMidiEvent RolandDelayFeedbackSysexEvent = nullptr;
    int32_t RolandDelaySysexTrack = -1;
    SysexSliderState DelayTimeSlider{70, 115, 70, 0, false, {}};
    SysexSliderState DelayFeedbackSlider{64, 127, 70, 0, false, {}};

    // Sound Canvas insertion effect.
    PtrMidiEvent RolandInsFxOnSysex = nullptr;
    int32_t RolandInsFxOnBlock = -1;
    int32_t RolandInsFxOnTrack = -1;
    PtrMidiEvent RolandInsFxTypeSysex = nullptr;
    std::array<PtrMidiEvent, 20> RolandInsFxParameter{};  // [n - 1] is RolandInsFxParameterNN
    PtrMidiEvent RolandInsFxSendReverb = nullptr;
    PtrMidiEvent RolandInsFxSendChorus = nullptr;
    PtrMidiEvent RolandInsFxSendDelay = nullptr;
    PtrMidiEvent RolandInsFxSendEqOn = nullptr;
    bool RolandInsFxAutoWah = false;
    bool RolandInsFxDistorsion = false;
    bool RolandInsFxOverdrive = false;
    bool RolandInsFxRotary = false;
    bool RolandInsFxStereoEQ = false;
    bool RolandInsFxUnsupported = false;
    // What the main window shows of it: the Edit-menu item "Roland Insert FX",
    // whether an open insertion-effect window is to be hidden, and the
    // window's selections as the pass left them.
    bool RolandInsertFxMenuVisible = false;
    bool HideRolandScInsertWindow = false;
    int32_t ScEffectTypeIndex = -1;  // "Auto-Wah", "Distorsion", "Overdrive", "Rotary", "Stereo EQ"
    int32_t ScChannelIndex = -1;     // part 1..16 as 0..15
    bool ScEffectOn = false;
    bool ScSwitchOn = false;

    // Integra-7 part EQ and output assign (per part: high freq, high gain,
    // low freq, low gain, mid freq, mid gain, mid Q, EQ switch, output assign).
    std::array<std::array<PtrMidiEvent, 9>, 16> RolandIntegra7PartEQ{};
    PtrMidiEvent RolandIntegra7ChorusEvent = nullptr;
    PtrMidiEvent RolandIntegra7ReverbEvent = nullptr;

    std::array<PtrMidiEvent, 16> KorgPaXXXPartEQ{};
    std::array<PtrMidiEvent, 16> TyrosOrganFluteSysexs{};

    // Motif insertion switches.
    PtrMidiEvent MotifSysex = nullptr;
    std::array<bool, 16> MotifInsertsArray{};

    // The last message an editor handler built while the player was stopped;
    // the player sends it at the next start.
    QByteArray RealtimeSysex;
    // The pass changed the song in a way that counts as an edit (the song's
    // unsaved-changes flag is to be set).
    bool SongChanged = false;
    // The resets the pass made present, for a placement of the channels'
    // start-up set-up after it (PlaceStartSetUp): the messages of the song's
    // resets (bytes after F0) and the reset tick of the effect track an
    // import built (-1: none).
    std::vector<QByteArray> StartResetMessages;
    int32_t StartEffectReset = -1;

    // Back to the state before any song: every pointer null.
    void Reset() { *this = SysexBindings{}; }

    // Calls `fn` on every event pointer of the record.
    void forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn);
    // The parts' own EQ messages the pass linked, one set per song: the Korg
    // Pa part EQ and the Integra-7 part EQ with each part's output assign.
    // A copy of a track must not carry them: a second message of a part
    // would follow the linked one at the same tick and be linked in its
    // place at the next open.
    std::vector<PtrMidiEvent> partEqLinks() const;

    PtrMidiEvent& scField(ScInsFxField f);
};

// Fill colours of the sound window's Motif insertion-switch boxes.
constexpr uint32_t kMotifInsertOnColour = 0xFFC7D8D2;
constexpr uint32_t kMotifInsertOffColour = 0xFF574C45;

}  // namespace vlx
