#pragma once
// The browser of a Sound Canvas set, without its window: the category,
// capital-tone and variation lists of the current map, the kit list, the
// map buttons (`MapButtons`), their handlers and the opener. The window shows
// this state and calls the handlers; tests and smftool drive them directly.
//
// Rows are positions in the shown lists; -1 is "no row selected".
#include "sounds/SoundCanvasSet.h"
#include "sounds/browser/BrowserFrame.h"
#include "sounds/browser/SoundBrowser.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vlx {

struct MapButtons {
    QStringList Captions;   // index 0: map 1
    int Checked = 0;        // the current map, 1..
};

struct SoundCanvasView {
    bool Kits = false;          // the kit view (else the three sound lists)
    QString Heading;            // L_Categories
    QStringList Categories, CapitalTones, Variations, Kits_;
    int CategoryRow = -1, CapitalRow = -1, VariationRow = -1, KitRow = -1;
    MapButtons Maps;
};

// What a switch of every channel to one map did.
struct ScAllChannelsResult {
    std::vector<int> Changed;    // strips whose bank select was written and sent or kept
    std::vector<int> Refreshed;  // every strip whose name is shown again (the changed ones too)
};

// Switches every active strip with a program whose own route plays a Sound
// Canvas set to map `map`: bank select LSB `map` and MSB 0 (a drum part's MSB
// event is switched off instead), written as one edit of the song that
// marks it changed, and each strip heard by the live-or-pending rule of its
// own route. Strips already on the map are only refreshed. A strip that
// lacks a bank select event keeps what its record says, but is still heard.
ScAllChannelsResult SwitchAllChannelsToMap(SongDocument& doc, IBrowserOutput& out, int map, bool vstAtOnce,
                                           const std::function<bool(int strip)>& onSoundCanvas);

class SoundCanvasBrowser final : public BrowserFrame {
public:
    SoundCanvasBrowser(const SoundCanvasSet& set, SongDocument& doc, IBrowserOutput& out, BrowserHooks hooks = {});

    const SoundCanvasSet& Set;
    SoundCanvasView View;
    QString Caption;
    bool German = false;
    // Whether a strip's own route plays a Sound Canvas set (the all-channels
    // switch changes only those); unset: every strip.
    std::function<bool(int strip)> OnSoundCanvas;

    // ---- Opening ----------------------------------------------------------------
    // `vstRoute`: the strip's route plays a VST instrument (the VA caption).
    bool PrepareSoundBrowser(const OpenRequest& r, bool vstRoute = false);

    // ---- Clicks -------------------------------------------------------------------
    void LB_CategoriesClick(int row);
    void LB_CapitalTonesClick(int row);
    void LB_VariationsClick(int row);
    void LB_DrumsClick(int row);

    // ---- Map buttons ----------------------------------------------------------------
    // A plain click on the button of map `map`: the browser's strip changes map.
    void MapButtonClick(int map);
    // The Ctrl+click question for map `map`.
    QString AllChannelsQuestion(int map) const;
    // Ctrl+click answered Yes: every Sound Canvas strip changes map.
    ScAllChannelsResult MapButtonAllChannels(int map);

protected:
    QString frameProgramName(int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s) const override
    {
        return Set.ProgramChangeName(msb, lsb, program, s, {});
    }

private:
    bool drumStrip() const;
    void fillCapitalTones(int category);
    void fillVariations(int program);
    void fillKits();
    const ScMap& current() const { return Set.map(View.Maps.Checked); }
};

}  // namespace vlx
