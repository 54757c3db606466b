/*
 * Pins down the keyword and handler tables, which share the token number as index, and the token
 * lengths that walking over stored code relies on. A keyword added or moved without its handler
 * shows up here as a wrong count or a wrong row.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "session.h"

namespace {

template <class T> int rows(const T &tbl) {
  int n = 0;
  for (auto &r : tbl) n += r != nullptr;
  return n;
}

TEST(Dispatch, TablesRunParallelToTheKeywords) {
  Basic::init_tables();
  // These are ASSERTs because the loop below indexes both tables up to 306.
  ASSERT_EQ(kwtbl.size(), 307u);
  ASSERT_EQ(Basic::funtbl.size(), 307u);
  // With at most one handler per token, 149, 66 and 28 leave 64 of the 307 tokens without any.
  EXPECT_EQ(rows(Basic::funtbl), 149);
  EXPECT_EQ(rows(Basic::numfuntbl), 66);
  EXPECT_EQ(rows(Basic::strfuntbl), 28);
  for (token_t t = 0; t < 307; t++) {
    int kinds = (Basic::funtbl[t] != nullptr) + (Basic::numfuntbl[t] != nullptr) +
                (Basic::strfuntbl[t] != nullptr);
    EXPECT_LE(kinds, 1) << t;
    // String functions are exactly the keywords that end in "$", I2CR aside.
    if (Basic::strfuntbl[t] && strcmp(kwtbl[t], "I2CR") != 0) {
      EXPECT_EQ(kwtbl[t][strlen(kwtbl[t]) - 1], '$') << kwtbl[t];
    }
  }
}

TEST(Dispatch, KeywordTable) {
  const token_t none[] = {66, 145, 152, 208, 246, 247, 248, 270};
  for (token_t t : none) EXPECT_EQ(kwtbl_init[t], nullptr) << t;
  for (token_t t = TOK_EOL; t <= TOK_NUMARRAY; t++) EXPECT_EQ(kwtbl_init[t], nullptr) << t;
  EXPECT_STREQ(kwtbl_init[I_CONT], "CONT");
  EXPECT_EQ(I_CONT, 67u);
  EXPECT_STREQ(kwtbl_init[TOK_HASH_LINE], "#");
  EXPECT_STREQ(kwtbl_init[I_DTBLOAD], "DTBLOAD");
  EXPECT_EQ(kwtbl_init[KW_BUILTIN_COUNT], nullptr);
}

TEST(Dispatch, TokenSizes) {
  uint32_t label_goto[] = {I_GOTO, I_LABEL, 0};
  uint32_t plain_goto[] = {I_GOTO, TOK_NUMBER, 0, 0};
  uint32_t str[] = {TOK_STRING, 3, 'a', 'b', 'c'};
  uint32_t end_proc[] = {I_END, I_PROC};
  uint32_t proc[] = {I_COLON, I_PROC, 0};
  // A label belongs to its GOTO token, but a number after GOTO is a token of its own.
  EXPECT_EQ(token_size(label_goto), 3);
  EXPECT_EQ(token_size(plain_goto), 1);
  EXPECT_EQ(token_size(str), 5);
  // The size of PROC depends on the token before it, so that one must be readable.
  EXPECT_EQ(token_size(end_proc + 1), 1);
  EXPECT_EQ(token_size(proc + 1), 2);
  uint32_t comment[] = {I_REM};
  EXPECT_EQ(token_size(comment), -1);
}

// Every statement row has its own handler; none is left at the "Not
// supported" answer.
TEST(Dispatch, EveryStatementHasItsHandler) {
  Basic::init_tables();
  // Null rows pass here; the counts in the first test catch a lost handler.
  for (token_t t = 0; t < Basic::funtbl.size(); t++)
    EXPECT_NE(Basic::funtbl[t], &Basic::eunimp) << (kwtbl[t] ? kwtbl[t] : "");
}

}  // namespace
