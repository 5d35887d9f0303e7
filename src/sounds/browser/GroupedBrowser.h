#pragma once
// The browser of a set with several banks (factory and user sounds; the
// Kronos' Presets, GM2 and User), without its window: one radio group of
// banks, each bank a category view with its own kit list. A click writes
// the choice into the song at once; a factory sound is found by its
// position, a user sound by its name. Switching banks sends nothing and
// carries the category over by its name.
#include "sounds/GroupedSet.h"
#include "sounds/browser/BrowserFrame.h"
#include "sounds/browser/SoundBrowser.h"
#include "sounds/browser/SoundSetBrowser.h"

#include <QString>

#include <vector>

namespace vlx {

struct GroupedView {
    struct Group {
        QString Token;
        QString Label;
        bool Shown = true;  // has a radio button
        CategoryView View;  // its categories, sounds and kits with their selections
    };
    std::vector<Group> Groups;
    int Current = 0;       // the checked bank
    bool KitMode = false;  // the kit lists are shown, else categories and sounds
    QString Heading;       // L_Categories
    bool SoundsHeading = true;
    // The banks offered in the current mode (kit mode: those with kits).
    bool offered(int g) const;
};

class GroupedBrowser final : public BrowserFrame {
public:
    GroupedBrowser(const GroupedSet& set, SongDocument& doc, IBrowserOutput& out, BrowserHooks hooks = {});

    const GroupedSet& Set;
    GroupedView View;
    QString Caption;

    QString PrepareSoundBrowser(const OpenRequest& r);

    // The radio buttons: shows bank `g` in the current mode; sends nothing.
    void SwitchGroup(int g);
    void LB_CategoriesClick(int row);
    void LB_SoundsClick(int row);
    void LB_DrumsClick(int row);

    CategoryView& current() { return View.Groups[size_t(View.Current)].View; }
    const CategoryView& current() const { return View.Groups[size_t(View.Current)].View; }

protected:
    QString frameProgramName(int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s) const override
    {
        return Set.ProgramChangeName(msb, lsb, program, s);
    }

private:
    void showCategory(int g, int row);
    void selectFound(int g, int entry);
    int kitGroupOfChoice() const;
};

}  // namespace vlx
