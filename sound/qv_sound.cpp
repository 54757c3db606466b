/*
 * Returns the address of a static mixer, so never null.
 */
#include "qv_sound.h"
#include "sound.h"

sts_mixer_t *qv_get_mixer(void) {
  return &BasicSound::m_mixer;
}
