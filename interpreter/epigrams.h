// Start-up screen content.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int EPIGRAM_COUNT = 168;
// Short quotations in UTF-8; the start-up screen shows one at random.
extern const char *const epigrams[];

extern const char product_name[];
// The build identifier shown at the right edge of the start-up screen.
constexpr int VERSION_TEXT_LENGTH = 21;
extern const char version_text[];

// The logo: a run-length PCX picture of LOGO_WIDTH x LOGO_HEIGHT pixels
// (8 bits, 256-colour palette). Its first LOGO_TOP_ROWS rows are background,
// so it may be drawn from source row 2 on.
constexpr int LOGO_WIDTH = 160, LOGO_HEIGHT = 62, LOGO_TOP_ROWS = 2;
extern const uint8_t *const logo_pcx;
extern const size_t logo_pcx_size;
