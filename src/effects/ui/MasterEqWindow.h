#pragma once
// The master EQ editor of the Yamaha arrangers with a master EQ in their
// effect track (Tyros 3 to 5, PSR-S970, PSR-SX900, Genos): the caption, the
// preset field with its menu, the "User Fx" menu and one row of name,
// slider and value per band parameter, laid out from data/effects/master-eq.txt.
// The window only draws: every change goes to the model's
// MasterEqController and what the controller then holds is shown again.
#include "core/SongDocument.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectState.h"
#include "effects/ui/EffectWindowSetup.h"
#include "effects/MasterEqController.h"
#include "effects/ui/EffectEditorFrame.h"

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QLabel;
class QMenu;
class QAction;

namespace vlx {

class TCustomTrackBar;
struct FormPlace;

struct MasterEqWindowSetup {
    SongDocument* Doc = nullptr;
    ModelEffectRecords* Records = nullptr;
    const EffectModelDescriptor* Descriptor = nullptr;
    std::shared_ptr<IEffectOutput> OwnedOutput;   // kept alive with the window
    bool German = false;
    // The place: centred on `Anchor` (also when a coordinate is below -9998), else Left, Top.
    bool Centred = true;
    int Left = 0, Top = 0;
    QWidget* Anchor = nullptr;
    FormPlace* Place = nullptr;
    IEffectSlotStore* Slots = nullptr;   // null: the user menu stays without a slot
    std::function<bool()> SongLoaded;
    std::function<bool(QKeyEvent*)> PassKey;   // default: the program's keyboard
    std::function<QString()> SongPath;
    std::function<void(const QString&)> Message;
    std::function<bool(const QString&)> Ask;
};

class MasterEqWindow : public EffectEditorFrame, public IEffectWindow {
public:
    explicit MasterEqWindow(MasterEqWindowSetup setup, QWidget* parent = nullptr);
    ~MasterEqWindow() override;

    MasterEqController& controller() { return *m_c; }

    // ---- IEffectWindow ----------------------------------------------------------------
    void ResetInsertion(int, bool, const QString&) override {}
    void BlockChanged() override { ShowController(); }
    // The track is being built again: the Motif racks' sliders show their defaults.
    void ResetSliders(const std::vector<int>&) override
    {
        controller().ResetSliders();
        ShowController();
    }
    bool IsShown() const override { return isVisible(); }
    // The main window's button: the arrow keys start on the first slider.
    void SetShown(bool shown) override;

    // ---- Handlers (tests call them as the mouse does) -----------------------------------
    void SliderPressed(int n);
    void ValueDoubleClicked(int n);
    void SliderWheel(int n, int wheelDelta, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
    void ChoosePreset(int k);
    void SetUserFx();
    void SaveUserFx();
    void ResetUserFx();
    void CaptionPressed(Qt::MouseButton, Qt::KeyboardModifiers) override {}

    QMenu* presetMenu() const { return m_presets; }
    QMenu* userMenu() const { return m_user; }
    QAction* setUserAction() const { return m_setUser; }
    QLabel* typeLabel() const { return m_typeLabel; }
    QLabel* dspName() const { return m_dspName; }
    QLabel* nameLabel(int n) const { return m_names[size_t(n - 1)]; }
    QLabel* valueLabel(int n) const { return m_values[size_t(n - 1)]; }
    TCustomTrackBar* slider(int n) const { return m_sliders[size_t(n - 1)]; }
    void ShowController();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void tell(const QStringList& messages);
    bool ask(const QString& question);

    MasterEqWindowSetup m_s;
    MasterEqController* m_c = nullptr;
    bool m_showing = false;
    Qt::MouseButtons m_wheelButtons;
    QWidget* m_middle = nullptr;
    QWidget* m_bottom = nullptr;
    QWidget* m_presetPanel = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_dspName = nullptr;
    QLabel* m_userLabel = nullptr;
    QMenu* m_presets = nullptr;
    QMenu* m_user = nullptr;
    QAction* m_setUser = nullptr;
    std::vector<QLabel*> m_names, m_values;
    std::vector<TCustomTrackBar*> m_sliders;
};

}  // namespace vlx
