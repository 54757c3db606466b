/*
 * Closes the numbered slots of the open-file table and tells whether a path is already open in
 * another slot, comparing device and inode so that two spellings of one file still match.
 */
#include "user_files.h"
#include <fcntl.h>
#include <sys/stat.h>
#include "system/sdfiles.h"

user_file_t user_files[MAX_USER_FILES];
int redirect_input_file = -1;
int redirect_output_file = -1;

bool user_file_close(int n, bool *write_failed) {
  user_file_t &u = user_files[n];
  bool was_open = u.f || u.d;
  if (write_failed) *write_failed = false;
  if (u.f) {
    // PRINT # leaves the working file pointing at the slot's stream; it
    // must not be written through once the stream is gone.
    if (bfs.tfile == u.f) bfs.tfile = nullptr;
    // The error flag has to be read before fclose, which ends the stream; fclose then adds a
    // failure of its own last flush.
    bool failed = ferror(u.f) != 0;
    if (fclose(u.f) != 0) failed = true;
    if (write_failed) *write_failed = failed;
    u.f = nullptr;
  }
  if (u.d) {
    closedir(u.d);
    u.d = nullptr;
  }
  u.path = "";
  if (redirect_input_file == n) redirect_input_file = -1;
  if (redirect_output_file == n) redirect_output_file = -1;
  return was_open;
}

static bool stream_writes(FILE *f) {
  int fl = fcntl(fileno(f), F_GETFL);
  return fl >= 0 && (fl & O_ACCMODE) != O_RDONLY;
}

bool user_file_in_use(const char *path, bool writing, int n) {
  struct stat st;
  // A path that stat cannot find, such as a file yet to be created, conflicts with nothing.
  if (stat(path, &st) != 0) return false;
  for (int i = 0; i < MAX_USER_FILES; i++) {
    FILE *f = user_files[i].f;
    if (i == n || !f) continue;
    struct stat fs;
    if (fstat(fileno(f), &fs) != 0) continue;
    if (fs.st_dev != st.st_dev || fs.st_ino != st.st_ino) continue;
    // Two readers may share a file.
    if (writing || stream_writes(f)) return true;
  }
  return false;
}
