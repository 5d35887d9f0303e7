#pragma once
// The sound window's logic without its widgets: which browser serves a
// strip, the browsers created on demand, the strip whose browser is open,
// and the texts and positions of the insert-program-change offer.
#include "sounds/browser/AutoRevoicer.h"
#include "sounds/browser/BrowserDispatch.h"
#include "sounds/browser/SoundBrowser.h"
#include "sounds/browser/SoundSetBrowser.h"
#include "sounds/browser/GmStructureBrowser.h"
#include "sounds/browser/SoundCanvasBrowser.h"
#include "sounds/browser/StripSound.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/YamahaEffectLink.h"

#include <QList>
#include <QString>

class QKeyEvent;

#include <array>
#include <QRect>

#include <functional>
#include <memory>

namespace vlx {

class SoundNameProvider;

// The code whose GM-ordered browser serves `code`: the code itself for the
// twenty members, 0 (General MIDI) for every other code.
int GmBrowserCode(int code);

// "Insert patch change on channel N?" for strip `strip` (0..15).
QString InsertPatchQuestion(bool german, int strip);
QString InsertPatchMenuText(bool german);
// A program change offered to a strip without one goes at this tick (plus
// four ticks per strip, as the insertion spaces them).
constexpr int kInsertPatchPosition = 300;

// Whether the browser shown for `strip` is filled again after the player sent
// the strip a program change, with `mainCode` the main output's model,
// `shown` the browser of that model (null: none made) and `now` the strip's
// sound after the change. A browser of the models above is left alone while
// the strip plays the very sound it last read and, when the visit chose a
// sound since, the sound chosen: a song that repeats its program changes
// does not keep resetting the lists under the user's hands, and a choice
// the song left behind is not kept for another event. A browser that never
// opened for this strip, and every other model, is filled again.
bool RefillsAfterProgramChange(int mainCode, const BrowserFrame* shown, int strip, const StripSound& now);

// What the sound window and the browsers need from the program.
struct SoundWindowEnv {
    SongDocument* Doc = nullptr;
    SoundNameProvider* Names = nullptr;
    IBrowserOutput* Output = nullptr;
    BrowserHooks Hooks;
    std::function<int(int strip)> StripCode;       // the sound-set code of the strip's route
    std::function<bool(int strip)> StripVst;       // the strip's route plays a VST instrument
    std::function<int()> MainCode;                 // the main output's code
    std::function<QString(int strip)> StripName;   // the strip's sound name
    std::function<int()> ActiveStrip;              // the mixer's active strip, -1 none
    // The strip's channel label in the redirect colour (none: whenever the
    // strip plays on another channel than its own).
    std::function<bool(int strip)> StripRedirectColour;
    std::function<bool()> German;
    std::function<bool()> AutoProgChange;
    std::function<bool()> RevoicerVisible;
    // The insertion of a program change (with bank selects) for a strip.
    std::function<void(int strip, int position)> InsertPatch;
    std::function<bool(const QString&)> AskYesNo;
    std::function<void(const QString&)> ShowMessage;
    // The auto-revoicer: the settings store of its rules, the main output's
    // model name (the rules' subkey), and where a browser's save button
    // hands its rule (set by the auto-revoicer window).
    IRevoicerStore* RevoicerStore = nullptr;
    std::function<QString()> MainModel;
    std::function<void(const TRevoicerRec&)> SaveToRevoicer;
    // Strips whose sound names changed (the mixer renames them).
    std::function<void(const QList<int>&)> StripsRenamed;
    // Where the GM-structure browsers keep their view choice.
    GmViewStore ViewStore;
    // Keys the windows do not use go to the virtual keyboard; true when the
    // key was used up there.
    std::function<bool(QKeyEvent*, bool press)> ForwardKey;
    // A Boolean of the user settings (no subkey: the main key), and the
    // program's title as its messages use it (leading blank).
    std::function<void(const QString& subkey, const QString& key, bool value)> WriteUserBool;
    std::function<bool(const QString& subkey, const QString& key, bool def)> ReadUserBool;
    // An integer of the user settings under a model's subkey (the browser
    // windows' stored height and place); the writer may run at the program's end.
    std::function<int(const QString& subkey, const QString& key, int def)> ReadUserInt;
    std::function<void(const QString& subkey, const QString& key, int value)> WriteUserInt;
    std::function<void(const QString& subkey, const QString& key, const QString& value)> WriteUserText;
    // Fits a stored window rectangle into the desktop (height, left, top, width).
    std::function<void(int& h, int& l, int& t, int& w)> FitToDesktop;
    // The main window's frame (a browser never placed opens centred on it).
    std::function<QRect()> MainWindowRect;
    QString AppTitle;
    // The effect side of the Yamaha arranger browsers of `code` (their
    // effect blocks, settings and the mixer's sliders). Unset: their clicks
    // choose the voice alone.
    std::function<YamahaEffectEnv(int code)> YamahaEffects;
};

// The browsers of the sound window, one per slot of the dispatch (a code's
// own, or the General MIDI one it shares), made when first needed (also for a
// route whose set was never created when the song was opened).
class SoundBrowsers {
public:
    explicit SoundBrowsers(SoundWindowEnv& env) : m_env(env) {}
    // The browser serving `code`, of the kind the dispatch names; null when
    // its lists cannot be had.
    BrowserFrame* browserOf(int code);
    // The GM-ordered browser serving `code` (its own or the General MIDI one).
    TSoundBrowser* browserFor(int code);
    TSoundBrowser* existing(int code) const;
    // The browser that takes over a drum editor's solo of `channel`: the one
    // of the sound set the strip of that number plays, when it was last
    // opened for a strip on that channel. Null: the editor solos the channel
    // itself.
    TSoundBrowser* channelSoloBrowser(int channel) const;

    int DisplayedMidiIndex = -1;
    int InstrumentValue = 0;

    // What an opening came to: the browser (null when it cannot be had) and
    // its opener's answer.
    struct Prepared {
        BrowserFrame* Browser = nullptr;
        OpenResult Result;
    };
    // Prepares the strip's browser (its opener). `userRequest`: the user
    // asked to see it (messages may be shown); `continuesVisit`: asked again
    // for the strip its browser shows, whose visit goes on.
    Prepared Prepare(int strip, bool userRequest, bool continuesVisit = false);
    // Whether the browser open for `strip` has chosen a sound itself since
    // the user opened it (a sound it is trying then plays on the strip, and
    // a seek leaves it there).
    bool VisitChoseSound(int strip) const;
    // RefillsAfterProgramChange for strip `strip` as the song and the routes
    // stand now.
    bool RefillsAfterProgramChange(int strip) const;

    // The browser of a code of each other kind; null for a code of another kind.
    SoundSetBrowser* setBrowserFor(int code);
    GmStructureBrowser* structureBrowserFor(int code);
    GroupedBrowser* groupedBrowserFor(int code);
    // The effect link of a Yamaha arranger browser of `code`: its opening,
    // Old Voice, Cancel, OK and the block notices go through it. Null for
    // every other browser.
    YamahaEffectLink* yamahaLinkFor(int code);
    SoundCanvasBrowser* canvasBrowserFor(int code);

private:
    // What every opener is told about the strip it opens for.
    OpenRequest openRequest(int strip, bool userRequest, bool continuesVisit) const;
    std::unique_ptr<BrowserFrame> make(int code, BrowserKind kind);
    template <class Browser>
    Browser* ofKind(int code, BrowserKind kind);

    SoundWindowEnv& m_env;
    std::array<std::unique_ptr<BrowserFrame>, 106> m_browsers;
    // Declared after the browsers: gone before them, their queues never run a send of a link gone.
    std::array<std::unique_ptr<YamahaEffectLink>, 106> m_links;
};

}  // namespace vlx
