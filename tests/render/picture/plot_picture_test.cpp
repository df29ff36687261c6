// Pictures of a plot: the image drawn as on screen, the bytes of PNG, SVG and PDF files, and
// writing them safely.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/model/errors.h"
#include "core/plot/sample_plots.h"
#include "render/plot_picture.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pvo::render::PictureFormat;
using pvo::render::PlotPictureBytes;
using pvo::render::WritePlotPicture;

class PlotPictureTest : public ::testing::Test {
 protected:
  pvo::plot::TPlotWInfo plot_ = pvo::testdata::twoSamplePlots().front();
  pvo::testing::TempDir tmp_{"pvo-picture"};
  const fs::path& dir_ = tmp_.path();
};

bool startsWith(const QByteArray& bytes, const char* magic) {
  return bytes.startsWith(QByteArray(magic));
}

TEST_F(PlotPictureTest, ImageIsThePlotOnWhiteAtTheAskedSize) {
  const QImage image = pvo::render::PlotImage(plot_, QSize(700, 500));
  EXPECT_EQ(image.size(), QSize(700, 500));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(699, 499), qRgb(255, 255, 255));
  // The frame of the plot rectangle (100, 50)..(600, 400) in the border colour, black.
  EXPECT_EQ(image.pixel(plot_.H0, (plot_.V0 + plot_.VMax) / 2), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel((plot_.H0 + plot_.HMax) / 2, plot_.VMax), qRgb(0, 0, 0));
}

TEST_F(PlotPictureTest, DrawingAPictureLeavesTheCallersPlotAsItWas) {
  // The plot of a file may hold texts waiting to be centred on their anchors and a bounding box
  // from another window size; a picture must not rewrite them.
  plot_.PlotMinMax = {1, 2, 3, 4};
  plot_.ReSizeRect = {};
  const pvo::plot::TPlotWInfo before = plot_;
  QImage image(300, 200, QImage::Format_RGB32);
  QPainter painter(&image);
  const pvo::plot::TPlotWInfo drawn = pvo::render::DrawPlotPicture(painter, plot_, QSize(300, 200));
  painter.end();
  EXPECT_EQ(plot_, before);
  EXPECT_EQ(drawn.ReSizeRect, (pvo::plot::Rect{590, 390, 610, 410}));  // the copy was drawn
  pvo::render::PlotImage(plot_, QSize(300, 200));
  EXPECT_EQ(plot_, before);
}

TEST_F(PlotPictureTest, PngHoldsAnImageOfTheAskedSize) {
  const QByteArray bytes = PlotPictureBytes(plot_, PictureFormat::Png, QSize(640, 480));
  ASSERT_TRUE(startsWith(bytes, "\x89PNG\r\n\x1a\n"));
  QImage image;
  ASSERT_TRUE(image.loadFromData(bytes, "PNG"));
  EXPECT_EQ(image.size(), QSize(640, 480));
  EXPECT_EQ(image, pvo::render::PlotImage(plot_, QSize(640, 480)).convertToFormat(image.format()));
}

TEST_F(PlotPictureTest, SvgHasThePictureSizeViewBoxAndTitle) {
  const QByteArray bytes = PlotPictureBytes(plot_, PictureFormat::Svg, QSize(700, 500));
  ASSERT_TRUE(startsWith(bytes, "<?xml"));
  const QString svg = QString::fromUtf8(bytes);
  EXPECT_TRUE(svg.contains("viewBox=\"0 0 700 500\"")) << svg.left(600).toStdString();
  EXPECT_TRUE(svg.contains("<title>Plot 1</title>"));
  // Width and height at 96 pixels per inch: 700 px = 185.208 mm, 500 px = 132.292 mm.
  const QRegularExpression size("<svg width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\"");
  const auto match = size.match(svg);
  ASSERT_TRUE(match.hasMatch());
  EXPECT_NEAR(match.captured(1).toDouble(), 700 * 25.4 / 96, 0.01);
  EXPECT_NEAR(match.captured(2).toDouble(), 500 * 25.4 / 96, 0.01);
}

TEST_F(PlotPictureTest, PdfPageIsThePictureSizeAt96PixelsPerInch) {
  // 700 x 500 px at 96 px/in is 525 x 375 pt: one PDF point is 4/3 of a pixel.
  const QByteArray bytes = PlotPictureBytes(plot_, PictureFormat::Pdf, QSize(700, 500));
  ASSERT_TRUE(startsWith(bytes, "%PDF-"));
  const QRegularExpression box("/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)\\s*\\]");
  const auto match = box.match(QString::fromLatin1(bytes));
  ASSERT_TRUE(match.hasMatch());
  EXPECT_NEAR(match.captured(1).toDouble(), 525, 0.01);
  EXPECT_NEAR(match.captured(2).toDouble(), 375, 0.01);
  // One page: "/Type /Page" not followed by "s" (the page tree is "/Type /Pages").
  EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page(?!s)")), 1);
}

TEST_F(PlotPictureTest, FormatFollowsTheExtensionInAnyCase) {
  struct Case {
    const char* name;
    const char* magic;
  };
  const Case cases[] = {{"a.png", "\x89PNG"}, {"b.PNG", "\x89PNG"}, {"c.Svg", "<?xml"},
                        {"d.svg", "<?xml"},   {"e.pdf", "%PDF-"},   {"f.PdF", "%PDF-"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir_ / c.name;
    WritePlotPicture(plot_, path.string(), QSize(200, 150));
    const std::string bytes = pvo::testing::slurp(path);
    EXPECT_EQ(bytes.rfind(c.magic, 0), 0u);
  }
}

TEST_F(PlotPictureTest, UnknownExtensionIsRefusedAndWritesNothing) {
  for (const char* name : {"plot.jpg", "plot", "plot.png.txt", "png", "plot.p ng"}) {
    SCOPED_TRACE(name);
    const fs::path path = dir_ / name;
    try {
      WritePlotPicture(plot_, path.string(), QSize(200, 150));
      ADD_FAILURE() << "no error";
    } catch (const pvo::FileError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
      EXPECT_NE(message.find(".png, .svg or .pdf"), std::string::npos) << message;
    }
    EXPECT_FALSE(fs::exists(path));
  }
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PlotPictureTest, WriteIntoAFolderThatCannotHoldItFailsNamingTheFile) {
  // A missing folder, and a plain file standing where the folder should be (refused even to
  // the superuser).
  std::ofstream(dir_ / "plain.txt") << "not a folder";
  for (const fs::path& path : {dir_ / "missing" / "p.png", dir_ / "plain.txt" / "p.pdf"}) {
    SCOPED_TRACE(path.string());
    try {
      WritePlotPicture(plot_, path.string(), QSize(200, 150));
      ADD_FAILURE() << "no error";
    } catch (const pvo::FileError& e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(path));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(PlotPictureTest, FailedWriteLeavesThePreviousPictureAndNoTemporaryFile) {
  const fs::path path = dir_ / "plot.png";
  WritePlotPicture(plot_, path.string(), QSize(100, 80));
  const std::string before = pvo::testing::slurp(path);
  ASSERT_GT(before.size(), 0u);
  // A larger picture does not fit under a limit the small one fits in.
  const auto result = pvo::testing::saveUnderFileSizeLimit(
      [&] { WritePlotPicture(plot_, path.string(), QSize(2000, 1500)); },
      static_cast<rlim_t>(before.size() + 64));
  ASSERT_TRUE(result.exited);
  EXPECT_NE(result.message.find(path.string()), std::string::npos) << result.message;
  EXPECT_EQ(pvo::testing::slurp(path), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
