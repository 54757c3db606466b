// BSAVE and BLOAD: process memory to and from a file, through the working
// file of the file layer.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>
#include "basic.h"
#include "system/file_params.h"
#include "system/sdfiles.h"

// The memory side goes through the host's read and write calls, which
// refuse an address that is not readable or writable memory (EFAULT)
// instead of ending the process.  For ordinary memory the bytes are the
// same whether they move as 4-byte words or one by one.
// Moves len bytes between memory at addr and the file: into the file when
// saving, out of it when loading.
static uint8_t transfer(int fd, char *addr, uint32_t len, bool save) {
  while (len) {
    ssize_t n = save ? write(fd, addr, len) : read(fd, addr, len);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EFAULT) return ERR_RANGE;
    if (n <= 0) return save ? ERR_FILE_WRITE : ERR_FILE_READ;
    addr += n;
    len -= (uint32_t)n;
  }
  return 0;
}

static uint64_t address_operand(Basic *b) {
  double v = b->iexp();
  return err ? 0 : to_uint64(v);
}

// BSAVE f$, addr, len
void Basic::ibsave() {
  BString name;
  if (!file_name_operand(this, name)) return;
  if (*cur_token != I_COMMA) { E_SYNTAX(I_COMMA); return; }
  cur_token++;
  uint64_t addr = address_operand(this);
  if (err) return;
  if (*cur_token != I_COMMA) { E_SYNTAX(I_COMMA); return; }
  cur_token++;
  uint32_t len;
  if (getParam(len, TOK_NONE)) return;
  if (addr == 0 || addr + len == 0) { err = ERR_RANGE; return; }
  if (bfs.tmpOpen(name.c_str(), 1)) { err = ERR_FILE_OPEN; return; }
  // The descriptor is written directly; nothing waits in the stream's buffer.
  uint8_t rc = transfer(fileno(bfs.tfile), (char *)(uintptr_t)addr, len, true);
  uint8_t closed = bfs.tmpClose(rc == 0);
  if (rc || closed) err = rc ? rc : closed;
}

// BLOAD f$ TO addr [, len]; without len (or with -1) the whole file.
void Basic::ibload() {
  BString name;
  if (!file_name_operand(this, name)) return;
  if (*cur_token != I_TO) { E_SYNTAX(I_TO); return; }
  cur_token++;
  uint64_t addr = address_operand(this);
  if (err) return;
  int len = -1;
  if (*cur_token == I_COMMA) {
    cur_token++;
    if (getParam(len, TOK_NONE)) return;
  }
  if (bfs.tmpOpen(name.c_str(), 0)) { err = ERR_FILE_OPEN; return; }
  // The size from the descriptor: stdio's seeks would move the position
  // that the reads below start from.
  int fd = fileno(bfs.tfile);
  struct stat st;
  int64_t size = fstat(fd, &st) == 0 ? (int64_t)st.st_size : 0;
  if (len == -1) len = size > INT32_MAX ? INT32_MAX : (int)size;
  if (addr == 0 || addr + (uint64_t)(int64_t)len == 0) {
    bfs.tmpClose();
    err = ERR_RANGE;
    return;
  }
  if (len < 0) { bfs.tmpClose(); return; }
  // Words are stored only whole: a file that ends inside the last word
  // leaves that word's place unchanged.
  bool words = addr % 4 == 0 && len % 4 == 0;
  uint32_t avail = size > UINT32_MAX ? UINT32_MAX : (uint32_t)size;
  if (words) avail &= ~3u;
  uint32_t count = (uint32_t)len < avail ? (uint32_t)len : avail;
  uint8_t rc = transfer(fd, (char *)(uintptr_t)addr, count, false);
  bfs.tmpClose();
  if (!rc && count < (uint32_t)len) rc = ERR_FILE_READ;
  if (rc) err = rc;
}
