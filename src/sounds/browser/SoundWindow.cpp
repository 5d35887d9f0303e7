#include "sounds/browser/SoundWindow.h"

#include "core/SoundSets.h"
#include "sounds/SoundNameProvider.h"

#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/YamahaExtras.h"
#include "sounds/SoundNameProvider.h"

namespace vlx {

int GmBrowserCode(int code)
{
    const GmOrderedDesc* d = gmOrderedDesc(code);
    return d ? d->Code : 0;
}

bool RefillsAfterProgramChange(int mainCode, const BrowserFrame* shown, int strip, const StripSound& now)
{
    if (!BrowserKeepsOpeningSound(mainCode)) return true;
    if (!shown || !shown->Opened || shown->MidiIndex != strip) return true;
    auto differs = [&now](int8_t msb, int8_t lsb, int8_t program) {
        return int8_t(now.Msb) != msb || int8_t(now.Lsb) != lsb || int8_t(now.Program) != program;
    };
    // Against the sound the window last read (-1 kept for a strip without a
    // bank select), not the visit's opening one: a refill since shows another.
    if (differs(shown->ShownCC00(), shown->ShownCC32(), shown->ShownPatch())) return true;
    // A sound the visit chose is the one the keyboard holds and OK would
    // commit. A song that sets the sound the window read again elsewhere
    // (its opening sound at a later place) leaves that choice behind in the
    // event it was made for: the window shows the sound in force instead,
    // so that OK writes nothing into an event nobody chose it for.
    return shown->visitChoseSound() && differs(shown->CC00, shown->CC32, shown->Patch);
}

QString InsertPatchQuestion(bool german, int strip)
{
    const QString n = QString::number(strip + 1);
    return tr2(german, "Soll Programmwechsel auf Kanal " + n + " eingefügt werden?",
               "Insert patch change on channel " + n + "?");
}

QString InsertPatchMenuText(bool german)
{
    return tr2(german, QStringLiteral("Programmwechsel einfügen"), QStringLiteral("Insert program change"));
}

std::unique_ptr<BrowserFrame> SoundBrowsers::make(int code, BrowserKind kind)
{
    if (!m_env.Names || !m_env.Doc || !m_env.Output) return nullptr;
    SongDocument& doc = *m_env.Doc;
    IBrowserOutput& out = *m_env.Output;
    SoundNameProvider& names = *m_env.Names;
    names.createSoundSet(code);
    // When this browser is the first to need its model's lists, what they
    // found wrong in the user's files is told as the window is made.
    names.showMessages(m_env.ShowMessage);
    switch (kind) {
    case BrowserKind::GmOrdered:
        if (const GmOrderedSet* set = names.gmOrderedSet(code))
            return std::make_unique<TSoundBrowser>(*set, doc, out, m_env.Hooks);
        break;
    case BrowserKind::CategorySet:
        if (const SoundSet* set = names.soundSet(code))
            return std::make_unique<SoundSetBrowser>(*set, doc, out, m_env.Hooks);
        break;
    case BrowserKind::GmStructure:
        if (const GmStructureSet* set = names.gmStructureSet(code))
            return std::make_unique<GmStructureBrowser>(*set, doc, out, m_env.ViewStore, m_env.Hooks);
        break;
    case BrowserKind::Grouped:
        if (const GroupedSet* set = names.groupedSet(code))
            return std::make_unique<GroupedBrowser>(*set, doc, out, m_env.Hooks);
        break;
    case BrowserKind::SoundCanvas:
        if (const SoundCanvasSet* set = names.soundCanvasSet(code)) {
            auto b = std::make_unique<SoundCanvasBrowser>(*set, doc, out, m_env.Hooks);
            // The all-channels switch changes only strips whose own route plays a Sound Canvas set.
            b->OnSoundCanvas = [this](int strip) {
                return m_env.StripCode && browserRoute(m_env.StripCode(strip)).Kind == BrowserKind::SoundCanvas;
            };
            b->DefaultMap = [this] {
                const SoundNameProvider* n = m_env.Names;
                return n && n->ReadSoundCanvasMap ? n->ReadSoundCanvasMap() : ScDefaultMap{};
            };
            return b;
        }
        break;
    }
    return nullptr;
}

BrowserFrame* SoundBrowsers::browserOf(int code)
{
    const BrowserRoute route = browserRoute(code);
    std::unique_ptr<BrowserFrame>& slot = m_browsers[size_t(route.Slot)];
    if (!slot) {
        slot = make(route.Slot, route.Kind);
        auto* g = route.Kind == BrowserKind::Grouped ? static_cast<GroupedBrowser*>(slot.get()) : nullptr;
        if (g && g->Yamaha) {
            // The with-effects box as the user last left it for this model
            // (ticked until first stored), each change stored at once.
            const QString subkey = g->Set.desc().Arranger ? g->Set.desc().Arranger->Subkey : QString();
            const QString key = QStringLiteral("Patches_WithDSPs");
            g->Yamaha->WithDsp.Checked = !m_env.ReadUserBool || m_env.ReadUserBool(subkey, key, true);
            g->Yamaha->StoreWithDsp = [this, subkey, key](bool on) {
                if (m_env.WriteUserBool) m_env.WriteUserBool(subkey, key, on);
            };
        }
        if (g && g->Yamaha && m_env.YamahaEffects)
            m_links[size_t(route.Slot)] =
                std::make_unique<YamahaEffectLink>(*g, *m_env.Doc, *m_env.Output, m_env.YamahaEffects(route.Slot));
    }
    return slot.get();
}

template <class Browser>
Browser* SoundBrowsers::ofKind(int code, BrowserKind kind)
{
    return browserRoute(code).Kind == kind ? static_cast<Browser*>(browserOf(code)) : nullptr;
}

TSoundBrowser* SoundBrowsers::browserFor(int code) { return ofKind<TSoundBrowser>(GmBrowserCode(code), BrowserKind::GmOrdered); }
SoundSetBrowser* SoundBrowsers::setBrowserFor(int code) { return ofKind<SoundSetBrowser>(code, BrowserKind::CategorySet); }
GmStructureBrowser* SoundBrowsers::structureBrowserFor(int code)
{
    return ofKind<GmStructureBrowser>(code, BrowserKind::GmStructure);
}
GroupedBrowser* SoundBrowsers::groupedBrowserFor(int code) { return ofKind<GroupedBrowser>(code, BrowserKind::Grouped); }
YamahaEffectLink* SoundBrowsers::yamahaLinkFor(int code)
{
    if (!groupedBrowserFor(code)) return nullptr;
    return m_links[size_t(browserRoute(code).Slot)].get();
}
SoundCanvasBrowser* SoundBrowsers::canvasBrowserFor(int code)
{
    return ofKind<SoundCanvasBrowser>(code, BrowserKind::SoundCanvas);
}

TSoundBrowser* SoundBrowsers::existing(int code) const
{
    return static_cast<TSoundBrowser*>(m_browsers[size_t(GmBrowserCode(code))].get());
}

TSoundBrowser* SoundBrowsers::channelSoloBrowser(int channel) const
{
    if (channel < 0 || channel > 15) return nullptr;
    TSoundBrowser* b = existing(m_env.StripCode ? m_env.StripCode(channel) : 0);
    return b && b->Opened && b->MidiChannel == channel ? b : nullptr;
}

SoundBrowsers::Prepared SoundBrowsers::Prepare(int strip, bool userRequest, bool continuesVisit)
{
    if (strip < 0 || strip > 15) return {};
    const int code = m_env.StripCode ? m_env.StripCode(strip) : 0;
    InstrumentValue = code;
    Prepared p;
    p.Browser = browserOf(code);
    if (!p.Browser) return p;
    const OpenRequest r = openRequest(strip, userRequest, continuesVisit);
    // A refill for the strip of the open visit keeps the visit.
    p.Browser->beginOpening(r);
    // A Yamaha arranger browser opens with the effect state of now.
    if (YamahaEffectLink* link = m_links[size_t(browserRoute(code).Slot)].get())
        p.Result = link->open(r);
    else
        p.Result = p.Browser->Prepare(r);
    p.Browser->endOpening();
    return p;
}

bool SoundBrowsers::VisitChoseSound(int strip) const
{
    if (strip < 0 || strip > 15) return false;
    const int code = m_env.StripCode ? m_env.StripCode(strip) : 0;
    const BrowserFrame* b = m_browsers[size_t(browserRoute(code).Slot)].get();
    return b && b->Opened && b->MidiIndex == strip && b->visitChoseSound();
}

bool SoundBrowsers::RefillsAfterProgramChange(int strip) const
{
    if (strip < 0 || strip > 15 || !m_env.Doc) return true;
    const int main = m_env.MainCode ? m_env.MainCode() : 0;
    const int code = m_env.StripCode ? m_env.StripCode(strip) : 0;
    const int slot = browserRoute(main).Slot;
    // The main model's browser is the one shown only for a strip whose route
    // is served by the same browser.
    const BrowserFrame* shown = browserRoute(code).Slot == slot ? m_browsers[size_t(slot)].get() : nullptr;
    return vlx::RefillsAfterProgramChange(main, shown, strip, ReadStripSound(m_env.Doc->song(), strip));
}

OpenRequest SoundBrowsers::openRequest(int strip, bool userRequest, bool continuesVisit) const
{
    OpenRequest r;
    r.Strip = strip;
    r.ChannelLabel = (m_env.Output ? m_env.Output->StripChannel(strip) : strip) + 1;
    r.SoundName = m_env.StripName ? m_env.StripName(strip) : QString();
    r.German = m_env.German && m_env.German();
    r.AutoProgChange = m_env.AutoProgChange && m_env.AutoProgChange();
    r.RevoicerVisible = m_env.RevoicerVisible && m_env.RevoicerVisible();
    r.UserRequest = userRequest;
    r.ContinuesVisit = userRequest && continuesVisit;
    r.VstRoute = m_env.StripVst && m_env.StripVst(strip);
    return r;
}

}  // namespace vlx
