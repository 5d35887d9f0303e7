#pragma once
// The main window's sound and effect panel: the Sounds button, the effect
// block buttons of the Yamaha and Genos panels with the "Equalizer" label,
// the GS delay sliders of the controller panel, and the refresh of every
// strip's sound name wherever it shows.
#include "core/EffectBlockRef.h"
#include "mixer/StripRouting.h"

#include <QObject>
#include <QString>

#include <array>

class QLabel;
class QWidget;

namespace vlx {

class AppContext;
class TMainForm;
class TStripButton;
class TPatchesForm;
enum class GenosButton : uint8_t;
struct FollowResult;

class TEffectPanel : public QObject {
    Q_OBJECT
public:
    TEffectPanel(AppContext& ctx, TMainForm& main);

    // The Sounds button: shows the sound window, or closes it.
    void Btn_SoundsClick();
    // Refreshes strip `strip`'s name in the mixer, the controller overview,
    // the sound window and the effect editors' part menus.
    void DisplayPatchName(int strip);
    // Places the panels for the main output's model.
    void ArrangePanels();

    // Handlers of the buttons (tests call them as the mouse does).
    void Btn_YamahaDSP1Click(int tag);
    void Btn_YamahaVocalClick(bool effect);
    void Btn_GenosMouseDown(GenosButton button, int block, bool alt);
    void L_TrackEqualizerClick();
    // After a channel exchange that moved insertion blocks (Genos, PSR-SX900)
    // to serve strip `strip`: each new block's button shows its effect and the
    // strip, each old one is off.
    void ShowMovedBlocks(const FollowResult& r, int strip);
    // The buttons as the effect sync of a freshly opened song left them:
    // on or off, the tag as the button's tool tip.
    void ShowEffectButtons(const struct EffectSyncResult& r);
    // The song was taken off: the sound window closes and every effect
    // button shows off, without a tag.
    void AllButtonsOff();
    // The button that shows block `id` ("chorus", "insertion3", ...) on the
    // model's panel; null when the panel has none.
    TStripButton* buttonFor(const QString& id) const;
    TStripButton* buttonFor(EffectBlockId kind, int dsp) const;

    TStripButton* Btn_Sounds = nullptr;
    QWidget* Panel_YamahaDSPs = nullptr;
    QWidget* Panel_GenosDSPs = nullptr;
    QLabel* L_TrackEqualizer = nullptr;
    // Reverb 0, chorus 1, blocks 1..7 at 2..8, master EQ 9, VH 10, VE 11.
    std::array<TStripButton*, 12> YamahaButtons{};
    // Blocks 1..16 at 0..15, then reverb, chorus, variation, master EQ, VH, VE.
    std::array<TStripButton*, 22> GenosButtons{};

protected:
    // Double-clicks on the delay sliders' value labels.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPatchesForm* soundWindow() const;
    void showOutcome(TStripButton* button, const struct EffectButtonOutcome& r);
    void showDelaySliders();
    void delaySliderMoved(bool time, int value);
    void connectStartupWindows();

    AppContext& ctx;
    TMainForm& main;
    bool fShowingDelay = false;
    std::array<QLabel*, 2> fDelayLabels{};  // value labels of the delay time and feedback
    bool fFirstSongShown = false;
    // The strips' models their later program changes' banks are for.
    LaterBanksModels fLaterBanksModels{};
};

// Builds the panel on the main window (one per window; it lives as its child).
TEffectPanel* CreateEffectPanel(AppContext& ctx, TMainForm& main);

}  // namespace vlx
