// The dispatch tables: which handler runs for each token.  Statements,
// numeric functions and string functions each get one table indexed by
// token, filled from the rows below (grouped by subsystem).
#include "basic.h"

// The three tables are static members, so one set serves every Basic object. They stay empty until
// init_tables runs, and indexing one before that reads past its end.
std::vector<cmd_t> Basic::funtbl;
// The lister reads this table and strfuntbl as well: putlist treats a keyword with a non-null
// entry as a function and puts no blank before its "(". Adding or removing a row therefore changes
// how programs are listed, not just what runs.
std::vector<numfun_t> Basic::numfuntbl;
std::vector<strfun_t> Basic::strfuntbl;

namespace {

// Each kind of handler has its own member pointer type, so each table needs its own row type. The
// rows, including those made by the .def macros, are filled by position: token first, handler
// second. All three types must keep the names tok and fn, which fill uses.
struct cmd_row { token_t tok; cmd_t fn; };
struct num_row { token_t tok; numfun_t fn; };
struct str_row { token_t tok; strfun_t fn; };

// Row order has no effect, since fill places each handler by its token. Several tokens may share a
// handler, as I_APOST and I_REM do with iskip, or I_MERGE and I_CHAIN with imerge. A handler such
// as iread expects cur_token to stand behind the keyword already. Variables, arrays and lists have
// rows because a statement can begin with their tokens. From video_handlers.def only the VIDEO_CMD
// entries become rows here; VIDEO_NUM expands to nothing.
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
  {I_WHILE, &Basic::iwhile}, {I_EXIT, &Basic::iexit}, {I_RESUME, &Basic::iresume},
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
  // Procedures, events, DATA, tracing and profiling.
  {I_CALL, &Basic::icall}, {I_PROC, &Basic::iproc},
  {I_DATA, &Basic::idata}, {I_READ, &Basic::iread}, {I_RESTORE, &Basic::irestore},
  {I_TRON, &Basic::itron}, {I_TROFF, &Basic::itroff}, {I_PROFILE, &Basic::iprofile},
  // Files, directories and settings.
  {I_BLOAD, &Basic::ibload}, {I_BSAVE, &Basic::ibsave}, {I_CHDIR, &Basic::ichdir},
  {I_CLOSE, &Basic::iclose}, {I_CMD, &Basic::icmd}, {I_CONFIG, &Basic::iconfig},
  {I_COPY, &Basic::icopy}, {I_FILES, &Basic::ifiles}, {I_DIRECTORY, &Basic::ifiles},
  {I_MKDIR, &Basic::imkdir}, {I_OPEN, &Basic::iopen}, {I_REMOVE, &Basic::iremove},
  {I_RENAME, &Basic::irename}, {I_RMDIR, &Basic::irmdir}, {I_SEEK, &Basic::iseek},
  {I_TYPE, &Basic::itype}, {I_UNZIP, &Basic::iunzip},
  // Backgrounds, sprites and images.
  {I_BG, &Basic::ibg}, {I_SPRITE, &Basic::isprite}, {I_MOVE, &Basic::imove},
  {I_PLOT, &Basic::iplot}, {I_FRAMESKIP, &Basic::iframeskip},
  {I_IMGINFO, &Basic::iimginfo},
  // Screen and graphics.
#define VIDEO_CMD(tok, name) {tok, &Basic::name},
#define VIDEO_NUM(tok, name)
#include "screen/video_handlers.def"
#undef VIDEO_CMD
#undef VIDEO_NUM
  // Sound.
  {I_BEEP, &Basic::ibeep}, {I_PLAY, &Basic::iplay}, {I_SOUND, &Basic::isound},
  // Native code and modules.
  {I_TCCLINK, &Basic::itcclink}, {I_TCCMODE, &Basic::itccmode}, {I_TCC, &Basic::itcc},
  {I_INSTALL, &Basic::iinstall}, {I_LISTMOD, &Basic::ilistmod},
  {I_LOADMOD, &Basic::iloadmod}, {I_REQUIRE, &Basic::irequire},
  {TOK_NATIVE_CALL, &Basic::infc},
  // System statements, hardware I/O and help.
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

// The same .def files are included again with the macros swapped: here VIDEO_NUM and NUMFUN make
// rows while VIDEO_CMD and STRFUN vanish. The #undef lines are needed because the macros are
// defined differently for each inclusion. An entry in a .def file thus reaches the right table
// through its macro name alone.
const num_row num_rows[] = {
  // Built-in functions.
#define NUMFUN(tok, name) {tok, &Basic::name},
#define STRFUN(tok, name)
#include "builtins.def"
#undef NUMFUN
#undef STRFUN
  {I_POPF, &Basic::npopf}, {I_POPB, &Basic::npopb},
  // Files.
  {I_COMPARE, &Basic::ncompare}, {I_EOF, &Basic::neof}, {I_LOC, &Basic::nloc},
  {I_LOF, &Basic::nlof},
  // Backgrounds and sprites.
  {I_BSCRX, &Basic::nbscrx}, {I_BSCRY, &Basic::nbscry}, {I_SPRCOLL, &Basic::nsprcoll},
  {I_SPRH, &Basic::nsprh}, {I_SPRW, &Basic::nsprw}, {I_SPRX, &Basic::nsprx},
  {I_SPRY, &Basic::nspry}, {I_TILECOLL, &Basic::ntilecoll},
  // Screen and graphics.
#define VIDEO_CMD(tok, name)
#define VIDEO_NUM(tok, name) {tok, &Basic::name},
#include "screen/video_handlers.def"
#undef VIDEO_CMD
#undef VIDEO_NUM
  // Pads, keys and the mouse.
  {I_PAD, &Basic::npad}, {I_KEY, &Basic::nkey}, {I_INKEY, &Basic::ninkey},
  {I_UP, &Basic::nup}, {I_DOWN, &Basic::ndown}, {I_LEFT, &Basic::nleft},
  {I_RIGHT, &Basic::nright}, {I_MOUSEX, &Basic::nmousex}, {I_MOUSEY, &Basic::nmousey},
  {I_MOUSEDX, &Basic::nmousedx}, {I_MOUSEDY, &Basic::nmousedy},
  {I_MOUSEBUTTON, &Basic::nmousebutton}, {I_MOUSEWHEEL, &Basic::nmousewheel},
  // Native code.
  {I_GETSYM, &Basic::ngetsym},
  // System and hardware I/O.
  {I_FREE, &Basic::nfree}, {I_TICK, &Basic::ntick}, {I_PEEKD, &Basic::npeekd},
  {I_PEEKW, &Basic::npeekw}, {I_PEEK, &Basic::npeek}, {I_ANA, &Basic::nana},
  {I_GPIN, &Basic::ngpin}, {I_I2CW, &Basic::ni2cw}, {I_SREADY, &Basic::nsready},
  {I_SREAD, &Basic::nsread},
};

// The string form of a function has a token of its own, so the token alone settles the result
// type: I_INKEY is found in num_rows and I_INKEYSTR here, likewise I_POPF and I_POPFSTR.
const str_row str_rows[] = {
  // Built-in functions.
#define NUMFUN(tok, name)
#define STRFUN(tok, name) {tok, &Basic::name},
#include "builtins.def"
#undef NUMFUN
#undef STRFUN
  {I_POPBSTR, &Basic::spopb}, {I_POPFSTR, &Basic::spopf},
  // Files.
  {I_CWDSTR, &Basic::scwd}, {I_DIRSTR, &Basic::sdir}, {I_INPUTSTR, &Basic::sinput},
  // Keys, sound, system and hardware I/O.
  {I_INKEYSTR, &Basic::sinkey}, {I_INSTSTR, &Basic::sinst},
  {I_ENVIRONSTR, &Basic::senviron}, {I_PEEKSTR, &Basic::speek}, {I_SYSSTR, &Basic::ssys},
  {I_I2CR, &Basic::si2cr}, {I_SPIRWSTR, &Basic::sspirw},
};

// F is the handler type of the table and R its row type; N is deduced from the array, so rows can
// be added without keeping a count.
template <class F, class R, size_t N>
void fill(std::vector<F> &tbl, const R (&rows)[N]) {
  // Every built-in token gets an entry, 0 to 306, and null marks one without a handler of this
  // kind. Assigning anew also drops whatever an earlier call left in the table.
  tbl.assign(KW_BUILTIN_COUNT, nullptr);
  // The index is not checked, so tok must lie below KW_BUILTIN_COUNT; keywords appended by modules
  // start at 307 and have no slot here. If a token is listed twice, the later row wins silently.
  for (const R &r : rows) tbl[r.tok] = r.fn;
}

}  // namespace

void Basic::init_tables() {
  // The end pointer leaves out the closing null entry of kwtbl_init, so the next keyword appended
  // gets number 307. Running this again removes the keywords that modules have appended.
  kwtbl.assign(kwtbl_init, kwtbl_init + KW_BUILTIN_COUNT);
  fill(funtbl, cmd_rows);
  fill(numfuntbl, num_rows);
  fill(strfuntbl, str_rows);
}
