#pragma once
// What the master EQ editors of the Yamaha arrangers are made of: per model
// the caption, the band sliders (their template links, rows, kinds, first
// ranges and texts), the five presets with their ranges and defaults, and
// the few ways the models differ. Read at run time from
// data/effects/master-eq.txt.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace vlx {

enum class MasterEqKind : uint8_t { Gain, Frequency, Q, Shape };

struct MasterEqSlider {
    int Number = 0;   // 1..26: the slider's number and its template link
    QString Name;     // the name label
    int Row = 0;      // y in the middle panel
    MasterEqKind Kind = MasterEqKind::Gain;
    int Min = 0, Max = 127;   // until the first preset
    QString Text;             // the value label until the first value
    int LabelDy = 3;          // the labels' y below the row
};

struct MasterEqPreset {
    QString Name;
    int Type = 0;                // the type number the keyboard knows it by
    std::vector<int> Defaults;   // by slider number - 1
};

struct MasterEqEditor {
    QString Model;     // "Tyros5", as models.txt names it
    QString Caption;
    QString Subkey;    // the user slot's settings subkey
    int Width = 420, Height = 527, Middle = 455;
    std::vector<MasterEqSlider> Sliders;   // screen order
    std::vector<std::pair<int, int>> Ranges;   // the presets' ranges by slider number - 1
    std::vector<MasterEqPreset> Presets;
    QStringList MenuItems;
    int TypeLabelX = 25, TypeLabelY = 2, TypeLabelW = 115;
    int NameLabelY = 3;
    bool Hz = false;
    bool WheelAwayLowers = false;
    bool MenuType9 = false;
    bool MenuHint = false;
    bool RowHints = false;
    bool FlatOff = false;
    bool BandsOffAfter = false;
    // Left and Right step the active slider also while it is disabled (a
    // shelving band's Q); else they leave a disabled slider alone.
    bool KeysStepDisabled = false;
    // The Motif racks: no presets, no type, no user slot; each slider goes
    // off at its own default; the other texts and keys of the flag "motif".
    bool Motif = false;
    std::vector<int> Defaults;   // Motif: by slider number - 1
    std::vector<int> LoadOrder;  // Motif: the slider numbers in the order a song is shown
    int NameX = 21;              // the name labels' left edge

    int sliderCount() const { return int(Sliders.size()); }
    // The slider with number `n`; null outside 1..count.
    const MasterEqSlider* slider(int n) const;
    // The band's Q slider that shape slider `n` switches; 0 for any other slider.
    int qPartner(int n) const;
    // The shape slider that switches Q slider `q`; 0 for any other slider.
    int shapeOf(int q) const;
};

struct MasterEqTable {
    std::map<QString, MasterEqEditor> Editors;   // by model
    QString Error;
    const MasterEqEditor* find(const QString& model) const;
};

MasterEqTable ParseMasterEqTable(const QByteArray& text, const QString& fileName);
const MasterEqTable& MasterEqEditors();
// The model's editor ("Genos"); null when the model has none.
const MasterEqEditor* MasterEqEditorOf(const QString& model);

}  // namespace vlx
