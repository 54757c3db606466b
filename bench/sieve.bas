DIM F(8191)
FOR P=1 TO 100
  C=0
  FOR I=0 TO 8190
    F(I)=1
  NEXT
  FOR I=0 TO 8190
    IF F(I) THEN
      PR=I+I+3
      K=I+PR
      WHILE K<=8190
        F(K)=0
        K=K+PR
      WEND
      C=C+1
    ENDIF
  NEXT
NEXT
PRINT C
