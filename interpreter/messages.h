// Message texts: the English message of every error code, and the tables that
// translate every user-visible message into the five further languages.
#pragma once
#include <cstdint>

// Message languages: 0 English, 1 German, 2 French, 3 Spanish, 4 Japanese,
// 5 Russian.
#define LANGUAGE_COUNT 6
// Error codes 0 to 69 have a message of their own.
#define ERRMSG_COUNT 70
// Pairs in each translation table: the 70 error messages and 120 others.
#define MESSAGE_COUNT 190

// One row of a translation table; a row whose English text is null ends it.
struct message_t {
  const char *en;
  const char *tr;
};

// English messages indexed by error code 0 ("OK") to 69.
extern const char *const errmsg[ERRMSG_COUNT];
// Every English key of the translation tables, ended by null.
extern const char *const message_keys[MESSAGE_COUNT + 1];

extern const message_t msgs_de[];
extern const message_t msgs_fr[];
extern const message_t msgs_es[];
extern const message_t msgs_ja[];
extern const message_t msgs_ru[];
// The tables by language number; entry 0 (English) is null.
extern const message_t *const translations[LANGUAGE_COUNT];

// The configured message language.
int message_language();

// The translation of an English message for the configured language, or the
// text itself when the language is English, out of range or has no entry.
// The result is static text that callers must not change or free. The C
// library declares a gettext of its own (libintl.h, pulled in by <locale>
// and JSON headers); this declaration matches it, so both can be seen in one
// file, and ours is the one that the program links.
extern "C" char *gettext(const char *text) noexcept;
// The same for a given language number.
const char *gettext_in(int language, const char *text);

// The translation of a text printed after a count (" files, "): where the
// language gives plural forms, the one that fits n. The result may live in
// a static buffer that the next call overwrites.
const char *gettext_count(const char *text, uint64_t n);
// The plural class of n in a language: 0 one, 1 many (German, French,
// Spanish); 0 one, 1 few, 2 many (Russian); always 0 in English and Japanese.
int plural_class(int language, uint64_t n);

// The translated message of an error code. Codes without a message of their
// own (above 69, set by ERROR or by a module) read "Error <code>"; that text
// lives in a static buffer that the next such call overwrites.
const char *error_message(int code);
