/* Host files, directories and options of native code. usleep waits through
 * the system's own delay. */
#ifndef _UNISTD_H
#define _UNISTD_H
#include <sys/types.h>
int close(int fd);
ssize_t read(int fd, void *buf, size_t n);
ssize_t write(int fd, const void *buf, size_t n);
off_t lseek(int fd, off_t offset, int whence);
int chdir(const char *path);
int rmdir(const char *path);
int unlink(const char *path);
char *getcwd(char *buf, size_t size);
int usleep(useconds_t us);
void _exit(int status);
int getopt(int argc, char *const argv[], const char *optstring);
extern char *optarg;
extern int optind;
#endif
