// TrueType data of the built-in fonts, generated from the glyph tables in
// screen/fonts by tools/fonts/mkfont.py.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

extern const unsigned char font_lexis_ttf[];
extern const unsigned int font_lexis_ttf_size;
extern const unsigned char font_cpc_ttf[];
extern const unsigned int font_cpc_ttf_size;
extern const unsigned char font_voscii_ttf[];
extern const unsigned int font_voscii_ttf_size;
extern const unsigned char font_zt_ttf[];
extern const unsigned int font_zt_ttf_size;
extern const unsigned char font_hp100lx_ttf[];
extern const unsigned int font_hp100lx_ttf_size;

#ifdef __cplusplus
}
#endif
