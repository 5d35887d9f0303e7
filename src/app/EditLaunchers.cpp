/*
 * Decides from the song and a snapshot of the program's state whether a tool may open, and picks
 * the German or English text for a refusal. Nothing here opens a window or changes the song: the
 * caller fills a LaunchState and acts on the outcome it gets back. CheckLaunch stops at its first
 * failing condition, so the order of its tests decides which message the user reads. EntryEnabled
 * answers the separate question of the menu entry and tests partly different things: the length
 * entries depend on measure 999 there, but just on a loaded song in CheckLaunch. The functions at
 * the end pick the track or the events an editor starts with.
 */
#include "app/EditLaunchers.h"

#include "core/Lang.h"
#include "effects/SongEventEditor.h"
#include "core/Song.h"
#include "core/SoundSets.h"

#include <algorithm>

namespace vlx {

namespace {

// The default LaunchOutcome has the kind Open and an empty text, so empty braces mean permission.
// A changed default in the struct would change the answer of the checks that end here.
LaunchOutcome open() { return {}; }
// A refusal without words: the caller gets no text to show, unlike with message().
LaunchOutcome nothing() { return {LaunchOutcome::Nothing, QString()}; }
LaunchOutcome message(const QString& text) { return {LaunchOutcome::Message, text}; }

// The German titles contain umlauts and are stored as UTF-8, so they go through fromUtf8; read as
// Latin-1, the "ö" of "löschen" would become two wrong characters. The English titles are plain
// ASCII, for which Latin-1 is enough.
QString closeWindowText(bool german, const char* de, const char* en)
{
    return german ? QStringLiteral("Bitte schliessen Sie das Fenster \"%1\".").arg(QString::fromUtf8(de))
                  : QStringLiteral("Please close the \"%1\" window.").arg(QLatin1String(en));
}
QString deleteRangeOpen(bool german) { return closeWindowText(german, "Bereich löschen", "Delete range"); }
QString copyRangeOpen(bool german) { return closeWindowText(german, "Bereich kopieren", "Copy range"); }
QString transposeRangeOpen(bool german)
{
    return closeWindowText(german, "Bereich transponieren", "Transpose range");
}
QString loopOn(bool german)
{
    return tr2(german, QStringLiteral("Bitte deaktivieren Sie das Loop."), QStringLiteral("Please disable the loop."));
}
QString noDrumKit(bool german)
{
    return tr2(german, QStringLiteral("Kein Drumkit vorhanden."), QStringLiteral("No drum kit available."));
}

// Must be asked before a drum channel is used as an index into MidiData: the value 16 stands for
// an editor without a part and lies just past the channels 0 to 15.
bool validChannel(int c) { return c >= 0 && c <= 15; }

// The range and track tools refuse while another range dialog is open and,
// for the range tools, while the loop is on. A range tool's own dialog is
// brought to the front instead.
LaunchOutcome rangeGuard(EditTool tool, const LaunchState& s, bool german)
{
    const bool copy = tool == EditTool::RangeCopy, del = tool == EditTool::RangeDelete,
               transpose = tool == EditTool::RangeTranspose;
    // The copy window is tested first, so with both the copy and the delete window open,
    // RangeTranspose names the copy window. A tool's own window is left out of its tests:
    // RangeDelete with just the delete window open falls through to the loop test.
    if (del && s.CopyRangeVisible)
        return message(copyRangeOpen(german));
    if (transpose && s.CopyRangeVisible)
        return message(copyRangeOpen(german));
    if (!del && s.DeleteRangeVisible)
        return message(deleteRangeOpen(german));
    if (!transpose && s.TransposeRangeVisible)
        return message(transposeRangeOpen(german));
    // The track tools also come through this guard, but none of the three flags is set for them,
    // so a running loop does not stop them.
    if ((copy || del || transpose) && s.Looping)
        return message(loopOn(german));
    return open();
}

// A channel counts as free when it has no drum part and is not active. Index 9, shown to users as
// channel 10 and the drum channel of General MIDI, is passed over even when it is empty.
bool hasFreeCopyChannel(const Song& song)
{
    for (int i = 0; i < 16; ++i) {
        const TMidiChannelData& d = song.MidiData[size_t(i)];
        if (i != 9 && d.DrumPart == 0 && !d.Active)
            return true;
    }
    return false;
}

}  // namespace

const char* EditToolName(EditTool tool)
{
    // Indexed by the enumerator's value, so the names must stand in the order of EditTool. The
    // assertion below compares just the counts: a missing name stops the build, two swapped names
    // do not.
    static const char* const names[] = {
        "KeyEditor",   "ListEditor",  "LogicalEditor", "Tempo",       "TrackCopy",   "TrackDelete",
        "TrackMove",   "RangeCopy",   "RangeDelete",   "RangeTranspose", "MidiLonger", "MidiShorter",
        "DrumEditor1", "DrumEditor2", "DrumEditor3",   "DrumSplitter", "DrumMerger", "FadeOut",
        "AutoRevoicer", "Undo",       "RolandInsertFX", "VirtualKeyboard",
    };
    static_assert(std::size(names) == size_t(EditTool::Count));
    // Count itself, or a value cast from a larger number, yields an empty string instead of a read
    // past the table.
    return size_t(tool) < std::size(names) ? names[size_t(tool)] : "";
}

QString RangeWindowOpenText(const LaunchState& s, bool german)
{
    auto first = [german](const char* de, const char* en) {
        return german ? QStringLiteral("Bitte schliessen Sie erst das Fenster \"%1\".").arg(QString::fromUtf8(de))
                      : QStringLiteral("Please first close the \"%1\" window.").arg(QLatin1String(en));
    };
    // One window is named at a time. With the copy and the transpose window both open the text
    // names the copy window, and the next call names the other once the first is closed.
    if (s.CopyRangeVisible) return first("Bereich kopieren", "Copy range");
    if (s.DeleteRangeVisible) return first("Bereich löschen", "Delete range");
    if (s.TransposeRangeVisible) return first("Bereich transponieren", "Transpose range");
    return QString();
}

QString OpenMidiFileFirstText(bool german)
{
    return tr2(german, QStringLiteral("Bitte öffnen Sie ein Midifile."), QStringLiteral("Please open a midi file."));
}

std::vector<int> FreeSplitterChannels(const Song& song, const std::array<int, 3>& drumChannels)
{
    // An unused editor's 16 equals no c in the loop and so excludes nothing. With drumChannels {9,
    // 16, 16} and channels 0 to 3 active, the result is 4 to 8 and 10 to 15, in rising order.
    std::vector<int> free;
    for (int c = 0; c < 16; ++c)
        if (std::find(drumChannels.begin(), drumChannels.end(), c) == drumChannels.end() &&
            !song.MidiData[size_t(c)].Active)
            free.push_back(c);
    return free;
}

// Has no side effects, so it can be called again at any time with a fresh state. Without a song
// the four editors at the top answer with a message, while the range, track, length, fade-out and
// undo commands do nothing.
LaunchOutcome CheckLaunch(EditTool tool, const Song& song, const LaunchState& s, bool german)
{
    const bool loaded = song.MidiFileLoaded;
    switch (tool) {
    case EditTool::KeyEditor:
    case EditTool::ListEditor:
    case EditTool::LogicalEditor:
    case EditTool::Tempo:
        return loaded ? open() : message(OpenMidiFileFirstText(german));

    case EditTool::RangeCopy:
    case EditTool::RangeDelete:
    case EditTool::RangeTranspose:
    case EditTool::TrackDelete:
    case EditTool::TrackMove:
        return loaded ? rangeGuard(tool, s, german) : nothing();
    case EditTool::TrackCopy: {
        if (!loaded)
            return nothing();
        // A window that is in the way is reported before the channels are searched, and the
        // guard's outcome is passed on unchanged, with its text.
        const LaunchOutcome o = rangeGuard(tool, s, german);
        if (o.kind != LaunchOutcome::Open)
            return o;
        if (!hasFreeCopyChannel(song))
            return message(tr2(german,
                               QStringLiteral("Es sind keine Midikanäle frei, daher kann keine Spur kopiert werden!"),
                               QStringLiteral("There are no free midi channels to be copied to!")));
        return open();
    }

    case EditTool::DrumEditor1:
    case EditTool::DrumEditor2:
    case EditTool::DrumEditor3: {
        // Relies on the three drum editor enumerators being consecutive: DrumEditor3 minus
        // DrumEditor1 gives 2, the last index of DrumChannel and DrumKit. A new enumerator between
        // them would shift the index.
        const size_t part = size_t(int(tool) - int(EditTool::DrumEditor1));
        const int c = s.DrumChannel[part];
        // An editor without a drum part has no channel: its value 16 indexes nothing.
        if (!validChannel(c) || !s.DrumKit[part])
            return message(noDrumKit(german));
        // The channel is counted from 0 inside and from 1 in the text, so c = 9 is reported as
        // channel 10. Indexing is allowed here because validChannel has passed.
        if (song.MidiData[size_t(c)].ActiveNotes == 0)
            return message(german ? QStringLiteral("Es wurden keine Noten auf Midikanal %1 gefunden.").arg(c + 1)
                                  : QStringLiteral("No drums found on channel %1.").arg(c + 1));
        return open();
    }
    case EditTool::DrumSplitter: {
        // The second and third editor are the places a split can fill, so one of them without a
        // channel is enough to go on.
        if (validChannel(s.DrumChannel[1]) && validChannel(s.DrumChannel[2]))
            return message(tr2(german, QStringLiteral("Alle drei Drum Editoren sind bereits belegt."),
                               QStringLiteral("All three drum editors are already in use.")));
        // Asked before the general test, so a code that both functions refuse gets the Ketron text
        // and not the one with the model name.
        if (SplitterRefusesKetron(s.MainCode))
            return message(
                tr2(german, QStringLiteral("Der Drum Splitter kann bei Ketron Geräte leider (noch) nicht verwendet werden."),
                    QStringLiteral("The Drum Splitter does not (yet) support Ketron gear.")));
        if (SplitterUnsupported(s.MainCode))
            return message(german ? QStringLiteral("Der Drum Splitter kann beim \"%1\" leider nicht verwendet werden.")
                                        .arg(s.MainInstrument)
                                  : QStringLiteral("The Drum Splitter does not support %1").arg(s.MainInstrument));
        // Uses the same function that lists the target channels, so the check and the list agree
        // on what is free.
        if (FreeSplitterChannels(song, s.DrumChannel).empty())
            return message(tr2(german, QStringLiteral("Es sind keine freien Midikanäle vorhanden."),
                               QStringLiteral("No free midi channels found.")));
        // Comes last: when the first part is missing and no channel is free either, the user reads
        // about the channels.
        if (!validChannel(s.DrumChannel[0]))
            return message(noDrumKit(german));
        return open();
    }
    case EditTool::DrumMerger:
        if (!validChannel(s.DrumChannel[0]))
            return message(noDrumKit(german));
        // Merging needs the first part and at least one of the other two; channels {9, 16, 10}
        // pass, {9, 16, 16} do not.
        if (!validChannel(s.DrumChannel[1]) && !validChannel(s.DrumChannel[2]))
            return message(tr2(german, QStringLiteral("Es gibt nur eine belegten Drum-Spur."),
                               QStringLiteral("Only one drum track is in use.")));
        return open();
    case EditTool::FadeOut:
        if (!loaded)
            return nothing();
        if (s.DeleteRangeVisible)
            return message(deleteRangeOpen(german));
        if (s.TransposeRangeVisible)
            return message(transposeRangeOpen(german));
        if (s.Looping)
            return message(loopOn(german));
        return open();

    case EditTool::MidiLonger:
    case EditTool::MidiShorter:
    case EditTool::Undo:
        return loaded ? open() : nothing();
    case EditTool::RolandInsertFX:
        // Without a Sound Canvas model there is no insertion editor: the
        // command (its entry is hidden then) does nothing.
        if (const SongEventEditorDesc* d = SongEventEditorFor(s.MainCode); !d || d->Kind != SongEventEditorKind::ScInsertion)
            return nothing();
        if (s.ScInsertUnsupported)
            return message(tr2(german,
                               QStringLiteral("Es wurde ein nicht unterstützter Insert FX gefunden, daher Editierung nicht möglich"),
                               QStringLiteral("Not supported Insert FX found, so editing is not possible")));
        return open();
    // These tools have no condition and open even without a song. Naming the enumerators in place
    // of a default lets a compiler warn when a new tool has no case.
    case EditTool::AutoRevoicer:
    case EditTool::VirtualKeyboard:
    case EditTool::Count:
        break;
    }
    return open();
}

QString DrumSplitterCaption(bool offered, bool german)
{
    if (offered) return tr2(german, QStringLiteral("Drum Splitter"), QStringLiteral("Drum splitter"));
    return tr2(german, QStringLiteral("Drum Splitter (\"Program Change anpassen\" aktivieren)"),
               QStringLiteral("Drum splitter (activate \"Check program changes\")"));
}

bool EntryEnabled(EditTool tool, const Song& song, const LaunchState& s)
{
    // Count is no tool and must be turned away here, since the default case below would report it
    // as enabled.
    if (tool == EditTool::Count || !song.MidiFileLoaded)
        return false;
    switch (tool) {
    case EditTool::RangeCopy:
    case EditTool::RangeDelete:
    case EditTool::RangeTranspose:
        return s.RangeMessage.isEmpty();
    case EditTool::Undo:
        return s.CanUndo;
    case EditTool::MidiLonger:
        // The two length entries exclude each other: at measure 998 just MidiLonger is offered, at
        // 999 just MidiShorter.
        return song.MaxSongPositionMeasure < 999;
    case EditTool::MidiShorter:
        return song.MaxSongPositionMeasure == 999;
    case EditTool::RolandInsertFX: {
        // Only the Sound Canvas models have the insertion editor, and it
        // edits the messages the automatic System Exclusive handling finds.
        const SongEventEditorDesc* d = SongEventEditorFor(s.MainCode);
        return d && d->Kind == SongEventEditorKind::ScInsertion && s.AutoSysex;
    }
    case EditTool::DrumEditor1:
    case EditTool::DrumEditor2:
    case EditTool::DrumEditor3: {
        const size_t part = size_t(int(tool) - int(EditTool::DrumEditor1));
        // The channel is tested along with the kit because DrumKit is true by default, even for an
        // editor whose channel is 16.
        return validChannel(s.DrumChannel[part]) && s.DrumKit[part];
    }
    case EditTool::DrumSplitter:
        return s.AutoProgChange;
    // Tools without a case need nothing beyond the loaded song to be enabled; a refusal, such as
    // an open range window for TrackMove, then comes from CheckLaunch. A newly added tool lands
    // here too.
    default:
        return true;
    }
}

int EditorTrackOfStrip(const Song& song, int strip)
{
    // Track 0 is left out of the search. The index stays below both the track count and the size
    // of the vector, as the two are separate values.
    for (int k = 1; k < song.NumberOfSourceTracks && size_t(k) < song.MidiTrack.size(); ++k)
        if (song.MidiTrack[size_t(k)].TrkMidiIndex == strip)
            return k;
    // Also the answer when track 1 really matches, so the caller cannot tell a hit on track 1 from
    // no hit.
    return 1;
}

LogicalTarget ChooseLogicalTarget(const Song& song, const LogicalLaunchInput& in, bool german)
{
    LogicalTarget t;
    // The key editor wins when both editors are open, because this branch returns before the list
    // editor is looked at.
    if (in.KeyEditorShown) {
        t.source.kind = LogicalSource::KeyEditor;
        t.source.keySelection = in.KeyEditorSelection;
        t.track = in.KeyEditorTrack;
        // Select is offered just here, and just while the key editor has no selection; the other
        // branches leave the default false.
        t.offerSelect = !in.KeyEditorSelection;
        t.caption = in.KeyEditorSelection
                        ? tr2(german, QStringLiteral(" Logical Editor - alle ausgewählte Events im Key Editor"),
                              QStringLiteral(" Logical Editor - all selected events in Key Editor"))
                        : tr2(german, QStringLiteral(" Logical Editor - alle Events im Key Editor"),
                              QStringLiteral(" Logical Editor - all events in Key Editor"));
        return t;
    }
    if (in.ListEditorOpen) {
        t.source.kind = LogicalSource::ListEditor;
        t.source.listFilter = in.ListFilter;
        t.source.rowTop = in.ListRowTop;
        t.source.rowBottom = in.ListRowBottom;
        t.track = in.ListEditorTrack;
        // Equal rows mean no real selection: rows 4 and 4 give the caption for all events, rows 4
        // to 7 the one for selected events. Both rows go into the source unchanged.
        t.caption = in.ListRowTop == in.ListRowBottom
                        ? tr2(german, QStringLiteral(" Logical Editor - alle Events im List Editor"),
                              QStringLiteral(" Logical Editor - all events in List Editor"))
                        : tr2(german, QStringLiteral(" Logical Editor - alle ausgewählte Events im List Editor"),
                              QStringLiteral(" Logical Editor - all selected events in List Editor"));
        return t;
    }
    t.source.kind = LogicalSource::ActiveChannel;
    t.source.channel = in.ActiveMidiIndex;
    const int n = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    // The test t.track < 0 ends the loop at the first match, so the lowest matching track wins.
    // Unlike EditorTrackOfStrip, this search includes track 0.
    for (int k = 0; k < n && t.track < 0; ++k)
        if (song.MidiTrack[size_t(k)].TrkMidiIndex == in.ActiveMidiIndex)
            t.track = k;
    // Runs just when the first pass found nothing. With TrkMidiIndex values 16, 0 and 3, strip 3
    // gets track 2 from the first pass, and strip 5 gets track 0 from this one. Merging the loops
    // would let track 0 win for strip 3 as well. Without a 16 the track stays -1.
    for (int k = 0; k < n && t.track < 0; ++k)
        if (song.MidiTrack[size_t(k)].TrkMidiIndex == 16)
            t.track = k;
    // The caption shows ActiveMidiChannel counted from 1, while the search above uses
    // ActiveMidiIndex; the two are separate inputs and need not be equal.
    t.caption = tr2(german, QStringLiteral(" Logical Editor - Aktiver Midikanal "),
                    QStringLiteral(" Logical Editor - active midi channel ")) +
                QString::number(in.ActiveMidiChannel + 1);
    return t;
}

}  // namespace vlx
