#pragma once
// The drum splitter window: the main kit's named notes on the left, the
// chosen ones on the right, the free channel they go to; OK runs the split.
#include "controls/ui/KeyPreview.h"
#include "editors/drums/DrumSplit.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vlx {

class SongDocument;

// What the splitter and merger windows need of the program.
struct DrumToolWindowServices {
    bool German = false;
    // The three drum editors' parts and kit names now.
    std::function<std::array<DrumEditorSetup, 3>()> Parts;
    std::function<QString(int part)> KitName;
    std::function<DrumToolEnv()> Env;
    std::function<void(const QString&)> ShowMessage;
    // After a run that changed the song: the parts and windows follow.
    std::function<void(const DrumToolResult&)> Done;
    // The merger's keys it does not use and every key release (the virtual
    // keyboard's shortcuts and notes); true when the key was used up there.
    // The splitter hands on no key.
    std::function<bool(QKeyEvent*)> ForwardKey;
};

// The keys of the splitter and the merger, seen before any of their
// controls: Esc cancels and Enter runs OK on their press; every other key,
// press and release, and every release goes to `toKeyboard` (the merger's
// virtual keyboard; the splitter has none and lets the other keys be).
// True: used up.
bool DrumToolKey(QKeyEvent* e, const std::function<void()>& ok, const std::function<void()>& cancel,
                 const std::function<bool(QKeyEvent*)>& toKeyboard);

class TDrumSplitterForm : public QDialog {
    Q_OBJECT
public:
    TDrumSplitterForm(SongDocument& doc, DrumToolWindowServices services, QWidget* parent = nullptr);

    // Fills the window for the song as it is (each opening starts afresh).
    void Prepare();

    void LB_SourceDrumInstrumentsClick();
    void LB_DestDrumInstrumentsClick();
    void Btn_MoveInstrumentClick();
    void Btn_RemoveInstrumentClick();
    void Btn_OKClick();
    void Btn_CloseClick();

    std::array<bool, 128> MoveInstruments{};
    int SourceInstrumentIndex = -1;
    QString SourceInstrumentName;
    int DestInstrumentIndex = -1;
    QString DestInstrumentName;
    DrumToolResult LastResult;

    QGroupBox* GB_DrumSplitter = nullptr;
    QLabel* L_SourceDrumKit = nullptr;
    QLabel* L_MidiChannel = nullptr;
    QComboBox* CB_DestMidiIndex = nullptr;
    QListWidget* LB_SourceDrumInstruments = nullptr;
    QPushButton* Btn_MoveInstrument = nullptr;
    QPushButton* Btn_RemoveInstrument = nullptr;
    QListWidget* LB_DestDrumInstruments = nullptr;
    QPushButton* Btn_Close = nullptr;
    QPushButton* Btn_OK = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    const TMidiChannelData* drumChannel() const;
    QString lineOf(int note) const;

    SongDocument& doc;
    DrumToolWindowServices svc;
    TKeyPreview m_keys{this, [this](QKeyEvent* e) {
        return DrumToolKey(e, [this] { Btn_OKClick(); }, [this] { Btn_CloseClick(); }, nullptr);
    }};
    int drumStrip = 16;
};

}  // namespace vlx
