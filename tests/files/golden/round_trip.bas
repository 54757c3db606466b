' Numbers and strings written with PRINT # read back with INPUT #.
OPEN "data.txt" FOR OUTPUT AS #1
PRINT #1, "alpha"
PRINT #1, -5
PRINT #1, 0.1
PRINT #1, 1; ","; 2
PRINT #1, 1e-7
PRINT #1, "two words, comma"
CLOSE #1
OPEN "data.txt" FOR INPUT AS #1
INPUT #1, A$
INPUT #1, B
INPUT #1, C
INPUT #1, D, E
INPUT #1, F
INPUT #1, G$
PRINT A$; "|"; B; "|"; C; "|"; D; "|"; E; "|"; F; "|"; G$
PRINT LOC(1); " "; LOF(1); " "; EOF(1)
CLOSE 1
OPEN "data.txt" FOR APPEND AS 1
PRINT #1, "last"
PRINT LOC(1); " "; LOF(1); " "; EOF(1)
CLOSE 1
' A whole file read in a loop, line by line: no empty read at the end.
OPEN "data.txt" AS 2
N = 0
WHILE NOT EOF(2)
  INPUT #2, L$
  N = N + 1
  PRINT N; ":"; L$
WEND
PRINT EOF(2)
CLOSE 2
