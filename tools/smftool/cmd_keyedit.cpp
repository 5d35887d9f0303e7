// `smftool notes IN OUT --track N [--from TICK] [--to TICK] OPERATION`: the key
// editor's note operations on the notes of one track that start in a tick
// range, saved as a new file. OPERATION is one of
//   --quantize-position I | --quantize-length I | --fixed-length I
//   (I: the raster / note-length list index, 0 " ----- " = an eighth, 1 "Q 1/4" ... 11 "T 1/128"),
//   --transpose SEMITONES, --move TICKS.
#include "app/SongIO.h"
#include "cmd_open.h"
#include "smftool_args.h"
#include "core/NotePairing.h"
#include "core/TempoMap.h"
#include "editors/keyedit/KeyEditNotes.h"
#include "editors/keyedit/KeyEditorView.h"

#include "core/Lang.h"

#include <cstdio>
#include <limits>

using namespace vlx;

namespace {

// A message's carriage returns end its lines, as in a box.
void err(const QString& s) { smftoolErr(s); }

// No key leaves 0..127 by more than 127 semitones, and no note moves
// further than the last tick a song can keep.
constexpr int kFurthestKeyStep = 127;
constexpr int kFurthestTickStep = 0x0FFFFFFF;

}  // namespace

int smftoolNotes(const QStringList& argsIn)
{
    QStringList args = argsIn;
    constexpr int kLargest = std::numeric_limits<int>::max(), kSmallest = std::numeric_limits<int>::min();
    int track = -1, from = 0, to = kLargest;
    int qpos = -1, qlen = -1, fixed = -1, transpose = 0, move = 0, model = 0;
    // The raster list of the editor has the indices 0 to 11.
    const bool ok = smftoolTakeModel(args, model) && smftoolTakeNumber(args, "--track", 0, kLargest, track) &&
                    smftoolTakeNumber(args, "--from", kSmallest, kLargest, from) &&
                    smftoolTakeNumber(args, "--to", kSmallest, kLargest, to) &&
                    smftoolTakeNumber(args, "--quantize-position", 0, 11, qpos) &&
                    smftoolTakeNumber(args, "--quantize-length", 0, 11, qlen) &&
                    smftoolTakeNumber(args, "--fixed-length", 0, 11, fixed) &&
                    smftoolTakeNumber(args, "--transpose", -kFurthestKeyStep, kFurthestKeyStep, transpose) &&
                    smftoolTakeNumber(args, "--move", -kFurthestTickStep, kFurthestTickStep, move);
    const int operations = (qpos >= 0) + (qlen >= 0) + (fixed >= 0) + (transpose != 0) + (move != 0);
    if (!ok || args.size() != 2 || track < 0 || operations != 1) {
        err(QStringLiteral("usage: smftool notes IN OUT --track N [--from TICK] [--to TICK] [--model CODE] --quantize-position I |"
                           " --quantize-length I | --fixed-length I | --transpose SEMITONES | --move TICKS\n"));
        return 2;
    }
    HeadlessSong h(model);
    if (!smftoolOpen(h, args[0])) {
        err(h.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    Song& song = h.song;
    const EditedTrack edited = EditedTrackOf(song, track);
    if (edited.trackIndex < 0) {
        err(QStringLiteral("no track %1\n").arg(track));
        return 1;
    }
    TMyTrack& trk = song.MidiTrack[size_t(edited.trackIndex)];
    std::vector<PtrMidiEvent> notes;
    for (PtrMidiEvent e = trk.TrkFirstEvent; e && e->NextEvent; e = e->NextEvent)
        if (IsNoteOnEvent(*e) && e->Position >= from && e->Position <= to &&
            (song.MidiFileFormat != 0 || e->channel() == edited.channel))
            notes.push_back(e);
    const int tb = TimeBaseOf(song);
    int changed = 0;
    {
        // As the editor's commands: the song's start keeps its order.
        SongEdit edit(h.doc, SongEdit::ListSurgery, {edited.trackIndex});
        edit.keepStartOrder();
        if (qpos >= 0) changed = QuantizePosition(song, trk, notes, NoteStepTicks(qpos, tb, tb / 2));
        else if (qlen >= 0) changed = QuantizeLength(song, trk, notes, NoteStepTicks(qlen, tb, tb / 2));
        else if (fixed >= 0) changed = FixedLength(song, trk, notes, NoteStepTicks(fixed, tb, tb / 2));
        else if (transpose != 0) changed = TransposeNotes(h.doc, trk, notes, transpose);
        else changed = MoveNotes(song, trk, notes, move);
        SetNoteOnOffPointers(trk.TrkFirstEvent);
        if (changed == 0) edit.noChange();
    }
    const SaveResult r = h.save(song.MidiFileOrgFormat == 0 ? 0 : 1, args[1]);
    if (!r.ok()) {
        err(r.message + QLatin1Char('\n'));
        return 1;
    }
    std::printf("notes %d changed %d\n", int(notes.size()), changed);
    return 0;
}
