/* Takes shared() from another source; a 2 there becomes 20. */
int shared(void);
int use_shared(void) { return shared() * 10; }
