// Directories and whole files: CHDIR, CWD$, MKDIR, RMDIR, RENAME, REMOVE,
// COPY, COMPARE, FILES, TYPE, and the file group of the C interface.
#include "scratch_dir.h"
#include "session.h"
#include "system/qv_file.h"
#include "system/user_files.h"

namespace {

// Runs BASIC statements through a Session against real files, compares the whole printed text,
// then reads the disk to see what really changed. Names are relative because the fixture has made
// its scratch directory, holding data.txt and sub/x.txt, the current one. A Session does not
// isolate everything: the working directory, CONFIG.language, err and the open user files belong
// to the process. Loops that may change directory therefore go back to dir after each case, and
// the fixture closes files and redirections at the end.
class FileStatements : public FilesFixture {};

TEST_F(FileStatements, ErrorsAndDetails) {
  // The cases share one directory, so each must fail without side effects or the later ones lose
  // their files. MKDIR "sub" fails because sub exists, RMDIR "sub" because it still holds x.txt.
  struct { const char *line, *out; } cases[] = {
    {"CHDIR \"nowhere\"", "File open error\nOK\n"},
    {"CHDIR 5", "Type mismatch\nOK\n"},
    {"MKDIR \"sub\"", "Bad file name\nOK\n"},
    {"MKDIR \"nowhere/deeper\"", "Bad file name\nOK\n"},
    {"RMDIR \"nowhere\"", "Bad file name\nOK\n"},
    {"RMDIR \"sub\"", "Bad file name\nOK\n"},
    {"RENAME \"nowhere\" TO \"x\"", "File write error\nOK\n"},
    {"RENAME \"data.txt\" \"x\"", "Syntax error (expected \"TO\")\nOK\n"},
    {"REMOVE \"nowhere\"", "File write error\nOK\n"},
    {"REMOVE \"sub\"", "File write error\nOK\n"},
    {"COPY \"nowhere\" TO \"x\"", "File write error\nOK\n"},
    {"COPY \"data.txt\" TO \"nodir/x\"", "File write error\nOK\n"},
    {"COPY \"data.txt\", \"x\"", "Syntax error (expected \"TO\")\nOK\n"},
    {"PRINT COMPARE(\"data.txt\", \"nowhere\")", "\nFile open error\nOK\n"},
    {"PRINT COMPARE(\"data.txt\" \"x\")", "\nSyntax error (expected \",\")\nOK\n"},
    {"PRINT COMPARE \"data.txt\", \"x\"", "\n'(' or ')' expected\nOK\n"},
    {"PRINT COMPARE(\"data.txt\", \"x\"", "\n'(' or ')' expected\nOK\n"},
    {"FILES \"nowhere/\"", "\n0 files, 0 bytes.\nFile open error\nOK\n"},
    {"TYPE \"nowhere\"", "File open error\nOK\n"},
    {"UNZIP \"nowhere\"", "File open error\nOK\n"},
    {"UNZIP \"data.txt\"", "File format error (not a ZIP file)\nOK\n"},
  };
  for (auto &c : cases) {
    Session s;
    EXPECT_EQ(s.run(c.line), c.out) << c.line;
  }
  EXPECT_EQ(read("data.txt"), "line1\nline2\n");
  EXPECT_EQ(read("sub/x.txt"), "12345");
  // x would exist if a COPY or RENAME with a wrong separator had acted before its syntax was
  // checked.
  EXPECT_FALSE(exists("x"));
}

// COPY of a file onto itself would empty it before the first byte is read.
TEST_F(FileStatements, CopyOntoItselfKeepsTheFile) {
  Session s;
  // Three spellings of one file: the same name, a link to it, and a path through sub/.. that leads
  // back. Comparing the names alone would miss the last two.
  symlink("data.txt", "alias.txt");
  EXPECT_EQ(s.run("COPY \"data.txt\" TO \"data.txt\""), "File write error\nOK\n");
  EXPECT_EQ(s.run("COPY \"data.txt\" TO \"alias.txt\""), "File write error\nOK\n");
  EXPECT_EQ(s.run("COPY \"data.txt\" TO \"./sub/../data.txt\""), "File write error\nOK\n");
  EXPECT_EQ(read("data.txt"), "line1\nline2\n");
  EXPECT_EQ(s.run("COPY \"data.txt\" TO \"sub/x.txt\""), "OK\n");
  EXPECT_EQ(read("sub/x.txt"), "line1\nline2\n");
}

TEST_F(FileStatements, CompareOrdersByBytes) {
  write("empty1", "");
  write("empty2", "");
  write("abc", "abc");
  write("abcd", "abcd");
  // 0xe3 is negative as a signed char and would sort before "a"; the bytes must compare as
  // unsigned.
  write("high", "ab\xe3");
  write("low", "aba");
  Session s;
  // The results print without separators: 0, -1, 1, 1, -1. A file that is the beginning of another
  // sorts before it.
  EXPECT_EQ(s.run("PRINT COMPARE(\"empty1\", \"empty2\");COMPARE(\"abc\", \"abcd\");"
                  "COMPARE(\"abcd\", \"abc\");COMPARE(\"high\", \"low\");COMPARE(\"low\", \"high\")"),
            "0-111-1\nOK\n");
}

// Paths of 1024 bytes and more are refused before the host sees them.
TEST_F(FileStatements, LongPaths) {
  const char *lines[] = {
    "OPEN A$ FOR OUTPUT AS 1", "OPEN A$ FOR DIRECTORY AS 1", "CHDIR A$", "MKDIR A$",
    "RMDIR A$", "REMOVE A$", "RENAME \"data.txt\" TO A$", "RENAME A$ TO \"data.txt\"",
    "COPY \"data.txt\" TO A$", "COPY A$ TO \"y\"", "PRINT COMPARE(A$, \"data.txt\")",
    "FILES A$", "TYPE A$", "UNZIP A$", "BSAVE A$, 4096, 4", "BLOAD A$ TO 4096",
    "SAVE A$", "LOAD A$",
  };
  for (int len : {1023, 1024, 1500}) {
    for (const char *line : lines) {
      Session s;
      // The assignment creates A$ as the first string variable of a fresh session, so it is
      // var[0], whose value is then set directly.
      s.run("A$ = \"\"");
      *s.b->svar.var[0] = std::string(len, 'a').c_str();
      std::string out = s.run(line);
      if (len >= 1024) {
        EXPECT_NE(out.find("Path too long\n"), std::string::npos) << line << " " << out;
      } else {
        // At 1023 bytes a statement may still fail, since hosts commonly limit a single name to
        // 255 bytes, so only the absence of this message is checked.
        EXPECT_EQ(out.find("Path too long"), std::string::npos) << line << " " << out;
      }
    }
  }
  EXPECT_EQ(read("data.txt"), "line1\nline2\n");
  EXPECT_FALSE(exists("y"));
}

// A name with a NUL byte would reach the host cut short, as another name.
TEST_F(FileStatements, NamesWithNulBytes) {
  Session s;
  s.run("A$ = \"\"");
  *s.b->svar.var[0] = "data.txt";
  // A C string ends at its first NUL, so the NUL and the rest are appended separately. Cut short,
  // the name would be data.txt, and OPEN or REMOVE would destroy that file.
  s.b->svar.var[0]->concat('\0');
  s.b->svar.var[0]->concat("junk");
  EXPECT_EQ(s.run("OPEN A$ FOR OUTPUT AS 1"), "Bad file name\nOK\n");
  EXPECT_EQ(s.run("REMOVE A$"), "Bad file name\nOK\n");
  EXPECT_EQ(read("data.txt"), "line1\nline2\n");
}

// Past 1023 bytes the working directory has no name that fits.
TEST_F(FileStatements, WorkingDirectoryTooLongForItsBuffer) {
  Session s;
  std::string part(60, 'd');
  // Twenty levels of 61 bytes with the slash add 1220 to the path. Each CHDIR still works because
  // it is given only the short relative name.
  for (int i = 0; i < 20; i++) {
    s.run("MKDIR \"" + part + "\"");
    s.run("CHDIR \"" + part + "\"");
  }
  EXPECT_EQ(s.run("PRINT CWD$"), "\nPath too long\nOK\n");
  EXPECT_EQ(s.run("OPEN \".\" FOR DIRECTORY AS 1"), "Path too long\nOK\n");
  // The failed OPEN must leave no directory in the slot.
  EXPECT_EQ(user_files[1].d, nullptr);
  s.run("CHDIR \"" + dir + "\"");
  EXPECT_EQ(s.run("PRINT CWD$"), dir + "\nOK\n");
}

TEST_F(FileStatements, RenameRemoveAndDirectories) {
  Session s;
  EXPECT_EQ(s.run("MKDIR \"new\": RENAME \"data.txt\" TO \"new/d.txt\": CHDIR \"new\""), "OK\n");
  EXPECT_EQ(s.run("PRINT CWD$"), dir + "/new\nOK\n");
  // RMDIR needs an empty directory, hence REMOVE first.
  EXPECT_EQ(s.run("REMOVE \"d.txt\": CHDIR \"..\": RMDIR \"new\""), "OK\n");
  EXPECT_FALSE(exists("new"));
  struct stat st;
  s.run("MKDIR \"perm\"");
  ASSERT_EQ(stat("perm", &st), 0);
  // Write permission for group and others is ignored: 0775 passes, 0700 does not.
  EXPECT_EQ(st.st_mode & 0777 & ~0022, 0755 & ~0022);
}

// FILES takes a last part with "*", "?" or "." as a pattern.
TEST_F(FileStatements, FilesPatterns) {
  write("sub/a.bas", "1");
  write("sub/b.bas", "22");
  write("sub/README", "333");
  write("sub/B", "");
  write("sub/a10", "");
  write("sub/a2", "");
  // Names sort by bytes: capitals first, then a.bas, a10, a2. "sub/README" has no pattern
  // character, so it is opened as a directory and fails. ".." counts as a pattern, so the parent's
  // data.txt is not listed.
  struct { const char *line, *out; } cases[] = {
    {"FILES \"sub/*.bas\"",
     "         1 a.bas\n         2 b.bas\n\n2 files, 3 bytes.\nOK\n"},
    {"FILES \"sub/?.bas\"",
     "         1 a.bas\n         2 b.bas\n\n2 files, 3 bytes.\nOK\n"},
    {"FILES \"sub/a*\"",
     "         1 a.bas\n         0 a10\n         0 a2\n\n3 files, 1 bytes.\nOK\n"},
    {"FILES \"sub/README\"", "\n0 files, 0 bytes.\nFile open error\nOK\n"},
    {"FILES \"sub\"",
     "         0 B\n         3 README\n         1 a.bas\n         0 a10\n         0 a2\n"
     "         2 b.bas\n         5 x.txt\n\n7 files, 11 bytes.\nOK\n"},
    {"CHDIR \"sub\": FILES \"b.bas\"", "         2 b.bas\n\n1 files, 2 bytes.\nOK\n"},
    {"CHDIR \"sub\": FILES \"..\"", "\n0 files, 0 bytes.\nOK\n"},
    {"DIRECTORY \"sub/x*\"", "         5 x.txt\n\n1 files, 5 bytes.\nOK\n"},
  };
  for (auto &c : cases) {
    Session s;
    EXPECT_EQ(s.run(c.line), c.out) << c.line;
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
}

// The footer's counted words take the plural form their count asks for.
TEST_F(FileStatements, FilesFooterAgreesWithItsCounts) {
  mkdir("one", 0755);
  mkdir("two", 0755);
  write("one/a", "x");
  for (const char *n : {"two/a", "two/b"}) write(n, "xy");
  // Folder one gives 1 file of 1 byte, two gives 2 files of 2 bytes each. Russian needs three
  // forms, for 1, 2 and 0.
  struct { int language; const char *line, *footer; } cases[] = {
    {0, "FILES \"one\"", "\n1 files, 1 bytes.\n"},
    {1, "FILES \"one\"", "\n1 Datei, 1 Byte.\n"},
    {1, "FILES \"two\"", "\n2 Dateien, 4 Bytes.\n"},
    {2, "FILES \"two\"", "\n2 fichiers, 4 octets.\n"},
    {4, "FILES \"two\"", "\n2 ファイル、4 バイト。\n"},
    {5, "FILES \"one\"", "\n1 файл, 1 байт.\n"},
    {5, "FILES \"two\"", "\n2 файла, 4 байта.\n"},
    {5, "FILES \"nowhere/\"", "\n0 файлов, 0 байт.\n"},
  };
  for (auto &c : cases) {
    CONFIG.language = (uint8_t)c.language;
    Session s;
    std::string out = s.run(c.line);
    EXPECT_NE(out.find(c.footer), std::string::npos) << c.language << " " << c.line << ": " << out;
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  CONFIG.language = 0;
}

TEST_F(FileStatements, TypeStopsOnAnyOtherKey) {
  std::string text;
  for (int i = 0; i < 30; i++) text += "t" + std::to_string(i) + "\n";
  write("t.txt", text);
  write("keys", "x");
  Session s;
  // Input now comes from the file keys, so its "x" answers the prompt that TYPE shows after 25
  // lines, t0 to t24.
  s.run("OPEN \"keys\" AS 1: CMD INPUT 1");
  std::string out = s.run("TYPE \"t.txt\"");
  EXPECT_NE(out.find("t24\n== More?('Y' or SPACE key) ==\nOK\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("t25"), std::string::npos);
}

TEST_F(FileStatements, CInterfaceFileGroup) {
  // Cleared first because the last check expects err still 0: asking about a missing name is not
  // an error, even where the size comes back as -1.
  err = 0;
  EXPECT_EQ(qv_file_exists("data.txt"), 1);
  EXPECT_EQ(qv_file_exists("sub"), 1);
  EXPECT_EQ(qv_file_exists("nowhere"), 0);
  EXPECT_EQ(qv_is_directory("sub"), 1);
  EXPECT_EQ(qv_is_directory("data.txt"), 0);
  EXPECT_EQ(qv_is_directory("nowhere"), 0);
  EXPECT_EQ(qv_is_file("data.txt"), 1);
  EXPECT_EQ(qv_is_file("sub"), 0);
  EXPECT_EQ(qv_is_file("nowhere"), 0);
  EXPECT_EQ(qv_file_size("sub/x.txt"), 5);
  EXPECT_EQ(qv_file_size("nowhere"), -1);
  EXPECT_EQ(err, 0);
}

}  // namespace
