// The sound statements and functions of BASIC: PLAY, PLAY(), INST$, BEEP,
// SOUND and SOUND FONT. They drive the sound engine directly.
#include <climits>
#include "basic.h"
#include "sound/sound.h"
#include "system/basic_config.h"

// The text each channel plays. The parser reads it in place, so a channel's
// text is replaced only after the channel has been stopped.
BString mml_text[MML_CHANNELS];

void Basic::iplay() {
  int ch = 0;
  if (!is_strexp() && getParam(ch, 0, MML_CHANNELS - 1, I_COMMA))
    return;
  BasicSound::stopMml(ch);
  BString text = istrexp();
  if (err)
    return;
  mml_text[ch] = text;
  const char *mml = mml_text[ch].c_str();
  BasicSound::playMml(ch, mml ? mml : "");
}

double Basic::nplay() {
  if (*cur_token != I_OPENPAR) {
    err = ERR_PAREN;
    return 0;
  }
  cur_token++;
  int ch;
  if (getParam(ch, -1, MML_CHANNELS - 1, TOK_NONE))
    return 0;
  if (*cur_token != I_CLOSEPAR) {
    err = ERR_PAREN;
    return 0;
  }
  cur_token++;
  return BasicSound::isPlaying(ch) ? 1 : 0;
}

BString Basic::sinst() {
  double n = getparam();
  if (err)
    return BString();
  return BString(BasicSound::instName(to_int32(n)).c_str());
}

void Basic::ibeep() {
  int period, volume = CONFIG.beep_volume;
  if (getParam(period, 0, 512, TOK_NONE))
    return;
  BString env;
  bool has_env = false;
  if (*cur_token == I_COMMA) {
    cur_token++;
    if (getParam(volume, 0, 15, TOK_NONE))
      return;
    if (*cur_token == I_COMMA) {
      cur_token++;
      env = istrexp();
      if (err)
        return;
      has_env = true;
    }
  }
  if (period == 0) {
    BasicSound::noBeep();
    return;
  }
  if (!has_env) {
    BasicSound::beep(period, volume);
    return;
  }
  // The level bytes end at the string's end or its first 0 byte.
  const char *levels = env.c_str();
  BasicSound::beep(period, volume, (const uint8_t *)(levels ? levels : ""),
                   levels ? env.length() : 0);
}

void Basic::isound() {
  if (*cur_token == I_FONT) {
    cur_token++;
    BString name = getParamFname();
    if (!err)
      BasicSound::setFontName(name.c_str() ? name.c_str() : "");
    return;
  }
  int ch, preset;
  uint32_t key, ms = 1000;
  double velocity = 1.0;
  if (getParam(ch, 0, MML_CHANNELS - 1, I_COMMA))
    return;
  int count = BasicSound::instCount();
  if (err)
    return;
  if (count <= 0) {
    err = ERR_TSF;
    return;
  }
  if (getParam(preset, 0, count - 1, I_COMMA) || getParam(key, 0, INT_MAX, TOK_NONE))
    return;
  if (*cur_token == I_COMMA) {
    cur_token++;
    if (getParam(ms, 0, INT_MAX, TOK_NONE))
      return;
    if (*cur_token == I_COMMA) {
      cur_token++;
      if (getParam(velocity, 0, 1, TOK_NONE))
        return;
    }
  }
  BasicSound::noteOn(ch, preset, (int)key, (float)velocity, ms);
}
