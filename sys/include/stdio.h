/* Standard input and output of native code. The streams are the host's;
 * printf writes to the system's text screen. */
#ifndef _STDIO_H
#define _STDIO_H
#include <stddef.h>
#include <stdarg.h>
#include <sys/types.h>

/* Left incomplete on purpose: native code handles streams by pointer only and cannot take their
   size or copy them. */
typedef struct _IO_FILE FILE;

/* The re-entrancy record: the host's three standard streams. */
struct _reent {
  /* Takes the first 8 bytes, so that _stdin lies at offset 8, _stdout at 16 and _stderr at 24. */
  void *_reserved;
  FILE *_stdin, *_stdout, *_stderr;
};
struct _reent *__getreent(void);
/* Each use calls __getreent, so the stream names are not constants and cannot initialise a static
   variable in C. */
#define stdin (__getreent()->_stdin)
#define stdout (__getreent()->_stdout)
#define stderr (__getreent()->_stderr)

/* Lies outside the byte range 0..255 that getc returns; keep the result in an int, since in a
   signed char byte 255 would compare equal to it. */
#define EOF (-1)
#define BUFSIZ 8192
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#define _IOFBF 0
#define _IOLBF 1
#define _IONBF 2

int printf(const char *format, ...);
int fprintf(FILE *stream, const char *format, ...);
int sprintf(char *str, const char *format, ...);
/* Returns the length the full text needs without its terminator: a result of size or more means
   that str was cut short. */
int snprintf(char *str, size_t size, const char *format, ...);
/* Stores a newly allocated string in *strp, which the caller releases with free. */
int asprintf(char **strp, const char *format, ...);
int vfprintf(FILE *stream, const char *format, va_list ap);
int vsprintf(char *str, const char *format, va_list ap);
int vsnprintf(char *str, size_t size, const char *format, va_list ap);
int vasprintf(char **strp, const char *format, va_list ap);
int sscanf(const char *str, const char *format, ...);
int fscanf(FILE *stream, const char *format, ...);

FILE *fopen(const char *path, const char *mode);
FILE *fdopen(int fd, const char *mode);
FILE *freopen(const char *path, const char *mode, FILE *stream);
int fclose(FILE *stream);
int fflush(FILE *stream);
size_t fread(void *ptr, size_t size, size_t n, FILE *stream);
size_t fwrite(const void *ptr, size_t size, size_t n, FILE *stream);
int fgetc(FILE *stream);
int getc(FILE *stream);
char *fgets(char *s, int size, FILE *stream);
int fputc(int c, FILE *stream);
int fputs(const char *s, FILE *stream);
int ungetc(int c, FILE *stream);
int putchar(int c);
int puts(const char *s);
int fseek(FILE *stream, long offset, int whence);
long ftell(FILE *stream);
int feof(FILE *stream);
int ferror(FILE *stream);
void clearerr(FILE *stream);
int fileno(FILE *stream);
int setvbuf(FILE *stream, char *buf, int mode, size_t size);
int remove(const char *path);
int rename(const char *oldpath, const char *newpath);
#endif
