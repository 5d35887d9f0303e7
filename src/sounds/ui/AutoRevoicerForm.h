#pragma once
// The auto-revoicer window: the rules of the main output's model in a grid,
// deleting a rule, and replacing the song's sounds by the rules. While it is
// open the model's browser offers its save-to-revoicer button.
#include "controls/ui/KeyPreview.h"
#include "sounds/browser/AutoRevoicer.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vlx {

class TPatchesForm;
struct SoundWindowEnv;

class TAutoRevoicerForm : public QWidget {
    Q_OBJECT
public:
    // `sounds` (the sound window) outlives this window; its environment
    // names the store, the song and the output.
    TAutoRevoicerForm(TPatchesForm& sounds, QWidget* parent = nullptr);

    RevoicerRules& rules() { return m_rules; }
    int Tag = 0;  // 1 while opened from the Edit menu

    // The Edit menu's "Auto Revoicer": loads the model's rules when another
    // model was loaded last, offers the browser's save button, shows the window.
    void Launch();
    void LoadRevoiceData();
    // A browser's choice stored as a rule and shown in its row.
    void SaveChoice(const TRevoicerRec& rule);
    void Btn_DeleteClick();
    void Btn_RevoiceClick();

    QTableWidget* ASG_Revoicer = nullptr;
    QLabel* L_SourceVoice = nullptr;
    QLabel* L_SourceMSBLSBPC = nullptr;
    QLabel* L_DestVoice = nullptr;
    QLabel* L_DestMSBLSBPC = nullptr;
    QPushButton* Btn_Delete = nullptr;
    QPushButton* Btn_Revoice = nullptr;
    QPushButton* Btn_Close = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool previewKey(QKeyEvent* e);
    void showRules();
    void showRow(int row);
    bool german() const;

    TPatchesForm& m_sounds;
    SoundWindowEnv& m_env;
    RevoicerRules m_rules;
    TKeyPreview m_keys{this, [this](QKeyEvent* e) { return previewKey(e); }};
};

}  // namespace vlx
