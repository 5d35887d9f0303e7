#include "editors/keyedit/KeyEditorPaint.h"

#include "core/NoteNames.h"
#include "editors/keyedit/KeyEditorView.h"

#include <algorithm>

namespace vlx {

Argb VelocityColor(int v)
{
    v = std::clamp(v, 0, 127);
    return 0xFF000000u | (uint32_t(2 * v) << 16) | uint32_t(255 - 2 * v);
}

int NoteLabelFontSize(int h, int* raise)
{
    int r = 0, size = 0;
    if (h < 20) size = 0;
    else if (h == 20) size = 8;
    else if (h == 24) size = 11, r = 1;
    else if (h == 28) size = 14, r = 2;
    else if (h == 32) size = 14, r = 1;
    else size = 16, r = 1;
    if (raise) *raise = r;
    return size;
}

namespace {

int keyboardTop(const KeyEditorView& v)
{
    const int T = v.NoteAreaHeight();
    const int W = v.WhiteNoteHeight;
    const int o0 = std::clamp(v.VertScrollValue, 0, 10);
    int y = T;
    for (int o = o0 + 1; o <= 10; ++o) {
        y -= 7 * W;
        if (y <= 0) return 0;
    }
    return y > 5 * W ? y - 5 * W : 0;
}

Argb noteFill(bool captured, bool selected, int velocity)
{
    if (captured) return keycolors::Captured;
    if (selected) return keycolors::Selected;
    return VelocityColor(velocity);
}

void noteRect(const KeyEditorView& v, int x1, int x2, int y, int note, Argb fill, bool germanNames,
              const TextWidth& width, PaintList& out)
{
    const int W = v.WhiteNoteHeight;
    out.rects.push_back({x1, y - W / 2, x2, y, fill});
    int raise = 0;
    const int size = NoteLabelFontSize(W, &raise);
    if (size == 0) return;
    const QString name = NoteName(note, germanNames);
    if (x2 - x1 > width(name, size)) out.texts.push_back({x1 + 2, y - W / 2 - raise, name, size, keycolors::Captured});
}

}  // namespace

void PaintNoteGrid(const KeyEditorView& v, PaintList& out)
{
    const int L = v.CtrlLaneBottom();
    const int T = v.NoteAreaHeight();
    const int W = v.WhiteNoteHeight;
    const int o0 = std::clamp(v.VertScrollValue, 0, 10);
    const int width = int(v.PanelWidth);
    if (W <= 0) return;
    // Key rows: six lines an octave; the top octave has five white keys.
    int y = T;
    bool stopped = false;
    for (int o = o0; o <= 10 && !stopped; ++o) {
        for (int step = 1; step <= 7; ++step) {
            if (o == 10 && step == 5) {
                stopped = true;
                break;
            }
            y -= W;
            if (y <= 0) {
                stopped = true;
                break;
            }
            if (step < 7) out.lines.push_back({0, y, width, y, keycolors::KeyRow});
        }
    }
    const int K = keyboardTop(v);
    // Beats and their subdivisions.
    for (const TBarMapRec& bar : v.fBarMap) {
        int x = bar.PixX;
        for (int b = 0; b < bar.Beats; ++b) {
            const int bw = bar.BeatWidth;
            if (bw > 39) {
                for (int sub : {bw / 4, bw / 2, bw * 3 / 4}) out.lines.push_back({x + sub, K, x + sub, L, keycolors::Subdivision});
            } else {
                out.lines.push_back({x + bw / 2, K, x + bw / 2, L, keycolors::Subdivision});
            }
            if (b == bar.Beats - 1) break;
            x += bw;
            out.lines.push_back({x, K, x, L, keycolors::Beat});
        }
    }
    out.lines.push_back({0, T, width, T, keycolors::Black});
    // Octave lines and the top of the keyboard.
    y = T;
    out.lines.push_back({0, y, width, y, keycolors::Octave});
    for (int o = o0 + 1; o <= 10; ++o) {
        y -= 7 * W;
        if (y <= 0) break;
        out.lines.push_back({0, y, width, y, keycolors::Octave});
    }
    if (y > 5 * W) out.lines.push_back({0, y - 5 * W, width, y - 5 * W, keycolors::Octave});
    for (size_t i = 1; i < v.fBarMap.size(); ++i)
        out.lines.push_back({v.fBarMap[i].PixX, K, v.fBarMap[i].PixX, L, keycolors::Black});
    out.lines.push_back({0, T, width, T, keycolors::Black});
}

void PaintNoteRects(const KeyEditorView& v, bool germanNames, const TextWidth& width, PaintList& out)
{
    for (const TNoteMapRec& n : v.fNoteMap) {
        const int velocity = n.NoteOnEvent ? n.NoteOnEvent->Value[1] : 0;
        const int key = n.NoteOnEvent ? n.NoteOnEvent->Value[0] : 0;
        noteRect(v, n.X1, n.X2, n.Y, key, noteFill(n.Captured, n.Selected, velocity), germanNames, width, out);
    }
}

void PaintRecordedNotes(const KeyEditorView& v, const std::vector<RecordedNote>& notes, bool germanNames,
                        const TextWidth& width, PaintList& out)
{
    for (const RecordedNote& n : notes)
        noteRect(v, n.X1, n.X2, n.Y, n.Note, VelocityColor(n.Velocity), germanNames, width, out);
}

std::vector<RecordedNote> RecordedNotesInView(const KeyEditorView& v, int tb, const std::vector<RecordedSpan>& take,
                                              int32_t active)
{
    std::vector<RecordedNote> out;
    const int32_t left = v.fLeftPosition;
    for (const RecordedSpan& r : take) {
        if (out.size() >= 20000) break;
        const int32_t at = r.NoteOff ? r.Off : r.On;
        const bool held = !r.NoteOff && r.Off < 0;
        if (at >= active || r.Note < 0 || r.Note > 127) continue;
        if (left > 0 && at < left && !held) continue;
        const int32_t from = r.NoteOff ? std::max(r.On, left) : r.On;
        const int32_t to = held ? active : r.Off;
        RecordedNote n;
        n.X1 = v.SongPosToPix(from, tb);
        n.X2 = std::max(v.SongPosToPix(to, tb), n.X1 + 5);
        n.Y = v.RowEdge(r.Note);
        n.Note = r.Note;
        n.Velocity = r.Velocity;
        out.push_back(n);
    }
    return out;
}

void PaintControllerLane(const KeyEditorView& v, PaintList& out)
{
    if (v.fControllerHeight <= 0) return;
    const int L = v.CtrlLaneBottom();
    if (v.fControllerIndex != 0) {
        for (const TCtrlMapRec& c : v.fCtrlMap)
            out.rects.push_back({c.X, L - c.DataValue, c.X + 3, L, noteFill(c.Captured, c.Selected, c.DataValue)});
        return;
    }
    for (const TNoteMapRec& n : v.fNoteMap) {
        const int velocity = n.NoteOnEvent ? n.NoteOnEvent->Value[1] : 0;
        out.rects.push_back({n.X1, L - velocity, n.X1 + 3, L, noteFill(n.Captured, n.Selected, velocity)});
    }
}

int KeysGeometry::blackHeight() const
{
    int bh = keyHeight * 3 / 5;
    return bh % 2 == 0 ? bh + 1 : bh;
}

void PaintKeyboard(const KeysGeometry& g, PaintList& out)
{
    if (g.keyHeight <= 0) return;
    const int bh = g.blackHeight();
    const int bw = g.blackWidth();
    const int size = g.keyHeight == 12 ? 11 : g.keyHeight == 16 ? 13 : g.keyHeight == 20 ? 14 : g.keyHeight == 24 ? 16 : 17;
    int y = g.H - g.keyHeight;
    int o = g.baseOctave;
    int i = 7 * g.baseOctave;
    int k = 0;
    while (y > 0 && i < 75) {
        out.lines.push_back({0, y, g.W, y, keycolors::Black});
        if (i < 74 && k != 2 && k != 6) {
            const int top = y - bh / 2 - BlackKeyOffset(k);
            out.rects.push_back({0, top, bw, top + bh, keycolors::Black});
        }
        if (k == 0) {
            out.texts.push_back({g.W - 1, y + g.keyHeight, QStringLiteral("C%1").arg(o - 2), size, keycolors::Black,
                                 false, PaintText::RightBottom});
            ++o;
        }
        y -= g.keyHeight;
        ++i;
        k = (k + 1) % 7;
    }
    out.lines.push_back({0, g.H - 1, g.W, g.H - 1, keycolors::Black});
    out.lines.push_back({g.W - 1, 0, g.W - 1, g.H, keycolors::Black});
}

int PixToKeyNote(const KeysGeometry& g, int x, int y, bool velocityMode, int* velocity)
{
    if (g.keyHeight <= 0) return -1;
    const int dy = g.H - y - 1;
    if (dy < 0) return -1;
    const int h = g.keyHeight;
    const int bh = g.blackHeight();
    const int bw = g.blackWidth();
    const int w = dy / h;
    const int r = dy % h;
    const int octave = w / 7;
    int k = w % 7;
    const int kb = k == 0 ? 6 : k - 1;
    auto hasBlackAbove = [](int key) { return key != 2 && key != 6; };
    bool black = false;
    if (x < bw) {
        if (r >= h - bh / 2 + BlackKeyOffset(k)) {
            black = hasBlackAbove(k);
        } else if (r < bh - bh / 2 + BlackKeyOffset(kb) && hasBlackAbove(kb)) {
            black = true;
            k = kb;
        }
    }
    int semitone = 2 * k;
    if (semitone >= 6) --semitone;
    if (black) ++semitone;
    const int note = semitone + 12 * (octave + g.baseOctave);
    if (velocity) {
        const int span = black ? bw : g.W;
        *velocity = velocityMode && span > 0 ? x * 87 / span + 40 : 127;
    }
    return note >= 0 && note <= 127 ? note : -1;
}

void PaintTimeLine(const KeyEditorView& v, int width, int height, PaintList& out)
{
    out.rects.push_back({1, 1, width - 1, height - 1, keycolors::Background});
    for (size_t c = 0; c < v.fBarMap.size(); ++c) {
        const TBarMapRec& bar = v.fBarMap[c];
        if (c > 0) out.lines.push_back({bar.PixX, 0, bar.PixX, height, keycolors::Black});
        for (int k = 1; k < bar.Beats; ++k) {
            out.texts.push_back({bar.PixX + k * bar.BeatWidth + 1, 4, QString::number(k + 1), 12, keycolors::Black,
                                 false, PaintText::CentreTop});
        }
        out.texts.push_back({bar.PixX + 3, 0, QString::number(v.HorizScrollValue + int(c) + 1), 17, keycolors::Black, true});
    }
}

}  // namespace vlx
