#pragma once
// The vocal harmony editor of a keyboard with a microphone input: the
// caption, the type field with its menu, the user-slot menu, the four tabs
// (Setup, Overview, Part, Details) over six pages of rows (the harmony
// types' overview, part and details, the synth vocoder's overview and band
// filters, the setup), the selector fields (mode, chordal type, carrier,
// vocal effect). The window only draws: every change goes to the model's
// VocalHarmonyController, and what the controller then holds is shown
// again. The "Switch" caption opens the auto-switch dialog; the user menu's
// first item the slot-save dialog.
#include "effects/ui/EffectWindowSetup.h"
#include "effects/ui/EffectEditorFrame.h"
#include "effects/ui/VocalEditorSetup.h"

#include <array>
#include <functional>
#include <vector>

class QKeyEvent;
class QLabel;
class QMenu;
class QAction;

namespace vlx {

class TCustomTrackBar;

class VocalHarmonyWindow : public EffectEditorFrame, public IEffectWindow {
public:
    enum class View : uint8_t { None, Setup, Overview, Part, Details };
    enum Page { kHarmonyOverview, kPart, kHarmonyDetails, kVocoderOverview, kVocoderDetails, kSetup, kPages };

    explicit VocalHarmonyWindow(VocalEditorSetup setup, QWidget* parent = nullptr);
    ~VocalHarmonyWindow() override;

    VocalHarmonyController& controller() { return m_s.Controllers->Harmony; }

    // ---- IEffectWindow -------------------------------------------------------------------
    void ResetInsertion(int, bool, const QString&) override {}
    void BlockChanged() override;
    bool IsShown() const override { return isVisible(); }
    void SetShown(bool shown) override;

    // ---- Handlers (tests call them as the mouse does) -------------------------------------
    void ChooseView(View v);
    void ChooseType(int row);
    void ChooseMode(int mode);
    void ChooseChordalType(int c);
    void ChooseCarrier(int item);
    void CaptionPressed(Qt::MouseButton button, Qt::KeyboardModifiers mods) override;
    void SwitchCaptionClicked();    // the auto-switch dialog
    void SaveSlotClicked();         // the slot-save dialog
    void ApplySlotClicked(int slot);
    void SliderWheel(int row, int wheelDelta);

    // ---- What the window shows (tests read it) -------------------------------------------
    View view() const { return m_view; }
    int page() const { return m_page; }
    QMenu* typeMenu() const { return m_typeMenu; }
    QMenu* userMenu() const { return m_userMenu; }
    QMenu* modeMenu() const { return m_modeMenu; }
    QMenu* chordalMenu() const { return m_chordalMenu; }
    QMenu* carrierMenu() const { return m_carrierMenu; }
    QLabel* typeLabel() const { return m_typeName; }
    QLabel* switchCaption() const { return m_switchCaption; }
    QWidget* pageWidget(int p) const { return m_pages[size_t(p)]; }
    // The row of control n on page p (its slider, name and value); -1 when none.
    int rowOf(int page, int control) const;
    TCustomTrackBar* slider(int row) const;
    QLabel* nameLabel(int row) const;
    QLabel* valueLabel(int row) const;
    QLabel* selectorText(const QString& name) const;
    void ShowController();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        int Page = 0;
        int Control = 0;
        QLabel* Name = nullptr;
        QLabel* Value = nullptr;
        TCustomTrackBar* Slider = nullptr;
        QString Designed;   // the value label's text until the control has a value
    };
    struct Selector {
        int Page = 0;
        QString Name;
        QLabel* Caption = nullptr;
        QWidget* Panel = nullptr;
        QLabel* Text = nullptr;
        QMenu* Menu = nullptr;
        std::function<void()> Click;
    };
    // Pages (VocalHarmonyPages.cpp).
    void buildPanels();
    void buildPages();
    void addRow(int page, int y, int control, const QString& caption, int nameWidth = 130);
    Selector& addSelector(int page, int y, int captionY, const QString& name, const QString& caption, const QString& text);
    void buildMenus();
    void layoutView();
    void showRows();
    void refreshUserMenu();
    QPoint menuPoint(const QWidget* field, int x) const;
    int designedRowX(const QWidget* w) const;

    QString text(const char* german, const char* english) const;

    VocalEditorSetup m_s;
    VocalEditorBehaviour m_b;
    bool m_showing = false;
    View m_view = View::None;
    int m_songsSeen = 0;   // the controller's songsShown() last shown
    int m_chordalSeen = 0;   // the controller's chordalChoices() last shown
    // The page height a chosen chordal type or the Overview tab gave the
    // window, whatever view was shown (-1: none); another tab click or
    // "Thru" ends it.
    int m_chordalHeight = -1;
    // A page button clicked since "Thru" was shown: its page shows.
    bool m_thruPage = false;
    int m_page = kHarmonyOverview;

    QWidget* m_fx = nullptr;
    QWidget* m_bottom = nullptr;
    std::array<QWidget*, kPages> m_pages{};
    QWidget* m_typePanel = nullptr;
    QLabel* m_typeName = nullptr;
    QLabel* m_user = nullptr;
    QLabel* m_switchCaption = nullptr;
    std::array<QLabel*, 4> m_tabs{};   // Setup, Overview, Part, Details
    std::vector<Row> m_rows;
    std::vector<Selector> m_selectors;
    QMenu* m_typeMenu = nullptr;
    QMenu* m_userMenu = nullptr;
    QMenu* m_modeMenu = nullptr;
    QMenu* m_chordalMenu = nullptr;
    QMenu* m_carrierMenu = nullptr;
    std::vector<QAction*> m_slotItems;
};

}  // namespace vlx
