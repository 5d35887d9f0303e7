// The key editor's panels draw their paint lists pixel for pixel as plain
// painter calls would (white ground, each line with its pen, each rectangle
// filled and outlined, each text in its font), also when the kept grid
// picture must be drawn anew after the lines or the size change.
#include "editors/ui/KeyEditorPanels.h"
#include "editors/ui/PaintListReference.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <string>

using namespace vlx;

namespace {

PaintList gridAndNotes(int shift, bool slanted = true, size_t shapes = 100)
{
    PaintList l;
    // Key rows, beats, bar lines, one diagonal and lines running off the panel.
    for (int y = 10; y < 200; y += 12) l.lines.push_back({0, y, 300, y, keycolors::KeyRow});
    for (int x = 5 + shift; x < 300; x += 24) l.lines.push_back({x, 0, x, 190, x % 48 ? keycolors::Beat : keycolors::Subdivision});
    l.lines.push_back({0, 150, 300, 150, keycolors::Octave});
    if (slanted) {
        l.lines.push_back({-20, -5, 320, 230, keycolors::Black});
        l.lines.push_back({250, 5, 250, 5, keycolors::Black});
    } else {
        // Only level and upright lines, the grid's kind: some reaching past
        // the edges, drawn right to left or bottom to top, crossing others.
        l.lines.push_back({310, 40, -15, 40, keycolors::Black});
        l.lines.push_back({77, 220, 77, -8, keycolors::Octave});
        l.lines.push_back({0, 199, 299, 199, keycolors::Black});
        l.lines.push_back({299, 0, 299, 199, keycolors::Beat});
        l.lines.push_back({120, 95, 180, 95, keycolors::Subdivision});
    }
    // Notes: ordinary, one pixel high or wide, overlapping, empty, inverted,
    // and beyond the edges; the lane's thin bars.
    const PaintRect rects[] = {
        {20 + shift, 30, 60 + shift, 36, VelocityColor(100)}, {50, 33, 90, 39, keycolors::Selected},
        {100, 60, 101, 70, VelocityColor(10)}, {110, 60, 150, 61, VelocityColor(64)},
        {160, 60, 160, 66, keycolors::Captured}, {180, 70, 170, 60, VelocityColor(127)},
        {-10, 80, 15, 86, VelocityColor(0)}, {280, 190, 330, 230, VelocityColor(90)},
        {200, 170, 203, 190, VelocityColor(50)}, {201, 160, 204, 190, VelocityColor(70)},
        {280, 180, 299, 199, VelocityColor(30)}, {0, 0, 4, 3, VelocityColor(20)},
        {230, 150, 233, 200, VelocityColor(110)}, {290, 20, 310, 26, keycolors::Selected},
        {10, -4, 30, 2, VelocityColor(5)}, {-3, 100, 1, 104, VelocityColor(80)},
        {-2, 110, 6, 116, VelocityColor(40)}, {-5000, 120, 40, 126, VelocityColor(60)},
        {-30, -20, 299, 8, VelocityColor(100)}, {-1, 130, 12, 134, keycolors::Captured},
    };
    for (const PaintRect& r : rects)
        if (l.rects.size() < shapes) l.rects.push_back(r);
    l.texts.push_back({22, 28, QStringLiteral("C4"), 11, keycolors::Captured});
    l.texts.push_back({52, 31, QStringLiteral("Dis5"), 11, keycolors::Captured});
    l.texts.push_back({150, 100, QStringLiteral("3"), 12, keycolors::Black, false, PaintText::CentreTop});
    l.texts.push_back({290, 140, QStringLiteral("C2"), 17, keycolors::Black, false, PaintText::RightBottom});
    l.texts.push_back({30, 120, QStringLiteral("12"), 17, keycolors::Black, true});
    return l;
}

}  // namespace

TEST(KeyEditorPanelPaint, DrawsTheListAsPlainPainterCalls)
{
    TPaintListPanel panel;
    panel.resize(300, 200);
    PaintList now = gridAndNotes(0);
    panel.Build = [&](PaintList& out) { out = now; };

    struct Step {
        const char* what;
        int shift;
        QSize size;
        bool slanted = true;
        size_t shapes = 100;
    };
    // The same lines twice (the kept grid), moved lines, a new size, then
    // back; then grids of level and upright lines only; then panels of a few
    // shapes (filled by the painter over the kept grid, where many are
    // written into a picture first).
    const Step steps[] = {{"first paint", 0, {300, 200}},          {"same lines again", 0, {300, 200}},
                          {"lines moved", 7, {300, 200}},          {"wider panel", 7, {340, 210}},
                          {"first lines again", 0, {340, 210}},    {"level and upright", 0, {340, 210}, false},
                          {"level and upright moved", 5, {340, 210}, false}, {"smaller panel", 5, {300, 200}, false},
                          {"slanted once more", 5, {300, 200}},
                          {"a few shapes", 5, {300, 200}, true, 8},
                          {"a few shapes, lines moved", 3, {300, 200}, false, 8},
                          {"a few shapes again", 3, {300, 200}, false, 8},
                          {"many shapes on the same lines", 3, {300, 200}, false}};
    for (const Step& s : steps) {
        now = gridAndNotes(s.shift, s.slanted, s.shapes);
        panel.resize(s.size);
        EXPECT_EQ(paintref::differingPixels(paintref::panelImage(panel), paintref::reference(now, s.size)), "") << s.what;
    }
}

// A long song brings a new bar number with every measure: once the cache of
// laid-out texts is full, the labels shown at every paint stay in it and only
// texts unused for long are laid out again (a cleared cache shaped every label
// in view anew, the slowest scroll step of a long track).
TEST(KeyEditorPanelPaint, LabelsInViewStayLaidOutWhileNewBarNumbersFillTheCache)
{
    const QStringList inView = {QStringLiteral("C4"), QStringLiteral("Dis5"), QStringLiteral("Fis3"), QStringLiteral("3")};
    for (const QString& t : inView) TPaintListPanel::TextWidth(t, 11);
    const int before = TPaintListPanel::TextLayoutsMade();
    const int measures = 10000;
    for (int m = 1; m <= measures; ++m) {
        TPaintListPanel::TextWidth(QStringLiteral("bar %1").arg(m), 11);
        for (const QString& t : inView) TPaintListPanel::TextWidth(t, 11);
    }
    EXPECT_EQ(TPaintListPanel::TextLayoutsMade() - before, measures);
}
