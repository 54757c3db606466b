// The file layer: the one working file shared by SAVE, LOAD, the editor's
// copy and output device 4, plus listing, copying and comparing files.
#pragma once
#include <cstdint>
#include <cstdio>

class sdfiles {
public:
  FILE *tfile = nullptr;  // the working file, or null

  uint8_t tmpOpen(const char *path, uint8_t write);
  uint8_t tmpClose();
  // Reads one line into buf (at least 4097 bytes); returns the last byte
  // value read: 10 after a whole line, -1 at the end of the file.
  int16_t readLine(char *buf);
  int read();
  uint8_t putch(char c);
  int32_t tmpSize();
  static int8_t IsText(const char *path);
  int8_t textOut(const char *path, int16_t first, int16_t count);
  uint8_t flist(const char *dir, const char *pattern);
  static uint8_t fcopy(const char *src, const char *dst);
  static int compare(const char *a, const char *b);
};

bool wildcard_match(const char *pattern, const char *name);

extern sdfiles bfs;
