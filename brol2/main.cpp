#include "brol2/brol2.h"
#include "pc/arranque.h"

int main(int argc, char** argv) { return pc::ejecuta(argc, argv, "brol2", principal_brol2); }
