// User files by number: OPEN, CLOSE, SEEK, EOF, LOF, LOC, INPUT$, DIR$ and
// CMD, typed as direct lines in a scratch directory.
#include "scratch_dir.h"
#include "session.h"
#include "system/sdfiles.h"
#include "system/user_files.h"

namespace {

class UserFiles : public FilesFixture {};

TEST_F(UserFiles, ErrorsAndDetails) {
  struct { const char *lines, *out; } cases[] = {
    {"OPEN \"missing.txt\" AS 3", "File open error\nOK\n"},
    {"OPEN \"data.txt\" FOR PRINT AS 1", "Syntax error (expected file mode)\nOK\n"},
    {"OPEN \"data.txt\" 1", "Syntax error (expected \"AS\")\nOK\n"},
    {"OPEN \"data.txt\" FOR INPUT 1", "Syntax error (expected \"AS\")\nOK\n"},
    {"OPEN \"data.txt\" AS 256", "Illegal value (from 0 to 255)\nOK\n"},
    {"OPEN \"data.txt\" AS #-1", "Illegal value (from 0 to 255)\nOK\n"},
    {"OPEN \"nowhere\" FOR DIRECTORY AS 1", "File open error\nOK\n"},
    {"CLOSE 5", "File not open\nOK\n"},
    {"CLOSE #300", "Illegal value (from 0 to 255)\nOK\n"},
    {"SEEK 4, 0", "File not open\nOK\n"},
    {"SEEK 4 0", "Syntax error (expected \",\")\nOK\n"},
    {"OPEN \"data.txt\" AS 1: SEEK #1, 13", "Illegal value (from 0 to 12)\nOK\n"},
    {"OPEN \"data.txt\" AS 1: SEEK #1, -1", "Illegal value (from 0 to 12)\nOK\n"},
    {"PRINT EOF(256)", "\nIllegal value (from 0 to 255)\nOK\n"},
    {"PRINT LOF(-1)", "\nIllegal value (from 0 to 255)\nOK\n"},
    {"PRINT LOC 1", "\n'(' or ')' expected\nOK\n"},
    {"PRINT EOF(7); LOF(7); LOC(7)", "-100\nOK\n"},
    {"PRINT INPUT$(3, 9)", "\nFile not open\nOK\n"},
    {"PRINT INPUT$(3, #9", "\n'(' or ')' expected\nOK\n"},
    {"PRINT INPUT$ 3, 9", "\n'(' or ')' expected\nOK\n"},
    {"PRINT INPUT$(-1, 9)", "\nIllegal value (min 0)\nOK\n"},
    {"OPEN \"data.txt\" AS 1: PRINT DIR$(1)", "\nNot a directory\nOK\n"},
    {"PRINT DIR$(2)", "\nFile not open\nOK\n"},
    {"PRINT DIR$(256)", "\nIllegal value (from 0 to 255)\nOK\n"},
    {"CMD PRINT", "Syntax error (expected INPUT, OUTPUT or OFF)\nOK\n"},
    {"CMD OUTPUT 7", "File not open\nOK\n"},
    {"CMD INPUT 256", "Illegal value (from -1 to 255)\nOK\n"},
    {"PRINT CMD(2)", "\nIllegal value (from 0 to 1)\nOK\n"},
    {"PRINT CMD 0", "\n'(' or ')' expected\nOK\n"},
  };
  for (auto &c : cases) {
    Session s;
    EXPECT_EQ(s.run(c.lines), c.out) << c.lines;
    for (int i = 0; i < MAX_USER_FILES; i++) user_file_close(i);
    redirect_input_file = redirect_output_file = -1;
  }
  // Nothing that failed touched the files.
  EXPECT_EQ(read("data.txt"), "line1\nline2\n");
  EXPECT_FALSE(exists("missing.txt"));
}

TEST_F(UserFiles, FailedOpenLeavesTheSlotFreeAndEndsItsRedirection) {
  Session s;
  s.run("OPEN \"out.txt\" FOR OUTPUT AS 3: CMD OUTPUT 3: CMD INPUT 3");
  EXPECT_EQ(redirect_output_file, 3);
  EXPECT_EQ(redirect_input_file, 3);
  s.run("OPEN \"missing.txt\" AS 3");
  EXPECT_EQ(redirect_output_file, -1);
  EXPECT_EQ(redirect_input_file, -1);
  EXPECT_EQ(user_files[3].f, nullptr);
  EXPECT_EQ(user_files[3].d, nullptr);
  // Only the report of the line before reached the file: the failed OPEN
  // ended the redirection before its own report.
  EXPECT_EQ(read("out.txt"), "OK\n");
}

TEST_F(UserFiles, CmdOutputToAFreeSlotEndsTheRedirection) {
  Session s;
  s.run("OPEN \"out.txt\" FOR OUTPUT AS 1: CMD OUTPUT 1");
  EXPECT_EQ(s.run("CMD OUTPUT 7\nPRINT \"back\""), "File not open\nOK\nback\nOK\n");
  EXPECT_EQ(redirect_output_file, -1);
}

TEST_F(UserFiles, ClosingTheSlotOfPrintHashLeavesNoWorkingFile) {
  Session s;
  s.run("OPEN \"out.txt\" FOR OUTPUT AS 1: PRINT #1, \"x\"");
  EXPECT_EQ(bfs.tfile, user_files[1].f);
  s.run("CLOSE 1");
  EXPECT_EQ(bfs.tfile, nullptr);
  EXPECT_EQ(read("out.txt"), "x\n");
}

TEST_F(UserFiles, DirectoryEntriesWithSizes) {
  Session s;
  s.run("OPEN \"sub\" FOR DIRECTORY AS 4");
  char cwd[PATH_MAX];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  EXPECT_EQ(std::string(user_files[4].path.c_str()), std::string(cwd) + "/sub");
  EXPECT_EQ(s.run("PRINT DIR$(4)"), "x.txt\nOK\n");
  EXPECT_EQ(s.b->ret_num[0], 5);
  EXPECT_EQ(s.b->ret_num[1], 0);
  s.b->ret_num[0] = 77;
  EXPECT_EQ(s.run("PRINT \"[\";DIR$(4);\"]\""), "[]\nOK\n");
  EXPECT_EQ(s.b->ret_num[0], 77);  // unchanged at the end
  // An absolute path is kept as it is; subdirectories are marked.
  s.run(std::string("OPEN \"") + cwd + "\" FOR DIRECTORY AS 5");
  EXPECT_EQ(std::string(user_files[5].path.c_str()), cwd);
  std::string names;
  for (int i = 0; i < 3; i++) {
    std::string name = s.run("PRINT DIR$(5)");
    if (name != "\nOK\n") names += name.substr(0, name.size() - 4) + (s.b->ret_num[1] ? "* " : " ");
  }
  EXPECT_TRUE(names == "data.txt sub* " || names == "sub* data.txt ") << names;
  s.run("CLOSE 4: CLOSE 5");
  EXPECT_EQ(user_files[4].d, nullptr);
  EXPECT_STREQ(user_files[4].path.c_str(), "");
}

// Two streams on one file lose data when one of them writes: the later
// OPEN is refused and what the first one wrote stays.
TEST_F(UserFiles, TwoSlotsOnOneFile) {
  struct { const char *first, *second; bool allowed; } cases[] = {
    {"OUTPUT", "OUTPUT", false},
    {"OUTPUT", "INPUT", false},
    {"APPEND", "APPEND", false},
    {"INPUT", "OUTPUT", false},
    {"INPUT", "APPEND", false},
    {"INPUT", "INPUT", true},
  };
  for (auto &c : cases) {
    write("shared.txt", "old\n");
    Session s;
    std::string first = std::string("OPEN \"shared.txt\" FOR ") + c.first + " AS 1";
    std::string second = std::string("OPEN \"shared.txt\" FOR ") + c.second + " AS 2";
    s.run(first);
    if (std::string(c.first) != "INPUT") s.run("PRINT #1, \"new\"");
    EXPECT_EQ(s.run(second), c.allowed ? "OK\n" : "File open error\nOK\n") << first << second;
    EXPECT_EQ(user_files[2].f != nullptr, c.allowed);
    s.run("CLOSE 1");
    std::string expect = std::string(c.first) == "OUTPUT" ? "new\n"
                         : std::string(c.first) == "APPEND" ? "old\nnew\n" : "old\n";
    EXPECT_EQ(read("shared.txt"), expect) << first << second;
    for (int i = 0; i < MAX_USER_FILES; i++) user_file_close(i);
  }
  // The same slot may open its own file again: the old stream is closed
  // first.
  Session s;
  s.run("OPEN \"shared.txt\" FOR OUTPUT AS 1: PRINT #1, \"a\"");
  EXPECT_EQ(s.run("OPEN \"shared.txt\" FOR APPEND AS 1: PRINT #1, \"b\": CLOSE 1"), "OK\n");
  EXPECT_EQ(read("shared.txt"), "a\nb\n");
}

TEST_F(UserFiles, EofAndPositions) {
  Session s;
  s.run("OPEN \"data.txt\" AS 1");
  EXPECT_EQ(s.run("PRINT EOF(1);LOC(1);LOF(1)"), "0012\nOK\n");
  EXPECT_EQ(s.run("PRINT INPUT$(12, 1);EOF(1);LOC(1)"), "line1\nline2\n-112\nOK\n");
  // At the end nothing more comes, however often it is asked.
  EXPECT_EQ(s.run("PRINT \"[\";INPUT$(4, 1);\"]\";EOF(1);EOF(1)"), "[]-1-1\nOK\n");
  // The file grows: EOF sees the new bytes.
  FILE *f = fopen("data.txt", "a");
  fputs("3", f);
  fclose(f);
  EXPECT_EQ(s.run("PRINT EOF(1);INPUT$(4, 1);EOF(1)"), "03-1\nOK\n");
  // A file that is only written is at its end unless SEEK went back.
  s.run("OPEN \"w.txt\" FOR OUTPUT AS 2: PRINT #2, \"abcd\";");
  EXPECT_EQ(s.run("PRINT EOF(2);LOC(2);LOF(2)"), "-144\nOK\n");
  EXPECT_EQ(s.run("SEEK 2, 1: PRINT EOF(2);LOC(2)"), "01\nOK\n");
  // A directory slot has nothing to read either.
  s.run("OPEN \"sub\" FOR DIRECTORY AS 3");
  EXPECT_EQ(s.run("PRINT EOF(3);LOF(3);LOC(3)"), "-100\nOK\n");
}

TEST_F(UserFiles, InputStringReadsBytesAsTheyAre) {
  write("bin.dat", std::string("\x00\xff\r\n" "ab", 6));
  Session s;
  s.run("OPEN \"bin.dat\" AS 1");
  s.run("A$ = INPUT$(100, #1)");
  EXPECT_EQ(std::string(s.b->svar.var[0]->c_str(), s.b->svar.var[0]->length()),
            std::string("\x00\xff\r\n" "ab", 6));
}

}  // namespace
