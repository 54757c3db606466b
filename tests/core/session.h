// A headless interpreter for tests: lines are typed as at the prompt and
// the screen is read back as text.
#pragma once
#include <cstring>
#include <string>
#include "basic.h"
#include "output.h"
#include "text_buffer.h"
#include "system/basic_config.h"

struct Session {
  TextBufferConsole screen{nullptr};
  Basic *b;

  Session() {
    con = &screen;
    Basic::init_tables();
    b = new Basic();
    bc = b;
    err = 0;
    err_expected = nullptr;
    b->inew(0);
  }
  ~Session() {
    delete b;
    bc = nullptr;
    con = nullptr;
    CONFIG.keyword_sep_optional = 0;
  }
  // Types one line at the prompt: stored when numbered, else run and
  // reported.
  void type(const std::string &line) {
    snprintf(lbuf, sizeof lbuf, "%s", line.c_str());
    tlimR(lbuf);
    b->enterLine();
  }
  // Types each line of a text.
  void typeAll(const std::string &text) {
    size_t pos = 0;
    while (pos < text.size()) {
      size_t nl = text.find('\n', pos);
      if (nl == std::string::npos) nl = text.size();
      type(text.substr(pos, nl - pos));
      pos = nl + 1;
    }
  }
  std::string out() { return screen.text(); }
  // What the given lines print, the screen cleared first.
  std::string run(const std::string &text) {
    screen.cls();
    typeAll(text);
    return out();
  }
};
