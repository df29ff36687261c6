#pragma once
// The parameter block: (window 1..2, kind 1..9, item 0..30) of six-byte reals, 3348 bytes.
// Item 0 of a slot records the unit system its values are held in (0 SI, 1 English).

#include <array>
#include <cassert>
#include <cstddef>

#include "core/model/real48.h"

namespace pvo::model {

class ParamBlock {
 public:
  static constexpr int kWindows = 2;
  static constexpr int kKinds = 9;
  static constexpr int kItems = 31;  // items 0..30
  static constexpr std::size_t kSizeBytes = kWindows * kKinds * kItems * 6;  // 3348

  /// Byte offset of (W, T, I) in the block as stored in files.
  static constexpr std::size_t offset(int window, int kind, int item) {
    return static_cast<std::size_t>((window - 1) * 1674 + (kind - 1) * 186 + item * 6);
  }

  double get(int window, int kind, int item) const { return raw(window, kind, item).toDouble(); }
  /// Stores a value rounded into the six-byte format; throws Real48Overflow.
  void set(int window, int kind, int item, double value) {
    raw(window, kind, item) = Real48::fromDouble(value);
  }

  Real48& raw(int window, int kind, int item) { return items_[index(window, kind, item)]; }
  const Real48& raw(int window, int kind, int item) const {
    return items_[index(window, kind, item)];
  }

  /// All 558 values in file order.
  std::array<Real48, kWindows * kKinds * kItems>& all() { return items_; }
  const std::array<Real48, kWindows * kKinds * kItems>& all() const { return items_; }

  friend bool operator==(const ParamBlock&, const ParamBlock&) = default;

 private:
  static std::size_t index(int window, int kind, int item) {
    assert(window >= 1 && window <= kWindows && kind >= 1 && kind <= kKinds && item >= 0 &&
           item < kItems);
    return static_cast<std::size_t>((window - 1) * kKinds * kItems + (kind - 1) * kItems + item);
  }
  std::array<Real48, kWindows * kKinds * kItems> items_{};
};

}  // namespace pvo::model
