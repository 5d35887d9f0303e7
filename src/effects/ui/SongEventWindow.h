#pragma once
// The one window of the song-event editors: the Sound Canvas insertion
// effect (type, channel, effect switch, rows by type, the row switch), the
// Korg Pa part EQ (three gains) and the Integra-7 part EQ with its output
// row. Thin: every change goes to the SongEventEditor, and the window shows
// the controller again on the block's notice.
#include "effects/ui/EffectWindowSetup.h"
#include "effects/SongEventEditor.h"
#include "effects/ui/EffectEditorFrame.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;

namespace vlx {

class TCustomTrackBar;
struct FormPlace;

struct SongEventWindowSetup {
    SongDocument* Doc = nullptr;
    SysexBindings* Bindings = nullptr;
    const SongEventEditorDesc* Desc = nullptr;
    int Model = 0;                 // the main output's sound-set code
    ISongEventOutput* Out = nullptr;
    FormPlace* Place = nullptr;
    std::function<bool(QKeyEvent*)> PassKey;
    bool German = false;
    QString Title;                 // the part EQ windows' title (the code's model name)
    QWidget* Anchor = nullptr;     // centred on it when the place was never stored
    // The part the part EQ windows show: the active strip's channel, and its sound's name.
    std::function<int()> ActivePart;
    std::function<QString(int part)> PartSound;
};

class SongEventWindow : public EffectEditorFrame, public IEffectWindow {
public:
    SongEventWindow(QWidget* parent, SongEventWindowSetup setup);
    ~SongEventWindow() override;

    SongEventEditor& editor() { return *m_ed; }
    // Shows the controller again (the song's events, the active part).
    void ShowController();
    // The part EQ windows: the part of the strip that became active (0..15).
    void ShowPart(int part);

    // ---- IEffectWindow ---------------------------------------------------------
    void ResetInsertion(int, bool, const QString&) override {}
    bool IsShown() const override { return isVisible(); }
    void SetShown(bool shown) override;

    void CaptionPressed(Qt::MouseButton, Qt::KeyboardModifiers) override {}

    // Handlers, public for the tests as the user drives them.
    void SliderWheel(int row, int delta, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
    void ValueDoubleClicked(int row);
    void OutputChosen(int output);
    QMenu* outputMenu() const { return m_outputMenu; }
    int activeRow() const { return m_activeRow; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildSc();
    void buildPartEq();
    void layoutSc();
    QLabel* switchImage(QWidget* parent, const QString& name, const QRect& r);
    void paintSwitch(QLabel* image, bool on, bool enabled);
    TCustomTrackBar* addSlider(QWidget* parent, int row, const QRect& r);

    SongEventWindowSetup m_s;
    std::unique_ptr<SongEventEditor> m_ed;
    bool m_sc = false;
    bool m_showing = false;
    bool m_scLoadNames = true;  // the rows are named as a song's set-up names them (no type chosen here since)
    bool m_scSwitchPictureOff = false;  // the switch image's picture while the effect is off
    int m_activeRow = 0;
    QWidget* m_middle = nullptr;
    QWidget* m_bottom = nullptr;
    // Sound Canvas: sixteen slider rows by tag, the speed row, the selectors.
    std::vector<QLabel*> m_names, m_valueLabels;
    std::vector<TCustomTrackBar*> m_sliders;
    QComboBox* m_type = nullptr;
    QComboBox* m_channel = nullptr;
    QLabel* m_effectOn = nullptr;
    QLabel* m_effectOnText = nullptr;
    QLabel* m_switch = nullptr;
    QLabel* m_speedName = nullptr;
    QLabel* m_speedValue = nullptr;
    // Part EQ: the part field and the output row.
    QLabel* m_partText = nullptr;
    QLabel* m_outputField = nullptr;
    QLabel* m_outputText = nullptr;
    QMenu* m_outputMenu = nullptr;
    QMetaObject::Connection m_notice, m_replaced;
};

}  // namespace vlx
