// Statements that write a whole file (SAVE, SAVE CONFIG, BSAVE, COPY) when
// the disk fills up: the old file survives, the failure is reported and
// nothing is left behind.  Also the writes of OPENed files, the bytes that
// PRINT # writes, and file names with NUL bytes.
#include <cstdint>
#include <dirent.h>
#include <set>
#include "file_size_limit.h"
#include "scratch_dir.h"
#include "session.h"
#include "system/basic_config.h"

namespace {

class WholeFileWrites : public FilesFixture {
protected:
  std::string saved_root;
  bool had_root = false;
  void SetUp() override {
    FilesFixture::SetUp();
    if (const char *r = getenv("QUORVEL_ROOT")) { had_root = true; saved_root = r; }
    // SAVE CONFIG writes config.ini here.
    setenv("QUORVEL_ROOT", dir.c_str(), 1);
  }
  void TearDown() override {
    if (had_root) setenv("QUORVEL_ROOT", saved_root.c_str(), 1); else unsetenv("QUORVEL_ROOT");
    CONFIG.setDefaults();
    FilesFixture::TearDown();
  }
  static std::set<std::string> names(const char *path = ".") {
    std::set<std::string> out;
    DIR *d = opendir(path);
    while (struct dirent *e = d ? readdir(d) : nullptr) out.insert(e->d_name);
    if (d) closedir(d);
    return out;
  }
};

alignas(4) char memory[8192];

std::string memory_address() { return std::to_string((uintptr_t)memory); }

std::string long_program() {
  std::string p;
  for (int i = 1; i <= 200; i++)
    p += std::to_string(i * 10) + " PRINT \"line " + std::to_string(i) + "\"\n";
  return p;
}

// Each statement writes more than the disk has room for.
TEST_F(WholeFileWrites, AFullDiskKeepsTheOldFile) {
  write("big.txt", std::string(5000, 'b'));
  struct { std::string line, target; rlim_t limit; } cases[] = {
    {"SAVE \"keep.bas\"", "keep.bas", 1024},
    {"SAVE \"sub/keep.bas\"", "sub/keep.bas", 1024},
    {"BSAVE \"keep.bin\", " + memory_address() + ", 8192", "keep.bin", 1024},
    {"SAVE CONFIG", "config.ini", 64},
    {"COPY \"big.txt\" TO \"keep.txt\"", "keep.txt", 1024},
  };
  for (auto &c : cases) {
    write(c.target, "the old contents\n");
    std::set<std::string> before = names(), before_sub = names("sub");
    std::string out = with_file_size_limit(c.limit, [&] {
      Session s;
      s.typeAll(long_program());
      return s.run(c.line);
    });
    EXPECT_EQ(out, "File write error\nOK\n") << c.line;
    EXPECT_EQ(read(c.target), "the old contents\n") << c.line;
    EXPECT_EQ(names(), before) << c.line;
    EXPECT_EQ(names("sub"), before_sub) << c.line;
  }
  // With room on the disk the same statements replace the files.
  for (auto &c : cases) {
    Session s;
    s.typeAll(long_program());
    EXPECT_EQ(s.run(c.line), "OK\n") << c.line;
    EXPECT_NE(read(c.target), "the old contents\n") << c.line;
  }
  EXPECT_EQ(read("keep.txt"), std::string(5000, 'b'));
  EXPECT_EQ(read("keep.bin").size(), 8192u);
}

// A device cannot be replaced: it is written in place, and its failures are
// reported all the same.  A symbolic link stays a link.
TEST_F(WholeFileWrites, WritesToAFullDevice) {
  ASSERT_EQ(symlink("/dev/full", "config.ini"), 0);
  std::string lines[] = {
    "SAVE \"/dev/full\"",
    "BSAVE \"/dev/full\", " + memory_address() + ", 16",
    "SAVE CONFIG",
    "COPY \"data.txt\" TO \"/dev/full\"",
  };
  for (auto &line : lines) {
    Session s;
    s.type("10 PRINT 1");
    EXPECT_EQ(s.run(line), "File write error\nOK\n") << line;
  }
  char target[64] = {};
  EXPECT_GT(readlink("config.ini", target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "/dev/full");
}

// A failed write to an OPENed file shows at the PRINT # that meets it or
// at the CLOSE that flushes it.
TEST_F(WholeFileWrites, OpenedFilesReportFailedWrites) {
  Session s;
  EXPECT_EQ(s.run("OPEN \"/dev/full\" FOR OUTPUT AS 1: PRINT #1, \"x\": CLOSE 1"),
            "File write error\nOK\n");
  EXPECT_EQ(user_files[1].f, nullptr);
  s.run("OPEN \"/dev/full\" FOR OUTPUT AS 2: A$ = STRING$(3000, \"a\")");
  EXPECT_EQ(s.run("FOR I = 1 TO 10: PRINT #2, A$: NEXT: PRINT \"not reached\""),
            "File write error\nOK\n");
  // The loop stopped at the PRINT # whose flush failed, long before its end.
  EXPECT_EQ(s.run("PRINT I < 5"), "-1\nOK\n");
  s.run("CLOSE 2");
  EXPECT_EQ(user_files[2].f, nullptr);
  EXPECT_EQ(s.run("OPEN \"out.txt\" FOR OUTPUT AS 3: PRINT #3, \"fine\": CLOSE 3"), "OK\n");
  EXPECT_EQ(read("out.txt"), "fine\n");
}

TEST_F(WholeFileWrites, PrintHashWritesTheStringsBytes) {
  Session s;
  EXPECT_EQ(s.run("OPEN \"b.bin\" FOR OUTPUT AS 1: PRINT #1, \"A\"; CHR$(0); \"B\"; "
                  "CHR$(0) + CHR$(0); : CLOSE 1"),
            "OK\n");
  EXPECT_EQ(read("b.bin"), std::string("A\0B\0\0", 5));
  // Bytes read from a file go back out unchanged, also those that are no
  // UTF-8 text.
  write("raw.bin", std::string("\xff\xfe\x00\x80z", 5));
  EXPECT_EQ(s.run("OPEN \"raw.bin\" AS 1: A$ = INPUT$(5, 1): CLOSE 1: "
                  "OPEN \"copy.bin\" FOR OUTPUT AS 2: PRINT #2, A$;: CLOSE 2"),
            "OK\n");
  EXPECT_EQ(read("copy.bin"), read("raw.bin"));
}

// A name with a NUL byte would reach the host cut short: as another file.
TEST_F(WholeFileWrites, EveryFileNameRefusesNulBytes) {
  write("victim.bas", "10 PRINT \"victim\"\n");
  write("victim.png", "not a picture");
  setenv("EDITOR", "false", 1);
  const char *lines[] = {
    "SAVE N$", "LOAD N$", "MERGE N$", "CHAIN N$", "RUN N$", "EXEC N$", "SAVE IMAGE P$",
    "LOAD IMAGE P$", "IMGINFO P$", "SAVE BG 0 TO N$", "LOAD BG 0, N$", "LOAD FONT N$",
    "LOAD MOD N$", "INSTALL N$", "TCC N$", "SOUND FONT N$", "EDIT N$", "OPEN N$ FOR OUTPUT AS 1",
    "BSAVE N$, 4096, 4", "BLOAD N$ TO 4096", "REMOVE N$", "RENAME N$ TO \"x\"",
    "COPY \"data.txt\" TO N$", "TYPE N$", "FILES N$", "UNZIP N$", "CHDIR N$", "MKDIR N$",
    "RMDIR N$", "PRINT COMPARE(N$, \"data.txt\")", "XYZZY N$",
  };
  for (const char *line : lines) {
    Session s;
    s.type("10 PRINT \"the program\"");
    s.run("N$ = \"victim.bas\" + CHR$(0) + \".bak\": P$ = \"victim.png\" + CHR$(0) + \".bak\"");
    std::string out = s.run(line);
    out.erase(0, out.find_first_not_of('\n'));
    EXPECT_EQ(out, "Bad file name\nOK\n") << line;
  }
  unsetenv("EDITOR");
  EXPECT_EQ(read("victim.bas"), "10 PRINT \"victim\"\n");
  EXPECT_EQ(read("victim.png"), "not a picture");
  EXPECT_FALSE(exists("x"));
}

}  // namespace
