#pragma once
// The editor window of one chorus, reverb, variation or insertion block of a
// Yamaha arranger model: the caption, the type field with its effect menu,
// the part field with its part menu (variation and insertion), one row of
// name, slider and value per shown control, and the user-slot menu where the
// model keeps one. The window only draws: every change goes to the block's
// BlockController (the one the records keep for the block, which the load
// sync, the channel exchange and the part release drive too), the keys and
// the wheel through BlockEditorKeys; whenever the block's effectsChanged
// comes, from whoever edited it, what the controller holds is shown again.
#include "effects/BlockController.h"
#include "effects/BlockEditorRules.h"
#include "effects/EffectEditorParts.h"
#include "effects/EffectModels.h"
#include "effects/ui/EffectWindowSetup.h"
#include "effects/ui/EffectEditorFrame.h"

#include <array>
#include <functional>
#include <memory>

class QKeyEvent;
class QLabel;
class QMenu;
class QAction;

namespace vlx {

class TCustomTrackBar;
class TSkinnedSlider;
struct FormPlace;

// What the program gives an editor.
struct BlockEditorSetup {
    SongDocument* Doc = nullptr;
    ModelEffectRecords* Records = nullptr;
    const EffectModelDescriptor* Descriptor = nullptr;
    EffectBlockId Block = EffectBlockId::Chorus;
    int Dsp = 0;                         // the insertion block's number
    IEffectOutput* Output = nullptr;     // null: nothing is sent
    std::shared_ptr<IEffectOutput> OwnedOutput;   // kept alive with the window (Output points into it)
    bool German = false;
    bool ShowAllParams = false;          // YamahaDSPShowAllParams: the depth rows show
    PartMenuShape PartMenu;              // insertion blocks: "Mic" offered, channels hidden
    QString PartLabel;                   // a Motif part insertion's part line at first ("Ch. 1")
    // The place: centred on `Anchor` (also when a coordinate is below -9998), else Left, Top.
    bool Centred = true;
    int Left = 0, Top = 0;
    QWidget* Anchor = nullptr;
    FormPlace* Place = nullptr;          // kept up to date with the window's place and visibility
    IEffectSlotStore* Slots = nullptr;   // null: no user-slot menu
    // Whether a song is loaded (the wheel works only then).
    std::function<bool()> SongLoaded;
    // The keys the window does not use; true when used up. Default: the program's keyboard.
    std::function<bool(QKeyEvent*)> PassKey;
    // The song's file, for the one-block export.
    std::function<QString()> SongPath;
    std::function<void(const QString&)> Message;
    std::function<bool(const QString&)> Ask;
    // An insertion block's button on the main window after the block's
    // records were reset for the next song: on or off, and its hint.
    std::function<void(const EffectBlockRef& block, bool on, const QString& hint)> ButtonReset;
};

// The controller the window would edit; null when the catalogue has no view
// of the block (the editor then does not exist).
bool BlockEditorAvailable(const EffectModelDescriptor& d, EffectBlockId block);

class BlockEditorWindow : public EffectEditorFrame, public IEffectWindow, public IEffectPartMenu, public IEffectParameterFocus {
public:
    static constexpr int kRows = BlockController::kMaxControl + 1;   // controls 1..kMaxControl

    explicit BlockEditorWindow(BlockEditorSetup setup, QWidget* parent = nullptr);
    ~BlockEditorWindow() override;

    BlockController& controller() { return *m_c; }
    const BlockController& controller() const { return *m_c; }
    BlockEditorKeys keys() { return BlockEditorKeys(*m_c, m_s.ShowAllParams); }
    const BlockEditorBehaviour& behaviour() const { return m_b; }

    // ---- IEffectWindow --------------------------------------------------------------
    void ResetInsertion(int thruIndex, bool partOff, const QString& partLabel) override;
    void InsertionRecordsReset(int thruIndex, bool partOff, const QString& partLabel) override;
    void PartChanged() override;
    void BlockChanged() override;
    bool IsShown() const override { return isVisible(); }
    void SetShown(bool shown) override;
    // ---- IEffectPartMenu -------------------------------------------------------------
    int PartMidiIndex() const override;
    void SetPartItemText(int strip, const QString& text) override;
    void SetPartNumberText(const QString& text) override;
    void PickPart(int part) override;
    // ---- IEffectParameterFocus ----------------------------------------------------------
    void SetActiveParameter(int parameter) override;

    // ---- Handlers (tests call them as the mouse does) ---------------------------------
    void NameLabelPressed(int n);
    void ValueDoubleClicked(int n);
    // A press on the caption: Alt+left runs the one-block export where the model has it.
    void CaptionPressed(Qt::MouseButton button, Qt::KeyboardModifiers mods) override;
    void Panel_EffectsClick();
    void Panel_PartNumberClick();
    // The preset row of the Motif XF and XS chorus and reverb (BlockEditorPresets.cpp).
    void Panel_PresetsClick();
    void ChoosePreset(int place);
    // A type item of the effect menu (the row), "Through", "No Effect".
    void ChooseRow(int row);
    // A part-menu item: 0..15 the strips, BlockController::kItemOff / kItemMic / kItemSystem.
    void ChoosePartItem(int item);
    void SliderWheel(int n, int wheelDelta);

    // ---- What the window shows (tests read it) ---------------------------------------
    QMenu* effectMenu() const { return m_effectMenu; }
    QMenu* partMenu() const { return m_partMenu; }
    QMenu* userMenu() const { return m_userMenu; }
    QMenu* presetMenu() const { return m_presetMenu; }
    QLabel* presetLabel() const { return m_presetName; }
    QWidget* presetPanel() const { return m_presetPanel; }
    QLabel* typeLabel() const { return m_typeName; }
    QLabel* partLabel() const { return m_partName; }
    QLabel* nameLabel(int n) const { return m_names[size_t(n)]; }
    QLabel* valueLabel(int n) const { return m_values[size_t(n)]; }
    TCustomTrackBar* slider(int n) const { return m_sliders[size_t(n)]; }
    QWidget* middlePanel() const { return m_middle; }
    // Shows what the controller holds: type, part, rows, values, height.
    void ShowController();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Rows (BlockEditorRows.cpp).
    void buildPanels();
    void buildRows();
    // The width the type field's label needs for the longest name of the types the menu offers.
    int LongestTypeNameWidth(const QLabel& label) const;
    void layoutRows();
    // No type shown yet in an editor that keeps its designed rows until then.
    bool designed() const;
    // In that state: whether row n shows, and its slider one step up or down.
    bool designedRowShown(int n) const;
    bool stepDesignedRow(int n, bool raise);
    void layoutDesigned(int firstY);
    void showValues();
    // Menus (BlockEditorMenus.cpp).
    void buildEffectMenu();
    void buildPartMenu();
    void buildUserMenu();
    void markEffectMenu();
    void markPartMenu();
    void userMenuChosen(int which);
    // Presets (BlockEditorPresets.cpp).
    void buildPresetRow();
    void showPresets();
    // The Up and Down keys with Ctrl or Shift; false when they mean the plain row step.
    bool steppedByModifier(int delta, bool ctrl, bool shift);

    void changed();
    QString text(const char* german, const char* english) const;

    BlockEditorSetup m_s;
    BlockController* m_c = nullptr;        // the block's one controller, kept with the records
    IEffectOutput* m_otherOutput = nullptr;   // the controller's output before the window's
    BlockEditorBehaviour m_b;
    bool m_showing = false;   // ShowController runs: slider signals only reflect it
    bool m_blank = false;     // reset for the next song: "Through", no part, no rows
    // While blank: the part the window counts as chosen (Off after its
    // start and the set-up's reset; a records reset keeps what it was).
    int m_blankPart = BlockController::kPartOff;
    // The menu's "No Effect" shrank the window at this layout count of the
    // controller; -1: not shrunk. The next type shown ends it.
    int m_collapsedAt = -1;
    bool collapsed() const;

    QWidget* m_middle = nullptr;
    QWidget* m_bottom = nullptr;
    QLabel* m_typeCaption = nullptr;
    QWidget* m_typePanel = nullptr;
    QLabel* m_typeName = nullptr;
    QLabel* m_partCaption = nullptr;
    QWidget* m_partPanel = nullptr;
    QLabel* m_partName = nullptr;
    QLabel* m_user = nullptr;
    std::array<QLabel*, kRows> m_names{};
    std::array<QLabel*, kRows> m_values{};
    std::array<TCustomTrackBar*, kRows> m_sliders{};

    QMenu* m_effectMenu = nullptr;
    QMenu* m_partMenu = nullptr;
    QMenu* m_userMenu = nullptr;
    std::array<QAction*, 16> m_partItems{};
    QAction* m_partOff = nullptr;
    QAction* m_partMic = nullptr;
    QAction* m_partSystem = nullptr;
    std::array<QAction*, 3> m_userItems{};
    QLabel* m_presetCaption = nullptr;
    QWidget* m_presetPanel = nullptr;
    QLabel* m_presetName = nullptr;
    QMenu* m_presetMenu = nullptr;
    std::vector<QAction*> m_presetItems;   // by place
    std::vector<std::pair<QMenu*, std::vector<int>>> m_categoryRows;   // a submenu and the rows under it
    std::vector<std::pair<QAction*, int>> m_rowItems;
    std::vector<int> m_topRows;   // the rows the effect menu offers at its top level ("Through", "No Effect")
};

}  // namespace vlx
