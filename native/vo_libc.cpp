// The C library functions that native code gets from the system instead of
// the host: exit and atexit return to the interpreter, and the directory,
// file status, errno and stream records have the layouts of the system's
// own C headers.
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pthread.h>
#include <sys/stat.h>
#include <vector>
#include "basic.h"
#include "native/native_guard.h"
#include "native/vo_libc.h"

native_guard_t *native_guard_top = nullptr;
int native_exit_status = 0;
std::vector<void (*)(void)> atexit_funcs;

static vo_dirent_t dir_entry;
static vo_reent_t fake_reent;

void native_exit_unwind() {
  if (native_guard_top) longjmp(native_guard_top->jb, 1);
  if (bc && bc->jump_ready) longjmp(bc->jump_buffer, native_exit_status);
  // No restart point: the native call returns to the interpreter.  A status
  // above 0x7F000000 still carries an error code in its low byte.
  if ((unsigned)native_exit_status > 0x7F000000u) err = (uint8_t)(native_exit_status & 0xFF);
}

static pthread_t main_thread = pthread_self();

static void leave(int status) {
  native_exit_status = status;
  if (!pthread_equal(pthread_self(), main_thread) || (!native_guard_top && !(bc && bc->jump_ready))) {
    // Native code that runs outside every guard or on another thread (such
    // as a drawing layer's painter) has nowhere to return to.
    fflush(stdout);
    _Exit(status & 0xFF);
  }
  native_exit_unwind();
}

extern "C" {

void vo_exit(int status) {
  // Handlers registered during the handlers run as well, last first.
  while (!atexit_funcs.empty()) {
    void (*fn)(void) = atexit_funcs.back();
    atexit_funcs.pop_back();
    fn();
  }
  leave(status);
  abort();  // not reached
}

void vo__exit(int status) {
  atexit_funcs.clear();
  leave(status);
  abort();
}

int vo_atexit(void (*fn)(void)) {
  if (!fn) return -1;
  atexit_funcs.push_back(fn);
  return 0;
}

vo_dirent_t *vo_readdir(void *dir) {
  if (!dir) return nullptr;
  struct dirent *d = readdir((DIR *)dir);
  if (!d) return nullptr;
  dir_entry.d_type = 0xFF;
  snprintf(dir_entry.d_name, sizeof dir_entry.d_name, "%s", d->d_name);
  return &dir_entry;
}

static void fill_stat(const struct stat &host, vo_stat_t *st) {
  memset(st, 0, sizeof *st);
  st->st_mode = (uint32_t)host.st_mode;
  st->st_size = (uint64_t)host.st_size;
}

int _native_stat(const char *path, vo_stat_t *st) {
  struct stat host;
  int r = stat(path, &host);
  if (r != 0) return r;
  if (st) fill_stat(host, st);
  return 0;
}

int _native_fstat(int fd, vo_stat_t *st) {
  struct stat host;
  int r = fstat(fd, &host);
  if (r != 0) return r;
  if (st) fill_stat(host, st);
  return 0;
}

int *__errno(void) { return &errno; }

vo_reent_t *__getreent(void) {
  fake_reent.in = stdin;
  fake_reent.out = stdout;
  fake_reent.err = stderr;
  return &fake_reent;
}

// Variable arguments of code that the compiler library generates for
// x86-64: the register save area holds the six integer registers (48
// bytes) and then the eight vector registers (16 bytes each).
struct va_list_rec {
  unsigned int gp_offset;
  unsigned int fp_offset;
  union {
    unsigned int overflow_offset;
    char *overflow_arg_area;
  };
  char *reg_save_area;
};

enum { VA_GEN_REG = 0, VA_FLOAT_REG = 1, VA_STACK = 2 };

void __va_start(void *ap, void *fp) {
  va_list_rec *v = (va_list_rec *)ap;
  memcpy(v, (char *)fp - 16, sizeof *v);
  v->overflow_arg_area = (char *)fp + v->overflow_offset;
  v->reg_save_area = (char *)fp - 176 - 16;
}

void *__va_arg(void *ap, int arg_type, int size, int align) {
  va_list_rec *v = (va_list_rec *)ap;
  size = (size + 7) & ~7;
  align = (align + 7) & ~7;
  switch (arg_type) {
  case VA_GEN_REG:
    if (v->gp_offset + size <= 48) {
      v->gp_offset += size;
      return v->reg_save_area + v->gp_offset - size;
    }
    break;
  case VA_FLOAT_REG:
    if (v->fp_offset < 128 + 48) {
      v->fp_offset += 16;
      return v->reg_save_area + v->fp_offset - 16;
    }
    size = 8;
    break;
  default:
    break;
  }
  v->overflow_arg_area = (char *)(((uintptr_t)v->overflow_arg_area + align - 1) & ~(uintptr_t)(align - 1));
  v->overflow_arg_area += size;
  return v->overflow_arg_area - size;
}

}  // extern "C"
