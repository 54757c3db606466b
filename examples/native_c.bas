' Run-time C called from BASIC: TCC compiles a C file inside the running
' system, TCCLINK links it, and "|name(...)" calls its functions.
' Arguments: a plain number goes as an int, #x as a double, !x as a
' float, a string as a pointer to its bytes. The result is an int unless
' a sigil follows the name: |f#(...) double, |f!(...) float.

' Compile only once per session: GETSYM is 0 while nothing defines mandel.
IF GETSYM("mandel") = 0 THEN
  PRINT "Compiling native/fractal.c ..."
  TCC "native/fractal.c"
  TCCLINK "fractal"
ENDIF
PRINT "mandel is at "; HEX$(GETSYM("mandel"))

' The calls themselves live in a second file (see the comment there);
' CHAIN loads it in place of this program and runs it.
CHAIN "native/draw.bas"
