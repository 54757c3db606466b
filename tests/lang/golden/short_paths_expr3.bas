' Compiled expressions: values, math errors where the levels raise them
10 ON ERROR GOTO 900
20 A=3:B=0:C=-2147483648:D=1E308:N=0
25 DIM R(3),M(3,2):R(0)=7:R(1)=1.5:R(2)=-2:R(3)=D:M(3,1)=4:M(1,1)=0.25:M(2,1)=9:M(0,2)=5:M(2,0)=-6
30 FOR K=1 TO 3
40 PRINT A+B*2;A/2-B;A MOD 2;-A^2;2^A^2;A<<2;A>>1;NOT A AND 6;A OR 8 EOR 1
50 PRINT SIN(A)*SQR(A);COS(A)+TAN(A);ATN(A)-EXP(1);LOG(A);INT(-A/2);ABS(-A);SGN(B-A);$10+A
60 PRINT (A<4)+(A=3)*2;A<>B;A>=B+3;A<=2;(A+1)*(A-1);A-(B-(A-(B)))
70 N=N+1: X=A/B: PRINT "after A/B";N
80 N=N+1: X=B/B: PRINT "after B/B";N
90 N=N+1: X=A MOD B: PRINT "after MOD";N
100 N=N+1: X=A MOD 0.5: PRINT "after MOD 0.5";N
110 N=N+1: X=ABS(C): PRINT "after ABS";N
120 N=N+1: X=D*10-D: PRINT "after overflow";N
130 N=N+1: X=SQR(-A)+1: PRINT "after SQR";N
140 N=N+1: X=LOG(B)*0: PRINT "after LOG";N
150 N=N+1: X=SGN(A/B): PRINT "after SGN";N
160 N=N+1: IF (A/B)>1 THEN PRINT "big" ELSE PRINT "small"
170 N=N+1: X=EXP(D)<1: PRINT "after EXP";N
180 N=N+1: X=1+(D*D>0): PRINT "after compare";N
190 N=N+1: X=INT(D*10): PRINT "after INT";N
200 N=N+1: X=(D*10) AND 1: PRINT "after AND";N
210 N=N+1: X=C MOD (-1)+D+D: PRINT "after sum";N
212 N=N+1: X=R(A)+1: PRINT "after R(A)";N
214 N=N+1: X=M(A,1)*2+M(1,1): PRINT "after M";N;X
216 N=N+1: X=R(K-2)+U(1): PRINT "after U";N;X
218 N=N+1: X=R(A/B)+R(1,2): PRINT "after R(A/B)";N
217 N=N+1: P=K-1: Q=3-K: X=M(P,Q)-M(Q,P)*2+R(P)/R(Q): PRINT "after M(P,Q)";N;X
219 N=N+1: X=R(A*0.4)+R(-0.5)+M(A-K,K-1): PRINT "after R(A*0.4)";N;X
220 IF K=2 THEN D=1E300:C=5:DIM U(2)
230 NEXT
240 SET FLAGS 0,1
250 PRINT A/B;B/B;D*D;-D*D;SQR(-1);LOG(0);EXP(1000)>0;SGN(A/B);INT(D*D)
260 SET FLAGS 0,0
262 S$="":FOR K=1 TO 12:S$=S$+MID$("abé",K MOD 3,1):IF LEN(S$)>4 THEN PRINT LEN(S$)*2;
264 NEXT:PRINT LEN(S$)=12;LEN(T$)+1
270 Z=A+SIN(A)*SQR(-A)
272 PRINT R(0)+R(1)*R(2);M(3,1)/R(1);R(R(1)+0.5)-M(A,1)
275 Z=B+SGN(A)*ABS(C*0-2147483648)
280 END
900 PRINT ERROR$(RET(0));" in";RET(1): IF RET(1)<270 THEN ON ERROR GOTO 900
910 RESUME NEXT
