#include "brol1/brol1.h"
#include "pc/arranque.h"

int main(int argc, char** argv) { return pc::ejecuta(argc, argv, "brol1", principal_brol1); }
