// Records shared with native code and the replacements that fill them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

struct vo_dirent_t {
  uint8_t d_type;  // always 0xFF
  char d_name[256];
};

struct vo_stat_t {  // 24 bytes
  uint32_t st_dev;  // 0
  uint32_t st_mode;
  uint64_t st_reserved;  // 0
  uint64_t st_size;
};
static_assert(sizeof(vo_stat_t) == 24, "file status record of native code");

struct vo_reent_t {  // 32 bytes
  void *unused;
  FILE *in, *out, *err;
};

// vo_exit pops each handler before calling it, so a nested exit continues with the rest.
extern std::vector<void (*)(void)> atexit_funcs;

extern "C" {
void vo_exit(int status);
void vo__exit(int status);
int vo_atexit(void (*fn)(void));
// Returns one shared static record, which the next successful read overwrites.
vo_dirent_t *vo_readdir(void *dir);
int _native_stat(const char *path, vo_stat_t *st);
int _native_fstat(int fd, vo_stat_t *st);
int *__errno(void);
vo_reent_t *__getreent(void);
void __va_start(void *ap, void *fp);
// Sizes round up to 8: a 12-byte integer argument at gp_offset 40 needs 16, exceeds 48 and comes
// from the stack.
void *__va_arg(void *ap, int arg_type, int size, int align);
}
