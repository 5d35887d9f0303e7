/*
 * Picks the question to put before closing, words it in German or English, and later stores window
 * places and frees the song. CloseQueryQuestion only reads the context, and its answer names the
 * text that fits. WriteShutDownSettings works on the settings alone, while ReleaseSongForShutDown
 * works on the context and its song.
 */
#include "app/ShutDown.h"

#include "app/FileMenu.h"
#include "core/Lang.h"

namespace vlx {

CloseQuestion CloseQueryQuestion(const AppContext& ctx)
{
    // A song the settings window took off is still held and can still be saved.
    if (ctx.SongChanged && SaveCommandsEnabled(ctx))
        return CloseQuestion::UnsavedChanges;
    // ConfirmTerminate counts only with a song loaded, so without one the program closes unasked
    // even when that setting is on.
    if (!ctx.song.MidiFileLoaded)
        return CloseQuestion::None;
    return ctx.settings.ConfirmTerminate ? CloseQuestion::Terminate : CloseQuestion::None;
}

QString TerminateQuestion(bool german)
{
    return tr2(german, QStringLiteral("Velmora XI beenden?"), QStringLiteral("Terminate Velmora XI?"));
}

QString UnsavedChangesQuestion(bool german, const QString& midiFileName)
{
    const QString name = midiFileName.isEmpty() ? tr2(german, QStringLiteral("(neu)"), QStringLiteral("(new)"))
                                                : u'"' + midiFileName + u'"';
    return tr2(german, QStringLiteral("Das Midifile %1 wurde geändert.\rSollen die Änderungen gespeichert werden?"),
               QStringLiteral("The midifile %1 has been changed.\rDo you want to save the changes?"))
        .arg(name);
}

void WriteShutDownSettings(Settings& settings, const std::function<bool(const QString&, const QString&)>& exists)
{
    // Windows written always, in this order, and the key editor's view values after its place.
    static const char* const always[] = {"ControllerForm", "DrumsMainForm", "DrumsSecForm", "DrumsThirdForm",
                                         "EventListForm",  "LyricsForm",    "MainForm",     "KeyEditorForm",
                                         nullptr,          "PatchForm",     "RevoicerForm", "VirtualKeysForm"};
    // Written by their own windows, not here.
    static const char* const ownStore[] = {"SCInsertsForm"};

    settings.MyRegistry.BeginUpdate();
    // The null entry marks the spot for the view values, so it has to be tested before a
    // QLatin1String is built from it.
    for (const char* stem : always) {
        if (!stem) {
            for (const char* v : {"KeyEditor_NoteLengthIdx", "KeyEditor_QNWidth", "KeyEditor_RasterIdx",
                                  "KeyEditor_WhiteNoteHeight"})
                settings.StoreSetting(QLatin1String(v));
            continue;
        }
        settings.WriteFormPlace(FormPlaceIndex(QString(), QLatin1String(stem)));
    }
    const std::vector<FormPlaceSpec>& catalogue = FormPlaceCatalogue();
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const FormPlaceSpec& place = catalogue[i];
        bool skip = false;
        // Both lists name windows without a subkey, so a place under a subkey is left to `exists`
        // even if its stem matches.
        if (place.Subkey.isEmpty()) {
            for (const char* stem : always)
                skip = skip || (stem && place.Stem == QLatin1String(stem));
            for (const char* stem : ownStore)
                skip = skip || place.Stem == QLatin1String(stem);
        }
        // An empty `exists` ends the test before the call, which would throw, and none of the
        // remaining places is written.
        if (skip || !exists || !exists(place.Subkey, place.Stem))
            continue;
        settings.WriteFormPlace(int(i));
    }
    settings.MyRegistry.EndUpdate();
}

void ReleaseSongForShutDown(AppContext& ctx)
{
    if (!ctx.song.MidiFileLoaded)
        return;
    // Either callback may be empty; playback is stopped only when IsPlaying is set and reports
    // true.
    if (ctx.IsPlaying && ctx.IsPlaying() && ctx.StopPlayback)
        ctx.StopPlayback();
    ClearMidiMemory(ctx.song);
    ctx.sysexBindings = SysexBindings{};  // it named events of the freed song
}

}  // namespace vlx
