// file_replace, the writer of whole files: the target changes only when the
// new file was written completely.
#include <dirent.h>
#include <fcntl.h>
#include <cstring>
#include "error.h"
#include "file_size_limit.h"
#include "scratch_dir.h"
#include "system/file_replace.h"

namespace {

class FileReplace : public ScratchDir {
protected:
  // The names in a folder, hidden ones included, "." and ".." not.
  static size_t entries(const char *path = ".") {
    size_t n = 0;
    DIR *d = opendir(path);
    while (struct dirent *e = d ? readdir(d) : nullptr)
      n += strcmp(e->d_name, ".") && strcmp(e->d_name, "..");
    if (d) closedir(d);
    return n;
  }
  static uint8_t put(file_replace &w, const std::string &text, bool keep = true) {
    fputs(text.c_str(), w.stream());
    return w.close(keep);
  }
};

TEST_F(FileReplace, ReplacesOnlyACompleteFile) {
  write("t.txt", "old");
  chmod("t.txt", 0640);
  file_replace w;
  ASSERT_EQ(w.open("t.txt"), 0);
  fputs("new", w.stream());
  EXPECT_EQ(read("t.txt"), "old");  // not yet
  EXPECT_EQ(entries(), 2u);         // t.txt and the new file
  EXPECT_EQ(w.close(), 0);
  EXPECT_EQ(read("t.txt"), "new");
  struct stat st;
  ASSERT_EQ(stat("t.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), 1u);
  // Abandoned, by close or by the destructor: the old file stays.
  ASSERT_EQ(w.open("t.txt"), 0);
  EXPECT_EQ(put(w, "dropped", false), 0);
  { file_replace gone; ASSERT_EQ(gone.open("t.txt"), 0); fputs("dropped", gone.stream()); }
  EXPECT_EQ(read("t.txt"), "new");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileReplace, WritesThatFailKeepTheOldFile) {
  write("t.txt", "old");
  std::string out = with_file_size_limit(100, [] {
    file_replace w;
    if (w.open("t.txt")) return std::string("open failed");
    return std::to_string(put(w, std::string(5000, 'x')));
  });
  EXPECT_EQ(out, std::to_string(ERR_FILE_WRITE));
  EXPECT_EQ(read("t.txt"), "old");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileReplace, TargetsThatAreNotPlainFiles) {
  file_replace w;
  mkdir("dir", 0755);
  EXPECT_EQ(w.open("dir"), ERR_FILE_OPEN);
  EXPECT_EQ(w.open("nowhere/t.txt"), ERR_FILE_OPEN);
  EXPECT_EQ(w.stream(), nullptr);
  // A device is written in place, and its failure reported.
  ASSERT_EQ(w.open("/dev/full"), 0);
  EXPECT_EQ(put(w, "x"), ERR_FILE_WRITE);
  ASSERT_EQ(w.open("/dev/null"), 0);
  EXPECT_EQ(put(w, "x"), 0);
  // A link is followed; the file it names is replaced and the link stays.
  write("dir/real.txt", "old");
  ASSERT_EQ(symlink("dir/real.txt", "link.txt"), 0);
  ASSERT_EQ(w.open("link.txt"), 0);
  EXPECT_EQ(put(w, "new"), 0);
  EXPECT_EQ(read("dir/real.txt"), "new");
  struct stat st;
  ASSERT_EQ(lstat("link.txt", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(entries("dir"), 1u);
  // A link to nothing yet makes its file.
  ASSERT_EQ(symlink("dir/later.txt", "dangling.txt"), 0);
  ASSERT_EQ(w.open("dangling.txt"), 0);
  EXPECT_EQ(put(w, "made"), 0);
  EXPECT_EQ(read("dir/later.txt"), "made");
  // A name near the host's limit still leaves room for the new file's name.
  std::string long_name(250, 'n');
  ASSERT_EQ(w.open(long_name.c_str()), 0);
  EXPECT_EQ(put(w, "long"), 0);
  EXPECT_EQ(read(long_name), "long");
}

// In a folder given by descriptor nothing is followed: a link standing at
// the name is replaced, and what it names stays.
TEST_F(FileReplace, EntriesInAFolderReplaceLinks) {
  write("outside.txt", "precious");
  mkdir("dir", 0755);
  ASSERT_EQ(symlink("../outside.txt", "dir/link"), 0);
  int fd = open("dir", O_DIRECTORY | O_RDONLY);
  ASSERT_GE(fd, 0);
  file_replace w;
  ASSERT_EQ(w.open_at(fd, "link"), 0);
  EXPECT_EQ(put(w, "entry"), 0);
  close(fd);
  EXPECT_EQ(read("outside.txt"), "precious");
  struct stat st;
  ASSERT_EQ(lstat("dir/link", &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(read("dir/link"), "entry");
}

}  // namespace
