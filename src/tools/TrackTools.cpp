#include "tools/TrackTools.h"

#include "core/Lang.h"

namespace vlx {

namespace {

// Rewritten in place into a text meta event without text, which sends
// nothing and which the writers leave out.
void makeEmptyMeta(TMyTrack& trk, TypMidiEvent& e)
{
    e.Command = 0xFF;
    e.DType = 2;
    e.MType = 1;
    e.DLength = 0;
    e.Meta.clear();
    e.Value[0] = e.Value[1] = e.ValueOrg[0] = e.ValueOrg[1] = 0;
    if (trk.TrkEventCounter > 0) --trk.TrkEventCounter;
}

}  // namespace

QString DeleteTrackQuestion(int ch, const QString& sound, bool german)
{
    const QString cr = QStringLiteral("\r");
    return tr2(german,
               QStringLiteral("Auf dem Midikanal ") + QString::number(ch) + QStringLiteral(" spielt das Instrument \"") + sound +
                   QStringLiteral("\"") + cr + QStringLiteral("Sollen alle Midibefehle auf diesem Midikanal gel\u00F6scht werden?") + cr,
               QStringLiteral("On midi channel ") + QString::number(ch) + QStringLiteral(" is a \"") + sound +
                   QStringLiteral("\" playing") + cr + QStringLiteral("Delete all events on this midi channel?") + cr);
}

DeleteTrackResult DeleteMidiIndex(SongDocument& doc, int s, int activeStrip, const DeleteTrackServices& sv)
{
    DeleteTrackResult r;
    Song& song = doc.song();
    if (!song.MidiFileLoaded) return r;
    if (s < 0 || s > 15 || song.MidiData[size_t(s)].MidiChannel < 0 || song.MidiData[size_t(s)].MidiChannel > 15) {
        r.Outcome = DeleteTrackOutcome::RangeError;
        r.Message = tr2(sv.GermanLanguage, QStringLiteral("Fehler beim Berechnen des Midikanals!"),
                        QStringLiteral("Error processing midi channel!"));
        return r;
    }
    TMidiChannelData& d = song.MidiData[size_t(s)];
    if (!d.Active) {
        r.Outcome = DeleteTrackOutcome::Inactive;
        return r;
    }
    const int c = d.MidiChannel;
    const QString sound = sv.PatchName ? sv.PatchName(s) : QString();
    if (sv.AskYesNo && !sv.AskYesNo(DeleteTrackQuestion(c + 1, sound, sv.GermanLanguage))) {
        r.Outcome = DeleteTrackOutcome::Declined;
        return r;
    }
    {
        // Events are rewritten in place, under the song lock: the player
        // may go on; it never sees a half-rewritten event.
        SongEdit edit(doc, SongEdit::Values);
        for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
            TMyTrack& trk = song.MidiTrack[t];
            const bool own = trk.TrkMidiIndex == s;
            if (own) {
                trk.TrkMidiIndex = -1;
                trk.TrkName.clear();
            }
            for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != trk.TrkLastEvent; p = p->NextEvent) {
                const bool nameEvent = own && p->Command == 0xFF && p->MType == 3 && p->DLength != 0;
                const bool stripMessage = p->DType == 1 && p->Command >= 0x80 && p->Command < 0xF0 && (p->Command & 0x0F) == s;
                if (nameEvent || stripMessage) {
                    makeEmptyMeta(trk, *p);
                    edit.touch(int(t));
                }
            }
        }
        d.Active = false;
        d.ActiveNotes = 0;
        d.DrumPart = 0;
        d.Mute = d.MuteBeforeFirstSolo = d.Solo = false;
        d.Patch = -1;
        d.PatchEvent = nullptr;
        for (TCtrlEntry& e : d.CtrlArray) e.CtrlValue = 255;
        song.FirstControllers[size_t(s)].fill(nullptr);
        song.FirstPatches[size_t(s)] = nullptr;
    }
    if (doc.isPlaying() && sv.SilenceStrip) sv.SilenceStrip(s);
    if (sv.StripDeleted) sv.StripDeleted(s);
    r.Outcome = DeleteTrackOutcome::Deleted;
    r.NextActiveStrip = activeStrip;
    if (activeStrip == s) {
        r.NextActiveStrip = -1;
        for (int k = 1; k <= 16 && r.NextActiveStrip < 0; ++k)
            if (song.MidiData[size_t((s + k) % 16)].Active) r.NextActiveStrip = (s + k) % 16;
    }
    bool any = false;
    for (const TMidiChannelData& m : song.MidiData) any = any || m.Active;
    if (!any) {
        // Nothing is left to play: the song goes, as when another one is opened.
        r.Outcome = DeleteTrackOutcome::SongEmptied;
        r.NextActiveStrip = -1;
        r.Message = tr2(sv.GermanLanguage,
                        QStringLiteral("Es sind keine Mididaten mehr vorhanden. Bitte \u00F6ffnen Sie das Midifile erneut."),
                        QStringLiteral("There are no more midi events left to process. Please reopen the midifile."));
        doc.beginSongReplace();
        Song old;
        {
            SongLock lock(doc.song());
            doc.song().swap(old);
            doc.song().MidiFileLoaded = false;
        }
        doc.endSongReplace();
    }
    return r;
}

}  // namespace vlx
