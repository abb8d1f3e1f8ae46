/* The floor of a whole process: a C program that only prints one line. */
#include <stdio.h>

int main(void) {
    puts("print-only 1.0");
    return 0;
}
