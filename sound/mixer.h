/* Voice mixer: plays one-shot samples and endless streams into one
   interleaved stereo signal. Native code links to these functions by name,
   so this header is plain C. The mixer takes no lock of its own: whoever
   shares it with an audio callback holds the audio device's lock around
   every call but sts_mixer_mix_audio, which runs inside that callback. */
#ifndef QV_MIXER_H
#define QV_MIXER_H

#ifdef __cplusplus
extern "C" {
#endif

#define STS_MIXER_VOICES 32

/* Formats of sample data and of the mixed output. */
enum {
  STS_MIXER_FORMAT_S8 = 1,
  STS_MIXER_FORMAT_S16 = 2,
  STS_MIXER_FORMAT_S32 = 3,
  STS_MIXER_FORMAT_FLOAT = 4,
};

/* A block of sample values. For a one-shot sample the values are mono; for a
   stream they are left-right pairs and length counts single values. */
typedef struct sts_mixer_sample_t {
  void *data;
  unsigned int length;    /* number of values in data */
  unsigned int frequency; /* sample rate in Hz */
  int format;             /* STS_MIXER_FORMAT_... */
} sts_mixer_sample_t;

struct sts_mixer_stream_t;
/* Called from sts_mixer_mix_audio when the stream's values are used up; it
   refills sample->data in place (same length, rate and format). */
typedef void (*sts_mixer_refill_t)(struct sts_mixer_stream_t *stream);

typedef struct sts_mixer_stream_t {
  sts_mixer_sample_t sample;
  sts_mixer_refill_t refill;
  void *user;
} sts_mixer_stream_t;

typedef struct sts_mixer_voice_t {
  sts_mixer_sample_t *sample;  /* the one-shot sample, or null */
  sts_mixer_stream_t *stream;  /* the stream, or null */
  double position;             /* read position in frames of the source */
  float gain, pitch, pan;      /* pan -1 left .. 1 right */
} sts_mixer_voice_t;

typedef struct sts_mixer_t {
  unsigned int frequency;  /* output rate in Hz */
  int format;              /* output format, STS_MIXER_FORMAT_... */
  float gain;              /* master gain, 1.0 after init */
  sts_mixer_voice_t voices[STS_MIXER_VOICES];
} sts_mixer_t;

void sts_mixer_init(sts_mixer_t *mixer, unsigned int frequency, int format);
void sts_mixer_shutdown(sts_mixer_t *mixer);
int sts_mixer_get_active_voices(sts_mixer_t *mixer);
/* Returns the voice number, or -1 when every voice is busy or the sample is
   unusable. pitch 1.0 plays at the sample's own rate. */
int sts_mixer_play_sample(sts_mixer_t *mixer, sts_mixer_sample_t *sample,
                          float gain, float pitch, float pan);
/* Returns the voice number, or -1. A stream already playing keeps its voice. */
int sts_mixer_play_stream(sts_mixer_t *mixer, sts_mixer_stream_t *stream, float gain);
void sts_mixer_stop_voice(sts_mixer_t *mixer, int voice);
void sts_mixer_stop_sample(sts_mixer_t *mixer, sts_mixer_sample_t *sample);
void sts_mixer_stop_stream(sts_mixer_t *mixer, sts_mixer_stream_t *stream);
/* Mixes frames stereo frames of every playing voice into output, replacing
   its contents. Never allocates. */
void sts_mixer_mix_audio(sts_mixer_t *mixer, void *output, unsigned int frames);

#ifdef __cplusplus
}
#endif
#endif
