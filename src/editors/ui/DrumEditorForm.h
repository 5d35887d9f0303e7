#pragma once
// The drum editor window: one class for the three drum parts, each part a
// configuration (caption, settings name, the few behaviours in which the
// parts differ). Twenty rows to a page, two pages; the header chooses the
// value column; the rows edit, insert and delete values, solo a note and
// remap it through the popup. The window keeps no song data: every edit is
// a core function on the document, every message goes through the part's
// output.
#include "core/OpenSong.h"
#include "editors/drums/DrumEditing.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QListWidget;
class QMenu;
class QPushButton;

namespace vlx {

class SongDocument;
class TCustomTrackBar;
class TSkinnedSlider;

// What the window needs of the program around it.
struct DrumEditorServices {
    bool German = false;
    int Code = 0;  // sound-set code of the part's route
    // Names the part's 128 notes after the kit of the given bank select and
    // program (the strip's own, or one a browser auditions) and returns the
    // kit's name.
    std::function<QString(Song&, int strip, int8_t msb, int8_t lsb, int8_t program)> ReadNames;
    DrumOutput Out;  // the live output: sent now or kept for the next start
    // The channel solo of the strip through the mute/solo service.
    std::function<void(int strip)> ChannelSolo;
    // Channel-10 forcing of the second or third part (`part` 1, 2) on the live output.
    std::function<void(int part, int strip, bool on)> SetForcedToChannel10;
    // Whether the level meters are on: the peak marks light only then.
    std::function<bool()> MetersOn;
    // Playback for the peak marks: stop, move to a time, play.
    std::function<bool()> IsPlaying;
    std::function<void()> Stop;
    std::function<void()> Play;
    std::function<void(int32_t ms)> MoveTo;
    // The reset's question; true: Yes.
    std::function<bool(const QString&)> Confirm;
    // A double click on the kit name: the part's sound browser.
    std::function<void(int strip)> OpenKitBrowser;
    // Keys the window does not use (the virtual keyboard's shortcuts).
    std::function<void(QKeyEvent*)> ForwardKey;
    // Gives the main window the focus (a mouse release beside the controls, by the part).
    std::function<void()> ActivateMain;
    // A second drum part is in use: the first part's window names its channel too.
    bool OtherPartInUse = false;
};

// A label that reports presses and double clicks (rows, headers, switches).
class TDrumLabel : public QLabel {
    Q_OBJECT
public:
    TDrumLabel(QWidget* parent, const QString& name, const QRect& geometry, const QString& text, int tag = 0);
    int Tag() const { return fTag; }
    void setColor(QRgb argb);
    QRgb color() const { return fColor; }
signals:
    void pressed(vlx::TDrumLabel* sender, Qt::MouseButton button, QPoint at);
    void doubleClicked(vlx::TDrumLabel* sender);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int fTag = 0;
    QRgb fColor = 0xFF000000;
};

class TDrumEditorForm : public QWidget {
    Q_OBJECT
public:
    // `part` 0..2.
    TDrumEditorForm(SongDocument& doc, int part, DrumEditorServices services, QWidget* parent = nullptr);
    ~TDrumEditorForm() override;

    // Prepares the window for the part as the load left it.
    void Load(const DrumEditorSetup& setup);
    void SetServices(DrumEditorServices services) { svc = std::move(services); }
    // The kit of these values named and the rows of the page rebuilt when
    // anything they show changed (or ForceUpdate is set).
    void UpdateDrumsNames(int8_t ctrl00, int8_t ctrl32, int8_t patch);
    // The column updater of DisplayMode for the rows of the page.
    void UpdateColumn();
    // Header click: column 1..5.
    void SelectColumn(DrumColumn c);
    void SwitchClick();
    void DoReset();        // after the question
    void ChannelSoloClick();
    // The row's note, -1 for none.
    int RowNote(int row) const;

    // Row handlers, as the controls call them.
    void SliderChanged(int row);
    void SliderWheel(int row, int delta);
    void ValueLabelPress(int row, Qt::MouseButton button, QPoint at);
    void InsertDeleteClick();
    void PeakClick(int row);
    void NameLabelPress(int row, Qt::MouseButton button);
    // Remap popup.
    void RemapApply(int target);
    void RemapOk();
    void RemapClose();
    void RemapSolo();
    void RemapStep(int delta);
    void SetChannel10(bool on);
    // The rows' peak marks from their notes' last hits: run by the main
    // window's display tick while playing, and once when playback stops.
    void LightPeaks();
    // Shown again after it was closed, for the same song and part: the
    // column, the page and a note solo stay as the user left them; the rows
    // follow what changed meanwhile.
    void Reopen();

    // State a test or a launcher reads.
    const DrumPartConfig& Config;
    int DrumMidiChannel = 16;
    int DrumTrackNumber = 0;
    bool ForceToChannel10 = false;
    // The load made the channel's drum block (the model has drum values).
    bool KeepsBlock = true;
    DrumColumn DisplayMode = DrumColumn::None;
    bool DrumSolo = false;
    bool ForceUpdate = false;
    bool UpdatingSliders = false;
    int Page = 0;
    int LastPage = 0;
    int8_t LastCtrl00 = -1, LastCtrl32 = -1, LastPatch = -1;
    std::array<int, 41> DrumNotesShowing{};
    QString DrumSetName;
    // Remap popup state.
    bool DrumNotesPopupShowing = false;
    bool RestoreDrumNote = false;
    bool UpdateDrumNames = false;
    int PopupRow = -1;
    int PopupTranspose = 0;
    int InsDelRow = -1;
    bool Stale = true;  // a song was loaded since the last Load

    // Controls.
    TDrumLabel* L_DrumSetName = nullptr;
    TDrumLabel* L_Velocity = nullptr;
    TDrumLabel* L_Pitch = nullptr;
    TDrumLabel* L_Reverb = nullptr;
    TDrumLabel* L_LowPass = nullptr;
    TDrumLabel* L_Level = nullptr;
    TDrumLabel* L_Reset = nullptr;
    TDrumLabel* L_Solo = nullptr;
    TDrumLabel* L_MidiChannel = nullptr;
    QPushButton* Switch = nullptr;
    std::array<TDrumLabel*, 20> Peak{};
    std::array<TCustomTrackBar*, 20> Dr_Slider{};
    std::array<TDrumLabel*, 20> L_VelocityRow{};
    std::array<TDrumLabel*, 20> L_DrumName{};
    QMenu* PM_Sliders = nullptr;
    QAction* PMS_InsDel = nullptr;
    QMenu* PM_ForceChannel = nullptr;
    QAction* PM_FC10 = nullptr;
    QWidget* DrumNotesPopup = nullptr;
    QLabel* PopupHeader = nullptr;
    QListWidget* LB_DrumSounds = nullptr;
    QWidget* Panel_Bottom = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildHeader(QWidget* top);
    void BuildRows(QWidget* middle);
    void BuildRemapPopup();
    void HideAllControls();
    void ShowRow(int row, int note);
    DrumPartRef PartRef();
    TDrumsRec* Rec(int note);
    void RefreshFromSong();
    // The channel's notes were counted anew (the key editor drew or deleted
    // some): the rows follow when the notes played changed.
    void NotesRecounted();
    void SetSoloLabel();

    SongDocument& doc;
    DrumEditorServices svc;
    int partIndex = 0;
    std::vector<QMetaObject::Connection> links;
    std::vector<int> notesShown;  // the notes of the last rebuild of the rows
};

// Shows the editor of drum part `part` (0..2) for the song as the load set
// it up, creating the window on first use (one per part for the run, owned
// by `parent`); a window already open is brought to the front and keeps
// its page and column. Does nothing when the part has no channel or no notes.
// True when the window loaded the part afresh (and read its kit).
bool OpenDrumEditor(QWidget* parent, int part, SongDocument& doc, const DrumEditorSetup& setup,
                    DrumEditorServices services);
// The part's window, created hidden when it does not exist yet (the
// program makes the three at start-up so that the menu can follow them).
TDrumEditorForm* EnsureDrumEditor(QWidget* parent, int part, SongDocument& doc, DrumEditorServices services);
// The part's window, null before its first opening.
TDrumEditorForm* DrumEditorWindow(int part);

}  // namespace vlx
