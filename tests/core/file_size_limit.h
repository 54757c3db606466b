// A disk that fills up, for tests that run as any user (root included):
// the body runs in a child process whose files may not grow past a limit
// (RLIMIT_FSIZE), so that a write beyond it fails with EFBIG as a write to a
// full disk fails with ENOSPC.  The body's text comes back to the parent.
#pragma once
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

inline std::string with_file_size_limit(rlim_t bytes, const std::function<std::string()> &body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(fds[0]);
    // Without this the first write past the limit ends the process.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {bytes, bytes};
    std::string out = setrlimit(RLIMIT_FSIZE, &lim) == 0 ? body() : "setrlimit failed";
    for (size_t done = 0; done < out.size();) {
      ssize_t n = write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += (size_t)n;
    }
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, (size_t)n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) out += "\n(the child ended abnormally)";
  return out;
}

// The names in the working directory that start with prefix, hidden ones
// included: what a failed write may have left behind besides its target.
inline int files_named_like(const char *prefix) {
  int n = 0;
  DIR *d = opendir(".");
  while (struct dirent *e = d ? readdir(d) : nullptr) {
    const char *name = e->d_name[0] == '.' ? e->d_name + 1 : e->d_name;
    n += strncmp(name, prefix, strlen(prefix)) == 0;
  }
  if (d) closedir(d);
  return n;
}
