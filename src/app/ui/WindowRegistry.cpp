#include "app/ui/WindowRegistry.h"

#include "app/AppContext.h"

#include "app/options/ui/OptionsForm.h"
#include "app/ui/DrumsWiring.h"
#include "app/ui/SoundsWiring.h"
#include "app/ui/MainForm.h"
#include "app/ui/PlaybackWiring.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/LogicalEditorForm.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "playback/ui/LyricsForm.h"
#include "playback/ui/VstiForm.h"
#include "mixer/ui/ControllerForm.h"
#include "sounds/GmOrderedSet.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/PatchesForm.h"
#include "app/ui/EditorWindows.h"

namespace vlx {

const std::vector<QString>& StartupWindowOrder()
{
    static const std::vector<QString> order = {
        QStringLiteral("TMidiPlayer"),       QStringLiteral("TOptionsForm"),     QStringLiteral("TAutoRevoicerForm"),
        QStringLiteral("TControllerForm"),   QStringLiteral("TCopyRangeForm"),   QStringLiteral("TDeleteRangeForm"),
        QStringLiteral("TDrumsMainForm"),    QStringLiteral("TDrumsSecForm"),    QStringLiteral("TDrumsThirdForm"),
        QStringLiteral("TEventListForm"),    QStringLiteral("TKeyEditorForm"),   QStringLiteral("TLyricsForm"),
        QStringLiteral("TMidiFunctions"),    QStringLiteral("TNewMidiDataForm"), QStringLiteral("TPatchesForm"),
        QStringLiteral("TRemoveCountIns"),   QStringLiteral("TVirtualKeysForm"), QStringLiteral("TVSTiForm"),
    };
    return order;
}

const std::vector<WindowFactory>& WindowFactories()
{
    static const std::vector<WindowFactory> factories = [] {
        std::vector<WindowFactory> all = {
            {QStringLiteral("TPatchesForm"), true, QStringLiteral("PatchForm"), QString(),
             [](AppContext& ctx, TMainForm& main) -> QWidget* { return CreateSoundWindow(ctx, main); }},
            {QStringLiteral("TAutoRevoicerForm"), true, QStringLiteral("RevoicerForm"), QString(),
             [](AppContext& ctx, TMainForm& main) -> QWidget* { return CreateAutoRevoicer(ctx, main); }},
            {QStringLiteral("TOptionsForm"), true, QString(), QString(),
             [](AppContext& ctx, TMainForm& main) -> QWidget* { return new TOptionsForm(ctx, main); }},
            {QStringLiteral("TVSTiForm"), true, QString(), QString(),
             [](AppContext& ctx, TMainForm& main) -> QWidget* { return CreateVstWindow(ctx, main); }},
            {QStringLiteral("TLyricsForm"), true, QStringLiteral("LyricsForm"), QString(),
             [](AppContext& ctx, TMainForm& main) -> QWidget* { return new TLyricsForm(LyricsContextOf(ctx), &main); }},
            {QStringLiteral("TControllerForm"), true, QStringLiteral("ControllerForm"), QString(),
             [](AppContext& ctx, TMainForm& main) -> QWidget* { return new TControllerForm(ctx.mixerContext, &main); }},
            {QStringLiteral("TEventListForm"), true, QStringLiteral("EventListForm"), QString(),
             [](AppContext& ctx, TMainForm& main) -> QWidget* { return CreateListEditor(ctx, main); }},
            {QStringLiteral("TKeyEditorForm"), true, QStringLiteral("KeyEditorForm"), QString(),
             [](AppContext& ctx, TMainForm& main) -> QWidget* { return CreateKeyEditor(ctx, main); }},
            {QStringLiteral("TLogicalEditorForm"), false, QString(), QString(),
             [](AppContext& ctx, TMainForm& main) -> QWidget* { return CreateLogicalEditor(ctx, main); }},
            // Their stored places, else centred on the main window.
            {QStringLiteral("TDrumsMainForm"), true, QStringLiteral("DrumsMainForm"), QString(),
             [](AppContext& ctx, TMainForm& main) -> QWidget* { return CreateDrumEditor(ctx, main, 0); }},
            {QStringLiteral("TDrumsSecForm"), true, QStringLiteral("DrumsSecForm"), QString(),
             [](AppContext& ctx, TMainForm& main) -> QWidget* { return CreateDrumEditor(ctx, main, 1); }},
            {QStringLiteral("TDrumsThirdForm"), true, QStringLiteral("DrumsThirdForm"), QString(),
             [](AppContext& ctx, TMainForm& main) -> QWidget* { return CreateDrumEditor(ctx, main, 2); }},
            {QStringLiteral("TVirtualKeysForm"), true, QStringLiteral("VirtualKeysForm"), QString(),
             [](AppContext& ctx, TMainForm& main) -> QWidget* { return CreateVirtualKeyboard(ctx, main); }},
        };
        // The GM-ordered browsers belong to the sound window, which makes them.
        for (const GmOrderedDesc& d : gmOrderedMembers())
            all.push_back({QString::fromUtf8(d.ClassName), false, QString(), QString(),
                           [code = d.Code](AppContext&, TMainForm& main) -> QWidget* {
                               QWidget* w = main.ensureWindow(QStringLiteral("TPatchesForm"));
                               auto* sounds = qobject_cast<TPatchesForm*>(w);
                               return sounds ? sounds->ensureBrowserWindow(code) : nullptr;
                           }});
        return all;
    }();
    return factories;
}

const WindowFactory* FindWindowFactory(const QString& name)
{
    for (const WindowFactory& f : WindowFactories())
        if (f.Name == name)
            return &f;
    return nullptr;
}

}  // namespace vlx
