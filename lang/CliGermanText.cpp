/*
 * Holds the terminal program's German messages in CliTextSlot order: the help, usage errors, key
 * prompts, progress labels and the reports for files skipped because the key seems wrong.
 * CliTextsOf hands this table out only for UILANG_GERMAN. A {} marks the single detail that
 * WithDetail puts in, such as an option, a file name, a count or a version number. WithDetail
 * fills only the first {}, and no entry here holds two.
 */
#include "lang/CliTextTable.h"

// Each string lands in the slot of its position, so no entry can be moved or dropped without
// shifting the rest. Several entries are split over adjacent literals that the compiler joins with
// nothing between them. The space at the end of a piece, as in "Nichts " or "(chmod ", is all that
// keeps the joined words apart. The quoted type in the skip report uses German quotation marks
// around {}, so the detail is inserted between them. "Strg+\\" prints a single backslash.
const CliTextTable g_cliTextGerman = {
    "Aufruf: zenfil-cli encrypt [OPTION]... DATEI...\n"
    "        zenfil-cli decrypt [OPTION]... DATEI...\n"
    "\n"
    "Verschlüsselt jede DATEI nach koD_DATEI daneben oder entschlüsselt jede\n"
    "koD_-Datei nach DekoD_koD_..., so wie das Fenster von Zenfil. Eine Datei,\n"
    "die misslingt, wird gemeldet, und die nächste kommt an die Reihe.\n"
    "\n"
    "Der Schlüssel hat 3 bis 20 Zeichen. Er wird am Terminal erfragt, beim\n"
    "Verschlüsseln zweimal; ist die Standardeingabe kein Terminal, ist ihre\n"
    "erste Zeile der Schlüssel. Von der Befehlszeile wird er nie genommen.\n"
    "\n"
    "Vor dem Entschlüsseln werden die ersten Kilobytes jeder Datei im Speicher\n"
    "entschlüsselt und mit dem verglichen, was ihr Name verspricht (ein\n"
    "PNG-Bild, ein PDF, Text oder eine der Arten, für die etwa .ts oder .ogg\n"
    "steht); eine Datei, die nicht so aussähe, wird übersprungen, da der\n"
    "Schlüssel falsch zu sein scheint. Sagt der Name nichts (keine Endung,\n"
    ".bak, .ini) und macht der Schlüssel nichts Bekanntes aus der Datei,\n"
    "werden die Schlüssel versucht, die ein Tippfehler von ihm trennt (ein\n"
    "Zeichen anders, fehlend, zu viel oder vertauscht, groß oder klein, ein\n"
    "Akzent); macht einer davon Text oder eine bekannte Dateiart aus ihr,\n"
    "wird sie ebenfalls übersprungen. Dieser Schlüssel wird nie gezeigt. Da\n"
    "die Verschlüsselung nur Bytewerte vertauscht, wird auch eine Datei\n"
    "übersprungen, deren häufigstes Byte sehr häufig, aber weder das\n"
    "Leerzeichen eines Textes noch die Null einer Binärdatei ist. Das ist ein\n"
    "Hinweis, kein Beweis: In komprimierten Daten unter einem solchen Namen\n"
    "bleibt ein falscher Schlüssel, der kein Tippfehler ist, unbemerkt,\n"
    "ebenso jeder Schlüssel bei Zufallsbytes.\n"
    "\n"
    "  -f, --force       auch bei anscheinend falschem Schlüssel entschlüsseln\n"
    "  -k, --key-file D  den Schlüssel aus der ersten Zeile von D lesen\n"
    "      --lang S      Meldungen in der Sprache S: sk, en oder de\n"
    "  -q, --quiet       keinen Fortschrittsbalken zeigen\n"
    "  -h, --help        diese Hilfe zeigen und beenden\n"
    "  -V, --version     die Version zeigen und beenden\n"
    "\n"
    "Rückgabewert: 0, wenn alle Dateien gelungen sind, 1, wenn mindestens eine\n"
    "fehlgeschlagen ist, 2 bei falschem Aufruf, 129 nach SIGHUP, 130 nach\n"
    "Strg+C, 131 nach Strg+\\ (SIGQUIT) und 143 nach SIGTERM.\n",
    "Mehr sagt 'zenfil-cli --help'.",
    "unbekannte Option: {}",
    "die Option {} braucht einen Wert",
    "unbekannte Sprache: {} (wählen Sie sk, en oder de)",
    "kein Befehl: geben Sie encrypt oder decrypt an",
    "unbekannter Befehl: {} (geben Sie encrypt oder decrypt an)",
    "keine Dateien angegeben",
    "Schlüssel: ",
    "Schlüssel noch einmal: ",
    "Die beiden Schlüssel sind verschieden. Geben Sie zweimal denselben Schlüssel ein.",
    "Es wurde kein brauchbarer Schlüssel eingegeben. Nichts wurde getan.",
    "Geben Sie einen Schlüssel mit höchstens 20 Zeichen ein.",
    "Es wurde kein Schlüssel angegeben. Nichts wurde getan.",
    "Die Schlüsseldatei {} kann nicht gelesen werden. Nichts wurde getan.",
    "Es gibt kein Terminal, um nach dem Schlüssel zu fragen. Geben Sie --key-file an oder senden Sie den Schlüssel an "
    "die Standardeingabe.",
    "Verschlüssele",
    "Entschlüssele",
    "Nicht begonnene Dateien, unberührt: {}.",
    "übersprungen: Der Schlüssel scheint falsch zu sein, laut ihrem Namen ist die Datei vom Typ „{}“, entschlüsselt "
    "sähe sie aber nicht so aus. Nichts wurde geschrieben; --force entschlüsselt sie trotzdem.",
    "übersprungen: Der Schlüssel scheint falsch zu sein, entschlüsselt sähe die Datei wie Zufallsbytes aus. Nichts "
    "wurde geschrieben; --force entschlüsselt sie trotzdem.",
    "Die Schlüsseldatei {} gehört einem anderen Benutzer, der seinen eigenen Schlüssel hineingelegt haben könnte. "
    "Nichts "
    "wurde getan.",
    "Andere Benutzer dürfen die Schlüsseldatei {} lesen oder ändern. Machen Sie sie nur für sich zugänglich (chmod "
    "600) und "
    "geben Sie sie erneut an. Nichts wurde getan.",
    "zenfil-cli, Version {}",
};
