#include <gtest/gtest.h>
#include "console.h"
#include "error.h"
#include "events.h"

namespace {

TEST(Events, WaitEndsOnBreak) {
  qv_wait(0);
  EXPECT_EQ(err, 0);
  key_push(3);
  qv_wait(100000);  // Ctrl-C waiting: returns at the first step
  EXPECT_EQ(err, ERR_CTR_C);
  EXPECT_EQ(key_count, 0);
  err = 0;
}

}  // namespace
