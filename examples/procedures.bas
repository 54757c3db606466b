' Procedures and recursion.
' Inside a PROC its parameters and local variables are written with @:
' @N is the parameter N. A plain N would be the global variable N.
' CALL runs a procedure; FN uses it as a function (its first RETURN value).

PRINT "5! = "; FN FACT(5)
PRINT "Fibonacci:";
FOR I = 0 TO 12
  PRINT " "; FN FIB(I);
NEXT
PRINT
PRINT "gcd(1071, 462) = "; FN GCD(1071, 462)
' FN gives a number; a string comes back through RET$().
CALL REVERSE("recursion")
PRINT "reversed: "; RET$(0)

' RETURN may hand back several values: they land in RET() and RET$().
CALL DIVIDE(47, 5)
PRINT "47 / 5 = "; RET(0); " remainder "; RET(1)

' Parameters are copies: the global N is not touched by the procedure.
N = 100
CALL COUNTDOWN(3)
PRINT "global N is still "; N

' The classic: move a tower of discs from peg A to peg C.
MOVES = 0
PRINT "Towers of Hanoi with 3 discs:"
CALL HANOI(3, "A", "C", "B")
PRINT MOVES; " moves"
END

PROC FACT(N)
  IF @N <= 1 THEN RETURN 1
  RETURN @N * FN FACT(@N - 1)
END PROC

PROC FIB(N)
  IF @N < 2 THEN RETURN @N
  RETURN FN FIB(@N - 1) + FN FIB(@N - 2)
END PROC

PROC GCD(A, B)
  IF @B = 0 THEN RETURN @A
  RETURN FN GCD(@B, @A MOD @B)
END PROC

' A string parameter; MID$ counts from 0.
PROC REVERSE(S$)
  IF LEN(@S$) <= 1 THEN RETURN @S$
  CALL REVERSE(MID$(@S$, 1))
  RETURN RET$(0) + MID$(@S$, 0, 1)
END PROC

PROC DIVIDE(A, B)
  RETURN INT(@A / @B), @A MOD @B
END PROC

' @L is a local variable: each call has its own.
PROC COUNTDOWN(N)
  @L = @N * 10
  PRINT "  down "; @N; " (local "; @L; ")"
  IF @N > 0 THEN CALL COUNTDOWN(@N - 1)
END PROC

PROC HANOI(N, A$, B$, C$)
  IF @N = 0 THEN RETURN
  CALL HANOI(@N - 1, @A$, @C$, @B$)
  PRINT "  disc "; @N; ": "; @A$; " -> "; @B$
  MOVES = MOVES + 1
  CALL HANOI(@N - 1, @C$, @B$, @A$)
END PROC
