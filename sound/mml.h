// Music Macro Language parser: reads one command at a time and hands it to a
// callback as an event record. It keeps octave, default length and loop
// positions; it knows nothing of time or sound.
#pragma once
#include <cstdint>
#include "mml_stack.h"

enum MML_EVENT_TYPE {
  MML_TYPE_NOTE = 0,
  MML_TYPE_REST = 1,
  MML_TYPE_TEMPO = 2,
  MML_TYPE_LENGTH = 3,
  MML_TYPE_VOLUME = 4,
  MML_TYPE_OCTAVE = 5,
  MML_TYPE_OCTAVE_UP = 6,
  MML_TYPE_OCTAVE_DOWN = 7,
  MML_TYPE_USER_EVENT = 8,
};

// Result codes of mml_setup and mml_fetch; anything but MML_RESULT_OK ends a channel.
enum MML_RESULT {
  MML_RESULT_OK = 0,
  MML_RESULT_EOT = 1,
  MML_RESULT_ILLEGAL_OCTAVE_VALUE = 2,
  MML_RESULT_ILLEGAL_LENGTH_VALUE = 3,
  MML_RESULT_ILLEGAL_TEMPO_VALUE = 4,
  MML_RESULT_ILLEGAL_VOLUME_VALUE = 5,
  MML_RESULT_ILLEGAL_NOTE_TEXT = 6,
  MML_RESULT_ILLEGAL_SEQUENCE = 7,
  MML_RESULT_TOKEN_TOO_LONG = 8,
  MML_RESULT_USER_EVENT_TOO_LONG = 10,
  MML_RESULT_OPEN_LOOP = 11,
  MML_RESULT_ILLEGAL_SETUP_PHASE = 12,
  MML_RESULT_ILLEGAL_FETCH_PHASE = 13,
  MML_RESULT_LOOP_START_FULL = 14,
  MML_RESULT_LOOP_START_EMPTY = 15,
  MML_RESULT_LOOP_END_FULL = 16,
};

#define MML_USER_EVENT_TEXT 16  // name and argument buffers, NUL-filled

struct MML_INFO {
  int32_t type;  // MML_EVENT_TYPE
  union {
    struct { int32_t number; int32_t ticks; } note;
    struct { int32_t ticks; } rest;
    struct { int32_t value; } tempo;
    struct { int32_t value; } length;
    struct { int32_t value; } volume;
    struct { int32_t value; } octave;
    struct { int32_t value; } octave_up;
    struct { int32_t value; } octave_down;
    struct {
      char args[MML_USER_EVENT_TEXT];
      char name[MML_USER_EVENT_TEXT];
    } user_event;
  } args;
};

typedef void (*MML_CALLBACK)(MML_INFO *p, intptr_t extobj);

struct MML_OPTION {
  int32_t octave;  // starting octave
  int32_t length;  // default note length as written in MML
  int32_t bticks;  // ticks per quarter note
};

struct MML {
  MML_CALLBACK callback;
  intptr_t extobj;      // handed to the callback unchanged
  int32_t octave;
  int32_t length;
  int32_t bticks;       // ticks per quarter note
  const char *tp;       // read position; the text belongs to the caller
  int32_t phase;        // 2 after mml_init, 3 after mml_setup
  MML_STACK loop_start;
  MML_STACK loop_end;
};

int mml_init(MML *handle, MML_CALLBACK callback, intptr_t extobj);
// option may be null for octave 4, length 8, 480 ticks per quarter.
int mml_setup(MML *handle, const MML_OPTION *option, const char *text);
int mml_fetch(MML *handle);
