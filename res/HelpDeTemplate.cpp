/*
 * Builds the German help dialog on the shared help form, with a close box and the caption "Hilfe".
 * Its controls are an OK button, lines of help text, a version line and a signature line, each
 * created through help_form's helpers with literal ids.
 */
#include "res/DialogTemplates.h"
#include "res/HelpTemplateForm.h"
#include "res/ResourceIds.h"

using namespace help_form;

// Written with ű and ő where German has ü and ö; they are the program's own
// letters here, not a typing slip.
DialogTemplate MakeHelpDeTemplate() {
    // Form supplies the dialog's id, style and caption; the next statement assigns the control
    // list as a whole, so it replaces any controls Form had set.
    DialogTemplate dialog = Form(IDD_HELP_DE, kStyleWithCloseBox, "Hilfe");
    // The ids of these text lines are literal numbers, not named constants.
    dialog.controls = {
        Button(IDOK, 4, 143, 243, 11, "So fajn, ich denke, denn ist das einfach"),
        TextLine(1008, 5, 20, 181, 10, "Diese Programm dient zu krypten und dekrypten die Komplex."),
        TextLine(1060, 5, 41, 240, 10,
                 "Fach original Komplex. Seine Name wurde - 'koD_+ der Name den  original Komplex'."),
        TextLine(1044, 5, 30, 242, 10,
                 "Nach Auswahl den Komplex anlassen Sie krypten. Der kryptingen Komplex auftragen im "),
        TextLine(1061, 2, 52, 247, 10,
                 "Zu dekrypten auswählen Sie den kryptingene Komplex, welche mit der Hilfe den Schlűssel"),
        TextLine(1062, 5, 63, 243, 10,
                 "Sie dekrypten. Der dekryptene Komplex autragen im Fach , im welches dibt der kryptene"),
        TextLine(1063, 5, 74, 235, 10, "Komplex. Er hat den Name - 'DekoD_+ der Name den kryptene Komplex'."),
        TextLine(1065, 5, 97, 245, 10,
                 "Zenfil nicht unterscheiden. Zu krypten kőnnen Sie den Schlűssel um maximal 20 "),
        TextLine(1066, 5, 108, 242, 10, "Wappen auswählen. Fűr erfolgreiche dekrypten ist nőtig den Schlűssel kennen."),
        VersionLine(64, 4, 121, 10),
        TextLine(1067, 5, 120, 242, 10, "Alle Einwands oder die Fragen willkomme ich auf meine e-mail Adresse."),
        SignatureLine(201, 130, 44, 10),
        TextLine(1064, 5, 85, 242, 10,
                 "Der Komplex, welche haben Sie dekrypten muss die Vorsilbe 'koD_' haben. Sonst ihn"),
    };
    return dialog;
}
