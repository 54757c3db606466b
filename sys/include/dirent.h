/* Directories of native code: readdir returns one shared record, filled
 * again by every call. */
#ifndef _DIRENT_H
#define _DIRENT_H
typedef struct __dirstream DIR;
struct dirent {
  unsigned char d_type; /* always 0xFF */
  char d_name[256];
};
DIR *opendir(const char *path);
struct dirent *readdir(DIR *dir);
int closedir(DIR *dir);
#endif
