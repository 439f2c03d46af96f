/*
 * Builds the Slovak help dialog from the shared form without a close box, so the title bar offers
 * no way out and the one button, carrying IDOK, closes it. The button comes first in the list,
 * where the English dialog has it last. The version line has its own place and size here (x 78,
 * width 93), not the English 56 and 137.
 */
#include "res/DialogTemplates.h"
#include "res/HelpTemplateForm.h"
#include "res/ResourceIds.h"

using namespace help_form;

// Template order differs from the order on screen; the ten lines run on
// from one control to the next mid-sentence.
DialogTemplate MakeHelpSkTemplate() {
    // Without WS_SYSMENU the title bar shows neither a system menu nor a close box.
    DialogTemplate dialog = Form(IDD_HELP_SK, kStyleWithoutCloseBox, "Pomoc");
    // Each line keeps the id of its English counterpart, so id 1064 holds the same sentence in
    // both dialogs at nearly the same height (y 86 here, 85 there).
    dialog.controls = {
        Button(IDOK, 4, 141, 243, 11, "tak fajn, myslím že je to jednoduché "),
        TextLine(1008, 5, 20, 194, 10, "Tento program slúži na šifrovanie a dešifrovanie súborov."),
        TextLine(1060, 5, 42, 240, 10, "súboru. Jeho názov bude - ' koD_ + názov  pôvodného súboru'."),
        TextLine(1044, 5, 31, 242, 10,
                 "Po  výbere súboru spustite šifrovanie. Zašifrovaný súbor sa uloží v priečinku pôvodného"),
        TextLine(1061, 5, 53, 240, 10,
                 "Pri dešifrovaní vyberte zašifrovaný súbor, ktorý pomocou kľúča dešifrujte. Dešifrovaný "),
        TextLine(1062, 5, 64, 232, 10,
                 "súbor sa uloží v priečinku, v ktorom sa nachádza šifrovaný súbor. Zenfil ho nazve -"),
        TextLine(1063, 5, 75, 168, 10, "'DekoD_ + názov zašifrovaného súboru'."),
        TextLine(1065, 5, 98, 242, 10,
                 "nerozozná. Pri šifrovaní treba  zadať kľúč o veľkosti maximálne 20 znakov.  Na úspešné "),
        TextLine(1066, 5, 109, 242, 10, "dešifrovanie treba tento kľúč poznať."),
        VersionLine(78, 5, 93, 11),
        TextLine(1067, 5, 121, 242, 10, "Akékoľvek pripomienky alebo otázky uvítam na  mojej e-mail adrese."),
        SignatureLine(201, 131, 44, 10),
        TextLine(1064, 5, 86, 242, 10,
                 "Súbor, ktorý sa má dešifrovať musí obsahovať predponu 'koD_' !!! Inak ho Zenfil "),
    };
    return dialog;
}
