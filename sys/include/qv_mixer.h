/* The sound engine's voice mixer for native code. It mixes one-shot mono
 * samples and endless stereo streams into one interleaved stereo signal.
 * The records have the layout of the system's own mixer. The mixer that
 * qv_get_mixer returns is shared with the audio callback: hold the audio
 * device's lock (SDL_LockAudioDevice) around every call on it. */
#ifndef QV_MIXER_H
#define QV_MIXER_H

#ifdef __cplusplus
extern "C" {
#endif

#define STS_MIXER_VOICES 32

/* Formats of sample values and of the mixed output. */
enum {
  STS_MIXER_FORMAT_S8 = 1,
  STS_MIXER_FORMAT_S16 = 2,
  STS_MIXER_FORMAT_S32 = 3,
  STS_MIXER_FORMAT_FLOAT = 4,
};

/* A block of sample values: mono for a one-shot sample, left-right pairs
 * for a stream (length then counts single values). */
typedef struct sts_mixer_sample_t {
  void *data;
  unsigned int length;
  unsigned int frequency; /* Hz */
  int format;             /* STS_MIXER_FORMAT_... */
} sts_mixer_sample_t;

struct sts_mixer_stream_t;
/* Runs inside the mix when the stream's values are used up and refills
 * sample.data in place, keeping length, rate and format. */
typedef void (*sts_mixer_refill_t)(struct sts_mixer_stream_t *stream);

typedef struct sts_mixer_stream_t {
  sts_mixer_sample_t sample;
  sts_mixer_refill_t refill;
  void *user;
} sts_mixer_stream_t;

typedef struct sts_mixer_voice_t {
  sts_mixer_sample_t *sample; /* the one-shot sample, or null */
  sts_mixer_stream_t *stream; /* the stream, or null */
  double position;            /* in frames of the source */
  float gain, pitch, pan;     /* pan from -1 (left) to 1 (right) */
} sts_mixer_voice_t;

typedef struct sts_mixer_t {
  unsigned int frequency; /* output rate in Hz */
  int format;             /* output format */
  float gain;             /* master gain, 1.0 after sts_mixer_init */
  sts_mixer_voice_t voices[STS_MIXER_VOICES];
} sts_mixer_t;

void sts_mixer_init(sts_mixer_t *mixer, unsigned int frequency, int format);
void sts_mixer_shutdown(sts_mixer_t *mixer);
int sts_mixer_get_active_voices(sts_mixer_t *mixer);
/* The voice number, or -1 when every voice is busy or the sample unusable;
 * pitch 1.0 plays at the sample's own rate. */
int sts_mixer_play_sample(sts_mixer_t *mixer, sts_mixer_sample_t *sample, float gain,
                          float pitch, float pan);
/* The voice number, or -1; a stream already playing keeps its voice. */
int sts_mixer_play_stream(sts_mixer_t *mixer, sts_mixer_stream_t *stream, float gain);
void sts_mixer_stop_voice(sts_mixer_t *mixer, int voice);
void sts_mixer_stop_sample(sts_mixer_t *mixer, sts_mixer_sample_t *sample);
void sts_mixer_stop_stream(sts_mixer_t *mixer, sts_mixer_stream_t *stream);
/* Replaces frames stereo frames of output with the mix of every voice. */
void sts_mixer_mix_audio(sts_mixer_t *mixer, void *output, unsigned int frames);

/* The sound engine's own mixer. */
sts_mixer_t *qv_get_mixer(void);

#ifdef __cplusplus
}
#endif

#endif
