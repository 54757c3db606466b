/*
 * Mixes one-shot samples and streams into interleaved stereo output. The play functions claim a
 * free voice, and sts_mixer_mix_audio() adds the voices chunk by chunk into a float accumulator,
 * which write_output() scales and converts to the output format. A voice is free when both its
 * sample and its stream pointer are null, so zeroing a voice stops it. Voices keep the caller's
 * pointers, which must stay valid until the voice ends or is stopped. No lock is taken here, so
 * callers on different threads must take turns.
 */
#include "mixer.h"
#include <string.h>

/* Frames mixed per pass into the float accumulator on the stack. */
#define MIX_CHUNK 256

/* Relies on the format constants being consecutive from S8 to FLOAT. */
static int format_ok(int format) {
  return format >= STS_MIXER_FORMAT_S8 && format <= STS_MIXER_FORMAT_FLOAT;
}

/* Integers are divided by the size of their negative range: for S8, -128 becomes -1.0 and 127
   becomes about 0.992. The format must have passed format_ok(), as the default case reads floats. */
static float read_value(const void *data, int format, unsigned int i) {
  switch (format) {
  case STS_MIXER_FORMAT_S8: return ((const signed char *)data)[i] * (1.0f / 128.0f);
  case STS_MIXER_FORMAT_S16: return ((const short *)data)[i] * (1.0f / 32768.0f);
  case STS_MIXER_FORMAT_S32: return (float)(((const int *)data)[i] * (1.0 / 2147483648.0));
  default: return ((const float *)data)[i];
  }
}

void sts_mixer_init(sts_mixer_t *mixer, unsigned int frequency, int format) {
  memset(mixer, 0, sizeof(*mixer));
  /* The frequency is a divisor in every step calculation, so it must not be 0. */
  mixer->frequency = frequency ? frequency : 48000;
  mixer->format = format_ok(format) ? format : STS_MIXER_FORMAT_S16;
  mixer->gain = 1.0f;
}

/* Frees nothing: sample and stream data remain the caller's. */
void sts_mixer_shutdown(sts_mixer_t *mixer) {
  memset(mixer->voices, 0, sizeof(mixer->voices));
}

int sts_mixer_get_active_voices(sts_mixer_t *mixer) {
  int n = 0;
  for (int i = 0; i < STS_MIXER_VOICES; i++)
    if (mixer->voices[i].sample || mixer->voices[i].stream)
      n++;
  return n;
}

/* Gives -1 when all voices are busy; a playing voice is not displaced. */
static int free_voice(sts_mixer_t *mixer) {
  for (int i = 0; i < STS_MIXER_VOICES; i++)
    if (!mixer->voices[i].sample && !mixer->voices[i].stream)
      return i;
  return -1;
}

int sts_mixer_play_sample(sts_mixer_t *mixer, sts_mixer_sample_t *sample,
                          float gain, float pitch, float pan) {
  /* Written as !(pitch > 0) so that a NaN pitch is refused too. */
  if (!sample || !sample->data || !sample->length || !sample->frequency ||
      !format_ok(sample->format) || !(pitch > 0.0f))
    return -1;
  int v = free_voice(mixer);
  if (v < 0)
    return -1;
  sts_mixer_voice_t *voice = &mixer->voices[v];
  memset(voice, 0, sizeof(*voice));
  voice->sample = sample;
  voice->gain = gain;
  voice->pitch = pitch;
  voice->pan = pan < -1.0f ? -1.0f : pan > 1.0f ? 1.0f : pan;
  return v;
}

/* A stream occupies at most one voice, because two would both call refill and each miss part of
   the data. Playing it again only changes the gain and returns the same voice. Two values, one
   stereo frame, are the least it may hold. */
int sts_mixer_play_stream(sts_mixer_t *mixer, sts_mixer_stream_t *stream, float gain) {
  if (!stream || !stream->refill || !stream->sample.data || stream->sample.length < 2 ||
      !stream->sample.frequency || !format_ok(stream->sample.format))
    return -1;
  for (int i = 0; i < STS_MIXER_VOICES; i++) {
    if (mixer->voices[i].stream == stream) {
      mixer->voices[i].gain = gain;
      return i;
    }
  }
  int v = free_voice(mixer);
  if (v < 0)
    return -1;
  sts_mixer_voice_t *voice = &mixer->voices[v];
  memset(voice, 0, sizeof(*voice));
  voice->stream = stream;
  voice->gain = gain;
  voice->pitch = 1.0f;
  /* Start with a fresh block so the first values are current. */
  voice->position = stream->sample.length / 2;
  return v;
}

/* An index out of range is ignored, so the -1 of a failed play call may be passed. */
void sts_mixer_stop_voice(sts_mixer_t *mixer, int voice) {
  if (voice >= 0 && voice < STS_MIXER_VOICES)
    memset(&mixer->voices[voice], 0, sizeof(mixer->voices[voice]));
}

void sts_mixer_stop_sample(sts_mixer_t *mixer, sts_mixer_sample_t *sample) {
  for (int i = 0; i < STS_MIXER_VOICES; i++)
    if (mixer->voices[i].sample == sample)
      sts_mixer_stop_voice(mixer, i);
}

void sts_mixer_stop_stream(sts_mixer_t *mixer, sts_mixer_stream_t *stream) {
  for (int i = 0; i < STS_MIXER_VOICES; i++)
    if (mixer->voices[i].stream == stream)
      sts_mixer_stop_voice(mixer, i);
}

/* Adds n frames of a one-shot sample; returns 0 when the sample has ended. */
static int mix_sample(sts_mixer_t *mixer, sts_mixer_voice_t *v, float *acc, unsigned int n) {
  sts_mixer_sample_t *s = v->sample;
  /* Source values per output frame: 22050 Hz at pitch 1 into 44100 Hz gives 0.5, so each value is
     used twice. Positions are truncated, not interpolated. */
  double step = (double)s->frequency * v->pitch / mixer->frequency;
  /* Panning only lowers the opposite side: pan 0.5 gives left half gain and right full gain, and
     the centre leaves both full. */
  float gl = v->gain * (v->pan > 0.0f ? 1.0f - v->pan : 1.0f);
  float gr = v->gain * (v->pan < 0.0f ? 1.0f + v->pan : 1.0f);
  for (unsigned int i = 0; i < n; i++) {
    unsigned int at = (unsigned int)v->position;
    if (at >= s->length)
      return 0;
    float x = read_value(s->data, s->format, at);
    acc[2 * i] += x * gl;
    acc[2 * i + 1] += x * gr;
    v->position += step;
  }
  return 1;
}

/* Adds n frames of a stream, refilling it whenever its values are used up;
   returns 0 when the stream can no longer be read. */
static int mix_stream(sts_mixer_t *mixer, sts_mixer_voice_t *v, float *acc, unsigned int n) {
  sts_mixer_stream_t *st = v->stream;
  double step = (double)st->sample.frequency / mixer->frequency;
  for (unsigned int i = 0; i < n; i++) {
    /* length counts values, not frames: 1024 values are 512 frames. */
    unsigned int frames = st->sample.length / 2;
    if (v->position >= frames) {
      /* Carrying the remainder over keeps the timing exact across blocks: 512.5 in a block of 512
         frames continues at 0.5. */
      v->position -= frames;
      if (v->position >= frames)
        v->position = 0;
      st->refill(st);
      /* refill may have changed the block, so its length, data and format are looked at again
         before reading. */
      frames = st->sample.length / 2;
      if (!frames || !st->sample.data || !format_ok(st->sample.format))
        return 0;
    }
    unsigned int at = (unsigned int)v->position * 2;
    acc[2 * i] += read_value(st->sample.data, st->sample.format, at) * v->gain;
    acc[2 * i + 1] += read_value(st->sample.data, st->sample.format, at + 1) * v->gain;
    v->position += step;
  }
  return 1;
}

/* first counts values, not frames: acc starts at 0 for each chunk, while out covers the whole
   call. */
static void write_output(sts_mixer_t *mixer, void *out, unsigned int first,
                         const float *acc, unsigned int values) {
  for (unsigned int i = 0; i < values; i++) {
    float x = acc[i] * mixer->gain;
    /* Float output is not clipped and can exceed 1.0. */
    if (mixer->format == STS_MIXER_FORMAT_FLOAT) {
      ((float *)out)[first + i] = x;
      continue;
    }
    if (x > 1.0f) x = 1.0f;
    if (x < -1.0f) x = -1.0f;
    switch (mixer->format) {
    case STS_MIXER_FORMAT_S8: {
      /* 1.0 scales to 128, one more than fits, hence the cap; -1.0 gives -128, which fits. */
      int s = (int)(x * 128.0f);
      ((signed char *)out)[first + i] = (signed char)(s > 127 ? 127 : s);
      break;
    }
    case STS_MIXER_FORMAT_S16: {
      int s = (int)(x * 32768.0f);
      ((short *)out)[first + i] = (short)(s > 32767 ? 32767 : s);
      break;
    }
    case STS_MIXER_FORMAT_S32: {
      /* Done in double because float cannot hold 2147483647, and capped before the cast, as
         converting 2147483648 to int is undefined. */
      double s = (double)x * 2147483648.0;
      ((int *)out)[first + i] = s >= 2147483647.0 ? 2147483647 : (int)s;
      break;
    }
    }
  }
}

void sts_mixer_mix_audio(sts_mixer_t *mixer, void *output, unsigned int frames) {
  float acc[2 * MIX_CHUNK];
  unsigned int done = 0;
  while (done < frames) {
    unsigned int n = frames - done < MIX_CHUNK ? frames - done : MIX_CHUNK;
    /* Cleared for every chunk, so silence is written when no voice plays. */
    memset(acc, 0, sizeof(float) * 2 * n);
    for (int i = 0; i < STS_MIXER_VOICES; i++) {
      sts_mixer_voice_t *v = &mixer->voices[i];
      int alive = 1;
      if (v->sample)
        alive = mix_sample(mixer, v, acc, n);
      else if (v->stream)
        alive = mix_stream(mixer, v, acc, n);
      /* Freed at once, so later chunks of this call skip the voice; frames it added before ending
         stay in the mix. */
      if (!alive)
        sts_mixer_stop_voice(mixer, i);
    }
    write_output(mixer, output, done * 2, acc, 2 * n);
    done += n;
  }
}
