#include "file_replace.h"
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include "error.h"

namespace {

// The new file's name: hidden, beside the target, with a random part.  A
// long target name is shortened so that the name stays within the host's
// limit of 255 bytes.
std::string temp_name(const std::string &target, unsigned attempt) {
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.size() > 200) base.resize(200);
  static unsigned counter = 0;
  unsigned long r = (unsigned long)getpid() * 2654435761u ^ (unsigned long)time(nullptr) ^
                    (unsigned long)++counter * 40503u ^ attempt;
  char tail[16];
  snprintf(tail, sizeof tail, ".%06lx~", r & 0xffffff);
  return folder + "." + base + tail;
}

}  // namespace

uint8_t file_replace::open(const char *path) { return start(AT_FDCWD, path, true); }

uint8_t file_replace::open_at(int dirfd, const char *name) { return start(dirfd, name, false); }

uint8_t file_replace::start(int dirfd, const char *path, bool follow_links) {
  close(false);
  dir = dirfd;
  target = path;
  temp.clear();
  struct stat st;
  bool exists = fstatat(dir, path, &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && S_ISLNK(st.st_mode) && follow_links) {
    // The file that the link names is replaced; a link that names nothing
    // yet creates its file through the link, where nothing can be lost.
    char *real = realpath(path, nullptr);
    if (!real) {
      f = fopen(path, "wb");
      return f ? 0 : ERR_FILE_OPEN;
    }
    target = real;
    free(real);
    exists = stat(target.c_str(), &st) == 0;
  }
  if (exists && S_ISDIR(st.st_mode)) return ERR_FILE_OPEN;
  if (exists && follow_links && !S_ISREG(st.st_mode)) {
    f = fopen(target.c_str(), "wb");
    return f ? 0 : ERR_FILE_OPEN;
  }
  int fd = -1;
  for (unsigned attempt = 0; fd < 0 && attempt < 100; attempt++) {
    temp = temp_name(target, attempt);
    fd = openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    temp.clear();
    return ERR_FILE_OPEN;
  }
  if (exists && S_ISREG(st.st_mode)) {
    // The new file keeps the old one's permissions, and its owner where the
    // host allows it.
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {}
    fchmod(fd, st.st_mode & 07777);
  }
  f = fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    unlinkat(dir, temp.c_str(), 0);
    temp.clear();
    return ERR_FILE_OPEN;
  }
  return 0;
}

uint8_t file_replace::close(bool keep) {
  if (!f) return 0;
  bool ok = !ferror(f);
  if (fclose(f) != 0) ok = false;
  f = nullptr;
  if (!temp.empty()) {
    if (keep && ok && renameat(dir, temp.c_str(), dir, target.c_str()) != 0) ok = false;
    if (!keep || !ok) unlinkat(dir, temp.c_str(), 0);
    temp.clear();
  }
  return keep && !ok ? ERR_FILE_WRITE : 0;
}

void file_replace::write_piece(void *context, void *data, int size) {
  FILE *out = ((file_replace *)context)->f;
  if (out && size > 0) fwrite(data, 1, (size_t)size, out);
}
