#pragma once
// A parameter file laid out byte by byte from the file layout, without the program's own
// writer, so that reading it checks the reader against the layout rather than against itself.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pvo::testdata {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void put32(Bytes& b, std::int64_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
inline void putF64(Bytes& b, double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
/// Six-byte real of a whole number |v| < 2^39: exponent byte 129 + e, fraction (|v| - 2^e)
/// shifted to 39 bits, sign in bit 7 of the last byte.
inline void putR48Int(Bytes& b, std::int64_t v) {
  if (v == 0) {
    b.insert(b.end(), 6, 0);
    return;
  }
  const bool negative = v < 0;
  const std::uint64_t m = static_cast<std::uint64_t>(negative ? -v : v);
  int e = 0;
  while ((m >> (e + 1)) != 0) ++e;
  const std::uint64_t fraction = (m - (std::uint64_t{1} << e)) << (39 - e);
  b.push_back(static_cast<std::uint8_t>(129 + e));
  for (int i = 0; i < 5; ++i) b.push_back(static_cast<std::uint8_t>(fraction >> (8 * i)));
  if (negative) b.back() |= 0x80;
}
inline void putHalf(Bytes& b) {  // 0.5 = 80 00 00 00 00 00
  b.push_back(0x80);
  b.insert(b.end(), 5, 0);
}
inline void putStr(Bytes& b, const std::string& s, std::size_t capacity) {
  b.push_back(static_cast<std::uint8_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
  b.insert(b.end(), capacity - s.size(), 0);
}

/// A file as another program might write it: English units, stand-alone system with
/// economics, all locations of a weather file whose name carries leading control characters,
/// monthly slots 2 and 5 owned by the same item, a schedule, and one plot record to ignore.
inline Bytes handWrittenFile() {
  Bytes b;
  const std::string version = "5.80";
  b.insert(b.end(), version.begin(), version.end());
  b.insert(b.end(), 12, 0);
  b.push_back(1);                  // English
  for (int m = 0; m <= 12; ++m) {  // load, month-major
    for (int h = 0; h <= 24; ++h) putF64(b, m * 1000 + h + 0.5);
  }
  put16(b, 2);  // economics window active
  put16(b, 3);  // window 1: stand-alone
  b.push_back(1);
  put16(b, 10), put16(b, 20), put16(b, 300), put16(b, 400), put16(b, 0);
  put16(b, 1);  // window 2: economics on, hidden
  b.push_back(0);
  put16(b, -5), put16(b, 6), put16(b, 7), put16(b, 8), put16(b, 0);
  EXPECT_EQ(b.size(), 2645u);
  put16(b, -1);  // all locations
  putStr(b, "\x01\x13SAMPLE.WEA", 15);
  put16(b, 77);  // weather record: CityNo
  putStr(b, "DENVER", 32);
  putR48Int(b, 40);                             // Latitude
  for (int i = 0; i < 4; ++i) putR48Int(b, 0);  // DesignH/C/W, BaseTemp
  for (int a = 0; a < 5; ++a) {                 // H9, T9, W9, T8, rho
    for (int m = 0; m <= 12; ++m) putR48Int(b, a == 1 ? 30 + 10 * m : 0);
  }
  for (int i = 0; i < 26; ++i) putR48Int(b, i);  // the two carried arrays
  putR48Int(b, 85);
  putR48Int(b, 36);
  EXPECT_EQ(b.size(), 3286u);
  Bytes params(3348, 0);
  auto at = [](int w, int t, int i) { return (w - 1) * 1674 + (t - 1) * 186 + i * 6; };
  {
    Bytes v;
    putHalf(v);
    std::copy(v.begin(), v.end(), params.begin() + at(1, 3, 2));
    v.clear();
    putR48Int(v, -1008);
    std::copy(v.begin(), v.end(), params.begin() + at(2, 1, 20));
    v.clear();
    putR48Int(v, -995);
    std::copy(v.begin(), v.end(), params.begin() + at(1, 3, 4));
    v.clear();
    putR48Int(v, 1);
    std::copy(v.begin(), v.end(), params.begin() + at(1, 3, 0));
  }
  b.insert(b.end(), params.begin(), params.end());
  put16(b, 3);  // three monthly slots
  put16(b, 2);
  putR48Int(b, 1304);
  for (int m = 1; m <= 12; ++m) putR48Int(b, 100 + m);
  put16(b, 5);
  putR48Int(b, 1304);
  for (int m = 1; m <= 12; ++m) putR48Int(b, 200 + m);
  put16(b, 9);
  putR48Int(b, 1210);
  for (int m = 1; m <= 12; ++m) putR48Int(b, m);
  for (int s = 0; s < 3; ++s) {  // schedules 16, 17, 18
    for (int i = 0; i <= 12; ++i) putR48Int(b, s == 2 && i >= 1 && i <= 10 ? 10 * i : 0);
  }
  EXPECT_EQ(b.size(), 6870u + 3 * 80);
  put32(b, 1);  // one plot: never read
  b.insert(b.end(), 941, 0xEE);
  return b;
}

}  // namespace pvo::testdata
