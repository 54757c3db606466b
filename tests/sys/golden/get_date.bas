10 ON ERROR GOTO 100
20 GET DATE Y, M, D
30 PRINT "not reached"
40 END
100 PRINT "stored:"; Y > 2000; M >= 1 AND M <= 12; D >= 1 AND D <= 31
