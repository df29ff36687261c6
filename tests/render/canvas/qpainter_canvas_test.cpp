// The plot canvas on QPainter, drawn into an image and read back pixel by pixel: the pixel
// conventions the plot engine relies on (exclusive right and bottom edges, lines without their
// last pixel), text placement of vertical fonts, clipping and pens.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "render/qpainter_canvas.h"

namespace {

using pvo::plot::FontSpec;
using pvo::plot::PenSpec;
using pvo::plot::PenStyle;
using pvo::plot::Point;
using pvo::plot::Rect;
using pvo::plot::Rgb;
using pvo::render::QPainterCanvas;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

/// The pixels that are not white, as a bounding box with inclusive edges.
struct InkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

bool isWhite(const QImage& image, int x, int y) {
  return image.pixel(x, y) == qRgb(255, 255, 255);
}

InkBox inkOf(const QImage& image) {
  InkBox box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (isWhite(image, x, y)) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

/// A white image with a canvas on it; draw through canvas(), then read image().
class CanvasImage {
 public:
  explicit CanvasImage(int width = 80, int height = 80)
      : image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    painter_.emplace(&image_);
    canvas_.emplace(*painter_);
  }
  QPainterCanvas& canvas() { return *canvas_; }
  const QImage& image() {
    if (painter_) {
      canvas_.reset();
      painter_->end();
      painter_.reset();
    }
    return image_;
  }

 private:
  QImage image_;
  std::optional<QPainter> painter_;
  std::optional<QPainterCanvas> canvas_;
};

TEST(QPainterCanvasTest, OnePixelLineCoversItsPixelsButNotItsEndPoint) {
  // The plot's tick marks and frame are sized for lines that stop short of their end point.
  struct Case {
    const char* name;
    Point from, to;
    InkBox expected;
  };
  const Case cases[] = {
      {"horizontal", {10, 20}, {30, 20}, {10, 20, 29, 20}},
      {"horizontal, leftwards", {30, 20}, {10, 20}, {11, 20, 30, 20}},
      {"vertical, downwards", {40, 50}, {40, 60}, {40, 50, 40, 59}},
      {"vertical, upwards", {40, 60}, {40, 50}, {40, 51, 40, 60}},
      {"diagonal", {10, 20}, {30, 40}, {10, 20, 29, 39}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasImage picture;
    picture.canvas().SetPen(kBlack, {PenStyle::Solid, 1});
    picture.canvas().Line(c.from, c.to);
    const InkBox ink = inkOf(picture.image());
    EXPECT_EQ(ink.left, c.expected.left);
    EXPECT_EQ(ink.top, c.expected.top);
    EXPECT_EQ(ink.right, c.expected.right);
    EXPECT_EQ(ink.bottom, c.expected.bottom);
    EXPECT_EQ(picture.image().pixel(c.from.X, c.from.Y), qRgb(0, 0, 0));
  }
}

TEST(QPainterCanvasTest, PenColourAndWidthReachTheLine) {
  CanvasImage picture;
  picture.canvas().SetPen(kRed, {PenStyle::Solid, 3});
  picture.canvas().Line({10, 20}, {40, 20});
  const QImage& image = picture.image();
  const InkBox ink = inkOf(image);
  EXPECT_EQ(ink.bottom - ink.top + 1, 3);  // three pixels across, centred on the line
  EXPECT_EQ(ink.top, 19);
  EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0));
}

TEST(QPainterCanvasTest, ThickLinesMeetWithoutANotch) {
  // A thick curve is drawn segment by segment; at a right-angled bend the outer corner must be
  // covered, as round pen ends cover it.
  CanvasImage picture;
  picture.canvas().SetPen(kBlack, {PenStyle::Solid, 5});
  picture.canvas().Line({10, 10}, {30, 10});
  picture.canvas().Line({30, 10}, {30, 30});
  const QImage& image = picture.image();
  EXPECT_EQ(image.pixel(31, 8), qRgb(0, 0, 0));
  EXPECT_TRUE(isWhite(image, 34, 6));  // but no square corner either
}

TEST(QPainterCanvasTest, FilledRectangleStopsBeforeItsRightAndBottomEdges) {
  CanvasImage picture;
  picture.canvas().FillRect({10, 20, 30, 25}, kBlue);
  // An inverted or empty rectangle fills nothing.
  picture.canvas().FillRect({60, 60, 50, 70}, kRed);
  picture.canvas().FillRect({60, 60, 70, 60}, kRed);
  const QImage& image = picture.image();
  const InkBox ink = inkOf(image);
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 20);
  EXPECT_EQ(ink.right, 29);
  EXPECT_EQ(ink.bottom, 24);
  EXPECT_EQ(image.pixel(29, 24), qRgb(0, 0, 255));
  // The fill draws no outline with the pen in use.
  EXPECT_EQ(image.pixel(10, 20), qRgb(0, 0, 255));
}

TEST(QPainterCanvasTest, EllipseLiesInsideItsBoxWithExclusiveEdges) {
  // A symbol circle of half-size 3 around (40, 40) has the box (37, 37, 43, 43): it must cover
  // 37..42 like a filled rectangle of that box, not spill to 43.
  CanvasImage picture;
  picture.canvas().SetPen(kBlack, {PenStyle::Solid, 1});
  picture.canvas().SetBrush(kRed);
  picture.canvas().Ellipse({37, 37, 43, 43});
  picture.canvas().Ellipse({10, 10, 30, 30});
  const QImage& image = picture.image();
  InkBox small;
  InkBox large;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (isWhite(image, x, y)) continue;
      InkBox& box = y >= 35 ? small : large;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  EXPECT_EQ(small.left, 37);
  EXPECT_EQ(small.top, 37);
  EXPECT_EQ(small.right, 42);
  EXPECT_EQ(small.bottom, 42);
  EXPECT_EQ(large.left, 10);
  EXPECT_EQ(large.right, 29);
  EXPECT_EQ(large.top, 10);
  EXPECT_EQ(large.bottom, 29);
  EXPECT_EQ(image.pixel(40, 40), qRgb(255, 0, 0));  // filled with the brush
}

TEST(QPainterCanvasTest, PolygonIsOutlinedWithThePenAndFilledWithTheBrush) {
  const std::array<Point, 4> square{Point{10, 10}, Point{20, 10}, Point{20, 20}, Point{10, 20}};
  CanvasImage picture;
  picture.canvas().SetPen(kBlack, {PenStyle::Solid, 1});
  picture.canvas().SetBrush(kRed);
  picture.canvas().Polygon(square);
  // A hollow polygon leaves its inside white.
  const std::array<Point, 3> triangle{Point{40, 40}, Point{70, 40}, Point{55, 70}};
  picture.canvas().SetBrush(std::nullopt);
  picture.canvas().Polygon(triangle);
  const QImage& image = picture.image();
  EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 0));  // the outline closes through every vertex
  EXPECT_EQ(image.pixel(15, 15), qRgb(255, 0, 0));
  EXPECT_TRUE(isWhite(image, 55, 50));
  EXPECT_EQ(image.pixel(55, 40), qRgb(0, 0, 0));
}

/// Lengths of the runs of inked pixels along row `y` from x0 to x1.
std::vector<int> inkRuns(const QImage& image, int y, int x0, int x1) {
  std::vector<int> runs;
  int run = 0;
  for (int x = x0; x <= x1; ++x) {
    if (!isWhite(image, x, y)) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  if (run > 0) runs.push_back(run);
  return runs;
}

TEST(QPainterCanvasTest, UnchangedPenStyleKeepsTheDashPatternAndTakesColourAndWidth) {
  CanvasImage picture(120, 40);
  picture.canvas().SetPen(kBlack, {PenStyle::Dashed, 1});
  picture.canvas().SetPen(kRed, {PenStyle::Unchanged, 1});
  picture.canvas().Line({0, 10}, {119, 10});
  picture.canvas().SetPen(kBlack, {PenStyle::Solid, 1});
  picture.canvas().SetPen(kBlue, {PenStyle::Unchanged, 1});
  picture.canvas().Line({0, 30}, {119, 30});
  const QImage& image = picture.image();
  const std::vector<int> dashed = inkRuns(image, 10, 0, 118);
  EXPECT_GT(dashed.size(), 5u) << "the dashed pattern was lost";
  EXPECT_EQ(image.pixel(0, 10), qRgb(255, 0, 0));
  EXPECT_EQ(inkRuns(image, 30, 0, 118), std::vector<int>{119});
  EXPECT_EQ(image.pixel(0, 30), qRgb(0, 0, 255));
}

TEST(QPainterCanvasTest, DashPatternsDiffer) {
  // Each style draws its own pattern: dotted has the shortest runs, solid one run.
  const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dotted, PenStyle::Dashed, PenStyle::DashDot,
                             PenStyle::DashDotDot};
  std::vector<std::vector<int>> patterns;
  for (const PenStyle style : styles) {
    CanvasImage picture(200, 10);
    picture.canvas().SetPen(kBlack, {style, 1});
    picture.canvas().Line({0, 5}, {199, 5});
    patterns.push_back(inkRuns(picture.image(), 5, 0, 198));
  }
  EXPECT_EQ(patterns[0].size(), 1u);
  for (std::size_t i = 1; i < patterns.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(patterns[i], patterns[j]) << i << " " << j;
  }
}

TEST(QPainterCanvasTest, ClipIsRespectedAndRemoved) {
  CanvasImage picture;
  picture.canvas().SetPen(kBlack, {PenStyle::Solid, 1});
  picture.canvas().SetClip(Rect{20, 20, 40, 40});
  picture.canvas().Line({0, 30}, {79, 30});
  picture.canvas().FillRect({0, 0, 80, 25}, kBlue);
  picture.canvas().SetClip(std::nullopt);
  picture.canvas().Line({0, 60}, {79, 60});
  const QImage& image = picture.image();
  EXPECT_EQ(inkRuns(image, 30, 0, 79), std::vector<int>{20});
  EXPECT_EQ(image.pixel(20, 30), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(39, 30), qRgb(0, 0, 0));
  // The fill is cut to the clip: rows 20..24, columns 20..39.
  EXPECT_EQ(inkRuns(image, 22, 0, 79), std::vector<int>{20});
  EXPECT_TRUE(isWhite(image, 30, 10));
  // Without a clip the whole line is drawn.
  EXPECT_EQ(inkRuns(image, 60, 0, 79), std::vector<int>{79});
}

TEST(QPainterCanvasTest, EmptyClipLetsNothingThrough) {
  CanvasImage picture;
  picture.canvas().SetClip(Rect{30, 30, 30, 50});
  picture.canvas().FillRect({0, 0, 80, 80}, kBlue);
  EXPECT_TRUE(inkOf(picture.image()).empty());
}

FontSpec arial(int height, bool vertical = false) {
  FontSpec font;
  font.Face = "Arial";
  font.Height = height;
  font.Vertical = vertical;
  return font;
}

TEST(QPainterCanvasTest, HorizontalTextLiesRightOfAndBelowItsAnchor) {
  CanvasImage picture(200, 80);
  FontSpec font = arial(20);
  font.Color = kRed;
  picture.canvas().SetFont(font);
  const auto extent = picture.canvas().MeasureText("Test 123");
  picture.canvas().Text({50, 30}, "Test 123");
  const QImage& image = picture.image();
  const InkBox ink = inkOf(image);
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, 50);
  EXPECT_LE(ink.left, 53);
  EXPECT_GE(ink.top, 30);
  EXPECT_LT(ink.bottom, 30 + extent.Height);
  EXPECT_LT(ink.right, 50 + extent.Width);
  EXPECT_GT(ink.right, 50 + extent.Width / 2);
  // The text takes the font's colour, not the pen's.
  bool red = false;
  for (int x = ink.left; x <= ink.right && !red; ++x) {
    for (int y = ink.top; y <= ink.bottom && !red; ++y) red = image.pixel(x, y) == qRgb(255, 0, 0);
  }
  EXPECT_TRUE(red);
}

TEST(QPainterCanvasTest, VerticalTextReadsUpwardsRightOfItsAnchor) {
  // A vertical text is turned counter-clockwise about its anchor: its cell lies right of the
  // anchor (x from 50 to 50 + height) and it runs upwards from it (y from 150 - width to 150).
  CanvasImage picture(100, 200);
  picture.canvas().SetFont(arial(20, true));
  const auto extent = picture.canvas().MeasureText("Vertical");
  picture.canvas().Text({50, 150}, "Vertical");
  const InkBox ink = inkOf(picture.image());
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, 50);
  EXPECT_LT(ink.right, 50 + extent.Height);
  EXPECT_LE(ink.bottom, 150);
  EXPECT_GE(ink.bottom, 147);
  EXPECT_GE(ink.top, 150 - extent.Width);
  EXPECT_LT(ink.top, 150 - extent.Width / 2);
  // The measured extent is that of the unrotated text.
  EXPECT_GT(extent.Width, extent.Height);
}

// Texts wholly outside the image are not laid out (thousands of labels of a plot far larger than
// the page cost seconds); a text reaching into the image from any side is still drawn, turned
// or not.
TEST(QPainterCanvasTest, TextsOutsideTheImageAreLeftOutAndTextsReachingInAreDrawn) {
  struct Case {
    const char* name;
    Point anchor;
    bool vertical;
    bool inked;
  };
  const Case cases[] = {
      {"far left", {-400, 30}, false, false},
      {"below", {20, 300}, false, false},
      {"vertical above (runs upwards)", {50, -5}, true, false},
      {"from the left", {-30, 30}, false, true},
      {"from above", {20, -10}, false, true},
      {"vertical from below", {50, 110}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasImage picture(100, 100);
    picture.canvas().SetFont(arial(20, c.vertical));
    picture.canvas().Text(c.anchor, "Label 123");
    EXPECT_EQ(!inkOf(picture.image()).empty(), c.inked);
  }
}

TEST(QPainterCanvasTest, ArialAndTimesKeepTheirOwnLineHeight) {
  // The cell of the faces the plots name is their design ascent + descent at the character
  // height (Arial 0.905 + 0.212 em, Times 0.891 + 0.216 em, each rounded to pixels), whatever
  // free face draws them: the label offsets and the centring of texts depend on it.
  struct Case {
    const char* face;
    int height;
    int ascent, descent;
  };
  const Case cases[] = {{"Arial", 12, 11, 3}, {"Arial", 14, 13, 3}, {"Arial", 24, 22, 5},
                        {"Times", 14, 12, 3}, {"Times", 20, 18, 4}, {"Arial", 9, 8, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
    CanvasImage picture(200, 80);
    FontSpec font = arial(c.height);
    font.Face = c.face;
    picture.canvas().SetFont(font);
    EXPECT_EQ(picture.canvas().MeasureText("Ag").Height, c.ascent + c.descent);
    // The baseline lies `ascent` below the top: "E" ends there, "g" hangs below it.
    picture.canvas().Text({10, 10}, "E");
    const InkBox ink = inkOf(picture.image());
    EXPECT_NEAR(ink.bottom, 10 + c.ascent - 1, 1);
    EXPECT_NEAR(ink.bottom - ink.top + 1, 0.7 * c.height, 0.1 * c.height + 1);
  }
}

TEST(QPainterCanvasTest, FontsOfThePlotFindAFaceOfTheirKind) {
  FontSpec fixed;
  fixed.FixedPitch = true;
  fixed.Height = 14;
  FontSpec times = arial(14);
  times.Face = "Times";
  FontSpec styled = arial(12);
  styled.Bold = true;
  styled.Italic = true;
  styled.Underline = true;
  for (const FontSpec& wanted : {arial(12), times, fixed, styled}) {
    const QFont font = pvo::render::FontOf(wanted);
    SCOPED_TRACE(QFontInfo(font).family().toStdString());
    EXPECT_EQ(font.pixelSize(), wanted.Height);
    EXPECT_EQ(font.bold(), wanted.Bold);
    EXPECT_EQ(font.italic(), wanted.Italic);
    EXPECT_EQ(font.underline(), wanted.Underline);
    // Font number 3 is fixed pitch: narrow and wide letters take the same room.
    const QFontMetrics metrics(font);
    EXPECT_EQ(metrics.horizontalAdvance("iiii") == metrics.horizontalAdvance("WWWW"),
              wanted.FixedPitch);
  }
  // The serif and sans-serif faces are not the same face.
  EXPECT_NE(QFontInfo(pvo::render::FontOf(times)).family(),
            QFontInfo(pvo::render::FontOf(arial(12))).family());
}

TEST(QPainterCanvasTest, TextExtentsAreTheSameOnImageSvgAndPdf) {
  // PNG, SVG and PDF pictures must lay a plot out alike: labels are skipped and legends placed
  // from measured widths, so every target must measure alike.
  QImage image(10, 10, QImage::Format_RGB32);
  QByteArray svgBytes;
  QBuffer svgBuffer(&svgBytes);
  svgBuffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&svgBuffer);
  svg.setResolution(96);
  QByteArray pdfBytes;
  QBuffer pdfBuffer(&pdfBytes);
  pdfBuffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&pdfBuffer);
  pdf.setResolution(96);

  const std::string texts[] = {"Solar fraction", "0.125", "Array area m^2", "x10"};
  FontSpec times;
  times.Face = "Times";
  times.Height = 14;
  times.Bold = true;
  for (const FontSpec& font : {arial(12), arial(9), times}) {
    std::vector<std::vector<int>> sizes;
    for (QPaintDevice* device : std::initializer_list<QPaintDevice*>{&image, &svg, &pdf}) {
      QPainter painter(device);
      QPainterCanvas canvas(painter);
      canvas.SetFont(font);
      std::vector<int> measured;
      for (const std::string& text : texts) {
        const auto extent = canvas.MeasureText(text);
        measured.push_back(extent.Width);
        measured.push_back(extent.Height);
      }
      painter.end();
      sizes.push_back(measured);
    }
    EXPECT_EQ(sizes[1], sizes[0]) << "SVG";
    EXPECT_EQ(sizes[2], sizes[0]) << "PDF";
  }
}

}  // namespace
