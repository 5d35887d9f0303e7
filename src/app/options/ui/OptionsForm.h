#pragma once
// The settings window: seven tabs of options, the output-routing grid and
// the two audio-routing grids. It mirrors an OptionsState; every handler
// forwards to the core functions of src/app/options and shows the state
// again. Each opening refills it from the program's state; only OK applies.
#include "app/options/OptionsApply.h"
#include "app/options/OptionsModel.h"

#include <QDialog>

#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace vlx {

class AppContext;
class TMainForm;

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    TOptionsForm(AppContext& ctx, TMainForm& main);

    AppContext& ctx;
    TMainForm& main;
    OptionsState State;

    // Showing the window refills it first (every opening starts from the program's state).
    void setVisible(bool visible) override;
    // The filling of an opening: the state from the program, then the controls from the state.
    void FillFromMain();

    void Btn_OKClick();
    void Btn_CancelClick();
    // Playback started (false) or stopped (true): the output group and the
    // routing grid follow, also while the window is open.
    void EnableOutputs(bool enabled);

    QTabWidget* TC_Settings = nullptr;
    QTableWidget* ASG_MidiOutputs = nullptr;
    QTableWidget* ASG_MotifAudioRouting = nullptr;
    QTableWidget* ASG_Integra7AudioRouting = nullptr;
    QComboBox* CB_MidiInput = nullptr;
    QComboBox* CB_MidiOutput = nullptr;
    QComboBox* CB_Instrument = nullptr;
    QComboBox* CB_RolandSCDefaultMapIdx = nullptr;
    QComboBox* CB_YamahaAutoVocalHarmonyIdx = nullptr;
    QSpinBox* LyricsFontSizePicker = nullptr;
    QComboBox* LyricsFontNamePicker = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    // The grid's cells of one row.
    QCheckBox* gridUse(int row) const;
    QWidget* gridDefault(int row) const;  // a QRadioButton
    QComboBox* gridModel(int row) const;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ApplyTexts();
    void ShowState();
    void ShowGrid();
    void ShowAudioGrids();
    void RebuildGridRows();
    void AlignGridHeadings();
    // An audio-routing grid as high as the whole rows that fit in its holder.
    void FitWholeRows(QTableWidget* grid);
    void Message(const QString& text);
    OptionsHost MakeHost();
    void LyricsFontSizeSelected(int size);
    void LyricsFontNameSelected(const QString& name);

    bool m_showing = false;  // the controls are being set from the state: no handler runs
    bool m_filling = false;
};

}  // namespace vlx
