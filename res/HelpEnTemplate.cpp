#include "res/DialogTemplates.h"
#include "res/HelpTemplateForm.h"
#include "res/ResourceIds.h"

using namespace help_form;

// The one button carries the cancel id, so that every way out of this
// dialog goes through the same handler.
DialogTemplate MakeHelpEnTemplate() {
    // WS_SYSMENU in this style puts the close box in the title bar; the dialog manager turns a
    // click on it into IDCANCEL.
    DialogTemplate dialog = Form(IDD_HELP_EN, kStyleWithCloseBox, "Help");
    // Replaces the empty list Form returns; list order is creation and tab order, so the button
    // comes last here.
    dialog.controls = {
        TextLine(1008, 5, 20, 151, 10, "This program's serve for encrypt && decrypt a files."),
        TextLine(1060, 5, 41, 240, 10, "source file. It's name will be - 'koD_+ name of original file'."),
        TextLine(1044, 5, 30, 242, 10,
                 "After choise of file launch encrypt. Encrypted file will set itselt into the file folder  of  "),
        VersionLine(56, 4, 137, 10),
        TextLine(1061, 5, 52, 240, 10,
                 "In case of decrypt choose an encrypted file, which'll decrypt  with the assistance of key."),
        TextLine(1063, 5, 74, 168, 10, "name it - 'DekoD_ + name of encrypted file'."),
        TextLine(1062, 5, 63, 232, 10,
                 "Decrypted file will set itself into the file folder where encrypted file is find. Zenfil will"),
        TextLine(1065, 7, 97, 240, 10,
                 "it. In case of encrypt you can enter the key with maximal 20 symbols of size.  For "),
        TextLine(1066, 5, 108, 242, 10, "successful decrypt need know this key."),
        TextLine(1067, 5, 120, 242, 10, "Any reminders or questions welcome at my e-mail address."),
        SignatureLine(201, 130, 44, 10),
        TextLine(1064, 5, 85, 242, 10,
                 "The file which will be decrypted have to contain prefix 'koD_'!!! Else Zenfil  won't know"),
        Button(IDCANCEL, 4, 142, 243, 11, "&so fine, I think it's simple"),
    };
    return dialog;
}
