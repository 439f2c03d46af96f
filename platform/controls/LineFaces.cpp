/*
 * Collects the static controls that are direct children of the client, gathers the fonts of those
 * whose one-line text overflows, and then gives the condensed face to every non-empty line in one
 * of those fonts while taking it from all the others.
 */
#include "platform/controls/LineFaces.h"

#include <QFont>
#include <QList>
#include <QWidget>

#include "platform/controls/StaticControl.h"

void GiveLinesOneFace(QWidget* client) {
    if (client == nullptr) return;
    QList<StaticControl*> lines;
    for (QWidget* child : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* line = dynamic_cast<StaticControl*>(child)) lines << line;
    }
    QList<QFont> condensedFonts;
    for (const StaticControl* line : lines) {
        if (line->NeedsCondensedFace() && !condensedFonts.contains(line->font())) condensedFonts << line->font();
    }
    for (StaticControl* line : lines) {
        // A line still empty is filled later, with a text of its own.
        line->SetCondensedFace(!line->Text().trimmed().isEmpty() && condensedFonts.contains(line->font()));
    }
}
