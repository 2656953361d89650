#ifndef KELVO_CP437_H
#define KELVO_CP437_H

// The character a byte of code page 437 stands for, whatever the console's own code page.
wchar_t Unicode_aus_cp437(unsigned char zeichen);

#endif
