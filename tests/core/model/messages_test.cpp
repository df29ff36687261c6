/*
 * Checks that MsgResult keeps fixed integer codes, and that msgBoxKind returns, for a kind number,
 * a record with a caption, ordered buttons and how the close box ends the box.
 */
#include "core/model/messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace pvo::model {
namespace {

TEST(MsgBoxKinds, ButtonsAndResultCodes) {
  EXPECT_EQ(static_cast<int>(MsgResult::OK), 1);
  EXPECT_EQ(static_cast<int>(MsgResult::Cancel), 2);
  EXPECT_EQ(static_cast<int>(MsgResult::Yes), 6);
  EXPECT_EQ(static_cast<int>(MsgResult::No), 7);

  const MsgBoxKind& save = msgBoxKind(5);
  EXPECT_EQ(save.caption, "Save File Confirmation");
  // buttons() is copied into a vector so that the order Yes, No, Cancel is compared as a whole.
  const std::vector<MsgResult> buttons(save.buttons().begin(), save.buttons().end());
  EXPECT_EQ(buttons, (std::vector<MsgResult>{MsgResult::Yes, MsgResult::No, MsgResult::Cancel}));
  // Closing the save question with the close box means Cancel.
  EXPECT_TRUE(save.closeAllowed);
  EXPECT_EQ(save.closeResult, MsgResult::Cancel);

  EXPECT_EQ(msgBoxKind(4).caption, "Parameter Input Error");
  EXPECT_EQ(msgBoxKind(7).caption, "Import Data Confirmation");
  EXPECT_FALSE(msgBoxKind(3).closeAllowed);
}

}  // namespace
}  // namespace pvo::model
