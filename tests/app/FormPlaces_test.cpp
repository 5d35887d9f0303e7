#include "app/FormPlaces.h"
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vector>

using namespace vlx;

TEST(CheckFormPosition, KeepsStoredPositionsOnTheDesktop)
{
    struct Case {
        QRect Desktop;
        int32_t Left, Top;
        int32_t ExpectLeft, ExpectTop;
    };
    const QRect hd(0, 0, 1920, 1080);
    const std::vector<Case> cases = {
        {hd, 100, 200, 100, 200},
        {hd, 5000, 200, 0, 200},         // right of the desktop: left edge; top untouched
        {hd, 1900, 1060, 1900, 1060},    // exactly 20 pixels from the right and bottom edges
        {hd, 1901, 1061, 0, 0},
        {hd, -5, -1, 0, 0},              // above and left of the desktop
        {hd, -9999, 5000, -9999, 5000},  // one coordinate never stored: both stay
        {hd, 5000, -9999, 5000, -9999},
        {hd, -9998, 5000, 0, 0},         // -9998 is an ordinary (if odd) position
        // A second screen left of the primary one: the desktop starts at x -1280.
        {QRect(-1280, 0, 3200, 1080), -1000, 100, -1000, 100},
        {QRect(-1280, 0, 3200, 1080), -2000, 100, -1280, 100},
        // A screen above the primary one: the desktop runs from y -1080 to 1080; a top of
        // 2000 lies below every screen and comes back to 0.
        {QRect(0, -1080, 1920, 2160), 10, 2000, 10, 0},
        {QRect(0, -1080, 1920, 2160), 10, -500, 10, -500},
        // A desktop that does not reach y 0 gets its own top edge.
        {QRect(0, 100, 1920, 1080), 10, 50, 10, 100},
    };
    for (const Case& c : cases) {
        int32_t left = c.Left, top = c.Top;
        CheckFormPosition(left, top, c.Desktop);
        EXPECT_EQ(left, c.ExpectLeft) << c.Left << "," << c.Top;
        EXPECT_EQ(top, c.ExpectTop) << c.Left << "," << c.Top;
    }
}

TEST(FormOpenPosition, CentresWindowsNeverPlaced)
{
    const QRect main(100, 50, 800, 600);
    FormPlace p;
    EXPECT_EQ(FormOpenPosition(p, QSize(200, 100), main), QPoint(400, 300));
    p.Left = 10;
    p.Top = 20;
    EXPECT_EQ(FormOpenPosition(p, QSize(200, 100), main), QPoint(10, 20));
    // One coordinate never stored: the window is centred instead of opening at -9999.
    p.Top = -9999;
    EXPECT_EQ(FormOpenPosition(p, QSize(200, 100), main), QPoint(400, 300));
}

// A window shown on a screen's free area (here 1024 x 738 below a panel of
// 30 pixels) with a title bar of 32 and borders of 2 and 4 pixels.
TEST(FitWindow, KeepsTheWholeFrameInTheFreeArea)
{
    const QRect area(0, 30, 1024, 738);
    const QMargins frame(2, 32, 2, 4);
    struct Case {
        QPoint at;
        QSize size;
        QPoint fitted;
    };
    const Case cases[] = {
        {{100, 100}, {400, 300}, {100, 100}},     // inside: stays
        {{3000, 2000}, {400, 300}, {620, 432}},   // off to the right and below: to those edges
        {{-500, -40}, {400, 300}, {0, 30}},       // off to the left and above the panel
        {{900, 500}, {400, 300}, {620, 432}},     // partly out
        {{10, 10}, {1024, 724}, {0, 30}},         // larger than the area: its top left corner stays reachable
        {{50, 400}, {300, 800}, {50, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitFramePosition(c.at, c.size, frame, area), c.fitted) << c.at.x() << ',' << c.at.y();
}

TEST(FitWindow, ShrinksToTheAreaButNotBelowItsMinimum)
{
    const QRect area(0, 0, 1024, 768);
    const QMargins frame(2, 32, 2, 4);
    EXPECT_EQ(FitWindowSize({800, 600}, {100, 100}, frame, area), QSize(800, 600));
    EXPECT_EQ(FitWindowSize({1600, 1000}, {100, 100}, frame, area), QSize(1020, 732));
    EXPECT_EQ(FitWindowSize({1600, 1000}, {1100, 900}, frame, area), QSize(1100, 900));
}

TEST(FormPlaceCatalogue, HoldsTheDocumentedWindows)
{
    struct Case {
        const char* Subkey;
        const char* Stem;
        bool Exists;
        bool Vis;
        bool Size;
    };
    const std::vector<Case> cases = {
        {"", "MainForm", true, false, false},
        {"", "ControllerForm", true, true, false},
        {"", "EventListForm", true, false, true},
        {"", "KeyEditorForm", true, false, true},
        {"", "LyricsForm", true, true, true},
        {"", "RevoicerForm", true, false, false},
        {"", "SCInsertsForm", true, true, false},
        {"", "KorgPaXXXPartEQForm", true, true, false},
        {"Yamaha Genos", "Dsp16Form", true, true, false},
        {"Yamaha Genos", "Dsp17Form", false, false, false},
        {"Yamaha Genos", "VariationForm", true, true, false},
        {"Yamaha Motif-Rack XF", "InsertB07Form", true, true, false},
        {"Yamaha Motif-Rack XS", "InsertA15Form", true, true, false},
        {"Yamaha Motif-Rack XF", "InsertA16Form", false, false, false},
        {"Yamaha Motif-Rack ES", "MasterFXForm", true, true, false},
        {"Yamaha Motif-Rack ES", "InsertA00Form", false, false, false},
        {"Yamaha PSR-S950", "Dsp4Form", true, true, false},
        {"Yamaha PSR-S950", "Dsp5Form", false, false, false},
        {"Yamaha PSR-S970", "VocalHarmonyForm", true, true, false},
        {"Yamaha PSR-SX900", "Dsp6Form", true, true, false},
        {"Yamaha PSR-SX900", "Dsp7Form", false, false, false},
        {"Yamaha Tyros", "Dsp6Form", true, true, false},
        {"Yamaha Tyros2", "MasterEQForm", false, false, false},
        {"Yamaha Tyros3", "Dsp7Form", true, true, false},
        {"Yamaha Tyros3", "VocalEffectForm", false, false, false},
        {"Yamaha Tyros4", "VocalEffectForm", true, true, false},
        {"Yamaha Tyros 4", "VocalEffectForm", false, false, false},  // slots key, not places
        {"Yamaha Tyros5", "Dsp7Form", true, true, false},
    };
    for (const Case& c : cases) {
        const int i = FormPlaceIndex(QLatin1String(c.Subkey), QLatin1String(c.Stem));
        EXPECT_EQ(i >= 0, c.Exists) << c.Subkey << "/" << c.Stem;
        if (i >= 0) {
            EXPECT_EQ(FormPlaceCatalogue()[size_t(i)].HasVis, c.Vis) << c.Stem;
            EXPECT_EQ(FormPlaceCatalogue()[size_t(i)].HasSize, c.Size) << c.Stem;
        }
    }
    EXPECT_EQ(FormPlaceIndex(QStringLiteral("yamaha genos"), QStringLiteral("DSP1FORM")),
              FormPlaceIndex(QStringLiteral("Yamaha Genos"), QStringLiteral("Dsp1Form")));
}

TEST(SettingsFormPlaces, ReadFittedAndWrittenBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("store.ini"));
    const QString genos = QStringLiteral("Yamaha Genos");
    {
        Settings w(file);
        w.WriteIntToUserRegistry(QStringLiteral("DrumsMainFormLeft"), 5000);
        w.WriteIntToUserRegistry(QStringLiteral("DrumsMainFormTop"), 300);
        w.WriteBoolToUserRegistry(QStringLiteral("DrumsMainFormVis"), true);
        w.WriteIntToUserRegistry(QStringLiteral("MainFormLeft"), 40);
        w.WriteIntToUserRegistry(QStringLiteral("MainFormTop"), -30);
        w.WriteIntToUserRegistry(QStringLiteral("EventListFormLeft"), 5000);
        w.WriteIntToUserRegistry(QStringLiteral("EventListFormWidth"), 3000);
        // Written in one spelling, read in another.
        w.WriteIntToUserRegistrySubdir(genos, QStringLiteral("DSP1FormLeft"), 12);
        w.WriteIntToUserRegistrySubdir(genos, QStringLiteral("DSP1FormTop"), 34);
        w.WriteBoolToUserRegistrySubdir(genos, QStringLiteral("DSP1FormVis"), true);
        // Beyond the PSR-SX900's six insertion windows nothing is read.
        w.WriteIntToUserRegistrySubdir(QStringLiteral("Yamaha PSR-SX900"), QStringLiteral("Dsp7FormLeft"), 99);
    }
    Settings s(file);
    int layoutChecks = 0;
    s.ReadFormPlaces(QRect(0, 0, 1920, 1080), [&](FormPlace& p) {
        ++layoutChecks;
        if (p.Width > 1920)
            p.Width = 1920;
    });
    EXPECT_EQ(layoutChecks, 3);  // list editor, key editor, lyrics window

    const FormPlace& drums = s.formPlace(QStringLiteral("DrumsMainForm"));
    EXPECT_EQ(drums.Left, 0);
    EXPECT_EQ(drums.Top, 300);
    EXPECT_TRUE(drums.Vis);
    EXPECT_EQ(s.formPlace(QStringLiteral("MainForm")).Left, 40);
    EXPECT_EQ(s.formPlace(QStringLiteral("MainForm")).Top, 0);
    // Windows with a size are left to the layout check, not the position check.
    EXPECT_EQ(s.formPlace(QStringLiteral("EventListForm")).Left, 5000);
    EXPECT_EQ(s.formPlace(QStringLiteral("EventListForm")).Width, 1920);
    const FormPlace& dsp1 = s.formPlace(QStringLiteral("Dsp1Form"), genos);
    EXPECT_EQ(dsp1.Left, 12);
    EXPECT_EQ(dsp1.Top, 34);
    EXPECT_TRUE(dsp1.Vis);
    EXPECT_EQ(s.formPlace(QStringLiteral("Dsp2Form"), genos).Left, -9999);
    // Unknown windows get a scratch place, never a crash.
    EXPECT_EQ(s.formPlace(QStringLiteral("Dsp7Form"), QStringLiteral("Yamaha PSR-SX900")).Left, -9999);

    // Every window's place written (as the shut-down does, in one batch) and read back.
    s.MyRegistry.BeginUpdate();
    for (size_t i = 0; i < s.FormPlaces.size(); ++i) {
        FormPlace& p = s.FormPlaces[i];
        p.Left = int32_t(i);
        p.Top = int32_t(i) + 1;
        p.Width = 400 + int32_t(i);
        p.Height = 300 + int32_t(i);
        p.Vis = i % 2 == 0;
        s.WriteFormPlace(int(i));
    }
    s.WriteFormPlace(-1);
    s.WriteFormPlace(int(s.FormPlaces.size()));
    s.MyRegistry.EndUpdate();
    Settings r(file);
    r.ReadFormPlaces(QRect(0, 0, 1920, 1080));
    for (size_t i = 0; i < r.FormPlaces.size(); ++i) {
        const FormPlaceSpec& place = FormPlaceCatalogue()[i];
        const FormPlace& p = r.FormPlaces[i];
        EXPECT_EQ(p.Left, int32_t(i)) << place.Stem.toStdString();
        EXPECT_EQ(p.Top, int32_t(i) + 1);
        EXPECT_EQ(p.Width, place.HasSize ? 400 + int32_t(i) : -9999);
        EXPECT_EQ(p.Height, place.HasSize ? 300 + int32_t(i) : -9999);
        EXPECT_EQ(p.Vis, place.HasVis && i % 2 == 0);
    }
    EXPECT_TRUE(r.KeyInUserRegistrySubdir(QStringLiteral("Yamaha Motif-Rack XF"), QStringLiteral("InsertB07FormVis")));
    EXPECT_TRUE(r.KeyInUserRegistry(QStringLiteral("LyricsFormHeight")));
}
