// Directories and whole files: CHDIR, CWD$, MKDIR, RMDIR, RENAME, REMOVE,
// COPY, COMPARE, FILES and the TYPE pager.
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "basic.h"
#include "console.h"
#include "output.h"
#include "system/file_params.h"
#include "system/sdfiles.h"
#include "system/user_files.h"

#define CWD_SIZE 1024

void Basic::ichdir() {
  BString path;
  if (!file_name_operand(this, path)) return;
  if (chdir(path.c_str()) != 0) err = ERR_FILE_OPEN;
}

BString Basic::scwd() {
  char cwd[CWD_SIZE];
  if (!getcwd(cwd, sizeof cwd)) { err = ERR_LONGPATH; return BString(); }
  return BString(cwd);
}

void Basic::imkdir() {
  BString path;
  if (!file_name_operand(this, path)) return;
  if (mkdir(path.c_str(), 0755) != 0) err = ERR_BAD_FNAME;
}

void Basic::irmdir() {
  BString path;
  if (!file_name_operand(this, path)) return;
  if (rmdir(path.c_str()) != 0) err = ERR_BAD_FNAME;
}

// The two names of RENAME and COPY: a$ TO b$.
static bool two_names(Basic *b, BString &from, BString &to) {
  if (!file_name_operand(b, from)) return false;
  if (*b->cur_token != I_TO) { E_SYNTAX(I_TO); return false; }
  b->cur_token++;
  return file_name_operand(b, to);
}

void Basic::irename() {
  BString from, to;
  if (!two_names(this, from, to)) return;
  if (rename(from.c_str(), to.c_str()) != 0) err = ERR_FILE_WRITE;
}

// REMOVE deletes files only; directories go with RMDIR.
void Basic::iremove() {
  BString path;
  if (!file_name_operand(this, path)) return;
  if (unlink(path.c_str()) != 0) err = ERR_FILE_WRITE;
}

static bool same_file(const char *a, const char *b) {
  struct stat sa, sb;
  return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

void Basic::icopy() {
  BString from, to;
  if (!two_names(this, from, to)) return;
  // Opening the destination would empty the source first.
  if (same_file(from.c_str(), to.c_str())) { err = ERR_FILE_WRITE; return; }
  if (sdfiles::fcopy(from.c_str(), to.c_str())) err = ERR_FILE_WRITE;
}

// COMPARE(a$, b$): -1, 0 or 1 as file a orders before, equal to or after b.
double Basic::ncompare() {
  if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return 0; }
  cur_token++;
  BString a, b;
  if (!file_name_operand(this, a)) return 0;
  if (*cur_token != I_COMMA) { E_SYNTAX(I_COMMA); return 0; }
  cur_token++;
  if (!file_name_operand(this, b)) return 0;
  if (*cur_token != I_CLOSEPAR) { err = ERR_PAREN; return 0; }
  cur_token++;
  int r = sdfiles::compare(a.c_str(), b.c_str());
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// FILES [path$]: a trailing part with "*", "?" or "." is a pattern for the
// names of the directory before it.
void Basic::ifiles() {
  BString dir, pattern;
  bool has_pattern = false;
  if (is_strexp()) {
    BString path;
    if (!file_name_operand(this, path)) return;
    dir = path;
    unsigned len = path.length();
    if (len <= 128) {
      bool marker = false;
      int i = (int)len - 1;
      for (; i >= 0; i--) {
        char c = path[(unsigned)i];
        if (c == '/') break;
        if (c == '*' || c == '?' || c == '.') marker = true;
      }
      if (marker) {
        has_pattern = true;
        pattern = path.substring((unsigned)(i + 1));
        dir = path.substring(0, (unsigned)(i + 1));
      }
    }
  }
  uint8_t rc = bfs.flist(dir.c_str(), has_pattern ? pattern.c_str() : nullptr);
  if (rc && !err) err = rc;
}

#define MORE_PROMPT "== More?('Y' or SPACE key) =="

// One key for the pager: a byte of the redirected input file, or a key of
// the console.
static int pager_key() {
  if (redirect_input_file >= 0) {
    FILE *f = user_files[redirect_input_file].f;
    return f ? getc(f) : -1;
  }
  return con ? con->get_ch() : -1;
}

void Basic::itype() {
  BString path;
  if (!file_name_operand(this, path)) return;
  int height = con ? con->height() : 25;
  if (height < 1) height = 1;
  int16_t first = 0;
  int8_t r = bfs.textOut(path.c_str(), first, (int16_t)height);
  while (r == 1 && !err) {
    c_puts(MORE_PROMPT);
    newline();
    int key = pager_key();
    if (key != 'y' && key != 'Y' && key != ' ') break;
    // Line numbers count in 16 bits; the pager ends where they would wrap.
    if (first > INT16_MAX - height) break;
    first += (int16_t)height;
    r = bfs.textOut(path.c_str(), first, (int16_t)height);
  }
  if (r < 0) err = (uint8_t)-r;
}
