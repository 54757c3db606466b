/* File status of native code: mode and size; the rest reads 0. */
#ifndef _SYS_STAT_H
#define _SYS_STAT_H
#include <stdint.h>
#include <sys/types.h>
struct stat {
  uint32_t st_dev;
  uint32_t st_mode;
  uint64_t st_reserved;
  uint64_t st_size;
};
#define S_IFMT 0170000
#define S_IFDIR 0040000
#define S_IFREG 0100000
#define S_IFLNK 0120000
#define S_ISDIR(m) (((m) & S_IFMT) == S_IFDIR)
#define S_ISREG(m) (((m) & S_IFMT) == S_IFREG)
#define S_ISLNK(m) (((m) & S_IFMT) == S_IFLNK)
int stat(const char *path, struct stat *st);
int fstat(int fd, struct stat *st);
int mkdir(const char *path, mode_t mode);
#endif
