// Loading pictures into video memory (the image decoder's formats and our
// PCX decoder), LOAD IMAGE, SAVE IMAGE, IMGINFO and the image C interface.
#include <cstdio>
#include <fstream>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <vector>
#include "file_size_limit.h"
#include "gfx_fixture.h"
#include "graphics/colorspace.h"
#include "graphics/pcx.h"
#include "graphics/qv_img.h"
#include "session.h"
#include "system/sdfiles.h"

namespace {
// A w x h RGBA PNG whose pixel (x, y) is red x, green y, blue 7 with the
// given alpha.
void write_png(const char *path, int w, int h, uint8_t alpha = 255) {
  std::vector<uint8_t> px((size_t)w * h * 4);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t *p = &px[((size_t)y * w + x) * 4];
      p[0] = (uint8_t)x;
      p[1] = (uint8_t)y;
      p[2] = 7;
      p[3] = alpha;
    }
  ASSERT_TRUE(stbi_write_png(path, w, h, 4, px.data(), w * 4));
}
uint32_t png_pixel(int x, int y, uint8_t alpha = 255) {
  return pixel_rgba((uint8_t)x, (uint8_t)y, 7, alpha);
}

// A PCX file: header fields, the rows given as their plane bytes, every
// byte stored as a run of one, and optionally the 256-colour palette.
struct Pcx {
  int w, h, bpp, planes, bpl;
  Pcx(int w, int h, int bpp, int planes, int bpl) : w(w), h(h), bpp(bpp), planes(planes), bpl(bpl) {}
  uint8_t pal16[48] = {};
  std::vector<std::vector<uint8_t>> rows;  // planes * bpl bytes each
  std::vector<uint8_t> pal256;             // 768 bytes or none

  std::string bytes() const {
    std::string out(128, '\0');
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = (char)bpp;
    auto put16 = [&](int at, int v) {
      out[at] = (char)(v & 255);
      out[at + 1] = (char)(v >> 8);
    };
    put16(8, w - 1);
    put16(10, h - 1);
    memcpy(&out[16], pal16, 48);
    out[65] = (char)planes;
    put16(66, bpl);
    for (auto &r : rows)
      for (uint8_t b : r) {
        out += (char)0xC1;
        out += (char)b;
      }
    if (!pal256.empty()) {
      out += (char)12;
      out.append((const char *)pal256.data(), pal256.size());
    }
    return out;
  }
  void save(const char *path) const { std::ofstream(path, std::ios::binary) << bytes(); }
};

// A$ of 1280 bytes, longer than any path.
const std::string long_name = "A$ = \"aaaaaaaaaa\": FOR I = 1 TO 7: A$ = A$ + A$: NEXT: ";

std::string slurp(const char *path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
}  // namespace

class Images : public Engine {
protected:
  Session s;
  std::string report(const std::string &line) {
    std::string out = s.run(line);
    out.erase(0, out.find_first_not_of('\n'));
    return out.substr(0, out.find('\n'));
  }
  double ret(int i) { return s.b->ret_num[i]; }
};

TEST_F(Images, PngAsSpritesGoesOffScreen) {
  write_png("pic.png", 20, 10);
  EXPECT_EQ("OK", report("LOAD IMAGE \"pic.png\" AS SPRITE 0-3"));
  EXPECT_EQ(0, ret(0));
  EXPECT_EQ(240, ret(1));
  EXPECT_EQ(20, ret(2));
  EXPECT_EQ(10, ret(3));
  for (int sp = 0; sp < 4; sp++) {
    EXPECT_EQ(0, disp.m_sprite[sp].pat_x);
    EXPECT_EQ(240, disp.m_sprite[sp].pat_y);
  }
  EXPECT_EQ(0, disp.m_sprite[4].pat_y);
  EXPECT_EQ(png_pixel(19, 9), at(19, 249));
  // The next picture gets its own area.
  EXPECT_EQ("OK", report("LOAD IMAGE \"pic.png\" AS SPRITE 5-"));
  EXPECT_FALSE(ret(0) == 0 && ret(1) == 240);
  EXPECT_EQ(ret(0), disp.m_sprite[127].pat_x);
  remove("pic.png");
}

TEST_F(Images, AsBgSetsThePattern) {
  write_png("tiles.png", 64, 16);
  EXPECT_EQ("OK", report("BG 3 SIZE 16, 16: LOAD IMAGE \"tiles.png\" AS BG 3"));
  EXPECT_EQ(ret(0), disp.m_bg[3].pat_x);
  EXPECT_EQ(ret(1), disp.m_bg[3].pat_y);
  EXPECT_EQ(4, disp.m_bg[3].pat_w);
  // A later TO overrides the allocation.
  EXPECT_EQ("OK", report("LOAD IMAGE \"tiles.png\" AS BG 2 TO 0, 300"));
  EXPECT_EQ(300, disp.m_bg[2].pat_y);
  EXPECT_EQ("Illegal value (from 0 to 15)", report("LOAD IMAGE \"tiles.png\" AS BG 16"));
  remove("tiles.png");
}

TEST_F(Images, HalfTransparentPixelsOnScreenAndOff) {
  write_png("half.png", 4, 4, 128);
  fill(0, 0, 4, 4, BLUE);
  EXPECT_EQ("OK", report("LOAD IMAGE \"half.png\" TO 0, 0"));
  EXPECT_EQ(BLUE, at(1, 1));  // alpha 128 and below is dropped on screen
  EXPECT_EQ("OK", report("LOAD IMAGE \"half.png\" TO 0, 300"));
  EXPECT_EQ(png_pixel(1, 1, 128), at(1, 301));
  write_png("solid.png", 4, 4, 129);
  EXPECT_EQ("OK", report("LOAD IMAGE \"solid.png\" TO 0, 0"));
  EXPECT_EQ(png_pixel(1, 1, 129), at(1, 1));
  remove("half.png");
  remove("solid.png");
}

TEST_F(Images, KeyOnScreenSkipsOffScreenClears) {
  write_png("k.png", 4, 4);
  fill(0, 0, 8, 8, BLUE);
  uint32_t key = png_pixel(2, 1);
  std::string line = "LOAD IMAGE \"k.png\" TO 0, 0 KEY " + std::to_string(key);
  EXPECT_EQ("OK", report(line));
  EXPECT_EQ(BLUE, at(2, 1));
  EXPECT_EQ(png_pixel(3, 1), at(3, 1));
  EXPECT_EQ("OK", report("LOAD IMAGE \"k.png\" TO 0, 300 KEY " + std::to_string(key)));
  EXPECT_EQ(key & 0xFFFFFF, at(2, 301));
  EXPECT_EQ(png_pixel(3, 1), at(3, 301));
  remove("k.png");
}

TEST_F(Images, ScaleAndFitCodes) {
  write_png("s.png", 200, 100);
  struct { const char *scale; int w, h; } cases[] = {
      {"-2, -2", 320, 160}, {"-1, -2", 320, 160}, {"-2, -1", 480, 240},
      {"0.5, 0.25", 100, 25}, {"-1, -1", 320, 240}, {"1, 1", 200, 100}};
  for (auto &c : cases) {
    EXPECT_EQ("OK", report(std::string("LOAD IMAGE \"s.png\" TO 0, 0 SCALE ") + c.scale))
        << c.scale;
    // The loaded size is clipped to the screen.
    EXPECT_EQ(std::min(c.w, 320), ret(2)) << c.scale;
    EXPECT_EQ(std::min(c.h, 480), ret(3)) << c.scale;
  }
  EXPECT_EQ("Out of range value", report("LOAD IMAGE \"s.png\" SCALE 0, 1"));
  EXPECT_EQ("Out of memory", report("LOAD IMAGE \"s.png\" SCALE 1e6, 1e6"));
  remove("s.png");
}

TEST_F(Images, NegativeDestinationCutsTheLeftPart) {
  write_png("w.png", 20, 4);
  EXPECT_EQ("OK", report("LOAD IMAGE \"w.png\" TO -10, 0"));
  EXPECT_EQ(0, ret(0));
  EXPECT_EQ(10, ret(2));
  EXPECT_EQ(png_pixel(10, 0), at(0, 0));
  EXPECT_EQ(png_pixel(19, 3), at(9, 3));
  EXPECT_EQ(BLACK, at(10, 0));
  remove("w.png");
}

// Sizes, offsets and positions that reach outside the picture or video
// memory are cut; nothing is read or written outside either.
TEST_F(Images, AreasOutsideArePartlyOrWhollyClipped) {
  write_png("c.png", 16, 16);
  const char *lines[] = {
      "LOAD IMAGE \"c.png\" TO 310, 470",
      "LOAD IMAGE \"c.png\" TO 0, 0 SIZE 5000, 5000",
      "LOAD IMAGE \"c.png\" TO 0, 0 OFF 15, 15 SIZE 100, 100",
      "LOAD IMAGE \"c.png\" TO 0, 0 OFF 16, 0",
      "LOAD IMAGE \"c.png\" TO 2147483647, 0",
      "LOAD IMAGE \"c.png\" TO -2147483648, -2147483648",
      "LOAD IMAGE \"c.png\" TO 0, 2000",
      "LOAD IMAGE \"c.png\" OFF 20, 0",
      "LOAD IMAGE \"c.png\" SIZE 0, 0",
  };
  for (const char *l : lines)
    EXPECT_EQ("OK", report(l)) << l;
  EXPECT_EQ("Illegal value (min 0)", report("LOAD IMAGE \"c.png\" OFF -1, 0"));
  EXPECT_EQ("Illegal value (min 0)", report("LOAD IMAGE \"c.png\" SIZE 1, -1"));
  qv_image_spec spec = qv_image_spec_default;
  spec.off_x = -5;
  spec.dst_x = spec.dst_y = 0;
  EXPECT_EQ(ERR_RANGE, qv_load_image("c.png", &spec));
  remove("c.png");
}

TEST_F(Images, LoadImageErrors) {
  write_png("e.png", 4, 4);
  EXPECT_EQ("Syntax error (expected BG or SPRITE)", report("LOAD IMAGE \"e.png\" AS FOO"));
  EXPECT_EQ("Out of range value", report("LOAD IMAGE \"e.png\" AS SPRITE 3-200"));
  EXPECT_EQ("Out of range value", report("LOAD IMAGE \"e.png\" AS SPRITE 5-2"));
  EXPECT_EQ("Illegal value (min 0)", report("LOAD IMAGE \"e.png\" SIZE -1, 3"));
  EXPECT_EQ("File open error", report("LOAD IMAGE \"missing.png\""));
  std::ofstream("junk.png") << "this is not a picture at all, and longer than a header";
  EXPECT_EQ("File read error", report("LOAD IMAGE \"junk.png\""));
  EXPECT_EQ("Path too long", report(long_name + "LOAD IMAGE A$"));
  // Off-screen memory runs out.
  write_png("big.png", 320, 240);
  EXPECT_EQ("OK", report("LOAD IMAGE \"big.png\""));
  EXPECT_EQ("Out of video memory", report("LOAD IMAGE \"e.png\""));
  // The C interface leaves err alone.
  err = 0;
  qv_image_spec spec = qv_image_spec_default;
  EXPECT_EQ(ERR_SCREEN_FULL, qv_load_image("e.png", &spec));
  // Both -1 or neither, for the destination and for the size.
  spec = qv_image_spec_default;
  spec.dst_y = 5;
  EXPECT_EQ(ERR_RANGE, qv_load_image("e.png", &spec));
  spec = qv_image_spec_default;
  spec.dst_x = spec.dst_y = 0;
  spec.height = 3;
  EXPECT_EQ(ERR_RANGE, qv_load_image("e.png", &spec));
  EXPECT_EQ(0, err);
  EXPECT_EQ(-1, qv_load_image("e.png", nullptr));
  EXPECT_EQ(0, qv_load_image_to("e.png", 10, 10, 0));
  EXPECT_EQ(png_pixel(0, 0), at(10, 10));
  remove("e.png");
  remove("junk.png");
  remove("big.png");
}

TEST_F(Images, PcxForms) {
  // 8 bits, one plane, with the 256-colour palette: entry i = (i, 2i, 3i).
  Pcx p8{3, 2, 8, 1, 4};
  p8.rows = {{1, 2, 3, 0}, {4, 5, 6, 0}};
  for (int i = 0; i < 256; i++) {
    p8.pal256.push_back((uint8_t)i);
    p8.pal256.push_back((uint8_t)(2 * i));
    p8.pal256.push_back((uint8_t)(3 * i));
  }
  p8.save("p8.pcx");
  EXPECT_EQ("OK", report("LOAD IMAGE \"p8.pcx\" TO 0, 0"));
  EXPECT_EQ(pixel_rgba(1, 2, 3, 255), at(0, 0));
  EXPECT_EQ(pixel_rgba(6, 12, 18, 255), at(2, 1));
  EXPECT_EQ(3, ret(2));
  // Without the palette the colour number is the byte shifted right by 4.
  p8.pal256.clear();
  p8.rows = {{0x30, 0x40, 0x50, 0}, {0, 0, 0, 0}};
  p8.save("p8.pcx");
  EXPECT_EQ("OK", report("LOAD IMAGE \"p8.pcx\" TO 0, 10"));
  EXPECT_EQ(3u, at(0, 10));
  EXPECT_EQ(5u, at(2, 10));

  // 8 bits, three planes: red, green and blue rows.
  Pcx rgb{2, 1, 8, 3, 2};
  rgb.rows = {{10, 11, 20, 21, 30, 31}};
  rgb.save("rgb.pcx");
  EXPECT_EQ("OK", report("LOAD IMAGE \"rgb.pcx\" TO 0, 20"));
  EXPECT_EQ(pixel_rgba(10, 20, 30, 255), at(0, 20));
  EXPECT_EQ(pixel_rgba(11, 21, 31, 255), at(1, 20));

  // 1 bit, one plane: 15 for a set bit; the leftmost pixel is the high bit.
  Pcx mono{10, 1, 1, 1, 2};
  mono.rows = {{0xA0, 0x40}};
  mono.save("mono.pcx");
  EXPECT_EQ("OK", report("LOAD IMAGE \"mono.pcx\" TO 0, 30"));
  EXPECT_EQ(15u, at(0, 30));
  EXPECT_EQ(0u, at(1, 30));
  EXPECT_EQ(15u, at(2, 30));
  EXPECT_EQ(15u, at(9, 30));

  // 1 bit, four planes: plane p gives bit p of the header palette's index.
  Pcx ega{2, 1, 1, 4, 1};
  ega.rows = {{0x80, 0x40, 0xC0, 0x00}};  // pixel 0: 0b0101 = 5, pixel 1: 0b0110 = 6
  ega.pal16[15] = 0x11;
  ega.pal16[16] = 0x22;
  ega.pal16[17] = 0x33;
  ega.pal16[18] = 0x44;
  ega.pal16[19] = 0x55;
  ega.pal16[20] = 0x66;
  ega.save("ega.pcx");
  EXPECT_EQ("OK", report("LOAD IMAGE \"ega.pcx\" TO 0, 40"));
  EXPECT_EQ(pixel_rgba(0x11, 0x22, 0x33, 255), at(0, 40));
  EXPECT_EQ(pixel_rgba(0x44, 0x55, 0x66, 255), at(1, 40));

  // 2 bits, one plane: CGA colours. Background from palette byte 0's high
  // nibble (1: blue); palette byte 3 with bit 6 and bit 5 set gives
  // 2v + 1 + 8 for v = 1..3: light cyan, light magenta, white.
  Pcx cga{4, 1, 2, 1, 1};
  cga.rows = {{0x1B}};  // 00 01 10 11
  cga.pal16[0] = 0x10;
  cga.pal16[3] = 0x60;
  cga.save("cga.pcx");
  EXPECT_EQ("OK", report("LOAD IMAGE \"cga.pcx\" TO 0, 50"));
  EXPECT_EQ(pixel_rgba(0x00, 0x00, 0xAA, 255), at(0, 50));
  EXPECT_EQ(pixel_rgba(0x55, 0xFF, 0xFF, 255), at(1, 50));
  EXPECT_EQ(pixel_rgba(0xFF, 0x55, 0xFF, 255), at(2, 50));
  EXPECT_EQ(pixel_rgba(0xFF, 0xFF, 0xFF, 255), at(3, 50));
  for (const char *f : {"p8.pcx", "rgb.pcx", "mono.pcx", "ega.pcx", "cga.pcx"})
    remove(f);
}

TEST_F(Images, PcxRunsCrossRowsAndOffsetsSelect) {
  // One run of 6 bytes of value 9 covers both rows of a 3 x 2 picture.
  std::string b = Pcx{3, 2, 8, 1, 3}.bytes().substr(0, 128);
  b += (char)0xC6;
  b += (char)0x90;
  std::ofstream("run.pcx", std::ios::binary) << b;
  EXPECT_EQ("OK", report("LOAD IMAGE \"run.pcx\" TO 5, 5 OFF 1, 1"));
  EXPECT_EQ(9u, at(5, 5));
  EXPECT_EQ(9u, at(6, 5));
  EXPECT_EQ(BLACK, at(7, 5));
  EXPECT_EQ(BLACK, at(5, 6));
  remove("run.pcx");
}

TEST_F(Images, PcxErrors) {
  Pcx four{2, 1, 4, 1, 1};
  four.rows = {{0x12}};
  four.save("four.pcx");
  EXPECT_EQ("File read error", report("LOAD IMAGE \"four.pcx\""));
  Pcx ok{2, 1, 8, 1, 2};
  ok.rows = {{1, 2}};
  ok.save("ok.pcx");
  EXPECT_EQ("Out of range value", report("LOAD IMAGE \"ok.pcx\" SCALE 2, 2"));
  // A header that promises more rows than the data holds.
  Pcx cut{300, 300, 8, 1, 300};
  cut.rows = {std::vector<uint8_t>(300, 1)};
  cut.save("cut.pcx");
  EXPECT_EQ("File read error", report("LOAD IMAGE \"cut.pcx\" TO 0, 0"));
  // Lines too short for the width.
  Pcx thin{64, 1, 8, 1, 2};
  thin.rows = {{1, 2}};
  thin.save("thin.pcx");
  EXPECT_EQ("File read error", report("LOAD IMAGE \"thin.pcx\" TO 0, 0"));
  std::ofstream("short.pcx", std::ios::binary) << std::string("\x0A\x05\x01\x08", 4);
  EXPECT_EQ("File read error", report("LOAD IMAGE \"short.pcx\""));
  for (const char *f : {"four.pcx", "ok.pcx", "cut.pcx", "thin.pcx", "short.pcx"})
    remove(f);
}

TEST_F(Images, PcxFromMemoryForTheLogo) {
  Pcx p{2, 3, 8, 1, 2};
  p.rows = {{0x10, 0x10}, {0x20, 0x20}, {0x30, 0x30}};
  std::string b = p.bytes();
  image_bytes_t m{(const uint8_t *)b.data(), b.size(), 0};
  int w = 0, h = 0, comp = 0;
  // Source rows from 2 on, to (100, 0).
  ASSERT_TRUE(drpcx_load(read_image_bytes, &m, 0, &w, &h, &comp, 0, 100, 0, 0, 2, 0, 0, 0));
  EXPECT_EQ(2, w);
  EXPECT_EQ(3, h);
  EXPECT_EQ(3, comp);
  EXPECT_EQ(3u, at(100, 0));
  EXPECT_EQ(3u, at(101, 0));
  EXPECT_EQ(BLACK, at(100, 1));
  EXPECT_EQ(BLACK, at(102, 0));
}

TEST_F(Images, SaveImageFormatsAndChecks) {
  fill(0, 0, 320, 240, RED);
  compose();
  EXPECT_EQ("OK", report("SAVE IMAGE \"s.jpeg\""));
  EXPECT_EQ(std::string("\xFF\xD8"), slurp("s.jpeg").substr(0, 2));
  EXPECT_EQ("OK", report("SAVE IMAGE \"s.PNG\" SIZE 320, 240"));
  int w, h, c;
  unsigned char *px = stbi_load("s.PNG", &w, &h, &c, 4);
  ASSERT_TRUE(px);
  EXPECT_EQ(320, w);
  EXPECT_EQ(240, h);
  EXPECT_EQ(RED, ((uint32_t *)px)[0]);
  stbi_image_free(px);
  EXPECT_EQ("OK", report("SAVE IMAGE \"s.bmp\" SIZE 10, 10 POS 300, 200"));
  EXPECT_EQ("BM", slurp("s.bmp").substr(0, 2));
  EXPECT_EQ("OK", report("SAVE IMAGE \"s.tga\" POS 1, 1 SIZE 5, 5"));
  EXPECT_EQ("Not supported", report("SAVE IMAGE \"s.pcx\""));
  EXPECT_EQ("Bad file name", report("SAVE IMAGE \"s.gif\""));
  EXPECT_EQ("Bad file name", report("SAVE IMAGE \"x.p\""));
  EXPECT_EQ("Illegal value (from 0 to 320)", report("SAVE IMAGE \"s.png\" SIZE 321, 240"));
  EXPECT_EQ("Illegal value (from 0 to 319)", report("SAVE IMAGE \"s.png\" POS 320, 0"));
  // A size given before the position may reach past the screen from it.
  EXPECT_EQ("Out of range value", report("SAVE IMAGE \"s.png\" SIZE 320, 240 POS 10, 0"));
  EXPECT_EQ("I/O error", report("SAVE IMAGE \"/no/such/dir/s.png\""));
  EXPECT_EQ("Path too long", report(long_name + "SAVE IMAGE A$ + \".png\""));
  for (const char *f : {"s.jpeg", "s.PNG", "s.bmp", "s.tga"})
    remove(f);
}

// A disk that fills up half way keeps the old picture and leaves no part of
// the new one.  In a folder of its own: other tests take screenshots too.
TEST_F(Images, AFullDiskKeepsTheOldFile) {
  compose();
  char old_cwd[4096], tmpl[] = "/tmp/qv_images_XXXXXX";
  ASSERT_TRUE(getcwd(old_cwd, sizeof old_cwd));
  ASSERT_TRUE(mkdtemp(tmpl));
  ASSERT_EQ(0, chdir(tmpl));
  std::ofstream("keep.bmp") << "old";
  std::string out = with_file_size_limit(1000, [&] { return report("SAVE IMAGE \"keep.bmp\""); });
  EXPECT_EQ("File write error", out);
  EXPECT_EQ("old", slurp("keep.bmp"));
  EXPECT_EQ(1, files_named_like("keep.bmp"));
  out = with_file_size_limit(100, [] { return std::to_string(qv_save_screenshot()); });
  EXPECT_EQ(std::to_string(ERR_FILE_WRITE), out);
  EXPECT_EQ(0, files_named_like("screen_0000.png"));
  EXPECT_EQ("OK", report("SAVE IMAGE \"keep.bmp\""));
  EXPECT_EQ("BM", slurp("keep.bmp").substr(0, 2));
  remove("keep.bmp");
  ASSERT_EQ(0, chdir(old_cwd));
  EXPECT_EQ(0, rmdir(tmpl));
}

TEST_F(Images, ScreenshotTakesTheFirstFreeName) {
  compose();
  remove("screen_0000.png");
  remove("screen_0001.png");
  EXPECT_EQ(0, qv_save_screenshot());
  EXPECT_EQ(0, qv_save_screenshot());
  int w, h, c;
  ASSERT_TRUE(stbi_info("screen_0001.png", &w, &h, &c));
  EXPECT_EQ(320, w);
  EXPECT_EQ(240, h);
  remove("screen_0000.png");
  remove("screen_0001.png");
}

TEST_F(Images, Imginfo) {
  write_png("i.png", 33, 17);
  EXPECT_EQ("OK", report("IMGINFO \"i.png\""));
  EXPECT_EQ(33, ret(0));
  EXPECT_EQ(17, ret(1));
  EXPECT_EQ(4, ret(2));
  EXPECT_EQ("File open error", report("IMGINFO \"nothing.png\""));
  std::ofstream("i.txt") << "plain text, no picture";
  EXPECT_EQ("File format error", report("IMGINFO \"i.txt\""));
  remove("i.png");
  remove("i.txt");
}

TEST_F(Images, PcxSpellingsAreTheSameStatements) {
  write_png("a.png", 4, 4);
  EXPECT_EQ("OK", report("LOAD PCX \"a.png\" TO 2, 2"));
  EXPECT_EQ(png_pixel(1, 1), at(3, 3));
  compose();
  EXPECT_EQ("OK", report("SAVE PCX \"b.png\" SIZE 8, 8"));
  int w, h, c;
  ASSERT_TRUE(stbi_info("b.png", &w, &h, &c));
  EXPECT_EQ(8, w);
  remove("a.png");
  remove("b.png");
}

TEST_F(Images, PcxKeyOnScreenAndOff) {
  Pcx p{3, 1, 8, 3, 3};
  p.rows = {{10, 20, 30, 11, 21, 31, 12, 22, 32}};  // (10,11,12) (20,21,22) (30,31,32)
  p.save("key.pcx");
  uint32_t key = pixel_rgba(20, 21, 22, 255);
  fill(0, 0, 3, 1, BLUE);
  EXPECT_EQ("OK", report("LOAD IMAGE \"key.pcx\" TO 0, 0 KEY " + std::to_string(key)));
  EXPECT_EQ(pixel_rgba(10, 11, 12, 255), at(0, 0));
  EXPECT_EQ(BLUE, at(1, 0));
  EXPECT_EQ("OK", report("LOAD IMAGE \"key.pcx\" TO 0, 300 KEY " + std::to_string(key)));
  EXPECT_EQ(pixel_rgba(20, 21, 22, 0), at(1, 300));
  EXPECT_EQ(pixel_rgba(30, 31, 32, 255), at(2, 300));
  remove("key.pcx");
}
