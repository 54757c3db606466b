// Sound group of the C interface.
#pragma once
#include "mixer.h"

#ifdef __cplusplus
extern "C" {
#endif
// The sound engine's mixer. Callers hold the audio lock around mixer calls.
sts_mixer_t *qv_get_mixer(void);
#ifdef __cplusplus
}
#endif
