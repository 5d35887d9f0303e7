/*
 * Turns linked lists of events into the bytes of a Standard MIDI File and hands finished bytes to
 * the file saver. EncodeSmf sizes its buffer from what a counting TrackCoder returns for each
 * track, then lets a storing one fill it, so the lists and options must stay unchanged between the
 * two. Faults in the events are thrown and no partial buffer reaches the caller, while
 * WriteSmfFile reports faults of the file in its result.
 */
#include "core/SmfEncoder.h"

#include "core/FileSave.h"
#include "core/Lang.h"
#include "core/SoundSets.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vlx {
namespace {

// vlq() has room for four groups of 7 bits, so no larger number may reach its shifts.
constexpr int64_t kMaxVlq = kLargestFileNumber;

// One track's events by the writers' rules. With Store false it only counts;
// with Store true it also puts the bytes at `out`. Both passes run this one
// routine, so the filling pass writes exactly the counted number of bytes.
template <bool Store>
class TrackCoder {
public:
    TrackCoder(const EncodeOptions& opt, uint8_t* out, size_t track) : opt_(opt), out_(out), track_(track) {}

    // Returns the size of the track's data without the 8-byte chunk header. lastTick moves only
    // when an event is written, so the time of a skipped event goes into the next delta: ticks 0,
    // 10 (skipped) and 30 give the deltas 0 and 30.
    int64_t run(PtrMidiEvent first)
    {
        int64_t lastTick = 0;
        int lastStatus = 0;
        const bool underscores = Store && LyricUnderscoreToBlank(opt_.MainSoundSetCode);
        for (PtrMidiEvent e = first; e; e = e->NextEvent) {
            if (opt_.DontSaveSMF33 && e->Command == 0xFF && e->DLength == 1 && e->DType == 2 && e->MType == 0x21)
                continue;
            // Events without data are dropped, except for meta 0x2F, the end of track, which has
            // none by nature. The list must bring its own end of track, as none is added here.
            if (!(e->DLength > 0 || (e->DType == 2 && e->MType == 0x2F))) continue;
            if (e->DType == 1) {
                if (e->Command < 0x80 || e->Command >= 0xF0) fault(*e, true);
                delta(*e, lastTick);
                // With running status a repeated status byte is left out: 90 3C 40 followed by 90
                // 3E 40 stores just 3E 40 after the second delta.
                if (!opt_.RunningStatus || e->Command != lastStatus) {
                    byte(e->Command);
                    lastStatus = e->Command;
                }
                // DLength counts the status byte too: 2 writes one data byte and 3 writes two,
                // which is also the most a channel event gets.
                const int n = std::min(e->DLength - 1, 2);
                for (int i = 0; i < n; ++i) byte(e->Value[i]);
            } else if (e->DType == 2) {
                const uint8_t c = e->Command;
                const bool known = c == 0xF0 || c == 0xF7 || c == 0xF8 || c == 0xFA || c == 0xFB || c == 0xFC || c == 0xFF;
                if (!known) fault(*e, false);
                const bool withData = c == 0xF0 || c == 0xF7 || (c == 0xFF && e->DLength > 0);
                // data() reads DLength bytes from Meta, so a greater length would read past its
                // end.
                if (withData && e->DLength > e->Meta.size()) fault(*e, false);
                delta(*e, lastTick);
                byte(c);
                // System and meta events end running status. 0 equals no channel status, so the
                // next channel event writes its status byte in full.
                lastStatus = 0;
                if (c == 0xF0 || c == 0xF7) {
                    vlq(e->DLength);
                    data(*e, false);
                } else if (c == 0xFF) {
                    byte(uint8_t(e->MType));
                    if (e->DLength == 0) {
                        byte(0);
                    } else {
                        vlq(e->DLength);
                        data(*e, underscores && e->MType == 0x05);
                    }
                }
            } else {
                fault(*e, true);
            }
        }
        return n_;
    }

private:
    // The counting pass has a null out_, so the store is compiled out there while n_ still
    // advances.
    void byte(uint8_t b)
    {
        if constexpr (Store) out_[n_] = b;
        ++n_;
    }

    void vlq(int64_t v)
    {
        if (v < 0) v = 0;
        if (v > kMaxVlq) {
            throw EMidiError(tr2(opt_.GermanLanguage,
                                 QStringLiteral("Fehler bei der Kodierung der MidiDatei: die Zahl %1 ist zu groß (höchstens %2)!")
                                     .arg(v)
                                     .arg(kMaxVlq),
                                 QStringLiteral("Error coding the midifile: the number %1 is too large (at most %2)!")
                                     .arg(v)
                                     .arg(kMaxVlq)));
        }
        // Skips the empty high groups; the lowest one is always written, so 0 still takes a byte.
        // 200 is 1 * 128 + 72 and becomes 81 48.
        int shift = 21;
        while (shift > 0 && (v >> shift) == 0) shift -= 7;
        for (; shift > 0; shift -= 7) byte(uint8_t(0x80 | ((v >> shift) & 0x7F)));
        byte(uint8_t(v & 0x7F));
    }

    void delta(const TypMidiEvent& e, int64_t& lastTick)
    {
        // vlq() raises a negative number to 0, so without this test a step back would pass as a
        // delta of 0. Equal ticks are allowed.
        if (e.Position < lastTick) {
            const QString track = QString::number(track_ + 1), at = QString::number(e.Position), ahead = QString::number(lastTick);
            throw EEventOrderError(tr2(opt_.GermanLanguage,
                                       QStringLiteral("Fehler bei der Kodierung der MidiDatei: in Spur %1 steht ein Ereignis bei "
                                                      "Position %2 hinter einem bei Position %3!")
                                           .arg(track, at, ahead),
                                       QStringLiteral("Error coding the midifile: in track %1 an event at tick %2 follows one at "
                                                      "tick %3!")
                                           .arg(track, at, ahead)));
        }
        vlq(int64_t(e.Position) - lastTick);
        lastTick = e.Position;
    }

    // An underscore is swapped for a blank byte for byte, so the length stays as counted.
    void data(const TypMidiEvent& e, bool underscoreToBlank)
    {
        if constexpr (Store) {
            const char* src = e.Meta.constData();
            for (int32_t i = 0; i < e.DLength; ++i) {
                const char c = src[i];
                out_[n_ + i] = uint8_t(underscoreToBlank && c == '_' ? ' ' : c);
            }
        }
        n_ += e.DLength;
    }

    [[noreturn]] void fault(const TypMidiEvent& e, bool badKind)
    {
        throw EMidiError(opt_.CodingFault ? opt_.CodingFault(e, badKind)
                                          : tr2(opt_.GermanLanguage, QStringLiteral("Fehler bei der Kodierung der MidiDatei!"),
                                                QStringLiteral("Error coding the midifile!")));
    }

    const EncodeOptions& opt_;
    uint8_t* out_;
    size_t track_;  // counted from 0 in the file
    int64_t n_ = 0;
};

// Stores the high byte first, as the file format demands, whatever the machine's own order: 6
// becomes 00 00 00 06.
void put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

void put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

}  // namespace

QByteArray EncodeSmf(const std::vector<PtrMidiEvent>& tracks, const EncodeOptions& opt)
{
    auto tooLarge = [&](const QString& what) {
        return EMidiError(tr2(opt.GermanLanguage, QStringLiteral("Fehler bei der Kodierung der MidiDatei: %1").arg(what),
                              QStringLiteral("Error coding the midifile: %1").arg(what)));
    };
    // The file header holds the track count in 16 bits.
    if (tracks.size() > 0xFFFF) throw tooLarge(QStringLiteral("%1 tracks").arg(tracks.size()));
    // No player can time a file of 0 ticks per quarter note, and a value
    // with the top bit set would be read as time code.
    if (opt.Division == 0 || opt.Division > 0x7FFF)
        throw EMidiError(tr2(opt.GermanLanguage,
                             QStringLiteral("Fehler bei der Kodierung der MidiDatei: eine Auflösung von %1 Ticks pro Viertelnote "
                                            "kann nicht gespeichert werden.")
                                 .arg(opt.Division),
                             QStringLiteral("Error coding the midifile: a resolution of %1 ticks per quarter note cannot be saved.")
                                 .arg(opt.Division)));

    std::vector<int64_t> lengths;
    lengths.reserve(tracks.size());
    // 14 is the file header: "MThd", a 4-byte length and 6 bytes of data. Each track adds 8 for
    // "MTrk" and its length, so one track of 4 bytes makes a file of 26.
    int64_t total = 14;
    for (size_t t = 0; t < tracks.size(); ++t) {
        const int64_t len = TrackCoder<false>(opt, nullptr, t).run(tracks[t]);
        if (len > int64_t(0xFFFFFFFF)) throw tooLarge(QStringLiteral("%1 bytes in one track").arg(len));
        lengths.push_back(len);
        total += len + 8;
    }

    // The buffer can start uninitialized because the headers and the storing pass together write
    // every byte of it.
    QByteArray buf(qsizetype(total), Qt::Uninitialized);
    uint8_t* p = reinterpret_cast<uint8_t*>(buf.data());
    memcpy(p, "MThd", 4);
    put32(p + 4, 6);
    put16(p + 8, opt.Format);
    put16(p + 10, uint16_t(tracks.size()));
    put16(p + 12, opt.Division);
    int64_t at = 14;
    for (size_t t = 0; t < tracks.size(); ++t) {
        memcpy(p + at, "MTrk", 4);
        put32(p + at + 4, uint32_t(lengths[t]));
        at += 8;
        // Each coder gets the start of its own track's data, as its n_ counts from 0.
        const int64_t n = TrackCoder<true>(opt, p + at, t).run(tracks[t]);
        Q_ASSERT(n == lengths[t]);
        at += n;
    }
    return buf;
}

SaveResult WriteSmfFile(const QString& path, const QByteArray& data, const FileFaultTexts& texts)
{
    SaveResult r;
    const FileSaveResult w = SaveFileBytes(path, data);
    if (w.ok()) return r;
    r.status = SaveResult::FileFault;
    switch (w.status) {
    case FileSaveResult::NotAFile: r.message = texts.NotAFile; break;
    case FileSaveResult::OpenFault: r.message = texts.OpenFault; break;
    case FileSaveResult::ShortWrite:
        // A writer that gives no ShortWrite text has its WriteFault text used instead.
        r.message = texts.ShortWrite ? texts.ShortWrite(w.written, w.total) : texts.WriteFault;
        break;
    default: r.message = texts.WriteFault; break;
    }
    r.message = WithSaveReason(r.message, w);
    return r;
}

}  // namespace vlx
