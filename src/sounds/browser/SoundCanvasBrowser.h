#pragma once
// The browser of a Sound Canvas set, without its window: the GM-structure
// view (category, capital-tone and variation lists of the current map, the
// kit list) with the map buttons (`MapButtons`), their handlers and the
// opener. The GM-structure window shows this state and calls the handlers;
// tests and smftool drive them directly.
//
// Rows are positions in the shown lists; -1 is "no row selected".
#include "sounds/SoundCanvasSet.h"
#include "sounds/browser/GmStructureBrowser.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vlx {

// What a switch of every channel to one map did.
struct ScAllChannelsResult {
    std::vector<int> Changed;    // strips whose bank select was written and sent or kept
    std::vector<int> Refreshed;  // every strip whose name is shown again (the changed ones too)
};

// Switches every active strip with a program whose own route plays a Sound
// Canvas set to map `map`: bank select LSB `map` and MSB 0 (a drum part's MSB
// event is switched off instead), written as one edit of the song that
// marks it changed, and each strip heard on its own route as `form` says,
// the port asked being that of `browserStrip`. Strips already on the map are
// only refreshed. A strip that lacks a bank select event keeps what its
// record says, but is still heard.
ScAllChannelsResult SwitchAllChannelsToMap(SongDocument& doc, IBrowserOutput& out, int map, bool vstAtOnce,
                                           const std::function<bool(int strip)>& onSoundCanvas, int browserStrip,
                                           ScAllChannelsSend form);

class SoundCanvasBrowser final : public GmViewBrowser {
public:
    SoundCanvasBrowser(const SoundCanvasSet& set, SongDocument& doc, IBrowserOutput& out, BrowserHooks hooks = {});

    const SoundCanvasSet& Set;
    QString FormClassName() const override { return Set.desc().ClassName; }
    QString FormCaption(bool) const override { return Set.desc().FormCaption; }
    bool MapButtonsOnRelease() const override { return Set.desc().ButtonsOnRelease; }
    bool HeadingColons() const override { return !Set.desc().HeadingsWithoutColon; }
    bool MapHeadingColon() const override { return Set.desc().MapHeadingColon; }
    MapWindowLook MapLook() const override
    {
        const SoundCanvasDesc& d = Set.desc();
        return {d.ClientWidth, d.ClientHeight, d.ListWidths, d.MapButtonsInOneRow, d.FirstNoteWidth};
    }
    // Whether a strip's own route plays a Sound Canvas set (the all-channels
    // switch changes only those); unset: every strip.
    std::function<bool(int strip)> OnSoundCanvas;
    // The default map the settings give now ("Roland Default Tone Map"), which
    // names the sounds of a rule saved for the auto-revoicer as the list
    // editor names them; unset: none.
    std::function<ScDefaultMap()> DefaultMap;

    // ---- Opening ----------------------------------------------------------------
    // A VST route (the request's VstRoute) gets the VA caption.
    OpenResult Prepare(const OpenRequest& r) override;

    // ---- Clicks -------------------------------------------------------------------
    void LB_CategoriesClick(int row) override;
    void LB_CapitalTonesClick(int row) override;
    void LB_VariationsClick(int row) override;
    void LB_DrumsClick(int row) override;

    // ---- Map buttons ----------------------------------------------------------------
    // A plain click on the button of map `map`: the browser's strip changes map.
    void MapButtonClick(int map) override;
    // The Ctrl+click question for map `map`.
    QString AllChannelsQuestion(int map) const override;
    // Ctrl+click answered Yes: every Sound Canvas strip changes map.
    ScAllChannelsResult MapButtonAllChannels(int map);
    std::vector<int> SwitchAllChannels(int map) override { return MapButtonAllChannels(map).Refreshed; }

protected:
    QString frameProgramName(int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s) const override
    {
        return Set.ProgramChangeName(msb, lsb, program, s, DefaultMap ? DefaultMap() : ScDefaultMap{});
    }

private:
    bool drumStrip() const;
    void fillCapitalTones(int category);
    void fillVariations(int program);
    enum class KitTexts : uint8_t { ListTexts, KitNames };
    void fillKits(KitTexts texts = KitTexts::ListTexts);
    const ScMap& current() const { return Set.map(View.Maps.Checked); }
};

}  // namespace vlx
