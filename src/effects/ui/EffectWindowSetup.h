#pragma once
// The effect windows of the main output's keyboard model, made when a song is
// opened or a new one is made (before the song is read, so that the loading
// steps can set them from the model's effect track), and kept for the run.
// The windows themselves are made by a factory the window layer provides; an
// editor that does not exist yet is answered with none, and its button stays
// disabled.
#include "core/EffectBlockRef.h"
#include "effects/EffectEditorParts.h"
#include "effects/EffectModels.h"

#include <QMetaObject>

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace vlx {

// What the factory is asked to make.
struct EffectWindowRequest {
    const EffectModelDesc* Model = nullptr;
    EffectWindowKind Kind = EffectWindowKind::Chorus;
    int Dsp = 0;              // insertion block (Motif: 2 x part + A/B)
    QString Title;            // insertion and part EQ windows: the title label
    QString PartLabel;        // Motif insertion windows: "Ch. 1" ..
    PartMenuShape PartMenu;   // insertion windows of the arrangers
    int FxIndex = -1;         // the effect index a new insertion window starts with
    // Insertion windows are placed here: centred on the main window, or at Left, Top.
    bool Centred = false;
    int Left = 0, Top = 0;
};

class IEffectWindowFactory {
public:
    virtual ~IEffectWindowFactory() = default;
    // A new hidden window, or null when that editor does not exist yet.
    virtual std::unique_ptr<IEffectWindow> Create(const EffectWindowRequest& request) = 0;
};

// The factory while no effect editor exists yet: every window is answered none.
class NoEffectEditors : public IEffectWindowFactory {
public:
    std::unique_ptr<IEffectWindow> Create(const EffectWindowRequest&) override { return nullptr; }
};

// The windows made so far. A window once made stays until the program ends.
class SongNotifier;

class EffectWindows {
public:
    EffectWindows() = default;
    ~EffectWindows();
    EffectWindows(const EffectWindows&) = delete;
    EffectWindows& operator=(const EffectWindows&) = delete;
    // The windows follow the document's effect notices from now on (a
    // track reset, a block shown or hidden, a channel label): the code that
    // posts them knows no window.
    void Follow(SongNotifier& notices);
    // The window of a block named by a notice; null when none was made.
    IEffectWindow* Find(const EffectBlockRef& block) const;
    IEffectWindow* Find(EffectModelId model, EffectWindowKind kind, int dsp = 0) const;
    // The factory answered none for this window: its button stays disabled.
    bool Unavailable(EffectModelId model, EffectWindowKind kind, int dsp = 0) const;
    int Count() const { return int(m_windows.size()); }
    // Hides every window made so far (the song they showed was taken off).
    void HideAll() const;
    // Hides every shown window that `which` names; the number hidden.
    int Hide(const std::function<bool(EffectModelId, EffectWindowKind)>& which) const;
    // The part menus of the model's variation and insertion editors made so
    // far give strip `strip`'s item the text `text`; the number named.
    int NamePartItems(EffectModelId model, int strip, const QString& text) const;

private:
    friend struct EffectWindowSetupRun;
    using Key = std::tuple<EffectModelId, EffectWindowKind, int>;
    std::map<Key, std::unique_ptr<IEffectWindow>> m_windows;
    std::set<Key> m_unavailable;
    std::vector<QMetaObject::Connection> m_follow;
};

struct EffectSetupOptions {
    uint8_t MainCode = 0;   // the main output's sound-set code
    bool AutoSysex = true;
    bool YamahaDSPsEnabled = true;
    bool MotifDSPsEnabled = false;
    bool KorgDSPsEnabled = false;
    bool YamahaMasterEQ = false;
    bool YamahaVocalHarmony = false;
    bool German = false;
};

// The progress bar of a model's first set-up.
struct EffectSetupProgress {
    std::function<void(int maximum)> Start;
    std::function<void(int position, EffectBarRefresh how)> Step;
};

// The stored place of insertion window `dsp` of a model: {left, top}, -9999 never stored.
using EffectWindowPlace = std::function<std::pair<int, int>(const EffectModelDesc& model, int dsp)>;

struct EffectSetupResult {
    const EffectModelDesc* Model = nullptr;  // the model set up; null: none
    int Created = 0;
    int Reset = 0;                           // existing insertion windows reset
    bool ShowEqualizerLabel = false;
    bool BarShown = false;
};

// The set-up on song open: makes the missing windows of the main output's
// model (gated by the settings), resets its existing insertion windows and
// copies the master EQ and vocal harmony settings. Windows of other models
// are left as they are.
EffectSetupResult CreateModelEffectForms(EffectWindows& windows, IEffectWindowFactory& factory,
                                         const EffectSetupOptions& options, EffectSetupFlags& flags,
                                         const EffectWindowPlace& place = {}, const EffectSetupProgress& progress = {});

}  // namespace vlx
