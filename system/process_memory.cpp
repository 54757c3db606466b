// The kernel copies the bytes for us (process_vm_readv and
// process_vm_writev on our own process), so an unmapped or read-only page
// shows up as an error code rather than a signal.  Where those calls are
// refused, a pipe does the same job: write() from an unreadable address and
// read() into an unwritable one fail with EFAULT as well.
#include "process_memory.h"
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// The largest piece moved through the pipe at once; a pipe holds 64 KiB.
const size_t PIPE_CHUNK = 4096;

bool vm_copy(bool writing, uint64_t addr, void *buf, size_t n, bool &refused) {
  refused = false;
  size_t done = 0;
  while (done < n) {
    struct iovec local = {(char *)buf + done, n - done};
    struct iovec remote = {(void *)(uintptr_t)(addr + done), n - done};
    ssize_t r = writing ? process_vm_writev(getpid(), &local, 1, &remote, 1, 0)
                        : process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (r < 0) {
      if (errno == ENOSYS || errno == EPERM) refused = true;
      return false;
    }
    if (r == 0) return false;
    done += (size_t)r;
  }
  return true;
}

struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() {
    if (pipe2(fd, O_CLOEXEC | O_NONBLOCK) != 0) fd[0] = fd[1] = -1;
  }
  ~Pipe() {
    if (fd[0] >= 0) close(fd[0]);
    if (fd[1] >= 0) close(fd[1]);
  }
  bool ok() const { return fd[0] >= 0; }
};

// Moves n bytes from src to dst through a pipe, either end of which may be
// a raw address.
bool pipe_copy(const void *src, void *dst, size_t n) {
  Pipe p;
  if (!p.ok()) return false;
  size_t done = 0;
  while (done < n) {
    size_t part = n - done < PIPE_CHUNK ? n - done : PIPE_CHUNK;
    ssize_t w = write(p.fd[1], (const char *)src + done, part);
    if (w != (ssize_t)part) return false;
    ssize_t r = read(p.fd[0], (char *)dst + done, part);
    if (r != (ssize_t)part) return false;
    done += part;
  }
  return true;
}

}  // namespace

bool mem_read(uint64_t addr, void *buf, size_t n) {
  if (n == 0) return true;
  if (addr + n < addr) return false;
  bool refused;
  if (vm_copy(false, addr, buf, n, refused)) return true;
  if (!refused) return false;
  return pipe_copy((const void *)(uintptr_t)addr, buf, n);
}

bool mem_write(uint64_t addr, const void *buf, size_t n) {
  if (n == 0) return true;
  if (addr + n < addr) return false;
  bool refused;
  if (vm_copy(true, addr, const_cast<void *>(buf), n, refused)) return true;
  if (!refused) return false;
  return pipe_copy(buf, (void *)(uintptr_t)addr, n);
}

bool mem_executable(uint64_t addr) {
  FILE *f = fopen("/proc/self/maps", "re");
  if (!f) return false;
  char line[512];
  bool found = false;
  while (!found && fgets(line, sizeof line, f)) {
    uint64_t lo, hi;
    char perms[8];
    if (sscanf(line, "%" SCNx64 "-%" SCNx64 " %7s", &lo, &hi, perms) == 3 &&
        addr >= lo && addr < hi)
      found = perms[2] == 'x';
    // A line longer than the buffer continues in the next read; skip it.
    if (!strchr(line, '\n')) {
      int c;
      while ((c = fgetc(f)) != EOF && c != '\n') {}
    }
  }
  fclose(f);
  return found;
}
