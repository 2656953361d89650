#include "kelvo.h"
#include "fenster.h"

int main()
{
    Argumente_setzen();
    Hauptteil();
    Lauf_beenden(0);
}
