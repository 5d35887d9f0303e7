#pragma once
// The browser of a set outside the General MIDI order, without its window:
// the frame's fields and rules, what its category view shows and selects,
// its list handlers and its opener. The window shows this state and calls
// the handlers; tests and smftool drive them directly.
//
// Rows are positions in the shown lists; -1 is "no row selected". A handler
// given a row outside its list acts as on an empty selection.
#include "sounds/NameQueries.h"
#include "sounds/SoundSet.h"
#include "sounds/browser/BrowserFrame.h"
#include "sounds/browser/SoundBrowser.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vlx {

// What the category view shows: categories beside their sounds, or the kit
// list, or one flat list of every sound, or the user voices of a set with a
// user bank (radios "Werksklänge" / "User Voices" switch between the factory
// sounds and them).
struct CategoryView {
    enum class Mode : uint8_t { Sounds, Kits, Flat, User };
    Mode Shown = Mode::Sounds;
    QString Heading;             // L_Categories
    bool SoundsHeading = true;   // L_Sounds ("Voices") shown
    QStringList Categories;
    QStringList Sounds;          // the sounds of CategoryRow
    QStringList Kits;
    QStringList Flat;
    int CategoryRow = -1, SoundRow = -1, KitRow = -1, FlatRow = -1;
    bool Radios = false;         // "Werksklänge" / "User Voices" shown (sound view of a user-bank set)
    QStringList User;            // the 128 user voices
    int UserRow = -1;
    // "User Voices" checked rather than "Werksklänge". Only the sound view
    // and the radios themselves switch it; the kit view and a refused bank
    // leave the radios as they were.
    bool UserChecked = false;

    // Which controls the window shows. As a rule they follow `Shown`; a
    // refused bank sets some of them for the new strip and leaves the others
    // as the last opening showed them, which no single mode describes.
    struct Lists {
        bool SoundsHeading = false, Categories = false, Sounds = false, Kits = false, Flat = false, User = false;
        bool Radios = false;
        bool Revoicer = false;  // the save-to-revoicer button may show
        bool operator==(const Lists&) const = default;
    };
    std::optional<Lists> Kept;  // set only by a refused bank, until the next view
};

// The controls the window shows for `v`.
CategoryView::Lists ShownLists(const CategoryView& v);

enum class BrowserList : uint8_t { Categories, Sounds, Kits, Flat, User };

// The kit line of `lines` whose leading number (the text before its first
// blank) equals `program`, the first of them; -1 when none.
int FindKitLine(const QStringList& lines, int program);

class SoundSetBrowser final : public BrowserFrame {
public:
    SoundSetBrowser(const SoundSet& set, SongDocument& doc, IBrowserOutput& out, BrowserHooks hooks = {});

    const SoundSet& Set;
    CategoryView View;
    QString Caption;

    // ---- Opening -------------------------------------------------------------
    // Prepares the browser for the strip as the sound window does. A bank the
    // set does not accept leaves the browser as it was and returns the
    // refusal on a user request (else empty).
    OpenResult Prepare(const OpenRequest& r) override;

    // ---- List clicks ----------------------------------------------------------
    void LB_CategoriesClick(int row);
    void LB_SoundsClick(int row);
    void LB_DrumsClick(int row);
    void LB_FlatClick(int row);
    // The user bank: a voice is bank MSB 2, LSB 0, program = row.
    void LB_UserClick(int row);
    // The radios: the factory sounds or the user voices (the current choice unchanged).
    void RB_GM2MouseDown();
    void RB_UserMouseDown();
    // A key released in a list: that list's click when the set chooses by key.
    void ListKeyUp(BrowserList list, int row);

    // ---- The category label's command -------------------------------------------
    // The lines written to the set's user list file.
    QStringList voicesToSave() const { return Set.voicesToSave(); }

protected:
    QString frameProgramName(int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s) const override
    {
        return NameQueries(Set).ProgramChangeName(msb, lsb, program, s);
    }

private:
    void showCategory(int row);
    bool m_german = false;
};

}  // namespace vlx
