// The device-0 seam in the program: output, lines and keys of the
// interpreter go to the text screen of the window.
#pragma once
#include "console.h"

class ScreenConsole : public Console {
public:
  void putch(int c) override;
  void newLine() override;
  int get_ch() override;
  char *editLine(int &rows) override;
  int x() override;
  int y() override;
  void locate(int x, int y) override;
  int width() override;
  void cls() override;
  void refresh() override;
  void backspace() override;
  void show_curs(bool on) override;
  // Theme colour numbers, as the interpreter gives them.
  void setColor(int fg, int bg) override;
  void poll() override;
  void saveScreenshot() override;
};

extern ScreenConsole screen_console;

// Pixel value of theme colour n of the settings (0 for numbers out of range).
uint32_t theme_color(int n);
