#pragma once
// What the program gives the vocal editors of one model: the two controllers
// both windows drive (the model's VocalControllers, kept with its effect
// records), the song, the
// place, the slots and the ways to tell the user.
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectState.h"
#include "effects/VocalEditorRules.h"
#include "effects/VocalEffectController.h"
#include "effects/VocalHarmonyController.h"
#include "effects/ui/EffectEditorLook.h"

#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;
class QLabel;
class QWidget;

namespace vlx {

struct FormPlace;

struct VocalEditorSetup {
    SongDocument* Doc = nullptr;
    ModelEffectRecords* Records = nullptr;
    VocalLoadCopies* Loads = nullptr;    // the auto-switch list
    const EffectModelDescriptor* Descriptor = nullptr;
    std::shared_ptr<VocalControllers> Controllers;
    std::shared_ptr<IEffectOutput> OwnedOutput;   // kept alive with the windows
    bool German = false;
    // The place: centred on `Anchor` (also when a coordinate is below -9998), else Left, Top.
    bool Centred = true;
    int Left = 0, Top = 0;
    QWidget* Anchor = nullptr;
    FormPlace* Place = nullptr;
    IEffectSlotStore* Slots = nullptr;   // null: no user-slot menu
    std::function<bool()> SongLoaded;
    std::function<bool(QKeyEvent*)> PassKey;   // default: the program's keyboard
    std::function<QString()> SongPath;
    std::function<void(const QString&)> Message;
    std::function<bool(const QString&)> Ask;
    // The vocal harmony window's vocal effect panels show or hide the vocal effect window.
    std::function<void()> ToggleVocalEffect;
    // Dialogs run modally; a test answers them itself. Null: the dialog is shown.
    std::function<bool(QWidget* dialog)> RunDialog;
};

// The vocal editors draw as the block editors do.
namespace vocalui = editorlook;

}  // namespace vlx
