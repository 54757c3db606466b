// Compiling and linking C code at run time, and calling it from BASIC.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "session.h"
#include "native/qv_tcc.h"
#include "native/vo_libc.h"

namespace {

std::string src(const char *name) { return std::string(QV_TEST_C_DIR) + "/" + name; }

struct Native : testing::Test {
  Session s;
  void SetUp() override { setenv("QUORVEL_ROOT", QV_SOURCE_ROOT, 1); }
  // Compiles and links a source under a name; the screen is cleared after.
  void link(const char *file, const char *name) {
    std::string out = s.run("TCC \"" + src(file) + "\"\nTCCLINK \"" + name + "\"");
    ASSERT_EQ(out, "OK\nOK\n") << file;
    s.screen.cls();
  }
};

TEST_F(Native, ProgramEntryPassesArgumentsAndRestoresItsData) {
  link("hello.c", "hello");
  // Each run starts from the data as they were right after linking, and
  // exit() ends the direct command quietly after the handlers, last first.
  EXPECT_EQ(s.run("|hello : PRINT \"not reached\""),
            "argc=1 [hello] counter=5\nsecond handler\nfirst handler\nOK\n");
  EXPECT_EQ(s.run("|hello \"a\", \"b\""),
            "argc=3 [hello] [a] [b] counter=5\nsecond handler\nfirst handler\nOK\n");
  EXPECT_TRUE(atexit_funcs.empty());
  // A program stops too, with what it had printed before the call.
  s.type("10 PRINT \"before\"");
  s.type("20 |hello");
  s.type("30 PRINT \"after\"");
  EXPECT_EQ(s.run("RUN"), "before\nargc=1 [hello] counter=5\nsecond handler\nfirst handler\nOK\n");
}

TEST_F(Native, ArgumentAndResultKinds) {
  link("calls.c", "calls");
  struct { const char *expr; const char *out; } cases[] = {
    {"PRINT |add(2, 3)", "5"},
    {"PRINT |add(2.9, -1.9)", "1"},           // ints truncate toward zero
    {"PRINT |half!(3)", "1.5"},               // int argument, float result
    {"PRINT |halff!(!3)", "1.5"},             // float argument
    {"PRINT |twice#(#1.25)", "2.5"},          // double both ways
    {"PRINT |varargs(0)", "45055"},            // the variable-argument helper
    {"PRINT |peek_byte(*|where*(0), 0)", "0"},             // a pointer argument
    {"A$ = |greet(\"bob\") : PRINT A$", "hello bob"},
    {"A$ = |echo(\"abc\") : PRINT A$", "abc"},  // copied before its argument is freed
    {"A$ = |greet*(\"x\") : PRINT |string_length(A$)", "7"},
    {"PRINT |stat_missing(0)", "1"},
    {"PRINT |string_length(\"ab\\x00\" + \"cd\")", "2"},  // cut at the NUL byte
    {"PRINT GETSYM(\"printf\") = GETSYM(\"printf\"), GETSYM(\"no_such\")", "-1      0"},
  };
  for (auto &c : cases) EXPECT_EQ(s.run(c.expr), std::string(c.out) + "\nOK\n") << c.expr;
  // A pointer result is the address as an unsigned number.
  EXPECT_EQ(s.run("PRINT |where*(0) = GETSYM(\"buffer\")"), "-1\nOK\n");
}

TEST_F(Native, StatementCallsPassANullPointerAfterTheArguments) {
  link("calls.c", "calls2");
  EXPECT_EQ(s.run("|record : PRINT |seen(0)"), "0\nOK\n");
  EXPECT_EQ(s.run("|record 7 : PRINT |seen(0)"), "1\nOK\n");
  // At the start of a line too, "#" is the sigil of a double argument.
  EXPECT_EQ(s.run("|keep_double #2.5 : PRINT |kept#(0)"), "2.5\nOK\n");
}

TEST_F(Native, CallErrors) {
  link("calls.c", "calls3");
  struct { const char *line; const char *out; } cases[] = {
    {"PRINT |add 1, 2", "\n'(' or ')' expected\n"},
    {"PRINT |add(1, 2", "\n'(' or ')' expected\n"},
    {"PRINT GETSYM \"x\"", "\n'(' or ')' expected\n"},
    {"PRINT |add()", "\nSyntax error (expected numeric expression)\n"},
    {"PRINT |add(1, 2) + |add 1", "\n'(' or ')' expected\n"},
    // The statement form takes no parentheses: they hold one expression.
    {"|record (1, 2)", "'(' or ')' expected\n"},
    // A name that no unit defines fails the line as it is typed.
    {"PRINT |no_such_function(1)", "Undefined symbol (no_such_function)\n"},
  };
  for (auto &c : cases) {
    std::string out = s.run(c.line);
    EXPECT_EQ(out.substr(0, strlen(c.out)), c.out) << c.line << "\n" << out;
  }
}

TEST_F(Native, UnderscoreExitSkipsTheHandlers) {
  link("calls.c", "calls4");
  // _exit forgets the handlers it skips.
  EXPECT_EQ(s.run("|quit_quietly : PRINT \"gone\""), "OK\n");
  EXPECT_TRUE(atexit_funcs.empty());
}

TEST_F(Native, ExitStatusCanCarryAnErrorCode) {
  link("calls.c", "calls7");
  EXPECT_EQ(s.run("|exit_with_error 47 : PRINT \"gone\""), "I/O error\nOK\n");
  EXPECT_EQ(s.run("PRINT 1"), "1\nOK\n");  // the next command runs as usual
}

TEST_F(Native, FilesThroughTheSystemRecords) {
  link("calls.c", "calls5");
  std::string dir = testing::TempDir() + "qv_native_dir";
  mkdir(dir.c_str(), 0755);
  std::string name(255, 'n');
  FILE *small = fopen((dir + "/s").c_str(), "w");
  ASSERT_TRUE(small);
  fputs("12345", small);
  fclose(small);
  FILE *f = fopen((dir + "/" + name).c_str(), "w");
  ASSERT_TRUE(f);
  fclose(f);
  EXPECT_EQ(s.run("PRINT |longest_name(\"" + dir + "\")"), "255\nOK\n");
  EXPECT_EQ(s.run("PRINT |stat_size(\"" + dir + "/s\")"), "5\nOK\n");
  remove((dir + "/" + name).c_str());
  remove((dir + "/s").c_str());
  rmdir(dir.c_str());
}

TEST_F(Native, ListerNamesTheSymbol) {
  link("calls.c", "calls6");
  s.type("10 A = |add(1, 2) : |record");
  EXPECT_EQ(s.run("LIST"), "10 A=|add(1,2):|record\nOK\n");
}

TEST_F(Native, CompilerStatements) {
  // A unit without a name gets "mod" and the module count.
  size_t count = modules.size();
  EXPECT_EQ(s.run("TCC \"" + src("export_use.c") + "\"\nTCC \"" + src("export_a.c") + "\"\nTCCLINK"),
            "OK\nOK\nOK\n");
  EXPECT_EQ(std::string(modules.back().name.c_str()), "mod" + std::to_string(count));

  std::string out = s.run("TCCLINK");
  EXPECT_NE(out.find("Compiler error (nothing to link)"), std::string::npos) << out;
  out = s.run("TCC \"" + src("broken.c") + "\"");
  EXPECT_NE(out.find("error"), out.rfind("Compiler error (translation failed)")) << out;
  EXPECT_NE(out.find("Compiler error (translation failed)"), std::string::npos) << out;
  EXPECT_EQ(current_tcc, nullptr);
  out = s.run("TCC \"/no/such/file.c\"");
  EXPECT_NE(out.find("Compiler error (translation failed)"), std::string::npos) << out;

  for (const char *bad : {"TCCMODE 0", "TCCMODE 5"}) {
    out = s.run(bad);
    EXPECT_NE(out.find("from 1 to 4"), std::string::npos) << out;
    EXPECT_EQ(output_type, 1);
  }
}

TEST_F(Native, ExportedSymbolsOfTheNewestUnitWin) {
  link("export_a.c", "export_a");
  link("export_b.c", "export_b");
  link("export_use.c", "export_use");
  EXPECT_EQ(s.run("PRINT |use_shared(0)"), "20\nOK\n");
}

TEST_F(Native, ObjectFileOutput) {
  std::string obj = testing::TempDir() + "qv_native_out.o";
  remove(obj.c_str());
  EXPECT_EQ(s.run("TCCMODE 4\nTCC \"" + src("export_use.c") + "\"\nTCCLINK \"" + obj + "\""),
            "OK\nOK\nOK\n");
  EXPECT_EQ(output_type, 4);
  FILE *f = fopen(obj.c_str(), "rb");
  ASSERT_TRUE(f);
  char magic[4] = {};
  EXPECT_EQ(fread(magic, 1, 4, f), 4u);
  fclose(f);
  EXPECT_EQ(std::string(magic, 4), "\x7f" "ELF");
  s.run("TCCMODE 1");
  remove(obj.c_str());
}

}  // namespace
