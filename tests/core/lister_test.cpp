/*
 * Checks that LIST turns stored tokens back into text that is evenly spaced, indented by block and
 * readable again as the same program. Most cases store a line, list it and compare the text; one
 * stores the listing again and compares the stored words themselves.
 */
#include <gtest/gtest.h>
#include "session.h"

namespace {

// Stores the line as line 10 and lists it.
std::string listed(const std::string &text) {
  Session s;
  s.type("10 " + text);
  return s.run("LIST");
}

TEST(Lister, Spacing) {
  // Keywords come back in capitals while names keep their case. Hex constants are widened to 2, 4
  // or 8 digits: $FF stays as it is, $100 becomes $0100 and $12345 becomes $00012345.
  struct { const char *in, *out; } cases[] = {
    {"FOR I=1 TO 10 STEP 2", "FOR I=1 TO 10 STEP 2"},
    {"a=b:print a", "a=b:PRINT a"},
    {"IF A=1 THEN PRINT A$;B", "IF A=1 THEN PRINT A$;B"},
    {"PRINT \"x\";\"y\"", "PRINT \"x\";\"y\""},
    {"IF A$=\"x\" THEN PRINT 1", "IF A$=\"x\" THEN PRINT 1"},
    {"PRINT LEFT$(A$,2)", "PRINT LEFT$(A$,2)"},
    {"PRINT (1)", "PRINT (1)"},
    {"GOTO &START", "GOTO &START"},
    {"ON X GOTO &A,&B", "ON X GOTO &A,&B"},
    {"A=1 'note", "A=1  'note"},
    {"'note", "'note"},
    {"REM  hello", "REM hello"},
    {"A=$FF+$100+$12345", "A=$FF+$0100+$00012345"},
    {"PRINT \"\\R\"", "PRINT \"\\R\""},
    {"PRINT \"\\x09\"", "PRINT \"\\x09\""},
    {"A=0.1+1E-5+123456789012", "A=0.1+1e-05+123456789012"},
    {"A=1.2345678912345", "A=1.2345678912345"},
    {"DIM A(3),B$(2)", "DIM A(3),B$(2)"},
    {"~L=[1,2]", "~L=[1,2]"},
    {"&LOOP PRINT 1", "&LOOP PRINT 1"},
    // Blanks that keep tokens apart when the text is read again.
    {"IF 1 THEN REM note", "IF 1 THEN REM note"},
    {"IF A THEN PRINT A REM x", "IF A THEN PRINT A REM x"},
    {"IF A GOTO &L REM q", "IF A GOTO &L REM q"},
    {"PRINT $\vB$", "PRINT $ B$"},
    {"A=B< >C", "A=B< >C"},
    {"PRINT A (1);~L (2)", "PRINT A (1);~L (2)"},
    {"X=~L TO 5", "X=~L TO 5"},
    {"# REQUIRE x", "# REQUIRE x"},
  };
  for (auto &c : cases) EXPECT_EQ(listed(c.in), "10 " + std::string(c.out) + "\nOK\n") << c.in;
}

TEST(Lister, StringsReadBackToTheSameBytes) {
  Session s;
  // A raw quote byte and a control code followed by a hex digit.
  s.type("10 A$=\"\\x22x\\x000009A\"");
  // The six-digit escape has to survive, as a short \x09 would run into the A that follows, itself
  // a hex digit.
  std::string first = s.run("LIST");
  EXPECT_EQ(first, "10 A$=\"\\x22x\\x000009A\"\nOK\n");
  std::string text = first.substr(3, first.find('\n') - 3);
  s.type("20 " + text);
  uint32_t *l10 = s.b->getlpByLineNum(10), *l20 = s.b->getlpByLineNum(20);
  ASSERT_TRUE(l10 && l20);
  ASSERT_EQ(l10[0], l20[0]);
  // Word 0 bounds the line, and the comparison starts at word 3 because the words before it are
  // not part of the text being compared.
  for (uint32_t i = 3; i < l10[0]; i++) EXPECT_EQ(l10[i], l20[i]) << i;
}

TEST(Lister, Indentation) {
  Session s;
  // Two lines look like block starts but are none: the IF with a statement after THEN, and the FOR
  // inside OPEN. The line after each must stay at the margin.
  s.typeAll("10 FOR I=1 TO 2\n20 PRINT I\n30 NEXT\n40 DO\n50 EXIT DO\n60 LOOP WHILE 0\n"
            "70 IF X THEN PRINT 1\n80 IF X THEN\n90 A=1\n100 ELSE\n110 A=2\n120 ENDIF\n"
            "130 OPEN \"f\" FOR INPUT AS 1\n140 PRINT");
  EXPECT_EQ(s.run("LIST"),
            "10 FOR I=1 TO 2\n20   PRINT I\n30 NEXT\n40 DO\n50   EXIT DO\n60 LOOP WHILE 0\n"
            "70 IF X THEN PRINT 1\n80 IF X THEN\n90   A=1\n100 ELSE\n110   A=2\n120 ENDIF\n"
            "130 OPEN \"f\" FOR INPUT AS 1\n140 PRINT\nOK\n");
}

TEST(Lister, IndentationIsCappedAtTenBlanks) {
  Session s;
  std::string prog;
  for (int i = 1; i <= 8; i++) prog += std::to_string(i * 10) + " DO\n";
  prog += "90 PRINT";
  s.typeAll(prog);
  EXPECT_EQ(s.run("LIST 90"), "90           PRINT\nOK\n");
}

}  // namespace
