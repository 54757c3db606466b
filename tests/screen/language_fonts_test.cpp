/*
 * Builds a temporary root directory with a script, points QUORVEL_ROOT at it and loads fonts from
 * there into the text screen. The fixture saves the old value of the variable before it changes
 * it; TearDown puts that back and deletes the directory. A failed load shows twice, as -1 and as a
 * code in the global err, which stays set until a test clears it.
 */
#include <unistd.h>
#include <cstdlib>
#include <string>
#include "needs.h"
#include "screen/qv_conio.h"
#include "screen_fixture.h"

namespace {

// A root whose sys/fonts holds the Japanese font, as tools/prepare-root.sh
// makes it.
class LanguageFonts : public TextScreen {
protected:
  void SetUp() override {
    TextScreen::SetUp();
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/qv_root_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    ASSERT_EQ(system(("bash " QV_SOURCE_DIR "/tools/prepare-root.sh " + root).c_str()), 0);
    QV_NEEDS(access((root + "/sys/fonts/misaki_gothic_w.ttf").c_str(), R_OK) == 0,
             "the font of fonts-misaki");
    const char *old = getenv("QUORVEL_ROOT");
    saved = old ? old : "";
    setenv("QUORVEL_ROOT", root.c_str(), 1);
  }
  void TearDown() override {
    setenv("QUORVEL_ROOT", saved.c_str(), 1);
    system(("rm -rf " + root).c_str());
    TextScreen::TearDown();
  }
  std::string root, saved;
};

TEST_F(LanguageFonts, JapaneseTwiceKeepsItsFont) {
  int first = qv_load_lang_resources(4);
  ASSERT_GT(first, 0) << (int)err;
  const char *name = tv_font_info(tv_current_font_index(), nullptr, nullptr);
  EXPECT_STREQ(name, "misaki_gothic_w");
  err = 0;
  // Font 0 becomes current again, so the index checked below can only come from the second call.
  sc0.setFontByIndex(0);
  // A second selection finds the font registered and selects it again.
  EXPECT_EQ(qv_load_lang_resources(4), first);
  EXPECT_EQ(tv_current_font_index(), first);
  EXPECT_EQ(err, 0);
  // Other languages need no font.
  EXPECT_EQ(qv_load_lang_resources(1), 0);
}

TEST_F(LanguageFonts, FontFilesThatAreMissingOrNoFonts) {
  EXPECT_EQ(qv_load_font((root + "/none.ttf").c_str()), -1);
  EXPECT_EQ(err, ERR_FILE_OPEN);
  std::string junk = root + "/junk.ttf";
  FILE *f = fopen(junk.c_str(), "w");
  fputs("not a font at all", f);
  fclose(f);
  err = 0;
  EXPECT_EQ(qv_load_font(junk.c_str()), -1);
  EXPECT_EQ(err, ERR_FONT);
  err = 0;
  EXPECT_EQ(qv_font(tv_font_count()), -1);
  EXPECT_EQ(err, ERR_VALUE);
  err = 0;
}

}  // namespace
