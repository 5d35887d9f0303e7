// The browser windows behind the Patches list: one per sound set, made when a
// strip first needs it, and only the shown strip's set visible.
#include "sounds/ui/PatchesForm.h"

#include "core/SoundSets.h"
#include "sounds/DataPaths.h"
#include "sounds/GroupedSet.h"
#include "sounds/RolandGrouped.h"
#include "sounds/SoundNameProvider.h"
#include "sounds/SoundSetData.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/GmStructureForm.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/SoundBrowserForm.h"

#include <QFileInfo>
#include <QKeyEvent>

#include <utility>

namespace vlx {

template <class Window>
bool TPatchesForm::soloThroughWindow(const std::array<Window*, 106>& windows, int strip)
{
    for (Window* w : windows) {
        if (!w || !w->isVisible() || w->browser().MidiIndex != strip) continue;
        w->browser().CB_SoloMouseDown();
        w->ShowState();
        return true;
    }
    return false;
}

bool TPatchesForm::StripSoloThroughBrowser(int strip)
{
    return soloThroughWindow(m_groupedWindows, strip) || soloThroughWindow(m_structureWindows, strip) ||
           soloThroughWindow(m_canvasWindows, strip) || soloThroughWindow(m_setWindows, strip) ||
           soloThroughWindow(m_windows, strip);
}

template <class Window>
void TPatchesForm::wireBrowserWindow(Window* w)
{
    w->OnClosed = [this] {
        m_browsers.DisplayedMidiIndex = -1;
        if (std::exchange(m_rowsStale, false)) RefreshRows();
    };
    w->ForwardKey = [this](QKeyEvent* e, bool press) { return m_env.ForwardKey && m_env.ForwardKey(e, press); };
    w->OnSaveToRevoicer = [this, w] {
        if (!m_env.SaveToRevoicer) return;
        NameQuerySettings names;
        names.GermanLanguage = german();
        names.AutoProgChange = m_env.AutoProgChange && m_env.AutoProgChange();
        m_env.SaveToRevoicer(w->browser().ChoiceAsRule(names));
    };
}

TGmOrderedPatches* TPatchesForm::browserWindow(int code) const { return m_windows[size_t(GmBrowserCode(code))]; }

TGmOrderedPatches* TPatchesForm::ensureBrowserWindow(int code)
{
    const int c = GmBrowserCode(code);
    if (m_windows[size_t(c)]) return m_windows[size_t(c)];
    TSoundBrowser* b = m_browsers.browserFor(c);
    if (!b) return nullptr;
    auto* w = new TGmOrderedPatches(*b, german(), this);
    wireBrowserWindow(w);
    m_windows[size_t(c)] = w;
    return w;
}

template <class Window>
Window* TPatchesForm::windowOf(const std::array<Window*, 106>& windows, bool known, int code) const
{
    return known ? windows[size_t(browserCodeFor(code))] : nullptr;
}

template <class Window, class Make, class Created>
Window* TPatchesForm::ensureWindow(std::array<Window*, 106>& windows, bool known, int code, Make make, Created created)
{
    if (!known) return nullptr;
    const size_t c = size_t(browserCodeFor(code));
    if (windows[c]) return windows[c];
    auto* b = make(code);
    if (!b) return nullptr;
    auto* w = new Window(*b, german(), this);
    wireBrowserWindow(w);
    created(w);
    windows[c] = w;
    return w;
}

TSoundBrowserForm* TPatchesForm::setWindow(int code) const { return windowOf(m_setWindows, soundSetDesc(code), code); }

TSoundBrowserForm* TPatchesForm::ensureSetWindow(int code)
{
    return ensureWindow(m_setWindows, soundSetDesc(code), code, [this](int c) { return m_browsers.setBrowserFor(c); },
                        [this](TSoundBrowserForm* w) { wireSaveVoices(w); });
}

void TPatchesForm::wireSaveVoices(TSoundBrowserForm* w)
{
    w->OnSaveVoices = [this, w] {
        // "Voices speichern": the shipped sounds into the set's user list file.
        const SoundSetDesc& d = w->browser().Set.desc();
        const bool de = german();
        const QString path = userListPath(d.UserFile);
        if (QFileInfo::exists(path) && (!m_env.AskYesNo || !m_env.AskYesNo(overwriteQuestion(d.UserFile, de))))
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
    return windowOf(m_structureWindows, gmStructureDesc(code) != nullptr, code);
}

TGmStructureForm* TPatchesForm::ensureStructureWindow(int code)
{
    return ensureWindow(m_structureWindows, gmStructureDesc(code) != nullptr, code,
                        [this](int c) { return m_browsers.structureBrowserFor(c); }, [](TGmStructureForm*) {});
}

TGmStructureForm* TPatchesForm::canvasWindow(int code) const
{
    return windowOf(m_canvasWindows, soundCanvasDesc(code) != nullptr, code);
}

TGmStructureForm* TPatchesForm::ensureCanvasWindow(int code)
{
    return ensureWindow(m_canvasWindows, soundCanvasDesc(code) != nullptr, code,
                        [this](int c) { return m_browsers.canvasBrowserFor(c); },
                        [this](TGmStructureForm* w) {
                            if (m_env.AskYesNo) w->Ask = m_env.AskYesNo;
                            // Every strip the switch touched shows its name again.
                            w->OnChannelsSwitched = [this](const std::vector<int>& strips) {
                                if (m_env.StripsRenamed)
                                    m_env.StripsRenamed(QList<int>(strips.begin(), strips.end()));
                                for (int s : strips) RefreshRow(s);
                            };
                        });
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

// The label menu: the sort option into the settings (shown after the next
// start) and the shown bank's list into its user file.
void TPatchesForm::wireGroupedLists(TGroupedBrowserForm* w)
{
    const GroupedSetDesc& d = w->browser().Set.desc();
    if (d.SortSetting.isEmpty()) return;
    w->SortOn = [this, &d] { return m_env.ReadUserBool && m_env.ReadUserBool(d.SortSubkey, d.SortSetting); };
    w->OnSortPatches = [this, w, &d] {
        const bool now = !w->SortOn();
        if (m_env.WriteUserBool) m_env.WriteUserBool(d.SortSubkey, d.SortSetting, now);
        if (m_env.ShowMessage)
            m_env.ShowMessage(sortSoundsMessage(now, german(), m_env.AppTitle, d.SortSaysPatches));
    };
    w->OnSavePatches = [this, w](int g) { saveGroupedBank(w->browser().Set, g); };
}

TGroupedBrowserForm* TPatchesForm::groupedWindow(int code) const
{
    return windowOf(m_groupedWindows, groupedSetDesc(code) != nullptr, code);
}

TGroupedBrowserForm* TPatchesForm::ensureGroupedWindow(int code)
{
    return ensureWindow(m_groupedWindows, groupedSetDesc(code) != nullptr, code,
                        [this](int c) { return m_browsers.groupedBrowserFor(c); },
                        [this](TGroupedBrowserForm* w) { wireGroupedLists(w); });
}

template <class Window>
void TPatchesForm::finishMessageOpen(Window* w, bool opened, const QString& message, int strip, bool show)
{
    w->ShowState();
    if (show && !message.isEmpty() && m_env.ShowMessage) m_env.ShowMessage(message);
    if (!opened || !message.isEmpty()) return;
    if (show && OnBrowserOpened) OnBrowserOpened(strip, m_env.Output ? m_env.Output->StripChannel(strip) : strip);
    if (show) UpdateInstrumentPatches();
    if (show) w->FocusOk();
}

template <class Window>
void TPatchesForm::showOnly(const std::array<Window*, 106>& windows, Window* shown)
{
    for (Window* w : windows) {
        if (!w) continue;
        if (w == shown) {
            w->show();
            w->raise();
            w->activateWindow();
        } else if (w->isVisible()) {
            const int keep = m_browsers.DisplayedMidiIndex;
            w->hide();
            m_browsers.DisplayedMidiIndex = keep;
        }
    }
}

void TPatchesForm::DisplayInstrumentPatches(int strip, bool show)
{
    if (strip < 0 || strip > 15) return;
    const int code = m_env.StripCode ? m_env.StripCode(strip) : 0;
    if (TGmStructureForm* gw = ensureStructureWindow(code)) {
        bool visible = true;
        GmStructureBrowser* b = m_browsers.PrepareStructure(strip, show, &visible);
        gw->ShowState();
        if (!b) return;
        if (!visible) {
            // A user sound or kit the set does not list: no browser.
            const int keep = m_browsers.DisplayedMidiIndex;
            gw->hide();
            m_browsers.DisplayedMidiIndex = keep;
            return;
        }
        if (show && OnBrowserOpened) OnBrowserOpened(strip, m_env.Output ? m_env.Output->StripChannel(strip) : strip);
        if (show) UpdateInstrumentPatches();
        if (show) gw->FocusOk();
        return;
    }
    if (TGmStructureForm* cw = ensureCanvasWindow(code)) {
        const bool vst = m_env.StripVst && m_env.StripVst(strip);
        SoundCanvasBrowser* b = m_browsers.PrepareCanvas(strip, show, vst);
        finishMessageOpen(cw, b != nullptr, QString(), strip, show);
        return;
    }
    if (TSoundBrowserForm* sw = ensureSetWindow(code)) {
        QString message;
        SoundSetBrowser* b = m_browsers.PrepareSet(strip, show, &message);
        finishMessageOpen(sw, b != nullptr, message, strip, show);
        return;
    }
    if (TGroupedBrowserForm* gw = ensureGroupedWindow(code)) {
        QString message;
        GroupedBrowser* b = m_browsers.PrepareGrouped(strip, show, &message);
        finishMessageOpen(gw, b != nullptr, message, strip, show);
        return;
    }
    // The window exists before its opener runs: a route chosen after the
    // song was opened gets its browser now.
    TGmOrderedPatches* w = ensureBrowserWindow(code);
    QString message;
    m_browsers.Prepare(strip, show, &message);
    if (w) w->ShowState();
    if (show && !message.isEmpty() && m_env.ShowMessage) m_env.ShowMessage(message);
    if (show && OnBrowserOpened) OnBrowserOpened(strip, m_env.Output ? m_env.Output->StripChannel(strip) : strip);
    if (show) UpdateInstrumentPatches();
    if (show && w) w->FocusOk();
}

void TPatchesForm::UpdateInstrumentPatches()
{
    // A set outside the General MIDI order shows its own window; every other is hidden.
    TSoundBrowserForm* setShown = setWindow(m_browsers.InstrumentValue);
    showOnly(m_setWindows, setShown);
    TGmStructureForm* structureShown = structureWindow(m_browsers.InstrumentValue);
    showOnly(m_structureWindows, structureShown);
    TGroupedBrowserForm* groupedShown = groupedWindow(m_browsers.InstrumentValue);
    showOnly(m_groupedWindows, groupedShown);
    TGmStructureForm* canvasShown = canvasWindow(m_browsers.InstrumentValue);
    showOnly(m_canvasWindows, canvasShown);
    const int shown =
        setShown || structureShown || groupedShown || canvasShown ? -1 : GmBrowserCode(m_browsers.InstrumentValue);
    showOnly(m_windows, shown < 0 ? nullptr : m_windows[size_t(shown)]);
}

}  // namespace vlx
