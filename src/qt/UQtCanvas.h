#pragma once
// The canvas over a QPainter: on a bitmap's QImage, on the vector-picture recorder, and later on a
// window. Nothing is antialiased, so every pixel has exactly the colour drawn.

#include "drawing/UCanvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QRgb>
#include <vector>

class QImage;
class QPainter;

namespace qor {

QColor ToQColor(TColor color);
TColor FromQRgb(QRgb rgb);

// The Qt font for a canvas font: pixel size from the points at 96 pixels per inch, no kerning and
// no antialiasing, like the text of the rest of the canvas.
QFont ToQFont(const TFont& font);

class TQtCanvas : public TCanvas {
public:
    TQtCanvas() = default;

    // Drawing goes to painter; pixels, when given, is the picture it paints, for GetPixel. Neither
    // is owned. Without a painter everything drawn is ignored.
    void Attach(QPainter* painter, const QImage* pixels);
    void Detach() { Attach(nullptr, nullptr); }

    void Rectangle(const TRect& r) override;
    void Ellipse(const TRect& r) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void Polyline(const std::vector<TPoint>& points) override;
    void FillRect(const TRect& r) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    std::int32_t TextWidth(std::string_view text) override;
    std::int32_t TextHeight(std::string_view text) override;
    TColor GetPixel(std::int32_t x, std::int32_t y) override;
    void SetPixel(std::int32_t x, std::int32_t y, TColor color) override;
    void Draw(std::int32_t x, std::int32_t y, const TBitmap& source) override;
    void DrawPart(const TRect& area, const TBitmap& source) override;

protected:
    void DrawLine(TPoint from, TPoint to) override;

private:
    // The Qt font of the last TFont asked for; made on first use, as fonts need the application object.
    struct TFontCache {
        TFont Font;
        QFont QtFont;
        QFontMetrics Metrics;
    };

    // Sets the painter's pen, brush and raster mode from the canvas state.
    void UsePenAndBrush(bool withBrush);
    const TFontCache& CurrentFont();

    QPainter* painter_ = nullptr;
    const QImage* pixels_ = nullptr;
    static constexpr std::size_t kCachedFonts = 8;
    std::vector<TFontCache> fonts_;
    std::size_t font_ = 0; // the entry of the current font
};

} // namespace qor
