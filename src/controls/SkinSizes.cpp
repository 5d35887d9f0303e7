#include "controls/SkinSizes.h"

#include <QLatin1StringView>
#include <iterator>

namespace vlx {

namespace {

struct SkinElement {
    const char* name;
    int width;
    int height;
};

// Horizontal sliders: a 166-pixel track and a 35-pixel thumb with margins of
// 2 leave the thumb a travel of 127 pixels, one pixel per step of 0..127.
// Vertical strip sliders: 175 pixels with thumb margins of 16 and a 16-pixel
// thumb give the same 127-pixel travel; 30 pixels wide to fit the 37-pixel
// strip pitch. The velocity range track gives its thumbs a common travel of
// 256 pixels (about 2.03 pixels per velocity step).
constexpr SkinElement kElements[] = {
    {"TBH_bgr", 166, 21},
    {"TBH_thumb", 35, 17},
    {"TBH_long", 592, 17},
    {"TBV_bgrDarker", 30, 175},
    {"TBV_bgrGray", 30, 175},
    {"TBV_thumbGray", 26, 16},
    {"TBV_thumbDarker", 26, 16},
    {"Velocity_bgr", 276, 22},
    {"Velocity_ThumbLeft", 10, 22},
    {"Velocity_ThumbRight", 10, 22},
    {"LogicalEditor_bgr", 400, 22},
    {"LogicalEditor_ThumbLeft", 12, 22},
    {"LogicalEditor_ThumbRight", 12, 22},
};

}  // namespace

QSize SkinSize(const QString& bitmapName)
{
    for (const SkinElement& e : kElements)
        if (bitmapName == QLatin1StringView(e.name))
            return QSize(e.width, e.height);
    return QSize();
}

}  // namespace vlx
