#pragma once
// The controller overview window: one controller of the list for all
// sixteen strips, one row each with the strip's name, a slider and the
// value. A row's slider edits its strip by the strip controller edit.
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QMenu;

namespace vlx {

struct MixerContext;
class TCustomTrackBar;
class TClickLabel;

class TControllerForm : public QWidget {
    Q_OBJECT
public:
    TControllerForm(MixerContext& ctx, QWidget* parent = nullptr);

    // Brings all rows up to date for ControllerIndex; shows only, never edits.
    void ShowController();
    // The controller panel's edit of the active strip `s` moves its row to
    // `v`; a row that changes runs its own edit of the strip.
    void MirrorRowValue(int s, int v);
    // The row names (the patch-name display writes them, the name's first "&"
    // doubled); the row shows a single "&".
    void SetRowName(int s, const QString& name);
    // Chooses a controller of the list, as its menu item does.
    void ChooseController(int number);

    int ControllerIndex() const;
    int ActiveParameter() const;

    std::array<TCustomTrackBar*, 16> MidiCh_CtrlValue{};
    std::array<QLabel*, 16> L_MidiIndex{};
    std::array<TClickLabel*, 16> L_MidiIndexValue{};
    QLabel* L_ControllerNumber = nullptr;
    QMenu* PopupMenu_ControllerList = nullptr;

    // Runs when the active strip's row was edited: the controller panel's
    // slider of that controller moves to the value, and runs the panel's edit
    // when it changes (set by the main window).
    std::function<void(int controller, int value)> OnActiveStripEdited;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RowChanged(TCustomTrackBar* slider);
    void StepRow(TCustomTrackBar* slider, int delta);

    MixerContext& ctx;
    bool fShowing = false;
};

}  // namespace vlx
