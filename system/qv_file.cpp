/*
 * Each query is a fresh stat of the path, so symbolic links are followed and a link whose target
 * is gone counts as missing.
 */
#include "qv_file.h"
#include <cstdint>
#include <sys/stat.h>

int qv_file_exists(const char *path) {
  struct stat st;
  return stat(path, &st) == 0;
}

int qv_is_directory(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int qv_is_file(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

int qv_file_size(const char *path) {
  struct stat st;
  if (stat(path, &st) != 0) return -1;
  return (int)(uint32_t)(uint64_t)st.st_size;
}
