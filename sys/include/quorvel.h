/* Everything that the system offers native code beyond the C library. */
#ifndef QUORVEL_H
#define QUORVEL_H
#include <qv_basic.h>
#include <qv_bg.h>
#include <qv_console.h>
#include <qv_image.h>
#include <qv_input.h>
#include <qv_io.h>
#include <qv_mixer.h>
#include <qv_system.h>
#include <qv_tcc.h>
#include <qv_video.h>
#endif
