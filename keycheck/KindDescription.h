#pragma once

#include <string>

#include "lang/UiLanguage.h"

// The database's own name of a MIME type ("PNG image", "Obrázok PNG",
// "PNG-Bild") in the interface language, read from its per-type file, so
// that the process's locale need not change; the English name where the
// language has none, the MIME type itself where the database has no name.
std::string KindDescription(const std::string& mimeType, UiLanguage language);

// The description as it stands in a sentence of the language: English puts
// its article before it ("a PNG image", "an SVG image"); Slovak and German
// quote it in their texts instead.
std::string KindPhrase(const std::string& mimeType, UiLanguage language);

// The name of the given language (an xml:lang code, empty for the
// untranslated one) in the text of one per-type file; empty when absent.
std::string CommentInTypeFile(const std::string& typeFile, const std::string& languageCode);
