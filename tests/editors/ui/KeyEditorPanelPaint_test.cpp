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
#include <vector>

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

// Each shape the note panel draws, alone over the grid (a few shapes: the
// painter fills them over the kept grid) and many times over (written
// straight into a picture of the panel), comes out as the painter draws it:
// notes of each fill, the five-pixel note of a zoom where it lasts less than
// a pixel, notes cut at each edge or reaching far beyond it (a note held to
// the end of a long song), the rows of the smallest zooms, overlapping
// notes, the lane's bars (one of value 0 has no height).
TEST(KeyEditorPanelPaint, EveryKindOfNoteIsFilledAsThePainterDrawsIt)
{
    const QSize size(300, 200);
    // As far as a note's pixel goes; a box across the view spans half of it
    // each way (the painter's own rectangle cannot be wider).
    constexpr int kFar = 1 << 30;
    struct Case {
        const char* what;
        std::vector<PaintRect> rects;
    };
    const Case cases[] = {
        {"a note", {{40, 50, 80, 56, VelocityColor(64)}}},
        {"a selected note", {{40, 50, 80, 56, keycolors::Selected}}},
        {"a captured note", {{40, 50, 80, 56, keycolors::Captured}}},
        {"a note shorter than a pixel", {{100, 50, 105, 56, VelocityColor(1)}}},
        {"a note of a row one pixel high", {{100, 50, 140, 51, VelocityColor(30)}}},
        {"a note of a row two pixels high", {{100, 50, 140, 52, VelocityColor(30)}}},
        {"cut at the left edge by one", {{-1, 50, 30, 56, VelocityColor(90)}}},
        {"cut at the left edge by two", {{-2, 50, 30, 56, VelocityColor(90)}}},
        {"cut at the left edge by three", {{-3, 50, 30, 56, VelocityColor(90)}}},
        {"begun long before the view", {{-kFar, 50, 30, 56, VelocityColor(90)}}},
        {"ending just left of the panel", {{-20, 50, -1, 56, VelocityColor(90)}}},
        {"ending at the left edge", {{-20, 50, 0, 56, VelocityColor(90)}}},
        {"ending at the last column", {{260, 50, 299, 56, VelocityColor(90)}}},
        {"ending at the right edge", {{260, 50, 300, 56, VelocityColor(90)}}},
        {"ending one past the right edge", {{260, 50, 301, 56, VelocityColor(90)}}},
        {"held to the end of a long song", {{260, 50, kFar, 56, VelocityColor(90)}}},
        {"beginning at the last column", {{299, 50, 304, 56, VelocityColor(90)}}},
        {"across the whole view", {{-kFar / 2, 50, kFar / 2, 56, VelocityColor(90)}}},
        {"across the view at the bottom edge", {{-kFar / 2, 196, kFar / 2, 202, VelocityColor(90)}}},
        {"cut at the top", {{40, -3, 80, 3, VelocityColor(20)}}},
        {"cut at the top, begun long before", {{-kFar, -3, 80, 3, VelocityColor(20)}}},
        {"cut at the bottom", {{40, 197, 80, 203, VelocityColor(20)}}},
        {"at the bottom edge, begun long before", {{-kFar, 194, 80, 200, VelocityColor(20)}}},
        {"a chord and overlapping notes",
         {{40, 50, 80, 56, VelocityColor(64)},
          {40, 56, 80, 62, keycolors::Selected},
          {60, 53, 120, 59, VelocityColor(127)},
          {61, 50, 66, 56, VelocityColor(0)},
          {-kFar / 2, 52, kFar / 2, 58, VelocityColor(10)}}},
        {"lane bars", {{10, 150, 13, 190, VelocityColor(40)}, {12, 100, 15, 190, keycolors::Selected}}},
        {"a lane bar of value 0", {{10, 190, 13, 190, VelocityColor(0)}}},
        {"a lane bar at the right edge", {{298, 150, 301, 190, VelocityColor(100)}}},
    };
    TPaintListPanel panel;
    panel.resize(size);
    PaintList now;
    panel.Build = [&](PaintList& out) { out = now; };
    auto withGrid = [](const std::vector<PaintRect>& rects, int copies) {
        PaintList l;
        for (int y = 10; y < 200; y += 12) l.lines.push_back({0, y, 300, y, keycolors::KeyRow});
        for (int x = 5; x < 300; x += 24) l.lines.push_back({x, 0, x, 190, keycolors::Beat});
        for (int c = 0; c < copies; ++c) l.rects.insert(l.rects.end(), rects.begin(), rects.end());
        return l;
    };
    for (const Case& c : cases) {
        const QImage expected = paintref::reference(withGrid(c.rects, 1), size);
        for (int copies : {1, 40}) {
            now = withGrid(c.rects, copies);
            panel.update();
            EXPECT_EQ(paintref::differingPixels(paintref::panelImage(panel), expected), "")
                << c.what << (copies == 1 ? ", alone" : ", many times over");
        }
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
