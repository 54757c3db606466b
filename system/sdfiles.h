// The file layer: the one working file shared by SAVE, LOAD, the editor's
// copy and output device 4, plus listing, copying and comparing files.
#pragma once
#include <cstdint>
#include <cstdio>
#include "system/file_replace.h"

class sdfiles {
public:
  FILE *tfile = nullptr;  // the working file, or null

  // Opens the working file; one opened for writing replaces the file at path
  // only when tmpClose keeps it (see file_replace).  0 or ERR_FILE_OPEN.
  uint8_t tmpOpen(const char *path, uint8_t write);
  // Closes the working file.  A file being written replaces its target when
  // keep is set: 0 or ERR_FILE_WRITE; else the target stays as it was.
  uint8_t tmpClose(bool keep = true);
  // Reads one line into buf (at least 4097 bytes); returns the last byte
  // value read: 10 after a whole line, -1 at the end of the file.
  int16_t readLine(char *buf);
  int read();
  uint8_t putch(char c);
  // Writes len bytes as they are, NULs included; 0, or 1 as putch.
  uint8_t write(const char *data, size_t len);
  int32_t tmpSize();
  static int8_t IsText(const char *path);
  int8_t textOut(const char *path, int16_t first, int16_t count);
  uint8_t flist(const char *dir, const char *pattern);
  static uint8_t fcopy(const char *src, const char *dst);
  static int compare(const char *a, const char *b);

  // Pictures into video memory and screen areas out to files; 0 or an
  // error number. Defined with the image loader under graphics/.
  uint8_t loadBitmap(const char *path, int32_t &dst_x, int32_t &dst_y, int32_t off_x,
                     int32_t off_y, int32_t &width, int32_t &height, double scale_x,
                     double scale_y, uint32_t key);
  uint8_t loadImage(FILE *file, int32_t &dst_x, int32_t &dst_y, int32_t off_x, int32_t off_y,
                    int32_t &width, int32_t &height, double scale_x, double scale_y,
                    uint32_t key);
  uint8_t saveBitmap(const char *path, int32_t x, int32_t y, int32_t width, int32_t height);

private:
  file_replace writer;  // the working file while it is written
};

bool wildcard_match(const char *pattern, const char *name);

extern sdfiles bfs;
