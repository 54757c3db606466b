// UNZIP and qv_unzip on archives made here with libzip.
#include <zip.h>
#include "file_size_limit.h"
#include "scratch_dir.h"
#include "session.h"
#include "system/qv_file.h"

namespace {

struct Entry {
  std::string name, data;
  bool symlink;
};

// An archive of the given entries; a name ending in "/" is a directory.
void make_zip(const std::string &path, const std::vector<Entry> &entries) {
  int e = 0;
  zip_t *za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
  ASSERT_NE(za, nullptr);
  for (const Entry &en : entries) {
    if (en.name.back() == '/') {
      ASSERT_GE(zip_dir_add(za, en.name.c_str(), ZIP_FL_ENC_UTF_8), 0);
      continue;
    }
    // The data must outlive zip_close, which reads it and then frees it.
    char *copy = nullptr;
    if (!en.data.empty()) {
      copy = (char *)malloc(en.data.size());
      memcpy(copy, en.data.data(), en.data.size());
    }
    zip_source_t *src = zip_source_buffer(za, copy, en.data.size(), copy != nullptr);
    zip_int64_t i = zip_file_add(za, en.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(i, 0) << en.name;
    if (en.symlink)
      zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
  }
  ASSERT_EQ(zip_close(za), 0);
}

class Unzip : public ScratchDir {};

TEST_F(Unzip, ArchiveWithSubdirectories) {
  std::string big(100000, 'z');
  make_zip("a.zip", {{"docs/", "", false}, {"docs/inner/", "", false},
                     {"docs/readme.txt", "read me\n", false},
                     {"docs/inner/big.bin", big, false}, {"top.txt", "top", false}});
  Session s;
  EXPECT_EQ(s.run("UNZIP \"a.zip\""),
            "docs/\ndocs/inner/\ndocs/readme.txt\ndocs/inner/big.bin\ntop.txt\n"
            "3 files extracted\nOK\n");
  EXPECT_EQ(read("docs/readme.txt"), "read me\n");
  EXPECT_EQ(read("docs/inner/big.bin"), big);
  EXPECT_EQ(read("top.txt"), "top");
  // Again over what is there: directories that exist are no error.
  EXPECT_EQ(s.run("UNZIP \"a.zip\"").substr(0, 6), "docs/\n");
  EXPECT_EQ(err, 0);
  // Quiet from the C interface.
  mkdir("q", 0755);
  ASSERT_EQ(chdir("q"), 0);
  Session q;
  EXPECT_EQ(qv_unzip("../a.zip", 0), 0);
  EXPECT_EQ(q.out(), "");
  EXPECT_EQ(read("top.txt"), "top");
}

// Archives without directory entries still unpack: the folders on the way
// to a file are made as needed.
TEST_F(Unzip, EntryWithoutItsDirectory) {
  make_zip("nodir.zip", {{"first.txt", "1", false}, {"missing/deep/x.txt", "x", false},
                         {"last.txt", "3", false}});
  Session s;
  EXPECT_EQ(s.run("UNZIP \"nodir.zip\""),
            "first.txt\nmissing/deep/x.txt\nlast.txt\n3 files extracted\nOK\n");
  EXPECT_EQ(read("first.txt"), "1");
  EXPECT_EQ(read("missing/deep/x.txt"), "x");
  EXPECT_EQ(read("last.txt"), "3");
}

TEST_F(Unzip, NotAnArchive) {
  write("text.txt", "PK but not really an archive, just text\n");
  write("empty.zip", "");
  Session s;
  EXPECT_EQ(s.run("UNZIP \"text.txt\""), "File format error (not a ZIP file)\nOK\n");
  EXPECT_EQ(s.run("UNZIP \"empty.zip\""), "File format error (not a ZIP file)\nOK\n");
  EXPECT_EQ(s.run("UNZIP \"missing.zip\""), "File open error\nOK\n");
  EXPECT_EQ(qv_unzip("text.txt", 0), -1);
  EXPECT_EQ(err, ERR_FORMAT);
}

// A cut archive or one with damaged data extracts nothing at all.
TEST_F(Unzip, TruncatedAndBrokenArchives) {
  std::string data;
  for (int i = 0; i < 2000; i++) data += "row " + std::to_string(i * 7919 % 1000) + "\n";
  make_zip("good.zip", {{"one.txt", data, false}, {"two.txt", data + "x", false}});
  std::string zip = read("good.zip");
  for (size_t cut : {zip.size() / 2, zip.size() - 10, (size_t)30}) {
    write("cut.zip", zip.substr(0, cut));
    Session s;
    std::string out = s.run("UNZIP \"cut.zip\"");
    EXPECT_EQ(out.substr(0, 18), "File format error ") << cut << out;
    EXPECT_FALSE(exists("one.txt"));
    EXPECT_FALSE(exists("two.txt"));
  }
  // The compressed data of the second entry damaged: its CRC fails.
  size_t at = zip.find("two.txt");
  ASSERT_NE(at, std::string::npos);
  std::string broken = zip;
  broken[at + 7 + 40] ^= 0x55;
  write("broken.zip", broken);
  Session s;
  EXPECT_EQ(s.run("UNZIP \"broken.zip\""), "File format error (broken ZIP file)\nOK\n");
  EXPECT_FALSE(exists("one.txt"));
  EXPECT_FALSE(exists("two.txt"));
}

// Entries that would land outside the working directory, and symbolic
// links, are refused and named; everything else unpacks.
TEST_F(Unzip, UnsafeEntriesAreRefused) {
  mkdir("work", 0755);
  write("outside.txt", "precious");
  make_zip("evil.zip", {{"ok.txt", "fine", false},
                        {"../outside.txt", "overwritten", false},
                        {"sub/", "", false},
                        {"sub/../../outside.txt", "overwritten", false},
                        {"/tmp/qv_absolute_entry.txt", "absolute", false},
                        {"link", "/etc", true},
                        {"link2", "../outside.txt", true},
                        {"..", "", false},
                        {"sub/later.txt", "later", false}});
  ASSERT_EQ(chdir("work"), 0);
  Session s;
  EXPECT_EQ(s.run("UNZIP \"../evil.zip\""),
            "ok.txt\n../outside.txt\nsub/\nsub/../../outside.txt\n/tmp/qv_absolute_entry.txt\n"
            "link\nlink2\n..\nsub/later.txt\n2 files extracted\n"
            "Bad file name (../outside.txt)\nOK\n");
  EXPECT_EQ(read("ok.txt"), "fine");
  EXPECT_EQ(read("sub/later.txt"), "later");
  EXPECT_FALSE(exists("link"));
  EXPECT_FALSE(exists("link2"));
  EXPECT_FALSE(exists("/tmp/qv_absolute_entry.txt"));
  EXPECT_EQ(read("../outside.txt"), "precious");
  EXPECT_EQ(qv_unzip("../evil.zip", 0), -1);
  EXPECT_EQ(err, ERR_BAD_FNAME);
}

// An entry named like the archive itself would overwrite the archive
// while it is read.
TEST_F(Unzip, EntryOverTheArchiveItself) {
  make_zip("self.zip", {{"self.zip", "not an archive", false}, {"b.txt", "b", false}});
  std::string before = read("self.zip");
  Session s;
  EXPECT_EQ(s.run("UNZIP \"self.zip\""),
            "self.zip\nb.txt\n1 files extracted\nBad file name (self.zip)\nOK\n");
  EXPECT_EQ(read("self.zip"), before);
  EXPECT_EQ(read("b.txt"), "b");
}

// Links that already stand in the target folder, made by the user or by an
// earlier archive, are never followed: an entry that would pass through one
// is refused as one with "..".
TEST_F(Unzip, LinksInTheTargetFolderAreNotFollowed) {
  mkdir("elsewhere", 0755);
  write("elsewhere/victim.txt", "precious");
  mkdir("work", 0755);
  mkdir("work/deep", 0755);
  ASSERT_EQ(symlink("../elsewhere", "work/lnk"), 0);
  ASSERT_EQ(symlink("../../elsewhere", "work/deep/lnk2"), 0);
  ASSERT_EQ(symlink("../elsewhere/victim.txt", "work/file.txt"), 0);
  make_zip("links.zip", {{"lnk/pwn.txt", "pwned", false},
                         {"lnk/", "", false},
                         {"file.txt", "pwned", false},
                         {"deep/lnk2/x.txt", "pwned", false},
                         {"deep/lnk2/new/", "", false},
                         {"ok/fine.txt", "fine", false}});
  ASSERT_EQ(chdir("work"), 0);
  Session s;
  EXPECT_EQ(s.run("UNZIP \"../links.zip\""),
            "lnk/pwn.txt\nlnk/\nfile.txt\ndeep/lnk2/x.txt\ndeep/lnk2/new/\nok/fine.txt\n"
            "1 files extracted\nBad file name (lnk/pwn.txt)\nOK\n");
  EXPECT_EQ(read("ok/fine.txt"), "fine");
  EXPECT_EQ(read("../elsewhere/victim.txt"), "precious");
  EXPECT_FALSE(exists("../elsewhere/pwn.txt"));
  EXPECT_FALSE(exists("../elsewhere/x.txt"));
  EXPECT_FALSE(exists("../elsewhere/new"));
  struct stat st;
  for (const char *link : {"lnk", "deep/lnk2", "file.txt"}) {
    ASSERT_EQ(lstat(link, &st), 0) << link;
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
  }
}

// An entry that cannot be written whole keeps the file of its name.
TEST_F(Unzip, AFullDiskKeepsTheOldFile) {
  make_zip("big.zip", {{"keep.txt", std::string(5000, 'n'), false}});
  write("keep.txt", "old");
  std::string out = with_file_size_limit(1024, [] {
    Session s;
    return s.run("UNZIP \"big.zip\"");
  });
  EXPECT_EQ(out, "keep.txt\nI/O error (file could not be extracted)\nOK\n");
  EXPECT_EQ(read("keep.txt"), "old");
  EXPECT_EQ(files_named_like("keep.txt"), 1);
}

}  // namespace
