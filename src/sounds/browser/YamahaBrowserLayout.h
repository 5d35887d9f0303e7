#pragma once
// The window rows of the Yamaha arranger browsers (PSR-S900 to SX900,
// Tyros 2 to 5, Genos): each model's client size, the places of its
// controls, their texts in both languages, its search rules, and the rule
// that lays the window out for a client height. One row per model, read by
// the one multi-bank window and its search; no form per model.
#include "sounds/browser/YamahaSearch.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

namespace vlx {

struct YamahaWindowRow {
    int Code = 0;
    int Width = 460, Height = 360;  // the design client size
    // The set-up after creation, the stored height and the layout on resize
    // (every model but the PSR-S900, which keeps its design layout).
    bool Setup = true;
    int MinHeight = 322;       // the smallest client height the layout allows
    int DefaultHeight = 322;   // "PatchesFormHeight" never stored
    // Above the bottom row's top: the with-effects box, the Old/New Voice
    // buttons and their labels (-1: the model has none).
    int BoxAbove = 55, VoiceButtonsAbove = 30, VoiceLabelsAbove = 30;

    // Top row (y 5): the label, the radios Panel, Legacy, XG/GM, GM2, Custom
    // (-1: no radio), the Solo box.
    std::array<int, 5> RadioX{70, 130, 200, 270, 330};
    int SoloX = 405;
    int SoundsLabelX = 205;
    QRect Categories{10, 45, 185, 231}, Sounds{200, 45, 250, 231}, Kits{10, 45, 440, 231};
    int BoxY = 280;
    // Old Voice / New Voice (VoicesY < 0: none).
    int VoicesY = 303, OldLabelX = 15, OldX = 35, NewLabelX = 230, NewX = 260, VoiceW = 190;
    // The bottom row.
    int ButtonsY = 330, ButtonH = 22;
    int RevoicerX = 10, RevoicerW = 150, FirstNoteX = 170, SearchX = 220, SearchW = 60;
    int CancelX = 290, CancelW = 80, OkX = 380, OkW = 70;
    // The search panel: its width, the field's and the hit list's widths.
    int PanelW = 440, FieldW = 330, HitsW = 420;

    // Texts (German design, English at creation).
    QString CaptionDe, CaptionEn;
    QString BoxDe, BoxEn;
    QString VoicesLabel = QStringLiteral("Voices");   // over the radios
    QString SoundsLabel = QStringLiteral("Voices");   // over the voice list
    QString CategoriesDe = QStringLiteral("Kategorien:");
    bool SearchTitleGermanOnly = true;  // "Suche nach Sounds" in both languages
    // The "Voices" label opens the save menu also on a model without the
    // sort option (the models with it always have the menu); the order of
    // its items is the arranger row's `savemenu`.
    bool SaveMenu = false;
    // The hints of "< >", Old Voice and New Voice stay German in English,
    // and Old Voice has none.
    bool VoiceHintsGermanOnly = false;
    // The hints of "< >", Old Voice and New Voice exist in English only
    // (empty in German).
    bool VoiceHintsEnglishOnly = false;
    // The buttons' hints show on hover (the Tyros 5 has none; the Genos
    // window carries them without showing them).
    bool ButtonHints = true;

    // The search panel: where its slide stops, and the groups whose radio
    // press searches at once (on the group still shown).
    SearchSlideRule Slide{-1, 15, 3};
    QStringList PressSearches;
};

// The row of a model; null for any other code.
const YamahaWindowRow* yamahaWindowRow(int code);

// Where the layout puts the controls for a client height.
struct YamahaLayout {
    int ClientHeight = 0;  // after the minimum
    int ButtonsY = 0;
    int VoiceButtonsY = -1, VoiceLabelsY = -1;
    int BoxY = 0;
    int ListHeight = 0;
    int OpenPanelHeight = 0;  // an open panel's height
    int HitsHeight = 0;
};
// The layout rule of `row` for the client height `height`.
YamahaLayout yamahaLayout(const YamahaWindowRow& row, int height);

// Top of the search panel over the lists, and of the hit list in it.
constexpr int kYamahaPanelTop = 28;
constexpr int kYamahaHitsTop = 60;

}  // namespace vlx
