// The image part of the file layer: every format of the image decoder and
// PCX, decoded into video memory with scaling and a colour key; screen
// areas written as PNG, JPEG, BMP or TGA.
#include <strings.h>
#include <cmath>
#include <cstring>
#include <vector>
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>
#include "colorspace.h"
#include "error.h"
#include "graphics/pcx.h"
#include "sdl/sdlgfx.h"
#include "system/sdfiles.h"

namespace {
// Pictures larger than this are refused as out of memory before anything
// is allocated: a scale factor from a program can be any number.
const double max_picture_pixels = 1 << 26;

// The area to load after the size and destination rules, in 64 bits so
// that offsets and positions near the integer limits cannot wrap. Returns
// 0 with draw set when something is to be drawn.
struct Area {
  int64_t dst_x, dst_y, off_x, off_y, w, h;
  bool draw;
};

uint8_t place(int pic_w, int pic_h, int32_t dst_x, int32_t dst_y, int32_t off_x, int32_t off_y,
              int32_t width, int32_t height, Area &a) {
  a = Area{dst_x, dst_y, off_x, off_y, width, height, false};
  // A negative offset would read before the picture.
  if (off_x < 0 || off_y < 0)
    return ERR_RANGE;
  if (width == -1) {
    if (height != -1)
      return ERR_RANGE;
    a.w = pic_w - a.off_x;
    a.h = pic_h - a.off_y;
  }
  // An area larger than what the picture holds from the offset on is cut
  // to it, so that nothing is read past the picture.
  a.w = std::min<int64_t>(a.w, pic_w - a.off_x);
  a.h = std::min<int64_t>(a.h, pic_h - a.off_y);
  if (dst_x == -1) {
    if (dst_y != -1)
      return ERR_RANGE;
    if (a.off_x >= pic_w || a.off_y >= pic_h || a.w <= 0 || a.h <= 0)
      return 0;
    int x, y;
    if (!disp.allocBacking((int)a.w, (int)a.h, x, y))
      return ERR_SCREEN_FULL;
    a.dst_x = x;
    a.dst_y = y;
  } else {
    if (a.dst_x < 0) {
      a.w += a.dst_x;
      a.off_x -= a.dst_x;
      a.dst_x = 0;
    }
    if (a.dst_y < 0) {
      a.h += a.dst_y;
      a.off_y -= a.dst_y;
      a.dst_y = 0;
    }
  }
  if (a.off_x >= pic_w || a.off_y >= pic_h || a.w <= 0 || a.h <= 0)
    return 0;
  int64_t W = disp.width(), T = disp.lastLine();
  if (a.dst_x >= W || a.dst_y >= T)
    return 0;
  if (a.dst_x + a.w >= W)
    a.w = W - a.dst_x;
  if (a.dst_y + a.h >= T)
    a.h = T - a.dst_y;
  a.draw = a.w > 0 && a.h > 0;
  return 0;
}

uint32_t &vmem(int64_t x, int64_t y) { return disp.pixels()[y * disp.pitch() + x]; }

// The size after scaling: 1.0 keeps an axis, -1 takes the screen's size,
// -2 follows the other axis by the picture's ratio, both -2 fit the
// screen; anything else multiplies.
bool scaled_size(int w, int h, double sx, double sy, double &nw, double &nh) {
  double ratio = (double)w / h, W = disp.width(), H = disp.height();
  if (sx == -2 && sy == -2) {
    if (ratio < W / H) {
      nh = H;
      nw = ratio * nh;
    } else {
      nw = W;
      nh = nw / ratio;
    }
  } else {
    nw = sx == -1 ? W : sx == -2 ? -2 : floor(w * sx);
    nh = sy == -1 ? H : sy == -2 ? -2 : floor(h * sy);
    if (nw == -2)
      nw = ratio * nh;
    if (nh == -2)
      nh = nw / ratio;
  }
  nw = floor(nw);
  nh = floor(nh);
  return nw >= 1 && nh >= 1;
}
}  // namespace

uint8_t sdfiles::loadBitmap(const char *path, int32_t &dst_x, int32_t &dst_y, int32_t off_x,
                            int32_t off_y, int32_t &width, int32_t &height, double scale_x,
                            double scale_y, uint32_t key) {
  pcx_file = fopen(path, "rb");
  if (!pcx_file)
    return ERR_FILE_OPEN;
  uint8_t rc;
  int iw, ih, ic;
  if (stbi_info_from_file(pcx_file, &iw, &ih, &ic)) {
    rc = loadImage(pcx_file, dst_x, dst_y, off_x, off_y, width, height, scale_x, scale_y, key);
  } else {
    rc = [&]() -> uint8_t {
      if (scale_x != 1.0 || scale_y != 1.0)
        return ERR_RANGE;
      uint8_t head[128];
      fseek(pcx_file, 0, SEEK_SET);
      if (fread(head, 1, 128, pcx_file) != 128)
        return ERR_FILE_READ;
      int bpp = head[3];
      if (head[0] != 10 || head[2] != 1 || (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8))
        return ERR_FILE_READ;
      int pw = (head[8] | head[9] << 8) - (head[4] | head[5] << 8) + 1;
      int ph = (head[10] | head[11] << 8) - (head[6] | head[7] << 8) + 1;
      fseek(pcx_file, 0, SEEK_SET);
      Area a;
      if (uint8_t e = place(pw, ph, dst_x, dst_y, off_x, off_y, width, height, a))
        return e;
      dst_x = (int32_t)a.dst_x;
      dst_y = (int32_t)a.dst_y;
      width = (int32_t)a.w;
      height = (int32_t)a.h;
      if (!a.draw) {
        width = height = 0;
        return 0;
      }
      bool on_screen = a.dst_y < disp.height();
      if (!drpcx_load(read_pcx_file, nullptr, 0, nullptr, nullptr, nullptr, 0, (int)a.dst_x,
                      (int)a.dst_y, (int)a.off_x, (int)a.off_y, (int)a.w, (int)a.h,
                      on_screen ? key : 0))
        return ERR_FILE_READ;
      if (key && !on_screen) {
        for (int64_t y = a.dst_y; y < a.dst_y + a.h; y++)
          for (int64_t x = a.dst_x; x < a.dst_x + a.w; x++) {
            uint32_t &p = vmem(x, y);
            uint8_t alpha = p == key ? 0 : p >> 24;
            p = csp.colorFromRgba(p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF, alpha);
          }
        disp.setPixelsChanged();
      }
      return 0;
    }();
  }
  fclose(pcx_file);
  pcx_file = nullptr;
  return rc;
}

uint8_t sdfiles::loadImage(FILE *file, int32_t &dst_x, int32_t &dst_y, int32_t off_x,
                           int32_t off_y, int32_t &width, int32_t &height, double scale_x,
                           double scale_y, uint32_t key) {
  fseek(file, 0, SEEK_SET);
  int w, h, comp;
  unsigned char *pic = stbi_load_from_file(file, &w, &h, &comp, 4);
  if (!pic)
    return ERR_FILE_READ;
  if (!(scale_x == 1.0 && scale_y == 1.0)) {
    double nw, nh;
    if (!scaled_size(w, h, scale_x, scale_y, nw, nh)) {
      stbi_image_free(pic);
      return ERR_RANGE;
    }
    unsigned char *scaled = nullptr;
    if (nw * nh <= max_picture_pixels)
      scaled = (unsigned char *)malloc((size_t)nw * (size_t)nh * 4);
    if (!scaled) {
      stbi_image_free(pic);
      return ERR_OOM;
    }
    stbir_resize_uint8(pic, w, h, 0, scaled, (int)nw, (int)nh, 0, 4);
    stbi_image_free(pic);
    pic = scaled;
    w = (int)nw;
    h = (int)nh;
  }
  Area a;
  uint8_t rc = place(w, h, dst_x, dst_y, off_x, off_y, width, height, a);
  if (!rc) {
    dst_x = (int32_t)a.dst_x;
    dst_y = (int32_t)a.dst_y;
    width = a.draw ? (int32_t)a.w : 0;
    height = a.draw ? (int32_t)a.h : 0;
  }
  if (!rc && a.draw) {
    // On the visible screen the picture is drawn over what is there and
    // half-transparent pixels are dropped; off-screen every pixel is kept
    // with its alpha, the key's pixels made transparent.
    bool on_screen = a.dst_y < disp.height();
    const uint32_t *src = (const uint32_t *)pic;
    for (int64_t j = 0; j < a.h; j++)
      for (int64_t i = 0; i < a.w; i++) {
        uint32_t p = src[(a.off_y + j) * w + a.off_x + i];
        uint8_t r = p & 0xFF, g = p >> 8 & 0xFF, b = p >> 16 & 0xFF, al = p >> 24;
        uint32_t v = csp.colorFromRgba(r, g, b, al);
        if (on_screen) {
          if (p >= 0x81000000u && !(key && v == key))
            vmem(a.dst_x + i, a.dst_y + j) = v;
        } else {
          vmem(a.dst_x + i, a.dst_y + j) = csp.colorFromRgba(r, g, b, key && v == key ? 0 : al);
        }
      }
    disp.setPixelsChanged();
  }
  free(pic);
  return rc;
}

static bool ends_with(const char *s, const char *tail) {
  size_t n = strlen(s), t = strlen(tail);
  return n >= t && strcasecmp(s + n - t, tail) == 0;
}

uint8_t sdfiles::saveBitmap(const char *path, int32_t x, int32_t y, int32_t width,
                            int32_t height) {
  if (strlen(path) <= 3)
    return ERR_BAD_FNAME;
  if (ends_with(path, "pcx"))
    return ERR_NOT_SUPPORTED;
  enum { JPG, PNG, BMP, TGA } kind;
  if (ends_with(path, "jpg") || ends_with(path, "jpeg"))
    kind = JPG;
  else if (ends_with(path, "png"))
    kind = PNG;
  else if (ends_with(path, "bmp"))
    kind = BMP;
  else if (ends_with(path, "tga"))
    kind = TGA;
  else
    return ERR_BAD_FNAME;
  if (width < 0 || height < 0)
    return ERR_RANGE;
  std::vector<uint32_t> buf;
  if ((double)width * height > max_picture_pixels)
    return ERR_OOM;
  buf.resize((size_t)width * height);
  // Video memory's pixel format keeps red in the lowest byte and alpha in
  // the highest: the words are already the bytes red, green, blue, alpha.
  if (!disp.copyComposition(x, y, width, height, buf.data()))
    return ERR_RANGE;
  file_replace out;
  if (out.open(path))
    return ERR_IO;
  stbi_write_func *sink = file_replace::write_piece;
  int ok = 0;
  switch (kind) {
  case JPG: ok = stbi_write_jpg_to_func(sink, &out, width, height, 4, buf.data(), 95); break;
  case PNG:
    ok = stbi_write_png_to_func(sink, &out, width, height, 4, buf.data(), width * 4);
    break;
  case BMP: ok = stbi_write_bmp_to_func(sink, &out, width, height, 4, buf.data()); break;
  case TGA: ok = stbi_write_tga_to_func(sink, &out, width, height, 4, buf.data()); break;
  }
  // A failing encoder (out of memory) is an I/O error; failed writes are
  // write errors, and both keep an old file of that name.
  if (!ok)
    return ERR_IO;
  return out.close();
}
