// Start-up screen content: taglines, version text and the logo picture.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "interpreter/epigrams.h"

namespace {

// Number of code points of a valid UTF-8 text, -1 when it is not valid.
int utf8_length(const char *text) {
  const unsigned char *s = (const unsigned char *)text;
  int n = 0;
  while (*s) {
    unsigned c = *s, extra;
    uint32_t cp;
    if (c < 0x80) { extra = 0; cp = c; }
    else if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
    else return -1;
    for (unsigned i = 1; i <= extra; i++) {
      if ((s[i] & 0xC0) != 0x80) return -1;
      cp = cp << 6 | (s[i] & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF))
      return -1;
    if (cp < 32) return -1;  // no control characters on the start-up screen
    s += extra + 1;
    n++;
  }
  return n;
}

TEST(StartupContent, TaglinesAreShortDistinctUtf8) {
  std::set<std::string> seen;
  for (int i = 0; i < EPIGRAM_COUNT; i++) {
    ASSERT_NE(epigrams[i], nullptr) << i;
    int len = utf8_length(epigrams[i]);
    EXPECT_GT(len, 0) << i;
    EXPECT_LE(len, 44) << epigrams[i];
    EXPECT_TRUE(seen.insert(epigrams[i]).second) << epigrams[i];
  }
  EXPECT_EQ(seen.size(), 168u);
}

TEST(StartupContent, NameAndVersion) {
  EXPECT_STREQ(product_name, "Quorvel");
  EXPECT_EQ(strlen(version_text), 21u);
  EXPECT_EQ(utf8_length(version_text), 21);
}

uint16_t le16(const uint8_t *p) { return p[0] | p[1] << 8; }

TEST(StartupContent, LogoIsA160By62RunLengthPcx) {
  const uint8_t *p = logo_pcx;
  ASSERT_GT(logo_pcx_size, 128u + 769u);
  EXPECT_EQ(p[0], 10);  // manufacturer
  EXPECT_EQ(p[2], 1);   // run-length encoding
  EXPECT_EQ(p[3], 8);   // bits per pixel
  EXPECT_EQ(le16(p + 8) - le16(p + 4) + 1, LOGO_WIDTH);
  EXPECT_EQ(le16(p + 10) - le16(p + 6) + 1, LOGO_HEIGHT);
  EXPECT_EQ(p[65], 1);  // planes
  EXPECT_EQ(le16(p + 66), LOGO_WIDTH);
  EXPECT_EQ(p[logo_pcx_size - 769], 12);  // the 256-colour palette follows

  // The image data decodes to exactly one byte per pixel, the top rows blank.
  size_t pos = 128, pixels = 0, end = logo_pcx_size - 769;
  std::string image;
  while (pos < end) {
    uint8_t b = p[pos++];
    size_t count = 1;
    if (b >= 0xC0) {
      count = b & 0x3F;
      ASSERT_LT(pos, end);
      b = p[pos++];
    }
    image.append(count, (char)b);
    pixels += count;
  }
  EXPECT_EQ(pixels, (size_t)LOGO_WIDTH * LOGO_HEIGHT);
  EXPECT_GT(image.find_first_not_of('\0'), (size_t)LOGO_WIDTH * LOGO_TOP_ROWS);
}

}  // namespace
