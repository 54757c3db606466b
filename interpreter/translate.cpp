// Message lookup: English text in, text of the configured language out.
//
// A translation is the first pair of the language's table whose English text
// is byte-for-byte equal to the text asked for. gettext runs on every error
// report and on many messages, so each table gets a hash index, built once on
// the first lookup, that gives the same row as a walk from the table's start.
#include "messages.h"
#include <cstdint>
#include <cstdio>
#include <cstring>

const message_t *const translations[LANGUAGE_COUNT] = {
  nullptr, msgs_de, msgs_fr, msgs_es, msgs_ja, msgs_ru,
};

namespace {

// Open addressing with linear probing; 512 slots keep the tables below 40%
// full. A slot holds a row number plus one, 0 marks an empty slot.
constexpr unsigned INDEX_SLOTS = 512;
static_assert(INDEX_SLOTS > 2 * MESSAGE_COUNT, "index must stay sparse");

uint32_t text_hash(const char *text) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (const unsigned char *p = (const unsigned char *)text; *p; ++p)
    h = (h ^ *p) * 16777619u;
  return h;
}

struct TableIndex {
  const message_t *table = nullptr;
  uint16_t slot[INDEX_SLOTS] = {};

  void build(const message_t *rows) {
    table = rows;
    for (unsigned row = 0; rows[row].en; ++row) {
      unsigned s = text_hash(rows[row].en) & (INDEX_SLOTS - 1);
      bool known = false;
      while (slot[s]) {
        // A repeated key keeps its first row, as a walk from the start would.
        if (strcmp(rows[slot[s] - 1].en, rows[row].en) == 0) {
          known = true;
          break;
        }
        s = (s + 1) & (INDEX_SLOTS - 1);
      }
      if (!known)
        slot[s] = (uint16_t)(row + 1);
    }
  }

  const char *find(const char *text) const {
    unsigned s = text_hash(text) & (INDEX_SLOTS - 1);
    for (; slot[s]; s = (s + 1) & (INDEX_SLOTS - 1)) {
      const message_t &m = table[slot[s] - 1];
      if (strcmp(m.en, text) == 0)
        return m.tr;
    }
    return nullptr;
  }
};

struct Indexes {
  TableIndex lang[LANGUAGE_COUNT];
  Indexes() {
    for (int i = 1; i < LANGUAGE_COUNT; ++i)
      lang[i].build(translations[i]);
  }
};

const Indexes &indexes() {
  static const Indexes built;  // built once, on the first lookup
  return built;
}

}  // namespace

const char *gettext_in(int language, const char *text) {
  if (language < 1 || language >= LANGUAGE_COUNT || !text)
    return text;
  const char *tr = indexes().lang[language].find(text);
  return tr ? tr : text;
}

char *gettext(const char *text) noexcept {
  // The tables are constant; the type is the C library's.
  return const_cast<char *>(gettext_in(message_language(), text));
}

int plural_class(int language, uint64_t n) {
  switch (language) {
  case 1: case 3: return n == 1 ? 0 : 1;  // German, Spanish
  case 2: return n <= 1 ? 0 : 1;           // French: 0 and 1 take the singular
  case 5:                                  // Russian
    if (n % 10 == 1 && n % 100 != 11) return 0;
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return 1;
    return 2;
  default: return 0;
  }
}

const char *gettext_count(const char *text, uint64_t n) {
  int language = message_language();
  const char *tr = gettext_in(language, text);
  if (!strchr(tr, '|'))
    return tr;
  // Forms are separated by "|"; a missing form falls back to the last one.
  int wanted = plural_class(language, n);
  const char *start = tr;
  for (int i = 0; i < wanted; ++i) {
    const char *bar = strchr(start, '|');
    if (!bar) break;
    start = bar + 1;
  }
  size_t len = strcspn(start, "|");
  static char form[128];
  if (len >= sizeof(form)) len = sizeof(form) - 1;
  memcpy(form, start, len);
  form[len] = 0;
  return form;
}

const char *error_message(int code) {
  if (code >= 0 && code < ERRMSG_COUNT)
    return gettext(errmsg[code]);
  // The format is our own table's, with exactly one %d in every language.
  static char unknown[64];
  snprintf(unknown, sizeof(unknown), gettext("Error %d"), code);
  return unknown;
}
