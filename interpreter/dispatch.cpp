// The dispatch tables: which handler runs for each token.  Statements,
// numeric functions and string functions each get one table indexed by
// token; rows of statements that a later part of the system provides point
// at eunimp (error 37) so that the tables keep their shape meanwhile.
#include "basic.h"

std::vector<cmd_t> Basic::funtbl;
std::vector<numfun_t> Basic::numfuntbl;
std::vector<strfun_t> Basic::strfuntbl;

namespace {

struct cmd_row { token_t tok; cmd_t fn; };
struct num_row { token_t tok; numfun_t fn; };
struct str_row { token_t tok; strfun_t fn; };

const cmd_row cmd_rows[] = {
  // Core statements.
  {I_APPEND, &Basic::iappend}, {I_CLEAR, &Basic::iclear}, {I_CLS, &Basic::icls},
  {I_CLT, &Basic::iclt}, {I_DELETE, &Basic::idelete}, {I_DIM, &Basic::idim},
  {I_DO, &Basic::ido}, {I_EDIT, &Basic::iedit}, {I_ELSE, &Basic::ielse},
  {I_ENDIF, &Basic::iendif}, {I_END, &Basic::iend}, {I_ERROR, &Basic::ierror},
  {I_EXEC, &Basic::iexec}, {I_FOR, &Basic::ifor}, {I_GOSUB, &Basic::igosub},
  {I_GOTO, &Basic::igoto}, {I_IF, &Basic::iif}, {I_INPUT, &Basic::iinput},
  {I_LET, &Basic::ilet}, {I_LOOP, &Basic::iloop}, {I_MERGE, &Basic::imerge},
  {I_NEXT, &Basic::inext}, {I_ON, &Basic::ion}, {I_PREPEND, &Basic::iprepend},
  {I_RETURN, &Basic::ireturn}, {I_SAVE, &Basic::isave}, {I_SEARCH, &Basic::isearch},
  {I_SPRINT, &Basic::isprint}, {I_STOP, &Basic::istop}, {I_WEND, &Basic::iwend},
  {I_WHILE, &Basic::iwhile}, {I_EXIT, &Basic::iexit},
  {I_LABEL, &Basic::ilabel}, {I_APOST, &Basic::iskip}, {I_REM, &Basic::iskip},
  {I_COLON, &Basic::inil}, {I_QUEST, &Basic::iprint_}, {I_PRINT, &Basic::iprint_},
  {I_CHAIN, &Basic::imerge}, {I_CONT, &Basic::ecom}, {I_FLASH, &Basic::ecom},
  {I_FORMAT, &Basic::ecom}, {I_RENUM, &Basic::ecom}, {I_LIST, &Basic::ilist_},
  {I_LOAD, &Basic::ilrun_}, {I_NEW, &Basic::inew_}, {I_REDRAW, &Basic::irefresh},
  {I_RUN, &Basic::irun_}, {TOK_IMPLICIT_ENDIF, &Basic::iendif},
  {TOK_LOCAL_STRVAR, &Basic::ilsvar}, {TOK_LOCAL_NUMVAR, &Basic::ilvar},
  {TOK_NUMLIST, &Basic::inumlst}, {TOK_NUMLIST_REF, &Basic::inumlstref},
  {TOK_STRARRAY, &Basic::istrarr}, {TOK_STRLIST, &Basic::istrlst},
  {TOK_STRLIST_REF, &Basic::istrlstref}, {TOK_STRVAR, &Basic::isvar},
  {TOK_NUMVAR, &Basic::ivar}, {TOK_NUMARRAY, &Basic::ivararr},
  // Files, directories and settings.
  {I_BLOAD, &Basic::ibload}, {I_BSAVE, &Basic::ibsave}, {I_CHDIR, &Basic::ichdir},
  {I_CLOSE, &Basic::iclose}, {I_CMD, &Basic::icmd}, {I_CONFIG, &Basic::iconfig},
  {I_COPY, &Basic::icopy}, {I_FILES, &Basic::ifiles}, {I_DIRECTORY, &Basic::ifiles},
  {I_MKDIR, &Basic::imkdir}, {I_OPEN, &Basic::iopen}, {I_REMOVE, &Basic::iremove},
  {I_RENAME, &Basic::irename}, {I_RMDIR, &Basic::irmdir}, {I_SEEK, &Basic::iseek},
  {I_TYPE, &Basic::itype}, {I_UNZIP, &Basic::iunzip},
  // Statements of the screen, graphics, files, system, sound, native code,
  // procedures, events and DATA; their handlers are still to come.
  {I_BEEP, &Basic::eunimp}, {I_BG, &Basic::ibg}, {I_BLIT, &Basic::eunimp},
  {I_BOOT, &Basic::eunimp}, {I_BORDER, &Basic::eunimp},
  {I_CALL, &Basic::eunimp}, {I_CHAR, &Basic::eunimp},
  {I_CIRCLE, &Basic::eunimp},
  {I_COLOR, &Basic::eunimp},
  {I_CPUSPEED, &Basic::eunimp}, {I_CREDITS, &Basic::eunimp},
  // Sound; these rows replace the placeholders above.
  {I_BEEP, &Basic::ibeep},
  {I_CSCROLL, &Basic::eunimp}, {I_DATA, &Basic::eunimp}, {I_DATE, &Basic::eunimp},
  {I_FONT, &Basic::eunimp}, {I_FRAMESKIP, &Basic::iframeskip},
  {I_GET, &Basic::eunimp}, {I_GPMODE, &Basic::eunimp}, {I_GPRINT, &Basic::eunimp},
  {I_GSCROLL, &Basic::eunimp}, {I_HELP, &Basic::eunimp}, {I_IMGINFO, &Basic::iimginfo},
  {I_INSTALL, &Basic::eunimp}, {I_LINE, &Basic::eunimp}, {I_LISTMOD, &Basic::eunimp},
  {I_LOADMOD, &Basic::eunimp}, {I_LOCATE, &Basic::eunimp},
  {I_MOVE, &Basic::imove}, {I_PALETTE, &Basic::eunimp},
  {I_PLAY, &Basic::eunimp}, {I_PLOT, &Basic::iplot}, {I_POKED, &Basic::eunimp},
  // Native code and modules; these rows replace the placeholders above.
  {I_INSTALL, &Basic::iinstall}, {I_LISTMOD, &Basic::ilistmod},
  {I_LOADMOD, &Basic::iloadmod},
  {I_POKEW, &Basic::eunimp}, {I_POKE, &Basic::eunimp}, {I_PROC, &Basic::eunimp},
  {I_PROFILE, &Basic::eunimp}, {I_PSET, &Basic::eunimp}, {I_READ, &Basic::eunimp},
  {I_RECT, &Basic::eunimp},
  {I_RESTORE, &Basic::eunimp}, {I_RESUME, &Basic::iresume},
  {I_SCREEN, &Basic::eunimp}, {I_SET, &Basic::eunimp},
  {I_SMODE, &Basic::eunimp}, {I_SOUND, &Basic::eunimp}, {I_SPICONFIG, &Basic::eunimp},
  {I_SPIW, &Basic::eunimp}, {I_SPRITE, &Basic::isprite}, {I_SWRITE, &Basic::eunimp},
  // Sound; these rows replace the placeholders above.
  {I_PLAY, &Basic::iplay}, {I_SOUND, &Basic::isound},
  {I_SYSINFO, &Basic::eunimp}, {I_SYSTEM, &Basic::eunimp}, {I_SYS, &Basic::eunimp},
  {I_TCCLINK, &Basic::itcclink}, {I_TCCMODE, &Basic::itccmode}, {I_TCC, &Basic::itcc},
  {I_TROFF, &Basic::eunimp}, {I_TRON, &Basic::eunimp},
  {I_VPOKE, &Basic::eunimp}, {I_VREG, &Basic::eunimp},
  {I_VSYNC, &Basic::eunimp}, {I_WAIT, &Basic::eunimp}, {I_WINDOW, &Basic::eunimp},
  {I_XYZZY, &Basic::eunimp}, {I_LISTFONTS, &Basic::eunimp}, {I_SHELL, &Basic::eunimp},
  {I_I2CBUS, &Basic::eunimp}, {I_SPIDEV, &Basic::eunimp}, {I_DTBLOAD, &Basic::eunimp},
  {I_REQUIRE, &Basic::irequire}, {I_GPOUT, &Basic::eunimp},
  {I_POKESTR, &Basic::eunimp}, {TOK_NATIVE_CALL, &Basic::infc},
  {TOK_HASH_LINE, &Basic::eunimp},
  // Screen and graphics; these rows replace their placeholders above.
#define VIDEO_CMD(tok, name) {tok, &Basic::name},
#define VIDEO_NUM(tok, name)
#include "screen/video_handlers.def"
#undef VIDEO_CMD
#undef VIDEO_NUM
  // Procedures, events, DATA, tracing and profiling; these rows come last
  // and so replace the placeholders above.
  {I_CALL, &Basic::icall}, {I_PROC, &Basic::iproc},
  {I_DATA, &Basic::idata}, {I_READ, &Basic::iread}, {I_RESTORE, &Basic::irestore},
  {I_TRON, &Basic::itron}, {I_TROFF, &Basic::itroff}, {I_PROFILE, &Basic::iprofile},
  // System statements, hardware I/O and help; these rows replace the placeholders above.
  {I_BOOT, &Basic::iboot}, {I_CPUSPEED, &Basic::icpuspeed},
  {I_CREDITS, &Basic::icredits}, {I_DATE, &Basic::idate}, {I_GET, &Basic::iget},
  {I_GPMODE, &Basic::igpmode}, {I_HELP, &Basic::ihelp}, {I_POKED, &Basic::ipoked},
  {I_POKEW, &Basic::ipokew}, {I_POKE, &Basic::ipoke}, {I_SET, &Basic::iset},
  {I_SMODE, &Basic::ismode}, {I_SPICONFIG, &Basic::ispiconfig}, {I_SPIW, &Basic::ispiw},
  {I_SWRITE, &Basic::iswrite}, {I_SYSINFO, &Basic::isysinfo},
  {I_SYSTEM, &Basic::isystem}, {I_SYS, &Basic::isys}, {I_WAIT, &Basic::iwait},
  {I_XYZZY, &Basic::ixyzzy}, {I_SHELL, &Basic::ishell}, {I_I2CBUS, &Basic::ii2cbus},
  {I_SPIDEV, &Basic::ispidev}, {I_DTBLOAD, &Basic::idtbload}, {I_GPOUT, &Basic::idwrite},
  {I_POKESTR, &Basic::ipokestr}, {TOK_HASH_LINE, &Basic::ihash},
};

const num_row num_rows[] = {
  {I_POPF, &Basic::npopf}, {I_POPB, &Basic::npopb},
  {I_COMPARE, &Basic::ncompare}, {I_EOF, &Basic::neof}, {I_LOC, &Basic::nloc},
  {I_LOF, &Basic::nlof},
  // Built-in functions still to come.
  {I_ABS, &Basic::nnotyet}, {I_ANA, &Basic::nana}, {I_ARGC, &Basic::nnotyet},
  {I_ARG, &Basic::nnotyet}, {I_ASC, &Basic::nnotyet}, {I_ATN2, &Basic::nnotyet},
  {I_ATN, &Basic::nnotyet}, {I_BLEN, &Basic::nnotyet}, {I_BSCRX, &Basic::nbscrx},
  {I_BSCRY, &Basic::nbscry}, {I_COS, &Basic::nnotyet},
  {I_CSIZE, &Basic::nnotyet}, {I_DOWN, &Basic::nnotyet},
  {I_EXP, &Basic::nnotyet}, {I_FRAME, &Basic::nnotyet}, {I_FREE, &Basic::nfree},
  {I_GETSYM, &Basic::nnotyet}, {I_GPIN, &Basic::ngpin}, {I_I2CW, &Basic::ni2cw},
  // Native code and modules; these rows replace the placeholders above.
  {I_GETSYM, &Basic::ngetsym},
  {I_INKEY, &Basic::nnotyet}, {I_INSTR, &Basic::nnotyet}, {I_INT, &Basic::nnotyet},
  {I_KEY, &Basic::nnotyet}, {I_LEFT, &Basic::nnotyet}, {I_LEN, &Basic::nnotyet},
  {I_LOG, &Basic::nnotyet},
  {I_MAP, &Basic::nnotyet}, {I_PAD, &Basic::nnotyet}, {I_PEEKD, &Basic::npeekd},
  {I_PEEKW, &Basic::npeekw}, {I_PEEK, &Basic::npeek}, {I_POINT, &Basic::nnotyet},
  {I_POS, &Basic::nnotyet}, {I_PSIZE, &Basic::nnotyet}, {I_RET, &Basic::nnotyet},
  {I_RGB, &Basic::nnotyet}, {I_RIGHT, &Basic::nnotyet}, {I_RND, &Basic::nnotyet},
  {I_SGN, &Basic::nnotyet}, {I_SIN, &Basic::nnotyet}, {I_SPRCOLL, &Basic::nsprcoll},
  {I_SPRH, &Basic::nsprh}, {I_SPRW, &Basic::nsprw}, {I_SPRX, &Basic::nsprx},
  {I_SPRY, &Basic::nspry}, {I_SQR, &Basic::nnotyet}, {I_SREADY, &Basic::nnotyet},
  {I_SREAD, &Basic::nnotyet}, {I_TAN, &Basic::nnotyet}, {I_TICK, &Basic::nnotyet},
  {I_TILECOLL, &Basic::ntilecoll}, {I_UP, &Basic::nnotyet}, {I_VAL, &Basic::nnotyet},
  // System statements, hardware I/O and help; these rows replace the placeholders above.
  {I_SREADY, &Basic::nsready}, {I_SREAD, &Basic::nsread}, {I_TICK, &Basic::ntick},
  {I_VPEEK, &Basic::nnotyet}, {I_MOUSEBUTTON, &Basic::nnotyet},
  {I_MOUSEDX, &Basic::nnotyet}, {I_MOUSEDY, &Basic::nnotyet},
  {I_MOUSEWHEEL, &Basic::nnotyet}, {I_MOUSEX, &Basic::nnotyet},
  {I_MOUSEY, &Basic::nnotyet},
  // Screen and graphics functions replace their placeholders above.
#define VIDEO_CMD(tok, name)
#define VIDEO_NUM(tok, name) {tok, &Basic::name},
#include "screen/video_handlers.def"
#undef VIDEO_CMD
#undef VIDEO_NUM
  // The built-in functions replace their placeholders above.
#define NUMFUN(tok, name) {tok, &Basic::name},
#define STRFUN(tok, name)
#include "builtins.def"
#undef NUMFUN
#undef STRFUN
  // Pads, keys and the mouse.
  {I_PAD, &Basic::npad}, {I_KEY, &Basic::nkey}, {I_INKEY, &Basic::ninkey},
  {I_UP, &Basic::nup}, {I_DOWN, &Basic::ndown}, {I_LEFT, &Basic::nleft},
  {I_RIGHT, &Basic::nright}, {I_MOUSEX, &Basic::nmousex}, {I_MOUSEY, &Basic::nmousey},
  {I_MOUSEDX, &Basic::nmousedx}, {I_MOUSEDY, &Basic::nmousedy},
  {I_MOUSEBUTTON, &Basic::nmousebutton}, {I_MOUSEWHEEL, &Basic::nmousewheel},
};

const str_row str_rows[] = {
  {I_POPBSTR, &Basic::spopb}, {I_POPFSTR, &Basic::spopf},
  {I_CWDSTR, &Basic::scwd}, {I_DIRSTR, &Basic::sdir}, {I_INPUTSTR, &Basic::sinput},
  // Built-in functions still to come.
  {I_ARGSTR, &Basic::snotyet}, {I_BINSTR, &Basic::snotyet}, {I_BLEFTSTR, &Basic::snotyet},
  {I_BMIDSTR, &Basic::snotyet}, {I_BRIGHTSTR, &Basic::snotyet}, {I_CHRSTR, &Basic::snotyet},
  {I_ENVIRONSTR, &Basic::senviron},
  {I_ERRORSTR, &Basic::snotyet}, {I_HEXSTR, &Basic::snotyet}, {I_I2CR, &Basic::si2cr},
  {I_INKEYSTR, &Basic::snotyet}, {I_INSTSTR, &Basic::snotyet},
  // Sound; these rows replace the placeholders above.
  {I_INSTSTR, &Basic::sinst},
  {I_LCASESTR, &Basic::snotyet}, {I_LEFTSTR, &Basic::snotyet}, {I_MIDSTR, &Basic::snotyet},
  {I_PEEKSTR, &Basic::snotyet}, {I_RETSTR, &Basic::snotyet}, {I_RIGHTSTR, &Basic::snotyet},
  {I_SPIRWSTR, &Basic::snotyet}, {I_STRSTR, &Basic::snotyet}, {I_STRINGSTR, &Basic::snotyet},
  {I_SYSSTR, &Basic::snotyet}, {I_UCASESTR, &Basic::snotyet},
  // The built-in functions replace their placeholders above.
#define NUMFUN(tok, name)
#define STRFUN(tok, name) {tok, &Basic::name},
#include "builtins.def"
#undef NUMFUN
#undef STRFUN
  // System statements, hardware I/O and help; these rows replace the placeholders above.
  {I_PEEKSTR, &Basic::speek}, {I_SPIRWSTR, &Basic::sspirw}, {I_SYSSTR, &Basic::ssys},
  // Pads, keys and the mouse; these rows replace the placeholders above.
  {I_INKEYSTR, &Basic::sinkey},
};

template <class F, class R, size_t N>
void fill(std::vector<F> &tbl, const R (&rows)[N], F placeholder) {
  tbl.assign(KW_BUILTIN_COUNT, nullptr);
  // A subsystem's row replaces the placeholder of its token wherever the
  // two stand in the list.
  for (const R &r : rows)
    if (r.fn != placeholder || !tbl[r.tok]) tbl[r.tok] = r.fn;
}

}  // namespace

void Basic::init_tables() {
  kwtbl.assign(kwtbl_init, kwtbl_init + KW_BUILTIN_COUNT);
  fill(funtbl, cmd_rows, &Basic::eunimp);
  fill(numfuntbl, num_rows, &Basic::nnotyet);
  fill(strfuntbl, str_rows, &Basic::snotyet);
}
