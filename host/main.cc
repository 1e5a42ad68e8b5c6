#include "application.h"

int main(int argc, char** argv) { return vellora::host::runApplication(argc, argv); }
