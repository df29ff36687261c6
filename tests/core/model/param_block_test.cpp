/*
 * Checks how ParamBlock::offset places three-number keys in a block of six-byte items, and that
 * set and get keep items apart while rounding through roundToReal48.
 */
#include "core/model/param_block.h"

#include <gtest/gtest.h>

namespace pvo::model {
namespace {

TEST(ParamBlock, ByteOffsetsFollowTheFileLayout) {
  EXPECT_EQ(ParamBlock::offset(2, 1, 0), 1674u);
  EXPECT_EQ(ParamBlock::offset(1, 2, 3), 204u);
  EXPECT_EQ(ParamBlock::offset(2, 9, 30), 3342u);
  // 3342 + 6 = 3348, so key (2, 9, 30) is the last item in the block.
  EXPECT_EQ(ParamBlock::kSizeBytes, 3348u);
}

TEST(ParamBlock, ItemsAreIndependentAndRoundedToSixBytes) {
  ParamBlock block;
  block.set(1, 2, 3, 0.1);
  block.set(2, 9, 30, -1008);
  EXPECT_EQ(block.get(1, 2, 3), roundToReal48(0.1));
  EXPECT_EQ(block.get(2, 9, 30), -1008.0);
  EXPECT_EQ(block.get(1, 2, 4), 0.0);
  // The flat index in file order matches the byte offset / 6.
  EXPECT_EQ(&block.all()[ParamBlock::offset(1, 2, 3) / 6], &block.raw(1, 2, 3));
}

}  // namespace
}  // namespace pvo::model
