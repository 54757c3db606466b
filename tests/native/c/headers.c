/* Uses a function of every system header for native code: the unit links
 * only when each declaration has its row in the export table. */
#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <math.h>
#include <setjmp.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>
#include <wchar.h>
#include <quorvel.h>

static jmp_buf back;
static void jump(void) { longjmp(back, 7); }

int headers(void) {
  char buf[64];
  int score = 0;
  score += isdigit('7') && toupper('a') == 'A';
  score += (int)(sqrt(16.0) + powf(2.0f, 3.0f) + floor(1.5)) == 13;
  score += snprintf(buf, sizeof buf, "%d-%s", 4, "x") == 3 && strcmp(buf, "4-x") == 0;
  score += strcasecmp("ABC", "abc") == 0 && strtol("ff", 0, 16) == 255;
  score += getcwd(buf, sizeof buf) != 0;
  struct timeval tv;
  score += gettimeofday(&tv, 0) == 0 && time(0) > 0 && localtime(&tv.tv_sec) != 0;
  score += setjmp(back) == 0 ? (jump(), 0) : 1;
  score += qv_kwtbl_size() >= 307 && qv_file_exists("/") && tcc_have_symbol(0, "x") == 0;
  score += wcwidth('a') == 1 && stdout != 0 && errno >= 0;
  int64_t big = INT64_MAX;
  score += big > 0 && sizeof(struct stat) == 24 && sizeof(struct dirent) == 257;
  return score;
}
