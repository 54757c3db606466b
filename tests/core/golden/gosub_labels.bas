' Labels and subroutines without line numbers
N=0
&AGAIN
N=N+1
GOSUB &SHOW
IF N<3 THEN GOTO &AGAIN
ON N-1 GOTO &ONE,&TWO
PRINT "not reached"
&ONE
PRINT "one"
END
&TWO
PRINT "two"
END
&SHOW
PRINT "N is";N
RETURN
