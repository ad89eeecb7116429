/* A shared library that loads but exports none of M_BEGIN, M_RAB and STRUK. */
int kordun_something_else(int value) { return value + 1; }
