// The keyboard overlay picture: legends of the current layout on the template.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include "sdl/TKeyboard.h"

namespace {

// Replaces the painter of the key legends with a recorder, so the tests can check which character
// was drawn where and in which colour without looking at glyph pixels. layoutPicture builds the
// picture from a template file under QUORVEL_ROOT and keeps it until the layout changes;
// drawLayout blends it into a pixel buffer or an SDL renderer. SetUp installs the recorder before
// a picture is requested, because a kept picture paints no legends again.
struct legend_call {
  int x, y;
  uint32_t c, colour;
};
// The recorder has no parameter for its own data, so the calls collect in this global, which SetUp
// empties.
std::vector<legend_call> calls;

void record(int x, int y, int w, int h, uint32_t c, uint32_t colour, uint32_t *buf, int pitch) {
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);
  // The pitch counts pixels, not bytes: one row of the 900 pixel wide picture.
  EXPECT_EQ(pitch, 900);
  ASSERT_NE(buf, nullptr);
  calls.push_back({x, y, c, colour});
}

// Looks through all calls, so the painting order does not matter; colour 0 is that of ordinary
// legends.
bool drawn(uint32_t c, int x, int y, uint32_t colour = 0) {
  for (const legend_call &l : calls)
    if (l.c == c && l.x == x && l.y == y && l.colour == colour) return true;
  return false;
}

class Overlay : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("QUORVEL_ROOT", QV_SOURCE_DIR, 1);
    calls.clear();
    TKeyboard::legend_painter = record;
    keyboard_layout = 1;
    TKeyboard::setLayout(1);
    TKeyboard::showLayout(true);
  }
  void TearDown() override {
    // Hiding has to come first, since the next call passes a null screen.
    TKeyboard::showLayout(false);
    TKeyboard::drawLayout(nullptr, 0, 0, 0, nullptr);  // drops the picture
    TKeyboard::legend_painter = nullptr;
    unsetenv("QUORVEL_ROOT");
  }
};

TEST_F(Overlay, LegendsLandOnTheirKeys) {
  const uint32_t *pic = TKeyboard::layoutPicture();
  ASSERT_NE(pic, nullptr);
  // A: row 3, column 1, so x = 105 - 60 + 60 and y = 180.
  EXPECT_TRUE(drawn('a', 115, 154));
  // Legends start 10 pixels right of the key's x. The plain one is 26 above its y (180 - 26 = 154)
  // and the shifted one 50 above (180 - 50 = 130).
  EXPECT_TRUE(drawn('A', 115, 130));
  // The 1 key: row 1, column 1.
  EXPECT_TRUE(drawn('1', 70, 34));
  EXPECT_TRUE(drawn('!', 70, 10));
  // The name, centred at x = 430 on the space bar.
  EXPECT_TRUE(drawn('E', 430 - 8 * 12, 274));
  // "English (US)" has 12 characters of 16 pixels, so it starts at 430 - 96 = 334 and its last
  // character, index 11, is at 334 + 176 = 510.
  EXPECT_TRUE(drawn(')', 430 - 8 * 12 + 16 * 11, 274));
  // Table entries without a character must not reach the painter.
  for (const legend_call &l : calls) EXPECT_GE(l.c, 32u);
  for (int i = 0; i < TKeyboard::PICTURE_W * TKeyboard::PICTURE_H; i++)
    ASSERT_EQ(pic[i] >> 24, 0xD0u) << i;
}

TEST_F(Overlay, DeadKeysAreBlueAndAltGrSitsOnTheRight) {
  TKeyboard::setLayout(2);
  ASSERT_NE(TKeyboard::layoutPicture(), nullptr);
  // Alpha is the top byte and red the lowest, so 0xFFFF0000 is opaque blue.
  EXPECT_TRUE(drawn('^', 10, 34, 0xFFFF0000));          // dead circumflex left of 1
  // AltGr legends start 34 pixels into the key instead of 10: 30 + 180 + 34 = 244.
  EXPECT_TRUE(drawn(0x20AC, 30 + 60 * 3 + 34, 94));     // € on E: row 2, column 3
  EXPECT_TRUE(drawn('@', 30 + 60 + 34, 94));
  EXPECT_TRUE(drawn('Q', 30 + 60 + 10, 70));
}

TEST_F(Overlay, LayoutChangeRebuildsThePicture) {
  ASSERT_NE(TKeyboard::layoutPicture(), nullptr);
  calls.clear();
  TKeyboard::layoutPicture();
  EXPECT_TRUE(calls.empty());  // kept while nothing changes
  TKeyboard::setLayout(3);
  TKeyboard::layoutPicture();
  EXPECT_TRUE(drawn('q', 115, 154));  // AZERTY
}

TEST_F(Overlay, MissingTemplateDrawsNothing) {
  setenv("QUORVEL_ROOT", "/nonexistent", 1);
  TKeyboard::setLayout(1);
  EXPECT_EQ(TKeyboard::layoutPicture(), nullptr);
  // An unusual fill colour, so that any write to the screen would show.
  std::vector<uint32_t> screen(960 * 540, 0xFF123456);
  TKeyboard::drawLayout(screen.data(), 960, 960, 540, nullptr);
  for (uint32_t p : screen) ASSERT_EQ(p, 0xFF123456u);
}

TEST_F(Overlay, TemplateOfTheWrongSizeDrawsNothing) {
  std::string root = ::testing::TempDir() + "qv_overlay_root";
  mkdir(root.c_str(), 0755);
  mkdir((root + "/sys").c_str(), 0755);
  mkdir((root + "/sys/ui").c_str(), 0755);
  std::vector<uint32_t> small(10 * 10, 0xFFFFFFFF);
  ASSERT_TRUE(stbi_write_png((root + "/sys/ui/KB_Template.png").c_str(), 10, 10, 4, small.data(), 40));
  setenv("QUORVEL_ROOT", root.c_str(), 1);
  TKeyboard::setLayout(1);
  EXPECT_EQ(TKeyboard::layoutPicture(), nullptr);
  // Asked twice, because a failed load must give null again on the next request.
  EXPECT_EQ(TKeyboard::layoutPicture(), nullptr);
  EXPECT_TRUE(calls.empty());
  std::string cmd = "rm -rf '" + root + "'";
  (void)system(cmd.c_str());
}

TEST_F(Overlay, BlendsIntoTheBottomOfTheViewport) {
  std::vector<uint32_t> screen(960 * 540, 0xFF000000);
  const uint32_t *pic = TKeyboard::layoutPicture();
  ASSERT_NE(pic, nullptr);
  // At 960 x 540 the picture is drawn 1:1 at (32, 230).
  TKeyboard::drawLayout(screen.data(), 960, 960, 540, nullptr);
  uint32_t src = pic[0], out = screen[230 * 960 + 32];
  // Over black only the picture's share remains: a channel of 255 becomes 255 * 208 / 255 = 208.
  EXPECT_EQ(out & 0xFF, (src & 0xFF) * 0xD0 / 255);
  EXPECT_EQ(out >> 24, 0xFFu);
  EXPECT_EQ(screen[229 * 960 + 32], 0xFF000000u);
  EXPECT_EQ(screen[230 * 960 + 31], 0xFF000000u);
  EXPECT_EQ(screen[539 * 960 + 500], 0xFF000000u);  // the bottom margin stays

  TKeyboard::showLayout(false);
  std::vector<uint32_t> hidden(960 * 540, 0xFF000000);
  TKeyboard::drawLayout(hidden.data(), 960, 960, 540, nullptr);
  for (uint32_t p : hidden) ASSERT_EQ(p, 0xFF000000u);
}

TEST_F(Overlay, ScalesIntoASmallViewport) {
  std::vector<uint32_t> screen(480 * 270, 0xFF000000);
  // Half of 960 x 540, so the 900 x 300 picture and its offset are halved too. It covers columns
  // 16 to 465 and rows 115 to 264; the checks below sit on both sides of that edge.
  SDL_Rect v{0, 0, 480, 270};
  TKeyboard::drawLayout(screen.data(), 480, 480, 270, &v);
  // 450 x 150 at (16, 115).
  EXPECT_NE(screen[115 * 480 + 16], 0xFF000000u);
  EXPECT_NE(screen[264 * 480 + 465], 0xFF000000u);
  EXPECT_EQ(screen[265 * 480 + 465], 0xFF000000u);
  EXPECT_EQ(screen[264 * 480 + 466], 0xFF000000u);
}

}  // namespace

namespace {

TEST_F(Overlay, RendererFormDrawsIntoTheViewportAndRestoresIt) {
  SDL_Surface *target = SDL_CreateRGBSurfaceWithFormat(0, 960, 540, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(target, nullptr);
  SDL_Renderer *r = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(r, nullptr) << SDL_GetError();
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_Rect viewport{0, 0, 960, 540};
  SDL_RenderSetViewport(r, &viewport);
  TKeyboard::drawLayout(r, &viewport);
  SDL_RenderPresent(r);
  const uint32_t *px = (const uint32_t *)target->pixels;
  // SDL gives the pitch in bytes, and a pixel takes four.
  int pitch = target->pitch / 4;
  EXPECT_NE(px[230 * pitch + 32] & 0xFFFFFF, 0u);
  EXPECT_EQ(px[229 * pitch + 32] & 0xFFFFFF, 0u);
  SDL_Rect now;
  SDL_RenderGetViewport(r, &now);
  EXPECT_EQ(now.w, 960);
  TKeyboard::showLayout(false);
  // Has to run before the renderer is destroyed: that also destroys its textures, and m_layout_tex
  // would be left pointing at a dead one.
  TKeyboard::drawLayout(r, &viewport);  // hidden: frees the texture
  EXPECT_EQ(TKeyboard::m_layout_tex, nullptr);
  SDL_DestroyRenderer(r);
  // The software renderer draws into this surface, so the surface is freed last.
  SDL_FreeSurface(target);
}

}  // namespace
