#include "sounds/browser/SoundWindow.h"

#include "core/SoundSets.h"
#include "sounds/SoundNameProvider.h"

#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/SoundNameProvider.h"

namespace vlx {

int GmBrowserCode(int code)
{
    const GmOrderedDesc* d = gmOrderedDesc(code);
    return d ? d->Code : 0;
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

TSoundBrowser* SoundBrowsers::existing(int code) const
{
    const int c = GmBrowserCode(code);
    return m_browsers[size_t(c)].get();
}

TSoundBrowser* SoundBrowsers::channelSoloBrowser(int channel) const
{
    if (channel < 0 || channel > 15) return nullptr;
    TSoundBrowser* b = existing(m_env.StripCode ? m_env.StripCode(channel) : 0);
    return b && b->Opened && b->MidiChannel == channel ? b : nullptr;
}

TSoundBrowser* SoundBrowsers::browserFor(int code)
{
    const int c = GmBrowserCode(code);
    if (m_browsers[size_t(c)]) return m_browsers[size_t(c)].get();
    if (!m_env.Names || !m_env.Doc || !m_env.Output) return nullptr;
    m_env.Names->createSoundSet(c);
    const GmOrderedSet* set = m_env.Names->gmOrderedSet(c);
    if (!set) return nullptr;
    m_browsers[size_t(c)] = std::make_unique<TSoundBrowser>(*set, *m_env.Doc, *m_env.Output, m_env.Hooks);
    return m_browsers[size_t(c)].get();
}

TSoundBrowser* SoundBrowsers::Prepare(int strip, bool userRequest, QString* message)
{
    if (strip < 0 || strip > 15) return nullptr;
    const int code = m_env.StripCode ? m_env.StripCode(strip) : 0;
    InstrumentValue = code;
    TSoundBrowser* b = browserFor(code);
    if (!b) return nullptr;
    OpenRequest r = openRequest(strip, userRequest);
    r.ChannelLabel = (m_env.Output ? m_env.Output->StripChannel(strip) : strip) + 1;
    const QString m = b->Open(r);
    if (message) *message = m;
    return b;
}

SoundSetBrowser* SoundBrowsers::setBrowserFor(int code)
{
    if (!soundSetDesc(code)) return nullptr;
    const size_t c = size_t(browserCodeFor(code));
    if (m_setBrowsers[c]) return m_setBrowsers[c].get();
    if (!m_env.Names || !m_env.Doc || !m_env.Output) return nullptr;
    m_env.Names->createSoundSet(code);
    const SoundSet* set = m_env.Names->soundSet(code);
    if (!set) return nullptr;
    m_setBrowsers[c] = std::make_unique<SoundSetBrowser>(*set, *m_env.Doc, *m_env.Output, m_env.Hooks);
    return m_setBrowsers[c].get();
}

SoundSetBrowser* SoundBrowsers::PrepareSet(int strip, bool userRequest, QString* message)
{
    if (strip < 0 || strip > 15) return nullptr;
    const int code = m_env.StripCode ? m_env.StripCode(strip) : 0;
    SoundSetBrowser* b = setBrowserFor(code);
    if (!b) return nullptr;
    InstrumentValue = code;
    const OpenRequest r = openRequest(strip, userRequest);
    const QString m = b->PrepareSoundBrowser(r);
    if (message) *message = m;
    return b;
}

GmStructureBrowser* SoundBrowsers::structureBrowserFor(int code)
{
    if (!gmStructureDesc(code)) return nullptr;
    const size_t c = size_t(browserCodeFor(code));
    if (m_structureBrowsers[c]) return m_structureBrowsers[c].get();
    if (!m_env.Names || !m_env.Doc || !m_env.Output) return nullptr;
    m_env.Names->createSoundSet(code);
    const GmStructureSet* set = m_env.Names->gmStructureSet(code);
    if (!set) return nullptr;
    m_structureBrowsers[c] = std::make_unique<GmStructureBrowser>(*set, *m_env.Doc, *m_env.Output, m_env.ViewStore, m_env.Hooks);
    return m_structureBrowsers[c].get();
}

GmStructureBrowser* SoundBrowsers::PrepareStructure(int strip, bool userRequest, bool* visible)
{
    if (strip < 0 || strip > 15) return nullptr;
    const int code = m_env.StripCode ? m_env.StripCode(strip) : 0;
    GmStructureBrowser* b = structureBrowserFor(code);
    if (!b) return nullptr;
    InstrumentValue = code;
    const OpenRequest r = openRequest(strip, userRequest);
    const bool shown = b->PrepareSoundBrowser(r);
    if (visible) *visible = shown;
    return b;
}

SoundCanvasBrowser* SoundBrowsers::canvasBrowserFor(int code)
{
    if (!soundCanvasDesc(code)) return nullptr;
    const size_t c = size_t(browserCodeFor(code));
    if (m_canvasBrowsers[c]) return m_canvasBrowsers[c].get();
    if (!m_env.Names || !m_env.Doc || !m_env.Output) return nullptr;
    m_env.Names->createSoundSet(code);
    const SoundCanvasSet* set = m_env.Names->soundCanvasSet(code);
    if (!set) return nullptr;
    auto b = std::make_unique<SoundCanvasBrowser>(*set, *m_env.Doc, *m_env.Output, m_env.Hooks);
    // The all-channels switch changes only strips whose own route plays a Sound Canvas set.
    b->OnSoundCanvas = [this](int strip) { return m_env.StripCode && soundCanvasDesc(m_env.StripCode(strip)); };
    m_canvasBrowsers[c] = std::move(b);
    return m_canvasBrowsers[c].get();
}

SoundCanvasBrowser* SoundBrowsers::PrepareCanvas(int strip, bool userRequest, bool vstRoute)
{
    if (strip < 0 || strip > 15) return nullptr;
    const int code = m_env.StripCode ? m_env.StripCode(strip) : 0;
    SoundCanvasBrowser* b = canvasBrowserFor(code);
    if (!b) return nullptr;
    InstrumentValue = code;
    b->PrepareSoundBrowser(openRequest(strip, userRequest), vstRoute);
    return b;
}

OpenRequest SoundBrowsers::openRequest(int strip, bool userRequest) const
{
    OpenRequest r;
    r.Strip = strip;
    r.SoundName = m_env.StripName ? m_env.StripName(strip) : QString();
    r.German = m_env.German && m_env.German();
    r.AutoProgChange = m_env.AutoProgChange && m_env.AutoProgChange();
    r.RevoicerVisible = m_env.RevoicerVisible && m_env.RevoicerVisible();
    r.UserRequest = userRequest;
    return r;
}

GroupedBrowser* SoundBrowsers::groupedBrowserFor(int code)
{
    if (!groupedSetDesc(code)) return nullptr;
    const size_t c = size_t(browserCodeFor(code));
    if (m_groupedBrowsers[c]) return m_groupedBrowsers[c].get();
    if (!m_env.Names || !m_env.Doc || !m_env.Output) return nullptr;
    m_env.Names->createSoundSet(code);
    const GroupedSet* set = m_env.Names->groupedSet(code);
    if (!set) return nullptr;
    m_groupedBrowsers[c] = std::make_unique<GroupedBrowser>(*set, *m_env.Doc, *m_env.Output, m_env.Hooks);
    return m_groupedBrowsers[c].get();
}

GroupedBrowser* SoundBrowsers::PrepareGrouped(int strip, bool userRequest, QString* message)
{
    if (strip < 0 || strip > 15) return nullptr;
    const int code = m_env.StripCode ? m_env.StripCode(strip) : 0;
    GroupedBrowser* b = groupedBrowserFor(code);
    if (!b) return nullptr;
    InstrumentValue = code;
    const QString m = b->PrepareSoundBrowser(openRequest(strip, userRequest));
    if (message) *message = m;
    return b;
}

}  // namespace vlx
