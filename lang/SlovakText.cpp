/*
 * Holds the window's Slovak texts, one per TextSlot, for a language switch to copy into the
 * current table.
 */
#include "lang/TextTable.h"

// All 30 entries sit in TextSlot order, since position alone picks the slot. An & marks the next
// letter as the control's keyboard mnemonic on Windows, so it appears only in the menu and button
// captions at the top. The quoted {} in the key warning is filled with the file type the name
// claims. The koD_ named in the prefix error is the prefix the help texts describe for enciphered
// files.
const TextTable g_textSlovak = {
    "&Výber",
    "&Zašifrovať",
    "&Dešifrovať",
    "...&Otvoriť",
    "&Spusti",
    "Kľúč",
    "&Koniec",
    "Prebieha šifrovanie súboru. Čakajte prosím...",
    "Vyberte súbor na šifrovanie",
    "Vyberte súbor na dešifrovanie",
    "Prebieha dešifrovanie súboru. Čakajte prosím...",
    "a potom zadajte kľúč",
    "Zadajte 'kľúč' o veľkosti minimálne 3 znaky.",
    "Vyberte súbor. Nie je čo šifrovať.",
    "Chyba pri otváraní súboru.",
    "Súbor je zašifrovaný.",
    "Tento súbor nemôžem dešifrovať. Neobsahuje predponu 'koD_' ! Pozri info.",
    "Vyberte súbor. Nie je čo dešifrovať.",
    "Súbor je dešifrovaný.",
    "O programe Zenfil",
    "Pre všetkých, ktorí vedia mlčať.",
    "Súbor sa nepodarilo úplne prečítať alebo zapísať. Nič sa nezmenilo.",
    "Kľúč obsahuje znak, ktorý sa v kľúči nedá použiť.",
    "Úloha bola zastavená. Nič sa nezmenilo.",
    "Tento znak nemôže byť súčasťou kľúča.",
    "Vybraný súbor",
    "Kľúč je asi nesprávny: podľa názvu je súbor typu „{}“, ale po dešifrovaní by tak nevyzeral. Dešifrovať ho "
    "napriek tomu?",
    "Vybraný súbor je odkaz, ktorý vytvoril iný používateľ. Takéto odkazy sa nenasledujú, aby sa cez ne nikto "
    "nedostal k vašim súborom. Nič sa nezmenilo.",
    "Pretiahnutý súbor sa odtiaľto nedá otvoriť: {} nie je súbor tohto počítača. Najprv otvorte jeho zdieľaný "
    "priečinok alebo zariadenie v správcovi súborov, alebo súbor skopírujte do tohto počítača, a potom ho pretiahnite "
    "znova.",
    "Kľúč je asi nesprávny: po dešifrovaní by súbor vyzeral ako náhodné bajty. Dešifrovať ho napriek tomu?",
};
