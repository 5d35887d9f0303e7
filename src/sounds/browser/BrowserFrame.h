#pragma once
// What every sound browser does around its lists, whatever set it shows: the
// strip it serves, the sound the strip had when it opened and the current
// choice; writing a choice into the strip and letting it be heard (live or
// pending); OK, Cancel and their keys; solo, go-to-note and the auto-revoicer
// button. The browsers of all sets derive from it; the ways in which they
// differ here are the fields of a FramePolicy.
#include "sounds/browser/AutoRevoicer.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/ChoiceHistory.h"
#include "sounds/browser/StripSound.h"
#include "sounds/browser/VisitJournal.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vlx {

class SongDocument;
struct NameQuerySettings;

// The messages a choice sends on the strip's channel (or leaves pending).
enum class MessageSet : uint8_t { Program, MsbProgram, MsbLsbProgram, LsbProgram };

enum class ClickKind : uint8_t { Sound, Kit };

// A note played after a click so that the choice is heard without the song:
// on the strip's channel, only when a message can leave now, ended after
// `Ms` milliseconds by the hooks' timer. A note of -1: none for that click.
struct ClickPreview {
    int SoundNote = -1;
    int KitNote = -1;
    int Velocity = 110;
    int Ms = 300;
    // One preview note at a time: a sounding one is ended first (then `GapMs`
    // pass) and only the last note's timer ends it; a click heard nowhere
    // ends a sounding preview at once.
    bool Single = false;
    int GapMs = 5;
    // No preview while the song plays (the song is heard anyway); needs the hooks' IsPlaying.
    bool NotWhilePlaying = false;
    // A previewed click is heard by a rule of its own: while playing, else
    // through the strip's port opened for it whether or not the ports are
    // held open; where it cannot be heard it waits for the next start.
    bool OpensPort = false;
};

struct FramePolicy {
    bool WritesAtOnce = true;    // a click writes the song; else only OK does
    bool VstAtOnce = false;      // a VST route gets every choice at once, also stopped
    MessageSet Sounds = MessageSet::MsbLsbProgram;
    MessageSet Kits = MessageSet::MsbLsbProgram;
    bool FindByName = true;      // a sound row is found by its name (first of that name), else by its position
    bool KeyReleaseChooses = true;  // releasing a key in a list runs that list's click
    ClickPreview Preview;
    bool SoloAtOnce = false;     // the solo's silencing goes out at once
    // Else, while stopped, a VST route's silencing waits for the next start
    // as a port's does (without it the instrument hears it at once).
    bool SoloVstWaits = false;
    bool HasSaveToRevoicer = true;
    bool RevoicerNeedsMainRoute = true;  // the button only for a strip on the main output
    bool WriteBanks = true;      // false: a choice is a program alone (the General MIDI set)
    bool LsbSilentAfterOk = false;  // bank select LSB not in use: OK leaves its event inactive
    bool EnterIgnored = false;   // Enter neither confirms nor reaches the keyboard
    bool OkWritesOriginal = false;  // OK writes the events' untransposed copies (ValueOrg) too
    bool OkFocusedAtOpening = true;  // else the window opens with no control focused
    // OK names the third drum editor's kit without quotation marks (in the
    // entry without the output's model).
    bool OkThirdKitUnquoted = false;
    // A kit choice is the program alone: the bank stays as it is, and OK
    // writes no bank select unless a sound was chosen since the opening.
    bool KitProgramOnly = false;
    // Cancel shows the opening kit in the drum editors only when the opening
    // bank select MSB is one of these (empty: whatever it is).
    std::vector<int> CancelKitMsbs;
};

// What every opener is told about the strip it opens for.
struct OpenRequest {
    int Strip = 0;
    int ChannelLabel = 1;      // the channel the strip's label shows, 1..16
    QString SoundName;         // the sound window's row text of the strip
    bool German = false;
    bool AutoProgChange = false;
    bool RevoicerVisible = false;
    bool UserRequest = true;   // opened by the user (messages may be shown), not a refresh
    // Opened by the user again for the strip its window shows already: the
    // open visit goes on, as at a refill.
    bool ContinuesVisit = false;
    bool VstRoute = false;     // the strip's route plays a VST instrument (a caption may say so)
};

// What an opener comes to.
struct OpenResult {
    enum class Outcome : uint8_t {
        Shown,      // the window shows the browser for the strip
        NotListed,  // the strip plays a sound the set does not list: the window is hidden
    };
    Outcome Is = Outcome::Shown;
    QString Message;           // for the user, shown on a user request; empty: none
    // The window goes away before the message; the user's own opening shows
    // it again afterwards, a refresh leaves it hidden.
    bool HidesWindow = false;
    bool shown() const { return Is == Outcome::Shown; }
    // A sound the window cannot edit, told after the browser took the strip
    // (channel, index, opening sound and name, and what the set sets before
    // its bank test): `text` on a user request. The lists, selections and
    // solo box stay as the last opening left them.
    static OpenResult notEditable(const OpenRequest& r, const QString& text, bool hidesWindow = false)
    {
        return {Outcome::Shown, r.UserRequest ? text : QString(), hidesWindow};
    }
    // The same with the browsers' own "Edit not allowed!".
    static OpenResult editNotAllowed(const OpenRequest& r);
};

// What a key press in the window comes to.
enum class KeyAction : uint8_t { Ok, Cancel, ToKeyboard, Nothing };

class BrowserFrame {
public:
    BrowserFrame(SongDocument& doc, IBrowserOutput& out, BrowserHooks hooks, FramePolicy policy);
    virtual ~BrowserFrame();
    BrowserFrame(const BrowserFrame&) = delete;
    BrowserFrame& operator=(const BrowserFrame&) = delete;

    FramePolicy Policy;

    // The opener: prepares the browser for the strip as the sound window does.
    virtual OpenResult Prepare(const OpenRequest& r) = 0;

    // ---- Fields --------------------------------------------------------------
    int8_t BackupCC00 = 0, BackupCC32 = 0, BackupPatch = 0;
    QString BackupName;
    int8_t CC00 = 0, CC32 = 0, Patch = 0;
    uint8_t MidiChannel = 0;  // forms the status bytes
    uint8_t MidiIndex = 0;    // the strip
    bool SoloTick = false;
    bool SaveToRevoicerEnabled = false;
    bool SaveToRevoicerVisible = false;
    bool Opened = false;      // prepared for a strip at least once
    // Old Voice / New Voice of the browsers that offer them.
    ChoiceHistory Choices;

    // ---- The visit -------------------------------------------------------------
    // A visit runs from an opening of the browser for a strip until OK,
    // Cancel, an opening for another strip or another song. The song may move
    // under it (the player, a seek, the return to the start): the window is
    // then filled again for the strip where the song stands, and that refill
    // keeps the visit (its opening sound, the lengths of the bank selects,
    // the unsaved-changes flags and what it wrote), so that Cancel still
    // gives back the song the user opened the browser on.
    //
    // The sound window calls these around every opener: a preparation that
    // is no user request, for the strip the open visit serves, is a refill.
    void beginOpening(const OpenRequest& r);
    void endOpening();
    bool refilling() const { return m_refill.has_value(); }
    // The open visit chose a sound itself (a click, a key or a drag sent or
    // kept one) since its opening or its last refill; a refill is no choice
    // and ends the one before (the window shows the sound in force).
    bool visitChoseSound() const { return m_journal.open() && m_visitChose; }
    // Counts every choice the frame sent or kept for the keyboard (a click,
    // a key, New Voice, Cancel's sound): unchanged between two moments, the
    // keyboard was given no other sound by the frame in between.
    uint64_t soundsGiven() const { return m_soundsGiven; }
    // Before a write of the visit: the strip's events as they stand are kept
    // for Cancel.
    void watchVisit() { m_journal.watch(); }
    // The strip's links point at other events than when the visit began.
    bool visitMoved() const { return m_journal.open() && m_journal.linksMoved(); }
    // What an event held before the visit wrote it (none: never written).
    std::optional<StripEventImage> visitImageOf(const TypMidiEvent* e) const { return m_journal.before(e); }
    // The song back as it was before the visit, every event it wrote (those
    // a send queue still writes included, when called again from there),
    // and the strip's channel record from the events in force now. The
    // marks are the browser's own. Returns the strip's sound in force.
    StripSound putBackVisit();
    // The same from a send queue: only while no later visit has begun.
    std::function<void()> putBackVisitLater();
    // Only the events of the visit's controllers (VisitControllers) back as
    // they were before the visit, wherever they lie, and the strip's values
    // from the events in force; from a send queue, only while no later visit
    // has begun (an OK pressed before it runs commits the voice, not the
    // settings it takes back). The marks are the browser's own.
    void putBackVisitControllers(uint64_t visit);
    // OK of visit `visit` (from a send queue, behind the clicks' writes):
    // the copies of its controllers ahead of an earlier track's note.
    void commitVisitCopies(uint64_t visit);
    void endVisit() { m_journal.end(); }
    // Raised at every opening that begins a visit (a refill goes on with it).
    uint64_t visitGeneration() const { return m_journal.generation(); }
    // The sound the latest opening or refill read from the strip (bank
    // selects -1 where the strip has none).
    int8_t ShownCC00() const { return m_shownCC00; }
    int8_t ShownCC32() const { return m_shownCC32; }
    int8_t ShownPatch() const { return m_shownPatch; }
    // The controllers a visit may write besides bank select and program (a
    // Yamaha arranger voice's settings); set before the browser first opens.
    std::vector<int> VisitControllers;

    // ---- The rules every choosing handler uses --------------------------------
    // The current choice into the strip's events and values (no flags yet).
    void UpdateMSB_LSB_PC();
    void SendMSB_LSB_PC(int msb, int lsb, int program, MessageSet set, bool previewRule = false);
    // A click chose (msb, lsb, program): it becomes the current choice, is
    // written (at once or at OK), heard or kept, previewed; a kit reaches the
    // drum editors, a sound updates the revoicer button.
    void Choose(int msb, int lsb, int program, ClickKind kind);
    // Choose in two halves, for a click whose own steps come in between:
    // the choice written and heard, then the drum editors or the revoicer
    // button and the preview.
    void ChooseHead(int msb, int lsb, int program, ClickKind kind);
    void ChooseTail(ClickKind kind);

    // ---- Confirming ----------------------------------------------------------
    // Commits the choice: raises the unsaved-changes flag when it differs
    // from the opening sound (never clears it). An OK that only undoes the
    // opener's fallback leaves the flags as they were at the opening.
    void Btn_OKClick();
    // Puts the opening sound back into the strip and sends it.
    void Btn_CancelClick();
    // Enter confirms, Esc cancels, every other key is the virtual keyboard's.
    KeyAction FormKeyDown(int key);
    // The window's close box (no other hiding of the window) ends the visit.
    // A browser whose clicks write nothing into the song cancels as Esc
    // does, so that strip, song and output agree on the opening sound: the
    // window runs its Esc first. One whose clicks wrote keeps the tried
    // sound, which the song holds already.
    bool CloseBoxCancels() const { return !Policy.WritesAtOnce; }
    // Then, either way: the visit is over, and the drum editors on the
    // strip's channel get their page switch back, naming the kit the song
    // holds from their next rebuild on.
    void CloseBoxEnded();

    // ---- Solo and go-to-note ----------------------------------------------------
    void CB_SoloMouseDown();
    void GoToFirstNote();
    void GoToNextNote();

    // ---- Save to the auto-revoicer ---------------------------------------------
    // The opening sound and the choice as a rule, named by the set's query.
    TRevoicerRec ChoiceAsRule(const NameQuerySettings& names) const;
    // Stores it: a rule with the same source is replaced. Returns its row.
    int SaveChoice(RevoicerRules& rules, IRevoicerStore& store, const NameQuerySettings& names) const;

    bool differsFromBackup() const;
    // The unsaved-changes flags as they were when the browser opened. The
    // browser's own writes of the strip's bank select and program mark the
    // song (a window closed by its close box leaves the tried sound in it),
    // but a visit ending in Cancel that wrote nothing else is no change:
    // Cancel gives these flags back then. Any other mark since the opening
    // (an effect block or controller a voice brought, the restore of them,
    // another window's edit) keeps the flags as that writer left them, and
    // so does a song whose events differ from the opening ones (the restore
    // could not give every byte back).
    struct UnsavedFlags {
        bool SongChanged = false;
        bool AutoBackupChanged = false;
        uint64_t Events = 0;  // SongEventsDigest at the opening
        uint64_t Marks = 0;   // the document's ChangeMarks at the opening
    };
    UnsavedFlags openingFlags() const { return m_openingFlags; }
    // How many of the marks since the opening the browser's own voice writes made.
    uint64_t ownMarks() const { return m_ownMarks; }
    void addOwnMarks(uint64_t n) { m_ownMarks += n; }
    static void putBackFlags(SongDocument& doc, const UnsavedFlags& f, uint64_t ownMarks);
    // Ends a sounding preview note now (single previews).
    void EndPreview();
    // The preview note of a sound, as after a click (the opening voice put back too).
    void PreviewSound() { preview(ClickKind::Sound); }
    bool PreviewSounding() const { return m_single->Sounding; }
    // The drum editors of `channel` show the kit again that the strip had at the opening.
    void ShowRestoredKit(int channel, int msb, int lsb, int program) const
    {
        if (m_hooks.KitRestored) m_hooks.KitRestored(channel, msb, lsb, program);
    }
    // The revoicer button after a choice (hidden buttons stay disabled).
    void updateSaveButton();

protected:
    // The name of a sound of this set (for the revoicer rule).
    virtual QString frameProgramName(int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s) const = 0;
    // Sets the strip, channel, opening sound and name (the first opener steps).
    void openFrame(int strip, int channelLabel, const QString& soundName);
    void keepOpeningFlags();
    // The opener moved the strip to the set's default (a kit or sound the set
    // lacks). The current choice stays the sound read at the opening, so OK
    // without a choice writes that sound back, which is no edit of the song.
    // `banks`: the move wrote a bank select too, which OK then puts back also
    // where it otherwise writes a kit's program alone.
    void openerMovedStrip(bool banks)
    {
        m_openerMoved = true;
        m_openerMovedBanks = m_openerMovedBanks || banks;
    }
    // The opener's fallback that moves strip `s` to a bank and program: the
    // data bytes of its events and its kept values (a switched-off bank
    // select stays off), no unsaved change; then as openerMovedStrip(true).
    void openerMovesStrip(int s, int msb, int lsb, int program);

    SongDocument& m_doc;
    IBrowserOutput& m_out;
    BrowserHooks m_hooks;
    // The next kit choice is heard on the strip's channel only, not also on
    // a drum part's forced channel 10 (the Korg Pa user kits).
    bool m_kitOnStripOnly = false;

private:
    // Bank selects (those >= 0 that `set` names) and program on the strip's
    // channel: sent now when `live`, else kept for the next start.
    void sendSound(int msb, int lsb, int program, MessageSet set, bool live);

    VisitJournal m_journal;
    bool m_visitChose = false;
    uint64_t m_soundsGiven = 0;
    // The sound the latest opening or refill read: OK commits a change
    // against it, as the window showed it.
    int8_t m_shownCC00 = 0, m_shownCC32 = 0, m_shownPatch = 0;
    // What a refill keeps of the visit while the opener runs again.
    struct VisitFields {
        int8_t BackupCC00, BackupCC32, BackupPatch;
        int8_t CC00, CC32, Patch;  // the choice before the refill
        QString BackupName;
        int MsbLength, LsbLength;
        bool SoundChosen, VoiceApplied, OpenerMoved, OpenerMovedBanks;
        uint64_t Marks;  // the document's marks as the refill began
    };
    std::optional<VisitFields> m_refill;
    QMetaObject::Connection m_songReplaced;
    // Whether the strip's bank select events played when the browser opened
    // (-1: not known): Cancel gives them back as they were, so a song the
    // user leaves unchanged is saved byte for byte as before.
    int m_backupMsbLength = -1;
    int m_backupLsbLength = -1;
    UnsavedFlags m_openingFlags;
    uint64_t m_ownMarks = 0;
    bool m_soundChosen = false;  // a sound (not a kit) chosen since the opening
    bool m_openerMoved = false;  // the opener's fallback wrote the strip
    bool m_openerMovedBanks = false;  // ... and its bank select
    bool m_voiceApplied = false;  // the voice hook ran for a choice since the opening
    void preview(ClickKind kind);
    struct SinglePreview {
        bool Sounding = false;
        int Strip = 0, Status = 0x80, Note = 0;
        unsigned Generation = 0;
    };
    std::shared_ptr<SinglePreview> m_single = std::make_shared<SinglePreview>();
    // A kit was clicked: the drum editors follow, a part forced to channel 10 hears it there.
    void auditionKit(int msb, int lsb);
};

}  // namespace vlx
