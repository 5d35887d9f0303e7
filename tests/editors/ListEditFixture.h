#pragma once
// The one fixture of the list editor's core tests: songs read from bytes
// built by hand, their listing, and a cell-editing session over a song
// document, as the window runs it.
#include "core/MidiFileReader.h"
#include "core/NotePairing.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "editors/listedit/CellEdit.h"
#include "editors/listedit/EventListRows.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

namespace listfix {

using namespace vlx;
using namespace testutil;

// Reads the bytes as a song, with its time map and the notes paired.
inline Song loadBytes(const QByteArray& file)
{
    Song song;
    DecodeState st;
    QString error;
    EXPECT_TRUE(ReadMidiData(file, song, {}, st, &error)) << error.toStdString();
    RebuildTimeMap(song);
    for (TMyTrack& t : song.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
    return song;
}

inline EventListing list(Song& song, int view, int filter = FilterAll, bool german = false, TMyTrack* fx = nullptr,
                         bool effect = false)
{
    ExplainContext ctx;
    ctx.German = german;
    ListRequest req;
    req.View = view;
    req.Filter = filter;
    req.EffectTrack = effect;
    return BuildEventListing(song, req, ctx, fx);
}

// 4/4 at 480 ticks, 8 measures (the song's end at measure 9). Track 1 (channel 1): volume at 0; bank
// select 0/32 and program 5 at measure 2; note 60 at measure 3 and again at
// measure 4 (240 ticks each); pitch bend at measure 5.
inline QByteArray editSong(int numerator = 4, int denominatorPower = 2)
{
    const QByteArray t0 = meta(0, 0x51, bytes({0x0F, 0x42, 0x40})) +  // 60 beats a minute
                          meta(0, 0x58, bytes({numerator, denominatorPower, 24, 8})) +
                          ev(15350, {0xB1, 10, 64}) + eot(10);  // the song ends at 15360
    const QByteArray t1 = ev(0, {0xB0, 7, 100}) + ev(1920, {0xB0, 0, 8}) + ev(0, {0xB0, 32, 1}) + ev(0, {0xC0, 5}) +
                          ev(1920, {0x90, 60, 90}) + ev(240, {0x80, 60, 0}) + ev(1680, {0x90, 60, 80}) +
                          ev(240, {0x80, 60, 0}) + ev(1680, {0xE0, 0, 0x40}) + eot(15360 - 7680);
    return header(1, 2, 480) + chunk(t0) + chunk(t1);
}

// A session over a song document: every commit runs as an edit of the
// document (counted), search failures are collected.
struct Editor {
    explicit Editor(const QByteArray& file, int view = 1, bool german = false) : session(doc.song(), rows)
    {
        doc.song() = loadBytes(file);
        session.request.View = view;
        session.german = german;
        relist();
        session.edit = [this](bool moves, const std::function<void()>& f) {
            RunListEdit(doc, moves, f);
            ++edits;
        };
        session.markChanged = [this] { doc.markChanged(); };
        session.showNow = [this](const QString& m) { shown << m; };
        session.setMixerControl = [this](int c, int k, int v, bool) { mixer << QString("%1/%2=%3").arg(c).arg(k).arg(v); };
    }
    // Lists the song again, as the window's refresh does.
    void relist()
    {
        ExplainContext ctx;
        ctx.German = session.german;
        listing = BuildEventListing(doc.song(), session.request, ctx);
        rows = listing.Rows;
        session.eventCounter = listing.Count;
    }
    // Keeps the song as one track of format 0 (the reader splits a format 0
    // file into channel tracks; such a song is made from a format 1 file
    // whose first track holds every event).
    void format0()
    {
        song.MidiFileFormat = 0;
        relist();
    }
    // Types `text` into a cell and closes its editor.
    void type(EditField f, int row, int column, const QString& text)
    {
        session.message.clear();
        session.begin(f, row);
        rows[size_t(row - 1)][size_t(column)] = text;
        session.commitPending();
    }
    std::vector<int32_t> positions(int track = 1) const
    {
        std::vector<int32_t> out;
        for (PtrMidiEvent e = song.MidiTrack[size_t(track)].TrkFirstEvent->NextEvent; e; e = e->NextEvent)
            out.push_back(e->Position);
        return out;
    }
    // The event of a listed row.
    PtrMidiEvent rowEvent(int row)
    {
        const TRowEvents r = FindRowEvent(song, session.request, row, -1, session.eventCounter);
        return r.FoundNoteOn ? r.FoundNoteOn : r.FoundProgChange ? r.FoundProgChange : r.FoundEvent;
    }

    SongDocument doc;
    Song& song = doc.song();
    std::vector<ListRow> rows;
    EventListing listing;
    CellEditSession session;
    int edits = 0;
    QStringList shown;
    QStringList mixer;
};

}  // namespace listfix
