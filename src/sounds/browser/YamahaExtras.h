#pragma once
// What the Yamaha arranger browsers (PSR-S900 to SX900, Tyros 2 to 5,
// Genos) add to the multi-bank browser: the group radios with their
// category carry, voice and kit clicks with the Organ Flutes and effect
// steps, the with-effects box, the New Voice caption, the single preview
// note, and the spaced live sends of a click leaving in order through one
// queue. One part for all ten rows; what a model has is decided by its code
// and its row data, never by a class of its own. The effect steps and the
// restore are filled in from outside through hooks; this part only calls
// them and keeps the state they read and write.
#include "core/SendQueue.h"
#include "effects/IStripEffects.h"
#include "sounds/YamahaVoiceData.h"
#include "sounds/browser/BrowserFrame.h"
#include "sounds/browser/StripSnapshot.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace vlx {

class GroupedBrowser;
class GroupedSet;

// The live sends of a browser, one after the other (gaps on the browser's
// `After` timer).
using YamahaSendQueue = SendQueue;

// The browser's output with its channel messages going through the queue,
// so that what the frame sends (bank select, program, preview notes) keeps
// its place among the spaced sends of the steps.
class QueuedBrowserOutput final : public IBrowserOutput {
public:
    QueuedBrowserOutput(IBrowserOutput& out, YamahaSendQueue& queue) : m_out(out), m_queue(queue) {}
    bool CanSendNow(int strip, bool vstAtOnce) override { return m_out.CanSendNow(strip, vstAtOnce); }
    void Send(int strip, uint8_t status, uint8_t d1, uint8_t d2) override;
    void AfterSent(std::function<void()> fn) override { m_queue.Send(std::move(fn)); }
    void KeepController(int strip, int controller, int value) override { m_out.KeepController(strip, controller, value); }
    void KeepProgram(int strip, int program) override { m_out.KeepProgram(strip, program); }
    int StripChannel(int strip) const override { return m_out.StripChannel(strip); }
    int StripRoute(int strip) const override { return m_out.StripRoute(strip); }
    IBrowserOutput& direct() { return m_out; }

private:
    IBrowserOutput& m_out;
    YamahaSendQueue& m_queue;
};

// The voice groups of a Yamaha arranger browser by their part (their token
// in the row: panel, legacy, xg, gm2, custom, drums).
enum class YamahaGroup : uint8_t { Panel, Legacy, Xg, Gm2, Custom, Drums, None };

// The with-effects box ("mit DSP").
struct WithDspBox {
    bool Visible = false;
    bool Enabled = false;
    bool Checked = false;
    QString Hint;  // its tooltip ("using DSP3"); never its caption
};

// What a click hands to the effect step.
struct YamahaEffectClick {
    ClickKind Kind = ClickKind::Sound;
    int Group = -1;   // the group in the set
    int Entry = -1;   // the entry of the group's sounds, or the kit row
    // The voice's or kit's controllers, effect and part EQ; null where the
    // group carries none (XG, GM2, Custom).
    const YamahaVoiceData* Data = nullptr;
    bool WithDsp = false;  // the box is shown, enabled and checked
    // A hit of the search panel: its block takes the steps of a kit (the
    // label before the part, a Through type keeps the block for the strip).
    bool Hit = false;
};

// An effect block as its one controller holds it (whether it exists, its
// type row and its part: 0..15 a MIDI channel, 127 Off, 128 System).
// The mouse button of a press on a group radio.
enum class PressButton : uint8_t { Left, Right, Other };

struct YamahaBlockState {
    bool Exists = false;
    int FxIndex = -1;
    int Part = 127;     // the entry last chosen in the block's part menu (128 System)
    int Channel = 127;  // the channel it serves: System chosen keeps the one before
};

// The snapshot an opening takes and the flags Cancel and Old Voice read.
// Every opening starts from a default value of this.
struct YamahaOpening {
    // Controllers 71 to 74, 91, 93 and 94 of the strip (-1: no event).
    static constexpr std::array<int, 7> kControllers = {71, 72, 73, 74, 91, 93, 94};
    std::array<int, 7> Controllers{-1, -1, -1, -1, -1, -1, -1};
    std::optional<StripSnapshot> Strip;  // the groundwork's snapshot of the strip
    // The effect block serving the strip when the browser opened.
    bool DspDataValid = false;
    int DspIndex = 0;            // its number (1: the variation block)
    int FxIndex = -1;            // its type row
    std::array<int, 16> ParamValues{};
    std::array<int, 16> ParamLengths{};  // -1: the template is missing (not restored)
    EffectBlockImage Block;      // the block's templates as they stood
    // The part EQ of the strip's channel: bass frequency, bass gain, treble
    // frequency, treble gain (-1: the template is missing, not restored).
    std::array<int, 4> PartEq{-1, -1, -1, -1};
    PartEqImage PartEqTemplates;
    // What the browser did to the blocks since opening.
    bool Dsp1DataChanged = false, Dsp1ClearOnCancel = false;
    bool DspxDataChanged = false, DspxClearOnCancel = false;
    bool DspSysChanged = false;
    bool ControllersChanged = false;  // a click wrote the strip's controllers or part EQ
    int DspxIndexToUse = 0;      // the block a voice's effect goes into; 0: none
};

// Whether the model's browser plays a preview note after a click (and has New Voice).
bool yamahaArrangerPreviews(int code);

class YamahaExtras {
public:
    YamahaExtras(GroupedBrowser& browser, YamahaSendQueue& queue);

    // ---- Filled by the program (tests fill their own) -------------------------
    // The effect blocks of the model's effect track, read and written through
    // their one controller each; null: the song has no effect track.
    IStripEffects* Effects = nullptr;
    bool AutoSysex = false;          // the "AutoSysex" setting
    bool YamahaDspsEnabled = false;  // the "YamahaDSPsEnabled" setting
    // Block `dsp` of the effect track (1: the variation block where the model
    // has one). Unset: no block exists.
    std::function<YamahaBlockState(int dsp)> BlockState;
    // The effect step of a click: controllers, effect block and part EQ of
    // the voice or kit; its spaced sends go through `queue()`. Unset: none.
    std::function<void(YamahaExtras&, const YamahaEffectClick&)> EffectStep;
    // The Organ Flutes step of a Panel voice click (models with the Organ
    // Flutes voices): writes the strip's registration event for the voice
    // named `voice`; its live message goes through `queue()` 50 ms after the
    // voice. Unset: none.
    std::function<void(YamahaExtras&, const QString& voice)> OrganFlutesStep;
    // The payload (after F0) of the strip's Organ Flutes registration event;
    // empty: the strip has none. Unset: none.
    std::function<QByteArray(int strip)> OrganFluteEvent;
    // Stores the box's state ("Patches_WithDSPs").
    std::function<void(bool checked)> StoreWithDsp;
    // The drum editors on a channel after a kit click: each showing that
    // channel takes the kit (update, its page switch disabled, note names);
    // returns how many of the second and third editor play their part on
    // channel 10 (each hears the kit there too, live only).
    std::function<int(int channel, int msb, int lsb, int program)> DrumEditorsFollow;

    // ---- Entering --------------------------------------------------------------
    // A radio pressed with `button`; a button the model ignores presses nothing.
    void GroupPress(int g, PressButton button = PressButton::Left);
    // The models whose radios take no right-button press.
    bool PressIgnored(PressButton button) const;
    // A voice row of the shown group clicked.
    void SoundClick(int row);
    // A kit row of the shown kit list clicked.
    void KitClick(int row);
    // A search hit chosen: entry `entry` of group `group` becomes the
    // strip's voice as it stands, without the Organ Flutes step; the
    // checked group decides the effect step (none for Custom) and New
    // Voice's list; every list keeps its selection.
    void SearchHit(int group, int entry);
    // The box switched by the user.
    void WithDspChanged(bool checked);

    // ---- State the window and the restore read --------------------------------
    WithDspBox WithDsp;
    QString NewVoiceCaption = QStringLiteral("---");
    bool NewVoiceEnabled = false;
    int NewVoiceMark = 0;  // the list the New Voice came from (0: none)
    // The last click's list, category and row: New Voice replays it.
    struct Choice {
        int Group = -1;     // -1: no click since the opening
        bool Kit = false;
        int Category = -1;  // the category row (voices)
        int Row = -1;       // the voice row in its category, or the kit row
        // A search hit: its group and entry (-1: the choice came from a list).
        int HitGroup = -1;
        int HitEntry = -1;
    } LastChoice;
    // New Voice after a search hit: the checked group pressed again and the
    // hit chosen again as it was. False when the last choice was no hit.
    bool ReplayHit();
    // New Voice: the last choice again (a search hit as ReplayHit does; a
    // voice or kit in the lists it came from, its category opened again);
    // the group on show stays on show.
    void NewVoice();
    QString OldVoiceText;  // the opening sound's name ("???": none)
    bool SoundsLabelShown = true;  // L_Sounds
    bool RadiosVisible = true;     // the group radios
    bool XgRadioVisible = true;    // the XG radio among them
    YamahaOpening Opening;
    // The group whose lists are shown (kept here, as a radio is checked before its press runs).
    int ShownGroup = 0;

    YamahaGroup groupKind(int g) const;
    int groupOfKind(YamahaGroup k) const;  // -1: the model has none
    int code() const;
    YamahaSendQueue& queue() { return m_queue; }
    GroupedBrowser& browser() { return m_browser; }

    // Whether the box may be enabled for group g (a press and an opening alike).
    bool withDspAllowed(int g) const;

private:
    GroupedBrowser& m_browser;
    YamahaSendQueue& m_queue;
    friend class GroupedBrowser;
};

}  // namespace vlx
