#pragma once
// What one visit of a sound browser wrote into the song, so that Cancel can
// give it back byte for byte. While the browser is open the song may move
// under it: the player and a seek point the strip's links (its bank select
// and program events, its controllers) at the events in force at the new
// position, and the next write of the visit lands on another event than the
// first one did. So each event the visit may write is kept, the first time a
// link of the strip points at it, with its bytes as they stood then; Cancel
// puts every kept event back, wherever the links point by then. A write of
// a channel's first value reaches the settings an earlier track's note on
// its tick plays with: those are kept with the links.
#include "core/SongDocument.h"
#include "sounds/browser/StripSnapshot.h"

#include <optional>
#include <span>
#include <vector>

namespace vlx {

class VisitJournal {
public:
    explicit VisitJournal(SongDocument& doc);

    // A new visit of `strip`: nothing kept yet. Besides the strip's bank
    // selects and program change the visit may write `controllers` (the
    // voice settings a Yamaha arranger voice brings).
    void begin(int strip, std::span<const int> controllers = {});
    // The visit ended; what was kept stays until the next one begins, so a
    // put-back that waits in a send queue still finds it.
    void end() { m_open = false; }
    bool open() const { return m_open; }
    // Raised at each begin: a put-back waiting in a queue knows its visit.
    uint64_t generation() const { return m_generation; }
    int strip() const { return m_strip; }

    // Keeps the events the strip's links point at now, those not kept yet,
    // with their bytes of now. Called before each write of the visit.
    void watch();
    // Whether any link watched at the visit's start points elsewhere now
    // (the song moved under the visit).
    bool linksMoved() const;
    // The bytes a kept event had before the visit wrote it; none for an
    // event the visit never saw.
    std::optional<StripEventImage> before(const TypMidiEvent* e) const;
    // Every kept event whose bytes changed gets them back, as one edit that
    // keeps the unsaved-changes flags to the caller. Returns whether a byte changed.
    bool putBack();
    // The same for the kept events of the visit's controllers only (not its
    // bank selects or program change).
    bool putBackControllers();
    // OK: a controller the visit wrote that is a channel's first value gets
    // its copy ahead of an earlier track's note on its tick that has no such
    // setting (the clicks leave those copies to OK, so that Cancel has no
    // event to take out). Returns whether a copy went in.
    bool commitCopies();
    // The strip's channel record from the events its links point to now
    // (those in force where the song stands): bank selects, program and the
    // visit's controllers. A missing event leaves its value as it is.
    void settleStrip();

private:
    struct Kept {
        PtrMidiEvent Event = nullptr;
        StripEventImage Image;
        uint8_t ValueOrg[2] = {0, 0};
    };
    const Kept* find(const TypMidiEvent* e) const;
    void keep(PtrMidiEvent e);
    bool putBackKept(bool controllersOnly);
    bool isVisitController(const Kept& k) const;
    std::vector<PtrMidiEvent> linksNow() const;
    std::vector<PtrMidiEvent> alsoWrittenNow() const;

    SongDocument& m_doc;
    bool m_open = false;
    uint64_t m_generation = 0;
    int m_strip = 0;
    std::vector<int> m_controllers;
    std::vector<Kept> m_kept;
    // The links as they stood when the visit began.
    std::vector<PtrMidiEvent> m_firstLinks;
    ReferenceRegistration m_refs;
};

}  // namespace vlx
