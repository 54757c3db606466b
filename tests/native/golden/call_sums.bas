PRINT |isum(2, 40)
PRINT |fmean!(!1, !2)
PRINT |dmean#(#1, #2.5)
A$ = |label("sum")
PRINT A$; "|"
|show "text", 7
PRINT "after a statement call"
|sums
PRINT "a run without a direct command goes on after exit()"
