/* One MZ executable in two segments of up to 64 KiB: the code first, then,
   from the next paragraph, read-only data, data, BSS and stack. Compiled
   16-bit code reaches data through DS, SS and ES and code only as offsets
   in CS; jump tables hold code offsets and are read through DS, so they go
   with the data. The header is written here and the start-up code points
   DS and ES at the data, so the program needs no relocations and no tool
   beyond ld: DOS loads the image at PSP+10h and starts it at CS:IP with CS
   that segment and SS the data segment. */
OUTPUT_FORMAT(binary)
ENTRY(_start)

Stapel_oben = 0xFFF0;          /* a little below 64 KiB: no stack access may pass the segment end */
Stapel_groesse = 0x1000;

SECTIONS
{
    /* The header lies in the file only; its VMA is out of the program's way. */
    .kopf 0x20000 : AT(0)
    {
        SHORT(0x5A4D)                            /* "MZ" */
        SHORT(__datei_laenge % 512)              /* bytes in the last 512-byte page, 0 for a full one */
        SHORT((__datei_laenge + 511) / 512)      /* pages in the file, the last one counted */
        SHORT(0)                                 /* relocation entries */
        SHORT(2)                                 /* header size in paragraphs: these 32 bytes */
        SHORT(__mehr_absaetze)                   /* paragraphs needed beyond the image ... */
        SHORT(__mehr_absaetze)                   /* ... and wanted: no more, so a child can still be started */
        SHORT(__code_absaetze)                   /* SS, relative to the image: the data segment */
        SHORT(Stapel_oben)                       /* SP */
        SHORT(0)                                 /* checksum, unused by DOS */
        SHORT(_start)                            /* IP */
        SHORT(0)                                 /* CS, relative to the image */
        SHORT(0x1C)                              /* relocation table offset (empty) */
        SHORT(0)                                 /* overlay number */
        LONG(0)                                  /* pad to 32 bytes */
    }

    /* Both segments start at offset 0; in the file the data follows the code. */
    .text 0 : AT(32)
    {
        *(.text.start)
        *(.text .text.*)
        . = ALIGN(16);
    }
    __code_laenge = SIZEOF(.text);
    __code_absaetze = __code_laenge / 16;

    .daten 0 : AT(32 + __code_laenge)
    {
        *(.rodata .rodata.*)
        *(.data .data.*)
        . = ALIGN(16);
    }
    __bild_laenge = __code_laenge + SIZEOF(.daten);
    __datei_laenge = __bild_laenge + 32;

    .bss (NOLOAD) : AT(__datei_laenge)
    {
        __bss_anfang = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_ende = .;
    }
    /* The whole 64 KiB of the data segment, behind the code's paragraphs. */
    __mehr_absaetze = (__code_laenge + 0x10000 - __bild_laenge) / 16;

    /* Nothing here would run before Dos_start: there is no constructor loop. */
    .konstruktoren : { *(.init_array*) *(.ctors*) }

    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) }
}

/* The room left in each segment, for the link map. */
__code_frei = 0x10000 - __code_laenge;
__daten_frei = Stapel_oben - Stapel_groesse - __bss_ende;

ASSERT(__code_laenge <= 0x10000, "the code does not fit its 64 KiB segment")
ASSERT(__bss_ende + Stapel_groesse <= Stapel_oben,
       "read-only data, data, BSS and stack do not fit the 64 KiB data segment")
ASSERT(SIZEOF(.konstruktoren) == 0, "static constructors would never run")
