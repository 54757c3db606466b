// ZIP archives: qv_unzip and the UNZIP statement, on the host's libzip.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include "basic.h"
#include "output.h"
#include "system/file_params.h"
#include "system/file_replace.h"
#include "system/qv_file.h"

namespace {

int fail(uint8_t code, const char *detail) {
  err = code;
  err_expected = detail;
  return -1;
}

// A stored name may only name a place below the working directory: not
// absolute, and no ".." among its parts.
bool safe_name(const char *name) {
  if (!*name || name[0] == '/') return false;
  const char *p = name;
  while (*p) {
    const char *e = strchr(p, '/');
    size_t n = e ? (size_t)(e - p) : strlen(p);
    if (n == 2 && p[0] == '.' && p[1] == '.') return false;
    if (!e) break;
    p = e + 1;
  }
  return true;
}

bool is_symlink(zip_t *za, zip_uint64_t i) {
  zip_uint8_t opsys;
  zip_uint32_t attr;
  if (zip_file_get_external_attributes(za, i, 0, &opsys, &attr) != 0) return false;
  return opsys == ZIP_OPSYS_UNIX && S_ISLNK(attr >> 16);
}

// Copies the data of entry i to out (or only reads it when out is null);
// libzip checks the CRC when the data has been read to its end.
bool copy_entry(zip_t *za, zip_uint64_t i, FILE *out) {
  zip_file_t *zf = zip_fopen_index(za, i, 0);
  if (!zf) return false;
  char buf[16384];
  bool ok = true;
  for (;;) {
    zip_int64_t n = zip_fread(zf, buf, sizeof buf);
    if (n < 0) { ok = false; break; }
    if (n == 0) break;
    if (out && fwrite(buf, 1, (size_t)n, out) != (size_t)n) { ok = false; break; }
  }
  if (zip_fclose(zf) != 0) ok = false;
  return ok;
}

// Every entry's data must read back with its CRC before anything is
// written, so that a broken archive leaves no half of itself behind.
bool validate(zip_t *za) {
  zip_int64_t n = zip_get_num_entries(za, 0);
  if (n < 0) return false;
  for (zip_int64_t i = 0; i < n; i++) {
    const char *name = zip_get_name(za, (zip_uint64_t)i, 0);
    if (!name) return false;
    size_t len = strlen(name);
    if (len && name[len - 1] == '/') continue;
    if (!copy_entry(za, (zip_uint64_t)i, nullptr)) return false;
  }
  return true;
}

// Writing an entry over the archive itself would cut the archive short
// while it is still being read.
bool is_archive(const char *name, const struct stat &archive) {
  struct stat st;
  return stat(name, &st) == 0 && st.st_dev == archive.st_dev && st.st_ino == archive.st_ino;
}

enum class placed { ok, refused, failed };

// Walks the folders of an entry's name from the folder root, making those
// that are missing (archives need not hold an entry for every folder), and
// leaves the folder that holds the last part open in dir and that part in
// leaf (empty for a folder entry).  Nothing on the way is followed: a
// symbolic link that stands there, even one that the user made, could lead
// outside, and the entry is refused.
placed walk(int root, const char *name, int &dir, std::string &leaf) {
  dir = dup(root);
  if (dir < 0) return placed::failed;
  const char *p = name;
  for (const char *slash; (slash = strchr(p, '/')); p = slash + 1) {
    std::string part(p, (size_t)(slash - p));
    if (part.empty() || part == ".") continue;
    if (mkdirat(dir, part.c_str(), 0755) != 0 && errno != EEXIST) {
      close(dir);
      return placed::failed;
    }
    int next = openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      struct stat st;
      bool link = fstatat(dir, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
      close(dir);
      return link ? placed::refused : placed::failed;
    }
    close(dir);
    dir = next;
  }
  leaf = p;
  struct stat st;
  if (!leaf.empty() && fstatat(dir, p, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
    close(dir);
    return placed::refused;
  }
  return placed::ok;
}

// The entry's data goes to a new file that replaces the one of its name only
// when all of it arrived.
placed extract(zip_t *za, zip_uint64_t i, int root, const char *name) {
  int dir;
  std::string leaf;
  placed where = walk(root, name, dir, leaf);
  if (where != placed::ok || leaf.empty()) {
    if (where == placed::ok) close(dir);
    return where;
  }
  file_replace out;
  bool ok = out.open_at(dir, leaf.c_str()) == 0;
  ok = ok && copy_entry(za, i, out.stream());
  ok = out.close(ok) == 0 && ok;
  close(dir);
  return ok ? placed::ok : placed::failed;
}

}  // namespace

int qv_unzip(const char *path, int verbose) {
  struct stat st;
  if (stat(path, &st) != 0) return fail(ERR_FILE_OPEN, nullptr);
  int zerr = 0;
  zip_t *za = zip_open(path, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (!za) {
    return fail(ERR_FORMAT, zerr == ZIP_ER_INCONS ? gettext("broken ZIP file")
                                                  : gettext("not a ZIP file"));
  }
  if (!validate(za)) {
    zip_discard(za);
    return fail(ERR_FORMAT, gettext("broken ZIP file"));
  }
  int root = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) {
    zip_discard(za);
    return fail(ERR_FILE_OPEN, nullptr);
  }
  zip_int64_t entries = zip_get_num_entries(za, 0);
  int count = 0;
  std::string refused;
  for (zip_int64_t i = 0; i < entries; i++) {
    zip_stat_t zs;
    zip_stat_init(&zs);
    if (zip_stat_index(za, (zip_uint64_t)i, 0, &zs) != 0 || !(zs.valid & ZIP_STAT_NAME)) {
      printf("mz_zip_reader_file_stat() failed!\n");
      fflush(stdout);
      close(root);
      zip_discard(za);
      return fail(ERR_FORMAT, gettext("ZIP file read error"));
    }
    const char *name = zs.name;
    if (verbose) {
      c_puts(name);
      newline();
    }
    // Entries that would land outside the working directory, or that are
    // symbolic links (through which later entries could), are skipped; the
    // first of them is named in the error once the rest is unpacked.
    placed where = placed::refused;
    if (safe_name(name) && !is_symlink(za, (zip_uint64_t)i) && !is_archive(name, st))
      where = extract(za, (zip_uint64_t)i, root, name);
    if (where == placed::refused) {
      if (refused.empty()) refused = name;
      continue;
    }
    if (where == placed::failed) {
      close(root);
      zip_discard(za);
      return fail(ERR_IO, gettext("file could not be extracted"));
    }
    if (name[strlen(name) - 1] != '/') count++;
  }
  close(root);
  zip_discard(za);
  if (verbose) c_printf(gettext("%d files extracted\n"), count);
  if (!refused.empty()) {
    snprintf(tbuf, sizeof tbuf, "%s", refused.c_str());
    return fail(ERR_BAD_FNAME, tbuf);
  }
  return 0;
}

void Basic::iunzip() {
  BString name;
  if (!file_name_operand(this, name)) return;
  qv_unzip(name.c_str(), 1);
}
