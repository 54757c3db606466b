/* Voice mixer: plays one-shot samples and endless streams into one
   interleaved stereo signal. Native code links to these functions by name,
   so the declarations are the plain C ones of its own header. The mixer
   takes no lock of its own: whoever shares it with an audio callback holds
   the audio device's lock around every call but sts_mixer_mix_audio, which
   runs inside that callback. */
#ifndef QV_SOUND_MIXER_H
#define QV_SOUND_MIXER_H
#include "sys/include/qv_mixer.h"
#endif
