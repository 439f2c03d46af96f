/*
 * Holds the window program's command-line texts in three languages and picks one per language.
 * English is used for UILANG_NONE and for any value outside the enumeration. Each table is a
 * CommandLineText of three string literals with static storage, so the returned reference and its
 * pointers stay valid for the whole run.
 */
#include "lang/CommandLineText.h"

namespace {

// Brace initialisation fills usage, help and version in that order, so the three literals must
// keep it. Each text carries its own trailing newline.
const CommandLineText kEnglish = {
    "Usage: zenfil [--help | --version | FILE]\n",
    "Usage: zenfil [FILE]\n"
    "Encipher or decipher one file with a typed key.\n"
    "\n"
    "With FILE, Zenfil starts with that file already chosen: a name that\n"
    "starts with \"koD_\" is set up for deciphering, any other name for\n"
    "enciphering. Type the key and press Start.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n",
    "Zenfil, version %s\n",
};

// Spusti, the button the Slovak help names, is the window's Slovak start button text without its &
// marker.
const CommandLineText kSlovak = {
    "Použitie: zenfil [--help | --version | SÚBOR]\n",
    "Použitie: zenfil [SÚBOR]\n"
    "Zašifruje alebo dešifruje jeden súbor zadaným kľúčom.\n"
    "\n"
    "So SÚBOROM sa Zenfil spustí s týmto súborom už vybraným: názov, ktorý\n"
    "začína na \"koD_\", sa pripraví na dešifrovanie, každý iný názov na\n"
    "šifrovanie. Zadajte kľúč a stlačte Spusti.\n"
    "\n"
    "  -h, --help     zobrazí túto pomoc a skončí\n"
    "  -v, --version  zobrazí verziu a skončí\n",
    "Zenfil, verzia %s\n",
};

// Anlass is likewise the German start button text A&nlass without its & marker.
const CommandLineText kGerman = {
    "Aufruf: zenfil [--help | --version | DATEI]\n",
    "Aufruf: zenfil [DATEI]\n"
    "Verschlüsselt oder entschlüsselt eine Datei mit einem eingegebenen Schlüssel.\n"
    "\n"
    "Mit DATEI startet Zenfil mit dieser Datei bereits ausgewählt: ein Name,\n"
    "der mit \"koD_\" beginnt, wird zum Entschlüsseln vorbereitet, jeder andere\n"
    "zum Verschlüsseln. Schlüssel eingeben und Anlass drücken.\n"
    "\n"
    "  -h, --help     zeigt diese Hilfe und beendet das Programm\n"
    "  -v, --version  zeigt die Version und beendet das Programm\n",
    "Zenfil, Version %s\n",
};

}  // namespace

const CommandLineText& CommandLineTextFor(UiLanguage language) {
    switch (language) {
    case UILANG_SLOVAK:
        return kSlovak;
    case UILANG_GERMAN:
        return kGerman;
    case UILANG_ENGLISH:
    case UILANG_NONE:
        break;
    }
    return kEnglish;
}
