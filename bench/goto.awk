# Writes the GOTO benchmark: 2000 lines that jump to each other in a
# scattered order (each line to the one 7 places on), 10000 rounds.
# Usage: awk -f bench/goto.awk > goto.bas
BEGIN {
  n = 2000
  print "10 N=0:R=0"
  print "20 R=R+1:GOTO 100"
  for (i = 0; i < n; i++) {
    next_i = (i + 7) % n
    target = next_i == 0 ? 30000 : 100 + 10 * next_i
    print 100 + 10 * i " N=N+1:GOTO " target
  }
  print "30000 IF R<10000 THEN GOTO 20"
  print "30010 PRINT N"
  print "30020 END"
}
