/*
 * Reads and writes one working file through tfile, between tmpOpen and tmpClose. For reading,
 * tfile is a stream of its own; for writing it is borrowed from writer, which also closes it.
 * textOut runs through the same tfile and leaves it null, while flist, fcopy and compare do not
 * touch it.
 */
#include "sdfiles.h"
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "error.h"
#include "messages.h"
#include "output.h"

sdfiles bfs;

#define LINE_MAX_BYTES 4096

uint8_t sdfiles::tmpOpen(const char *path, uint8_t write) {
  if (write) {
    uint8_t rc = writer.open(path);
    tfile = writer.stream();
    return rc;
  }
  tfile = fopen(path, "r");
  return tfile ? 0 : ERR_FILE_OPEN;
}

uint8_t sdfiles::tmpClose(bool keep) {
  uint8_t rc = 0;
  if (writer.stream()) {
    // The stream belongs to writer, so tfile lets go of it first; otherwise the fclose below would
    // close it a second time.
    if (tfile == writer.stream()) tfile = nullptr;
    rc = writer.close(keep);
  }
  if (tfile) fclose(tfile);
  tfile = nullptr;
  return rc;
}

// Reads one line of f with the rules of the working file.
static int16_t read_line_from(FILE *f, char *buf) {
  int n = 0, c = -1;
  if (!f) { buf[0] = 0; return -1; }
  c = getc(f);
  // At the end of the file an empty line comes back with 0; when text precedes the end, the result
  // is that text with -1.
  if (c == EOF) { buf[0] = 0; return 0; }
  for (;;) {
    if (c == EOF) { c = -1; break; }
    if (c == '\n' || c == 0) break;
    if (c != '\r') {
      buf[n++] = (char)c;
      // A full line leaves buf[4096] for the NUL; the rest of it comes with the next call.
      if (n == LINE_MAX_BYTES) break;
    }
    c = getc(f);
  }
  buf[n] = 0;
  return (int16_t)c;
}

int16_t sdfiles::readLine(char *buf) { return read_line_from(tfile, buf); }

int sdfiles::read() {
  if (!tfile) return -1;
  int c = getc(tfile);
  return c == EOF ? -1 : c;
}

uint8_t sdfiles::putch(char c) {
  if (!tfile) return 1;
  return putc((unsigned char)c, tfile) == EOF ? 1 : 0;
}

uint8_t sdfiles::write(const char *data, size_t len) {
  if (!tfile) return 1;
  // A zero length succeeds without a write. Bytes still buffered can fail later, which shows in
  // tmpClose.
  return len && fwrite(data, 1, len, tfile) != len ? 1 : 0;
}

int32_t sdfiles::tmpSize() {
  if (!tfile) return 0;
  long pos = ftell(tfile);
  fseek(tfile, 0, SEEK_END);
  long size = ftell(tfile);
  fseek(tfile, pos, SEEK_SET);
  return (int32_t)size;
}

int8_t sdfiles::IsText(const char *path) {
  FILE *f = fopen(path, "r");
  if (!f) return -ERR_FILE_OPEN;
  unsigned char b[2];
  size_t n = fread(b, 1, 2, f);
  fclose(f);
  if (n < 2) return -ERR_FILE_READ;
  return (b[0] == 0 && b[1] == 0) ? 0 : 1;
}

int8_t sdfiles::textOut(const char *path, int16_t first, int16_t count) {
  tfile = fopen(path, "r");
  if (!tfile) return -ERR_FILE_OPEN;
  static char line[LINE_MAX_BYTES + 1];
  uint16_t num = 0;
  int8_t result = 0;
  for (;;) {
    int n = 0, c;
    bool any = false;
    while ((c = getc(tfile)) != EOF) {
      any = true;
      if (c == 0) { n = -1; break; }
      if (c == '\n') break;
      if (c == '\r') continue;
      line[n++] = (char)c;
      if (n == LINE_MAX_BYTES) break;
    }
    if (n < 0) break;  // a NUL ends the output
    // After a final line break the file ends with one empty line; an
    // empty file has none.
    if (!any && num == 0) break;
    line[n] = 0;
    if ((int16_t)num >= first) { c_puts(line); newline(); }
    if ((int16_t)num == first + count - 1) { result = 1; break; }
    num++;
    if (c == EOF) break;
  }
  fclose(tfile);
  tfile = nullptr;
  return result;
}

bool wildcard_match(const char *pattern, const char *name) {
  while (*name) {
    if (*pattern == '?' || *pattern == *name) { pattern++; name++; continue; }
    if (*pattern == '*') {
      if (!pattern[1]) return true;
      // The star first takes one more byte and stays in force; only if that fails does the rest of
      // the pattern have to match here. "A*C" finds "ABBC" this way.
      if (wildcard_match(pattern, name + 1)) return true;
      return wildcard_match(pattern + 1, name);
    }
    return false;
  }
  return !*pattern;
}

uint8_t sdfiles::flist(const char *dir, const char *pattern) {
  const char *d = (dir && *dir) ? dir : ".";
  uint16_t files = 0;
  uint64_t total = 0;
  DIR *dp = opendir(d);
  uint8_t rc = 0;
  if (!dp) {
    rc = ERR_FILE_OPEN;
  } else {
    std::vector<std::string> names;
    while (struct dirent *e = readdir(dp)) {
      if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
      names.push_back(e->d_name);
    }
    closedir(dp);
    // readdir gives no fixed order, so the names are collected and sorted by byte value before
    // printing.
    std::sort(names.begin(), names.end());
    for (const std::string &n : names) {
      if (pattern && !wildcard_match(pattern, n.c_str())) continue;
      std::string full = std::string(d) + "/" + n;
      struct stat st;
      off_t size = 0;
      bool is_dir = false;
      // An entry that cannot be stat'ed, such as a dangling link, is still listed, with size 0.
      if (stat(full.c_str(), &st) == 0) { size = st.st_size; is_dir = S_ISDIR(st.st_mode); }
      putnum((double)size, 10);
      c_putch(' ');
      c_puts(n.c_str());
      if (is_dir) c_putch('*');
      newline();
      total += size;
      // An error raised by now ends the listing, but the totals are still printed.
      if (err) break;
      files++;
    }
  }
  newline();
  putnum(files, 0);
  c_puts(gettext_count(" files, ", files));
  c_printf("%llu", (unsigned long long)total);
  c_puts(gettext_count(" bytes.\n", total));
  return rc;
}

uint8_t sdfiles::fcopy(const char *src, const char *dst) {
  FILE *in = fopen(src, "rb");
  if (!in) return ERR_FILE_OPEN;
  file_replace out;
  if (out.open(dst)) { fclose(in); return ERR_FILE_OPEN; }
  char buf[512];
  uint8_t rc = 0;
  for (;;) {
    size_t n = fread(buf, 1, sizeof buf, in);
    if (n == 0) { if (ferror(in)) rc = ERR_FILE_READ; break; }
    if (fwrite(buf, 1, n, out.stream()) < n) { rc = ERR_FILE_WRITE; break; }
  }
  fclose(in);
  // After a failed read or write the new file is dropped, and that first error is the one
  // returned.
  uint8_t closed = out.close(rc == 0);
  return rc ? rc : closed;
}

int sdfiles::compare(const char *a, const char *b) {
  FILE *fa = fopen(a, "rb"), *fb = fopen(b, "rb");
  if (!fa || !fb) {
    // The result is 0 here as for equal files; only err tells the two apart.
    err = ERR_FILE_OPEN;
    if (fa) fclose(fa);
    if (fb) fclose(fb);
    return 0;
  }
  int r = 0;
  for (;;) {
    unsigned char ba[128], bb[128];
    size_t na = fread(ba, 1, sizeof ba, fa), nb = fread(bb, 1, sizeof bb, fb);
    if (na == 0 || nb == 0) { r = (na == 0 && nb == 0) ? 0 : (na == 0 ? -1 : 1); break; }
    // Within a block the length decides before the bytes do: 5 bytes against 128 gives -1 whatever
    // they hold.
    if (na != nb) { r = na < nb ? -1 : 1; break; }
    int c = memcmp(ba, bb, na);
    if (c) { r = c; break; }
  }
  fclose(fa);
  fclose(fb);
  return r;
}
