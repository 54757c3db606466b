' The second half of native_c.bas. A call "|name" is looked up when the
' line is read, so this file can only be loaded after the C code has been
' linked: native_c.bas goes on here with CHAIN.
' The picture leaves the bottom six text rows free for the three lines
' below and the prompt, so that the screen does not scroll it away.
W = PSIZE(0): H = PSIZE(1): PH = H - 6 * 8
CLS
' A statement call drops the result; a function call keeps it.
T = TICK
IN = |mandel(0, 0, W, PH, 200)
T = TICK - T
LOCATE 0, CSIZE(1) - 5
PRINT "C drew "; W; " x "; PH; " pixels in "; T; " ms ("; IN; " inside)."
' The same work in BASIC for one row, to compare.
T = TICK
CALL ROW(PH / 2, 200)
T = TICK - T
PRINT "BASIC takes "; T; " ms for one row of "; W; " pixels."
' A call gives text where a string is expected, as in an assignment to
' a string variable; elsewhere it gives a number.
S$ = |shout("hello")
PRINT "|dist#(#3, #4) = "; |dist#(#3, #4); ", |shout(hello) = "; S$;
' Wait for a key or ten seconds before the prompt comes back.
FOR F = 1 TO 600
  VSYNC
  IF INKEY$ <> "" THEN EXIT FOR
NEXT
PRINT
END

PROC ROW(Y, N)
  FOR @X = 0 TO W - 1
    @CR = -2.2 + 3 * @X / W: @CI = -1.2 + 2.4 * @Y / PH
    @ZR = 0: @ZI = 0: @K = 0
    WHILE @K < @N AND @ZR * @ZR + @ZI * @ZI < 4
      @T = @ZR * @ZR - @ZI * @ZI + @CR
      @ZI = 2 * @ZR * @ZI + @CI
      @ZR = @T
      @K = @K + 1
    WEND
  NEXT
END PROC
