/*
 * Builds one window row per arranger model and turns a row plus a client height into control
 * positions. Two helper functions give shared starting points, makeRows adjusts them or the
 * struct's defaults for each model, and yamahaWindowRow looks up the finished table by code.
 * yamahaLayout keeps no state: it reads just the row and the height it is given, so it can be
 * called again for every new height. A field that no step sets keeps its default from the header.
 */
#include "sounds/browser/YamahaBrowserLayout.h"

#include <algorithm>
#include <vector>

namespace vlx {

namespace {

// The rows share these texts, so an edit here changes several models. kBoxDsp and kBoxDspLower
// differ only in the capital of "Voices", and the PSR-S950 sets its own German text instead.
const QString kBoxSounds = QStringLiteral("beim Wechseln der Sounds auch DSPs und Effekte laden");
const QString kBoxVoices = QStringLiteral("beim Wechseln der Voices auch DSPs und Effekte laden");
const QString kBoxCorresponding = QStringLiteral("when changing Voices also load the corresponding DSP and settings");
const QString kBoxDsp = QStringLiteral("when changing Voices also load the DSP and settings");
const QString kBoxDspLower = QStringLiteral("when changing voices also load the DSP and settings");

// The PSR-S900, S910, S950 and the Tyros 2: 460 x 330, one row of buttons,
// no Old/New Voice.
YamahaWindowRow olderRow(int code)
{
    YamahaWindowRow r;
    r.Code = code;
    r.Height = 330;
    r.DefaultHeight = 323;
    r.MinHeight = 325;
    r.BoxAbove = 20;
    // Negative distances make yamahaLayout skip both positions, which then stay at -1.
    r.VoiceButtonsAbove = r.VoiceLabelsAbove = -1;
    r.RadioX = {60, 120, 190, 260, -1};
    r.SoloX = 400;
    r.SoundsLabelX = 195;
    r.Categories = {10, 45, 175, 231};
    r.Sounds = {190, 45, 260, 231};
    r.Kits = {10, 45, 440, 231};
    r.VoicesY = -1;
    r.ButtonsY = 300;
    r.RevoicerW = 140;
    r.FirstNoteX = 160;
    r.SearchX = 210;
    r.CancelX = 280;
    r.OkX = 370;
    r.OkW = 80;
    r.BoxDe = kBoxSounds;
    r.BoxEn = kBoxCorresponding;
    r.SearchTitleGermanOnly = false;
    r.Slide = {-1, 13, -1};
    r.PressSearches = {QStringLiteral("xg"), QStringLiteral("gm2")};
    return r;
}

// The PSR-SX900 and the Genos: 500 wide.
YamahaWindowRow wideRow(int code)
{
    // The lists fill the 500 pixels: the categories end at 225, the sounds run from 230 to 490,
    // and the kits span the same 10 to 490.
    YamahaWindowRow r;
    r.Code = code;
    r.Width = 500;
    r.RadioX = {70, 135, 210, 285, 350};
    r.SoloX = 440;
    r.SoundsLabelX = 235;
    r.Categories = {10, 45, 215, 231};
    r.Sounds = {230, 45, 260, 231};
    r.Kits = {10, 45, 480, 231};
    r.OldLabelX = 14;
    r.NewLabelX = 252;
    r.NewX = 280;
    r.VoiceW = 210;
    r.SearchX = 230;
    r.SearchW = 80;
    r.CancelX = 330;
    r.OkX = 420;
    r.PanelW = 480;
    r.FieldW = 370;
    r.HitsW = 460;
    r.BoxDe = kBoxVoices;
    r.BoxEn = kBoxDspLower;
    return r;
}

// Each row is copied into the table when pushed, so its fields must be set before the push_back.
// Codes must differ, because the lookup returns the first match.
std::vector<YamahaWindowRow> makeRows()
{
    std::vector<YamahaWindowRow> rows;

    YamahaWindowRow s900 = olderRow(41);
    s900.Setup = false;
    // Without a Legacy radio the XG/GM and GM2 radios move one place left, to 120 and 190.
    s900.RadioX = {60, -1, 120, 190, -1};
    s900.RevoicerX = 8;
    s900.Slide = {238, 0, -1};  // stops at 240 from 0
    s900.PressSearches = {QStringLiteral("panel"), QStringLiteral("xg"), QStringLiteral("gm2")};
    s900.CategoriesDe = QStringLiteral("Kategorien");
    s900.CaptionDe = QStringLiteral(" Yamaha PSR-S900");
    s900.CaptionEn = QStringLiteral("Yamaha PSR-S900 sound set");
    rows.push_back(s900);

    YamahaWindowRow s910 = olderRow(59);
    s910.CaptionDe = QStringLiteral("Yamaha PSR-S910");
    s910.CaptionEn = QStringLiteral("Yamaha PSR-S910 sound set");
    rows.push_back(s910);

    YamahaWindowRow s950 = olderRow(70);
    s950.CaptionDe = QStringLiteral(" Yamaha PSR-S950");
    s950.CaptionEn = QStringLiteral("Yamaha PSR-S950 sound set");
    s950.BoxDe = QStringLiteral("beim Wechseln der Sounds auch DSP und Effekte laden");
    s950.VoicesLabel = s950.SoundsLabel = QStringLiteral("Voices:");
    s950.CategoriesDe = QStringLiteral("Kategorien");
    rows.push_back(s950);

    YamahaWindowRow t2 = olderRow(31);
    t2.DefaultHeight = 322;
    t2.MinHeight = 323;
    t2.BoxAbove = 25;
    t2.RadioX = {60, -1, 120, 190, 260};
    t2.SoundsLabel = QStringLiteral("Voices:");
    t2.CategoriesDe = QStringLiteral("Kategorien");
    t2.CaptionDe = QStringLiteral(" Yamaha Tyros2");
    t2.CaptionEn = QStringLiteral("Yamaha Tyros2 sound set");
    t2.Slide = {-1, 13, 5};
    t2.PressSearches = {QStringLiteral("panel"), QStringLiteral("xg"), QStringLiteral("gm2"), QStringLiteral("custom")};
    t2.VoiceHintsEnglishOnly = true;
    rows.push_back(t2);

    YamahaWindowRow s970;
    s970.Code = 80;
    s970.RadioX = {70, 130, 200, 270, -1};
    s970.BoxDe = kBoxSounds;
    s970.BoxEn = kBoxDsp;
    s970.CaptionDe = QStringLiteral("Yamaha PSR-S970");
    s970.CaptionEn = QStringLiteral("Yamaha PSR-S970 sound set");
    s970.VoiceHintsGermanOnly = true;
    rows.push_back(s970);

    YamahaWindowRow sx900 = wideRow(97);
    sx900.CaptionDe = QStringLiteral("Yamaha PSR-SX900");
    sx900.CaptionEn = QStringLiteral("Yamaha PSR-SX900 sound set");
    rows.push_back(sx900);

    // Tyros 3 and 4: the with-effects box higher, the Old/New buttons one up.
    YamahaWindowRow t3;
    t3.Code = 54;
    t3.MinHeight = 353;
    t3.BoxAbove = 51;
    t3.VoiceButtonsAbove = 31;
    t3.VoiceLabelsAbove = 25;
    t3.SoundsLabel = QStringLiteral("Voices:");
    t3.CategoriesDe = QStringLiteral("Kategorien");
    t3.BoxDe = kBoxSounds;
    t3.BoxEn = kBoxCorresponding;
    t3.CaptionDe = QStringLiteral("Yamaha Tyros3");
    t3.CaptionEn = QStringLiteral("Yamaha Tyros3 sound set");
    t3.SearchTitleGermanOnly = false;
    t3.Slide = {-1, 13, 5};
    t3.SaveMenu = true;
    t3.VoiceHintsEnglishOnly = true;
    rows.push_back(t3);

    // Starts as a copy of the finished Tyros 3 row, so heights, slide, save menu and hint rules
    // carry over, and a change to t3 reaches this model too unless it is overridden below.
    YamahaWindowRow t4 = t3;
    t4.Code = 62;
    t4.VoiceLabelsAbove = 30;
    t4.BoxEn = kBoxDsp;
    t4.CaptionDe = QStringLiteral("Yamaha Tyros 4");
    t4.CaptionEn = QStringLiteral("Yamaha Tyros4 sound set");
    t4.PressSearches = {QStringLiteral("xg"), QStringLiteral("gm2")};
    rows.push_back(t4);

    YamahaWindowRow t5;
    t5.Code = 74;
    t5.BoxDe = kBoxVoices;
    t5.BoxEn = kBoxDspLower;
    t5.CaptionDe = QStringLiteral("Yamaha Tyros5");
    t5.CaptionEn = QStringLiteral("Yamaha Tyros5 sound set");
    t5.ButtonHints = false;
    rows.push_back(t5);

    YamahaWindowRow genos = wideRow(87);
    genos.CaptionDe = QStringLiteral("Yamaha Genos");
    genos.CaptionEn = QStringLiteral("Yamaha Genos sound set");
    genos.ButtonHints = false;
    rows.push_back(genos);
    return rows;
}

}  // namespace

// The table is built on the first call and never changes afterwards, so the returned pointer stays
// valid and callers may keep it. Callers must handle null for an unknown code.
const YamahaWindowRow* yamahaWindowRow(int code)
{
    static const std::vector<YamahaWindowRow> rows = makeRows();
    for (const YamahaWindowRow& r : rows)
        if (r.Code == code) return &r;
    return nullptr;
}

// Works upwards from the bottom edge, so the lower controls keep their distance from it and the
// lists take up any change in height. With the default row and height 322, ButtonsY is 322 - 22 -
// 10 = 290, BoxY 235 and ListHeight 235 - 45 - 5 = 185.
YamahaLayout yamahaLayout(const YamahaWindowRow& row, int height)
{
    YamahaLayout l;
    // Below the minimum the lists would get no room (or a negative height).
    l.ClientHeight = std::max(height, row.MinHeight);
    l.ButtonsY = l.ClientHeight - row.ButtonH - 10;
    if (row.VoiceButtonsAbove >= 0) l.VoiceButtonsY = l.ButtonsY - row.VoiceButtonsAbove;
    if (row.VoiceLabelsAbove >= 0) l.VoiceLabelsY = l.ButtonsY - row.VoiceLabelsAbove;
    l.BoxY = l.ButtonsY - row.BoxAbove;
    l.ListHeight = l.BoxY - row.Categories.y() - 5;
    l.OpenPanelHeight = l.BoxY - kYamahaPanelTop - 5;
    // This equals OpenPanelHeight less the hit list's top and 10 pixels below it: for BoxY 235 the
    // panel is 202 high and the hits 132.
    l.HitsHeight = l.BoxY - kYamahaPanelTop - kYamahaHitsTop - 15;
    return l;
}

}  // namespace vlx
