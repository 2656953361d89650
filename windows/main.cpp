// kelvo.exe's entry: the command line taken from Windows, then the converter's main body.
#include "plattform.h"
#include "fenster.h"

int main()
{
    Argumente_setzen();
    Hauptteil();
}
