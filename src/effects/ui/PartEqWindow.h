#pragma once
// The part EQ editor of the Yamaha arranger models: the caption, the part
// label naming the active MIDI channel and its sound, and four rows of name,
// slider and value (bass gain, bass frequency, treble gain, treble
// frequency). The Motif racks' editor has seven rows (three bands, the mid
// band with its Q) and the part's audio output below the part label. The window only draws: every change goes to the model's
// PartEqController, and what the controller then holds is shown again.
#include "effects/EffectEditorParts.h"
#include "effects/ui/EffectWindowSetup.h"
#include "effects/PartEqController.h"
#include "effects/ui/EffectEditorFrame.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class QKeyEvent;
class QLabel;
class QMenu;

namespace vlx {

class TCustomTrackBar;

// Hides every shown part EQ window that effect editing no longer applies to
// (the settings changed). The number hidden.
int HideInapplicablePartEqWindows(const EffectWindows& windows, const PartEqGate& gate);
// The part EQ window's view of the loaders.
class IPartEqView {
public:
    virtual ~IPartEqView() = default;
    // Shows part `channel` with the strip's sound name.
    virtual void LoadActivePart(int channel, const QString& soundName) = 0;
};
// The main output model's part EQ window, when effect editing applies and
// the window exists, loads part `channel` (shown or hidden). False when no
// window was loaded.
bool ReloadPartEqWindow(const EffectWindows& windows, const PartEqGate& gate, int channel, const QString& soundName);
struct FormPlace;

struct PartEqSetup {
    SongDocument* Doc = nullptr;
    PartEqController* Controller = nullptr;    // the model's one controller
    std::shared_ptr<IEffectOutput> OwnedOutput; // kept alive with the window
    bool German = false;
    // The place: centred on `Anchor` (also when a coordinate is below -9998), else Left, Top.
    bool Centred = true;
    int Left = 0, Top = 0;
    QWidget* Anchor = nullptr;
    FormPlace* Place = nullptr;
    std::function<bool()> SongLoaded;
    std::function<QString()> SongPath;
    std::function<bool(QKeyEvent*)> PassKey;   // default: the program's keyboard
    std::function<void(const QString&)> Message;
};

class PartEqWindow : public EffectEditorFrame,
                     public IEffectWindow,
                     public IEffectPartMenu,
                     public IEffectParameterFocus,
                     public IPartEqView {
public:
    explicit PartEqWindow(PartEqSetup setup, QWidget* parent = nullptr);
    ~PartEqWindow() override;

    PartEqController& controller() { return *m_s.Controller; }
    const PartEqBehaviour& behaviour() const { return m_b; }

    // ---- IEffectWindow ----------------------------------------------------------------
    void ResetInsertion(int, bool, const QString&) override {}
    bool IsShown() const override { return isVisible(); }
    void SetShown(bool shown) override;
    // ---- IEffectPartMenu: only the channel label ---------------------------------------
    int PartMidiIndex() const override { return -1; }
    void SetPartItemText(int, const QString&) override {}
    void SetPartNumberText(const QString&) override {}
    void SetChannelLabelText(const QString& text) override;
    // ---- IEffectParameterFocus ----------------------------------------------------------
    void SetActiveParameter(int parameter) override;
    // ---- IPartEqView ---------------------------------------------------------------------
    void LoadActivePart(int channel, const QString& soundName) override;

    // ---- Handlers (tests call them as the mouse does) -----------------------------------
    void NameLabelPressed(int row);
    void ValueDoubleClicked(int row);
    void SliderWheel(int row, int wheelDelta);
    void CaptionPressed(Qt::MouseButton button, Qt::KeyboardModifiers mods) override;
    // The Motif racks: a click on the output box opens its menu; an item chosen.
    void OutputBoxClicked();
    void OutputChosen(int value);

    QLabel* channelLabel() const { return m_channel; }
    QLabel* channelName() const { return m_channelName; }
    QLabel* outputCaption() const { return m_outputCaption; }
    QLabel* outputLabel() const { return m_output; }
    QMenu* outputMenu() const { return m_outputMenu; }
    QLabel* nameLabel(int row) const { return m_names[size_t(row)]; }
    QLabel* valueLabel(int row) const { return m_values[size_t(row)]; }
    TCustomTrackBar* slider(int row) const { return m_sliders[size_t(row)]; }
    void ShowController();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PartEqSetup m_s;
    PartEqBehaviour m_b;
    bool m_showing = false;
    QLabel* m_channelName = nullptr;
    QLabel* m_channel = nullptr;
    QLabel* m_outputCaption = nullptr;   // the Motif racks' output choice
    QWidget* m_outputPanel = nullptr;
    QLabel* m_output = nullptr;
    QMenu* m_outputMenu = nullptr;
    std::array<QLabel*, PartEqController::kMaxRows + 1> m_names{};
    std::array<QLabel*, PartEqController::kMaxRows + 1> m_values{};
    std::array<TCustomTrackBar*, PartEqController::kMaxRows + 1> m_sliders{};
};

}  // namespace vlx
