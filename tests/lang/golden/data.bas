' DATA with numbers, strings and expressions; READ and RESTORE
10 DATA 1, 2: DATA 3
20 READ A, B, C: PRINT A; B; C
30 X = 3
40 DATA X * 2, "a" + "b", 10 / 4, "", "q"
50 READ D, E$, F, G$, H$
60 PRINT D; E$; F; "["; G$; "]"; H$
70 RESTORE 25
80 READ I: PRINT "restored:"; I
90 RESTORE &L
100 READ J, K$: PRINT J; K$
110 RESTORE
120 READ M: PRINT "from the start:"; M
130 DIM AR(2): ~LS = [0, 0]
140 RESTORE 200
150 READ AR(0), AR(1), AR(2), ~LS(1)
160 PRINT AR(0) + AR(1) + AR(2); ~LS(1)
170 PRINT 1: DATA 7
175 RESTORE 170: READ N: PRINT "behind PRINT:"; N
180 END
190 &L DATA 99, "label"
200 DATA 4, 5, 6, 42
