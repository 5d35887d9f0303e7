#pragma once
// The sound window: the sixteen strips with their MIDI channel and sound
// name. A double-click on a name opens the browser of the sound set that
// plays the strip; a right-click on a strip without a program change offers
// to insert one. It follows the song through the document's change notices.
#include "effects/EffectState.h"
#include "effects/EffectSync.h"
#include "effects/EffectEditorParts.h"
#include "sounds/browser/SoundWindow.h"
#include "sysex/MotifInsertSwitches.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QMenu;

namespace vlx {

class BrowserWindowFrame;
class TGmOrderedPatches;
class TSoundBrowserForm;
class TGmStructureForm;
class TGroupedBrowserForm;

// What the Motif insertion switches of the window work on; set by whoever
// makes the window. Without Sysex the switches are never shown.
struct MotifSwitchEnv {
    SysexBindings* Sysex = nullptr;
    // The insertion blocks of the main output's Motif XS or XF; null for any other model.
    std::function<MotifInsertState*()> Rack;
    std::function<int()> MainCode;
    std::function<bool()> AutoSysex;
    std::function<bool()> MotifEditing;
    // Sends the switch message now when the output is live; false: not sent.
    MotifSysexSender Send;
    // The editor of insertion block `dsp` (2 x part, + 1 for B) of the main rack; null when missing.
    std::function<IEffectWindow*(int dsp)> InsertEditor;
};

class TPatchesForm : public QWidget {
    Q_OBJECT
public:
    // `env` outlives the window; its Doc, Names and Output must be set.
    explicit TPatchesForm(SoundWindowEnv& env, QWidget* parent = nullptr);
    ~TPatchesForm() override;

    SoundBrowsers& browsers() { return m_browsers; }
    SoundWindowEnv& env() { return m_env; }
    // Hides every browser window (after the auto-revoicer replaced sounds).
    void HideBrowsers();
    // The save-to-revoicer button of the main output model's browser, when
    // that browser is shown: visible unless it shows its kits (`on`), or hidden.
    void ShowSaveToRevoicer(bool on);
    int DisplayedMidiIndex() const { return m_browsers.DisplayedMidiIndex; }

    // Prepares the strip's browser; with `show` also shows it and hides the
    // other browsers. The browser window is created when first needed.
    // `continuesVisit`: asked again for the strip the browser serves, whose visit goes on.
    void DisplayInstrumentPatches(int strip, bool show, bool continuesVisit = false);
    // The window of a code's browser of whatever kind (the dispatch's), or
    // null when it was never created; ensureWindow creates it hidden.
    BrowserWindowFrame* windowOf(int code) const;
    BrowserWindowFrame* ensureWindow(int code);
    // The window of a code's browser, or null when it was never created.
    TGmOrderedPatches* browserWindow(int code) const;
    // The window of a code's browser, created hidden when it does not exist.
    TGmOrderedPatches* ensureBrowserWindow(int code);
    // The window of a set outside the General MIDI order; null for another family.
    TSoundBrowserForm* setWindow(int code) const;
    TSoundBrowserForm* ensureSetWindow(int code);
    void wireSaveVoices(TSoundBrowserForm* w);
    TGmStructureForm* structureWindow(int code) const;
    TGmStructureForm* ensureStructureWindow(int code);
    // The window of a multi-bank set (Korg arrangers, Kronos, MP11); null for another family.
    TGroupedBrowserForm* groupedWindow(int code) const;
    void wireGroupedLists(TGroupedBrowserForm* w);
    void wireYamahaChoosing(TGroupedBrowserForm* w);
    TGroupedBrowserForm* ensureGroupedWindow(int code);
    void saveGroupedBank(const GroupedSet& set, int g);
    // Opens the strip's browser on the user's request (a double-click on its
    // row, a right-click on its volume slider): only for a strip in use with
    // a program; on the Yamaha arrangers' main output the browser shown for
    // another strip is cancelled first and a second request for the same
    // strip does nothing.
    // The right button on the strip's volume slider (`fromVolumeSlider`)
    // keeps that rule for fewer arrangers (VolumeSliderCancelsBrowser).
    void OpenStripBrowser(int strip, bool fromVolumeSlider = false);
    // Shows the strip's browser, prepared anew, with no condition and no
    // cancelling: a drum editor's kit name.
    void ShowStripBrowser(int strip, bool continuesVisit = false);
    // The browser of sound set `code`, when it is shown, cancels: the strip
    // it works on gets back the voice it had when the browser opened.
    void CancelBrowserOf(int code);
    // Solos handed to a browser, which solos its own strip with its own way
    // of silencing and ticks its Solo box. A drum editor's channel solo goes
    // to the browser of the channel's set when that browser serves the
    // channel (shown or not); a mixer solo button to a shown browser of the
    // strip. False: no browser takes it.
    bool ChannelSoloThroughBrowser(int channel);
    bool StripSoloThroughBrowser(int strip);
    // Reads every row again from the song.
    void RefreshRows();
    // Reads strip `strip`'s row (channel and sound name) again.
    void RefreshRow(int strip);
    // Strip `strip`'s row shows `text` (the patch-name display's name as a
    // label text; the wiring makes it).
    void SetPatchRow(int strip, const QString& text);

    // Handlers of the rows (tests call them as the mouse does).
    void L_Patch00DblClick(int strip);
    void L_Patch00MouseUp(int strip, Qt::MouseButton button, const QPoint& globalPos);
    void PM_InsertPatchClick();

    // The Motif insertion switches: a click on a row's rectangle, A or B
    // label, or connection label (any mouse button).
    MotifSwitchEnv Motif;
    void MotifInsert00MouseDown(int row);
    void L_MotifInsertAB00MouseDown(int row, bool b);
    void L_MotifInsertConnect00MouseDown(int row);
    // Shows or hides the switches and labels for the main output and paints every row.
    void ShowMotifControls();
    // Part `row`'s A and B lights again (an insertion editor changed its events).
    void ShowMotifRow(int row) { paintMotifRow(row); }
    // What opening the song showed of each part: the A and B labels' colours
    // and effect names (their tool tips), the connection's text and colour.
    void ShowMotifMarks(const std::array<MotifPartMarks, 16>& marks);

    std::array<QLabel*, 16> MotifInsert{};
    std::array<QLabel*, 16> L_MotifInsertA{};
    std::array<QLabel*, 16> L_MotifInsertConnect{};
    std::array<QLabel*, 16> L_MotifInsertB{};

    // A browser was opened for a strip (on the user's request): the virtual
    // keyboard plays on that strip and channel.
    std::function<void(int strip, int channel)> OnBrowserOpened;

    // Runs when the window closes (the Sounds button goes off).
    std::function<void()> OnClosed;

    std::array<QLabel*, 16> L_MidiChannel{};
    std::array<QLabel*, 16> L_Patch{};
    QMenu* PopupMenu_InsertPatch = nullptr;
    int InsertPatchMidiIndex = -1;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool german() const { return m_env.German && m_env.German(); }
    // What every browser window of the form is told: closing, keys, revoicer.
    void wireBrowserWindow(BrowserWindowFrame* w);
    // A new window of the browser `b` of a code of kind `kind`, wired as its kind needs.
    BrowserWindowFrame* makeWindow(BrowserKind kind, BrowserFrame& b);
    // The window of `code` when it is of `kind`.
    template <class Window>
    Window* windowOfKind(int code, BrowserKind kind) const;
    void UpdateInstrumentPatches();
    // After the opener ran: shows its message, and the window for the strip
    // when it opened (`gm`: the General MIDI window, shown also without lists).
    void showOpened(BrowserWindowFrame* w, const SoundBrowsers::Prepared& p, int strip, bool show, bool gm);
    // Shows `shown` and hides every other window without ending the strip shown now.
    void showOnly(BrowserWindowFrame* shown, bool activate = true);
    void paintMotifRow(int row);
    MotifClickGate motifGate(int row) const;

    SoundWindowEnv& m_env;
    SoundBrowsers m_browsers;
    // Song changes while a browser auditions sounds in the song: the rows
    // are asked again once it closes (OK or Cancel), not click by click.
    bool m_rowsStale = false;
    // The browser windows, one per slot of the dispatch (as the browsers).
    std::array<BrowserWindowFrame*, 106> m_windows{};
    TGmStructureForm* canvasWindow(int code) const;
    TGmStructureForm* ensureCanvasWindow(int code);
};

}  // namespace vlx
