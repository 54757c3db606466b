/* Linked after another exported shared(), this one wins: use_shared() gives 20. */
int __export_shared;
int shared(void) { return 2; }
