#include "platform/controls/VisibleText.h"

#include <QByteArray>
#include <QString>

#include "platform/controls/VisibleCharacters.h"

std::string VisibleInMessage(std::string_view utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return WithVisibleControls(text).toStdString();
}
