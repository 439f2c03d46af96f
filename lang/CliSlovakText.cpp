/*
 * Holds the terminal program's Slovak messages in CliTextSlot order; CliTextsOf returns them only
 * for UILANG_SLOVAK. The help is one entry joined from many literals, and the other entries are
 * one-line errors, prompts and progress labels. Each {} marks the one detail WithDetail fills in;
 * since it fills only the first, none of these entries holds two.
 */
#include "lang/CliTextTable.h"

// Position decides the slot, so the 24 entries must keep CliTextSlot's order. Swapping two
// neighbours, such as the progress labels Šifrujem and Dešifrujem, would change what the user sees
// without any compile error. Pieces like "Nič sa " and "nestalo." join with no separator, so the
// trailing space in each piece is what keeps the words apart. The two key prompts end in a space
// so that the typed key does not touch the colon.
const CliTextTable g_cliTextSlovak = {
    "Použitie: zenfil-cli encrypt [VOĽBA]... SÚBOR...\n"
    "          zenfil-cli decrypt [VOĽBA]... SÚBOR...\n"
    "\n"
    "Zašifruje každý SÚBOR do koD_SÚBOR vedľa neho alebo dešifruje každý súbor\n"
    "koD_ do DekoD_koD_..., tak ako okno programu Zenfil. Súbor, ktorý sa\n"
    "nepodarí, je ohlásený a pokračuje sa ďalším.\n"
    "\n"
    "Kľúč má 3 až 20 znakov. Program sa naň spýta na termináli, pri šifrovaní\n"
    "dvakrát; ak štandardný vstup nie je terminál, kľúčom je jeho prvý riadok.\n"
    "Z príkazového riadka sa kľúč nikdy neberie.\n"
    "\n"
    "Pred dešifrovaním sa prvé kilobajty každého súboru dešifrujú v pamäti\n"
    "a porovnajú s tým, čo má súbor podľa názvu obsahovať (obrázok PNG, PDF,\n"
    "text alebo ktorýkoľvek z druhov, ktoré znamená napríklad .ts či .ogg);\n"
    "súbor, ktorý by tak nevyzeral, sa vynechá, lebo kľúč je asi nesprávny.\n"
    "Ak názov nič nehovorí (bez prípony, .bak, .ini) a kľúč zo súboru nič\n"
    "známe neurobí, skúsia sa kľúče, ktoré od neho delí jeden preklep (znak\n"
    "zmenený, chýbajúci, navyše alebo prehodený, veľké či malé písmeno,\n"
    "dĺžeň či mäkčeň); ak niektorý z nich urobí zo súboru text alebo známy\n"
    "druh súboru, súbor sa tiež vynechá. Ten kľúč sa nikdy neukáže. Keďže\n"
    "šifra len zamieňa hodnoty bajtov, vynechá sa aj súbor, ktorého\n"
    "najčastejší bajt je veľmi častý, no nie je medzerou textu ani nulou\n"
    "binárneho súboru. Je to náznak, nie dôkaz: v komprimovaných dátach pod\n"
    "takým názvom zostane nesprávny kľúč, ktorý nie je preklepom,\n"
    "nepovšimnutý, rovnako ako každý kľúč pri náhodných bajtoch.\n"
    "\n"
    "  -f, --force       dešifrovať aj súbory, ku ktorým je kľúč asi nesprávny\n"
    "  -k, --key-file S  kľúč je prvý riadok súboru S\n"
    "      --lang J      správy v jazyku J: sk, en alebo de\n"
    "  -q, --quiet       bez ukazovateľa priebehu\n"
    "  -h, --help        zobrazí túto pomoc a skončí\n"
    "  -V, --version     zobrazí verziu a skončí\n"
    "\n"
    "Návratový kód: 0, ak sa podarili všetky súbory, 1, ak niektorý zlyhal,\n"
    "2 pri nesprávnom použití, 129 po signáli SIGHUP, 130 po Ctrl+C, 131 po\n"
    "Ctrl+\\ (SIGQUIT) a 143 po signáli SIGTERM.\n",
    "Viac povie 'zenfil-cli --help'.",
    "neznáma voľba: {}",
    "voľba {} potrebuje hodnotu",
    "neznámy jazyk: {} (vyberte sk, en alebo de)",
    "chýba príkaz: zadajte encrypt alebo decrypt",
    "neznámy príkaz: {} (zadajte encrypt alebo decrypt)",
    "nie sú zadané žiadne súbory",
    "Kľúč: ",
    "Kľúč ešte raz: ",
    "Kľúče sa líšia. Zadajte dvakrát ten istý kľúč.",
    "Nebol zadaný použiteľný kľúč. Nič sa nestalo.",
    "Zadajte kľúč s najviac 20 znakmi.",
    "Nebol zadaný žiadny kľúč. Nič sa nestalo.",
    "Súbor s kľúčom {} sa nedá prečítať. Nič sa nestalo.",
    "Niet terminálu, na ktorom by sa dalo spýtať na kľúč. Zadajte --key-file alebo pošlite kľúč na štandardný vstup.",
    "Šifrujem",
    "Dešifrujem",
    "Nezačaté súbory, ktorých sa to nedotklo: {}.",
    "vynechaný: kľúč je asi nesprávny, podľa názvu je súbor typu „{}“, ale po dešifrovaní by tak nevyzeral. Nič sa "
    "nezapísalo; --force ho dešifruje napriek tomu.",
    "vynechaný: kľúč je asi nesprávny, po dešifrovaní by súbor vyzeral ako náhodné bajty. Nič sa nezapísalo; --force "
    "ho dešifruje napriek tomu.",
    "Súbor s kľúčom {} patrí inému používateľovi, ktorý doň mohol vložiť vlastný kľúč. Nič sa nestalo.",
    "Súbor s kľúčom {} môžu čítať alebo meniť iní používatelia. Nechajte ho len pre seba (chmod 600) a zadajte ho "
    "znova. Nič sa "
    "nestalo.",
    "zenfil-cli, verzia {}",
};
