// User files by number: OPEN, CLOSE, SEEK, EOF, LOF, LOC, INPUT$, DIR$ and
// the redirection of console input and output (CMD).
#include <climits>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <fcntl.h>
#include "basic.h"
#include "system/file_params.h"
#include "system/user_files.h"

int paren_file_number(Basic *b) {
  double v = b->getparam();
  if (err) return -1;
  int n = to_int32(v);
  if (n < 0 || n >= MAX_USER_FILES) {
    E_VALUE(0, MAX_USER_FILES - 1);
    return -1;
  }
  return n;
}

bool file_name_operand(Basic *b, BString &name) {
  name = b->getParamFname();
  if (err) return false;
  // A string that could not be built has no text at all.
  if (!name.c_str()) {
    err = ERR_BAD_FNAME;
    return false;
  }
  return true;
}

long stream_length(FILE *f) {
  long pos = ftell(f);
  if (pos < 0 || fseek(f, 0, SEEK_END) != 0) return 0;
  long size = ftell(f);
  fseek(f, pos, SEEK_SET);
  return size < 0 ? 0 : size;
}

static void skip_hash(Basic *b) {
  if (*b->cur_token == I_HASH) b->cur_token++;
}

void Basic::iopen() {
  BString name;
  if (!file_name_operand(this, name)) return;
  const char *mode = "r";
  bool directory = false;
  if (*cur_token == I_FOR) {
    cur_token++;
    switch (*cur_token++) {
    case I_INPUT: mode = "r"; break;
    case I_OUTPUT: mode = "w"; break;
    case I_APPEND: mode = "a"; break;
    case I_DIRECTORY: directory = true; break;
    default:
      err = ERR_SYNTAX;
      err_expected = gettext("expected file mode");
      return;
    }
  }
  if (*cur_token != I_AS) { E_SYNTAX(I_AS); return; }
  cur_token++;
  skip_hash(this);
  int n;
  if (getParam(n, 0, MAX_USER_FILES - 1, TOK_NONE)) return;
  user_file_close(n);
  user_file_t &u = user_files[n];
  if (directory) {
    DIR *d = opendir(name.c_str());
    if (!d) { err = ERR_FILE_OPEN; return; }
    if (name[0] == '/') {
      u.path = name;
    } else {
      char cwd[1024];
      if (!getcwd(cwd, sizeof cwd)) {
        closedir(d);
        err = ERR_LONGPATH;
        return;
      }
      u.path = cwd;
      u.path += "/";
      u.path += name;
    }
    u.d = d;
    return;
  }
  // Two streams on one file, one of them writing, lose data to each other's
  // buffers and truncation; the second open is refused.
  if (user_file_in_use(name.c_str(), *mode != 'r', n)) { err = ERR_FILE_OPEN; return; }
  u.f = fopen(name.c_str(), mode);
  if (!u.f) err = ERR_FILE_OPEN;
}

void Basic::iclose() {
  skip_hash(this);
  int n;
  if (getParam(n, 0, MAX_USER_FILES - 1, TOK_NONE)) return;
  bool write_failed;
  if (!user_file_close(n, &write_failed)) err = ERR_FILE_NOT_OPEN;
  else if (write_failed) err = ERR_FILE_WRITE;
}

void Basic::iseek() {
  skip_hash(this);
  int n;
  if (getParam(n, 0, MAX_USER_FILES - 1, I_COMMA)) return;
  FILE *f = user_files[n].f;
  if (!f) { err = ERR_FILE_NOT_OPEN; return; }
  double pos;
  long len = stream_length(f);
  if (getParam(pos, 0, (double)len, TOK_NONE)) return;
  // The range test lets NaN through; it has no position.
  if (pos != pos) { E_VALUE(0, (int)len); return; }
  if (fseek(f, (long)pos, SEEK_SET) != 0) err = ERR_FILE_SEEK;
}

// -1 when nothing more can be read from the file, 0 while bytes remain.  A
// reading stream is asked for its next byte, which goes back at once; a
// stream that only writes is at its end when its position is.
double Basic::neof() {
  int n = paren_file_number(this);
  if (n < 0) return 0;
  FILE *f = user_files[n].f;
  if (!f) return -1;
  int fl = fcntl(fileno(f), F_GETFL);
  if (fl >= 0 && (fl & O_ACCMODE) == O_WRONLY) {
    long pos = ftell(f);
    return pos >= stream_length(f) ? -1 : 0;
  }
  int c = getc(f);
  if (c == EOF) {
    // A file that grows later may be read on.
    clearerr(f);
    return -1;
  }
  ungetc(c, f);
  return 0;
}

double Basic::nlof() {
  int n = paren_file_number(this);
  if (n < 0) return 0;
  FILE *f = user_files[n].f;
  return f ? (double)stream_length(f) : 0;
}

double Basic::nloc() {
  int n = paren_file_number(this);
  if (n < 0) return 0;
  FILE *f = user_files[n].f;
  if (!f) return 0;
  long pos = ftell(f);
  return pos < 0 ? 0 : (double)pos;
}

BString Basic::sinput() {
  if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return BString(); }
  cur_token++;
  int len, n;
  if (getParam(len, 0, INT_MAX, I_COMMA)) return BString();
  skip_hash(this);
  if (getParam(n, 0, MAX_USER_FILES - 1, TOK_NONE)) return BString();
  if (*cur_token != I_CLOSEPAR) { err = ERR_PAREN; return BString(); }
  cur_token++;
  FILE *f = user_files[n].f;
  if (!f) { err = ERR_FILE_NOT_OPEN; return BString(); }
  // Read in blocks, so that a large count costs only what the file holds.
  BString s;
  char buf[4096];
  while (len > 0) {
    size_t got = fread(buf, 1, len < (int)sizeof buf ? (size_t)len : sizeof buf, f);
    if (got == 0) break;
    if (!s.concat(buf, (unsigned)got)) { err = ERR_OOM; return BString(); }
    len -= (int)got;
  }
  return s;
}

BString Basic::sdir() {
  int n = paren_file_number(this);
  if (n < 0) return BString();
  user_file_t &u = user_files[n];
  if (u.f) { err = ERR_NOT_DIR; return BString(); }
  if (!u.d) { err = ERR_FILE_NOT_OPEN; return BString(); }
  while (struct dirent *e = readdir(u.d)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    std::string full = std::string(u.path.c_str()) + "/" + e->d_name;
    struct stat st;
    bool ok = stat(full.c_str(), &st) == 0;
    ret_num[0] = ok ? (double)st.st_size : 0;
    ret_num[1] = ok && S_ISDIR(st.st_mode) ? 1 : 0;
    return BString(e->d_name);
  }
  return BString();
}

// CMD INPUT n, CMD OUTPUT n (n = -1 ends it), CMD INPUT OFF, CMD OUTPUT OFF
// and CMD OFF.
void Basic::icmd() {
  token_t t = *cur_token;
  if (t == I_OFF) {
    cur_token++;
    redirect_input_file = redirect_output_file = -1;
    return;
  }
  if (t != I_INPUT && t != I_OUTPUT) {
    err = ERR_SYNTAX;
    err_expected = gettext("expected INPUT, OUTPUT or OFF");
    return;
  }
  cur_token++;
  int &target = t == I_INPUT ? redirect_input_file : redirect_output_file;
  if (*cur_token == I_OFF) {
    cur_token++;
    target = -1;
    return;
  }
  int n;
  if (getParam(n, -1, MAX_USER_FILES - 1, TOK_NONE)) return;
  if (n >= 0 && !user_files[n].f) {
    err = ERR_FILE_NOT_OPEN;
    n = -1;
  }
  target = n;
}

// CMD(0) is the file that output goes to, CMD(1) the one input comes from.
double Basic::ncmd() {
  double v = getparam();
  if (err) return 0;
  int which = to_int32(v);
  if (which < 0 || which > 1) { E_VALUE(0, 1); return 0; }
  return which == 0 ? redirect_output_file : redirect_input_file;
}
