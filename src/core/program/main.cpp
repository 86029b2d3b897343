#include "core/program/program.h"

int main() { return RunZelvora(); }
