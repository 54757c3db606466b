#include <gtest/gtest.h>
#include "program_cases.h"

namespace {

TEST(Data, ReadErrors) {
  const Case cases[] = {
    {"10 DATA 1,2:DATA 3\n20 READ A,B,C\n30 READ D", "Out of data in 30\n30 READ D\nOK      ^\n"},
    {"10 READ A", "Out of data in 10\n10 READ A\nOK      ^\n"},
    // An empty item is the empty string, but no number; the error names
    // the DATA line.
    {"10 DATA ,\n20 READ A$:PRINT \"[\";A$;\"]\"\n30 READ B",
     "[]\nSyntax error in 10 (expected numeric expression)\n10 DATA ,\nOK       ^\n"},
    {"10 DATA 1 2\n20 READ A", "Syntax error in 10 (malformed DATA)\n10 DATA 1 2\nOK        ^\n"},
    {"10 DATA 5\n20 READ X$", "Type mismatch in 10\n10 DATA 5\nOK       ^\n"},
    {"10 DATA 1,2\n20 READ A B", "Syntax error in 20 (expected \",\")\n20 READ A B\nOK        ^\n"},
    {"10 DATA 1\n20 READ 5", "Syntax error in 20 (expected variable)\n20 READ 5\nOK      ^\n"},
    {"10 DATA 1\n20 CALL P\n30 END\n40 PROC P:READ @X:RETURN",
     "Syntax error in 40 (expected variable)\n40 PROC P:READ @X:RETURN\nOK             ^\n"},
    {"10 DATA 1\n20 READ A(0)", "Undefined array in 20\n20 READ A(0)\nOK          ^\n"},
    {"10 DATA 1\n20 DIM A(2):READ A(3)", "Subscript out of range in 20\n20 DIM A(2):READ A(3)\nOK                   ^\n"},
    {"10 DATA 1\n20 ~L=[1]:READ ~L(1)", "Subscript out of range in 20\n20 ~L=[1]:READ ~L(1)\nOK                  ^\n"},
    {"10 DATA 1\n20 ~L=[1]:READ ~L(0,1)", "Syntax error in 20 (invalid list index)\n20 ~L=[1]:READ ~L(0,1)\nOK                    ^\n"},
    {"10 RESTORE 9999:READ A\n20 DATA 1", "Out of data in 10\n10 RESTORE 9999:READ A\nOK                   ^\n"},
    {"10 RESTORE &NONE", "Undefined label in 10\n10 RESTORE &NONE\nOK              ^\n"},
  };
  expectAll(cases);
}

TEST(Data, Positions) {
  const Case cases[] = {
    {"20 DATA 5\n30 DATA 6\n40 RESTORE 25:READ A:PRINT A", "6\nOK\n"},
    {"10 PRINT 1:DATA 7\n20 READ A:PRINT A", "1\n7\nOK\n"},
    {"10 DATA 1,2\n20 READ A:RESTORE:READ B:PRINT A;B", "11\nOK\n"},
    // DATA positions survive calls and GOSUB.
    {"10 DATA 1,2,3\n20 READ A:GOSUB 100:CALL P:READ D:PRINT A;B;C;D\n30 END\n100 READ B:RETURN\n"
     "110 PROC P:READ C:RETURN\n120 DATA 4",
     "1234\nOK\n"},
    // A READ in an FN inside a DATA item keeps its own position and takes
    // the items behind that one.
    {"10 DATA FN SQ(3),5,FN SQ(2)\n20 DATA 7,8\n30 READ A,B,C:PRINT A;B;C\n40 END\n"
     "60 PROC SQ(N)\n70 READ X\n80 RETURN @N*@N+X*1000",
     "500970048\nOK\n"},
    // A trapped READ error resumes behind the READ; the failed item is
    // read again by the next READ.
    {"10 ON ERROR GOTO 100\n20 DATA 1,X$,3\n30 READ A,B,C:PRINT \"same\"\n40 READ C\n50 END\n"
     "100 PRINT \"E\";RET(0):RESUME",
     "E48\nsame\nType mismatch in 20\n20 DATA 1,X$,3\nOK          ^\n"},
  };
  expectAll(cases);
}

}  // namespace
