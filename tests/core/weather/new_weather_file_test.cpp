#include "core/weather/new_weather_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/model/datarec_codec.h"
#include "core/model/errors.h"
#include "core/weather/weather_file.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pvo::weather {
namespace {

namespace fs = std::filesystem;
using model::DataRec;
using testing::Bytes;
using testing::readBytes;
using testing::writeBytes;

/// A record whose every byte is a function of `seed`, the name bytes past its length
/// included: a copy that decoded and re-encoded the record could lose them, a byte copy cannot.
Bytes recordBytes(std::uint8_t seed, const std::string& name) {
  Bytes bytes(455);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(seed * 31 + i * 7);
  bytes[2] = static_cast<std::uint8_t>(name.size());
  std::copy(name.begin(), name.end(), bytes.begin() + 3);
  return bytes;
}

Bytes join(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class NewWeatherFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.ProgramDir = dir_.string() + "/";
    for (std::uint8_t i = 0; i < 3; ++i) a_.push_back(recordBytes(i, "A" + std::to_string(i + 1)));
    for (std::uint8_t i = 0; i < 2; ++i)
      b_.push_back(recordBytes(static_cast<std::uint8_t>(10 + i), "B" + std::to_string(i + 1)));
    writeBytes(dir_ / "A.WEA", join(a_));
    writeBytes(dir_ / "B.WEA", join(b_));
  }
  testing::TempDir tmp_{"pvo-newwea"};
  const fs::path& dir_ = tmp_.path();
  model::ProgramState state_;
  std::vector<Bytes> a_, b_;
};

TEST_F(NewWeatherFileTest, AssemblyCopiesRecordsByteForByteInOrder) {
  const fs::path out = dir_ / "NEW.WEA";
  assembleWeatherFile(out, {{(dir_ / "B.WEA").string(), 2},
                            {(dir_ / "A.WEA").string(), 3},
                            {(dir_ / "B.WEA").string(), 2},
                            {(dir_ / "A.WEA").string(), 1}});
  EXPECT_EQ(readBytes(out), join({b_[1], a_[2], b_[1], a_[0]}));

  assembleWeatherFile(out, {});
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(fs::file_size(out), 0u) << "no entries: an empty file";

  // The target may be one of its sources: everything is read before it is replaced.
  assembleWeatherFile(dir_ / "A.WEA",
                      {{(dir_ / "A.WEA").string(), 3}, {(dir_ / "A.WEA").string(), 1}});
  EXPECT_EQ(readBytes(dir_ / "A.WEA"), join({a_[2], a_[0]}));
}

TEST_F(NewWeatherFileTest, AnUnreadableSourceLeavesTheTargetAsItWas) {
  const fs::path out = dir_ / "OLD.WEA";
  writeBytes(out, a_[1]);
  try {
    assembleWeatherFile(out, {{(dir_ / "A.WEA").string(), 1}, {(dir_ / "B.WEA").string(), 3}});
    FAIL() << "record 3 of a two-record file was read";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), (dir_ / "B.WEA").string() +
                                         ": record 3 (byte 910) is beyond the end of the file "
                                         "(2 records)");
  }
  EXPECT_EQ(readBytes(out), a_[1]);
}

TEST_F(NewWeatherFileTest, DialogStateAddsInListOrderAndRestoresTheLocation) {
  state_.WDFile = "B.WEA";
  state_.CurrentCityNo = 7;  // beyond B's two records
  NewWeatherFileBuilder builder(state_);
  builder.activate();
  ASSERT_EQ(builder.files(), (std::vector<std::string>{"A.WEA", "B.WEA"}));
  EXPECT_EQ(builder.selectedFile(), 1);
  EXPECT_EQ(builder.locations(), (std::vector<std::string>{"B1", "B2"}));
  EXPECT_EQ(builder.currentLocation(), 0) << "a number beyond the file starts at the first";

  EXPECT_EQ(builder.add({1}), 1);
  builder.clickFile(0);
  EXPECT_EQ(state_.WDFile, "A.WEA");
  EXPECT_EQ(builder.locations().size(), 3u);
  // Locations 3 and 1 clicked in that order are added 1, then 3.
  EXPECT_EQ(builder.add({2, 0}), 2);
  builder.add({2});
  std::vector<std::string> texts;
  for (const auto& e : builder.entries()) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"B.WEA\\B2", "A.WEA\\A1", "A.WEA\\A3", "A.WEA\\A3"}));

  builder.remove({3, 0});
  builder.write(dir_ / "OUT.WEA");
  EXPECT_EQ(readBytes(dir_ / "OUT.WEA"), join({a_[0], a_[2]}));

  builder.close();
  EXPECT_EQ(state_.WDFile, "B.WEA");
  EXPECT_EQ(state_.CurrentCityNo, 7);

  // The list is kept for the next opening; removing everything writes an empty file.
  builder.activate();
  EXPECT_EQ(builder.entries().size(), 2u);
  builder.remove({0, 1});
  builder.write(dir_ / "OUT.WEA");
  EXPECT_EQ(fs::file_size(dir_ / "OUT.WEA"), 0u);
  builder.close();
}

TEST_F(NewWeatherFileTest, NothingIsAddedWithoutAWeatherFile) {
  fs::remove(dir_ / "A.WEA");
  fs::remove(dir_ / "B.WEA");
  NewWeatherFileBuilder builder(state_);
  builder.activate();
  EXPECT_EQ(builder.selectedFile(), -1);
  EXPECT_EQ(builder.add({0}), 0);
  EXPECT_TRUE(builder.entries().empty());
}

}  // namespace
}  // namespace pvo::weather
