#pragma once
// The vocal effect editor of a keyboard with a microphone input: the
// caption, the type field with its menu, one row of name, slider and value
// per parameter the type uses, the switch and the output level. The window
// only draws: every change goes to the model's VocalEffectController and
// what the controller then holds is shown again.
#include "effects/ui/EffectWindowSetup.h"
#include "effects/ui/EffectEditorFrame.h"
#include "effects/ui/VocalEditorSetup.h"

#include <array>

class QKeyEvent;
class QLabel;
class QMenu;

namespace vlx {

class TCustomTrackBar;

class VocalEffectWindow : public EffectEditorFrame, public IEffectWindow {
public:
    static constexpr int kRows = 19;   // 1..16 the parameters, 17 the switch, 18 the output level

    explicit VocalEffectWindow(VocalEditorSetup setup, QWidget* parent = nullptr);
    ~VocalEffectWindow() override;

    VocalEffectController& controller() { return m_s.Controllers->Effect; }
    const VocalEditorBehaviour& behaviour() const { return m_b; }

    // ---- IEffectWindow ----------------------------------------------------------------
    void ResetInsertion(int, bool, const QString&) override {}
    void BlockChanged() override { ShowController(); }
    bool IsShown() const override { return isVisible(); }
    void SetShown(bool shown) override;

    // ---- Handlers (tests call them as the mouse does) -----------------------------------
    void NameLabelPressed(int n);
    void ValueDoubleClicked(int n);
    void CaptionPressed(Qt::MouseButton button, Qt::KeyboardModifiers mods) override;
    void ChooseRow(int row);
    void ChooseNoEffect();
    void SliderWheel(int n, int wheelDelta);

    QMenu* effectMenu() const { return m_menu; }
    QLabel* typeLabel() const { return m_typeName; }
    QLabel* nameLabel(int n) const { return m_names[size_t(n)]; }
    QLabel* valueLabel(int n) const { return m_values[size_t(n)]; }
    TCustomTrackBar* slider(int n) const { return m_sliders[size_t(n)]; }
    void ShowController();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void layoutRows();

    VocalEditorSetup m_s;
    VocalEditorBehaviour m_b;
    bool m_showing = false;
    QWidget* m_middle = nullptr;
    QWidget* m_bottom = nullptr;
    QWidget* m_typePanel = nullptr;
    QLabel* m_typeName = nullptr;
    QLabel* m_typeCaption = nullptr;
    QMenu* m_menu = nullptr;
    std::array<QLabel*, kRows> m_names{};
    std::array<QLabel*, kRows> m_values{};
    std::array<TCustomTrackBar*, kRows> m_sliders{};
};

}  // namespace vlx
