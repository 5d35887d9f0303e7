#pragma once
// One GM-ordered sound browser without its window: the strip it serves, the
// sound the strip had when it opened, the current choice, what its lists hold
// and select, and every handler of its lists and buttons. The window shows
// this state and calls the handlers; tests and smftool drive them directly.
//
// Rows are positions in the shown lists; -1 is "no row selected". A handler
// given a row outside its list acts as on an empty selection.
#include "sounds/browser/BrowserFrame.h"
#include "sounds/browser/BrowserMembers.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace vlx {

class SongDocument;

enum class BrowserView : uint8_t {
    Sounds,  // categories, capital tones, variations (GM: categories and tones)
    Kits,
    User,    // a flat bank list: Korg user bank
    EXB1,    // Korg Pa1X expansion banks
    EXB2,
    Card,    // Roland G-70 SR-G01 card
};

enum class KorgBank : uint8_t { GM2, User, EXB1, EXB2 };

class TSoundBrowser final : public BrowserFrame {
public:
    TSoundBrowser(const GmOrderedSet& set, SongDocument& doc, IBrowserOutput& out, BrowserHooks hooks = {});

    const GmOrderedSet& Set;
    const BrowserMember& Member;

    // ---- Fields (the rest are the frame's) ----------------------------------
    bool SRG01Mode = false;   // G-70: the choice is a card sound

    // ---- What the window shows -------------------------------------------
    QString Caption;
    QString CategoriesLabel;
    QString SoundSetsLabel;  // Korg: "Sounds" / "Drumkits"
    BrowserView View = BrowserView::Sounds;
    KorgBank Bank = KorgBank::GM2;  // the checked Korg bank button
    QStringList CapitalTones;      // GM: the tone list
    QStringList Variations;
    QStringList Drums;
    int CategoryRow = -1, CapitalRow = -1, VariationRow = -1, DrumRow = -1;
    int UserRow = -1, Exb1Row = -1, Exb2Row = -1, CardRow = -1;

    QStringList flatList(BrowserView v) const;  // User/EXB1/EXB2/Card rows

    // ---- Opening -------------------------------------------------------------
    // Prepares the browser for the strip. Always shown; the message is for
    // the user (the Soli bank refusal on a user request), else empty.
    OpenResult Prepare(const OpenRequest& r) override;

    // ---- List clicks ----------------------------------------------------------
    void LB_CategoriesClick(int row);
    void LB_CapitalTonesClick(int row);  // GM: the tone list
    void LB_VariationsClick(int row);
    void LB_DrumsClick(int row);
    void LB_BankClick(BrowserView list, int row);  // User, EXB1, EXB2, Card
    // Korg bank buttons and the G-70 card buttons.
    void BankButton(KorgBank bank);
    void RB_InternalSounds();
    void RB_SRG01();

    // OK, Cancel, solo, go-to-note and the revoicer rule are the frame's.

protected:
    QString frameProgramName(int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s) const override
    {
        return Set.ProgramChangeName(msb, lsb, program, s);
    }

private:
    bool m_german = false;
    KorgBank m_listedBank = KorgBank::GM2;  // whose kits the kit list shows

    const TVariations* kitTable() const;
    const TVariations* programRow(int p) const;
    void fillCapitalTones(int category);
    void fillVariations(int program);
    void fillDrums();
    void updateSaveButton(bool routeCondition);
    void openKitView(const OpenRequest& r, int storedMsb, int storedLsb);
    void openSoundView(const OpenRequest& r, int storedMsb, int storedLsb);
    void setStripProgramOnly(int program);
    void resetBankEvent(int ctrl, int value);
};

// Every kit the member's kit view offers (each Korg bank button's kits on
// that bank's LSB), as a click on its row chooses it.
std::vector<OfferedKit> offeredKitsOf(const GmOrderedSet& set);

}  // namespace vlx
