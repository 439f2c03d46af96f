/*
 * Fills the Slovak cause table with one string per CauseTextSlot. Each string's position in the
 * list alone decides which cause it names. CauseTextsOf hands this table out for UILANG_SLOVAK,
 * and DecimalSeparatorOf reads its comma.
 */
#include "lang/CauseTextTable.h"

// The std::array is filled by position, so adding or dropping a line shifts every later cause into
// the wrong slot. Too few lines would leave the last slots as empty strings. The {} marks must
// match the count and order that the slot comments give; CAUSE_REFUSED_NO_SPACE, for example,
// takes the bytes needed first and the bytes free second. The lone "," is CAUSE_DECIMAL_SEPARATOR,
// so Slovak figures read like 1,5 KiB.
const CauseTextTable g_causeTextSlovak = {
    "Médium je iba na čítanie.",
    "Do tohto priečinka nemáte povolenie zapisovať.",
    "Nie je tam už žiadne voľné miesto alebo je vyčerpaná vaša kvóta.",
    "Médium alebo sieťové úložisko už nie je dostupné.",
    "Názov je pre tento súborový systém príliš dlhý.",
    "Súbor je pre tento súborový systém príliš veľký.",
    "Systém hlási: {}.",
    "Súbor sa tam nezmestí: potrebuje {}, voľného miesta je len {}. Nič sa nezapísalo.",
    "Súbor je pre tento súborový systém príliš veľký (najväčší možný súbor má {}). Nič sa nezapísalo.",
    "Názov nového súboru by bol pre tento súborový systém príliš dlhý (najviac {} bajtov). Nič sa nezapísalo.",
    "Tento súborový systém nedokáže chrániť nový súbor tak ako pôvodný: čítať by ho tam mohlo viac ľudí. Nič sa "
    "nezapísalo.",
    "Súbor s názvom nového súboru tam už má iný používateľ a v tomto priečinku ho môže nahradiť iba on. Vyberte iný "
    "priečinok alebo požiadajte toho používateľa, aby svoj súbor premenoval alebo odstránil. Nič sa nezapísalo.",
    "Nedokončený dočasný súbor sa nepodarilo odstrániť: {}. Vymažte ho, keď bude médium znova dostupné.",
    "Nič sa nezmenilo.",
    ",",
    "Súbor má otvorený iný program: zatvorte ho v ňom a skúste to znova.",
    "Naraz je otvorených príliš veľa súborov (limit otvorených súborov, ulimit -n, je vyčerpaný). Zatvorte iné "
    "programy alebo zvýšte limit a skúste to znova. Nič sa nezmenilo.",
    "Názov nového súboru by bol pre tento súborový systém príliš dlhý (najviac {} znakov). Zvoľte pre súbor kratší "
    "názov. Nič sa nezapísalo.",
    "Súbor je väčší, ako smie tento program zapísať: jeho limit veľkosti súborov (ulimit -f) je {}. Zvýšte limit a "
    "skúste to znova. Nič sa nezapísalo.",
    "Súborový systém zatiaľ neodpovedal: program skončí hneď, ako odpovie.",
    "Môže zostať nedokončený dočasný súbor: {}. Vymažte ho, keď bude médium znova odpovedať.",
};
