#pragma once
// A canvas that records every call, with fixed text metrics: a character is 7 px wide at a
// height of 12 px (width = 7 x characters x height / 12, integer division) and a text is
// height + 2 px high. Each drawing call records the pen, brush, font and clip in force.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/plot/canvas.h"

namespace pvo::testing {

struct CanvasCall {
  enum class Kind {
    SetPen,
    SetBrush,
    Line,
    Polyline,
    Polygon,
    Ellipse,
    FillRect,
    SetFont,
    MeasureText,
    Text,
    SetClip,
  };
  Kind kind{};
  std::vector<plot::Point> points;  // Line: from, to; Polyline, Polygon: the points; Text: anchor
  plot::Rect rect;                  // Ellipse, FillRect, SetClip: the box
  std::string text;                 // Text, MeasureText
  plot::Rgb fill;                   // FillRect
  // State in force at the call (after it, for the Set calls).
  plot::Rgb penColor;
  plot::PenSpec pen;
  std::optional<plot::Rgb> brush;
  plot::FontSpec font;
  std::optional<plot::Rect> clip;
};

class FakeCanvas : public plot::Canvas {
 public:
  using Kind = CanvasCall::Kind;

  static std::int32_t CharCount(std::string_view utf8) {
    std::int32_t n = 0;
    for (unsigned char c : utf8) {
      if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
  }
  static plot::TextExtent Metrics(std::string_view text, std::int32_t height) {
    return {7 * CharCount(text) * height / 12, height + 2};
  }

  void SetPen(plot::Rgb color, plot::PenSpec pen) override {
    penColor_ = color;
    pen_ = pen;
    record(Kind::SetPen);
  }
  void SetBrush(std::optional<plot::Rgb> fill) override {
    brush_ = fill;
    record(Kind::SetBrush);
  }
  void Line(plot::Point from, plot::Point to) override { record(Kind::Line).points = {from, to}; }
  void Polyline(std::span<const plot::Point> points) override {
    record(Kind::Polyline).points.assign(points.begin(), points.end());
  }
  void Polygon(std::span<const plot::Point> points) override {
    record(Kind::Polygon).points.assign(points.begin(), points.end());
  }
  void Ellipse(plot::Rect box) override { record(Kind::Ellipse).rect = box; }
  void FillRect(plot::Rect box, plot::Rgb color) override {
    CanvasCall& c = record(Kind::FillRect);
    c.rect = box;
    c.fill = color;
  }
  void SetFont(const plot::FontSpec& font) override {
    font_ = font;
    record(Kind::SetFont);
  }
  plot::TextExtent MeasureText(std::string_view text) override {
    record(Kind::MeasureText).text = std::string(text);
    return Metrics(text, font_.Height);
  }
  void Text(plot::Point anchor, std::string_view text) override {
    CanvasCall& c = record(Kind::Text);
    c.points = {anchor};
    c.text = std::string(text);
  }
  void SetClip(std::optional<plot::Rect> clip) override {
    clip_ = clip;
    CanvasCall& c = record(Kind::SetClip);
    if (clip) c.rect = *clip;
  }

  /// Every call of `kind`, in order.
  std::vector<CanvasCall> Of(Kind kind) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : calls) {
      if (c.kind == kind) out.push_back(c);
    }
    return out;
  }
  /// The Text calls of `text`.
  std::vector<CanvasCall> TextsOf(std::string_view text) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : Of(Kind::Text)) {
      if (c.text == text) out.push_back(c);
    }
    return out;
  }
  /// Whether a Line call joins `a` and `b` (in that order).
  bool HasLine(plot::Point a, plot::Point b) const {
    for (const CanvasCall& c : calls) {
      if (c.kind == Kind::Line && c.points[0] == a && c.points[1] == b) return true;
    }
    return false;
  }
  void Clear() { calls.clear(); }

  std::vector<CanvasCall> calls;

 private:
  CanvasCall& record(Kind kind) {
    CanvasCall c;
    c.kind = kind;
    c.penColor = penColor_;
    c.pen = pen_;
    c.brush = brush_;
    c.font = font_;
    c.clip = clip_;
    calls.push_back(std::move(c));
    return calls.back();
  }

  plot::Rgb penColor_;
  plot::PenSpec pen_;
  std::optional<plot::Rgb> brush_;
  plot::FontSpec font_;
  std::optional<plot::Rect> clip_;
};

}  // namespace pvo::testing
