#include "lang/TextTable.h"

// The program's own German has always been written with ű and ő where a
// German writer would put ü and ö; those texts keep them. The later texts
// (the dedication, the outcomes from the I/O failure on, the key field's
// refusal and the path display's name) are plain modern German.
const TextTable g_textGerman = {
    "&Auswahl",
    "&Krypten",
    "&Dekrypten",
    "...Ő&ffnen",
    "A&nlass",
    "Schlűssel",
    "&Ende",
    "Es vergeht Krypten den Komplex. Warten Sie, bitte...",
    "Sie auswählen den Komplex zu krypten",
    "Sie auswählen den Komplex zu dekrypten",
    "Es vergeht Dekrypten den Komplex. Warten Sie, bitte...",
    "und dann auswählen Sie den Schlűssel",
    "Sie auswählen den Schlűssel minimal um drei Wappen.",
    "Sie auswählen den Komplex. Es ist nicht zu krypten.",
    "Der Fehler beiőffnet den Komplex. ",
    "Der Komplex ist krypten.",
    "Diese Komplex kann ich nicht dekrypten Er enthalt nicht die Vorsilbe 'koD_' ! Schau du Informations.",
    "Sie auswählen den Komplex. Es ist nicht zu dekrypten.",
    "Der Komplex ist dekrypten.",
    "Um Programm Zenfil",
    "Für alle, die schweigen können.",
    "Die Datei konnte nicht vollständig gelesen oder geschrieben werden. Es wurde nichts geändert.",
    "Der Schlüssel enthält ein Zeichen, das in einem Schlüssel nicht verwendet werden kann.",
    "Der Vorgang wurde abgebrochen. Es wurde nichts geändert.",
    "Dieses Zeichen kann nicht Teil eines Schlüssels sein.",
    "Gewählte Datei",
    "Der Schlüssel scheint falsch zu sein: Laut ihrem Namen ist die Datei vom Typ „{}“, entschlüsselt sähe sie aber "
    "nicht so aus. Trotzdem entschlüsseln?",
    "Die gewählte Datei ist eine Verknüpfung, die ein anderer Benutzer angelegt hat. Solchen Verknüpfungen wird "
    "nicht gefolgt, damit niemand über sie an Ihre Dateien gelangt. Es wurde nichts geändert.",
    "Die hineingezogene Datei kann von hier aus nicht geöffnet werden: {} ist keine Datei dieses Computers. Öffnen "
    "Sie zuerst ihre Freigabe oder ihr Gerät im Dateimanager oder kopieren Sie die Datei auf diesen Computer und "
    "ziehen Sie sie dann erneut hierher.",
    "Der Schlüssel scheint falsch zu sein: Entschlüsselt sähe die Datei wie Zufallsbytes aus. Trotzdem entschlüsseln?",
};
