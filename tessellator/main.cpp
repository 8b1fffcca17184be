// Ostrel: tessellates one model file, writes the .vd file and starts the main program on it.
#include "vdOstrelCommand.h"

int main(int argc, char** argv) { return vdOstrelRun(argc, argv); }
