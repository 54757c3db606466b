// A fresh directory for one test: the test runs inside it, and it goes away
// with everything in it afterwards.  Files are real; nothing is mocked.
#pragma once
#include <gtest/gtest.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "system/user_files.h"

class ScratchDir : public testing::Test {
protected:
  std::string old_cwd, dir;

  void SetUp() override {
    char buf[PATH_MAX];
    ASSERT_TRUE(getcwd(buf, sizeof buf));
    old_cwd = buf;
    char tmpl[] = "/tmp/qvfilesXXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir = tmpl;
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void TearDown() override {
    if (chdir(old_cwd.c_str()) != 0) {}
    nftw(dir.c_str(), [](const char *p, const struct stat *, int, struct FTW *) { return remove(p); },
         16, FTW_DEPTH | FTW_PHYS);
  }

  static void write(const std::string &path, const std::string &text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
  }
  static std::string read(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static bool exists(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
  }
};

// A scratch directory with a small text file and a subdirectory holding
// one file; every user file is closed and no redirection is left after the
// test.
class FilesFixture : public ScratchDir {
protected:
  void SetUp() override {
    ScratchDir::SetUp();
    write("data.txt", "line1\nline2\n");
    mkdir("sub", 0755);
    write("sub/x.txt", "12345");
  }
  void TearDown() override {
    for (int i = 0; i < MAX_USER_FILES; i++) user_file_close(i);
    redirect_input_file = redirect_output_file = -1;
    ScratchDir::TearDown();
  }
};
