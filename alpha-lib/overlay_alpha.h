// Alpha blending of RGBA pixel rows: out = fg over bg, keeping bg's alpha.
// Pixels are 32-bit words with red in the lowest byte and alpha in the
// highest. Strides and widths count pixels, not bytes.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The five members differ only in how fg.c * a + bg.c * (255 - a) is
// divided by 255; the system itself uses the _round_approx member.
void overlay_alpha_stride_div255_round(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                       int stride, int rows, int width, int fg_stride);
void overlay_alpha_stride_div255_round_approx(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                              int stride, int rows, int width, int fg_stride);
void overlay_alpha_stride_div255_floor(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                       int stride, int rows, int width, int fg_stride);
void overlay_alpha_stride_div256_round(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                       int stride, int rows, int width, int fg_stride);
void overlay_alpha_stride_div256_floor(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                       int stride, int rows, int width, int fg_stride);

// One run of n pixels; n must be a multiple of 8.
void overlay_alpha_fast(const uint32_t *bg, const uint32_t *fg, uint32_t *out, int n);

#ifdef __cplusplus
}
#endif
