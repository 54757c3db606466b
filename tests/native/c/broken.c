/* Cannot be translated: the + has no right operand. */
int broken(void) { return undeclared_name + ; }
