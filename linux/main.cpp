// The Linux program's entry: the process made ready, then the converter's main body.
#include "plattform.h"
#include "linux.h"

int main(int argc, char **argv)
{
    Prozess_vorbereiten();
    Argumente_setzen(argc, argv);
    Hauptteil();
}
