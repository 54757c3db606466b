// SoundFont 2 synthesizer for the sound engine, built on FluidSynth. Presets
// are addressed by their index in the file; output is mono 16-bit. Callers
// serialise all calls on one synthesizer (the engine holds the audio lock).
#pragma once
#include <cstdint>

// A byte source read while loading. read returns the bytes read; skip, seek
// and close return 1 on success; tell and size return byte counts.
struct synth_stream {
  void *data;
  int (*read)(void *data, void *ptr, unsigned int size);
  int (*tell)(void *data);
  int (*skip)(void *data, unsigned int count);
  int (*seek)(void *data, unsigned int pos);
  int (*close)(void *data);
  int (*size)(void *data);
};

struct synth;

// Loads a SoundFont from the stream and closes the stream. Returns null when
// the data is not a usable SoundFont; then nothing is printed.
synth *synth_load(synth_stream *stream, int sample_rate);
void synth_close(synth *s);

// Global output gain in decibels, applied to every voice.
void synth_set_gain(synth *s, float db);

int synth_preset_count(synth *s);
// The preset's name from the file; "" for an index outside the file.
const char *synth_preset_name(synth *s, int preset);

// velocity 0..1. Keys outside 0..127 and unknown presets play nothing.
void synth_note_on(synth *s, int preset, int key, float velocity);
// Every voice playing that preset and key goes into its release.
void synth_note_off(synth *s, int preset, int key);

// Replaces out[0..n-1] with the next n mono samples. Never allocates.
void synth_render_mono(synth *s, int16_t *out, int n);

// Raised when an operation ran out of memory; the synthesizer is unusable then.
bool synth_out_of_memory(synth *s);
