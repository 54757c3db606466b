// A console without a window: output lands in a text buffer as wide as a
// screen row may be, with as many rows as needed; input comes from a stream.
#pragma once
#include <cstdio>
#include <string>
#include <vector>
#include "console.h"

class TextBufferConsole : public Console {
public:
  explicit TextBufferConsole(FILE *input, int columns = 256) : in(input), cols(columns) {}
  void putch(int c) override;
  void newLine() override;
  int get_ch() override;
  char *editLine(int &rows) override;
  int x() override { return cx; }
  int y() override { return cy; }
  void locate(int nx, int ny) override;
  int width() override { return cols; }
  void cls() override;
  void backspace() override;
  // The buffer as UTF-8 text, one line per row, trailing blanks dropped.
  std::string text() const;

private:
  void store(int c);
  FILE *in;
  int cols;
  int cx = 0, cy = 0;
  std::vector<std::vector<int>> rows;
  int pending_theme = 0;   // 'F' or 'B' after their escape
  int hex_digits = -1;     // digits of a colour number still allowed, -1 = none
};
