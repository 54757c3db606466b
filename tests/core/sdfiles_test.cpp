/*
 * Checks the file layer below the BASIC commands: reading lines, telling text from binary,
 * matching wildcards, copying, comparing and listing. Most tests call sdfiles directly and check
 * its return codes; the last one needs a Session, because flist and textOut write to the screen.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <sys/stat.h>
#include "session.h"
#include "system/sdfiles.h"

namespace {

void write(const char *path, const std::string &text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

TEST(FileLayer, ReadLineCutsLongLines) {
  write("long.txt", std::string(5000, 'x') + "\nend");
  sdfiles fs;
  ASSERT_EQ(fs.tmpOpen("long.txt", 0), 0);
  // Holds 4096 characters and the terminator. The 5000 characters arrive as 4096 and 904; the
  // result is 10 at a newline, -1 for a last line without one and 0 when nothing is left.
  static char buf[4097];
  EXPECT_EQ(fs.readLine(buf), 'x');
  EXPECT_EQ(strlen(buf), 4096u);
  EXPECT_EQ(fs.readLine(buf), 10);
  EXPECT_EQ(strlen(buf), 904u);
  EXPECT_EQ(fs.readLine(buf), -1);
  EXPECT_STREQ(buf, "end");
  EXPECT_EQ(fs.readLine(buf), 0);
  fs.tmpClose();
}

TEST(FileLayer, IsText) {
  write("one.txt", "x");
  write("bin.txt", std::string("\0\0z", 3));
  write("text.txt", "10 PRINT");
  EXPECT_EQ(sdfiles::IsText("one.txt"), -30);
  EXPECT_EQ(sdfiles::IsText("bin.txt"), 0);
  EXPECT_EQ(sdfiles::IsText("text.txt"), 1);
  EXPECT_EQ(sdfiles::IsText("nothing.txt"), -33);
}

TEST(FileLayer, Wildcards) {
  // A star at the end needs at least one character, while one in the middle may match nothing.
  struct { const char *pattern, *name; bool match; } cases[] = {
    {"*.bas", "x.bas", true}, {"a*", "a", false}, {"a*b", "ab", true},
    {"?", "", false}, {"?", "q", true}, {"a?c", "abc", true}, {"*", "x", true},
  };
  for (auto &c : cases) EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FileLayer, CopyAndCompare) {
  write("a.txt", "abc");
  write("b.txt", "abcd");
  // E3 must rank above the letter a, which holds only if bytes are compared as unsigned.
  write("c.txt", std::string("ab\xE3", 3));
  write("d.txt", "aba");
  write("e1.txt", "");
  write("e2.txt", "");
  EXPECT_EQ(sdfiles::compare("e1.txt", "e2.txt"), 0);
  EXPECT_EQ(sdfiles::compare("a.txt", "b.txt"), -1);
  EXPECT_GT(sdfiles::compare("c.txt", "d.txt"), 0);
  EXPECT_EQ(sdfiles::fcopy("a.txt", "no/such/dir/x"), 33);
  EXPECT_EQ(sdfiles::fcopy("a.txt", "copy.txt"), 0);
  EXPECT_EQ(sdfiles::compare("a.txt", "copy.txt"), 0);
}

TEST(FileLayer, ListingAndTextOut) {
  mkdir("fl", 0755);
  for (const char *n : {"fl/b", "fl/B", "fl/a10", "fl/a2"}) write(n, "12");
  Session s;
  bfs.flist("fl", nullptr);
  // Names sort by byte value: capitals first, and a10 before a2.
  EXPECT_EQ(s.out(), "         2 B\n         2 a10\n         2 a2\n         2 b\n\n4 files, 8 bytes.\n");
  write("five.txt", "0\n1\n2\n3\n4\n");
  s.screen.cls();
  EXPECT_EQ(bfs.textOut("five.txt", 0, 3), 1);
  EXPECT_EQ(bfs.textOut("five.txt", 3, 3), 1);
  EXPECT_EQ(bfs.textOut("five.txt", 6, 3), 0);
  EXPECT_EQ(s.out(), "0\n1\n2\n3\n4\n\n");
}

}  // namespace
