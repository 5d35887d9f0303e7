// The browser windows behind the Patches list: one per sound set, made when a
// strip first needs it, and only the shown strip's set visible.
#include "sounds/ui/PatchesForm.h"
#include "controls/ui/ActiveWindow.h"

#include "sounds/browser/YamahaEffectLink.h"
#include "core/SongDocument.h"
#include "controls/ui/OwnedWindow.h"

#include "core/SoundSets.h"
#include "sounds/DataPaths.h"
#include "sounds/GroupedSet.h"
#include "sounds/RolandGrouped.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/SoundSetData.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/YamahaExtras.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/GmStructureForm.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/MotifBrowserForm.h"
#include "sounds/ui/SoundBrowserForm.h"

#include <QFileInfo>
#include <QKeyEvent>

#include <utility>

namespace vlx {

bool TPatchesForm::StripSoloThroughBrowser(int strip)
{
    for (BrowserWindowFrame* w : m_windows) {
        if (!w || !w->isVisible() || w->frame().MidiIndex != strip) continue;
        w->frame().CB_SoloMouseDown();
        w->ShowState();
        return true;
    }
    return false;
}

void TPatchesForm::wireBrowserWindow(BrowserWindowFrame* w)
{
    w->OnClosed = [this] {
        m_browsers.DisplayedMidiIndex = -1;
        if (std::exchange(m_rowsStale, false)) RefreshRows();
    };
    w->ForwardKey = [this](QKeyEvent* e, bool press) { return m_env.ForwardKey && m_env.ForwardKey(e, press); };
    w->MainWindowRect = m_env.MainWindowRect;
    w->OnSaveToRevoicer = [this, w] {
        if (!m_env.SaveToRevoicer) return;
        NameQuerySettings names;
        names.GermanLanguage = german();
        names.AutoProgChange = m_env.AutoProgChange && m_env.AutoProgChange();
        m_env.SaveToRevoicer(w->frame().ChoiceAsRule(names));
    };
}

BrowserWindowFrame* TPatchesForm::makeWindow(BrowserKind kind, BrowserFrame& b)
{
    switch (kind) {
    case BrowserKind::GmOrdered: return new TGmOrderedPatches(static_cast<TSoundBrowser&>(b), german(), this);
    case BrowserKind::CategorySet: {
        auto* w = new TSoundBrowserForm(static_cast<SoundSetBrowser&>(b), german(), this);
        wireSaveVoices(w);
        return w;
    }
    case BrowserKind::GmStructure: return new TGmStructureForm(static_cast<GmStructureBrowser&>(b), german(), this);
    case BrowserKind::Grouped: {
        auto* w = MakeGroupedBrowserForm(static_cast<GroupedBrowser&>(b), german(), this);
        wireGroupedLists(w);
        return w;
    }
    case BrowserKind::SoundCanvas: {
        auto* w = new TGmStructureForm(static_cast<SoundCanvasBrowser&>(b), german(), this);
        if (m_env.AskYesNo) w->Ask = m_env.AskYesNo;
        // Every strip the switch touched shows its name again.
        w->OnChannelsSwitched = [this](const std::vector<int>& strips) {
            if (m_env.StripsRenamed) m_env.StripsRenamed(QList<int>(strips.begin(), strips.end()));
            for (int s : strips) RefreshRow(s);
        };
        return w;
    }
    }
    return nullptr;
}

BrowserWindowFrame* TPatchesForm::windowOf(int code) const { return m_windows[size_t(browserRoute(code).Slot)]; }

BrowserWindowFrame* TPatchesForm::ensureWindow(int code)
{
    const BrowserRoute route = browserRoute(code);
    BrowserWindowFrame*& w = m_windows[size_t(route.Slot)];
    if (w) return w;
    BrowserFrame* b = m_browsers.browserOf(code);
    if (!b) return nullptr;
    w = makeWindow(route.Kind, *b);
    // The browsers belong to the window the sound window belongs to (the
    // main window), not to the sound window: that one is hidden most of the
    // time, and a window kept above a hidden window is kept above nothing.
    if (QWidget* owner = parentWidget()) OwnWindow(*w, *owner);
    wireBrowserWindow(w);
    return w;
}

template <class Window>
Window* TPatchesForm::windowOfKind(int code, BrowserKind kind) const
{
    return browserRoute(code).Kind == kind ? static_cast<Window*>(windowOf(code)) : nullptr;
}

TGmOrderedPatches* TPatchesForm::browserWindow(int code) const
{
    return static_cast<TGmOrderedPatches*>(m_windows[size_t(GmBrowserCode(code))]);
}

TGmOrderedPatches* TPatchesForm::ensureBrowserWindow(int code)
{
    return static_cast<TGmOrderedPatches*>(ensureWindow(GmBrowserCode(code)));
}

TSoundBrowserForm* TPatchesForm::setWindow(int code) const
{
    return windowOfKind<TSoundBrowserForm>(code, BrowserKind::CategorySet);
}

TSoundBrowserForm* TPatchesForm::ensureSetWindow(int code)
{
    return browserRoute(code).Kind == BrowserKind::CategorySet ? static_cast<TSoundBrowserForm*>(ensureWindow(code))
                                                                 : nullptr;
}

void TPatchesForm::wireSaveVoices(TSoundBrowserForm* w)
{
    w->OnSaveVoices = [this, w] {
        // "Voices speichern": the shipped sounds into the set's user list file.
        const SoundSetDesc& d = w->browser().Set.desc();
        const bool de = german();
        const QString path = userListPath(d.UserFile);
        if (QFileInfo::exists(path) &&
            (!m_env.AskYesNo || !m_env.AskYesNo(overwriteQuestion(d.UserFile, de, saveQuestionWording(d)))))
            return;
        const QStringList lines = w->browser().voicesToSave();
        // An empty table writes nothing (the file stays as it was).
        if (lines.isEmpty()) return;
        const WriteResult r = writeSoundList(path, lines, de);
        if (!r.Ok && m_env.ShowMessage) m_env.ShowMessage(r.Message);
        if (r.Ok && d.SaveTellsUser && m_env.ShowMessage) m_env.ShowMessage(listSavedInDataFolderMessage(d.UserFile, de));
    };
}

TGmStructureForm* TPatchesForm::structureWindow(int code) const
{
    return windowOfKind<TGmStructureForm>(code, BrowserKind::GmStructure);
}

TGmStructureForm* TPatchesForm::ensureStructureWindow(int code)
{
    return browserRoute(code).Kind == BrowserKind::GmStructure ? static_cast<TGmStructureForm*>(ensureWindow(code))
                                                                 : nullptr;
}

TGmStructureForm* TPatchesForm::canvasWindow(int code) const
{
    return windowOfKind<TGmStructureForm>(code, BrowserKind::SoundCanvas);
}

TGmStructureForm* TPatchesForm::ensureCanvasWindow(int code)
{
    return browserRoute(code).Kind == BrowserKind::SoundCanvas ? static_cast<TGmStructureForm*>(ensureWindow(code))
                                                                 : nullptr;
}

// A bank's save item: its list into its user file, after the overwrite
// question when the file exists.
void TPatchesForm::saveGroupedBank(const GroupedSet& set, int g)
{
    if (g < 0 || g >= int(set.Groups.size()) || set.desc().Groups[size_t(g)].SaveMenuDe.isEmpty()) return;
    const bool de = german();
    const QString& file = set.desc().Groups[size_t(g)].UserFile;
    if (QFileInfo::exists(userListPath(file)) && (!m_env.AskYesNo || !m_env.AskYesNo(overwriteQuestion(file, de))))
        return;
    const GroupedSaveResult r = saveGroupedList(set, g, userDataDir(), de);
    if (!r.Message.isEmpty() && m_env.ShowMessage) m_env.ShowMessage(r.Message);
}

// The Yamaha arrangers' clicks go through the browser's extras (their
// spaced sends leave through its queue on the program's timer); the window
// shows the extras' state. Old Voice gives the opening voice back and keeps
// the window open; New Voice replays the last click.
void TPatchesForm::wireYamahaChoosing(TGroupedBrowserForm* w)
{
    GroupedBrowser& b = w->browser();
    if (!b.Yamaha) return;
    YamahaExtras* x = b.Yamaha.get();
    w->Yamaha.GroupPress = [x](int g, PressButton button) { x->GroupPress(g, button); };
    w->Yamaha.SoundClick = [x](int row) { x->SoundClick(row); };
    w->Yamaha.KitClick = [x](int row) { x->KitClick(row); };
    w->Yamaha.WithDspChanged = [x](bool on) { x->WithDspChanged(on); };
    w->Yamaha.State = [x] {
        YamahaWindowState s;
        s.BoxVisible = x->WithDsp.Visible;
        s.BoxEnabled = x->WithDsp.Enabled;
        s.BoxChecked = x->WithDsp.Checked;
        s.BoxHint = x->WithDsp.Hint;
        s.OldVoice = x->OldVoiceText;
        s.NewVoice = x->NewVoiceCaption;
        s.NewVoiceEnabled = x->NewVoiceEnabled;
        return s;
    };
    // Old Voice, Cancel and OK give back or keep the voice together with the
    // effect blocks, controllers and part EQ the voice brought.
    if (YamahaEffectLink* link = m_browsers.yamahaLinkFor(b.Set.desc().Code)) {
        // A block given to the strip in its editor while the window is on
        // screen becomes the block to use; the box shows it at once.
        link->Shown = [w] { return w->isVisible(); };
        link->Followed = [w] { w->ShowState(); };
        w->Yamaha.OldVoice = [link] { link->oldVoice(); };
        w->Yamaha.Cancel = [link] { link->cancel(); };
        w->Yamaha.Ok = [this, link] {
            SongDocument* doc = m_env.Doc;
            if (link->ok(doc && doc->SongChanged) && doc && !doc->SongChanged) doc->markChanged();
        };
    } else {
        w->Yamaha.OldVoice = [&b] { b.Btn_CancelClick(); };
    }
    w->Yamaha.NewVoice = [x] { x->NewVoice(); };
}

// The label menu: the sort option into the settings (shown after the next
// start) and the shown bank's list into its user file.
void TPatchesForm::wireGroupedLists(TGroupedBrowserForm* w)
{
    const GroupedSetDesc& d = w->browser().Set.desc();
    if (d.Arranger) {
        // The Yamaha arrangers' stored height and place, under the model's subkey.
        const QString subkey = d.Arranger->Subkey;
        w->ReadSetting = [this, subkey](const QString& key, int def) {
            return m_env.ReadUserInt ? m_env.ReadUserInt(subkey, key, def) : def;
        };
        w->WriteSetting = [this, subkey](const QString& key, int value) {
            if (m_env.WriteUserInt) m_env.WriteUserInt(subkey, key, value);
        };
        w->WriteTextSetting = [this, subkey](const QString& key, const QString& value) {
            if (m_env.WriteUserText) m_env.WriteUserText(subkey, key, value);
        };
        w->FitToDesktop = m_env.FitToDesktop;
        wireYamahaChoosing(w);
    }
    w->OnSavePatches = [this, w](int g) { saveGroupedBank(w->browser().Set, g); };
    if (d.Arranger && m_env.Names)
        w->OnResetCustomVoices = [this, code = d.Code] { m_env.Names->ResetCustomVoiceNames(code); };
    if (d.SortSetting.isEmpty()) return;
    // The same default the lists were sorted by at the start: without a stored
    // value the item shows what the lists show, and a click turns it over.
    w->SortOn = [this, &d] {
        return m_env.ReadUserBool ? m_env.ReadUserBool(d.SortSubkey, d.SortSetting, d.SortDefault) : d.SortDefault;
    };
    w->OnSortPatches = [this, w, &d] {
        const bool now = !w->SortOn();
        if (m_env.WriteUserBool) m_env.WriteUserBool(d.SortSubkey, d.SortSetting, now);
        if (m_env.ShowMessage)
            m_env.ShowMessage(sortSoundsMessage(now, german(), m_env.AppTitle, d.SortSaysPatches));
    };
}

TGroupedBrowserForm* TPatchesForm::groupedWindow(int code) const
{
    return windowOfKind<TGroupedBrowserForm>(code, BrowserKind::Grouped);
}

TGroupedBrowserForm* TPatchesForm::ensureGroupedWindow(int code)
{
    return browserRoute(code).Kind == BrowserKind::Grouped ? static_cast<TGroupedBrowserForm*>(ensureWindow(code))
                                                             : nullptr;
}

void TPatchesForm::showOpened(BrowserWindowFrame* w, const SoundBrowsers::Prepared& p, int strip, bool show, bool gm)
{
    if (w) w->ShowState();
    // The General MIDI window opens even without its lists; every other needs its browser.
    if (!p.Browser && !gm) return;
    auto aimKeyboard = [this](int s) {
        if (OnBrowserOpened) OnBrowserOpened(s, m_env.Output ? m_env.Output->StripChannel(s) : s);
    };
    if (p.Result.Is == OpenResult::Outcome::NotListed && !show) {
        // A user sound or kit the set does not list: a refresh hides the
        // browser; the user's own opening shows it with nothing chosen.
        // The browser had taken the strip before it found the sound
        // unlisted, so the keyboard follows the strip all the same.
        aimKeyboard(strip);
        const int keep = m_browsers.DisplayedMidiIndex;
        if (w) w->hide();
        m_browsers.DisplayedMidiIndex = keep;
        return;
    }
    if (p.Result.HidesWindow && w && w->isVisible()) {
        // Out of the way while the message is read; the user's own opening
        // brings it back below, a refresh leaves it hidden.
        const int keep = m_browsers.DisplayedMidiIndex;
        w->hide();
        m_browsers.DisplayedMidiIndex = keep;
    }
    if (show && !p.Result.Message.isEmpty() && m_env.ShowMessage) m_env.ShowMessage(p.Result.Message);
    // Every preparation points the virtual keyboard at the strip, octave 0,
    // also a refresh of the shown strip's browser.
    aimKeyboard(strip);
    if (show) UpdateInstrumentPatches();
    if (show && w) w->FocusOk();
}

void TPatchesForm::DisplayInstrumentPatches(int strip, bool show, bool continuesVisit)
{
    if (strip < 0 || strip > 15) return;
    const int code = m_env.StripCode ? m_env.StripCode(strip) : 0;
    // The window exists before its opener runs: a route chosen after the
    // song was opened gets its browser now.
    BrowserWindowFrame* w = ensureWindow(code);
    showOpened(w, m_browsers.Prepare(strip, show, continuesVisit), strip, show, browserRoute(code).Kind == BrowserKind::GmOrdered);
}

void TPatchesForm::showOnly(BrowserWindowFrame* shown, bool activate)
{
    for (BrowserWindowFrame* w : m_windows) {
        if (!w) continue;
        if (w == shown) {
            w->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
            if (activate) {
                ShowToWorkIn(*w);
            } else {
                w->show();
                w->raise();
            }
        } else if (w->isVisible()) {
            const int keep = m_browsers.DisplayedMidiIndex;
            w->hide();
            m_browsers.DisplayedMidiIndex = keep;
        }
    }
}

void TPatchesForm::UpdateInstrumentPatches()
{
    // The code's own window is shown (a set without a browser of its own: the
    // General MIDI one); every other is hidden. A browser that leaves the
    // focus where it was comes to the front without it.
    const int code = m_browsers.InstrumentValue;
    showOnly(windowOf(code), BrowserTakesFocus(code));
}

}  // namespace vlx
