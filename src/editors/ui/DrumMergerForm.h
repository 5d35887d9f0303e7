#pragma once
// The drum merger window: the main kit on the left, the second or third kit
// on the right; ">>" and "<<" mark notes to change kit, OK runs the merge.
#include "editors/ui/DrumSplitterForm.h"

namespace vlx {

class TDrumMergerForm : public QDialog {
    Q_OBJECT
public:
    TDrumMergerForm(SongDocument& doc, DrumToolWindowServices services, QWidget* parent = nullptr);

    // Fills the window for the song as it is (each opening starts afresh).
    void Prepare();

    void CB_OtherDrumKitMidiChannelChange();
    void LB_MainDrumKitInstrumentsClick();
    void LB_OtherDrumKitInstrumentsClick();
    void Btn_MoveToOtherInstrumentClick();
    void Btn_MoveToMainInstrumentClick();
    void Btn_OKClick();
    void Btn_CloseClick();

    int MainDrumMidiChannel = 16;
    int OtherDrumMidiChannel = 16;
    std::array<bool, 128> MainDrumMoveInstruments{};
    std::array<bool, 128> OtherDrumMoveInstruments{};
    int MainDrumInstrumentIndex = -1;
    QString MainDrumInstrumentName;
    int OtherDrumInstrumentIndex = -1;
    QString OtherDrumInstrumentName;
    DrumToolResult LastResult;

    QGroupBox* GB_DrumSplitter = nullptr;
    QLabel* L_MainDrumKit = nullptr;
    QListWidget* LB_MainDrumKitInstruments = nullptr;
    QPushButton* Btn_MoveToOtherInstrument = nullptr;
    QPushButton* Btn_MoveToMainInstrument = nullptr;
    QComboBox* CB_OtherDrumKitMidiChannel = nullptr;
    QListWidget* LB_OtherDrumKitInstruments = nullptr;
    QPushButton* Btn_Close = nullptr;
    QPushButton* Btn_OK = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    bool inKit(int channel, int note) const;
    QString lineOf(int channel, int note) const;
    void fillLists();
    void rebuildRight();
    void rebuildLeft(bool namedMainOnly);
    QString message(const char* de, const char* en) const;

    SongDocument& doc;
    DrumToolWindowServices svc;
    TKeyPreview m_keys{this, [this](QKeyEvent* e) {
        return DrumToolKey(e, [this] { Btn_OKClick(); }, [this] { Btn_CloseClick(); }, svc.ForwardKey);
    }};
};

}  // namespace vlx
