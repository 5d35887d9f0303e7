/*
 * Turns the effect track into text by two routes that meet in one report. The header line comes
 * from walking the event list and counting the System Exclusive events, while the block lines
 * follow the model's descriptor and reach their templates through the record links. Message bytes
 * are cut out by the block's head size, so the descriptor and records passed in must belong to
 * this track. Nothing is changed on the way.
 */
#include "effects/EffectTrackReport.h"

#include <QStringList>

namespace vlx {

namespace {

// Stops at the end of the array, so a short message gives fewer bytes than asked for. The unsigned
// cast keeps a byte such as F0 from being read as negative.
QString hex(const QByteArray& b, qsizetype from, qsizetype count)
{
    QStringList out;
    for (qsizetype i = from; i < from + count && i < b.size(); ++i)
        out << QStringLiteral("%1").arg(uint8_t(b[i]), 2, 16, QLatin1Char('0')).toUpper();
    return out.join(u' ');
}

// Data bytes of a template: after the address, before the closing F7.
QByteArray dataOf(const TypMidiEvent* e, qsizetype headSize)
{
    // Skips the head and one address byte. For a row without an address the caller passes the head
    // size less one, so a 5-byte head cuts at 5 instead of 6. A message without F7 is returned up
    // to its end.
    QByteArray d = e->Meta.mid(headSize + 1);
    const qsizetype f7 = d.indexOf(char(0xF7));
    return f7 >= 0 ? d.left(f7) : d;
}

}  // namespace

QString DescribeEffectTrack(const EffectModelDescriptor& d, const TMyTrack* track, ModelEffectRecords& rec,
                            int sourceTrack, const EffectTrackReportOptions& opt)
{
    QString out;
    if (!track || !track->TrkFirstEvent) {
        out += QStringLiteral("no effect track\n");
        out += QStringLiteral("source track %1\n").arg(sourceTrack);
        return out;
    }
    int active = 0, templates = 0;
    // The reset message and the copy of the insertion-switch message are no templates.
    int frameEvents = d.Frame->SwitchTick >= 0 ? 2 : 1;
    for (PtrMidiEvent e = track->TrkFirstEvent; e; e = e->NextEvent)
        if (e->Command == 0xF0) {
            // The tick test keeps the count right when no switch message was copied: the build
            // places templates from FirstTemplateTick on, so none is skipped in its place.
            if (frameEvents > 0 && e->Position < d.Frame->FirstTemplateTick) {
                --frameEvents;
                continue;
            }
            ++templates;
            active += e->DLength > 0;
        }
    out += QStringLiteral("track \"%1\": %2 events, %3 templates, %4 on\n")
               .arg(track->TrkName)
               .arg(track->TrkEventCounter)
               .arg(templates)
               .arg(active);
    for (const EffectBlockInstance& b : d.Blocks) {
        const EffectBlockKind& k = *b.Kind;
        if (!b.built(opt.Track) || b.templateCount() == 0) continue;
        QString line = QStringLiteral("block ") + k.Name;
        if (k.InstanceAt >= 0 || k.PartFrom != EffectPartFrom::Address) line += QStringLiteral(" %1").arg(b.Instance);
        const qsizetype headSize = b.Head.size();
        bool typed = false;   // a block kind that shares its record names its type only where it has the row
        for (const EffectTemplateRow& r : k.Rows) typed = typed || (!r.ImportOnly && r.Role == EffectRole::FxType);
        PtrMidiEvent* t = typed ? RecordSlot(rec, k.Record, b.RecordIndex, EffectRole::FxType) : nullptr;
        if (t && *t) {
            const QByteArray data = dataOf(*t, headSize);
            // Missing type bytes print as 0; data 01 10 gives "type 1/16".
            line += QStringLiteral(" type %1/%2").arg(data.size() > 0 ? int(uint8_t(data[0])) : 0)
                        .arg(data.size() > 1 ? int(uint8_t(data[1])) : 0);
        }
        if (k.Record == EffectRecordKind::Part || k.Record == EffectRecordKind::MotifPart) {
            line += QStringLiteral(" part %1").arg(b.Instance + 1);
        } else if (PtrMidiEvent* p = k.Record == EffectRecordKind::Variation || k.Record == EffectRecordKind::Insertion
                                         ? RecordSlot(rec, k.Record, b.RecordIndex, EffectRole::PartNumber)
                                         : nullptr;
                   p && *p) {
            const QByteArray data = dataOf(*p, headSize);
            // The byte is read from the message whether the template is on or off. Empty data
            // counts as 127 and prints "part off"; 64 is the microphone, and other values print
            // one higher, so 0 becomes "part 1".
            const int v = data.isEmpty() ? 127 : uint8_t(data[0]);
            line += v == 127 ? QStringLiteral(" part off") : v == 64 ? QStringLiteral(" part mic")
                                                                     : QStringLiteral(" part %1").arg(v + 1);
        }
        out += line + u'\n';
        for (const EffectTemplateRow& r : k.Rows) {
            if (r.ImportOnly) continue;
            PtrMidiEvent* slot = RecordSlot(rec, k.Record, b.RecordIndex, r.Role, r.N);
            const PtrMidiEvent e = slot ? *slot : nullptr;
            // A missing template is reported even without opt.All, which hides only those that
            // exist but are off.
            if (!e) {
                out += QStringLiteral("  %1 missing\n").arg(EffectRoleName(r.Role));
                continue;
            }
            const bool on = e->DLength > 0;
            if (!on && !opt.All) continue;
            QString role = EffectRoleName(r.Role);
            if (r.Role == EffectRole::Parameter) role += QString::number(r.N);
            // The address as the template holds it (a taken message may use another form).
            const qsizetype addrAt = r.NoAddress ? headSize - 3 : headSize - 2;
            out += QStringLiteral("  %1 %2 data %3 %4\n")
                       .arg(role, hex(e->Meta, addrAt, 3), hex(dataOf(e, r.NoAddress ? headSize - 1 : headSize), 0, 64),
                            on ? QStringLiteral("on") : QStringLiteral("off"));
        }
    }
    if (opt.Loads && d.hasLoadCopies()) {
        out += QStringLiteral("switches %1\n").arg(opt.Loads->SwitchCount);
        // Bounded by both the count and the list's size, and a null entry prints no line, so the
        // printed numbers may have gaps.
        for (int i = 0; i < opt.Loads->SwitchCount && i < int(opt.Loads->Switches.size()); ++i)
            if (const TypMidiEvent* w = opt.Loads->Switches[size_t(i)])
                out += QStringLiteral("  switch %1 at %2 data %3\n").arg(i).arg(w->Position).arg(hex(w->Meta, 0, w->Meta.size()));
    }
    out += QStringLiteral("source track %1\n").arg(sourceTrack);
    return out;
}

}  // namespace vlx
