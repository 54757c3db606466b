// Message tables, gettext and the messages of error codes.
#include "messages.h"
#include <gtest/gtest.h>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

// The library reads the language from the settings; here a test sets it.
static int test_language;
int message_language() { return test_language; }

namespace {

// Sets the language for one scope. The destructor goes back to 0 (English), not to the value
// before, so guards must not be nested.
struct LanguageGuard {
  explicit LanguageGuard(int language) { test_language = language; }
  ~LanguageGuard() { test_language = 0; }
};

// Labels for failure messages, indexed by the same language number as translations.
const char *const language_codes[LANGUAGE_COUNT] = {"en", "de", "fr", "es", "ja", "ru"};

// Collects pointers to the rows up to the one whose en is null, which ends a table and is not
// included.
std::vector<const message_t *> rows_of(const message_t *table) {
  std::vector<const message_t *> rows;
  for (const message_t *m = table; m->en; ++m)
    rows.push_back(m);
  return rows;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(const char *text) {
  const unsigned char *p = (const unsigned char *)text;
  while (*p) {
    unsigned c = *p, n;
    uint32_t cp;
    if (c < 0x80) { ++p; continue; }
    // C0 and C1 could only start overlong forms of ASCII, so two-byte leads begin at C2, and
    // two-byte forms need no check after decoding.
    if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 2; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; }
    else return false;
    for (unsigned i = 1; i <= n; ++i) {
      // The terminating NUL is no continuation byte either, so a sequence cut off by the end of
      // the text fails here before anything behind it is read.
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // These ranges can't be told from the lead byte alone: E0 80 80 decodes to 0, which is
    // overlong, and F4 90 80 80 to 0x110000, which is too large.
    if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    p += n + 1;
  }
  return true;
}

// The printf conversions of a text, in order ("%d", "%s", "%%" ...).
std::vector<std::string> conversions(const char *text) {
  // Whole conversions are kept, flags, width and length included, so "%5d" and "%d" count as
  // different. "from %d to %d" gives two entries of "%d".
  std::vector<std::string> found;
  for (const char *p = text; *p; ++p) {
    if (*p != '%') continue;
    // The loops below test *p before strchr because strchr also finds the terminating NUL and
    // would let p run past the end.
    const char *start = p++;
    while (*p && strchr("-+ #0", *p)) ++p;
    while (*p && (isdigit((unsigned char)*p) || *p == '.' || *p == '*')) ++p;
    while (*p && strchr("hlLzjt", *p)) ++p;
    // A text ending inside a conversion keeps the unfinished piece; the break is needed because
    // the ++p of the loop would step over the NUL.
    if (!*p) { found.push_back(start); break; }
    found.emplace_back(start, p + 1);
  }
  return found;
}

// Blanks, tabs and line ends before and after the words of a text.
std::pair<std::string, std::string> edges(const char *text) {
  std::string s(text);
  size_t first = s.find_first_not_of(" \t\n");
  // A text of blanks alone counts wholly as leading edge. Without this return, substr would be
  // called with npos and throw.
  if (first == std::string::npos) return {s, ""};
  size_t last = s.find_last_not_of(" \t\n");
  return {s.substr(0, first), s.substr(last + 1)};
}

bool ends_with_ideographic_stop(const std::string &text) {
  // In a text of blanks only, find_last_not_of gives npos, and adding 1 wraps to 0, so body is
  // empty. Each mark takes three bytes in UTF-8, hence the 3 below.
  std::string body = text.substr(0, text.find_last_not_of(" \t\n") + 1);
  for (const char *stop : {"、", "。"})
    if (body.size() >= 3 && body.compare(body.size() - 3, 3, stop) == 0) return true;
  return false;
}

// Words of two or more capitals: BASIC keywords and names that stay as they
// are in every language. A few abbreviations do get translated.
std::vector<std::string> kept_words(const char *text) {
  static const std::set<std::string> translated = {"SD", "OS", "ID", "CPU"};
  std::vector<std::string> words;
  std::string run;
  // The loop has no end condition because the NUL must pass through the body as a non-letter, to
  // close the last word before the return. "PROC without CALL/FN" gives PROC, CALL and FN.
  for (const char *p = text;; ++p) {
    if (isalpha((unsigned char)*p)) { run += *p; continue; }
    bool capitals = run.size() >= 2;
    for (char c : run) capitals = capitals && isupper((unsigned char)c);
    if (capitals && !translated.count(run)) words.push_back(run);
    run.clear();
    if (!*p) return words;
  }
}

// The lookup rule itself: the first byte-equal English text of the table.
const char *first_match(int language, const char *text) {
  // Serves as the plain reference for gettext_in. Where nothing matches it returns the argument
  // itself, not a copy, so callers can compare pointers.
  if (language < 1 || language > 5) return text;
  for (const message_t *m = translations[language]; m->en; ++m)
    if (strcmp(m->en, text) == 0) return m->tr;
  return text;
}

TEST(ErrorMessages, SeventyMessagesByCode) {
  struct { unsigned code; const char *text; } cases[] = {
    {0, "OK"}, {1, "Division by zero"}, {6, "too many nested GOSUB"},
    {19, "'(' or ')' expected"}, {25, "Syntax error"}, {27, "Break"}, {28, "Line too long"},
    {39, "Out of memory"}, {40, "Can't continue"}, {62, "PROC without CALL/FN"},
    {63, "CHAIN failed"}, {69, "Data Abort"},
  };
  for (auto &c : cases) EXPECT_STREQ(errmsg[c.code], c.text) << "code " << c.code;
  // Two codes sharing one text would make the set smaller than the table.
  std::set<std::string> distinct;
  for (unsigned code = 0; code < ERRMSG_COUNT; ++code) {
    ASSERT_NE(errmsg[code], nullptr) << "code " << code;
    distinct.insert(errmsg[code]);
  }
  EXPECT_EQ(distinct.size(), (size_t)ERRMSG_COUNT);
}

TEST(MessageKeys, HoldEveryErrorMessageOnce) {
  std::set<std::string> keys;
  size_t n = 0;
  for (; message_keys[n]; ++n) keys.insert(message_keys[n]);
  // The list ends with a null pointer; its length must agree with MESSAGE_COUNT, which other tests
  // use to take the keys as a range.
  EXPECT_EQ(n, (size_t)MESSAGE_COUNT);
  EXPECT_EQ(keys.size(), n) << "a key appears twice";
  for (unsigned code = 0; code < ERRMSG_COUNT; ++code)
    EXPECT_TRUE(keys.count(errmsg[code])) << errmsg[code];
  for (const char *k : {"expected command", "from %d to %d", "min %d", "max %d", " files, ",
                        " bytes.\n", "Directory ", "unknown memory size\n", " in ", "Error %d"})
    EXPECT_TRUE(keys.count(k)) << k;
}

TEST(TranslationTables, ListedByLanguageNumber) {
  EXPECT_EQ(translations[0], nullptr);
  EXPECT_EQ(translations[1], msgs_de);
  EXPECT_EQ(translations[2], msgs_fr);
  EXPECT_EQ(translations[3], msgs_es);
  EXPECT_EQ(translations[4], msgs_ja);
  EXPECT_EQ(translations[5], msgs_ru);
}

// The checks work in both directions: a row with an unknown key fails inside the loop, a key
// without a row fails in the comparison of the sets. The closing row must have a null tr as well
// as a null en.
TEST(TranslationTables, SameKeysAsTheKeyList) {
  std::set<std::string> keys(message_keys, message_keys + MESSAGE_COUNT);
  for (int lang = 1; lang < LANGUAGE_COUNT; ++lang) {
    SCOPED_TRACE(language_codes[lang]);
    auto rows = rows_of(translations[lang]);
    EXPECT_EQ(rows.size(), (size_t)MESSAGE_COUNT);
    std::set<std::string> table_keys;
    for (auto *m : rows) {
      EXPECT_TRUE(table_keys.insert(m->en).second) << "twice: " << m->en;
      EXPECT_TRUE(keys.count(m->en)) << "not a key: " << m->en;
    }
    EXPECT_EQ(table_keys, keys);
    EXPECT_EQ(translations[lang][rows.size()].tr, nullptr);
  }
}

TEST(TranslationTables, TranslationsKeepFormatBlanksAndKeywords) {
  for (int lang = 1; lang < LANGUAGE_COUNT; ++lang) {
    for (auto *m : rows_of(translations[lang])) {
      SCOPED_TRACE(std::string(language_codes[lang]) + ": " + m->en);
      // An assertion that ends the test, since the std::string built from tr next must not get a
      // null pointer.
      ASSERT_NE(m->tr, nullptr);
      EXPECT_NE(std::string(m->tr).find_first_not_of(" \t\n"), std::string::npos);
      EXPECT_TRUE(valid_utf8(m->tr));
      EXPECT_TRUE(valid_utf8(m->en));
      // Plural forms are separated by "|"; each keeps the key's form.
      std::string tr(m->tr);
      // Cuts the translation at each "|". For "a|b" the first round has bar 1 and form "a", the
      // second starts at 2, finds no bar and takes "b". The break comes before start could be
      // computed from npos.
      for (size_t start = 0, bar;; start = bar + 1) {
        bar = tr.find('|', start);
        std::string form = tr.substr(start, bar == std::string::npos ? bar : bar - start);
        EXPECT_EQ(conversions(form.c_str()), conversions(m->en));
        auto want = edges(m->en);
        // A blank after ideographic punctuation may go: the mark is spaced.
        if (ends_with_ideographic_stop(form)) want.second.erase(0, want.second.find_first_not_of(' '));
        EXPECT_EQ(edges(form.c_str()), want) << form;
        if (bar == std::string::npos) break;
      }
      // Keywords are looked for in the whole translation, not in every plural form.
      for (auto &w : kept_words(m->en))
        EXPECT_NE(strstr(m->tr, w.c_str()), nullptr) << "keyword " << w;
    }
  }
}

TEST(TranslationTables, TranslationsAreNotEnglishCopies) {
  // A few texts are spelled alike in some language ("OK", "Variables:");
  // a table that is mostly English has not been translated.
  for (int lang = 1; lang < LANGUAGE_COUNT; ++lang) {
    int same = 0;
    for (auto *m : rows_of(translations[lang])) same += strcmp(m->en, m->tr) == 0;
    EXPECT_LT(same, 12) << language_codes[lang];
  }
}

TEST(Gettext, EqualsFirstMatchForEveryKeyAndLanguage) {
  // Runs from -1 to LANGUAGE_COUNT to take in one number outside the range at either end.
  for (int lang = -1; lang <= LANGUAGE_COUNT; ++lang)
    for (const char *const *k = message_keys; *k; ++k) {
      // A copy of the key: the lookup compares bytes, not pointers.
      std::string copy(*k);
      // This compares addresses: a hit must return the tr pointer of the table, a miss the very
      // pointer passed in.
      EXPECT_EQ(gettext_in(lang, copy.c_str()), first_match(lang, copy.c_str()))
          << "language " << lang << ": " << *k;
    }
}

TEST(Gettext, PluralClassesByCount) {
  // The de column also serves language 3; languages 0 and 4 have a single class. Russian goes by
  // the last digits: 21 and 101 are class 0 like 1, but 11 and 111 are class 2.
  struct { uint64_t n; int de, fr, ru; } cases[] = {
    {0, 1, 0, 2},   {1, 0, 0, 0},   {2, 1, 1, 1},   {4, 1, 1, 1},   {5, 1, 1, 2},
    {11, 1, 1, 2},  {12, 1, 1, 2},  {14, 1, 1, 2},  {21, 1, 1, 0},  {22, 1, 1, 1},
    {25, 1, 1, 2},  {101, 1, 1, 0}, {111, 1, 1, 2}, {112, 1, 1, 2}, {1000001, 1, 1, 0},
  };
  for (auto &c : cases) {
    EXPECT_EQ(plural_class(0, c.n), 0) << c.n;
    EXPECT_EQ(plural_class(1, c.n), c.de) << c.n;
    EXPECT_EQ(plural_class(3, c.n), c.de) << c.n;
    EXPECT_EQ(plural_class(2, c.n), c.fr) << c.n;
    EXPECT_EQ(plural_class(4, c.n), 0) << c.n;
    EXPECT_EQ(plural_class(5, c.n), c.ru) << c.n;
  }
}

// The count picks one of the forms that "|" separates: 22 is class 1 in Russian and gives "байта".
// A translation without a bar, like that of "Syntax error", serves for any count, and English keys
// come back unchanged even for 1.
TEST(Gettext, CountedWordsTakeTheirForm) {
  struct { int lang; uint64_t n; const char *en, *tr; } cases[] = {
    {0, 1, " files, ", " files, "},     {1, 1, " files, ", " Datei, "},
    {1, 7, " files, ", " Dateien, "},   {2, 0, " files, ", " fichier, "},
    {3, 2, " arrays, ", " matrices, "}, {4, 3, " files, ", " ファイル、"},
    {5, 1, " files, ", " файл, "},      {5, 3, " files, ", " файла, "},
    {5, 11, " files, ", " файлов, "},   {5, 22, " bytes.\n", " байта.\n"},
    {5, 5, " lists\n", " списков\n"},   {2, 1, "Syntax error", "Erreur de syntaxe"},
  };
  for (auto &c : cases) {
    LanguageGuard lang(c.lang);
    EXPECT_STREQ(gettext_count(c.en, c.n), c.tr) << c.lang << " " << c.n << " " << c.en;
  }
}

TEST(Gettext, KnownTranslations) {
  // Texts written out here catch translations attached to the wrong key, which the comparisons
  // against the tables themselves can't notice.
  struct { int lang; const char *en, *tr; } cases[] = {
    {1, "Syntax error", "Syntaxfehler"},
    {2, "Division by zero", "Division par zéro"},
    {3, "from %d to %d", "de %d a %d"},
    {4, "Out of memory", "メモリが足りません"},
    {5, "File not open", "Файл не открыт"},
    {1, "OK", "OK"},
    {2, " in ", " à la ligne "},
  };
  for (auto &c : cases) EXPECT_STREQ(gettext_in(c.lang, c.en), c.tr);
}

TEST(Gettext, PassesThroughWhatNoTableHolds) {
  // Near misses: a different case, an added blank or an added line end is enough to find nothing.
  // EXPECT_EQ on the pointers demands the argument itself back.
  const char *texts[] = {"no such message", "", "syntax error", "Syntax error ", "OK\n"};
  for (int lang = 0; lang < LANGUAGE_COUNT; ++lang)
    for (const char *t : texts) EXPECT_EQ(gettext_in(lang, t), t) << lang << ": " << t;
  EXPECT_EQ(gettext_in(1, nullptr), nullptr);
}

TEST(Gettext, EnglishAndLanguagesOutOfRangeReturnTheText) {
  const char *text = errmsg[25];
  // The smallest int is written as a difference because 2147483648 doesn't fit an int; the literal
  // would get a wider type, and the braced list needs a single type.
  for (int lang : {0, -1, 6, 7, 255, -2147483647 - 1, 2147483647})
    EXPECT_EQ(gettext_in(lang, text), text) << lang;
}

TEST(Gettext, FollowsTheConfiguredLanguage) {
  const char *text = "Type mismatch";
  const char *expected[LANGUAGE_COUNT] = {
    "Type mismatch", "Falscher Typ", "Types incompatibles", "Tipos incompatibles",
    "型が一致しません", "Несоответствие типов"};
  for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
    LanguageGuard g(lang);
    EXPECT_STREQ(gettext(text), expected[lang]);
  }
  // Language 6 is the first without a table; the text must come back as the same pointer, not just
  // with equal content.
  LanguageGuard g(6);
  EXPECT_EQ(gettext(text), text);
}

TEST(ErrorMessage, CodesWithAMessage) {
  for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
    LanguageGuard g(lang);
    // Comparing pointers shows that error_message hands on the result of gettext for these codes
    // and doesn't format a copy.
    for (int code = 0; code < ERRMSG_COUNT; ++code)
      EXPECT_EQ(error_message(code), gettext(errmsg[code])) << lang << " " << code;
  }
}

TEST(ErrorMessage, CodesAboveTheTableReadAsNumbers) {
  // The number goes into the translated "Error %d". Code 70 is the first behind the table, and
  // negative codes must take this path too instead of indexing errmsg.
  struct { int lang; int code; const char *text; } cases[] = {
    {0, ERRMSG_COUNT, "Error 70"}, {0, 255, "Error 255"}, {1, 100, "Fehler 100"},
    {2, 70, "Erreur 70"}, {3, 71, "Error 71"}, {4, 200, "エラー 200"}, {5, 99, "Ошибка 99"},
    {0, -1, "Error -1"}, {1, -2147483647 - 1, "Fehler -2147483648"},
  };
  for (auto &c : cases) {
    LanguageGuard g(c.lang);
    EXPECT_STREQ(error_message(c.code), c.text);
  }
}

}  // namespace
