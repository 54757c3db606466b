"""What every help entry teaches besides its brief: an example, the operands
of its usage and the result of a function, in English.  The examples are
the same code in every language; the operand and result texts are
translated through the tables of translations.py.

EXAMPLES  command -> example code.  Numbered lines are a program to type
          in and RUN; an unnumbered line runs as it is typed.
NEEDS     command -> what the example needs besides a headless interpreter:
          "window" (the screen of a real window), "device" (pins, buses, a
          serial port or a feature this host lacks), "file" (a file that
          does not ship, such as a cartridge or a SoundFont), "prompt"
          (commands that work only when typed at the prompt).  The headless
          runner runs every other example (tests/sys/help_examples_test.py);
          the prompt examples are typed into a headless session and the
          window examples onto the text screen by the C++ tests of HELP.
ARGS      command -> [(operand, text), ...]
RESULTS   command -> text of the value a function or operator gives.
"""

# Texts that several entries share.
X_PIX = "horizontal pixel position, 0 at the left edge; may lie outside the screen"
Y_PIX = "vertical pixel position, 0 at the top edge; may lie outside the screen"
# POINT and GPRINT refuse a position outside video memory, which goes on
# below the visible screen.
X_MEM = "horizontal pixel position, 0 at the left edge; 0 to PSIZE(0) - 1"
Y_MEM = "vertical pixel position, 0 at the top edge; 0 to PSIZE(2) - 1, below the visible screen too"
COLOUR = "an RGB() value in the default colour space, after PALETTE 0 or 1 a number 0 to 255"
FILE = "file name (a string); a name without a directory is in the current directory"
LINE_NO = "line number of the program"
FROM_TO = "first and last line number; either may be left out"
FILE_NO = "user file number, 0 to {MAX_USER_FILES_m1}"
SPRITE_NO = "sprite number, 0 to {MAX_SPRITES_m1}"
BG_NO = "background layer number, 0 to {MAX_BG_m1}"
RADIANS = "an angle in radians"
NUMBER = "any number"
STRING = "any string"
COND = "a condition: 0 is false, any other number true"
ADDR = "memory address, as SYS(0) or GETSYM gives one"
PROC_NAME = "the name of a procedure defined with PROC"
LIST_REF = "a list, written ~name (numbers) or ~name$ (strings)"
NOT_HERE = "accepted but without effect on this host"
PIN = "port and pin number of the device"
TRUE_FALSE = "-1 (true) or 0 (false)"

EXAMPLES = {}
NEEDS = {}
ARGS = {}
RESULTS = {}


def ex(command, code, needs=None, args=None, result=None):
    assert command not in EXAMPLES, command
    EXAMPLES[command] = code
    if needs:
        NEEDS[command] = needs
    if args:
        ARGS[command] = args
    if result:
        RESULTS[command] = result


# ---- BASIC core: program editing and running ----
ex("RUN", '10 PRINT "HELLO"\nRUN', "prompt",
   [("line", "line to start at; without it the program starts at its first line"),
    ("file$", FILE + "; the program is loaded first"),
    ("arg", "values handed to the new program in RET() and RET$()")])
ex("LIST", '10 PRINT "A"\n20 PRINT "B"\nLIST 20', None, [("from, to", FROM_TO)])
ex("NEW", '10 PRINT "GONE"\nNEW\nLIST', "prompt")
ex("CLEAR", "A = 5: CLEAR: PRINT A")
ex("DELETE", '10 PRINT "A"\n20 PRINT "B"\nDELETE 20\nLIST', "prompt",
   [("from, to", FROM_TO + "; DELETE -to deletes up to to")])
ex("RENUM", "10 GOTO 30\n30 PRINT \"HERE\"\nRENUM 100, 10\nLIST", "prompt",
   [("start", "the new number of the first line, default 10"),
    ("step", "the distance between numbers, default 10")])
ex("SEARCH", '10 PRINT "APPLE"\n20 PRINT "PEAR"\nSEARCH "PEAR"', None,
   [("text$", "the text to look for, as it appears in the listing"),
    ("from, to", FROM_TO)])
ex("EDIT", 'EDIT "notes.txt"', "device", [("file$", FILE + "; without it the program in memory")])
ex("CONT", '10 PRINT "ONE": STOP\n20 PRINT "TWO"\nRUN\nCONT', "prompt")
ex("STOP", '10 PRINT "ONE"\n20 STOP\n30 PRINT "TWO"\nRUN\nCONT', "prompt")
ex("END", '10 PRINT "BEFORE"\n20 END\n30 PRINT "NEVER"')
ex("LOAD", '10 PRINT "HELLO"\nSAVE "hello.bas"\nNEW\nLOAD "hello.bas"\nLIST', "prompt",
   [("file$", FILE), ("n", "with FONT: the 8-bit character set the file is written in")])
ex("SAVE", '10 PRINT "HELLO"\nSAVE "hello.bas"', None,
   [("file$", FILE), ("from, to", FROM_TO + "; without them the whole program")])
ex("MERGE", '10 PRINT "ONE"\nSAVE "one.bas"\nNEW\n20 PRINT "TWO"\nMERGE "one.bas"\nLIST', "prompt",
   [("file$", FILE)])
ex("CHAIN", '10 OPEN "next.bas" FOR OUTPUT AS #1: PRINT #1, "PRINT A * 2": CLOSE #1\n'
   '20 A = 21: CHAIN "next.bas"', None,
   [("file$", FILE), ("line", "line of the new program to start at")])
ex("EXEC", '10 OPEN "other.bas" FOR OUTPUT AS #1: PRINT #1, "PRINT 6 * 7": CLOSE #1\n'
   '20 EXEC "other.bas"\n30 PRINT "BACK HERE"', None, [("file$", FILE)])
ex("FORMAT", "FORMAT", "device")
ex("FLASH", "FLASH", "device")
ex("REM", "10 REM A COMMENT\n20 PRINT \"CODE\" ' ANOTHER ONE", None,
   [("text", "anything up to the end of the line")])
ex("'", "PRINT 1 ' THE REST IS A COMMENT", None, [("text", "anything up to the end of the line")])
ex("TRON", '10 TRON\n20 PRINT "TRACED"\n30 TROFF')
ex("TROFF", '10 TRON: PRINT "ON"\n20 TROFF: PRINT "OFF"')
ex("PROFILE", "10 PROFILE ON\n20 CALL WORK\n30 PROFILE OFF\n40 PROFILE LIST\n50 END\n"
   "60 PROC WORK\n70 FOR I = 1 TO 1000: NEXT\n80 END PROC")

# ---- BASIC core: control flow ----
ex("IF", '10 A = 5\n20 IF A > 3 THEN PRINT "BIG" ELSE PRINT "SMALL"\n'
   '30 IF A = 5 THEN\n40   PRINT "FIVE"\n50 ENDIF', None,
   [("cond", COND), ("target", "line number or &label")])
ex("THEN", 'IF 1 < 2 THEN PRINT "YES"')
ex("ELSE", 'IF 1 > 2 THEN PRINT "YES" ELSE PRINT "NO"')
ex("ENDIF", '10 IF 2 > 1 THEN\n20   PRINT "TWO LINES"\n30   PRINT "IN THE BLOCK"\n40 ENDIF')
ex("GOTO", '10 GOTO &SKIP\n20 PRINT "NEVER"\n30 &SKIP: PRINT "JUMPED"', None,
   [("line", LINE_NO), ("&label", "a label defined with &name at the start of a line")])
ex("GOSUB", '10 GOSUB 100\n20 PRINT "BACK"\n30 END\n100 PRINT "IN THE SUBROUTINE"\n110 RETURN', None,
   [("line", LINE_NO), ("&label", "a label defined with &name at the start of a line")])
ex("RETURN", "10 PRINT FN HALF(9)\n20 END\n30 PROC HALF(N)\n40 RETURN @N / 2", None,
   [("value", "values for RET() and RET$(), in order: numbers to RET(0), RET(1) ...,"
              " strings to RET$(0) ...")])
ex("ON", '10 N = 2\n20 ON N GOTO 100, 200\n100 PRINT "ONE": END\n200 PRINT "TWO"', None,
   [("n", "which target: 1 for the first; outside the list the statement does nothing"),
    ("t1, t2", "line numbers or labels")])
ex("ON ERROR", '10 ON ERROR GOTO 100\n20 PRINT 1 / 0\n30 END\n100 PRINT "ERROR "; RET(0); " IN LINE "; RET(1)', None,
   [("line", "the first line of the handler")])
ex("ERROR", '10 ON ERROR GOTO 30\n20 ERROR 22\n30 PRINT "TRAPPED: "; ERROR$(RET(0))', None,
   [("code", "error code, 0 to {max_err}; ERROR$ gives its message")])
ex("RESUME", '10 ON ERROR GOTO 100\n20 PRINT 1 / 0\n30 PRINT "GOES ON"\n40 END\n100 PRINT "TRAPPED"\n110 RESUME')
ex("FOR", "FOR I = 1 TO 10 STEP 2: PRINT I: NEXT", None,
   [("v", "numeric variable that counts"), ("a", "first value"),
    ("b", "last value; the loop ends when v passes it"),
    ("c", "added at each NEXT, default 1; may be negative")])
ex("TO", "FOR I = 3 TO 1 STEP -1: PRINT I: NEXT")
ex("STEP", "FOR X = 0 TO 1 STEP 0.25: PRINT X: NEXT")
ex("NEXT", "FOR I = 1 TO 3: PRINT I: NEXT I", None,
   [("v", "the loop variable; may be left out")])
ex("DO", "10 I = 0\n20 DO\n30   I = I + 1\n40 LOOP UNTIL I = 3\n50 PRINT I")
ex("LOOP", "10 N = 1\n20 DO\n30   N = N * 2\n40 LOOP WHILE N < 100\n50 PRINT N", None,
   [("cond", COND)])
ex("UNTIL", "10 DO: A = RND(10): LOOP UNTIL A = 7\n20 PRINT A")
ex("WHILE", "10 N = 1\n20 WHILE N < 50\n30   N = N * 3\n40 WEND\n50 PRINT N", None,
   [("cond", COND + "; tested before each pass")])
ex("WEND", '10 WHILE 0\n20   PRINT "NEVER"\n30 WEND\n40 PRINT "DONE"')
ex("EXIT", "10 FOR I = 1 TO 100\n20   IF I = 4 THEN EXIT FOR\n30 NEXT\n40 PRINT I", None,
   [("v", "with EXIT FOR: the loop variable; may be left out")])
ex("&", '10 GOTO &START\n20 PRINT "SKIPPED"\n30 &START\n40 PRINT "HERE"', None,
   [("label", "letters and digits after &")])
ex(":", 'A = 1: B = 2: PRINT A + B')
ex("CLT", "CLT")
ex("LET", "LET A = 3: B = A * 2: PRINT B", None,
   [("v", "a variable, array element or list element"), ("expression", "its new value")])
ex("DIM", "10 DIM A(2) = [5, 6, 7]\n20 DIM GRID$(3, 3)\n30 GRID$(1, 2) = \"X\"\n40 PRINT A(2), GRID$(1, 2)", None,
   [("a, a$", "the array's name; a$ for strings"),
    ("n, m", "highest index of each dimension, from 0, at most four dimensions"),
    ("v", "initial values for a one-dimensional array, in index order")])
ex("APPEND", "APPEND ~L, 1: APPEND ~L, 2: PRINT LEN(~L), ~L(1)", None,
   [("~list", LIST_REF), ("value", "the value to add: a number or, for ~name$, a string")])
ex("PREPEND", "APPEND ~Q, 2: PREPEND ~Q, 1: PRINT ~Q(0), ~Q(1)", None,
   [("~list", LIST_REF), ("value", "the value to add: a number or, for ~name$, a string")])
ex("POPF", "~L = [10, 20, 30]: PRINT POPF(~L), LEN(~L)", None, [("~list", "a numeric list, ~name")],
   "the first element; the list is one shorter")
ex("POPB", "~L = [10, 20, 30]: PRINT POPB(~L), LEN(~L)", None, [("~list", "a numeric list, ~name")],
   "the last element; the list is one shorter")
ex("POPF$", '~W$ = ["A", "B"]: PRINT POPF$(~W$)', None, [("~list$", "a string list, ~name$")],
   "the first element; the list is one shorter")
ex("POPB$", '~W$ = ["A", "B"]: PRINT POPB$(~W$)', None, [("~list$", "a string list, ~name$")],
   "the last element; the list is one shorter")
ex("PROC", '10 CALL GREET("ADA", 3)\n20 END\n30 PROC GREET(WHO$, TIMES)\n'
   '40   FOR @I = 1 TO @TIMES: PRINT "HELLO "; @WHO$: NEXT\n50 END PROC', None,
   [("name", "letters and digits; the procedure's name"),
    ("a, b$", "parameters, read inside as @a and @b$; other @names are local variables")])
ex("CALL", '10 CALL SHOUT("HI")\n20 END\n30 PROC SHOUT(T$)\n40   PRINT UCASE$(@T$); "!"\n50 END PROC', None,
   [("name", PROC_NAME), ("arg", "numbers and strings; the procedure reads them as its parameters")])
ex("FN", "10 PRINT FN CUBE(3) + 1\n20 END\n30 PROC CUBE(X)\n40 RETURN @X ^ 3", None,
   [("name", PROC_NAME), ("arg", "numbers and strings; the procedure reads them as its parameters")],
   "the first number that the procedure's RETURN gives")
ex("ARG", "10 CALL SUM(1, 2, 3)\n20 END\n30 PROC SUM\n40   T = 0\n"
   "50   FOR I = 0 TO ARGC(0) - 1: T = T + ARG(I): NEXT\n60   PRINT T\n70 END PROC", None,
   [("n", "0 for the first numeric argument, up to ARGC(0) - 1")], "a number")
ex("ARG$", '10 CALL SHOW("A", "B")\n20 END\n30 PROC SHOW\n40   PRINT ARG$(1); ARG$(0)\n50 END PROC', None,
   [("n", "0 for the first string argument, up to ARGC(1) - 1")], "a string")
ex("ARGC", '10 CALL COUNT(1, 2, "X")\n20 END\n30 PROC COUNT\n40   PRINT ARGC(0), ARGC(1)\n50 END PROC', None,
   [("0 | 1", "0 counts the numeric arguments, 1 the string arguments")],
   "0 outside a procedure")
ex("RET", "10 CALL TWO\n20 PRINT RET(0), RET(1)\n30 END\n40 PROC TWO\n50 RETURN 4, 5", None,
   [("n", "slot 0 to {MAX_RETVALS_m1}")], "the number last stored in the slot")
ex("RET$", '10 CALL NAMES\n20 PRINT RET$(0); RET$(1)\n30 END\n40 PROC NAMES\n50 RETURN "A", "B"', None,
   [("n", "slot 0 to {MAX_RETVALS_m1}")], "the string last stored in the slot")
ex("DATA", '10 READ N$, V\n20 PRINT N$; V\n30 DATA "PI", 3.14', None,
   [("value", "numbers and strings in double quotes, separated by commas")])
ex("READ", "10 FOR I = 1 TO 3: READ A: PRINT A: NEXT\n20 DATA 7, 8, 9", None,
   [("v", "variables, numeric or string, matching the kinds in DATA")])
ex("RESTORE", "10 READ A: RESTORE: READ B\n20 PRINT A, B\n30 DATA 1, 2", None,
   [("line | &label", "line or label of the DATA to read next; without it the first DATA")])

# ---- Operators ----
ex("+", 'PRINT 2 + 3, "AB" + "CD"', None, [("a, b", "numbers, or two strings")],
   result="the sum, or the joined string")
ex("-", "A = 5: PRINT 10 - A, -A, 2 ^ (-1)", None, [("a, b", NUMBER)],
   result="the difference, or a with the opposite sign")
ex("*", "PRINT 6 * 7", None, [("a, b", NUMBER)], result="the product")
ex("/", "PRINT 7 / 2", None, [("a, b", "numbers; b 0 raises Division by zero")],
   result="the quotient, with a fraction")
ex("^", "PRINT 2 ^ 10, -2 ^ 2, 2 ^ (-1)", None, [("a, b", NUMBER)], result="a to the power b")
ex("MOD", "PRINT 17 MOD 5, -7 MOD 3", None,
   [("a, b", "integers; b 0 raises Division by zero")],
   result="the remainder; it has the sign of a")
ex("<<", "PRINT 1 << 4", None,
   [("a", "an integer"), ("b", "the number of bit places, 0 to 31")], result="a times 2 to the power b")
ex(">>", "PRINT 256 >> 2", None,
   [("a", "an integer"), ("b", "the number of bit places, 0 to 31")], result="a shifted right")
ex("=", 'A = 3: PRINT A = 3, ("X" = "Y")', None, [("a, b", "two numbers or two strings")],
   result=TRUE_FALSE)
ex("<>", "PRINT 1 <> 2, 2 <> 2", None, [("a, b", "two numbers or two strings")], result=TRUE_FALSE)
ex("><", "PRINT 1 >< 2", None, [("a, b", "two numbers or two strings")], result=TRUE_FALSE)
ex("<", 'PRINT 1 < 2, ("B" < "A")', None,
   [("a, b", "two numbers, or two strings compared byte by byte")], result=TRUE_FALSE)
ex(">", "PRINT 3 > 2", None, [("a, b", "two numbers or two strings")], result=TRUE_FALSE)
ex("<=", "PRINT 2 <= 2", None, [("a, b", "two numbers or two strings")], result=TRUE_FALSE)
ex(">=", "PRINT 1 >= 2", None, [("a, b", "two numbers or two strings")], result=TRUE_FALSE)
ex("AND", "PRINT 12 AND 10, (1 < 2) AND (2 < 3)", None, [("a, b", "integers")],
   result="the bits set in both")
ex("OR", "PRINT 12 OR 3, (1 > 2) OR (2 > 1)", None, [("a, b", "integers")],
   result="the bits set in either")
ex("EOR", "PRINT 12 EOR 10", None, [("a, b", "integers")], result="the bits set in exactly one")
ex("NOT", "PRINT NOT 0, NOT -1, NOT 5", None, [("a", "an integer")],
   result="-1 - a: every bit flipped")
ex("[", 'S$ = "ABC": PRINT S$[1]', None,
   [("s$", "a string"), ("i", "byte position from 0")], result="the byte as a number, 0 to 255")
ex("]", 'S$ = "HI": PRINT S$[0], S$[1]')
ex("$", "PRINT $FF, $10", None, [("hex", "hexadecimal digits 0 to 9 and A to F")],
   result="the number the digits stand for")
ex("(", "PRINT (1 + 2) * 3")
ex(")", "PRINT 2 * (3 + 4)")
ex(",", 'PRINT "A", "B", "C"')
ex(";", 'PRINT "A"; "B"; : PRINT "C"')
ex("!", 'PRINT |qv_rgb(255, 0, 0)')
ex("#", "# ls -l > files.txt")

# ---- Input and output ----
ex("PRINT", 'A = 1: B = 2\nPRINT "A="; A, "B="; B\nPRINT "CAF\\xE9 COSTS "; 3; " EUROS"', None,
   [("#n", FILE_NO + ": print into that file"),
    ("fmt$", "the USING pattern"),
    ("item", "numbers and strings, separated by a semicolon (joined) or a comma (to the next column stop)")])
ex("?", '? "SHORT"; 1 + 1')
ex("USING", 'PRINT USING "###.##"; 3.14159', None,
   [("fmt$", "# for each digit, . for the decimal point"), ("value", "the numbers to format")])
ex("TAB", 'PRINT "A"; TAB(10); "B"', None, [("n", "the column, from 0")])
ex("INPUT", '10 INPUT "YOUR NAME"; N$\n20 PRINT "HELLO, "; N$', None,
   [("prompt$", "text shown before the input, followed by ; (INPUT adds no question mark)"),
    ("v", "variables for the typed values, separated by commas when typing"),
    ("#n", FILE_NO + ": read from that file")])
ex("SPRINT", 'SPRINT "TO THE TERMINAL"; 42')
ex("GET$", 'PRINT "GET$ IS RESERVED"')
ex("OK", 'PRINT "READY"')
ex("INKEY", "10 K = INKEY\n20 IF K THEN PRINT \"KEY\"; K ELSE PRINT \"NO KEY\"", None,
   result="a console key code, 0 when no key is waiting")
ex("INKEY$", '10 K$ = INKEY$\n20 PRINT LEN(K$)', None,
   result="one character, two bytes for special keys, or the empty string")
ex("KEY", "PRINT KEY(44)", None, [("k", "keyboard position number, 0 to 255")],
   "1 while the key is held, else 0")
ex("PAD", "10 P = PAD(0)\n20 IF P AND LEFT THEN PRINT \"LEFT\"\n30 IF P AND $200 THEN PRINT \"A\"", None,
   [("n", "0 a controller or the cursor keys, 1 the cursor keys only, 2 the controller only"),
    ("e", "0 the held buttons; 1 to 3 the changes since the last reading")],
   "a number whose bits are the buttons: 1 left, 2 down, 4 right, 8 up, 16 start, 32 select, "
   "256 X, 512 A, 1024 B, 2048 Y")
ex("UP", "IF PAD(0) AND UP THEN PRINT \"UP\"", None, result="8")
ex("DOWN", "IF PAD(0) AND DOWN THEN PRINT \"DOWN\"", None, result="2")
ex("LEFT", "IF PAD(0) AND LEFT THEN PRINT \"LEFT\"", None, result="1")
ex("RIGHT", "IF PAD(0) AND RIGHT THEN PRINT \"RIGHT\"", None, result="4")
ex("MOUSEX", "PRINT MOUSEX, MOUSEY", None, result="pixels from the left edge of the screen")
ex("MOUSEY", "PRINT MOUSEY", None, result="pixels from the top edge of the screen")
ex("MOUSEDX", "PRINT MOUSEDX", None, result="pixels, negative to the left")
ex("MOUSEDY", "PRINT MOUSEDY", None, result="pixels, negative upwards")
ex("MOUSEBUTTON", "IF MOUSEBUTTON(1) THEN PRINT \"LEFT BUTTON\"", None,
   [("n", "button 1 to 32: 1 left, 2 middle, 3 right")], "1 while held, else 0")
ex("MOUSEWHEEL", "PRINT MOUSEWHEEL", None, result="steps of the wheel since the last reading")

# ---- Files ----
ex("OPEN", '10 OPEN "list.txt" FOR OUTPUT AS #1\n20 PRINT #1, "FIRST LINE"\n30 CLOSE #1\n'
   '40 OPEN "list.txt" FOR INPUT AS #1\n50 INPUT #1, L$: PRINT L$\n60 CLOSE #1', None,
   [("file$", FILE),
    ("INPUT | OUTPUT | APPEND | DIRECTORY", "read, write anew, write at the end, or read a directory;"
                                             " without FOR the file is read"),
    ("n", FILE_NO)])
ex("AS", 'OPEN "as.txt" FOR OUTPUT AS 2: CLOSE 2')
ex("OUTPUT", 'OPEN "out.txt" FOR OUTPUT AS #1: PRINT #1, "X": CLOSE #1')
ex("CLOSE", 'OPEN "c.txt" FOR OUTPUT AS #3: CLOSE #3', None, [("n", FILE_NO)])
ex("SEEK", '10 OPEN "s.txt" FOR OUTPUT AS #1: PRINT #1, "ABCDEF": CLOSE #1\n'
   '20 OPEN "s.txt" FOR INPUT AS #1: SEEK #1, 3: PRINT INPUT$(2, #1): CLOSE #1', None,
   [("n", FILE_NO), ("pos", "byte position from the start of the file, from 0")])
ex("EOF", '10 OPEN "e.txt" FOR OUTPUT AS #1: PRINT #1, "A": PRINT #1, "B": CLOSE #1\n'
   '20 OPEN "e.txt" FOR INPUT AS #1\n30 WHILE NOT EOF(1): INPUT #1, A$: PRINT A$: WEND\n40 CLOSE #1', None,
   [("n", FILE_NO)], TRUE_FALSE)
ex("LOF", '10 OPEN "l.txt" FOR OUTPUT AS #1: PRINT #1, "HELLO": CLOSE #1\n'
   '20 OPEN "l.txt" FOR INPUT AS #1: PRINT LOF(1): CLOSE #1', None, [("n", FILE_NO)], "bytes")
ex("LOC", '10 OPEN "p.txt" FOR OUTPUT AS #1: PRINT #1, "ABC";: PRINT LOC(1): CLOSE #1', None,
   [("n", FILE_NO)], "bytes from the start of the file")
ex("INPUT$", '10 OPEN "i.txt" FOR OUTPUT AS #1: PRINT #1, "HELLO": CLOSE #1\n'
   '20 OPEN "i.txt" FOR INPUT AS #1: PRINT INPUT$(4, #1): CLOSE #1', None,
   [("len", "the most bytes to read"), ("n", FILE_NO)], "the bytes read; shorter at the end of the file")
ex("DIR$", '10 OPEN "." FOR DIRECTORY AS #1\n20 N$ = DIR$(1)\n30 WHILE N$ <> ""\n'
   '40   PRINT N$, RET(0)\n50   N$ = DIR$(1)\n60 WEND\n70 CLOSE #1', None,
   [("n", "the number of a directory opened with FOR DIRECTORY")],
   "the next name, or the empty string after the last one")
ex("CMD", '10 OPEN "log.txt" FOR OUTPUT AS #1\n20 CMD OUTPUT 1\n30 PRINT "INTO THE FILE"\n'
   '40 CMD OFF: CLOSE #1', None, [("n", FILE_NO)])
ex("OFF", 'ON ERROR OFF: SPRITE OFF: BG OFF')
ex("CHDIR", 'MKDIR "work": CHDIR "work": PRINT CWD$: CHDIR ".."', None,
   [("path$", "directory name; \"..\" is the one above")])
ex("CWD$", "PRINT CWD$", None, result="the path of the current directory")
ex("MKDIR", 'MKDIR "newdir": RMDIR "newdir"', None, [("path$", "name of the new directory")])
ex("RMDIR", 'MKDIR "tmpdir": RMDIR "tmpdir"', None, [("path$", "name of an empty directory")])
ex("RENAME", '10 OPEN "a.txt" FOR OUTPUT AS #1: CLOSE #1\n20 RENAME "a.txt" TO "b.txt"\n30 REMOVE "b.txt"',
   None, [("old$, new$", "the present and the new name")])
ex("REMOVE", '10 OPEN "x.txt" FOR OUTPUT AS #1: CLOSE #1\n20 REMOVE "x.txt"', None, [("file$", FILE)])
ex("COPY", '10 OPEN "o.txt" FOR OUTPUT AS #1: PRINT #1, "DATA": CLOSE #1\n20 COPY "o.txt" TO "c.txt"\n'
   '30 PRINT COMPARE("o.txt", "c.txt")', None,
   [("src$", "the file to copy"), ("dst$", "the new file; an existing one is overwritten")])
ex("COMPARE", '10 OPEN "a.txt" FOR OUTPUT AS #1: PRINT #1, "A": CLOSE #1\n20 PRINT COMPARE("a.txt", "a.txt")',
   None, [("a$, b$", "the two file names")], "0 when the files are equal")
ex("FILES", 'FILES "*.bas"', None,
   [("pattern$", "names to show, with * for any characters; without it all")])
ex("DIRECTORY", 'DIRECTORY "*.txt"', None,
   [("pattern$", "names to show, with * for any characters; without it all")])
ex("BSAVE", 'BSAVE "prog.bin", SYS(0), 16: OPEN "prog.bin" FOR INPUT AS #1: PRINT LOF(1): CLOSE #1', None,
   [("file$", FILE), ("addr", ADDR), ("len", "number of bytes")])
ex("BLOAD", '10 BSAVE "prog.bin", SYS(0), 16\n20 BLOAD "prog.bin" TO SYS(0)\n30 PRINT "THE SAME BYTES ARE BACK"', None,
   [("file$", FILE), ("addr", ADDR), ("len", "number of bytes; without it the whole file")])
ex("TYPE", '10 OPEN "t.txt" FOR OUTPUT AS #1: PRINT #1, "LINE ONE": CLOSE #1\n20 TYPE "t.txt"', None,
   [("file$", FILE)])
ex("UNZIP", 'UNZIP "archive.zip"', "file", [("file$", FILE)])
ex("IMGINFO", 'SAVE IMAGE "shot.png" SIZE 16, 8\nIMGINFO "shot.png": PRINT RET(0), RET(1), RET(2)', None,
   [("file$", FILE)])
ex("CONFIG", "CONFIG COLOR 1, 255, 200, 0", None,
   [("option", "setting number, as listed under Options"), ("value", "its new value"),
    ("i", "theme colour 0 to {CONFIG_COLS_m1}"), ("r, g, b", "red, green and blue, 0 to 255")])
ex("SAVE CONFIG", "SAVE CONFIG", "prompt")
ex("LOAD CONFIG", "LOAD CONFIG", "prompt")
ex("HELP", "HELP PRINT", None, [("keyword", "one or more keywords, as in the list of HELP")])
ex("ENVIRON$", 'PRINT ENVIRON$("HOME")', None, [("name$", "name of the environment variable")],
   "its value, or the empty string")
ex("WAIT", 'PRINT "ONE": WAIT 500: PRINT "TWO"', None, [("ms", "milliseconds, 0 or more")])
ex("PEEK", "PRINT PEEK(SYS(0))", None, [("addr", ADDR)], "a byte, 0 to 255")
ex("PEEKW", "PRINT PEEKW(SYS(0))", None, [("addr", ADDR + "; even")], "a 16-bit word, 0 to 65535")
ex("PEEKD", "PRINT PEEKD(SYS(0))", None, [("addr", ADDR + "; a multiple of 4")], "a 32-bit word")
ex("PEEK$", 'PRINT BLEN(PEEK$(SYS(0), 4))', None, result="a string of bytes")
ex("POKE", "A = PEEK(SYS(0)): POKE SYS(0), A", None, [("addr", ADDR), ("v", "bytes, 0 to 255")])
ex("POKEW", "POKEW SYS(0), PEEKW(SYS(0))", None, [("addr", ADDR + "; even"), ("v", "16-bit words")])
ex("POKED", "POKED SYS(0), PEEKD(SYS(0))", None, [("addr", ADDR + "; a multiple of 4"), ("v", "32-bit words")])
ex("POKE$", 'POKE$ SYS(0), PEEK$(SYS(0), 4)', None, [("addr", ADDR), ("s$", "the bytes to store")])
ex("SYS", "PRINT SYS(2)", None,
   [("addr", "the address of native code to call"), ("n", "0 program address, 1 font address, 2 the value 6")],
   "the address or value chosen by n")
ex("SYS$", "PRINT SYS$(0)", None, [("i", "number of an audio device of the host, from 0")],
   "a device name, or the empty string")
ex("FREE", "PRINT FREE", None, result="bytes")
ex("TICK", "10 T = TICK\n20 WAIT 100\n30 PRINT TICK - T", None,
   [("0 | 1", "0 milliseconds, 1 seconds")], "the host clock")
ex("GET", "GET DATE Y, M, D, W: GET TIME H, MI, S: PRINT Y; \"-\"; M; \"-\"; D")
ex("TIME", "GET TIME H, M, S: PRINT H; \":\"; M")
ex("DATE", "DATE")
ex("SET", "SET FLAGS 0, 1: PRINT SQR(-1)", None,
   [("n", "flag number; 0 is the only one"), ("v", "1 on, 0 off")])
ex("FLAGS", "SET FLAGS 0, 0")
ex("SYSINFO", "SYSINFO")
ex("XYZZY", "XYZZY", "file", [("story$", "a story file for the player")])
ex("CREDITS", "CREDITS")
ex("CPUSPEED", "CPUSPEED 100", None, [("n", NOT_HERE)])
ex("BOOT", "BOOT", "device")
ex("SYSTEM", "SYSTEM", "device")
ex("SHELL", "SHELL", "device")
ex("DTBLOAD", "DTBLOAD", "device")
ex("REDRAW", "REDRAW")

# ---- Hardware ----
ex("GPOUT", "GPOUT 0, 5, 1", "device", [("port, pin", PIN), ("value", "1 high, 0 low")])
ex("GPIN", "PRINT GPIN(0, 5)", "device", [("port, pin", PIN)], "1 high, 0 low")
ex("GPMODE", "GPMODE 0, 5, 1", "device", [("port, pin", PIN), ("mode", "the device's pin mode")])
ex("ANA", "PRINT ANA(0)", "device", [("pin", "analog input number")], "the measured value")
ex("I2CBUS", "I2CBUS 1", "device", [("bus", "bus number of the device")])
ex("I2CW", 'PRINT I2CW($3C, CHR$(0))', "device",
   [("addr", "device address, 0 to 127"), ("data$", "the bytes to send")], "0 on success")
ex("I2CR", 'PRINT I2CR($3C, CHR$(0), 2)', "device",
   [("addr", "device address, 0 to 127"), ("out$", "bytes sent first"), ("len", "bytes to read")],
   "0 on success; the bytes are in RET$(0)")
ex("SPIDEV", "SPIDEV 0", "device", [("dev", "SPI device number")])
ex("SPIW", 'SPIW CHR$(1)', "device", [("data$", "the bytes to send")])
ex("SPIRW$", 'PRINT LEN(SPIRW$(CHR$(1)))', "device", [("data$", "the bytes to send")],
   "as many received bytes")
ex("SPICONFIG", "SPICONFIG 0, 1000000, 0", "device",
   [("bit_order", "the order in which the bits are sent"), ("freq", "clock in hertz"),
    ("mode", "SPI mode 0 to 3")])
ex("SWRITE", "SWRITE 65: SWRITE 10", None, [("c", "a byte, 0 to 255")])
ex("SMODE", "SMODE 9600", None, [("baud", "bits per second, 0 to 921600"), ("flags", "line settings")])
ex("SREAD", "PRINT SREAD", None, result="a byte 0 to 255, or -1")
ex("SREADY", "PRINT SREADY", None, result="the number of bytes waiting")

# ---- Mathematics ----
ex("ABS", "PRINT ABS(-3.5)", None, [("x", NUMBER)], "x without its sign")
ex("ATN", "PRINT ATN(1) * 4", None, [("x", NUMBER)], "radians, -pi/2 to pi/2")
ex("ATN2", "PRINT ATN2(1, 1)", None, [("y, x", "the point's coordinates")], "radians, -pi to pi")
ex("COS", "PRINT COS(0)", None, [("x", RADIANS)], "-1 to 1")
ex("SIN", "PRINT SIN(3.14159 / 2)", None, [("x", RADIANS)], "-1 to 1")
ex("TAN", "PRINT TAN(0.5)", None, [("x", RADIANS)], NUMBER)
ex("EXP", "PRINT EXP(1)", None, [("x", NUMBER)], "a positive number")
ex("LOG", "PRINT LOG(EXP(2))", None, [("x", "a number above 0")], NUMBER)
ex("SQR", "PRINT SQR(16)", None, [("x", "0 or more")], "the root, 0 or more")
ex("INT", "PRINT INT(3.7), INT(-3.7)", None, [("x", NUMBER)], "a whole number")
ex("SGN", "PRINT SGN(-5), SGN(0), SGN(2)", None, [("x", NUMBER)], "-1, 0 or 1")
ex("RND", "PRINT RND(6) + 1, RND(0)", None,
   [("n", "above 0: the count of whole numbers to choose from; 0 or 1: a fraction; "
          "negative: starts the sequence anew from that seed")],
   "0 to n - 1, or a fraction from 0 to below 1")
ex("MAP", "PRINT MAP(5, 0, 10, 0, 100)", None,
   [("v", "the value, l1 to h1"), ("l1, h1", "its range, h1 above l1"), ("l2, h2", "the new range")],
   "an integer from l2 to h2")
ex("VAL", 'PRINT VAL("12.5KG") * 2', None, [("s$", STRING)], "a number, 0 when none")
ex("LEN", 'PRINT LEN("H\\xE9LLO")', None, [("s$", STRING), ("~list", LIST_REF)],
   "characters, or elements of the list")
ex("BLEN", 'PRINT BLEN("H\\xE9LLO")', None, [("s$", STRING)], "bytes")
ex("ASC", 'PRINT ASC("A")', None, [("s$", "a string that is not empty")], "a code point")
ex("INSTR", 'PRINT INSTR("HELLO", "L"), INSTR("HELLO", "Z")', None,
   [("s$", "the string to search"), ("f$", "the string to find")], "from 0, or -1")
ex("CHR$", "PRINT CHR$(65); CHR$(233)", None, [("n", "code point, 0 to 1114111")], "one character")
ex("STR$", 'PRINT "[" + STR$(1 / 3) + "]"', None, [("x", NUMBER)], "at most 6 significant digits")
ex("HEX$", "PRINT HEX$(255)", None, [("n", "an integer; negative ones show 32 bits")],
   "upper-case hexadecimal digits")
ex("BIN$", "PRINT BIN$(10)", None, [("n", "an integer")], "binary digits")
ex("LEFT$", 'PRINT LEFT$("HELLO", 2)', None, [("s$", STRING), ("n", "the number of characters, 0 or more")],
   "a string")
ex("RIGHT$", 'PRINT RIGHT$("HELLO", 3)', None, [("s$", STRING), ("n", "the number of characters, 0 or more")],
   "a string")
ex("MID$", 'PRINT MID$("HELLO", 1, 3), MID$("HELLO", 2)', None,
   [("s$", STRING), ("start", "position of the first character, from 0"),
    ("len", "the number of characters; without it up to the end")], "a string")
ex("BLEFT$", 'PRINT BLEFT$("HELLO", 2)', None, [("s$", STRING), ("n", "the number of bytes")], "a string")
ex("BRIGHT$", 'PRINT BRIGHT$("HELLO", 2)', None, [("s$", STRING), ("n", "the number of bytes")], "a string")
ex("BMID$", 'PRINT BMID$("HELLO", 1, 2)', None,
   [("s$", STRING), ("start", "position of the first byte, from 0"), ("len", "the number of bytes")],
   "a string")
ex("LCASE$", 'PRINT LCASE$("HELLO")', None, [("s$", STRING)], "a string")
ex("UCASE$", 'PRINT UCASE$("hello")', None, [("s$", STRING)], "a string")
ex("STRING$", 'PRINT STRING$(5, "*"); STRING$(3, 45)', None,
   [("n", "how many, 0 or more"), ("c | s$", "a byte 0 to 255, or a string whose first byte is used")],
   "a string of n bytes")
ex("ERROR$", "PRINT \"ERROR 1: \"; ERROR$(1)", None, [("n", "error code, 0 to {max_err}")], "the message")

# ---- Screen ----
ex("CLS", "CLS: PRINT \"TOP LEFT\"")
ex("SCREEN", "SCREEN 14: PRINT PSIZE(0), PSIZE(1)", None, [("mode", "screen mode, 1 to 20")])
ex("PALETTE", "PALETTE 1: COLOR 15, 1: PRINT \"PALETTE COLOURS\": PALETTE 2", None,
   [("p", "0 or 1 a palette of 256 colour numbers, 2 true colour (the default)"),
    ("h, s, v", "weights of hue, saturation and value, -1 to 7"), ("g", "1 to weigh grey, 0 not")])
ex("BORDER", "BORDER 0, 5", None, [("a, b", "border values; " + NOT_HERE), ("x, w", "column and width")])
ex("VSYNC", "10 F = FRAME\n20 VSYNC F + 5\n30 PRINT \"FIVE FRAMES LATER\"", None,
   [("n", "the frame number to wait for; without it the next frame")])
ex("FRAME", "PRINT FRAME", None, result="frames since the start, 60 a second")
ex("FRAMESKIP", "FRAMESKIP 1", None, [("n", "0 to 60: skip n frames between two drawn ones")])
ex("VREG", "VREG", "device")
ex("VPEEK", "PRINT VPEEK(0)", "device")
ex("VPOKE", "VPOKE 0, 0", "device")
ex("WINDOW", "WINDOW 0, 0, 20, 5: PRINT \"INSIDE\": WINDOW OFF", "window",
   [("x, y", "column and row of the top left corner"), ("w, h", "width and height in characters")])
ex("FONT", "FONT 1: PRINT \"ANOTHER FONT\": FONT 0", "window",
   [("n", "built-in font, 0 to {NUM_FONTS_m1}"), ("name$", "a TrueType font's name"),
    ("w, h", "cell size in pixels, 4 to 64")])
ex("LISTFONTS", "LISTFONTS", "window")
ex("LOCATE", "LOCATE 10, 5: PRINT \"HERE\"", None,
   [("x", "column, from 0"), ("y", "row, from 0")])
ex("POS", 'PRINT "ABC";: PRINT POS(0)', "window", [("0 | 1", "0 the column, 1 the row")], "from 0")
ex("CSIZE", "PRINT CSIZE(0), CSIZE(1)", "window", [("0 | 1", "0 the width, 1 the height")], "characters")
ex("PSIZE", "PRINT PSIZE(0), PSIZE(1), PSIZE(2)", None,
   [("0 | 1 | 2", "0 the width, 1 the height, 2 the height of all video memory")], "pixels")
ex("COLOR", "COLOR RGB(255, 255, 0), RGB(0, 0, 128): PRINT \"YELLOW ON BLUE\"", None,
   [("fg", "the text colour; " + COLOUR), ("bg", "the background colour; 0 when left out"),
    ("cursor", "the cursor colour")])
ex("RGB", "C = RGB(255, 128, 0): PSET 10, 10, C: PRINT HEX$(POINT(10, 10))", None,
   [("r, g, b", "red, green and blue, 0 to 255")],
   "in true colour the opaque pixel value, with a palette the nearest colour number")
ex("CHAR", "CHAR 0, 0, 65: PRINT CHAR(0, 0)", "window",
   [("x, y", "column and row of the cell"), ("c", "code point of the character")], "a code point")
ex("CSCROLL", "CSCROLL 0, 0, 19, 4, 0", "window",
   [("x1, y1, x2, y2", "the corners, in characters"), ("d", "0 up, 1 down, 2 left, 3 right")])
ex("GSCROLL", "GSCROLL 0, 0, 99, 99, 2", None,
   [("x1, y1, x2, y2", "the corners, in pixels"), ("d", "0 up, 1 down, 2 left, 3 right")])
ex("POINT", "PSET 5, 5, RGB(0, 255, 0): PRINT HEX$(POINT(5, 5))", None,
   [("x", X_MEM), ("y", Y_MEM)], "the pixel value; in true colour $AABBGGRR")
ex("GPRINT", 'GPRINT 100, 50, "AT A PIXEL"', None, [("x", X_MEM), ("y", Y_MEM), ("item", "as in PRINT")])
ex("PSET", "PSET 100, 50, RGB(255, 0, 0)", None, [("x", X_PIX), ("y", Y_PIX), ("c", "the colour; " + COLOUR)])
ex("LINE", "LINE 0, 0, 200, 100, RGB(0, 255, 0)", None,
   [("x1, y1", "start point in pixels"), ("x2, y2", "end point in pixels"),
    ("c", "the colour; without it the text colour")])
ex("RECT", "RECT 10, 10, 110, 60, RGB(255, 255, 255), RGB(0, 0, 255)", None,
   [("x1, y1", "one corner in pixels"), ("x2, y2", "the opposite corner, included"),
    ("c", "the outline colour; " + COLOUR), ("fill", "the fill colour; 0 or left out: not filled")])
ex("CIRCLE", "CIRCLE 100, 100, 40, RGB(255, 255, 0), RGB(255, 0, 0)", None,
   [("x, y", "the centre in pixels"), ("r", "radius in pixels"),
    ("c", "the outline colour; " + COLOUR), ("fill", "the fill colour; 0 or left out: not filled")])
ex("BLIT", "CIRCLE 20, 20, 10, RGB(255, 0, 0): BLIT 0, 0 TO 100, 0 SIZE 40, 40", None,
   [("x, y", "top left of the source, in pixels"), ("dx, dy", "top left of the copy"),
    ("w, h", "the size in pixels")])
ex("ALPHA", "SPRITE 0 ALPHA 128")
ex("SIZE", "SPRITE 0 SIZE 16, 16")
ex("LOAD IMAGE", 'SAVE IMAGE "pic.png" SIZE 32, 32\nLOAD IMAGE "pic.png" TO 100, 100', None,
   [("file$", FILE), ("n", "with AS BG: a layer; with AS SPRITE: sprites n to m"),
    ("x, y", "with TO: where in video memory, in pixels"), ("OFF x, y", "top left of the part to load"),
    ("w, h", "with SIZE: the size of the part"), ("sx, sy", "with SCALE: zoom factors"),
    ("c", "with KEY: the colour that becomes transparent")])
ex("SAVE IMAGE", 'SAVE IMAGE "screen.png"', None,
   [("file$", FILE + "; .png, .jpg, .bmp or .tga"), ("w, h", "size in pixels, default the screen"),
    ("x, y", "with POS: the top left corner")])
ex("IMAGE", 'SAVE IMAGE "i.png" SIZE 8, 8')
ex("PCX", 'SAVE PCX "p.png" SIZE 8, 8')
ex("SPRITE", "10 RECT 0, 300, 15, 315, RGB(255, 0, 0), RGB(255, 0, 0)\n"
   "20 SPRITE 0 PATTERN 0, 300 SIZE 16, 16 ON\n30 MOVE SPRITE 0 TO 100, 80\n"
   "40 SPRITE 0 ANGLE 45 SCALE 2", None,
   [("n", SPRITE_NO), ("PATTERN x, y", "where the picture is in video memory, in pixels"),
    ("SIZE w, h", "the frame size, 1 to {MAX_SPRITE_W}"), ("FRAME fx, fy", "frame number across and down"),
    ("FLAGS f", "1 opaque, 2 mirrored across, 4 mirrored down, added"),
    ("KEY c", "the transparent colour"), ("PRIO p", "0 to 15, higher in front"),
    ("ALPHA a", "0 transparent to 255 opaque"), ("ANGLE deg", "rotation in degrees"),
    ("SCALE sx, sy", "zoom; sy is sx when left out")])
ex("BG", '10 BG 0 TILES 32, 32 PATTERN 0, 300, 16 SIZE 8, 8 ON\n20 PLOT 0, 1, 1, 5', None,
   [("n", BG_NO), ("TILES w, h", "the map size in tiles, 0 to 255"),
    ("PATTERN x, y, w", "where the tile pictures are in video memory, and how many per row"),
    ("SIZE tw, th", "tile size in pixels, 8 to 255"),
    ("WINDOW x, y, w, h", "the part of the screen the layer covers, in pixels"),
    ("PRIO p", "0 to 15, higher in front")])
ex("MOVE", "SPRITE 0 ON: MOVE SPRITE 0 TO 50, 60: PRINT SPRX(0), SPRY(0)", None,
   [("n", "sprite or layer number"), ("x, y", "position in pixels; for a layer the scroll position")])
ex("PLOT", '10 BG 0 TILES 16, 16\n20 PLOT 0, 2, 3, 7\n30 PLOT 0, 0, 0, "ABC"', None,
   [("n", BG_NO), ("x, y", "the tile position in the map"), ("code", "tile code, 0 to 255"),
    ("s$", "tile codes as the bytes of a string"), ("from, to", "with MAP: a code and its replacement")])
ex("TILES", "BG 1 TILES 40, 30")
ex("PATTERN", "SPRITE 1 PATTERN 0, 300")
ex("PRIO", "SPRITE 2 PRIO 5")
ex("SCALE", "SPRITE 3 SCALE 2, 1")
ex("ANGLE", "SPRITE 4 ANGLE 90")
ex("SPRX", "MOVE SPRITE 0 TO 12, 34: PRINT SPRX(0)", None, [("n", SPRITE_NO)], "pixels")
ex("SPRY", "MOVE SPRITE 0 TO 12, 34: PRINT SPRY(0)", None, [("n", SPRITE_NO)], "pixels")
ex("SPRW", "SPRITE 0 SIZE 24, 16: PRINT SPRW(0)", None, [("n", SPRITE_NO)], "pixels")
ex("SPRH", "SPRITE 0 SIZE 24, 16: PRINT SPRH(0)", None, [("n", SPRITE_NO)], "pixels")
ex("SPRCOLL", "PRINT SPRCOLL(0, 1)", None, [("a, b", "two sprite numbers")],
   "0 when they do not touch, else 64 plus direction bits")
ex("TILECOLL", "10 BG 0 TILES 8, 8\n20 PRINT TILECOLL(0, 0, 1)", None,
   [("s", SPRITE_NO), ("n", BG_NO), ("code", "tile code, 0 to 255")],
   "0 when they do not touch, else 64 plus direction bits")
ex("BSCRX", "10 BG 0 TILES 64, 64\n20 MOVE BG 0 TO 16, 8: PRINT BSCRX(0)", None, [("n", BG_NO)], "pixels")
ex("BSCRY", "10 BG 0 TILES 64, 64\n20 MOVE BG 0 TO 16, 8: PRINT BSCRY(0)", None, [("n", BG_NO)], "pixels")
ex("LOAD BG", '10 BG 0 TILES 4, 4: PLOT 0, 0, 0, 9\n20 SAVE BG 0 TO "map.bg"\n30 LOAD BG 1, "map.bg"', None,
   [("n", BG_NO), ("file$", FILE)])
ex("SAVE BG", '10 BG 0 TILES 4, 4\n20 SAVE BG 0 TO "map.bg"', None, [("n", BG_NO), ("file$", FILE)])

# ---- Sound ----
ex("PLAY", 'PLAY "T120 O4 L8 CDEFGAB>C"\nPLAY 1, "O3 L2 C G"', None,
   [("ch", "channel 0 to {MML_CHANNELS_m1}, default 0"), ("mml$", "the notes in MML")],
   "PLAY(ch): 1 while channel ch plays, else 0; PLAY(-1) for any channel")
ex("SOUND", "SOUND 0, 0, 60, 500", "file",
   [("ch", "channel 0 to {MML_CHANNELS_m1}"), ("preset", "instrument number of the SoundFont"),
    ("note", "key number, 60 is middle C"), ("ms", "duration in milliseconds, default 1000"),
    ("velocity", "loudness 0 to 1, default 1"), ("file$", "with FONT: the SoundFont file")])
ex("BEEP", "BEEP 100, 10: WAIT 200: BEEP 0", None,
   [("period", "pitch: 1 to 512, higher is lower; 0 stops"), ("volume", "0 to 15"),
    ("env$", "one level byte per frame, multiplied by the volume")])
ex("INST$", "PRINT INST$(0)", None, [("n", "instrument number of the SoundFont")],
   "its name, or the empty string")

# ---- Native code and modules ----
ex("TCC", 'OPEN "add.c" FOR OUTPUT AS #1: PRINT #1, "int add(int a, int b) { return a + b; }": CLOSE #1\n'
   'TCC "add.c": TCCLINK\nPRINT |add(2, 3)', "prompt", [("file$", "a C source file")])
ex("TCCLINK", 'OPEN "twice.c" FOR OUTPUT AS #1: PRINT #1, "int twice(int a) { return 2 * a; }": CLOSE #1\n'
   'TCC "twice.c"\nTCCLINK\nPRINT |twice(21)', "prompt",
   [("name$", "the file to write, for TCCMODE 1 and 2")])
ex("TCCMODE", "TCCMODE 1", None,
   [("n", "1 code in memory (the default), 2 a program file, 3 a shared library, 4 an object file")])
ex("GETSYM", 'PRINT GETSYM("no_such_symbol")', None, [("name$", "a C symbol name")], "an address, or 0")
ex("INSTALL", 'INSTALL "module.zip"', "file", [("file$", FILE)])
ex("LOADMOD", 'LOADMOD "kivo": LISTMOD', None, [("name$", "the module's name")])
ex("LISTMOD", "LISTMOD")
ex("#REQUIRE", '10 #REQUIRE "kivo"\n20 LISTMOD', None, [("name$", "the module's name")])

# ---- The NES module ----
ex("KIVOLOAD", '10 #REQUIRE "kivo"\n20 KIVOLOAD "game.nes"\n30 FOR F = 1 TO 600: \' TEN SECONDS\n'
   '40   KIVOINPUT PAD(0)\n50   KIVULATE\n60   VSYNC\n70 NEXT\n80 KIVOEND', "file",
   [("file$", "an iNES cartridge file (.nes) with mapper 0, 1, 2 or 4")])
ex("KIVOINPUT", '10 #REQUIRE "kivo"\n20 KIVOLOAD "game.nes"\n30 KIVOINPUT PAD(0): KIVULATE', "file",
   [("mask", "the buttons held, as PAD(0) gives them: 1 left, 2 down, 4 right, 8 up, 16 start, "
             "32 select, 256 B, 512 A")])
ex("KIVULATE", '10 #REQUIRE "kivo"\n20 KIVOLOAD "game.nes"\n30 FOR I = 1 TO 60: KIVULATE: VSYNC: NEXT', "file")
ex("KIVOEND", '10 #REQUIRE "kivo"\n20 KIVOLOAD "game.nes"\n30 KIVULATE: KIVOEND', "file")
ex("KIVOMOVE", '10 #REQUIRE "kivo"\n20 KIVOMOVE 112, 15', None,
   [("x, y", "top left corner of the 256 x 240 picture on the screen, in pixels")])
ex("KIVOREAD", '10 #REQUIRE "kivo"\n20 KIVOLOAD "game.nes"\n30 PRINT HEX$(KIVOREAD($FFFC) + 256 * KIVOREAD($FFFD))', "file",
   [("addr", "an address of the console's processor, 0 to $FFFF")], "the byte there, 0 to 255")


# ---- Operands of the words that are part of other statements ----
def more(command, args, result=None):
    assert command in EXAMPLES and not (args and command in ARGS), command
    if args:
        ARGS[command] = args
    if result:
        RESULTS[command] = result


more("THEN", [("cond", COND)])
more("ELSE", [("cond", COND)])
more("TO", [("v", "the loop variable"), ("a, b", "first and last value"), ("a$, b$", "the two file names")])
more("STEP", [("c", "added at each NEXT, default 1; may be negative")])
more("DO", [("cond", COND)])
more("UNTIL", [("cond", COND)])
more(":", [("statement", "any statement")])
more("]", [("s$", STRING), ("i", "byte position from 0")])
more("(", [("expression", "any expression")])
more(")", [("expression", "any expression")])
more(",", [("a, b", "operands or items")])
more(";", [("a, b", "items to print")])
more("!", [("name", "a native symbol"), ("value", "a number passed as float")])
more("#", [("command", "a line for the host shell"), ("n", FILE_NO), ("name", "a native symbol")])
more("?", [("item", "numbers and strings, separated by a semicolon (joined) or a comma (to the next column stop)")])
more("TAB", [], "blanks up to column n")
more("SPRINT", [("item", "numbers and strings, separated by a semicolon (joined) or a comma (to the next column stop)")])
more("GET$", [], "none: the word is reserved")
more("VPEEK", [], "none: the function is not supported")
more("AS", [("file$", FILE), ("n", FILE_NO)])
more("OUTPUT", [("file$", FILE), ("n", FILE_NO)])
more("TIME", [("h, mi, s", "hour 0 to 23, minute and second 0 to 59")])
more("FLAGS", [("n", "flag number; 0 is the only one"), ("v", "1 on, 0 off"),
               ("f", "1 opaque, 2 mirrored across, 4 mirrored down, added")])
more("ALPHA", [("a", "0 transparent to 255 opaque")])
more("SIZE", [("w, h", "the size in pixels")])
more("IMAGE", [("file$", FILE)])
more("PCX", [("file$", FILE)])
more("TILES", [("n", BG_NO), ("w, h", "the map size in tiles, 0 to 255")])
more("PATTERN", [("n", "sprite or layer number"), ("x, y", "where the picture is in video memory, in pixels"),
                 ("w", "tiles per row")])
more("PRIO", [("n", "sprite or layer number"), ("p", "0 to 15, higher in front")])
more("SCALE", [("n", SPRITE_NO), ("sx, sy", "zoom; sy is sx when left out")])
more("ANGLE", [("n", SPRITE_NO), ("deg", "rotation in degrees")])
