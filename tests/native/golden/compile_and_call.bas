' Compiles a C file, links it and runs a second program that calls it:
' names after "|" are resolved when a line is loaded.
TCC "sums.c"
TCCLINK "sums"
LISTMOD
EXEC "call_sums.bas"
PRINT "back in the first program"
