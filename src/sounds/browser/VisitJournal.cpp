#include "sounds/browser/VisitJournal.h"

#include "core/FirstValues.h"

#include <algorithm>

namespace vlx {

VisitJournal::VisitJournal(SongDocument& doc) : m_doc(doc)
{
    // An event another edit deletes leaves the journal with it; a song
    // replaced clears every pointer, and nothing of the old song comes back.
    m_refs = ReferenceRegistration(doc, [this](const EventPointerVisitor& fn) {
        for (Kept& k : m_kept) fn(k.Event);
        for (PtrMidiEvent& e : m_firstLinks) fn(e);
    });
}

std::vector<PtrMidiEvent> VisitJournal::linksNow() const
{
    const TMidiChannelData& d = m_doc.song().MidiData[size_t(m_strip)];
    std::vector<PtrMidiEvent> links = {d.CtrlArray[0].CtrlEvent, d.CtrlArray[32].CtrlEvent, d.PatchEvent};
    for (int c : m_controllers) links.push_back(d.CtrlArray[size_t(c & 0x7F)].CtrlEvent);
    return links;
}

std::vector<PtrMidiEvent> VisitJournal::alsoWrittenNow() const
{
    // A write reaches an earlier track's own settings where that track plays
    // a note on the value's tick ahead of the links (its bank selects and
    // program change; for a controller also a value a later track sets at an
    // earlier tick ahead of the channel's notes).
    const Song& song = m_doc.song();
    std::vector<PtrMidiEvent> out;
    for (const TypMidiEvent* link : linksNow())
        for (const TrackEvent& e : ReachOfFirstValue(song, link).Settings) out.push_back(e.Event);
    return out;
}

void VisitJournal::begin(int strip, std::span<const int> controllers)
{
    m_open = true;
    ++m_generation;
    m_strip = std::clamp(strip, 0, 15);
    m_controllers.assign(controllers.begin(), controllers.end());
    m_kept.clear();
    SongLock lock(m_doc.song());
    m_firstLinks = linksNow();
    for (PtrMidiEvent e : m_firstLinks) keep(e);
    for (PtrMidiEvent e : alsoWrittenNow()) keep(e);
}

const VisitJournal::Kept* VisitJournal::find(const TypMidiEvent* e) const
{
    if (!e) return nullptr;
    for (const Kept& k : m_kept)
        if (k.Event == e) return &k;
    return nullptr;
}

void VisitJournal::keep(PtrMidiEvent e)
{
    if (!e || find(e)) return;
    Kept k;
    k.Event = e;
    k.Image = ImageOfStripEvent(e, -1);
    k.ValueOrg[0] = e->ValueOrg[0];
    k.ValueOrg[1] = e->ValueOrg[1];
    m_kept.push_back(std::move(k));
}

void VisitJournal::watch()
{
    if (!m_open) return;
    SongLock lock(m_doc.song());
    for (PtrMidiEvent e : linksNow()) keep(e);
    for (PtrMidiEvent e : alsoWrittenNow()) keep(e);
}

bool VisitJournal::linksMoved() const
{
    SongLock lock(m_doc.song());
    return linksNow() != m_firstLinks;
}

std::optional<StripEventImage> VisitJournal::before(const TypMidiEvent* e) const
{
    const Kept* k = find(e);
    if (!k) return std::nullopt;
    return k->Image;
}

bool VisitJournal::isVisitController(const Kept& k) const
{
    // A switched-off event keeps its status byte in its text.
    const StripEventImage& i = k.Image;
    const uint8_t status = i.Command == 0xFF && i.DLength == 0 && i.Meta.size() == 1 ? uint8_t(i.Meta[0]) : i.Command;
    if ((status & 0xF0) != 0xB0) return false;
    return std::find(m_controllers.begin(), m_controllers.end(), int(i.Value[0] & 0x7F)) != m_controllers.end();
}

bool VisitJournal::putBack() { return putBackKept(false); }

bool VisitJournal::putBackControllers() { return putBackKept(true); }

bool VisitJournal::putBackKept(bool controllersOnly)
{
    SongEdit edit(m_doc, SongEdit::Values);
    bool changed = false;
    for (const Kept& k : m_kept) {
        TypMidiEvent* e = k.Event;
        if (!e || (controllersOnly && !isVisitController(k))) continue;
        if (ImageOfStripEvent(e, -1) == k.Image && e->ValueOrg[0] == k.ValueOrg[0] && e->ValueOrg[1] == k.ValueOrg[1])
            continue;
        PutBackStripEvent(e, k.Image);
        e->ValueOrg[0] = k.ValueOrg[0];
        e->ValueOrg[1] = k.ValueOrg[1];
        changed = true;
    }
    if (!changed) edit.noChange();
    return changed;
}

bool VisitJournal::commitCopies()
{
    // The controllers the visit wrote, each where it is a channel's first
    // value and an earlier track's note on its tick has no such setting
    // ahead of it. (The player thread moves the links while it plays.)
    std::vector<PtrMidiEvent> wanted;
    {
        SongLock lock(m_doc.song());
        for (const Kept& k : m_kept) {
            TypMidiEvent* e = k.Event;
            if (!e || !isVisitController(k) || ImageOfStripEvent(e, -1) == k.Image) continue;
            if (ReachOfFirstValue(m_doc.song(), e).Before.Event) wanted.push_back(e);
        }
    }
    if (wanted.empty()) return false;
    SongEdit edit(m_doc, SongEdit::ListSurgery);
    bool copied = false;
    for (PtrMidiEvent e : wanted) {
        const FirstNoteReach reach = ReachOfFirstValue(m_doc.song(), e);
        if (!CopySettingAhead(m_doc.song(), reach, *e)) continue;
        edit.touch(reach.Before.Track);
        copied = true;
    }
    if (!copied) edit.noChange();
    return copied;
}

void VisitJournal::settleStrip()
{
    SongEdit edit(m_doc, SongEdit::Values);
    edit.keepFlags();
    TMidiChannelData& d = m_doc.song().MidiData[size_t(m_strip)];
    bool changed = false;
    auto controller = [&](int c) {
        TCtrlEntry& entry = d.CtrlArray[size_t(c & 0x7F)];
        if (!entry.CtrlEvent) return;
        const uint8_t v = entry.CtrlEvent->Value[1] & 0x7F;
        if (entry.CtrlValue != v) {
            entry.CtrlValue = v;
            changed = true;
        }
    };
    controller(0);
    controller(32);
    for (int c : m_controllers) controller(c);
    if (d.PatchEvent) {
        const int8_t p = int8_t(d.PatchEvent->Value[0] & 0x7F);
        if (d.Patch != p) {
            d.Patch = p;
            changed = true;
        }
    }
    if (!changed) edit.noChange();
}

}  // namespace vlx
