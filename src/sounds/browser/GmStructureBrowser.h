#pragma once
// The browser of a GM-structure set, without its window: the category,
// capital-tone and variation lists, the bank-wise view (bank radios and the
// bank's sounds in program order), an optional flat list (the MegaVoices),
// the kit list, their handlers and the opener. The window shows this state
// and calls the handlers; tests and smftool drive them directly.
//
// Rows are positions in the shown lists; -1 is "no row selected". A handler
// given a row outside its list acts as on an empty selection.
#include "sounds/GmStructureSet.h"
#include "sounds/browser/BrowserFrame.h"
#include "sounds/browser/SoundBrowser.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace vlx {

// Where a set's view choice is kept across runs (the program's settings).
struct GmViewStore {
    std::function<bool(const QString& key)> Read;               // false when missing
    std::function<void(const QString& key, bool value)> Write;
};

// The map buttons of a set with several maps (the Sound Canvas sets); no
// captions: the set has none.
struct MapButtons {
    QStringList Captions;   // index 0: map 1
    int Checked = 0;        // the current map, 1..
};

// The window of a set with map buttons; no width: the banked sets' window.
struct MapWindowLook {
    int Width = 0, Height = 0;       // client area
    std::array<int, 3> Lists{};      // the category, capital-tone and variation lists' widths
    bool OneRow = false;             // the map buttons in one row, else in two columns
    int FirstNoteWidth = 35;
};

struct GmStructureView {
    enum class Mode : uint8_t { Structure, Banks, Flat, Kits };
    Mode Shown = Mode::Structure;
    bool GMStructure = false;       // the sound view: GM structure (else bank-wise)
    bool SwitchVisible = true;      // the structure / bank-wise (or MegaVoice) switch
    QString Heading;                // L_Categories
    QStringList Categories, CapitalTones, Variations, BankList, Flat, Kits;
    int CategoryRow = -1, CapitalRow = -1, VariationRow = -1, BankListRow = -1, FlatRow = -1, KitRow = -1;
    int Bank = 0;                   // the checked bank radio: 0 GM, else the bank's number
    std::vector<int> BankRadios;    // 0 (GM) and the set's banks
    MapButtons Maps;
};

// What the one window of the GM-ordered sets with variation lists asks of
// its browser: the view it shows and the handlers its lists, switches and
// map buttons call. A set without banks, flat list or maps leaves those
// handlers as they are here (nothing happens).
class GmViewBrowser : public BrowserFrame {
public:
    using BrowserFrame::BrowserFrame;

    GmStructureView View;
    QString Caption;
    bool German = false;

    // The window's own caption before any opening, and its layout choices.
    virtual QString FormClassName() const = 0;
    virtual QString FormCaption(bool german) const = 0;
    virtual bool HasMegaVoices() const { return false; }
    virtual bool MapButtonsOnRelease() const { return false; }
    // The German headings of the lists end in a colon (the sets with map buttons).
    virtual bool HeadingColons() const { return true; }
    virtual bool MapHeadingColon() const { return true; }
    virtual MapWindowLook MapLook() const { return {}; }
    virtual GmBankedLook BankedLook() const { return {}; }

    virtual void LB_CategoriesClick(int row) = 0;
    virtual void LB_CapitalTonesClick(int row) = 0;
    virtual void LB_VariationsClick(int row) = 0;
    virtual void LB_DrumsClick(int row) = 0;
    virtual void ShowStructure() {}
    virtual void ShowBanks() {}
    virtual void ShowFlat() {}
    virtual void BankRadioClick(int) {}
    virtual void LB_BankListClick(int) {}
    virtual void LB_FlatClick(int) {}
    // A plain click on the button of map `map`.
    virtual void MapButtonClick(int) {}
    // The Ctrl+click question for map `map`.
    virtual QString AllChannelsQuestion(int) const { return {}; }
    // Ctrl+click answered Yes: the strips whose names are shown again.
    virtual std::vector<int> SwitchAllChannels(int) { return {}; }
};

class GmStructureBrowser final : public GmViewBrowser {
public:
    GmStructureBrowser(const GmStructureSet& set, SongDocument& doc, IBrowserOutput& out, GmViewStore store = {},
                       BrowserHooks hooks = {});

    const GmStructureSet& Set;

    QString FormClassName() const override { return Set.desc().ClassName; }
    QString FormCaption(bool german) const override { return german ? Set.desc().CaptionDe : Set.desc().CaptionEn; }
    bool HasMegaVoices() const override { return Set.desc().HasMegaVoices; }
    GmBankedLook BankedLook() const override { return Set.desc().Look; }

    // ---- Opening ---------------------------------------------------------------
    // Prepares the browser for the strip as the sound window does. Not
    // listed when the strip plays a user sound or kit the set does not list:
    // the window stays hidden.
    OpenResult Prepare(const OpenRequest& r) override;

    // ---- The view switch (never touches the strip) -------------------------------
    void ShowStructure() override;   // "GM Struktur", stores the choice
    void ShowBanks() override;       // "Bankweise", stores the choice
    void ShowFlat() override;        // "nur MegaVoices"

    // ---- Clicks -------------------------------------------------------------------
    void LB_CategoriesClick(int row) override;
    void LB_CapitalTonesClick(int row) override;
    void LB_VariationsClick(int row) override;
    void BankRadioClick(int bank) override;  // 0: "GM"
    void LB_BankListClick(int row) override;
    void LB_FlatClick(int row) override;
    void LB_DrumsClick(int row) override;

protected:
    QString frameProgramName(int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s) const override
    {
        return Set.ProgramChangeName(msb, lsb, program, s);
    }

private:
    void storeView(bool structure);
    void fillCapitalTones(int category);
    void fillStructure(int program);
    // The bank-wise list of `bank` with the row of `program`; -1 when the bank lacks it.
    int fillBankList(int bank, int program);
    // The current choice is heard (and written where the set writes at click);
    // the revoicer button is left as it is.
    void playChoice();
    void chooseSound(int msb, int lsb, int program);
    GmViewStore m_store;
};

}  // namespace vlx
