// The export table: every symbol that code compiled or linked at run time
// may use, by group.  Rows of C interface groups whose subsystem is still to
// come are listed at the end of the table and join it when that lands.
// Some C interface functions have C++ link names on the host; their rows
// give them the C names that native code links against.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <csetjmp>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <wchar.h>
#include <wctype.h>
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>
#include "basic.h"
#include "events.h"
#include "graphics/qv_bg.h"
#include "graphics/qv_img.h"
#include "output.h"
#include "utf8.h"
#include "qv_basic.h"
#include "native/qv_tcc.h"
#include "graphics/qv_video.h"
#include "native/vo_libc.h"
#include "screen/qv_conio.h"
#include "screen/qv_input.h"
#include "sound/qv_sound.h"
#include "system/basic_config.h"
#include "system/qv_file.h"
#include "system/qv_io.h"

// Compiler run-time helpers and allocation operators come from the host's
// compiler support libraries.
extern "C" {
// Converts a long double to an unsigned 64-bit integer, dropping the fraction: 3.9 becomes 3.
// Generated code may call it for a plain cast, so the name can be needed although no source text
// mentions it. The declaration exists to let the table take the address. C linkage matters here:
// under a C++ link name the reference would not match the support library's symbol, and the host
// would fail to link.
unsigned long long __fixunsxfdi(long double);
// The same conversion from float. The unsigned result reaches beyond what a signed 64-bit
// conversion can hold: 2 to the power of 63 fits here but is one past the largest signed value.
// The parameter type has to agree with the helper's real signature, because generated code passes
// the value in the form that the calling convention sets for a float, and the linker compares
// names only.
unsigned long long __fixunssfdi(float);
// The same conversion from double, the type that an unsuffixed floating constant has in C. The
// three conversions differ in the source type alone, yet each needs a row of its own in the table,
// as generated code picks the helper by the type of the operand and a missing one leaves an
// unresolved symbol.
unsigned long long __fixunsdfdi(double);
// Counts the set bits of a 64-bit value: 0xFF gives 8 and -1 gives 64, since the sign bit counts
// like the others. It stands behind the compiler's population count built-in on targets where no
// single instruction is used for it, so an object file built by another compiler may refer to it.
int __popcountdi2(long long);
}

// Picks the double version of a one-argument maths function. The C++ maths header overloads names
// such as sin for float, double and long double, so a cast from the bare name to a plain pointer
// would be ambiguous. In C, sin is the double function, and that is what native code expects under
// this name. The float versions, such as sinf, have names of their own and go through X without a
// cast.
typedef double (*d_d)(double);
// The two-argument counterpart, used for atan2, fmod and pow. Functions with another shape spell
// their type out in the row: frexp takes a pointer to int as its second argument and ldexp an int,
// so neither matches this type and the cast would not compile.
typedef double (*d_dd)(double, double);

// Pairs the spelling of a name with its address, for functions and for variables: the optind row
// holds the address of the variable, not its value at start-up. The text is taken from the
// argument as written, so renaming a host function also renames the export, and native code that
// uses the old name no longer finds it; XR can keep the old name. Taking the address also makes
// the host link depend on the symbol, so a missing function shows up when the host is built and
// not when a module is loaded.
#define X(name) {#name, (const void *)&name}
// A row whose name is not that of the function it points at.
#define XR(name, target) {#name, (const void *)&target}
// A row for a name that C++ overloads: the C signature picks the function.
#define XT(name, type) {#name, (const void *)static_cast<type>(&name)}

// The row with two null pointers marks the end, so new rows go above it. Use X for a name with one
// meaning, XT where C++ overloads it, and XR where native code must get a replacement: a native
// printf reaches c_printf, and exit reaches vo_exit instead of the C library's. The allocation
// operators are written out because their link names can't be formed from their C++ names. In
// _Znwm the final m stands for unsigned long, the type of size_t on 64-bit Unix systems, so a
// platform with another size_t needs other names.
const export_sym_t export_syms[] = {
  // C library: the system's replacements.
  XR(printf, c_printf), XR(usleep, qv_udelay), XR(exit, vo_exit), XR(_exit, vo__exit),
  XR(atexit, vo_atexit), XR(readdir, vo_readdir), XR(stat, _native_stat),
  XR(fstat, _native_fstat), X(__errno), X(__getreent), X(__va_start), X(__va_arg),
  // C library: the host's own.
  X(asprintf), X(snprintf), X(sprintf), X(vasprintf), X(vsnprintf), X(vsprintf), X(sscanf),
  X(malloc), X(free), X(realloc), X(calloc), X(atof), X(atoi), X(atol), X(bcopy), X(bzero),
  XT(memchr, const void *(*)(const void *, int, size_t)), X(memcmp), X(memcpy), X(memmove),
  X(memset), X(strcasecmp), XT(strcasestr, const char *(*)(const char *, const char *)),
  X(strcat), X(strcmp), X(strcoll), X(strcpy), X(strcspn), X(strdup), X(strerror), X(strlen),
  X(strncasecmp), X(strncat), X(strncmp), X(strncpy), X(strndup),
  XT(strpbrk, const char *(*)(const char *, const char *)), X(strspn), X(strtod), X(strtol),
  X(strtoll), X(strtoul), XT(strchr, const char *(*)(const char *, int)),
  XT(strrchr, const char *(*)(const char *, int)),
  XT(strstr, const char *(*)(const char *, const char *)),
  X(chdir), X(mkdir), X(mkstemp), X(remove), X(rename), X(rmdir), X(unlink), X(closedir),
  X(opendir), X(getcwd), X(getc), X(clearerr), X(fclose), X(fdopen), X(feof), X(ferror),
  X(fflush), X(fgetc), X(fgets), X(fileno), X(fopen), X(fprintf), X(fputc), X(fputs), X(fread),
  X(freopen), X(fscanf), X(fseek), X(ftell), X(fwrite), X(setvbuf), X(ungetc), X(vfprintf),
  X(putchar), X(puts), X(close), X(read), X(write), X(lseek), X(getenv), X(putenv), X(setenv),
  X(abort), XT(abs, int (*)(int)), XT(labs, long (*)(long)), X(qsort), X(rand), X(random),
  X(srand), X(getopt), X(optarg), X(optind), X(setjmp), X(longjmp),
  X(isdigit), X(isalnum), X(isalpha), X(isblank), X(iscntrl), X(isgraph), X(islower),
  X(isprint), X(ispunct), X(isspace), X(isupper), X(isxdigit), X(toupper), X(tolower),
  X(mbtowc), X(towlower), X(wcwidth),
  XT(acos, d_d), X(acosf), XT(acosh, d_d), X(acoshf), XT(asin, d_d), X(asinf), XT(asinh, d_d),
  X(asinhf), XT(atan, d_d), XT(atan2, d_dd), X(atan2f), X(atanf), XT(atanh, d_d), X(atanhf),
  XT(cbrt, d_d), X(cbrtf), XT(ceil, d_d), X(ceilf), XT(cos, d_d), X(cosf), XT(cosh, d_d),
  X(coshf), XT(erf, d_d), XT(erfc, d_d), X(erfcf), X(erff), XT(exp, d_d), X(expf),
  XT(fabs, d_d), X(fabsf), XT(floor, d_d), X(floorf), XT(fmod, d_dd), X(fmodf),
  XT(frexp, double (*)(double, int *)), X(frexpf), X(j0), X(j1),
  XT(ldexp, double (*)(double, int)), X(ldexpf), XT(log, d_d), XT(log10, d_d), X(log10f),
  X(logf), XT(pow, d_dd), X(powf), XT(round, d_d), X(roundf), XT(sin, d_d), X(sinf),
  XT(sinh, d_d), X(sinhf), XT(sqrt, d_d), X(sqrtf), XT(tan, d_d), X(tanf), XT(tanh, d_d),
  X(tanhf), X(y0), X(y1), X(time), X(gettimeofday), X(localtime),

  // Compiler run-time helpers.
  X(__fixunsxfdi), X(__fixunssfdi), X(__fixunsdfdi), X(__popcountdi2),

  // Allocation operators.
  {"_ZdlPv", (const void *)static_cast<void (*)(void *)>(&::operator delete)},
  {"_ZdlPvm", (const void *)static_cast<void (*)(void *, size_t)>(&::operator delete)},
  {"_Znam", (const void *)static_cast<void *(*)(size_t)>(&::operator new[])},
  {"_Znwm", (const void *)static_cast<void *(*)(size_t)>(&::operator new)},

  // C interface: backgrounds and sprites.
  X(qv_bg_set_size), X(qv_bg_set_pattern), X(qv_bg_set_tile_size), X(qv_bg_set_window),
  X(qv_bg_set_priority), X(qv_bg_enable), X(qv_bg_disable), X(qv_bg_off), X(qv_bg_load),
  X(qv_bg_save), X(qv_bg_move), X(qv_sprite_off), X(qv_sprite_set_pattern),
  X(qv_sprite_set_size), X(qv_sprite_enable), X(qv_sprite_disable), X(qv_sprite_set_key),
  X(qv_sprite_set_priority), X(qv_sprite_set_frame), X(qv_sprite_set_opacity),
  X(qv_sprite_set_angle), X(qv_sprite_set_scale_x), X(qv_sprite_set_scale_y),
  X(qv_sprite_set_alpha), X(qv_sprite_reload), X(qv_sprite_move), X(qv_bg_get_tiles),
  X(qv_bg_map_tile), X(qv_bg_set_tiles), X(qv_bg_set_tile), X(qv_frameskip),
  X(qv_sprite_tile_collision), X(qv_sprite_collision), X(qv_sprite_enabled), X(qv_sprite_x),
  X(qv_sprite_y), X(qv_sprite_w), X(qv_sprite_h), X(qv_bg_x), X(qv_bg_y), X(qv_bg_win_x),
  X(qv_bg_win_y), X(qv_bg_win_width), X(qv_bg_win_height), X(qv_bg_enabled),
  X(qv_sprite_frame_x), X(qv_sprite_frame_y), X(qv_sprite_flip_x), X(qv_sprite_flip_y),
  X(qv_sprite_opaque),
  // C interface: drawing layers.
  X(qv_add_bg_layer), X(qv_remove_bg_layer),
  // C interface: console.
  X(qv_add_input_filter), X(qv_add_output_filter), X(qv_char_get), X(qv_char_set),
  X(qv_clrtoeol), X(qv_cls), X(qv_cscroll), X(qv_csize_height), X(qv_csize_width),
  X(qv_enable_escape_codes), X(qv_enable_scrolling), X(qv_font), X(qv_font_by_name),
  X(qv_font_count), X(qv_font_info), X(qv_getch), X(qv_kbhit), X(qv_last_key_event),
  X(qv_load_font), X(qv_locate), X(qv_mode_from_size), X(qv_mode_size), X(qv_num_modes),
  X(qv_pos_x), X(qv_pos_y), X(qv_putch), X(qv_puts), X(qv_screened_get_line),
  X(qv_show_cursor), X(qv_term_getch), X(qv_term_putch), X(qv_window), X(qv_window_off),
  // C interface: images.
  X(qv_load_image), X(qv_load_image_to),
  // C interface: input.
  X(qv_inkey), X(qv_key_state), X(qv_mouse_abs_x), X(qv_mouse_abs_y), X(qv_mouse_button),
  X(qv_mouse_buttons), X(qv_mouse_rel_x), X(qv_mouse_rel_y), X(qv_mouse_warp),
  X(qv_mouse_wheel), X(qv_pad_state),
  // C interface: hardware I/O.
  X(qv_gpio_get_pin), X(qv_gpio_set_pin), X(qv_gpio_set_pin_mode), X(qv_i2c_read),
  X(qv_i2c_write), X(qv_spi_set_bit_order), X(qv_spi_set_freq), X(qv_spi_set_mode),
  X(qv_spi_transfer), X(qv_spi_write),
  // C interface: video.
  X(qv_blit), X(qv_blit_alpha), X(qv_border), X(qv_circle), X(qv_color), X(qv_cursor_color),
  X(qv_frame), X(qv_get_bg_color), X(qv_get_fg_color), X(qv_gscroll), X(qv_line),
  X(qv_palette), X(qv_point), X(qv_pset), X(qv_psize_height), X(qv_psize_lastline),
  X(qv_psize_width), X(qv_rect), X(qv_rgb), X(qv_rgb_from_indexed), X(qv_rgb_indexed),
  X(qv_screen), X(qv_vsync),
  // C interface: timing.
  X(qv_process_events), X(qv_process_events_check), X(qv_process_events_wait),
  X(qv_set_cpu_speed), X(qv_tick), X(qv_utick), X(qv_wait),
  // C interface: keyword registry and BASIC contexts.
  X(qv_add_command), X(qv_add_numfun), X(qv_add_strfun), X(qv_kwtbl), X(qv_kwtbl_size),
  X(qv_new_basic_context), X(qv_delete_basic_context), X(qv_exec_basic), X(qv_set_error),
  X(qv_get_error),
  // C interface: files.
  X(qv_file_exists), X(qv_file_size), X(qv_is_directory), X(qv_is_file), X(qv_unzip),
  // C interface: theme colour.
  X(qv_theme_color),
  // C interface: compiler.
  X(qv_tcc_new), X(qv_tcc_initialize_symbols), X(qv_tcc_link),

  // Compiler library, with the system's two symbol queries.
  X(tcc_new), X(tcc_delete), X(tcc_set_lib_path), X(tcc_set_error_func), X(tcc_set_options),
  X(tcc_add_include_path), X(tcc_add_sysinclude_path), X(tcc_define_symbol),
  X(tcc_undefine_symbol), X(tcc_add_file), X(tcc_compile_string), X(tcc_set_output_type),
  X(tcc_add_library_path), X(tcc_add_library), X(tcc_add_symbol), X(tcc_output_file),
  X(tcc_run), X(tcc_relocate), X(tcc_get_symbol), X(tcc_have_symbol), X(tcc_get_name),

  // Mixer.
  X(sts_mixer_init), X(sts_mixer_shutdown), X(sts_mixer_get_active_voices),
  X(sts_mixer_play_sample), X(sts_mixer_play_stream), X(sts_mixer_stop_voice),
  X(sts_mixer_stop_sample), X(sts_mixer_stop_stream), X(sts_mixer_mix_audio), X(qv_get_mixer),

  // Image decoding, resizing and writing.
  X(stbi_load_from_memory), X(stbi_load_from_callbacks), X(stbi_load), X(stbi_load_from_file),
  X(stbi_load_gif_from_memory), X(stbi_load_16_from_memory), X(stbi_load_16_from_callbacks),
  X(stbi_load_16), X(stbi_load_from_file_16), X(stbi_is_hdr_from_callbacks),
  X(stbi_is_hdr_from_memory), X(stbi_is_hdr), X(stbi_is_hdr_from_file), X(stbi_failure_reason),
  X(stbi_image_free), X(stbi_info_from_memory), X(stbi_info_from_callbacks),
  X(stbi_is_16_bit_from_memory), X(stbi_is_16_bit_from_callbacks), X(stbi_info),
  X(stbi_info_from_file), X(stbi_is_16_bit), X(stbi_is_16_bit_from_file),
  X(stbi_set_unpremultiply_on_load), X(stbi_convert_iphone_png_to_rgb),
  X(stbi_set_flip_vertically_on_load), X(stbi_zlib_decode_malloc_guesssize),
  X(stbi_zlib_decode_malloc_guesssize_headerflag), X(stbi_zlib_decode_malloc),
  X(stbi_zlib_decode_buffer), X(stbi_zlib_decode_noheader_malloc),
  X(stbi_zlib_decode_noheader_buffer), X(stbir_resize), X(stbir_resize_float),
  X(stbir_resize_float_generic), X(stbir_resize_region), X(stbir_resize_subpixel),
  X(stbir_resize_uint16_generic), X(stbir_resize_uint8), X(stbir_resize_uint8_generic),
  X(stbir_resize_uint8_srgb), X(stbir_resize_uint8_srgb_edgemode),
  X(stbi_flip_vertically_on_write), X(stbi_write_bmp), X(stbi_write_bmp_to_func),
  X(stbi_write_hdr), X(stbi_write_hdr_to_func), X(stbi_write_jpg), X(stbi_write_jpg_to_func),
  X(stbi_write_png), X(stbi_write_png_to_func), X(stbi_write_tga), X(stbi_write_tga_to_func),

  // UTF-8 strings.
  X(utf8casecmp), X(utf8cat), X(utf8chr), X(utf8cmp), X(utf8cpy), X(utf8cspn), X(utf8dup),
  X(utf8len), X(utf8nlen), X(utf8ncasecmp), X(utf8ncat), X(utf8ncmp), X(utf8ncpy), X(utf8ndup),
  X(utf8pbrk), X(utf8rchr), X(utf8size), X(utf8size_lazy), X(utf8nsize_lazy), X(utf8spn),
  X(utf8str), X(utf8casestr), X(utf8valid), X(utf8nvalid), X(utf8makevalid), X(utf8codepoint),
  X(utf8codepointcalcsize), X(utf8codepointsize), X(utf8catcodepoint), X(utf8islower),
  X(utf8isupper), X(utf8lwr), X(utf8upr), X(utf8lwrcodepoint), X(utf8uprcodepoint),
  X(utf8rcodepoint), X(utf8dup_ex), X(utf8ndup_ex),
  {nullptr, nullptr},
};
