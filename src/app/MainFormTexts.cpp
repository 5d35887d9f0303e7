/*
 * Holds the main window's wording and keys as constant tables and looks texts up by control name.
 * Each table is built on the first call of its function and then shared by reference, so callers
 * read it without copying and cannot change it. Texts and shortcuts are separate lists joined only
 * by the control's name: a renamed control has to be renamed in both. The message about a lost
 * MIDI connection stands apart, as it is put together from its arguments on every call.
 */
#include "app/MainFormTexts.h"

namespace vlx {

// The reference stays valid until the program ends, because the vector is a local static; its
// initialisation on the first call is thread-safe in C++.
const std::vector<ControlText>& MainFormTexts()
{
    // Columns are name, German, English, in the order of ControlText's fields, so swapping two
    // texts compiles without complaint and shows the wrong language. Names are unique; a second
    // row with the same name would never be reached by MainFormText, which stops at the first
    // match. The order of the rows does not matter to that lookup. Some rows hold the same text
    // twice, such as "Drums Splitter", because a row must fill both columns: a column left out
    // would be a null pointer and come out as an empty text.
    static const std::vector<ControlText> t = {
        {"L3_ActiveMidiIndex", "Aktiver Midikanal", "Active midi channel"},
        {"L_LoopActive", "Aktiv", "Active"},
        {"L_LoopLength", "Länge", "Length"},
        {"MMS_About", "Über Velmora XI", "About Velmora"},
        {"MMS_Settings", "Einstellungen", "Settings"},
        {"MMS_ShowSettings", "Anzeigen", "Show..."},
        {"MMS_ExportSettings", "Exportieren", "Export..."},
        {"MMS_ImportSettings", "Importieren", "Import..."},
        {"MMS_ShowVSTSettings", "VST-Instrumente", "VST instruments"},
        {"MMS_Hide", "Velmora XI ausblenden", "Hide Velmora"},
        {"MMS_HideOthers", "Andere ausblenden", "Hide Others"},
        {"MMS_Quit", "Velmora XI beenden", "Quit Velmora"},
        {"MM_File", "Datei", "File"},
        {"MMF_OpenMidifile", "Midifile öffnen", "Open midifile"},
        {"MMF_History", "Zuletzt verwendet", "Open Recent"},
        {"MMF_Properties", "Eigenschaften", "Properties"},
        {"MMF_NewMidifile", "Midifile neu", "New midifile"},
        {"MMF_SaveMidifile", "Speichern", "Save midifile"},
        {"MMF_SaveMidifileAs", "Speichern unter ...", "Save midifile as..."},
        {"MMF_SaveFileAsFormat0", "im Format 0", "im Format 0"},
        {"MMF_SaveFileAsFormat1", "im Format 1", "im Format 1"},
        {"MMF_AudioProduction", "Audio Production", "Audio Production"},
        {"MMF_MP3Export", "Export zu MP3", "Export zu MP3"},
        {"MMF_WavExport", "Export zu WAV", "Export zu WAV"},
        {"MMF_MultiMode", "Multi-Mode", "Multi Mode"},
        {"MM_Edit", "Bearbeiten", "Edit"},
        {"MME_Track", "Spur (MIDI Kanal)", "Track (midi channel)"},
        {"MME_KeyEditor", "Key Editor", "Key Editor"},
        {"MME_ListEditor", "List Editor", "List Editor"},
        {"MME_LogicalEditor", "Logical Editor", "Logical Editor"},
        {"MME_TempoEditor", "Tempo", "Tempo"},
        {"MME_TrackCopy", "Kopieren", "Copy Track"},
        {"MME_TrackDelete", "Löschen", "Delete Track"},
        {"MME_TrackMove", "Verschieben", "Move Track"},
        {"MME_Range", "Bereich", "Range"},
        {"MME_RangeCopy", "Kopieren", "Copy Range"},
        {"MME_RangeDelete", "Löschen", "Delete Range"},
        {"MME_RangeTranspose", "Transponieren", "Transpose Range"},
        {"MME_MidiLonger", "Midifile um 1 Takt länger", "Append empty measure to midifile"},
        {"MME_MidiShorter", "Midifile kürzen", "Shorten midifile"},
        {"MME_Undo", "Rückgängig", "Undo"},
        {"MME_AutoRevoicer", "Auto Revoicer", "Auto Revoicer"},
        {"MME_Drums", "Drums", "Drums"},
        {"MME_DrumsShowMainEditor", "zeige 1. Drum Editor - Standard Kit auf Midikanal 10",
         "show 1st drum editor - standard kit on midi channel 10"},
        {"MME_DrumsShowSecEditor", "zeige 2. Drum Editor", "show 2nd drum editor"},
        {"MME_DrumsShowThirdEditor", "zeige 3. Drum Editor", "show 3rd drum editor"},
        {"MME_DrumsSplitter", "Drums Splitter", "Drums Splitter"},
        {"MME_DrumsMerger", "Drums Merger", "Drums Merger"},
        {"PMD_DrumsShowMainEditor", "zeige Haupt-Drum Editor - Standard Kit auf Midikanal 10",
         "show main drum editor - standard kit on midi channel 10"},
        {"PMD_DrumsShowSecEditor", "zeige zweiten Drum Editor", "show second drum editor"},
        {"PMD_DrumsShowThirdEditor", "zeige dritten Drum Editor", "show third drum editor"},
        {"MME_FadeOut", "Fade Out", "Fade Out"},
        {"MME_RolandInsertFX", "Roland Insert FX", "Roland Insert FX"},
        {"MME_VirtualKeyboard", "Virtual Keyboard", "Virtual Keyboard"},
        {"MM_Settings", "Einstellungen", "Settings"},
        {"MM_View", "Ansicht", "View"},
        {"MM_Help", "Hilfe", "Help"},
        {"MMH_Manual", "Bedienungsanleitung", "Operating Manual"},
        {"MMH_Updates", "Nach Updates suchen", "Checks for Updates"},
        {"MMH_AssocWithMID", "Verknüpfung mit '.mid' eintragen", "Verknüpfung mit '.mid' eintragen"},
        {"L_FileName", "... noch kein Midifile geöffnet ...", "... no midifile opened yet ..."},
        {"PMC_CopyHeader", "** Bereich-Kopieren Menü **", "** Copy Range Menu **"},
        {"PMC_CopyStartPosition", "Setze Anfang", "Set \"Start\" Position"},
        {"PMC_DeleteStartPosition", "Setze Anfang", "Set \"Start\" Position"},
        {"PMC_CopyEndPosition", "Setze Ende", "Set \"End\" Position"},
        {"PMC_DeleteEndPosition", "Setze Ende", "Set \"End\" Position"},
        {"PMC_CopyDestPosition", "Setze Zielposition", "Set \"To\" Position"},
        {"PMC_DeleteHeader", "** Bereich-Löschen Menü **", "** Delete Range Menu **"},
        {"PMRM_Info", "MIDI-Aufnahmemodus", "MIDI recording mode"},
        {"PMRM_Exchange", "Ersetzen", "Replace"},
        {"PMRM_Mix", "Mischen", "Merge"},
        {"L_Value", "Value", "Value"},
        {"OpenDialog", "Öffnen", "Open Midifile"},
        {"SaveDialog", "", "Save Midifile"},
    };
    return t;
}

// Walks the table from the top and compares names exactly, case included: "MM_File" gives "Datei"
// or "File", while "mm_file" gives nothing. The cost grows with the table, which suits setting up
// a window rather than a call in a tight loop.
QString MainFormText(const QString& name, bool german)
{
    // Names are plain ASCII, so a Latin-1 view compares them without a conversion. The texts hold
    // umlauts and must be decoded as UTF-8; read as Latin-1, "Länge" would show two wrong
    // characters in place of the "ä".
    for (const ControlText& c : MainFormTexts())
        if (name == QLatin1String(c.Name))
            return QString::fromUtf8(german ? c.German : c.English);
    // An empty result is not proof of an unknown name: the German text of "SaveDialog" is empty as
    // well.
    return QString();
}

// Every name here also has a row in MainFormTexts, but many text rows have no shortcut, so a
// caller must expect controls without one.
const std::vector<ControlShortcut>& MainFormShortcuts()
{
    // No two rows share a key sequence, and a new row should keep it so: Qt treats a sequence
    // claimed by two active shortcuts as ambiguous and triggers neither action. The track commands
    // use Ctrl+Alt and the range commands Ctrl+Shift, which lets Copy and Delete keep the letters
    // C and D in both groups. The PMD_ rows for the drum editors have texts but no keys; Ctrl+1 to
    // Ctrl+3 belong to the MME_ rows.
    static const std::vector<ControlShortcut> s = {
        {"MMS_Quit", "Ctrl+Q"},
        {"MMF_OpenMidifile", "Ctrl+O"},
        {"MMF_Properties", "Ctrl+P"},
        {"MMF_NewMidifile", "Ctrl+N"},
        {"MMF_SaveMidifile", "Ctrl+S"},
        {"MMF_SaveFileAsFormat0", "Ctrl+Alt+S"},
        {"MMF_SaveFileAsFormat1", "Ctrl+Shift+S"},
        {"MMF_AudioProduction", "Ctrl+A"},
        {"MMF_MultiMode", "Ctrl+M"},
        {"MME_DrumsShowMainEditor", "Ctrl+1"},
        {"MME_DrumsShowSecEditor", "Ctrl+2"},
        {"MME_DrumsShowThirdEditor", "Ctrl+3"},
        {"MME_KeyEditor", "Ctrl+K"},
        {"MME_ListEditor", "Ctrl+L"},
        {"MME_LogicalEditor", "Ctrl+G"},
        {"MME_TrackCopy", "Ctrl+Alt+C"},
        {"MME_TrackDelete", "Ctrl+Alt+D"},
        {"MME_TrackMove", "Ctrl+Alt+M"},
        {"MME_RangeCopy", "Ctrl+Shift+C"},
        {"MME_RangeDelete", "Ctrl+Shift+D"},
        {"MME_RangeTranspose", "Ctrl+Shift+T"},
        {"MME_FadeOut", "Ctrl+F"},
        {"MME_Undo", "Ctrl+Z"},
        {"MME_RolandInsertFX", "Ctrl+I"},
        {"MME_AutoRevoicer", "Ctrl+R"},
        {"MME_VirtualKeyboard", "Ctrl+Alt+K"},
        {"MMS_ShowSettings", "Ctrl+"},
        {"MMH_Manual", "Ctrl+H"},
        {"MMH_Updates", "Ctrl+U"},
    };
    return s;
}

// These labels have no rows in MainFormTexts, so MainFormText returns an empty string for them;
// their hints come from this table alone.
const std::vector<ControllerHint>& ControllerLabelHints()
{
    static const std::vector<ControllerHint> h = {
        {"CtrlPan", "Panorama"},          {"CtrlExpression", "Expression"}, {"CtrlReverb", "Reverb"},
        {"CtrlChorus", "Chorus"},         {"Ctrl71", "Harmonics"},          {"Ctrl72", "Release time"},
        {"Ctrl73", "Attack time"},        {"Ctrl74", "Brightness"},         {"Ctrl94", "Delay"},
        {"CtrlDelayTimeSx", "Delay Time"}, {"CtrlDelayFeedback", "Delay Feedback"},
    };
    return h;
}

// `port` and `reason` are inserted as they are, and the sentence adds its own full stop after the
// reason, so a reason ending in one would show two. The '\r' separates what happened from what to
// do.
QString MidiConnectionLostText(const QString& port, const QString& reason, bool german)
{
    // One arg call fills both placeholders in a single pass, so a port name containing "%2" stays
    // as it is instead of receiving the reason. Both languages number them alike: %1 is the port,
    // %2 the reason.
    if (german)
        return QStringLiteral("Die MIDI-Verbindung zu %1 ist abgerissen: %2.\rNichts wird mehr dorthin gesendet. Starten "
                              "Sie den JACK-Server wieder und bestätigen Sie die Einstellungen mit OK.")
            .arg(port, reason);
    return QStringLiteral("The MIDI connection to %1 is lost: %2.\rNothing is sent there any more. Start the JACK "
                          "server again and confirm the settings with OK.")
        .arg(port, reason);
}

}  // namespace vlx
