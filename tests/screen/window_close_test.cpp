#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "sdl/host.h"
#include "system/user_files.h"

namespace {

// Closing the window ends the process at once; what a program wrote to its
// files must not stay behind in their buffers.
TEST(WindowClose, UserFilesAreClosedWithTheirData) {
  char path[] = "/tmp/qv_user_file_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  FILE *f = fopen(path, "w");
  ASSERT_NE(f, nullptr);
  static char buffer[4096];
  setvbuf(f, buffer, _IOFBF, sizeof buffer);
  fputs("written before the window closed\n", f);
  user_files[7].f = f;
  platform_close_user_files();
  EXPECT_EQ(user_files[7].f, nullptr);
  FILE *r = fopen(path, "r");
  char line[64] = {};
  ASSERT_NE(fgets(line, sizeof line, r), nullptr);
  fclose(r);
  unlink(path);
  EXPECT_STREQ(line, "written before the window closed\n");
}

}  // namespace
