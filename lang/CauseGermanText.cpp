#include "lang/CauseTextTable.h"

// Plain modern German, as the later texts of the main table.
const CauseTextTable g_causeTextGerman = {
    "Der Datenträger ist schreibgeschützt.",
    "Sie haben keine Berechtigung, in diesen Ordner zu schreiben.",
    "Dort ist kein Speicherplatz mehr frei, oder Ihr Kontingent ist ausgeschöpft.",
    "Der Datenträger oder die Netzwerkfreigabe ist nicht mehr erreichbar.",
    "Der Name ist für dieses Dateisystem zu lang.",
    "Die Datei ist für dieses Dateisystem zu groß.",
    "Das System meldet: {}.",
    "Die Datei passt dort nicht hin: {} benötigt, {} frei. Es wurde nichts geschrieben.",
    "Die Datei ist für dieses Dateisystem zu groß; es nimmt Dateien von höchstens {} auf. Es wurde nichts "
    "geschrieben.",
    "Der Name der neuen Datei wäre für dieses Dateisystem zu lang (höchstens {} Byte). Es wurde nichts geschrieben.",
    "Dieses Dateisystem kann die neue Datei nicht so gut schützen wie das Original: Dort könnten mehr Personen sie "
    "lesen. Es wurde nichts geschrieben.",
    "Dort hat ein anderer Benutzer bereits eine Datei mit dem Namen der neuen Datei, und in diesem Ordner darf nur er "
    "sie ersetzen. Wählen Sie einen anderen Ordner, oder bitten Sie ihn, seine Datei umzubenennen oder zu entfernen. "
    "Es wurde nichts geschrieben.",
    "Eine unfertige temporäre Datei konnte nicht entfernt werden: {}. Löschen Sie sie, sobald der Datenträger wieder "
    "erreichbar ist.",
    "Es wurde nichts geändert.",
    ",",
    "Ein anderes Programm hat die Datei geöffnet: Schließen Sie sie dort und versuchen Sie es erneut.",
    "Es sind zu viele Dateien gleichzeitig geöffnet (die Grenze für offene Dateien, ulimit -n, ist erreicht). "
    "Schließen Sie andere Programme oder erhöhen Sie die Grenze und versuchen Sie es erneut. Es wurde nichts geändert.",
    "Der Name der neuen Datei wäre für dieses Dateisystem zu lang (höchstens {} Zeichen). Wählen Sie einen kürzeren "
    "Namen für die Datei. Es wurde nichts geschrieben.",
    "Die Datei ist größer, als dieses Programm schreiben darf: Seine Dateigrößengrenze (ulimit -f) beträgt {}. "
    "Erhöhen Sie die Grenze und versuchen Sie es erneut. Es wurde nichts geschrieben.",
    "Das Dateisystem hat noch nicht geantwortet: Das Programm endet, sobald es antwortet.",
    "Eine unfertige temporäre Datei kann zurückbleiben: {}. Löschen Sie sie, sobald der Datenträger wieder antwortet.",
};
