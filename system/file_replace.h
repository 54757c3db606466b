// Whole files written so that a failure cannot cost the old one: the bytes go
// to a new file in the target's folder, which takes the target's name only
// when every write and the close have succeeded.  On any failure the new file
// is removed and the target stays as it was.  Used by every statement that
// writes a whole file (SAVE, SAVE CONFIG, SAVE BG, SAVE IMAGE, BSAVE, COPY,
// UNZIP and the screenshot).
#pragma once
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>

class file_replace {
public:
  file_replace() = default;
  file_replace(const file_replace &) = delete;
  file_replace &operator=(const file_replace &) = delete;
  // A file still open is abandoned: the target keeps its old contents.
  ~file_replace() { close(false); }

  // Starts the file that is to replace path (relative to the working
  // directory).  A symbolic link at path is followed and the file it names is
  // replaced, the link kept; a target that is no regular file (a device such
  // as /dev/full, a pipe) cannot be renamed over and is written in place.
  // 0, or ERR_FILE_OPEN (a folder, a missing or unwritable folder).
  uint8_t open(const char *path);
  // The same for the entry name in the folder dirfd, which is replaced
  // whatever stands there but a folder: nothing is followed, nothing is
  // written in place.
  uint8_t open_at(int dirfd, const char *name);
  FILE *stream() const { return f; }
  // Ends the file.  With keep it replaces the target: 0, or ERR_FILE_WRITE
  // when a write, the close or the rename failed.  Without keep it is removed
  // and the result is 0.
  uint8_t close(bool keep = true);

  // A sink for encoders that hand their output over in pieces (the image
  // writers); context is the file_replace.  Failures show at close.
  static void write_piece(void *context, void *data, int size);

private:
  uint8_t start(int dirfd, const char *path, bool follow_links);

  FILE *f = nullptr;
  int dir = AT_FDCWD;
  std::string target;
  std::string temp;  // empty while writing in place
};
