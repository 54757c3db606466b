/* The host's mathematical functions. */
#ifndef _MATH_H
#define _MATH_H
#define M_PI 3.14159265358979323846
#define M_E 2.7182818284590452354
#define HUGE_VAL (1.0 / 0.0)
#define INFINITY (1.0f / 0.0f)
#define NAN (0.0f / 0.0f)
/* Pastes an f onto the name for the float twin and brings its own semicolons, so QV_MATH1(sin)
   declares sin and sinf. */
#define QV_MATH1(name) double name(double x); float name##f(float x);
QV_MATH1(acos) QV_MATH1(acosh) QV_MATH1(asin) QV_MATH1(asinh) QV_MATH1(atan) QV_MATH1(atanh)
QV_MATH1(cbrt) QV_MATH1(ceil) QV_MATH1(cos) QV_MATH1(cosh) QV_MATH1(erf) QV_MATH1(erfc)
QV_MATH1(exp) QV_MATH1(fabs) QV_MATH1(floor) QV_MATH1(log) QV_MATH1(log10) QV_MATH1(round)
QV_MATH1(sin) QV_MATH1(sinh) QV_MATH1(sqrt) QV_MATH1(tan) QV_MATH1(tanh)
#undef QV_MATH1
double atan2(double y, double x);
float atan2f(float y, float x);
/* The result takes the sign of x: fmod(-7, 3) is -1. */
double fmod(double x, double y);
float fmodf(float x, float y);
double pow(double x, double y);
float powf(float x, float y);
/* For 8.0 this returns 0.5 and stores 4 in *e; ldexp(0.5, 4) reverses it. */
double frexp(double x, int *e);
float frexpf(float x, int *e);
double ldexp(double x, int e);
float ldexpf(float x, int e);
/* Declared in double only, so QV_MATH1 does not fit. */
double j0(double x);
double j1(double x);
double y0(double x);
double y1(double x);
#endif
