#pragma once
// The browser of a set with several banks (factory and user sounds; the
// Kronos' Presets, GM2 and User), without its window: one radio group of
// banks, each bank a category view with its own kit list. A click writes
// the choice into the song at once; a factory sound is found by its
// position, a user sound by its name. Switching banks sends nothing and
// carries the category over by its name.
#include "sounds/GroupedSet.h"
#include "sounds/browser/BrowserFrame.h"
#include "sounds/browser/GmStructureBrowser.h"
#include "sounds/browser/SoundBrowser.h"
#include "sounds/browser/SoundSetBrowser.h"
#include "sounds/browser/YamahaExtras.h"

#include <QString>

#include <vector>

namespace vlx {

struct GroupedView {
    struct Group {
        QString Token;
        QString Label;
        bool Shown = true;  // has a radio button
        CategoryView View;  // its categories, sounds and kits with their selections
        // Its sounds are shown as the GM families, each program's capital
        // tone and that tone's variations (Gm2 below), not as a flat list.
        bool Structure = false;
        QString SoundsLabel = QStringLiteral("Sounds");  // over the sound list
        // One full-width sound list under a "Sounds" heading: its single
        // category stays listed, whatever the radios and the opener select.
        bool Flat = false;
        // The custom kits' list: offered in kit mode even while it holds no kit.
        bool KitListAlways = false;
    };
    std::vector<Group> Groups;
    int Current = 0;       // the checked bank
    bool KitMode = false;  // the kit lists are shown, else categories and sounds
    QString Heading;       // L_Categories
    bool SoundsHeading = true;
    // Over a structure bank's variations; empty: the window's own heading.
    QString VariationsHeading;
    // Over the sound list as an opening titled it, until a bank radio gives
    // the bank's own label back; empty: the bank's label. Hidden: no heading.
    QString OpenedSoundsLabel;
    bool SoundsLabelHidden = false;
    // The banks offered in the current mode (kit mode: those with kits).
    bool offered(int g) const;
    // The sound lists of a structure bank: categories, capital tones and
    // variations with their selections (its kits stay in the bank's View).
    GmStructureView Gm2;
    bool structureShown() const
    {
        return !KitMode && Current >= 0 && Current < int(Groups.size()) && Groups[size_t(Current)].Structure;
    }
    // The headings the window shows over the categories (a flat list's
    // "Sounds"), over the sound list and over a structure bank's capital
    // tones and variations (the window and smftool read them here); false
    // when that heading is not shown.
    QString categoriesLabel() const;
    bool soundsLabelShown() const;
    QString soundsLabel() const;
    static QString capitalTonesLabel(bool german);
    QString variationsLabel(bool german) const;
};

// The search panel of the Korg Pa models: it slides over the lists; at three
// characters or more it lists every sound of the checked bank whose name
// holds the text, case ignored.
struct SearchPanel {
    static constexpr int kOpenHeight = 251;  // the panel's height when open
    static constexpr int kStep = 5;          // pixels per tick of the slide
    static constexpr int kTickMs = 6;
    bool Open = false;          // open or opening ("Suchen" pressed once)
    int Height = 0;             // 0 closed, kOpenHeight open; between while it slides
    bool Sliding = false;       // the slide's timer runs
    bool ButtonVisible = false;  // "Suchen" is offered (the sound view)
    QString Text;
    QStringList Lines;                // the hit list as shown
    std::vector<SoundEntry> Hits;     // the found entries, row by row
    int Picked = -1;                  // the hit chosen last, marked in the list; -1 none
};

// The way a browser's live sends leave: straight to the output, or for the
// Yamaha arrangers through one queue that keeps the spaced sends of a click
// in order. Built before the frame, which sends through it.
struct GroupedSendPath {
    GroupedSendPath(IBrowserOutput& out, const BrowserHooks& hooks, bool queued);
    std::unique_ptr<YamahaSendQueue> Queue;
    std::unique_ptr<QueuedBrowserOutput> Queued;
    IBrowserOutput& Out;
};

class GroupedBrowser final : private GroupedSendPath, public BrowserFrame {
public:
    GroupedBrowser(const GroupedSet& set, SongDocument& doc, IBrowserOutput& out, BrowserHooks hooks = {});

    // The Yamaha arrangers' part (null for every other set).
    std::unique_ptr<YamahaExtras> Yamaha;

    const GroupedSet& Set;
    GroupedView View;
    QString Caption;
    bool german() const { return m_german; }  // the language of the last opening

    OpenResult Prepare(const OpenRequest& r) override;

    // The radio buttons: shows bank `g` in the current mode; sends nothing.
    void SwitchGroup(int g);
    void LB_CategoriesClick(int row);
    void LB_SoundsClick(int row);
    void LB_DrumsClick(int row);
    // A structure bank (GroupedGm2.cpp): the capital tone of row `row` in
    // the selected family is chosen (the revoicer button is left alone); a
    // variation of the selected capital tone is chosen.
    void LB_CapitalTonesClick(int row);
    void LB_VariationsClick(int row);

    // ---- The Korg Pa models with search (GroupedSearchBrowser.cpp) ----------
    SearchPanel Search;
    // "Suchen": opens the panel (text and hits emptied) or closes it (both kept).
    void Btn_SearchClick();
    // The search box's text changed (typed or set).
    void E_SelectSoundNameChange(const QString& text);
    // A hit clicked: chosen as a sound click chooses.
    void SelectedSoundsListClick(int row);
    // One tick of the panel's slide: 5 pixels towards open or closed; the
    // tick that finds it there stops the slide (Opened: the search box takes
    // the focus; Closed: "Suchen" does).
    enum class SlideTick : uint8_t { Idle, Moved, Opened, Closed };
    SlideTick SearchPanelTimerTimer();
    // A radio button released: with the panel open (higher than 1) the
    // search runs again for the new bank after 100 ms; `searched` then
    // shows the new hits.
    void RadioMouseUp(std::function<void()> searched = {});
    // Shows bank g's kit list (headless kit choices).
    void ShowKits(int g);
    // The label menu's save item: its text ("-" without a checked bank) and
    // the bank it saves (-1: none).
    QString SaveMenuText(bool german) const;
    int SaveMenuGroup() const;
    // The drum-channel test of the group radios, on the current choice.
    bool DrumChannelChoice() const;

    CategoryView& current() { return View.Groups[size_t(View.Current)].View; }
    const CategoryView& current() const { return View.Groups[size_t(View.Current)].View; }

protected:
    QString frameProgramName(int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s) const override
    {
        return Set.ProgramChangeName(msb, lsb, program, s);
    }

private:
    friend class YamahaExtras;
    OpenResult prepareSearched(const OpenRequest& r);
    OpenResult prepareArranger(const OpenRequest& r);
    void switchSearched(int g);
    void soundsClickSearched(int row);
    void runSearch();
    void showCategory(int g, int row);
    void selectFound(int g, int entry);
    void titleFantomOpening(int g);  // the fantom XR opening's headings
    int kitGroupOfChoice() const;
    // The structure lists (GroupedGm2.cpp): family c's capital tones; the
    // program's family, capital tone and variations with the variation of `lsb`.
    void fillGm2Capitals(int g, int category);
    void selectGm2(int g, int program, int lsb);
    std::vector<int> gm2Row(int g, int program) const;  // entry indexes, the capital tone first
    // The radio rules of the Roland sets (RolandGroupSwitch.cpp).
    void switchRoland(int g);
    // The Motif opener and radios (MotifGroupedBrowser.cpp).
    OpenResult prepareMotif(const OpenRequest& r);
    void switchMotif(int g);
    // The Yamaha S90 and S90 ES radios (RolandGroupSwitch.cpp).
    void switchS90(int g);
    // The Korg Kronos radios (RolandGroupSwitch.cpp).
    void switchKronos(int g);
    void clearSounds(int g);
    bool m_german = false;  // the language of the last opening
    int m_channel10Copies = 0;  // the kit click's copies on channel 10 (Yamaha arrangers)
};

}  // namespace vlx
