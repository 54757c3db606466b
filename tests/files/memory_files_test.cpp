// BSAVE and BLOAD between process memory and files.  Addresses are typed
// as numbers, as a program would give them.
#include <cstdint>
#include <sys/mman.h>
#include "scratch_dir.h"
#include "session.h"

namespace {

class MemoryFiles : public ScratchDir {};

std::string addr(const void *p) { return std::to_string((uintptr_t)p); }

TEST_F(MemoryFiles, SaveWritesExactlyTheBytes) {
  alignas(4) unsigned char mem[12] = {1, 0, 2, 0, 0, 3, 0xff, 9, 9, 9, 9, 9};
  Session s;
  // Six bytes from an address that is a multiple of 4: single bytes.
  EXPECT_EQ(s.run("BSAVE \"six.bin\", " + addr(mem) + ", 6"), "OK\n");
  EXPECT_EQ(read("six.bin"), std::string("\x01\x00\x02\x00\x00\x03", 6));
  EXPECT_EQ(s.run("BSAVE \"eight.bin\", " + addr(mem) + ", 8"), "OK\n");
  EXPECT_EQ(read("eight.bin"), std::string("\x01\x00\x02\x00\x00\x03\xff\x09", 8));
  EXPECT_EQ(s.run("BSAVE \"odd.bin\", " + addr(mem + 1) + ", 3"), "OK\n");
  EXPECT_EQ(read("odd.bin"), std::string("\x00\x02\x00", 3));
  EXPECT_EQ(s.run("BSAVE \"none.bin\", " + addr(mem) + ", 0"), "OK\n");
  EXPECT_EQ(read("none.bin"), "");
}

TEST_F(MemoryFiles, LoadStoresNoMoreThanAsked) {
  write("ten.bin", "0123456789");
  write("six.bin", "abcdef");
  alignas(4) char mem[16];
  memset(mem, '.', sizeof mem);
  Session s;
  // A file larger than the target: only len bytes arrive.
  EXPECT_EQ(s.run("BLOAD \"ten.bin\" TO " + addr(mem + 2) + ", 3"), "OK\n");
  EXPECT_EQ(std::string(mem, 16), "..012...........");
  // Without len the whole file.
  memset(mem, '.', sizeof mem);
  EXPECT_EQ(s.run("BLOAD \"ten.bin\" TO " + addr(mem + 1)), "OK\n");
  EXPECT_EQ(std::string(mem, 16), ".0123456789.....");
  memset(mem, '.', sizeof mem);
  EXPECT_EQ(s.run("BLOAD \"ten.bin\" TO " + addr(mem) + ", -1"), "OK\n");
  EXPECT_EQ(std::string(mem, 16), "0123456789......");
  // Reading past the end: the bytes before it are stored, then error 30.
  memset(mem, '.', sizeof mem);
  EXPECT_EQ(s.run("BLOAD \"six.bin\" TO " + addr(mem) + ", 10"), "File read error\nOK\n");
  EXPECT_EQ(std::string(mem, 16), "abcdef..........");
  // As words: the word that the file ends inside stays as it was.
  memset(mem, '.', sizeof mem);
  EXPECT_EQ(s.run("BLOAD \"six.bin\" TO " + addr(mem) + ", 8"), "File read error\nOK\n");
  EXPECT_EQ(std::string(mem, 16), "abcd............");
  // A negative length other than -1 moves nothing.
  memset(mem, '.', sizeof mem);
  EXPECT_EQ(s.run("BLOAD \"six.bin\" TO " + addr(mem) + ", -2"), "OK\n");
  EXPECT_EQ(std::string(mem, 16), "................");
}

TEST_F(MemoryFiles, ErrorsAndDetails) {
  write("six.bin", "abcdef");
  write("keep.bin", "keep");
  struct { std::string line, out; } cases[] = {
    {"BSAVE \"x.bin\", 0, 4", "Out of range value\nOK\n"},
    {"BSAVE \"x.bin\", 18446744073709547520, 4096", "Out of range value\nOK\n"},
    {"BSAVE \"x.bin\" 4096, 4", "Syntax error (expected \",\")\nOK\n"},
    {"BSAVE \"x.bin\", 4096 4", "Syntax error (expected \",\")\nOK\n"},
    {"BSAVE \"nodir/x.bin\", 4096, 4", "File open error\nOK\n"},
    {"BLOAD \"nowhere\" TO 4096", "File open error\nOK\n"},
    {"BLOAD \"six.bin\" TO 0", "Out of range value\nOK\n"},
    {"BLOAD \"six.bin\", 4096", "Syntax error (expected \"TO\")\nOK\n"},
  };
  for (auto &c : cases) {
    Session s;
    EXPECT_EQ(s.run(c.line), c.out) << c.line;
  }
  EXPECT_FALSE(exists("x.bin"));
}

// Memory that is not there, or not writable, is an error instead of the
// end of the process; the target file keeps what it had before the fault.
TEST_F(MemoryFiles, UnmappedAndReadOnlyMemory) {
  long page = sysconf(_SC_PAGESIZE);
  void *p = mmap(nullptr, page * 2, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(p, MAP_FAILED);
  char *ro = (char *)p;
  munmap(ro + page, page);  // the second page is gone
  write("six.bin", "abcdef");
  Session s;
  EXPECT_EQ(s.run("BLOAD \"six.bin\" TO " + addr(ro)), "Out of range value\nOK\n");
  EXPECT_EQ(ro[0], 0);
  EXPECT_EQ(s.run("BSAVE \"gone.bin\", " + addr(ro + page) + ", 16"), "Out of range value\nOK\n");
  EXPECT_FALSE(exists("gone.bin"));
  // A transfer that fails half way keeps the file that was there.
  write("part.bin", "old");
  EXPECT_EQ(s.run("BSAVE \"part.bin\", " + addr(ro + page - 4) + ", 16"), "Out of range value\nOK\n");
  EXPECT_EQ(read("part.bin"), "old");
  munmap(ro, page);
}

}  // namespace
