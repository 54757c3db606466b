// The console on the host terminal: output to standard output, lines and
// keys from standard input.  It stands in for the text screen until the
// window exists.
#pragma once
#include <deque>
#include "console.h"

class TerminalConsole : public Console {
public:
  TerminalConsole();
  void putch(int c) override;
  void newLine() override;
  int get_ch() override;
  char *editLine(int &rows) override;
  int x() override { return cx; }
  int y() override { return cy; }
  void locate(int nx, int ny) override;
  int width() override { return 80; }
  void cls() override;
  void backspace() override;
  void poll() override;

private:
  int cx = 0, cy = 0;
  // Characters that the terminal echoed itself while they were typed; the
  // interpreter's own echo of them is not printed again.
  std::deque<int> echoed;
  bool pending_escape = false;
};
