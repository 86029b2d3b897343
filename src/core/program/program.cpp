#include "core/program/program.h"

int RunZelvora() { return 0; }
