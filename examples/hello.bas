' Hello and input: printing, colours, reading from the keyboard.
' Type RUN "hello.bas" at the prompt (after CHDIR to this folder).
' Line numbers are optional: this program has none.

CLS
' In the default colour space a colour is an RGB() value. Small numbers
' are nearly black and transparent; 0 means "no colour".
COLOR RGB(255, 220, 0)
PRINT "Hello from Quorvel!"
COLOR RGB(200, 200, 200)
PRINT

' INPUT prints its prompt as it stands (add your own "? ") and waits
' for a line; the answer goes into the variable after the ";".
INPUT "What is your name? "; NAME$
IF NAME$ = "" THEN NAME$ = "stranger"
INPUT "How old are you? "; AGE

PRINT
PRINT "Nice to meet you, "; NAME$; "."
IF AGE > 0 THEN
  PRINT "In ten years you will be "; AGE + 10; "."
  PRINT "That is about "; INT(AGE * 365.25); " days so far."
ENDIF

' Strings: LEN counts characters; MID$ and INSTR count from 0.
PRINT
PRINT "Your name has "; LEN(NAME$); " letters; backwards it is ";
R$ = ""
FOR I = LEN(NAME$) - 1 TO 0 STEP -1
  R$ = R$ + MID$(NAME$, I, 1)
NEXT
PRINT R$; "."
PRINT "UCASE$: "; UCASE$(NAME$); ", first letter code "; ASC(NAME$)

' A backslash and a letter inside a string is a console code: \F and
' a theme colour letter set the text colour (s string blue, p orange,
' f normal text), \R and \N turn reverse on and off. The code point
' escape is \x and two hex digits; \\ is a backslash itself.
PRINT
PRINT "A \Fsblue\Ff word, a \Rreversed\N one, and caf\xe9 spelt with \\xe9."

' A table with PRINT USING and TAB.
PRINT
PRINT "n"; TAB(6); "n^2"; TAB(14); "sqr(n)"
FOR N = 1 TO 5
  PRINT N; TAB(6); N ^ 2; TAB(14);
  PRINT USING "#.###"; SQR(N)
NEXT

' Random numbers: RND(6) gives 0 to 5. Numbers print without blanks
' around them.
PRINT
PRINT "Three dice:";
FOR I = 1 TO 3
  PRINT " "; RND(6) + 1;
NEXT
PRINT
PRINT "Bye, "; NAME$; "!"
