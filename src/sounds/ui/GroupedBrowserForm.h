#pragma once
// The browser window of the multi-bank sets: one radio button per bank
// ("Werksklänge", "User Sounds"; the Kronos' Presets, GM2 and User) above a
// category list beside a sound list, or a kit list in the kit view, with the
// frame's buttons. The handlers call the browser's core functions and then
// show its state.
#include "sounds/ui/BrowserWindowFrame.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QTimer;
class QLabel;
class QLineEdit;
class QMenu;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vlx {

class GroupedBrowser;
class YamahaSearch;
struct YamahaWindowRow;
enum class PressButton : uint8_t;

// What the Yamaha arranger part of the window shows beside the lists: the
// with-effects box and the Old/New Voice buttons.
struct YamahaWindowState {
    bool BoxVisible = true, BoxEnabled = true, BoxChecked = true;
    QString BoxHint;
    QString OldVoice = QStringLiteral("Old Voice");
    QString NewVoice = QStringLiteral("New Voice");
    bool NewVoiceEnabled = false;
};

class TGroupedBrowserForm : public BrowserWindowFrame {
    Q_OBJECT
public:
    // `browser` outlives the window.
    TGroupedBrowserForm(GroupedBrowser& browser, bool german, QWidget* parent = nullptr);
    ~TGroupedBrowserForm() override;

    GroupedBrowser& browser() { return m_b; }
    void ShowState() override;

    // The category label's menu of a set with a sort option: whether the
    // option is on, its toggle, and the save item of bank `group`.
    std::function<bool()> SortOn;
    std::function<void()> OnSortPatches;
    std::function<void(int group)> OnSavePatches;
    // The Yamaha arrangers that keep their Custom names in the settings: the
    // menu's reset of those names (the window shows them again afterwards).
    std::function<void()> OnResetCustomVoices;
    // Fills the label's menu: the sort option's state, the save item named
    // after the shown bank; false when that bank has no save item.
    bool PrepareLabelMenu();
    // Fills and opens the label's menu (below the label).
    void L_CategoriesMouseDown();
    QMenu* PopupMenu = nullptr;
    QAction* PM_SortPatches = nullptr;
    QAction* PM_SavePatches = nullptr;
    QAction* PM_ResetCustomVoices = nullptr;

    std::vector<QRadioButton*> RB_Groups;  // one per bank, in the row's order
    QLabel* L_Categories = nullptr;
    QLabel* L_Sounds = nullptr;
    QListWidget* LB_Categories = nullptr;
    QListWidget* LB_Sounds = nullptr;
    QListWidget* LB_Drums = nullptr;
    // A structure bank (the fantom XR GM2 tones): the families in
    // LB_Categories, then the capital tones and their variations.
    QLabel* L_CapitalTones = nullptr;
    QLabel* L_Variations = nullptr;
    QListWidget* LB_CapitalTones = nullptr;
    QListWidget* LB_Variations = nullptr;

    // ---- The Korg Pa models with search (GroupedSearchControls.cpp) ----------
    QLabel* L_VoiceType = nullptr;
    QPushButton* Btn_Search = nullptr;
    QWidget* Panel_SoundsCover = nullptr;
    QLabel* L_SearchForSounds = nullptr;
    QLabel* L_SoundName = nullptr;
    QLineEdit* E_SelectSoundName = nullptr;
    QListWidget* SelectedSoundsList = nullptr;

    // ---- The Yamaha arrangers (YamahaBrowserPart.cpp) -------------------------
    // The choosing, effect and restore handlers the window calls; an unset
    // one falls back to the multi-bank browser's own handler.
    struct YamahaHandlers {
        std::function<void(int group, PressButton button)> GroupPress;  // a radio pressed (before the search's release)
        std::function<void(int row)> SoundClick;    // a row of the shown voice list
        std::function<void(int row)> KitClick;      // a row of the shown kit list
        std::function<void(bool checked)> WithDspChanged;
        std::function<void()> OldVoice, NewVoice;
        std::function<void()> Ok, Cancel;           // replace the frame's OK and Cancel
        std::function<YamahaWindowState()> State;   // read at every showing of the state
    } Yamaha;
    // The model's stored values ("PatchesFormHeight", "PatchesFormLeft",
    // "PatchesFormTop") under its settings subkey.
    std::function<int(const QString& key, int def)> ReadSetting;
    std::function<void(const QString& key, int value)> WriteSetting;
    std::function<void(const QString& key, const QString& value)> WriteTextSetting;
    // Fits a stored rectangle into the desktop (height, left, top, width).
    std::function<void(int& h, int& l, int& t, int& w)> FitToDesktop;
    // The delayed search's timer; unset: a single-shot timer of the window.
    std::function<void(int ms, std::function<void()> done)> After;

    const YamahaWindowRow* yamahaRow() const { return m_yamaha; }
    YamahaSearch* yamahaSearch() { return m_search.get(); }
    // Runs once, 800 ms after creation: the fixed width, the stored place
    // and height, the panel shut.
    void SetupTimerTimer();
    // One 6 ms step of the search panel's slide.
    void SearchPanelTimerTimer();
    // The program's end: the client height under the model's key, and the
    // Custom voice names where the model keeps them there.
    void StoreHeight();
    int ClientWidthAtStart = -1;
    YamahaWindowState YamahaShown;  // what the last showing of the state showed

    QLabel* L_Voices = nullptr;
    QCheckBox* CB_WithDSP = nullptr;
    QLabel* L_OldVoice = nullptr;
    QLabel* L_NewVoice = nullptr;
    QPushButton* Btn_OldVoice = nullptr;
    QPushButton* Btn_NewVoice = nullptr;
    QTimer* SetupTimer = nullptr;
    QTimer* SearchPanelTimer = nullptr;

    void Btn_OKClick() override;
    void Btn_CancelClick() override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool windowEvent(QObject* o, QEvent* e) override;
    bool controlKey(QObject* o, QKeyEvent* e) override;

private:
    // A list of the window whose click, key move or drag chooses (`handler`), once.
    QListWidget* choosingList(const char* name, const QRect& r, QWidget* parent, std::function<void(int row)> handler,
                              std::function<void()> then = {});
    void buildSearchControls();
    void placeSearchWindow();
    void korgSlideTick();
    void buildLabelMenu(bool german);
    void buildYamaha(const YamahaWindowRow& row, bool german);
    void showYamahaState();
    void layoutYamaha();
    void showSearchPanel();
    void startSlide();
    void showSearchState();
    bool searchBoxKey(QObject* o, QEvent* e);
    // A group radio pressed with any mouse button: the press's search, then the switch.
    void radioPressed(int group, PressButton button);
    // A bank radio of the other sets: shown on the press of any mouse button,
    // the delayed search on its release.
    void bankPressed(int group);
    void bankReleased();
    GroupedBrowser& m_b;
    QLabel* m_menuLabel = nullptr;  // the label the menu opens below
    bool m_german = true;
    const YamahaWindowRow* m_yamaha = nullptr;
    std::unique_ptr<YamahaSearch> m_search;
    bool m_setupDone = false;
    bool m_laying = false;  // the layout is resizing the window itself
    // The list columns: categories, sounds (left, width), one full-width list,
    // the categories beside the capital tones.
    int m_catW = 230, m_soundsX = 245, m_soundsW = 245, m_fullW = 480, m_structCatW = 150;
};

}  // namespace vlx
