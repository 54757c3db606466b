/* The host's setjmp and longjmp; the buffer has the host's size. */
#ifndef _SETJMP_H
#define _SETJMP_H
typedef long jmp_buf[25];
int setjmp(jmp_buf env);
void longjmp(jmp_buf env, int value);
#endif
