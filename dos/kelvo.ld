/* One MZ executable whose code, data, BSS and stack share one 64 KiB segment.
   The header is written here, so the program needs no relocations and no
   tool beyond ld: DOS loads the image at PSP+10h and starts it at CS:IP with
   CS = SS = that segment, and the start-up code points DS and ES there too. */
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
        SHORT(0)                                 /* SS, relative to the image */
        SHORT(Stapel_oben)                       /* SP */
        SHORT(0)                                 /* checksum, unused by DOS */
        SHORT(_start)                            /* IP */
        SHORT(0)                                 /* CS, relative to the image */
        SHORT(0x1C)                              /* relocation table offset (empty) */
        SHORT(0)                                 /* overlay number */
        LONG(0)                                  /* pad to 32 bytes */
    }

    .text 0 : AT(32)
    {
        *(.text.start)
        *(.text .text.*)
        *(.rodata .rodata.*)
        *(.data .data.*)
        . = ALIGN(16);
    }
    __bild_laenge = .;
    __datei_laenge = __bild_laenge + 32;

    .bss (NOLOAD) : AT(__datei_laenge)
    {
        __bss_anfang = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_ende = .;
    }
    __mehr_absaetze = (0x10000 - __bild_laenge) / 16;

    /* Nothing here would run before Dos_start: there is no constructor loop. */
    .konstruktoren : { *(.init_array*) *(.ctors*) }

    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) }
}

ASSERT(__bss_ende + Stapel_groesse <= Stapel_oben, "code, data and stack do not fit one 64 KiB segment")
ASSERT(SIZEOF(.konstruktoren) == 0, "static constructors would never run")
