#include "screen/qv_conio.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include "error.h"
#include "messages.h"
#include "output.h"
#include "screen/tTVscreen.h"
#include "screen/tvutil.h"

// Message languages by number; 4 is Japanese.
static const int LANGUAGE_JAPANESE = 4;

int qv_font(int i) {
  if (i < 0 || i >= tv_font_count()) {
    E_VALUE(0, tv_font_count() - 1);
    return -1;
  }
  sc0.setFontByIndex(i);
  sc0.forget();
  return 0;
}

// The registry name of a font file: the file name without directory, cut at
// its last "." when that is not its first character.
static std::string font_name(const char *path) {
  std::string name = path;
  size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

int qv_load_font(const char *path) {
  FILE *f = fopen(path, "rb");
  if (!f) {
    err = ERR_FILE_OPEN;
    return -1;
  }
  long size = -1;
  if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
  if (size <= 0 || fseek(f, 0, SEEK_SET) != 0) {
    fclose(f);
    err = ERR_FILE_OPEN;
    return -1;
  }
  std::string name = font_name(path);
  if (tv_have_font(name.c_str())) {
    fclose(f);
    err = ERR_FONT;
    err_expected = gettext("font already exists");
    return -1;
  }
  // The registry keeps the data for the rest of the process.
  uint8_t *data = (uint8_t *)malloc((size_t)size);
  if (!data || fread(data, 1, (size_t)size, f) != (size_t)size) {
    free(data);
    fclose(f);
    err = ERR_FILE_READ;
    return -1;
  }
  fclose(f);
  if (tv_addFont(data, name.c_str(), (size_t)size) != 0) {
    free(data);
    err = ERR_FONT;
    err_expected = gettext("not a valid TrueType font file");
    return -1;
  }
  return 0;
}

// A font of the language's directory, loaded unless it is registered
// already (a second selection of the language finds it there).
static bool have_or_load(const std::string &dir, const char *file, const char *name) {
  if (tv_have_font(name)) return true;
  return qv_load_font((dir + file).c_str()) == 0;
}

int qv_load_lang_resources(int language) {
  if (language != LANGUAGE_JAPANESE) return 0;
  // The fonts live in the root's sys/fonts.
  const char *root = getenv("QUORVEL_ROOT");
  std::string dir = std::string(root ? root : ".") + "/sys/fonts/";
  if (!have_or_load(dir, "misaki_gothic_w.ttf", "misaki_gothic_w")) return -1;
  if (!sc0.setFontByName("misaki_gothic_w", 8, 8)) {
    err = ERR_FONT;
    err_expected = gettext("unknown font");
    return -1;
  }
  sc0.forget();
  int result = tv_current_font_index();
  // The taller font is optional: without it the 8 x 8 font stays.
  uint8_t before = err;
  const char *before_detail = err_expected;
  if (have_or_load(dir, "k8x12w.ttf", "k8x12w")) {
    if (sc0.setFontByName("k8x12w", 8, 12)) {
      sc0.forget();
      result = tv_current_font_index();
    }
  } else {
    err = before;
    err_expected = before_detail;
  }
  return result;
}

char *qv_screened_get_line() {
  if (!sc0.edit()) {
    free(sc0.takeEditBuffer());
    return nullptr;
  }
  char *text = sc0.takeEditBuffer();
  if (text && !*text) {
    free(text);
    return nullptr;
  }
  return text ? tlimR(text) : nullptr;
}
