#include "overlay_alpha.h"
#include <assert.h>
#include <string.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define OVERLAY_X86 1
#endif

enum division { DIV255_ROUND, DIV255_FLOOR, DIV256_ROUND, DIV256_FLOOR };

// Divides the weighted sum t0 = fg.c * a + bg.c * (255 - a) of one channel.
// ((t0 + 128) * 257) >> 16 equals ((t + (t >> 8)) >> 8) for t < 65536, which
// keeps the intermediate within 16 bits per channel.
static inline uint32_t divide(uint32_t t0, enum division d) {
  switch (d) {
  case DIV255_ROUND: { uint32_t t = t0 + 128; return (t + (t >> 8)) >> 8; }
  case DIV255_FLOOR: return t0 / 255;
  case DIV256_ROUND: return (t0 + 128) >> 8;
  default: return t0 >> 8;
  }
}

static inline uint32_t blend_pixel(uint32_t b, uint32_t f, enum division d) {
  uint32_t a = f >> 24, na = 255 - a;
  uint32_t r = divide((f & 0xFF) * a + (b & 0xFF) * na, d);
  uint32_t g = divide(((f >> 8) & 0xFF) * a + ((b >> 8) & 0xFF) * na, d);
  uint32_t bl = divide(((f >> 16) & 0xFF) * a + ((b >> 16) & 0xFF) * na, d);
  return r | (g << 8) | (bl << 16) | (b & 0xFF000000u);
}

static inline void blend8_scalar(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                 enum division d) {
  for (int i = 0; i < 8; i++)
    out[i] = blend_pixel(bg[i], fg[i], d);
}

#ifdef OVERLAY_X86
// Four pixels with the rounded division by 255: channels widened to 16
// bits, t = f * a + b * (255 - a) + 128, then (t * 257) >> 16 as the high
// half of an unsigned multiply.
static inline __m128i blend4_sse2(__m128i b, __m128i f) {
  const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
  __m128i a = _mm_srli_epi32(f, 24);
  a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
  __m128i alo = _mm_unpacklo_epi32(a, a), ahi = _mm_unpackhi_epi32(a, a);
  __m128i flo = _mm_unpacklo_epi8(f, zero), fhi = _mm_unpackhi_epi8(f, zero);
  __m128i blo = _mm_unpacklo_epi8(b, zero), bhi = _mm_unpackhi_epi8(b, zero);
  __m128i tlo = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(flo, alo),
                                            _mm_mullo_epi16(blo, _mm_sub_epi16(c255, alo))), c128);
  __m128i thi = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(fhi, ahi),
                                            _mm_mullo_epi16(bhi, _mm_sub_epi16(c255, ahi))), c128);
  const __m128i c257 = _mm_set1_epi16(257);
  tlo = _mm_mulhi_epu16(tlo, c257);
  thi = _mm_mulhi_epu16(thi, c257);
  const __m128i alpha = _mm_set1_epi32((int)0xFF000000u);
  return _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(tlo, thi)), _mm_and_si128(b, alpha));
}

// n is a multiple of 8.
static void blend_run_sse2(const uint32_t *bg, const uint32_t *fg, uint32_t *out, int n) {
  for (int i = 0; i < n; i += 4) {
    __m128i b = _mm_loadu_si128((const __m128i *)(bg + i));
    __m128i f = _mm_loadu_si128((const __m128i *)(fg + i));
    _mm_storeu_si128((__m128i *)(out + i), blend4_sse2(b, f));
  }
}

// The same with eight pixels per register. The alpha bytes are spread into
// 16-bit lanes by one byte shuffle per half, and (t * 257) >> 16 is the high
// half of an unsigned 16-bit multiply.
__attribute__((target("avx2"))) static void blend_run_avx2(const uint32_t *bg,
                                                           const uint32_t *fg, uint32_t *out,
                                                           int n) {
  const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255),
                c128 = _mm256_set1_epi16(128), c257 = _mm256_set1_epi16(257),
                alpha = _mm256_set1_epi32((int)0xFF000000u);
  const __m256i spread_lo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                             3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i spread_hi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15,
                                             -1, 15, -1, 11, -1, 11, -1, 11, -1, 11, -1, 15, -1,
                                             15, -1, 15, -1, 15, -1);
  for (int i = 0; i < n; i += 8) {
    __m256i b = _mm256_loadu_si256((const __m256i *)(bg + i));
    __m256i f = _mm256_loadu_si256((const __m256i *)(fg + i));
    // Runs that are wholly transparent or wholly opaque, common in tiles
    // and sprites, need no arithmetic.
    if (_mm256_testz_si256(f, alpha)) {
      if (out != bg)
        _mm256_storeu_si256((__m256i *)(out + i), b);
      continue;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(f, alpha), alpha)) == -1) {
      _mm256_storeu_si256((__m256i *)(out + i),
                          _mm256_or_si256(_mm256_andnot_si256(alpha, f), _mm256_and_si256(b, alpha)));
      continue;
    }
    __m256i alo = _mm256_shuffle_epi8(f, spread_lo), ahi = _mm256_shuffle_epi8(f, spread_hi);
    __m256i flo = _mm256_unpacklo_epi8(f, zero), fhi = _mm256_unpackhi_epi8(f, zero);
    __m256i blo = _mm256_unpacklo_epi8(b, zero), bhi = _mm256_unpackhi_epi8(b, zero);
    __m256i tlo = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(flo, alo),
                         _mm256_mullo_epi16(blo, _mm256_sub_epi16(c255, alo))), c128);
    __m256i thi = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(fhi, ahi),
                         _mm256_mullo_epi16(bhi, _mm256_sub_epi16(c255, ahi))), c128);
    tlo = _mm256_mulhi_epu16(tlo, c257);
    thi = _mm256_mulhi_epu16(thi, c257);
    __m256i o = _mm256_or_si256(_mm256_andnot_si256(alpha, _mm256_packus_epi16(tlo, thi)),
                                _mm256_and_si256(b, alpha));
    _mm256_storeu_si256((__m256i *)(out + i), o);
  }
}

// Sixteen pixels per register, the same steps as eight; a last group of
// eight goes through the eight-pixel loop.
__attribute__((target("avx512f,avx512bw"))) static void blend_run_avx512(const uint32_t *bg,
                                                                         const uint32_t *fg,
                                                                         uint32_t *out, int n) {
  const __m512i zero = _mm512_setzero_si512(), c255 = _mm512_set1_epi16(255),
                c128 = _mm512_set1_epi16(128), c257 = _mm512_set1_epi16(257),
                alpha = _mm512_set1_epi32((int)0xFF000000u);
  const __m512i spread_lo = _mm512_broadcast_i32x4(
      _mm_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1));
  const __m512i spread_hi = _mm512_broadcast_i32x4(
      _mm_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m512i b = _mm512_loadu_si512((const void *)(bg + i));
    __m512i f = _mm512_loadu_si512((const void *)(fg + i));
    // Groups whose pixels are each wholly transparent or wholly opaque,
    // common in tiles and sprites, need no arithmetic: opaque pixels take
    // f's colour and b's alpha, the others stay b.
    __mmask16 solid = _mm512_cmpeq_epi32_mask(_mm512_and_si512(f, alpha), alpha);
    __mmask16 clear = (__mmask16)~_mm512_test_epi32_mask(f, alpha);
    if ((__mmask16)(solid | clear) == 0xFFFF) {
      if (solid) {
        // The alpha bits from b, the colour bits from f.
        __m512i over = _mm512_ternarylogic_epi32(alpha, b, f, 0xCA);
        _mm512_storeu_si512((void *)(out + i), _mm512_mask_mov_epi32(b, solid, over));
      } else if (out != bg) {
        _mm512_storeu_si512((void *)(out + i), b);
      }
      continue;
    }
    __m512i alo = _mm512_shuffle_epi8(f, spread_lo), ahi = _mm512_shuffle_epi8(f, spread_hi);
    __m512i flo = _mm512_unpacklo_epi8(f, zero), fhi = _mm512_unpackhi_epi8(f, zero);
    __m512i blo = _mm512_unpacklo_epi8(b, zero), bhi = _mm512_unpackhi_epi8(b, zero);
    __m512i tlo = _mm512_add_epi16(
        _mm512_add_epi16(_mm512_mullo_epi16(flo, alo),
                         _mm512_mullo_epi16(blo, _mm512_sub_epi16(c255, alo))), c128);
    __m512i thi = _mm512_add_epi16(
        _mm512_add_epi16(_mm512_mullo_epi16(fhi, ahi),
                         _mm512_mullo_epi16(bhi, _mm512_sub_epi16(c255, ahi))), c128);
    tlo = _mm512_mulhi_epu16(tlo, c257);
    thi = _mm512_mulhi_epu16(thi, c257);
    // Alpha from b, colour from the packed sum.
    __m512i o = _mm512_ternarylogic_epi32(alpha, b, _mm512_packus_epi16(tlo, thi), 0xCA);
    _mm512_storeu_si512((void *)(out + i), o);
  }
  if (i < n)
    blend_run_avx2(bg + i, fg + i, out + i, n - i);
}

typedef void (*blend_run_fn)(const uint32_t *, const uint32_t *, uint32_t *, int);

// Chosen once at start by what the processor offers.
static blend_run_fn blend_run = blend_run_sse2;

__attribute__((constructor)) static void choose_blend_run(void) {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw"))
    blend_run = blend_run_avx512;
  else if (__builtin_cpu_supports("avx2"))
    blend_run = blend_run_avx2;
}
#endif

// Blends n pixels, n a multiple of 8.
static inline void blend_whole(const uint32_t *bg, const uint32_t *fg, uint32_t *out, int n,
                               enum division d) {
#ifdef OVERLAY_X86
  if (d == DIV255_ROUND) {
    blend_run(bg, fg, out, n);
    return;
  }
#endif
  for (int x = 0; x < n; x += 8)
    blend8_scalar(bg + x, fg + x, out + x, d);
}

static inline void blend_rows(const uint32_t *bg, const uint32_t *fg, uint32_t *out, int stride,
                              int rows, int width, int fg_stride, enum division d) {
  if (rows <= 0 || width <= 0)
    return;
  int whole = width & ~7, rest = width & 7;
  for (int y = 0; y < rows; y++) {
    const uint32_t *b = bg + (long)y * stride, *f = fg + (long)y * fg_stride;
    uint32_t *o = out + (long)y * stride;
    blend_whole(b, f, o, whole, d);
    if (rest) {
      // The last group goes through scratch so that nothing beyond the row
      // is read or written.
      uint32_t sb[8] = {0}, sf[8] = {0}, so[8];
      memcpy(sb, b + whole, rest * 4);
      memcpy(sf, f + whole, rest * 4);
      blend_whole(sb, sf, so, 8, d);
      memcpy(o + whole, so, rest * 4);
    }
  }
}

void overlay_alpha_stride_div255_round(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                       int stride, int rows, int width, int fg_stride) {
  blend_rows(bg, fg, out, stride, rows, width, fg_stride, DIV255_ROUND);
}

void overlay_alpha_stride_div255_round_approx(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                              int stride, int rows, int width, int fg_stride) {
  blend_rows(bg, fg, out, stride, rows, width, fg_stride, DIV255_ROUND);
}

void overlay_alpha_stride_div255_floor(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                       int stride, int rows, int width, int fg_stride) {
  blend_rows(bg, fg, out, stride, rows, width, fg_stride, DIV255_FLOOR);
}

void overlay_alpha_stride_div256_round(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                       int stride, int rows, int width, int fg_stride) {
  blend_rows(bg, fg, out, stride, rows, width, fg_stride, DIV256_ROUND);
}

void overlay_alpha_stride_div256_floor(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                       int stride, int rows, int width, int fg_stride) {
  blend_rows(bg, fg, out, stride, rows, width, fg_stride, DIV256_FLOOR);
}

void overlay_alpha_fast(const uint32_t *bg, const uint32_t *fg, uint32_t *out, int n) {
  assert(n % 8 == 0);
  blend_whole(bg, fg, out, n, DIV255_ROUND);
}
