10 REM MID$, LEFT$ and RIGHT$ cut in place, and a function compared with a plain operand
20 PRINT "[";MID$("abcé",1,2);"][";MID$("abcé",2,5);"][";MID$("aébc",2,2);"][";MID$("aébc",0,2);"][";MID$("é",0);"]"
30 PRINT "[";MID$("abc",5,-3);"][";MID$("abcé",3,-1);"][";MID$("abcé",-0.5,2);"][";MID$("abc",1,1E10);"][";MID$("日本語",1,1);"]"
40 PRINT "[";MID$("abcdef",2);"][";MID$("héllo",2);"][";MID$("abc",7);"][";MID$("abc",1.9,1.9);"][";MID$("",0);"]"
50 S$="héllo wörld": T$="abcdefghijklmnopqrstuvwxyz"
60 PRINT "[";MID$(S$,1,3);"][";MID$(T$,20);"][";MID$(T$+S$,24,4);"][";MID$(S$,4,-2);"][";MID$(T$,30,1);"]"
70 PRINT "[";LEFT$(S$,2);"][";RIGHT$(S$,3);"][";LEFT$(T$,-0.5);"][";RIGHT$(T$,99);"][";LEFT$(T$,20);"]"
80 PRINT "[";BLEFT$(S$,3);"][";BRIGHT$(S$,4);"][";BMID$(S$,1,3);"][";RIGHT$("",2);"][";LEFT$("日本語",2);"]"
90 FOR I=1 TO 60: T$=T$+MID$("abcdefghij",I MOD 10,1): IF LEN(T$)>40 THEN T$=LEFT$(T$,20)
100 NEXT: PRINT T$;LEN(T$)
110 DIM A$(2), N(2): A$(1)="xyz": N(1)=-4: X=2
120 PRINT LEN(S$)>10;LEN(S$)=11;BLEN(S$)<>13;LEN(A$(1))>2;LEN("ab"+S$)=13;ABS(N(1))>3;ABS((N(1)))=4
130 PRINT ABS(N(1)<3)>0;LEN(A$(1)+"ab")=5;SQR(16)=4;INSTR(S$,"w")=7;ASC(MID$(S$,1,1))=233;ABS(-(X))>=2;INT(X/3)<X;LEN(S$)>10 AND X
140 IF LEN(S$)>100 THEN PRINT "long" ELSE PRINT "short"
141 REM A string counted as ASCII and changed afterwards
142 S$="abcdef": L=LEN(S$): S$[1]=233: PRINT L;LEN(S$);BLEN(S$);"[";MID$(S$,1,2);"]";RIGHT$(S$,2)
143 S$="abc": L=LEN(S$): S$=S$+CHR$(233)+"x": PRINT LEN(S$);"[";MID$(S$,3,1);"]";RIGHT$(S$,2)
144 S$=STRING$(3,"z"): PRINT LEN(S$);: S$=S$+STRING$(2,"é"): PRINT LEN(S$);RIGHT$(S$,3)
145 S$=UCASE$("abc"): PRINT LEN(S$);: READ T$: S$=S$+T$: PRINT LEN(S$);MID$(S$,3);RIGHT$(S$,2)
146 S$=LEFT$("abcdefghijklmnopqrstuvwxyz",20): L=LEN(S$): S$=S$+MID$("été",1,1): PRINT L;LEN(S$);RIGHT$(S$,2)
147 DATA "été"
150 REM Errors raised where the full evaluator raises them
160 ON ERROR GOTO 300: PRINT MID$("abc",-1,1)
170 ON ERROR GOTO 300: PRINT LEFT$(S$,-1)
180 ON ERROR GOTO 300: PRINT LEN(S$>1
190 ON ERROR GOTO 300: PRINT MID$("abc",1,2
200 ON ERROR GOTO 300: PRINT MID$(S$,"x")
210 END
300 PRINT ERROR$(RET(0)); " in"; RET(1): RESUME NEXT
