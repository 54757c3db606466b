10 REM The run loop's GOSUB and RETURN, MID$ of a literal and a variable in brackets
20 PRINT "[";MID$("abcdef",0,2);"][";MID$("abcdef",4);"][";MID$("abcdef",9,2);"][";MID$("abcdef",3,-2);"]"
30 PRINT "[";MID$("",0,1);"][";MID$("héllo",1,2);"][";MID$("abc",1,0);"][";MID$("abc",2,99);"]"
40 FOR I=0 TO 11: S$=S$+MID$("abcdefghij",I MOD 10,1): NEXT: PRINT S$;LEN(S$)
50 X=2: PRINT SIN(X);SQR(X);ABS(-X);INT(X/3)
60 GOSUB 200: PRINT "back"
70 IF 1 THEN GOSUB 210 ELSE PRINT "not here"
80 D=0: GOSUB 230: PRINT "depth";D
90 TRON: GOSUB 220: TROFF
100 ON ERROR GOTO 300
110 RETURN
120 PRINT "after"
130 N=0: GOSUB 250
140 END
200 PRINT "sub": RETURN
210 PRINT "sub2": RETURN: PRINT "never"
220 RETURN
230 D=D+1: IF D<50 THEN GOSUB 230
240 RETURN
250 N=N+1: GOSUB 250
300 PRINT ERROR$(RET(0)); " in"; RET(1): IF RET(1)=250 THEN END ELSE RESUME NEXT
