' Every built-in numeric and string function
PRINT ABS(-2147483649); " "; ABS(-3.5)
PRINT INT(-2.5); SGN(-0.1); SGN(0); SGN(5)
PRINT MAP(5, 0, 10, 0, 100)
E$ = "é€"
PRINT LEN(E$); BLEN(E$)
L$ = "abc"
PRINT LEFT$(L$, 5); " "; RIGHT$(L$, 2); " ["; LEFT$(L$, -0.5); "]"
PRINT MID$("hello", 1, 3); " "; MID$("hello", 2)
PRINT BLEN(CHR$(0)); BLEN(CHR$(8364)); " "; CHR$(8364)
PRINT HEX$(-1); " "; HEX$(255); " "; BIN$(5); " "; BIN$(0)
PRINT STR$(1/3); " "; STR$(1E6); " "; STR$(100)
PRINT STRING$(3, 65); "["; STRING$(0, 65); "]"; STRING$(2, "xy")
PRINT INSTR("hello", "ll"); INSTR("hello", "z"); INSTR("éa", "a"); INSTR("abc", "")
PRINT ERROR$(0); " "; ERROR$(46)
PRINT ARGC(0)
PRINT VAL("0x1F"); VAL("12abc"); VAL(""); VAL("  -1.5e2")
PRINT ASC("€"); ASC("A")
PRINT UCASE$("abcäö"); " "; LCASE$("ABCÄÖ")
PRINT BLEFT$(E$, 2); " "; BRIGHT$(E$, 3); " "; BMID$("hello", 1, 3); " "; BMID$("hello", 3)
PRINT ATN(1) * 4; " "; ATN2(1, 1) * 4; " "; COS(0); SIN(0); TAN(0)
PRINT EXP(0); LOG(1); SQR(16)
X = RND(-5): A = RND(1000): X = RND(-5): B = RND(1000): PRINT A = B
R = RND(6): PRINT R >= 0 AND R <= 5 AND R = INT(R)
F = RND(1): PRINT F >= 0 AND F < 1
~Q = [1, 2, 3]
PRINT LEN(~Q)
CALL SHOW(1, "one", 2)
PRINT RET(0); RET$(0)
END
PROC SHOW(A, B$)
  PRINT ARGC(0); ARGC(1); ARG(0); ARG(1); ARG$(0)
  RETURN 5, "five"
END PROC
