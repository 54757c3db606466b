S$ = ""
FOR I = 1 TO 1000000
  S$ = S$ + MID$("abcdefghij", I MOD 10, 1)
  IF LEN(S$) > 100 THEN S$ = LEFT$(S$, 50)
NEXT
PRINT LEN(S$); " "; S$
