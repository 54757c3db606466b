// HELP: reference texts of the BASIC keywords, read from one JSON file per
// message language and shown on the console with word wrap.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "basic.h"
#include "console.h"
#include "messages.h"
#include "output.h"
#include "utf8.h"
#include "screen/basic_video.h"
#include "system/basic_config.h"
#include "system/basic_help.h"
#include "system/qv_file.h"
#include "system/user_files.h"

using json = nlohmann::ordered_json;

namespace {

const char *const helps[LANGUAGE_COUNT] = {"en", "de", "fr", "es", "ja", "ru"};

// Parsed documents by language; kept until the process ends.
json *helps_json[LANGUAGE_COUNT];

struct code_name { const char *code, *name; };

const code_name type_names[] = {
  {"bc", "command"}, {"bf", "function"}, {"bn", "constant"}, {"bo", "operator"},
};

const code_name section_names[] = {
  {"bas", "BASIC core"}, {"m", "math"}, {"op", "numeric"}, {"sop", "string"},
  {"io", "input/output"}, {"fs", "file system"}, {"bg", "sprite/background engine"},
  {"pix", "pixel graphics"}, {"scr", "screen handling"}, {"snd", "sound"},
  {"sys", "system"},
};

const code_name item_names[] = {
  {"usage", "Usage"}, {"args", "Arguments"}, {"ret", "Return value"}, {"res", "Result"},
  {"prec", "Precedence"}, {"handler", "Handler"}, {"desc", "Description"},
  {"fonts", "Fonts"}, {"options", "Options"}, {"note", "Note"}, {"bugs", "Bugs"},
  {"ref", "See also"}, {"expressions", "Expressions"}, {"modes", "Modes"},
  {"example", "Example"},
};

struct constant_t { const char *name; int value; };

const constant_t constants[] = {
  {"CONFIG_COLS", 12}, {"MAX_BG", 16}, {"MAX_PADS", 3}, {"MAX_RETVALS", 4},
  {"MAX_SPRITE_W", 1024}, {"MAX_SPRITE_H", 1024}, {"MAX_SPRITES", 128},
  {"MAX_USER_FILES", 256}, {"MML_CHANNELS", 3}, {"NUM_FONTS", 5}, {"max_err", 69},
};

template <size_t N>
const char *lookup_name(const code_name (&table)[N], const std::string &code) {
  for (const code_name &e : table)
    if (code == e.code) return e.name;
  return nullptr;
}

// Theme colours are selected with the escape "F" and the colour's letter.
const char COL_HEADING = 'k', COL_TEXT = 'f', COL_TITLE = 'c', COL_KIND = 'l',
           COL_USAGE = 'n', COL_ARG = 'L';

void colour(char letter) {
  c_putch(0x100000 + 'F');
  c_putch(letter);
}

struct saved_colours {
  int fg, bg;
  saved_colours() : fg(con ? con->fg_color : 1), bg(con ? con->bg_color : 0) {}
  void restore() const {
    if (con) con->setColor(fg, bg);
  }
};

// The cursor column of output device 0.
int cursor_column() {
  if (redirect_output_file < 0 && con) return con->x();
  return dev0_column;
}

int screen_width() { return con ? con->width() : 80; }

bool is_blank(int c) { return c == ' ' || c == '\t'; }

// A line end that the console pager counts: on the screen a line feed
// through the console road, in a redirected file the device's line end.
void line_end() {
  if (redirect_output_file < 0) c_putch('\n');
  else newline();
}

// One candidate file: 0 with the document stored, else the error.
uint8_t load_file(const std::string &path, json *&doc) {
  err_expected = nullptr;
  FILE *f = nullptr;
  int size = qv_file_size(path.c_str());
  if (size > 0) f = fopen(path.c_str(), "rb");
  if (!f) {
    err_expected = gettext("could not open help file");
    return ERR_FILE_OPEN;
  }
  std::string text((size_t)size, '\0');
  size_t got = fread(&text[0], 1, (size_t)size, f);
  fclose(f);
  if (got != (size_t)size) {
    err_expected = gettext("could not read help file");
    return ERR_FILE_READ;
  }
  // The parser skips the same four white-space bytes before and after the
  // value and refuses anything else around it.
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded() || parsed.is_null()) {
    err_expected = gettext("could not decode help file");
    return ERR_FORMAT;
  }
  doc = new (std::nothrow) json(std::move(parsed));
  if (!doc) return ERR_OOM;
  return 0;
}

// The document of the current language, loaded on first use.
json *help_document() {
  int lang = message_language();
  if (lang < 0 || lang >= LANGUAGE_COUNT) lang = 0;
  if (helps_json[lang]) return helps_json[lang];
  std::vector<std::string> dirs = {"/sys/help"};
  if (const char *root = getenv("QUORVEL_ROOT")) dirs.push_back(std::string(root) + "/sys/help");
  uint8_t e = 0;
  const char *detail = nullptr;
  for (const std::string &dir : dirs) {
    json *doc = nullptr;
    e = load_file(dir + "/helptext_" + helps[lang] + ".json", doc);
    if (!e) {
      helps_json[lang] = doc;
      err = 0;
      err_expected = nullptr;
      return doc;
    }
    detail = err_expected;
  }
  err = e;
  err_expected = detail;
  return nullptr;
}

const std::string *string_member(const json &obj, const char *key) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string()) return nullptr;
  return &it->get_ref<const std::string &>();
}

void put_help_ref(const std::string &name) {
  c_printf("  HELP %s\n", name.c_str());
}

// Replaces every {NAME} by the constant's value and {NAME_m1} by the value
// less one.
std::string fill_placeholders(std::string text) {
  for (const constant_t &c : constants) {
    for (int m1 = 0; m1 < 2; m1++) {
      std::string key = std::string("{") + c.name + (m1 ? "_m1}" : "}");
      std::string value = std::to_string(c.value - m1);
      size_t pos = 0;
      while ((pos = text.find(key, pos)) != std::string::npos) {
        text.replace(pos, key.size(), value);
        pos += value.size();
      }
    }
  }
  return text;
}

}  // namespace

void print_wrapped(const char *raw) {
  // On the screen the cursor tells the column; written to a file, the
  // column is counted here, an escape and the letter after F or B taking
  // none.
  bool on_screen = redirect_output_file < 0 && con;
  int counted = cursor_column();
  auto column = [&]() { return on_screen ? con->x() : counted; };
  int indent = column();
  int width = screen_width();
  // A row needs room for the indent and at least one character; without it
  // the text continues from column 0, and a screen too narrow for any wrap
  // gets the text as it is.
  if (indent > width - 2) indent = 0;
  if (width < 2) width = INT32_MAX;
  std::string text = fill_placeholders(raw);
  // The text as code points, so that the wrap can step back through it.
  std::vector<int> cps;
  for (const char *p = text.c_str(); *p;) {
    int32_t cp;
    const char *next = (const char *)utf8codepoint(p, &cp);
    if (next == p) break;
    cps.push_back(cp);
    p = next;
  }
  // For each column of the current row, the text position that filled it,
  // and the column of the row's last blank (-1: none yet).
  std::vector<size_t> row;
  int blank_col = -1;
  bool colour_letter = false;
  auto new_row = [&]() {
    line_end();
    counted = 0;
    for (int k = 0; k < indent; k++) c_putch(' ');
    counted = indent;
    row.clear();
    blank_col = -1;
  };
  size_t i = 0;
  while (i < cps.size()) {
    if (column() >= width - 1) {
      // The word that does not fit moves to the next row: back up to the
      // row's last blank.  A row without a blank breaks where it is.
      if (blank_col >= 0 && blank_col < column()) {
        while (column() > blank_col && !row.empty()) {
          c_putch(8);
          counted--;
          i = row.back();
          row.pop_back();
        }
        // An escape right before the new position goes along with the word.
        if (i >= 2 && cps[i - 2] == '\\' && cps[i - 1] < 0x80 && isalpha(cps[i - 1])) i -= 2;
      }
      new_row();
      if (i < cps.size() && cps[i] == ' ') i++;
      continue;
    }
    size_t at = i;
    int c = cps[i++];
    // Two backslashes show one: the texts teach BASIC's own escapes.
    bool literal = c == '\\' && i < cps.size() && cps[i] == '\\';
    if (literal) i++;
    if (c == '\\' && !literal && i < cps.size()) {
      int e = cps[i++] & 0xFF;
      c_putch(0x100000 + e);
      colour_letter = e == 'F' || e == 'B';
    } else if (c == '\n') {
      new_row();
    } else {
      int before = column();
      if (is_blank(c)) blank_col = before;
      c_putch(c);
      if (!on_screen && !colour_letter) counted = c == '\t' ? (counted / 8 + 1) * 8 : counted + 1;
      colour_letter = false;
      for (int k = before; k < column(); k++) row.push_back(at);
    }
  }
  line_end();
}

namespace {

const char *kind_text(const json &entry, const char *key, const code_name *table, size_t n,
                      const char *unknown) {
  const std::string *code = string_member(entry, key);
  if (code)
    for (size_t k = 0; k < n; k++)
      if (*code == table[k].code) return gettext(table[k].name);
  return gettext(unknown);
}

void print_entry(const json &entry) {
  saved_colours saved;
  line_end();
  colour(COL_TITLE);
  const std::string *command = string_member(entry, "command");
  if (command) c_puts(command->c_str());
  c_putch(' ');
  colour(COL_KIND);
  c_putch('(');
  c_puts(kind_text(entry, "type", type_names, sizeof type_names / sizeof *type_names,
                   "unknown type"));
  c_puts(", ");
  c_puts(kind_text(entry, "section", section_names,
                   sizeof section_names / sizeof *section_names, "unknown section"));
  c_putch(')');
  colour(COL_TEXT);
  line_end();
  line_end();
  const std::string *brief = string_member(entry, "brief");
  print_wrapped(brief ? brief->c_str() : gettext("missing"));
  for (auto it = entry.begin(); it != entry.end() && !err; ++it) {
    const std::string &key = it.key();
    if (key == "command" || key == "type" || key == "section" || key == "brief" ||
        key == "tokens")
      continue;
    line_end();
    colour(COL_HEADING);
    const char *title = lookup_name(item_names, key);
    c_puts(title ? gettext(title) : key.c_str());
    c_putch(':');
    colour(key == "usage" ? COL_USAGE : COL_TEXT);
    line_end();
    line_end();
    const json &value = it.value();
    if (key == "args" && value.is_object()) {
      for (auto a = value.begin(); a != value.end(); ++a) {
        c_puts("  ");
        colour(COL_ARG);
        c_puts(a.key().c_str());
        c_putch('\t');
        colour(COL_TEXT);
        print_wrapped(a.value().is_string()
                          ? gettext(a.value().get_ref<const std::string &>().c_str())
                          : "");
      }
    } else if (key == "ref" && value.is_array()) {
      for (const json &r : value)
        if (r.is_string()) put_help_ref(r.get_ref<const std::string &>());
    } else if (value.is_string()) {
      print_wrapped(value.get_ref<const std::string &>().c_str());
    }
    colour('f');
    c_putch(0x100000 + 'B');
    c_putch('b');
  }
  line_end();
  saved.restore();
}

bool has_token(const json &entry, const std::string &word) {
  auto t = entry.find("tokens");
  if (t == entry.end() || !t->is_array()) return false;
  for (const json &s : *t)
    if (s.is_string() && s.get_ref<const std::string &>() == word) return true;
  return false;
}

bool exact_match(const json &tokens, const std::vector<std::string> &words) {
  if (!tokens.is_array() || tokens.size() != words.size()) return false;
  for (size_t k = 0; k < words.size(); k++)
    if (!tokens[k].is_string() || tokens[k].get_ref<const std::string &>() != words[k])
      return false;
  return true;
}

void list_commands(const json *commands) {
  line_end();
  colour(COL_HEADING);
  c_puts(gettext("Available commands:"));
  colour(COL_TEXT);
  line_end();
  line_end();
  // The rows end in a line feed rather than in the screen's own wrap, so
  // that the pager counts them.
  int width = screen_width();
  bool row_ended = false;
  if (commands)
    for (const json &e : *commands) {
      if (err) break;
      const std::string *name = e.is_object() ? string_member(e, "command") : nullptr;
      if (!name) continue;
      int col = cursor_column();
      if (col > 0 && col + (int)utf8len(name->c_str()) >= width) line_end();
      c_puts(name->c_str());
      row_ended = (cursor_column() / 8 + 1) * 8 >= width;
      if (row_ended) line_end();
      else c_putch('\t');
    }
  if (!row_ended) line_end();
}

void list_related(const std::vector<const json *> &related) {
  saved_colours saved;
  line_end();
  colour(COL_HEADING);
  c_puts(gettext("Matching commands:"));
  colour(COL_TEXT);
  line_end();
  line_end();
  for (const json *e : related) {
    const std::string *name = string_member(*e, "command");
    put_help_ref(name ? *name : std::string());
  }
  line_end();
  colour(COL_HEADING);
  c_puts(gettext("See also:"));
  colour(COL_TEXT);
  line_end();
  for (const json *e : related) {
    auto r = e->find("ref");
    if (r == e->end() || !r->is_array()) continue;
    for (const json &name : *r)
      if (name.is_string()) put_help_ref(name.get_ref<const std::string &>());
  }
  line_end();
  saved.restore();
}

}  // namespace

void Basic::ihelp() {
  json *doc = help_document();
  if (!doc) return;
  std::vector<std::string> words;
  while (*cur_token != I_COLON && *cur_token != TOK_EOL && *cur_token != TOK_IMPLICIT_ENDIF) {
    token_t t = *cur_token;
    const char *text = t < kwtbl.size() ? kwtbl[t] : nullptr;
    if (!text) { err = ERR_UNK; return; }
    words.push_back(text);
    // A comment keyword takes the rest of the line as its text.
    if (t == I_REM || t == I_APOST) {
      while (*cur_token != TOK_EOL) cur_token++;
      break;
    }
    int size = (t == I_CALL || t == I_FN || t == I_LABEL) ? 2 : t == I_PROC ? token_size(cur_token) : 1;
    cur_token += size > 0 ? size : 1;
  }
  // The console pager prompts after each screenful of HELP's lines; it is
  // off again however HELP ends (a Break at the prompt included).
  struct paging {
    paging() { screen_putch_paging_counter = 0; }
    ~paging() { screen_putch_paging_counter = -1; }
  } pager;
  const json *commands = nullptr;
  if (doc->is_object()) {
    auto c = doc->find("commands");
    if (c != doc->end() && c->is_array()) commands = &*c;
  }
  if (words.empty()) {
    list_commands(commands);
  } else if (!commands) {
    c_puts(gettext("No help available\n"));
  } else {
    bool shown = false;
    std::vector<const json *> related;
    for (const json &e : *commands) {
      if (err) return;
      if (!e.is_object()) continue;
      auto tokens = e.find("tokens");
      if (tokens == e.end()) continue;
      if (exact_match(*tokens, words)) {
        print_entry(e);
        shown = true;
        continue;
      }
      for (const std::string &w : words)
        if (has_token(e, w)) {
          related.push_back(&e);
          break;
        }
    }
    if (!shown) {
      if (related.empty()) c_puts(gettext("No help available\n"));
      else list_related(related);
    }
  }
}
