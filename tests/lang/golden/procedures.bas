' Calls, parameters, locals, return values
X$ = "text"
CALL P(1, X$, 5)
PRINT "RET:"; RET(0); RET(1); RET$(0)
PRINT "slots:"; RET(2); RET(3)
CALL Q
PRINT "kept:"; RET(0); RET(1); RET$(0)
Y = FN TWICE(3)
PRINT "FN:"; Y
PRINT "fib:"; FN FIB(20)
A = 100: A$ = "global"
CALL SHADOW(1)
PRINT "after:"; A; A$
PRINT "fact:"; FN FACT(10)
CALL COUNTDOWN(3)
CALL NOARGS()
PRINT "argc outside:"; ARGC(0); ARGC(1)
END

PROC P(A, B$)
  PRINT @A; " "; @B$; " "; ARG(1); " "; ARGC(0); " "; ARGC(1)
  RETURN 1, "s", 2
END PROC

PROC Q
  RETURN 9
END PROC

PROC TWICE(N)
  RETURN @N * 2
END PROC

PROC FIB(N)
  IF @N < 2 THEN RETURN @N
  RETURN FN FIB(@N - 1) + FN FIB(@N - 2)
END PROC

PROC SHADOW(A)
  @A$ = "local"
  @B = 7
  PRINT "inside:"; @A; A; @A$; A$; @B
  GOSUB &SUB
  PRINT "after gosub:"; @A; @B
END PROC

&SUB
  A = A + 1
  RETURN

PROC FACT(N)
  IF @N <= 1 THEN RETURN 1
  RETURN @N * FN FACT(@N - 1)
END PROC

PROC COUNTDOWN(N)
  @L = @N * 10
  PRINT @N; @L
  IF @N > 0 THEN CALL COUNTDOWN(@N - 1)
  PRINT "back"; @N; @L
END PROC

PROC NOARGS
  PRINT "no args"; ARGC(0)
END PROC
