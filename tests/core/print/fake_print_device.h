#pragma once
// A print device that records what is drawn on which page, with fixed metrics: a character is
// 7 px wide at a height of 12 px (width = 7 x characters x height / 12), a cell font's metrics
// are its height, one pixel of external leading and 7 x height / 12 average width.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/print/print_device.h"

namespace pvo::testing {

struct PrintedText {
  int page = 0;  // 1-based
  plot::Point at;
  std::string text;
  plot::FontSpec font;
};

class FakePrintDevice : public print::PrintDevice {
 public:
  FakePrintDevice(int width = 850, int height = 1100, bool landscape = false)
      : width_(width), height_(height), landscape_(landscape) {}

  // ---- what happened ----
  std::vector<std::string> events;  // "begin", "page", "end", "abort"
  std::vector<PrintedText> texts;
  std::vector<std::vector<plot::Point>> polygons;
  int polylines = 0;
  int pages = 0;
  bool failBegin = false;

  /// The texts of page `page`, in order.
  std::vector<PrintedText> textsOn(int page) const {
    std::vector<PrintedText> out;
    for (const PrintedText& t : texts) {
      if (t.page == page) out.push_back(t);
    }
    return out;
  }
  /// The first text equal to `text`, if any.
  std::optional<PrintedText> find(std::string_view text) const {
    for (const PrintedText& t : texts) {
      if (t.text == text) return t;
    }
    return std::nullopt;
  }

  static int CharCount(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8) {
      if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
  }

  // ---- PrintDevice ----
  void BeginDoc() override {
    if (failBegin) throw print::PrinterError("no printer");
    events.push_back("begin");
    pages = 1;
  }
  void NewPage() override {
    events.push_back("page");
    ++pages;
  }
  void EndDoc() override { events.push_back("end"); }
  void AbortDoc() override { events.push_back("abort"); }
  int PageWidth() const override { return width_; }
  int PageHeight() const override { return height_; }
  bool Landscape() const override { return landscape_; }
  int Resolution() const override { return 100; }
  print::FontMetrics MeasureCellFont(const plot::FontSpec& font) override {
    return {font.Height, 1, 7 * font.Height / 12};
  }

  // ---- Canvas ----
  void SetPen(plot::Rgb, plot::PenSpec) override {}
  void SetBrush(std::optional<plot::Rgb>) override {}
  void Line(plot::Point, plot::Point) override {}
  void Polyline(std::span<const plot::Point>) override { ++polylines; }
  void Polygon(std::span<const plot::Point> points) override {
    polygons.emplace_back(points.begin(), points.end());
  }
  void Ellipse(plot::Rect) override {}
  void FillRect(plot::Rect, plot::Rgb) override {}
  void SetFont(const plot::FontSpec& font) override { font_ = font; }
  plot::TextExtent MeasureText(std::string_view text) override {
    return {7 * CharCount(text) * font_.Height / 12, font_.Height + 2};
  }
  void Text(plot::Point anchor, std::string_view text) override {
    texts.push_back({pages, anchor, std::string(text), font_});
  }
  void SetClip(std::optional<plot::Rect>) override {}

 private:
  int width_;
  int height_;
  bool landscape_;
  plot::FontSpec font_;
};

}  // namespace pvo::testing
