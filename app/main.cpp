/*
 * Ignores the command line and returns run_program's result as exit code.
 */
#include "app/program.h"

int main(int, char**) {
    return run_program();
}
