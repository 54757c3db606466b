// Modules: installing from a ZIP archive, loading by name and by path, the
// module list, and INSTALL, LOADMOD, LOAD MOD, LISTMOD and #REQUIRE.  Each
// test works in a root directory of its own.
#include <gtest/gtest.h>
#include <zip.h>
#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "session.h"
#include "qv_basic.h"
#include "scratch_dir.h"
#include "native/qv_tcc.h"

namespace {

// The scratch directory is the root of the system for the test.
struct Modules : ScratchDir {
  Session s;
  std::string root;

  void SetUp() override {
    // The session starts from the built-in keyword tables; the records of
    // keywords that earlier tests registered go with them.
    custom_commands.clear();
    custom_numfuns.clear();
    custom_strfuns.clear();
    ScratchDir::SetUp();
    root = dir;
    ASSERT_EQ(mkdir((root + "/sys").c_str(), 0755), 0);
    ASSERT_EQ(symlink(QV_SOURCE_ROOT "/sys/include", (root + "/sys/include").c_str()), 0);
    setenv("QUORVEL_ROOT", root.c_str(), 1);
  }
  std::string cwd() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? buf : "";
  }
  // A module source (the keyword module by default) compiled into an object
  // file at path.
  void compile_object(const std::string &path, const char *source = "keywords.c") {
    std::string out = s.run(std::string("TCCMODE 4\nTCC \"" QV_TEST_C_DIR "/") + source +
                            "\"\nTCCLINK \"" + path + "\"");
    ASSERT_EQ(out, "OK\nOK\nOK\n");
    ASSERT_TRUE(exists(path));
    s.screen.cls();
  }
  // An archive of the module's directory: one entry, dir/dir_x86_64.o.
  void make_archive(const std::string &zip_path, const std::string &dir) {
    std::string obj = root + "/" + dir + "_x86_64.o";
    compile_object(obj);
    int zerr = 0;
    zip_t *z = zip_open(zip_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    ASSERT_TRUE(z);
    zip_source_t *src = zip_source_file(z, obj.c_str(), 0, -1);
    ASSERT_TRUE(src);
    ASSERT_GE(zip_file_add(z, (dir + "/" + dir + "_x86_64.o").c_str(), src, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    remove(obj.c_str());
  }
};

TEST_F(Modules, InstallFromAnArchiveThenLoad) {
  make_archive("kw.zip", "kwmod");
  EXPECT_EQ(s.run("INSTALL \"kw.zip\""), "OK\n");
  EXPECT_TRUE(exists(root + "/sys/modules/kwmod/kwmod_x86_64.o"));
  EXPECT_EQ(cwd(), root);
  size_t count = modules.size();
  EXPECT_EQ(s.run("LOADMOD \"kwmod\""), "OK\n");
  ASSERT_EQ(modules.size(), count + 1);
  EXPECT_EQ(s.run("MODGREET \"there\""), "module says there\nOK\n");
  EXPECT_EQ(s.run("PRINT MODTWICE(4); MODPAIR$(\"a\", 7)"), "8a/7\nOK\n");
  std::string list = s.run("LISTMOD");
  EXPECT_EQ(list.substr(0, 7), "system\n");
  EXPECT_NE(list.find("kwmod\nOK\n"), std::string::npos) << list;
  // LOAD MOD is the same statement; a second load links a second unit.
  EXPECT_EQ(s.run("LOAD MOD \"kwmod\""), "OK\n");
  EXPECT_EQ(modules.size(), count + 2);
}

TEST_F(Modules, LoadByPathNamesTheUnitByThePath) {
  mkdir((root + "/elsewhere").c_str(), 0755);
  mkdir((root + "/elsewhere/pathmod").c_str(), 0755);
  compile_object(root + "/elsewhere/pathmod/pathmod_x86_64.o");
  std::string path = root + "/elsewhere/pathmod";
  EXPECT_EQ(s.run("LOADMOD \"" + path + "\""), "OK\n");
  EXPECT_EQ(std::string(modules.back().name.c_str()), path);
  EXPECT_EQ(cwd(), root);
}

TEST_F(Modules, ALoaderProgramRunsInsteadOfTheObject) {
  std::string dir = root + "/sys/modules/both";
  ASSERT_EQ(system(("mkdir -p " + dir).c_str()), 0);
  compile_object(dir + "/both_x86_64.o");
  FILE *f = fopen((dir + "/loader.bas").c_str(), "w");
  ASSERT_TRUE(f);
  fputs("OPEN \"ran.txt\" FOR OUTPUT AS 1\nCLOSE 1\n", f);
  fclose(f);
  size_t count = modules.size();
  EXPECT_EQ(s.run("LOADMOD \"both\""), "OK\n");
  EXPECT_EQ(modules.size(), count);
  EXPECT_TRUE(exists(dir + "/ran.txt"));  // it ran in the module directory
  EXPECT_EQ(cwd(), root);
}

TEST_F(Modules, ExitInTheInitcallEndsOnlyTheInitcall) {
  std::string dir = root + "/sys/modules/initexit";
  ASSERT_EQ(system(("mkdir -p " + dir).c_str()), 0);
  compile_object(dir + "/initexit_x86_64.o", "init_exit.c");
  size_t count = modules.size();
  EXPECT_EQ(s.run("LOADMOD \"initexit\" : PRINT \"after\""), "after\nOK\n");
  EXPECT_EQ(modules.size(), count + 1);
  EXPECT_EQ(cwd(), root);
  EXPECT_EQ(s.run("INITEXIT"), "still here\nOK\n");
}

TEST_F(Modules, Failures) {
  mkdir((root + "/sys/modules").c_str(), 0755);
  mkdir((root + "/sys/modules/empty").c_str(), 0755);
  struct { const char *line; const char *report; } cases[] = {
    {"LOADMOD \"missing\"", "File open error (module not found)"},
    {"LOADMOD \"empty\"", "File open error (module not found)"},
    {"LOADMOD \"/no/such/dir\"", "File open error (module not found)"},
  };
  for (auto &c : cases) {
    std::string out = s.run(c.line);
    EXPECT_NE(out.find(c.report), std::string::npos) << c.line << "\n" << out;
    EXPECT_EQ(cwd(), root) << c.line;
  }
  // An object that cannot be linked: its compiler messages, then the error.
  FILE *f = fopen((root + "/sys/modules/empty/empty_x86_64.o").c_str(), "w");
  fputs("not an object", f);
  fclose(f);
  std::string out = s.run("LOADMOD \"empty\"");
  EXPECT_NE(out.find("Compiler error"), std::string::npos) << out;
  EXPECT_EQ(cwd(), root);
}

TEST_F(Modules, InstallOfAMissingArchiveCreatesNothing) {
  std::string out = s.run("INSTALL \"none.zip\"");
  EXPECT_NE(out.find("File open error"), std::string::npos) << out;
  EXPECT_FALSE(exists(root + "/sys/modules"));
}

TEST_F(Modules, RequireLoadsWhileTheLineIsTokenised) {
  std::string out = s.run("10 #REQUIRE \"missing\"\nLIST");
  EXPECT_NE(out.find("File open error (module not found)"), std::string::npos) << out;
  EXPECT_EQ(s.run("LIST"), "OK\n");  // the line was not stored
  out = s.run("10 #REQUIRE NAME$");
  EXPECT_NE(out.find("Syntax error (expected module name)"), std::string::npos) << out;

  std::string dir = root + "/sys/modules/req";
  ASSERT_EQ(system(("mkdir -p " + dir).c_str()), 0);
  compile_object(dir + "/req_x86_64.o");
  size_t count = modules.size();
  // Later lines of the same program know the module's keywords; a module
  // already linked is not linked again.
  s.type("10 #REQUIRE \"req\"");
  s.type("20 MODGREET \"required\"");
  s.type("30 #REQUIRE \"req\"");
  EXPECT_EQ(modules.size(), count + 1);
  EXPECT_EQ(s.run("RUN"), "module says required\nOK\n");
}

}  // namespace
