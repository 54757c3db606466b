// PEEK, POKE and their kin on memory of the test's own, and on addresses
// the process cannot read or write: those give Data Abort, and the process
// lives on.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include "session.h"
#include "system/process_memory.h"

namespace {

// The alignment makes the offsets in the tests mean what they say: A + 8 and A + 16 are aligned
// for words and double words, A + 1 and A + 2 are not, wherever the array ends up in memory.
alignas(16) unsigned char scratch[64];

// Gives an address as the decimal number that a BASIC line can hold. The offset is added after the
// cast to an integer, so it counts bytes whatever p points to.
std::string addr(const void *p, long offset = 0) {
  return std::to_string((unsigned long long)(uintptr_t)p + offset);
}

// A page that may be read but not written, and one that may not be touched.
struct Pages {
  // Members are initialised in the order of their declaration, so size must stay above the two
  // mappings that use it.
  long size = sysconf(_SC_PAGESIZE);
  // Mapped writable at first, because the constructor still has to store a byte in it.
  unsigned char *ro = (unsigned char *)mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  unsigned char *none = (unsigned char *)mmap(nullptr, size, PROT_NONE,
                                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  Pages() {
    ro[0] = 0x5A;
    // The protection comes after the write; the other way round, storing 0x5A would fault in the
    // test itself.
    mprotect(ro, size, PROT_READ);
  }
  ~Pages() {
    munmap(ro, size);
    munmap(none, size);
  }
};

TEST(ProcessMemory, ReadAndWriteOwnBytes) {
  unsigned char src[4] = {1, 2, 3, 4}, dst[4] = {0};
  EXPECT_TRUE(mem_write((uintptr_t)dst, src, 4));
  EXPECT_EQ(memcmp(src, dst, 4), 0);
  unsigned char back[4];
  EXPECT_TRUE(mem_read((uintptr_t)dst, back, 4));
  EXPECT_EQ(memcmp(back, src, 4), 0);
}

// Each refusal comes back as false instead of a signal that would end the test program.
TEST(ProcessMemory, RefusesWhatCannotBeTouched) {
  Pages p;
  unsigned char b = 0;
  EXPECT_TRUE(mem_read((uintptr_t)p.ro, &b, 1));
  EXPECT_EQ(b, 0x5A);
  EXPECT_FALSE(mem_write((uintptr_t)p.ro, &b, 1));
  EXPECT_FALSE(mem_read((uintptr_t)p.none, &b, 1));
  EXPECT_FALSE(mem_write((uintptr_t)p.none, &b, 1));
  EXPECT_FALSE(mem_read(8, &b, 1));
  // The start is 2 below the top of the address space, so start plus 4 comes out as 2. A check
  // that only compares the end with a limit would let this range through.
  EXPECT_FALSE(mem_read(~0ull - 1, &b, 4));  // wraps past the top
  // A range that runs from a readable page into an unreadable one.
  unsigned char *two = (unsigned char *)mmap(nullptr, 2 * p.size, PROT_READ | PROT_WRITE,
                                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  mprotect(two + p.size, p.size, PROT_NONE);
  unsigned char buf[16];
  // The 16 bytes start 8 before the page boundary: the first half is readable, the second is not,
  // and the read as a whole must fail.
  EXPECT_FALSE(mem_read((uintptr_t)two + p.size - 8, buf, 16));
  munmap(two, 2 * p.size);
}

// The function's own address serves as a sure example of code; the array is data and 0 is mapped
// to nothing.
TEST(ProcessMemory, ExecutableOnlyInsideCode) {
  EXPECT_TRUE(mem_executable((uintptr_t)&mem_executable));
  EXPECT_FALSE(mem_executable((uintptr_t)scratch));
  EXPECT_FALSE(mem_executable(0));
}

TEST(MemoryStatements, PokeAndPeekEveryWidth) {
  memset(scratch, 0, sizeof scratch);
  Session s;
  std::string a = addr(scratch);
  // Values are cut to the width of the cell: 300 - 256 leaves 44, and -1 becomes 255. Semicolons
  // print without gaps, so 1, 44 and 255 read back as "144255".
  EXPECT_EQ(s.run("A = " + a + ": POKE A, 1, 2, 300, -1"), "OK\n");
  EXPECT_EQ(scratch[0], 1);
  EXPECT_EQ(scratch[1], 2);
  EXPECT_EQ(scratch[2], 44);
  EXPECT_EQ(scratch[3], 255);
  EXPECT_EQ(s.run("PRINT PEEK(A); PEEK(A + 2); PEEK(A + 3)"), "144255\nOK\n");
  // Each further value goes one cell higher, here 2 bytes: 65535 fits at A + 8, and 65537 keeps
  // only its low 16 bits, 1, at A + 10.
  EXPECT_EQ(s.run("POKEW A + 8, 65535, 65537: PRINT PEEKW(A + 8), PEEKW(A + 10)"),
            "65535   1\nOK\n");
  // PEEKD reads without a sign, so -1 comes back as 4294967295, which PRINT shows rounded in
  // exponent form.
  EXPECT_EQ(s.run("POKED A + 16, -1, 305419896: PRINT PEEKD(A + 16), PEEKD(A + 20)"),
            "4.2949673e+09   305419896\nOK\n");
  uint32_t d;
  // Looks at the memory directly, so that POKED and PEEKD cannot hide a shared mistake about where
  // the second value goes.
  memcpy(&d, scratch + 20, 4);
  EXPECT_EQ(d, 305419896u);
}

TEST(MemoryStatements, StringsInAndOut) {
  // The filler shows where a write ends: A + 4 and the bytes after it must still read "zzz" once
  // "abc" and the zero byte are stored.
  memset(scratch, 'z', sizeof scratch);
  Session s;
  std::string a = addr(scratch);
  // A length of 0 makes PEEK$ read up to the first zero byte, which POKE puts at A + 3.
  EXPECT_EQ(s.run("A = " + a + ": POKE$ A, \"abc\": POKE A + 3, 0: PRINT PEEK$(A, 0)"),
            "abc\nOK\n");
  EXPECT_EQ(s.run("PRINT PEEK$(A, 2); \"|\"; PEEK$(A + 4, 3)"), "ab|zzz\nOK\n");
  // Zero bytes count when a length is given.
  s.run("B$ = PEEK$(A, 5)");
  ASSERT_EQ(s.b->svar.count, 1u);
  EXPECT_EQ(s.b->svar.var[0]->length(), 5u);
  EXPECT_EQ(memcmp(s.b->svar.var[0]->c_str(), "abc\0z", 5), 0);
}

struct Case {
  const char *line;
  const char *screen;
};

class MemoryErrors : public ::testing::TestWithParam<Case> {};

// The address is known only at run time, so A is set in a run of its own and the table lines refer
// to it; variables last from one prompt line to the next. Afterwards all 64 bytes must still be
// zero.
TEST_P(MemoryErrors, AreReportedAndNothingIsWritten) {
  memset(scratch, 0, sizeof scratch);
  Session s;
  s.run("A = " + addr(scratch));
  EXPECT_EQ(s.run(GetParam().line), GetParam().screen) << GetParam().line;
  for (unsigned char c : scratch) ASSERT_EQ(c, 0) << GetParam().line;
}

// Address 0 is turned down as out of range by the PEEK and POKE families, while low addresses such
// as 8 pass that check and fail on access with Data Abort. SYS reports Data Abort for 0 as well,
// and also for A, which is readable but holds no code.
const Case memory_errors[] = {
  {"PRINT PEEK(0)", "\nOut of range value\nOK\n"},
  {"PRINT PEEK 5", "\n'(' or ')' expected\nOK\n"},
  {"PRINT PEEKW(A + 1)", "\nOut of range value (misaligned address)\nOK\n"},
  {"PRINT PEEKD(A + 2)", "\nOut of range value (misaligned address)\nOK\n"},
  {"PRINT PEEKD(0)", "\nOut of range value\nOK\n"},
  {"PRINT PEEK$(A + 1, 2)", "\nIllegal value (misaligned address)\nOK\n"},
  {"PRINT PEEK$(A, -1)", "\nOut of range value\nOK\n"},
  {"PRINT PEEK$(0, 1)", "\nOut of range value\nOK\n"},
  {"PRINT PEEK$(A; 1)", "\nSyntax error (expected \",\")\nOK\n"},
  {"POKE 0, 1", "Out of range value\nOK\n"},
  {"POKE A 1", "Syntax error (expected \",\")\nOK\n"},
  {"POKEW A + 1, 1", "Out of range value (misaligned address)\nOK\n"},
  {"POKED A + 2, 1", "Out of range value (misaligned address)\nOK\n"},
  {"POKE$ 0, \"x\"", "Out of range value\nOK\n"},
  {"POKE$ A, 5", "Type mismatch\nOK\n"},
  // Addresses the process does not own.
  {"PRINT PEEK(8)", "\nData Abort\nOK\n"},
  {"PRINT PEEKD(4096)", "\nData Abort\nOK\n"},
  {"PRINT PEEK$(16, 0)", "\nData Abort\nOK\n"},
  {"PRINT PEEK(-1)", "\nData Abort\nOK\n"},
  {"POKE 8, 1", "Data Abort\nOK\n"},
  {"POKE$ 16, \"abc\"", "Data Abort\nOK\n"},
  {"SYS 8", "Data Abort\nOK\n"},
  {"SYS A", "Data Abort\nOK\n"},
  {"SYS 0", "Data Abort\nOK\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, MemoryErrors, ::testing::ValuesIn(memory_errors));

TEST(MemoryStatements, ProtectedPagesGiveDataAbort) {
  Pages p;
  Session s;
  // 90 is the 0x5A stored by Pages.
  EXPECT_EQ(s.run("PRINT PEEK(" + addr(p.ro) + ")"), "90\nOK\n");
  EXPECT_EQ(s.run("POKE " + addr(p.ro) + ", 1"), "Data Abort\nOK\n");
  EXPECT_EQ(p.ro[0], 0x5A);
  EXPECT_EQ(s.run("PRINT PEEK(" + addr(p.none) + ")"), "\nData Abort\nOK\n");
  EXPECT_EQ(s.run("POKED " + addr(p.none) + ", 1"), "Data Abort\nOK\n");
  // A string that runs to the end of a readable page without a zero byte.
  std::string last = addr(p.ro, p.size - 2);
  // The page is opened, filled and closed again, because the string has to be placed after Pages
  // has already protected it.
  mprotect(p.ro, p.size, PROT_READ | PROT_WRITE);
  p.ro[p.size - 2] = 'x';
  p.ro[p.size - 1] = 'y';
  mprotect(p.ro, p.size, PROT_READ);
  // The two characters are the last two bytes of the page, so a read that goes on to look for a
  // zero byte would leave it.
  EXPECT_EQ(s.run("PRINT PEEK$(" + last + ", 2)"), "xy\nOK\n");
}

// Multi-value POKE stores each value before reading the next, and stops at
// the first fault.
TEST(MemoryStatements, PokeStopsAtTheFirstBadValue) {
  memset(scratch, 0, sizeof scratch);
  Session s;
  s.run("A = " + addr(scratch));
  // X$ is a string where a number is needed, so the third value fails after 7 and 8 are already in
  // memory.
  EXPECT_EQ(s.run("POKE A, 7, 8, X$"), "Type mismatch\nOK\n");
  EXPECT_EQ(scratch[0], 7);
  EXPECT_EQ(scratch[1], 8);
  EXPECT_EQ(scratch[2], 0);
}

TEST(MemoryStatements, SysCallsNativeCode) {
  // Static, so that the lambda needs no capture and converts to a function pointer; it is set to 0
  // below so that a repeated run of the test counts from the start.
  static int calls;
  calls = 0;
  void (*fn)() = [] { calls++; };
  Session s;
  EXPECT_EQ(s.run("SYS " + addr((void *)fn)), "OK\n");
  EXPECT_EQ(calls, 1);
}

}  // namespace
