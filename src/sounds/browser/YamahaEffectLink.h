#pragma once
// What ties a Yamaha arranger browser to the song's effect blocks: its
// effect blocks reached through the browser's send queue, the settings the
// opener reads, the effect step of every click, the Organ Flutes step, the
// box following a block, and Cancel, Old Voice and OK going through the
// restore. The window and smftool drive a browser through this one part,
// so that both run the same steps.
#include "core/SongDocument.h"
#include "effects/EffectOutput.h"
#include "effects/IStripEffects.h"
#include "sounds/OrganFlutes.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/VoiceEffectSteps.h"
#include "sounds/browser/YamahaRestore.h"

#include <QMetaObject>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vlx {

struct YamahaEffectEnv {
    // The keyboard's System Exclusive output; null: nothing is ever live.
    IEffectOutput* Live = nullptr;
    // The song's effect blocks for the browser's model, sending through
    // `out`; null or returning null: the song has no effect track.
    std::function<std::unique_ptr<IStripEffects>(IEffectOutput& out)> MakeEffects;
    // The "AutoSysex" and "YamahaDSPsEnabled" settings as they stand now.
    std::function<bool()> AutoSysex;
    std::function<bool()> DspsEnabled;
    // The mixer's active strip and its controller sliders.
    VoiceEffectHooks Mixer;
    // The strip's sound name as the mixer shows it (the blocks' labels).
    std::function<QString(int strip)> PatchName;
    // The song's Organ Flutes registrations and how new ones are written;
    // null: no registration is written.
    OrganFluteEvents* OrganFlutes = nullptr;
    std::function<bool()> SysexsOnExtraTrack;  // unset: no
    // A System Exclusive body (after F0) sent on the strip's route.
    std::function<void(int strip, const QByteArray& body)> SendStripSysex;
};

// The browser's channel output that also keeps, per strip and controller,
// the value the browser's steps last gave the keyboard (sent, or kept for
// the next start); -1: none since the last reset.
class GivenControllers final : public IBrowserOutput {
public:
    explicit GivenControllers(IBrowserOutput& out) : m_out(out) { reset(); }
    bool CanSendNow(int strip, bool vstAtOnce) override { return m_out.CanSendNow(strip, vstAtOnce); }
    bool OpensPortNow(int strip) override { return m_out.OpensPortNow(strip); }
    bool PlaysNow(int strip, bool vstAtOnce) override { return m_out.PlaysNow(strip, vstAtOnce); }
    void Send(int strip, uint8_t status, uint8_t d1, uint8_t d2) override;
    void AfterSent(std::function<void()> fn) override { m_out.AfterSent(std::move(fn)); }
    void KeepController(int strip, int controller, int value) override;
    void KeepProgram(int strip, int program) override { m_out.KeepProgram(strip, program); }
    int StripChannel(int strip) const override { return m_out.StripChannel(strip); }
    int StripRoute(int strip) const override { return m_out.StripRoute(strip); }

    void note(int strip, int controller, int value);
    int given(int strip, int controller) const;
    void reset();

private:
    IBrowserOutput& m_out;
    std::array<std::array<int16_t, 128>, 16> m_given{};
};

class YamahaEffectLink {
public:
    // `out`: the output the browser was made with (its channel sends).
    YamahaEffectLink(GroupedBrowser& browser, SongDocument& doc, IBrowserOutput& out, YamahaEffectEnv env);
    ~YamahaEffectLink();
    YamahaEffectLink(const YamahaEffectLink&) = delete;
    YamahaEffectLink& operator=(const YamahaEffectLink&) = delete;

    // Opens the browser for a strip with the effect state of now (the song's
    // effect blocks read afresh), and keeps what the restore needs.
    OpenResult open(const OpenRequest& r);
    // An insertion block's editor offers its block (Through: `part` -1, or
    // a part picked in its menu): with no block to use, the block becomes it
    // when the part is Through, Off or the browser's strip, and the box is
    // enabled.
    bool blockOffered(int dsp, int part);
    // The link hears the document's insertionOffered of the browser's blocks
    // from its opening until OK or Cancel; each goes through blockOffered.
    // `Shown` unset: the browser counts as shown all that time; a window
    // tells whether it is on screen. `Followed` runs when a block became the
    // block to use, or when the box was ruled (the window shows the box again).
    std::function<bool()> Shown;
    std::function<void()> Followed;
    // The variation editor's choice for the model's variation block allows
    // voice effects or not (the document's voiceEffectsAllowed): while the
    // browser is open and shown with its GM2 or XG list, the box takes
    // `enabled`; any other list keeps it. Returns whether the box was ruled.
    bool voiceEffectsAllowed(const EffectBlockRef& block, bool enabled);
    // Old Voice: the opening voice and effects back, the browser stays open.
    void oldVoice();
    // Cancel: the same, then the browser closes (the caller closes it).
    void cancel();
    // OK: the frame's confirmation, then the blocks' labels; right after Old
    // Voice the keyboard also gets the committed bank select and program.
    // Returns whether the unsaved-changes flag must be raised.
    bool ok(bool unsaved);

    IStripEffects* effects() { return m_fx.get(); }
    VoiceEffectGate gate() const;
    VoiceEffectFlags flags() const;

private:
    // Writes the registration of Panel voice `voice` into the strip and sends
    // it after the voice; `committing`: OK is about to give the strip the
    // Organ Flutes numbers.
    void writeFlutes(const QString& voice, bool committing);
    SendPacer pacer();
    bool autoSysex() const { return m_env.AutoSysex && m_env.AutoSysex(); }
    bool dspsEnabled() const { return m_env.DspsEnabled && m_env.DspsEnabled(); }
    void setFlags(const VoiceEffectFlags& f);
    // `oldVoice`: the button, which keeps the window's choice for New Voice
    // and OK; else Cancel, whose choice becomes the opening sound.
    void restore(bool preview, bool oldVoice);
    // The opening to go back to: the visit's own, with the strip's events
    // as they were before the visit where the song moved under it since.
    YamahaRestoreOpening openingNow(bool moved) const;
    const YamahaArrangerDesc& row() const;
    // While one lives, what the song's change count gains is the browser's
    // own change (the voice's settings, their restore, a queued slider
    // edit), counted once by the outermost, for the visit it began in.
    class OwnMarks {
    public:
        explicit OwnMarks(YamahaEffectLink& link, std::optional<uint64_t> visit = std::nullopt);
        ~OwnMarks();
        OwnMarks(const OwnMarks&) = delete;
        OwnMarks& operator=(const OwnMarks&) = delete;

    private:
        YamahaEffectLink& m_link;
        bool m_outer;
        uint64_t m_marks;
        uint64_t m_visit;
    };
    int m_marking = 0;
    // The mixer's hooks, its slider edits kept as given to the keyboard.
    VoiceEffectHooks mixerHooks();
    // Behind every send queued so far: each controller a voice's settings
    // touch that the browser gave the keyboard at another value than the
    // strip shows now gets the strip's value, sent or kept for the start.
    void queueKeyboardSettle(int strip);

    GroupedBrowser& m_b;
    SongDocument& m_doc;
    GivenControllers m_given;  // the channel sends of every step, through the browser's output
    IBrowserOutput& m_out;     // m_given
    YamahaEffectEnv m_env;
    NoEffectOutput m_none;
    // The effect track's templates at the visit's opening: a Cancel leaves
    // the song unmarked only when they are back as they were.
    SongDocument::EffectTrackBytes m_openingFx;
    std::unique_ptr<PacedEffectOutput> m_paced;
    std::unique_ptr<IStripEffects> m_fx;
    // Blocks of earlier openings while sends queued through them still wait.
    std::vector<std::unique_ptr<IStripEffects>> m_retired;
    YamahaRestoreOpening m_opening;
    // The strip as the latest opening or refill read it: OK raises the
    // unsaved flag against the sound the window showed.
    StripSnapshot m_shown;
    OrganFluteImage m_registration;  // the strip's Organ Flutes registration at opening
    // The Panel voice last clicked, whose registration Old Voice takes back
    // to let the opening one be heard: every Organ Flutes voice has the same
    // numbers, so OK commits that choice only with its registration again.
    QString m_chosenFlutes;
    bool m_chosenFlutesHeld = false;
    std::array<int, 3> m_chosenSound{};  // bank MSB, LSB and program of that click
    // What Old Voice last gave the keyboard (bank MSB, LSB, program; -1 for
    // a bank select not sent) and the frame's count of given sounds then:
    // while the count stands, the keyboard plays that sound, not the choice.
    struct OldVoiceHeard {
        std::array<int, 3> Sound{};
        uint64_t Given = 0;
    };
    std::optional<OldVoiceHeard> m_oldVoiceHeard;
    // The visit OK ended last (its generation).
    std::optional<uint64_t> m_committedVisit;
    // OK right after Old Voice: the keyboard gets the committed choice's bank
    // select and program (sent, or waiting for the next start in place of
    // Old Voice's), in the queue's order behind Old Voice's own sends.
    void queueCommittedSound(int strip, const std::array<int, 3>& sound);
    bool m_open = false;
    QMetaObject::Connection m_notice;
    QMetaObject::Connection m_boxNotice;
};

}  // namespace vlx
