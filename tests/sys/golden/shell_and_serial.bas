10 PRINT "screen first"
20 # echo "from the shell: $QV_GOLDEN_VAR"
30 PRINT ENVIRON$("QV_GOLDEN_VAR")
40 SPRINT "to standard output"
50 SWRITE 321: SWRITE 10
60 N$ = "it's a story; $(echo x) `y` * | &.z5"
70 OPEN N$ FOR OUTPUT AS 1: CLOSE 1
80 XYZZY N$
90 OPEN "-v" FOR OUTPUT AS 1: CLOSE 1
100 XYZZY "-v"
110 IF 1 THEN PRINT "yes": # echo inside IF
120 IF 0 THEN PRINT "no": # echo never
130 PRINT "after the IFs"
140 XYZZY
150 XYZZY "no such story"
