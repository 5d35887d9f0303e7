#pragma once
// The two dialogs of the vocal harmony editor: the slot-save dialog (slot
// and name; the controller's SaveSlot decides and names what it refuses) and
// the auto-switch dialog (up to 20 positions with On / Off; each typed
// position is checked by the switch list's own position check, OK stores
// the list through StoreVocalSwitchRows, which refuses a row that fails).
#include "effects/VocalHarmonyController.h"
#include "effects/VocalSwitchList.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vlx {

class VocalSlotDialog : public QDialog {
public:
    // `germanCaption`: the model's own German caption, when it has one.
    VocalSlotDialog(VocalHarmonyController& vh, IEffectSlotStore& store, bool german,
                    std::function<void(const QString&)> message, QWidget* parent = nullptr,
                    const QString& germanCaption = QString());
    QComboBox* slotBox() const { return m_slot; }
    QLineEdit* nameEdit() const { return m_name; }
    // OK: the slot is stored, or the refusal is shown and the dialog stays open.
    bool Ok();
    int storedSlot() const { return m_stored; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    VocalHarmonyController& m_vh;
    IEffectSlotStore& m_store;
    std::function<void(const QString&)> m_message;
    QComboBox* m_slot = nullptr;
    QLineEdit* m_name = nullptr;
    int m_stored = 0;
    bool m_plainKeys = false;
};

class VocalSwitchDialog : public QDialog {
public:
    static constexpr int kRows = 20;
    VocalSwitchDialog(SongDocument& doc, VocalLoadCopies& loads, bool german, bool songLoaded,
                      std::function<void(const QString&)> message, QWidget* parent = nullptr);
    QTableWidget* grid() const { return m_grid; }
    // A position typed into row r (1..20), as the cell editor ends.
    void EditPosition(int row, const QString& text);
    // The switch of row r set to On or Off.
    void EditSwitch(int row, bool on);
    QString position(int row) const;
    QString state(int row) const;
    // OK: the list is stored (or left alone when nothing was edited); false
    // with the refusal shown when a row fails.
    bool Ok();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setCell(int row, int col, const QString& text);
    std::vector<SwitchRow> rows() const;

    SongDocument& m_doc;
    VocalLoadCopies& m_loads;
    bool m_german;
    bool m_songLoaded;
    std::function<void(const QString&)> m_message;
    QTableWidget* m_grid = nullptr;
    bool m_changed = false;
    bool m_filling = false;
    bool m_editSeen = false;   // the ending cell edit changed its item's text
    bool m_plainKeys = false;
};

}  // namespace vlx
