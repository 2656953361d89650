#include "kelvo.h"
#include "linux.h"

int main(int argc, char **argv)
{
    Argumente_setzen(argc, argv);
    Hauptteil();
    Lauf_beenden();
}
