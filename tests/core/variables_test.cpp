/*
 * Runs BASIC lines through a Session and compares the printed text with the expected result or
 * error message, for arrays, lists, names, redimensioning and CLEAR. Each test builds its own
 * Session, and the lines of a test share its variables, so a line can depend on what ran before
 * it.
 */
#include <gtest/gtest.h>
#include "session.h"

namespace {

// The first line of what the direct line prints; a PRINT item that fails
// ends the line first, so a leading empty line is skipped.
std::string first(Session &s, const std::string &line) {
  std::string out = s.run(line);
  if (out.size() > 1 && out[0] == '\n') out.erase(0, 1);
  // Without a newline find() gives npos, and substr() then returns the whole text.
  return out.substr(0, out.find('\n'));
}

TEST(Variables, ArraysAndLists) {
  Session s;
  // The rows must stay in order, since they share one session: A(4) is out of range because the
  // row before it dimensioned A to 3. In the ~L row the list becomes 0,1,2,3,4, so the items print
  // 0, 4, 4 (popped from the back) and 0 (popped from the front).
  struct { const char *line, *printed; } cases[] = {
    {"DIM A(3):A(3)=7:PRINT A(3);A(0)", "70"},
    {"PRINT A(4)", "Subscript out of range"},
    {"PRINT A(-1)", "Subscript out of range"},
    {"PRINT Z(1)", "Undefined array"},
    {"DIM B(2,2):B(1)=5", "Subscript out of range"},
    {"DIM C(2)=[1,2,3]:PRINT C(0);C(1);C(2)", "123"},
    {"DIM C(2)=[1,2,3,4]", "Subscript out of range"},
    {"DIM D(2,2)=[1]", "Not supported"},
    {"DIM A(3):PRINT A(3)", "0"},
    {"X=1:PRINT x", "1"},
    {"S$=[72,105]:PRINT S$", "Hi"},
    {"S$=[300]", "Illegal value (from 0 to 255)"},
    {"S$=\"ab\":S$[2]=65:PRINT S$", "ab"},
    {"S$=\"ab\":S$[0]=65:PRINT S$", "Ab"},
    {"FOO", "Unknown command (FOO)"},
    {"LET FOO", "'=' expected"},
    {"LET 5", "LET without variable"},
    {"PRINT POPF(~E)", "Empty list"},
    {"~L=[1,2,3]:APPEND ~L,4:PREPEND ~L,0:PRINT ~L(0);~L(4);POPB(~L);POPF(~L)", "0440"},
    {"~M$=[\"a\",\"b\"]:PRINT POPB$(~M$);~M$(0)", "ba"},
    {"PRINT POPF(~M$)", "Type mismatch"},
    {"PRINT ~L(9)", "Subscript out of range"},
    {"PRINT ~L(1,2)", "Syntax error (invalid list index)"},
    {"APPEND X,1", "Syntax error (expected list reference)"},
    {"DIM X", "Syntax error (not an array variable)"},
    {"DIM N(-2)", "Illegal value (min -1)"},
    {"DIM E(-1):PRINT E(0)", "Subscript out of range"},
    {"DIM H(100000,100000)", "Out of memory"},
    {"DIM H(1E10)", "Illegal value (min -1)"},
    // Sizes whose count of elements would overflow 32 bits are too big as
    // well, and leave no unusable array behind.
    {"DIM H(2147483647)", "Out of memory"},
    {"PRINT H(0)", "Undefined array"},
    {"DIM H(2147483646)", "Out of memory"},
    {"DIM H(0,2147483647)", "Out of memory"},
    {"DIM H$(2147483647)", "Out of memory"},
    {"DIM H(16777215):PRINT H(16777215)", "0"},
    {"DIM H(16777216)", "Out of memory"},
  };
  for (auto &c : cases) EXPECT_EQ(first(s, c.line), c.printed) << c.line;
}

TEST(Variables, RedimensionClears) {
  Session s;
  // The bar makes an empty element visible: a value that survived the second DIM would print "x|".
  EXPECT_EQ(first(s, "DIM A$(1):A$(1)=\"x\":DIM A$(1):PRINT A$(1);\"|\""), "|");
}

TEST(Variables, NamesAreNotAliased) {
  // Programs with hundreds of names keep every variable and label apart.
  Session s;
  std::string prog;
  for (int i = 0; i < 300; i++) prog += std::to_string(10 + i) + " V" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  for (int i = 0; i < 300; i++) prog += std::to_string(400 + i) + " &L" + std::to_string(i) + " X=" + std::to_string(i) + ":END\n";
  prog += "399 GOTO 800\n800 GOTO &L261\n";
  s.typeAll(prog);
  EXPECT_EQ(s.run("RUN"), "OK\n");
  EXPECT_EQ(first(s, "PRINT V0;V256;X"), "0256261");
}

TEST(Variables, ClearKeepsProgramNames) {
  Session s;
  s.type("10 A=1");
  s.run("A=5:B=7");
  ASSERT_EQ(s.b->nvar_names.count, 2u);
  s.run("CLEAR");
  EXPECT_EQ(s.b->nvar_names.count, 1u);
  EXPECT_EQ(first(s, "PRINT A"), "0");
}

}  // namespace
