/*
 * Prints characters to standard output and reads keys or lines from standard input, keeping its
 * own count of column and row. What get_ch() reads has already been shown by the terminal, so it
 * is queued in echoed, and putch() and newLine() take a matching front entry off instead of
 * printing it. Ctrl-C only sets a flag, which poll() turns into key code 3.
 */
#include "terminal_console.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "utf8.h"

static volatile sig_atomic_t break_requested = 0;

static void on_sigint(int) { break_requested = 1; }

// One byte of standard input; a read that Ctrl-C interrupted is repeated.
static int read_byte() {
  // errno is cleared first because a plain end of input leaves it alone, and a stale EINTR would
  // repeat the read forever.
  for (;;) {
    errno = 0;
    int c = getchar();
    if (c != EOF || errno != EINTR) return c;
    clearerr(stdin);
  }
}

TerminalConsole::TerminalConsole() { signal(SIGINT, on_sigint); }

// Several Ctrl-C presses between two polls give one key.
void TerminalConsole::poll() {
  if (break_requested) {
    break_requested = 0;
    key_push(3);
  }
}

void TerminalConsole::putch(int c) {
  if (!echoed.empty() && echoed.front() == c) {
    echoed.pop_front();
    cx++;
    return;
  }
  if (pending_escape) { pending_escape = false; return; }
  // The low byte selects the action: 0x100063 is 'c' and clears the screen. After F or B the next
  // character is swallowed as well.
  if (c >= 0x100000 && c <= 0x100100) {
    int l = c & 0xFF;
    if (l == 'F' || l == 'B') pending_escape = true;
    else if (l == 'c') cls();
    return;
  }
  if (c == 10) { newLine(); return; }
  if (c == 13) { putchar('\r'); cx = 0; return; }
  // Pads to the next multiple of 8: column 5 gets 3 spaces, column 8 gets 8.
  if (c == 9) { int n = 8 - cx % 8; while (n--) { putchar(' '); cx++; } return; }
  if (c == 8) { if (cx > 0) { fputs("\b \b", stdout); cx--; } return; }
  char enc[4];
  char *e = utf8catcodepoint(enc, c, 4);
  if (e) fwrite(enc, 1, e - enc, stdout);
  cx++;
}

void TerminalConsole::newLine() {
  if (!echoed.empty() && echoed.front() == 13) {
    echoed.pop_front();
  } else {
    putchar('\n');
  }
  cx = 0;
  cy++;
  fflush(stdout);
}

int TerminalConsole::get_ch() {
  fflush(stdout);
  int c = read_byte();
  if (c == EOF) return -1;
  if (c == '\n') c = 13;
  else if (c >= 0x80) {
    char buf[5] = {(char)c, 0, 0, 0, 0};
    // The lead byte tells how many bytes follow: 0xE2 asks for 2.
    int need = (c & 0xF0) == 0xF0 ? 3 : (c & 0xE0) == 0xE0 ? 2 : (c & 0xC0) == 0xC0 ? 1 : 0;
    for (int i = 1; i <= need; i++) { int d = read_byte(); if (d == EOF) break; buf[i] = (char)d; }
    int32_t cp;
    utf8codepoint(buf, &cp);
    c = cp;
  }
  echoed.push_back(c);
  return c;
}

// The caller owns the returned string. Null means that input ended before any byte; a last line
// without a newline is still returned.
char *TerminalConsole::editLine(int &rows) {
  rows = 1;
  fflush(stdout);
  std::string line;
  int c;
  while ((c = read_byte()) != EOF && c != '\n') line += (char)c;
  if (c == EOF && line.empty()) return nullptr;
  cx = 0;
  cy++;
  return strdup(line.c_str());
}

void TerminalConsole::locate(int nx, int ny) {
  if (nx < cx) { putchar('\r'); cx = 0; }
  while (cx < nx) { putchar(' '); cx++; }
  cy = ny;
}

void TerminalConsole::cls() {
  fputs("\033[H\033[2J", stdout);
  cx = cy = 0;
}

void TerminalConsole::backspace() {
  if (cx > 0) { fputs("\b \b", stdout); cx--; }
}
