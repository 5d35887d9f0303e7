// `smftool dump --names CODE`: the sound name each channel track's strip
// shows when every strip plays through a route of sound-set code CODE.
#include "core/Song.h"
#include "sounds/ProgramNames.h"
#include "sounds/SoundNameProvider.h"

#include <QString>
#include <QTextStream>

namespace {

// The strip's first bank select and program change, as song loading records
// them; filled here only for a channel whose record is still empty.
void fillEmptyChannelRecord(vlx::Song& song, int ch)
{
    vlx::TMidiChannelData& d = song.MidiData[size_t(ch)];
    if (d.PatchEvent || d.CtrlArray[0].CtrlEvent || d.CtrlArray[32].CtrlEvent) return;
    for (const vlx::TMyTrack& trk : song.MidiTrack) {
        if (trk.TrkIgnore) continue;
        for (vlx::PtrMidiEvent ev = trk.TrkFirstEvent; ev; ev = ev->NextEvent) {
            if (!ev->isChannelMessage() || ev->channel() != ch || !ev->isActive()) continue;
            auto earlier = [&](vlx::PtrMidiEvent have) { return !have || ev->Position < have->Position; };
            if (ev->kind() == 0xC0 && earlier(d.PatchEvent)) d.PatchEvent = ev;
            if (ev->kind() == 0xB0 && (ev->Value[0] == 0 || ev->Value[0] == 32)) {
                vlx::TCtrlEntry& e = d.CtrlArray[ev->Value[0]];
                if (earlier(e.CtrlEvent)) e.CtrlEvent = ev;
            }
        }
    }
    if (d.PatchEvent) d.Patch = int8_t(d.PatchEvent->Value[0] & 0x7F);
    for (int cc : {0, 32})
        if (vlx::PtrMidiEvent e = d.CtrlArray[size_t(cc)].CtrlEvent) d.CtrlArray[size_t(cc)].CtrlValue = e->Value[1] & 0x7F;
}

}  // namespace

QString smftoolStripNames(vlx::Song& song, int code)
{
    vlx::SoundNameProvider names;
    names.createSoundSet(code);
    QString out;
    QTextStream ts(&out);
    for (const QString& m : names.takeMessages()) ts << "warning: " << m << '\n';
    for (int ch = 0; ch < 16; ++ch) fillEmptyChannelRecord(song, ch);
    for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
        int ch = -1;
        for (vlx::PtrMidiEvent ev = song.MidiTrack[t].TrkFirstEvent; ev; ev = ev->NextEvent)
            if (ev->isChannelMessage()) {
                ch = ev->channel();
                break;
            }
        if (ch < 0) continue;
        ts << "track " << t << " channel " << (ch + 1) << ": " << vlx::StripPatchName(names, song, ch, code)
           << '\n';
    }
    return out;
}
