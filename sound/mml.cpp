#include "mml.h"
#include <cstring>

// A token holds at most 7 characters; a run of one character class at most 6.
#define MML_TOKEN_SIZE 8
#define MML_RUN_MAX 6
#define MML_NAME_MAX 14  // user-event name and argument text

enum {
  CT_NOTE, CT_SHARP, CT_FLAT, CT_REST, CT_OCTAVE, CT_LENGTH, CT_VOLUME, CT_TEMPO,
  CT_OCTAVE_UP, CT_OCTAVE_DOWN, CT_NUMBER, CT_LOOP_START, CT_LOOP_END, CT_USER_EVENT,
  CT_OTHER,
};

static char upper(char c) {
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

static bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

static int get_char_type(char c) {
  c = upper(c);
  if (c >= 'A' && c <= 'G')
    return CT_NOTE;
  if ((c >= '0' && c <= '9') || c == '.')
    return CT_NUMBER;
  switch (c) {
  case '+': return CT_SHARP;
  case '-': return CT_FLAT;
  case 'R': return CT_REST;
  case 'O': return CT_OCTAVE;
  case 'L': return CT_LENGTH;
  case 'V': return CT_VOLUME;
  case 'T': return CT_TEMPO;
  case '>': return CT_OCTAVE_UP;
  case '<': return CT_OCTAVE_DOWN;
  case '[': return CT_LOOP_START;
  case ']': return CT_LOOP_END;
  case '@': return CT_USER_EVENT;
  default: return CT_OTHER;
  }
}

// Reads the next token into tok and leaves its first character's position in
// *start. On an error tok still holds what was read before it.
static int get_token(MML *h, char *tok, const char **start) {
  int n = 0;
  tok[0] = 0;
  while (is_blank(*h->tp))
    h->tp++;
  *start = h->tp;
  if (!*h->tp) {
    // The end of the text only counts as an open loop; nothing is popped, so
    // a note's look-ahead at the end does not hide the open loop.
    if (h->loop_start.count || h->loop_end.count)
      return MML_RESULT_OPEN_LOOP;
    return MML_RESULT_EOT;
  }
  int type = get_char_type(*h->tp);
  if (type == CT_NOTE || type == CT_LOOP_START || type == CT_LOOP_END) {
    tok[n++] = upper(*h->tp++);
  } else {
    while (*h->tp && get_char_type(*h->tp) == type) {
      if (n >= MML_RUN_MAX) {
        tok[n] = 0;
        return MML_RESULT_TOKEN_TOO_LONG;
      }
      tok[n++] = upper(*h->tp++);
    }
  }
  while (*h->tp == '+' || *h->tp == '-') {
    if (n >= MML_TOKEN_SIZE - 1) {
      tok[n] = 0;
      return MML_RESULT_TOKEN_TOO_LONG;
    }
    tok[n++] = *h->tp++;
  }
  tok[n] = 0;
  return MML_RESULT_OK;
}

static bool starts_number(const char *tok) {
  return (tok[0] >= '0' && tok[0] <= '9') || tok[0] == '.';
}

static int32_t leading_number(const char *tok) {
  int32_t v = 0;
  // Tokens are at most 7 characters, so this cannot overflow.
  for (; *tok >= '0' && *tok <= '9'; tok++)
    v = v * 10 + (*tok - '0');
  return v;
}

static int get_note_number(const char *tok, int32_t octave, int32_t *number) {
  static const char letters[] = "C D EF G A B";
  const char *p = tok[0] ? strchr(letters, tok[0]) : nullptr;
  if (!p || *p == ' ')
    return MML_RESULT_ILLEGAL_NOTE_TEXT;
  int32_t n = (int32_t)(p - letters);
  for (const char *s = tok + 1; *s; s++)
    n += (*s == '+') ? 1 : (*s == '-') ? -1 : 0;
  *number = n + octave * 12;
  return MML_RESULT_OK;
}

// Ticks of one written length value, or -1 when the value is not a length.
static int32_t length_ticks(int32_t length, int32_t q) {
  switch (length) {
  case 0: return 0;
  case 1: return 4 * q;
  case 2: return 2 * q;
  case 4: return q;
  case 8: return q / 2;
  case 16: return q / 4;
  case 32: return q / 8;
  case 64: return q / 16;
  case 23: return 4 * q / 3;
  case 43: return 2 * q / 3;
  case 83: return q / 3;
  case 163: return q / 6;
  case 323: return q / 12;
  case 643: return q / 24;
  default: return -1;
  }
}

static int get_note_ticks_default(int32_t length, int32_t q, int32_t *ticks) {
  int32_t t = length_ticks(length, q);
  if (t < 0)
    return MML_RESULT_ILLEGAL_LENGTH_VALUE;
  *ticks = t;
  return MML_RESULT_OK;
}

// A length token: a number, then dots that each add half of the last part.
static int get_note_ticks(const char *tok, int32_t q, int32_t *ticks) {
  int32_t value = leading_number(tok);
  int32_t t = length_ticks(value, q);
  if (t < 0)
    return MML_RESULT_ILLEGAL_LENGTH_VALUE;
  for (const char *s = tok; *s; s++) {
    if (*s != '.' || value == 0)
      continue;
    value *= 2;
    if (value > 64 || (value & (value - 1)) != 0)
      return MML_RESULT_ILLEGAL_LENGTH_VALUE;
    t += length_ticks(value, q);
  }
  *ticks = t;
  return MML_RESULT_OK;
}

// Reads a bounded, upper-cased text up to a terminator character. Returns
// the result code and leaves h->tp on the terminator.
static int read_event_text(MML *h, char *out, bool name) {
  int n = 0;
  for (;;) {
    char c = *h->tp;
    if (!c)
      return MML_RESULT_ILLEGAL_SEQUENCE;
    if (name ? (c == '{' || is_blank(c)) : c == '}')
      return MML_RESULT_OK;
    if (n >= MML_NAME_MAX)
      return MML_RESULT_USER_EVENT_TOO_LONG;
    out[n++] = upper(c);
    h->tp++;
  }
}

static int get_user_event_token(MML *h, MML_INFO *info) {
  int r = read_event_text(h, info->args.user_event.name, true);
  if (r)
    return r;
  if (*h->tp != '{')
    return MML_RESULT_OK;  // white space: read again as the next token
  h->tp++;
  r = read_event_text(h, info->args.user_event.args, false);
  if (r)
    return r;
  h->tp++;  // the "}"
  return MML_RESULT_OK;
}

int mml_init(MML *h, MML_CALLBACK callback, intptr_t extobj) {
  h->callback = callback;
  h->extobj = extobj;
  h->octave = 4;
  h->length = 8;
  h->bticks = 480;
  h->tp = nullptr;
  mml_stack_init(&h->loop_start);
  mml_stack_init(&h->loop_end);
  h->phase = 2;
  return MML_RESULT_OK;
}

int mml_setup(MML *h, const MML_OPTION *option, const char *text) {
  if (h->phase != 2 && h->phase != 3)
    return MML_RESULT_ILLEGAL_SETUP_PHASE;
  h->octave = option ? option->octave : 4;
  h->length = option ? option->length : 8;
  h->bticks = option ? option->bticks : 480;
  h->tp = text ? text : "";
  mml_stack_init(&h->loop_start);
  mml_stack_init(&h->loop_end);
  h->phase = 3;
  return MML_RESULT_OK;
}

// Reads a note's optional length; without one the parser goes back so that
// the look-ahead token is read again as the next command.
static int note_length(MML *h, int32_t *ticks) {
  char tok[MML_TOKEN_SIZE];
  const char *start;
  const char *save = h->tp;
  get_token(h, tok, &start);  // its result does not matter, only its text
  if (starts_number(tok))
    return get_note_ticks(tok, h->bticks, ticks);
  h->tp = save;
  return get_note_ticks_default(h->length, h->bticks, ticks);
}

int mml_fetch(MML *h) {
  if (h->phase != 3)
    return MML_RESULT_ILLEGAL_FETCH_PHASE;

  char tok[MML_TOKEN_SIZE];
  const char *start;
  int r = get_token(h, tok, &start);
  if (r)
    return r;

  MML_INFO info;
  memset(&info, 0, sizeof(info));
  int result = MML_RESULT_OK;
  int type = get_char_type(tok[0]);

  switch (type) {
  case CT_NOTE:
    info.type = MML_TYPE_NOTE;
    if ((r = get_note_number(tok, h->octave, &info.args.note.number)) != 0)
      return r;
    if ((r = note_length(h, &info.args.note.ticks)) != 0)
      return r;
    break;

  case CT_REST:
    info.type = MML_TYPE_REST;
    if ((r = note_length(h, &info.args.rest.ticks)) != 0)
      return r;
    break;

  case CT_OCTAVE:
  case CT_LENGTH:
  case CT_VOLUME:
  case CT_TEMPO: {
    char num[MML_TOKEN_SIZE];
    result = get_token(h, num, &start);
    if (!starts_number(num)) {
      static const int missing[] = {
        MML_RESULT_ILLEGAL_OCTAVE_VALUE, MML_RESULT_ILLEGAL_LENGTH_VALUE,
        MML_RESULT_ILLEGAL_VOLUME_VALUE, MML_RESULT_ILLEGAL_TEMPO_VALUE,
      };
      return missing[type - CT_OCTAVE];
    }
    int32_t value = leading_number(num);
    if (type == CT_OCTAVE) {
      h->octave = value;
      info.type = MML_TYPE_OCTAVE;
    } else if (type == CT_LENGTH) {
      h->length = value;
      info.type = MML_TYPE_LENGTH;
    } else if (type == CT_VOLUME) {
      info.type = MML_TYPE_VOLUME;
    } else {
      info.type = MML_TYPE_TEMPO;
    }
    info.args.octave.value = value;  // all four share the value's place
    break;
  }

  case CT_OCTAVE_UP:
  case CT_OCTAVE_DOWN:
    for (const char *s = tok; *s == tok[0]; s++) {
      if (type == CT_OCTAVE_UP && h->octave <= 9)
        h->octave++;
      else if (type == CT_OCTAVE_DOWN && h->octave > 0)
        h->octave--;
    }
    info.type = type == CT_OCTAVE_UP ? MML_TYPE_OCTAVE_UP : MML_TYPE_OCTAVE_DOWN;
    info.args.octave_up.value = h->octave;
    break;

  case CT_LOOP_START:
    if (mml_stack_push(&h->loop_start, start))
      return MML_RESULT_LOOP_START_FULL;
    return MML_RESULT_OK;

  case CT_LOOP_END: {
    MML_STACK *ends = &h->loop_end;
    if (ends->count && ends->pos[ends->count - 1] == start) {
      // Second time at this "]": the loop is done.
      const char *dummy;
      mml_stack_pop(ends, &dummy);
      h->tp = start + 1;
      return MML_RESULT_OK;
    }
    if (mml_stack_push(ends, start))
      return MML_RESULT_LOOP_END_FULL;
    const char *loop;
    if (mml_stack_pop(&h->loop_start, &loop))
      return MML_RESULT_LOOP_START_EMPTY;
    h->tp = loop + 1;
    return MML_RESULT_OK;
  }

  case CT_USER_EVENT:
    info.type = MML_TYPE_USER_EVENT;
    if ((r = get_user_event_token(h, &info)) != 0)
      return r;
    break;

  default:
    return MML_RESULT_ILLEGAL_SEQUENCE;
  }

  if (h->callback)
    h->callback(&info, h->extobj);
  return result;
}
