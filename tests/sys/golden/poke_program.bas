10 REM ABCD
20 ' The program store starts at SYS(0); line 10's comment text starts at
30 ' word 5 of the line, one byte of text per 32-bit word.
40 A = SYS(0) + 4 * 5
50 PRINT PEEK(A); " "; PEEKD(A + 4)
60 POKE A, 90: POKE A + 8, 89, 0, 0, 0, 88
70 LIST 10
80 POKEW A + 4, 81
90 LIST 10
