/*
 * Turns canvas calls into QPainter calls, with small helpers that convert colours, pens, brushes
 * and fonts. The Pen, Brush and Font fields may change between two calls, so a drawing method sets
 * the painter state it depends on before it draws. Rectangles may come with swapped corners and
 * are put in order first. Attach must come before drawing, while measuring text works without a
 * painter.
 */
#include "qt/UQtCanvas.h"

#include "drawing/UBitmap.h"
#include "qt/UQtBitmap.h"
#include "qt/UQtText.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <array>

namespace qor {

namespace {

// Dash patterns of the one-pixel pens, in pixels on/off. Wider pens always draw solid lines.
const QList<qreal>* DashPattern(TPenStyle style) {
    // Static, because the caller gets a pointer to one of these lists. Qt counts dash lengths in
    // pen widths, which equal pixels only at width 1; a dash-dot line repeats every 9 + 6 + 3 + 6
    // = 24 pixels.
    static const QList<qreal> dash{18, 6};
    static const QList<qreal> dot{3, 3};
    static const QList<qreal> dashDot{9, 6, 3, 6};
    static const QList<qreal> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case TPenStyle::Dash: return &dash;
    case TPenStyle::Dot: return &dot;
    case TPenStyle::DashDot: return &dashDot;
    case TPenStyle::DashDotDot: return &dashDotDot;
    default: return nullptr;
    }
}

// Indexed by the numeric value of TBrushStyle, so the order here must follow that enumeration.
constexpr std::array<Qt::BrushStyle, 8> kBrushStyles = {
    Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
    Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern,
};

Qt::BrushStyle ToQtBrushStyle(TBrushStyle style) {
    const auto index = static_cast<std::size_t>(style);
    return index < kBrushStyles.size() ? kBrushStyles[index] : Qt::SolidPattern;
}

constexpr std::array<QPainter::CompositionMode, 4> kModes = {
    QPainter::CompositionMode_SourceOver,
    QPainter::RasterOp_NotDestination,
    QPainter::RasterOp_SourceXorDestination,
    QPainter::RasterOp_NotSourceXorDestination,
};

QPainter::CompositionMode ToQtMode(TPenMode mode) {
    const auto index = static_cast<std::size_t>(mode);
    return index < kModes.size() ? kModes[index] : QPainter::CompositionMode_SourceOver;
}

// Qt refuses wider pens; such a pen covers any picture anyway.
constexpr std::int32_t kWidestPen = (1 << 15) - 1;

// A width of 0 or less counts as 1.
std::int32_t EffectiveWidth(const TPen& pen) {
    return std::clamp<std::int32_t>(pen.Width, 1, kWidestPen);
}

QPen ToQPen(const TPen& pen) {
    if (pen.Style == TPenStyle::Clear) return QPen(Qt::NoPen);
    const std::int32_t width = EffectiveWidth(pen);
    QPen qpen(ToQColor(pen.Color));
    qpen.setWidth(width);
    // One-pixel lines leave out their end point; wide ones have round ends.
    qpen.setCapStyle(width == 1 ? Qt::FlatCap : Qt::RoundCap);
    qpen.setJoinStyle(width == 1 ? Qt::MiterJoin : Qt::RoundJoin);
    if (width == 1)
        if (const QList<qreal>* pattern = DashPattern(pen.Style)) qpen.setDashPattern(*pattern);
    return qpen;
}

QBrush ToQBrush(const TBrush& brush) {
    return QBrush(ToQColor(brush.Color), ToQtBrushStyle(brush.Style));
}

TRect Normalized(const TRect& r) {
    // Corners given as 10, 8, 2, 3 come back as 2, 3, 10, 8, so that later sums can rely on Left
    // <= Right and Top <= Bottom.
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

// The rectangle an outline is stroked on so that a one-pixel pen covers the shape's outer pixels;
// an inside-frame pen keeps all of its width inside.
QRect OutlineRect(const TRect& r, const TPen& pen) {
    const std::int32_t inset = pen.Style == TPenStyle::InsideFrame ? EffectiveWidth(pen) / 2 : 0;
    // Qt's outline covers one pixel more than the rectangle's size, hence the - 1. For a 10 x 10
    // rectangle at 0 an inside-frame pen of width 4 gives inset 2 and a 5 x 5 rectangle from 2 to
    // 7, whose stroke reaches from about 0 to 9.
    return QRect(r.Left + inset, r.Top + inset, r.Width() - 1 - 2 * inset, r.Height() - 1 - 2 * inset);
}

// The outer edge of a wide rectangle outline: centred on the one-pixel outline, or wholly inside for
// an inside-frame pen.
QRect WideOutlineOuter(const TRect& r, const TPen& pen) {
    const std::int32_t w = EffectiveWidth(pen);
    if (pen.Style == TPenStyle::InsideFrame) return QRect(r.Left, r.Top, r.Width(), r.Height());
    const std::int32_t out = (w - 1) / 2;
    // With an even width the odd pixel goes to the right and below: width 4 puts 1 pixel before
    // the one-pixel outline and 2 after it, width 3 puts 1 on each side.
    return QRect(QPoint(r.Left - out, r.Top - out), QPoint(r.Right - 1 + w / 2, r.Bottom - 1 + w / 2));
}

// A band of the given width along the inside of outer, drawn as four rectangles so that every pixel
// is exact (a wide stroke rounds its corners differently on each side).
void FillBand(QPainter& painter, const QRect& outer, std::int32_t width, const QColor& colour) {
    // Once the opposite bands touch, nothing is left open, and a single fill keeps them from
    // overlapping.
    if (outer.width() <= 2 * width || outer.height() <= 2 * width) {
        painter.fillRect(outer, colour);
        return;
    }
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), colour);
    painter.fillRect(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width), colour);
    // The side bands skip the corners, so no pixel is painted twice; a second pass would undo the
    // first in an inverting raster mode. An outer height of 10 and a width of 3 leave 4 rows here.
    const int middle = outer.height() - 2 * width;
    painter.fillRect(QRect(outer.left(), outer.top() + width, width, middle), colour);
    painter.fillRect(QRect(outer.right() - width + 1, outer.top() + width, width, middle), colour);
}

QPolygon ToQPolygon(const std::vector<TPoint>& points) {
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint& p : points)
        polygon << QPoint(p.X, p.Y);
    return polygon;
}

} // namespace

QColor ToQColor(TColor color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

TColor FromQRgb(QRgb rgb) {
    return Rgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QFont ToQFont(const TFont& font) {
    QFont qfont(ToQString(font.Name));
    qfont.setPixelSize(std::max<std::int32_t>(1, FontPixelHeight(font.Size)));
    qfont.setBold(font.Style & FontBold);
    qfont.setItalic(font.Style & FontItalic);
    qfont.setUnderline(font.Style & FontUnderline);
    qfont.setStrikeOut(font.Style & FontStrikeOut);
    // Whole-pixel advances and no kerning: a text is as wide as its characters added up.
    qfont.setKerning(false);
    qfont.setHintingPreference(QFont::PreferFullHinting);
    qfont.setStyleStrategy(QFont::NoAntialias);
    return qfont;
}

// A painter given here must already be active, because Qt ignores hints set on an idle one and
// begin resets them.
void TQtCanvas::Attach(QPainter* painter, const QImage* pixels) {
    painter_ = painter;
    pixels_ = pixels;
    if (!painter_) return;
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
}

// Callers check painter_ first. The state is set anew on each use because the canvas fields can
// change in between. Without the brush the shape stays unfilled, as open lines and Rectangle need
// it.
void TQtCanvas::UsePenAndBrush(bool withBrush) {
    painter_->setCompositionMode(ToQtMode(Pen.Mode));
    painter_->setPen(ToQPen(Pen));
    painter_->setBrush(withBrush ? ToQBrush(Brush) : QBrush(Qt::NoBrush));
}

// Looks at the entry used last, then at the others, and builds a new one only if none matches. The
// bounds test covers the empty cache. The reference holds only until the next call, which may grow
// the vector or overwrite an entry.
const TQtCanvas::TFontCache& TQtCanvas::CurrentFont() {
    if (font_ < fonts_.size() && fonts_[font_].Font == Font) return fonts_[font_];
    // A few fonts in turn (the editor's styles) are found again instead of made anew.
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].Font == Font) return fonts_[font_ = i];
    QFont qfont = ToQFont(Font);
    if (fonts_.size() < kCachedFonts) {
        font_ = fonts_.size();
        fonts_.push_back(TFontCache{Font, qfont, QFontMetrics(qfont)});
    } else {
        // When the cache is full, the slot after the one used last is replaced: 2 gives 3, and 7
        // wraps to 0. The entry just used thus survives.
        font_ = (font_ + 1) % kCachedFonts;
        fonts_[font_] = TFontCache{Font, qfont, QFontMetrics(qfont)};
    }
    return fonts_[font_];
}

void TQtCanvas::Rectangle(const TRect& rect) {
    const TRect r = Normalized(rect);
    if (!painter_ || r.Width() == 0 || r.Height() == 0) return;
    // Qt's brush stays off because the filling is painted separately below, before the outline.
    // The call also sets the raster mode for both.
    UsePenAndBrush(false);
    if (Brush.Style != TBrushStyle::Clear)
        painter_->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQBrush(Brush));
    if (Pen.Style == TPenStyle::Clear) return;
    if (EffectiveWidth(Pen) == 1)
        painter_->drawRect(OutlineRect(r, Pen));
    else
        FillBand(*painter_, WideOutlineOuter(r, Pen), EffectiveWidth(Pen), ToQColor(Pen.Color));
}

void TQtCanvas::Ellipse(const TRect& rect) {
    const TRect r = Normalized(rect);
    if (!painter_ || r.Width() == 0 || r.Height() == 0) return;
    UsePenAndBrush(true);
    painter_->drawEllipse(OutlineRect(r, Pen));
}

void TQtCanvas::Polygon(const std::vector<TPoint>& points) {
    if (!painter_ || points.empty()) return;
    UsePenAndBrush(true);
    painter_->drawPolygon(ToQPolygon(points), Qt::OddEvenFill);
}

void TQtCanvas::Polyline(const std::vector<TPoint>& points) {
    if (!painter_ || points.size() < 2) return;
    UsePenAndBrush(false);
    painter_->drawPolyline(ToQPolygon(points));
}

void TQtCanvas::DrawLine(TPoint from, TPoint to) {
    if (!painter_ || from == to) return;
    UsePenAndBrush(false);
    painter_->drawLine(QPoint(from.X, from.Y), QPoint(to.X, to.Y));
}

void TQtCanvas::FillRect(const TRect& rect) {
    const TRect r = Normalized(rect);
    if (!painter_ || Brush.Style == TBrushStyle::Clear) return;
    // The pen's mode governs this fill too, although no outline is drawn.
    painter_->setCompositionMode(ToQtMode(Pen.Mode));
    painter_->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQBrush(Brush));
}

void TQtCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    if (!painter_ || text.empty()) return;
    const QString qtext = ToQString(text);
    const TFontCache& font = CurrentFont();
    const QFontMetrics& metrics = font.Metrics;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (Brush.Style == TBrushStyle::Solid)
        painter_->fillRect(QRect(x, y, metrics.horizontalAdvance(qtext), metrics.height()),
                           ToQColor(Brush.Color));
    painter_->setFont(font.QtFont);
    painter_->setPen(ToQColor(Font.Color));
    // y is the top of the text, but Qt wants the baseline: with y 20 and an ascent of 12 it draws
    // at 32.
    painter_->drawText(QPoint(x, y + metrics.ascent()), qtext);
}

std::int32_t TQtCanvas::TextWidth(std::string_view text) {
    // Needs no painter and uses the same metrics by which TextOut fills its background, so both
    // agree.
    return CurrentFont().Metrics.horizontalAdvance(ToQString(text));
}

std::int32_t TQtCanvas::TextHeight(std::string_view) {
    return CurrentFont().Metrics.height();
}

TColor TQtCanvas::GetPixel(std::int32_t x, std::int32_t y) {
    if (!pixels_ || !pixels_->valid(x, y)) return kInvalidColor;
    return FromQRgb(pixels_->pixel(x, y));
}

void TQtCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color) {
    if (!painter_) return;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

void TQtCanvas::Draw(std::int32_t x, std::int32_t y, const TBitmap& source) {
    if (!painter_) return;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (const auto* qtSource = dynamic_cast<const TQtBitmap*>(&source)) {
        painter_->drawImage(QPoint(x, y), qtSource->Image());
        return;
    }
    // A bitmap of another platform (a test's): pixel by pixel.
    for (std::int32_t sy = 0; sy < source.Height(); ++sy)
        for (std::int32_t sx = 0; sx < source.Width(); ++sx)
            painter_->fillRect(QRect(x + sx, y + sy, 1, 1), ToQColor(source.Pixel(sx, sy)));
}

void TQtCanvas::DrawPart(const TRect& area, const TBitmap& source) {
    const auto* qtSource = dynamic_cast<const TQtBitmap*>(&source);
    if (!painter_ || !qtSource) return TCanvas::DrawPart(area, source);
    const TRect r = Normalized(area);
    // Qt reads a source size of 0 as everything up to the image's corner, so an empty area must
    // stop here.
    if (r.Width() == 0 || r.Height() == 0) return;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect part(r.Left, r.Top, r.Width(), r.Height());
    // The part keeps its place: what lies at (10, 5) in the source lands at (10, 5) here.
    painter_->drawImage(part.topLeft(), qtSource->Image(), part);
}

} // namespace qor
