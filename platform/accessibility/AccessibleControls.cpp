/*
 * Gives screen readers a view of the dialog layer. A factory, installed once, hands Qt its own
 * interfaces for static controls, dialog clients and dialog windows, chosen by each object's
 * dynamic type. A field is tied to its label by a LabelLink child object. The label reports the
 * Labelled relation by searching its siblings for links back to it, and the field takes the
 * label's text as its accessible name, kept current by AnnounceStaticTextChanged.
 */
#include "platform/accessibility/AccessibleControls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include "platform/controls/StaticControl.h"
#include "platform/windows/DialogWindow.h"

namespace {

// Hangs off a field and remembers the static control that names it.
class LabelLink : public QObject {
public:
    // The link is a child of the field, so it is destroyed with the field; the QPointer turns null
    // if the label goes first.
    LabelLink(QWidget* field, QWidget* label) : QObject(field), m_label(label) {}
    QWidget* Label() const { return m_label.data(); }

private:
    QPointer<QWidget> m_label;
};

LabelLink* LinkOf(const QWidget* field) {
    // Returns the first LabelLink child; LinkAccessibleLabel deletes the old one before adding a
    // new one.
    for (QObject* child : field->children()) {
        if (auto* link = dynamic_cast<LabelLink*>(child)) return link;
    }
    return nullptr;
}

QList<QWidget*> FieldsLabelledBy(const QWidget* label) {
    QList<QWidget*> fields;
    const QWidget* parent = label->parentWidget();
    if (parent == nullptr) return fields;
    // Only direct children of the label's parent are searched, so a field is found only if it is a
    // sibling of its label.
    for (QWidget* sibling : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const LabelLink* link = LinkOf(sibling);
        if (link != nullptr && link->Label() == label) fields.append(sibling);
    }
    return fields;
}

bool IsPicture(const StaticControl* control) {
    return (control->Style() & SS_TYPEMASK) == SS_BITMAP;
}

QString NameOfStatic(const StaticControl* control) {
    if (!control->accessibleName().isEmpty()) return control->accessibleName();
    // Without SS_NOPREFIX, an ampersand marks the access key and is dropped from the name.
    return AccessibleNameOfText(control->Text(), !(control->Style() & SS_NOPREFIX));
}

class StaticInterface : public QAccessibleWidget {
public:
    explicit StaticInterface(StaticControl* control)
        : QAccessibleWidget(control, IsPicture(control) ? QAccessible::Graphic : QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return NameOfStatic(static_cast<StaticControl*>(widget()));
        return QAccessibleWidget::text(kind);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        // The base relations come back untouched unless the caller asks for Labelled.
        if (!(match & QAccessible::Labelled)) return found;
        for (QWidget* field : FieldsLabelledBy(widget())) {
            if (QAccessibleInterface* labelled = QAccessible::queryAccessibleInterface(field))
                found.append({labelled, QAccessible::Labelled});
        }
        return found;
    }
};

// The padding blanks of a caption place it in the title bar; read aloud,
// they are noise.
class DialogInterface : public QAccessibleWidget {
public:
    explicit DialogInterface(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}

    QString text(QAccessible::Text kind) const override {
        // An accessible name set on the window wins; otherwise the title is simplified, so "
        // Settings   " reads "Settings".
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle().simplified();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State shown = QAccessibleWidget::state();
        // Window and application modality alike report the dialog as modal.
        if (widget()->windowModality() != Qt::NonModal) shown.modal = true;
        return shown;
    }
};

bool IsDecoration(const QWidget* widget) {
    const auto* control = dynamic_cast<const StaticControl*>(widget);
    return control != nullptr && IsPicture(control);
}

// The client area leaves out the pictures: they say nothing a screen reader
// could read.
class ClientInterface : public QAccessibleWidget {
public:
    explicit ClientInterface(QWidget* client) : QAccessibleWidget(client, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(Children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
        // The child list is rebuilt on each call, so indices follow the current children; an index
        // out of range gets null.
        if (index < 0 || index >= children.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        // indexOf gives -1 for an object that is not among the shown children, a picture for
        // example.
        return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> Children() const {
        QList<QWidget*> shown;
        for (QWidget* child : widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Child windows and pictures are both left out, so indices count only the remaining
            // controls.
            if (!child->isWindow() && !IsDecoration(child)) shown.append(child);
        }
        return shown;
    }
};

// The layer's widgets declare no meta-object of their own, so every one of
// them asks as a QWidget: the object itself tells which it is.
QAccessibleInterface* InterfaceOf(const QString&, QObject* object) {
    if (auto* control = dynamic_cast<StaticControl*>(object)) return new StaticInterface(control);
    if (auto* client = dynamic_cast<DialogClient*>(object)) return new ClientInterface(client);
    if (auto* window = dynamic_cast<DialogWindow*>(object)) return new DialogInterface(window);
    // Returning null lets Qt fall back to its own interfaces for every other object.
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
    // The static initialiser runs only on the first call, so repeated calls do not register the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(&InterfaceOf);
        return true;
    }();
    (void)installed;
}

QString AccessibleNameOfText(const QString& text, bool marksAccessKey) {
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // With access keys, '&' is skipped and the next character is kept as it is: "&Save" gives
        // "Save", and "A && B" gives "A & B". A lone '&' at the end stays, since no character
        // follows it.
        if (marksAccessKey && text.at(i) == u'&' && i + 1 < text.size()) ++i;  // "&&" is one '&'
        name.append(text.at(i));
    }
    // simplified() trims the ends and collapses runs of whitespace, line breaks included.
    return name.simplified();
}

void AnnounceStaticTextChanged(QWidget* label) {
    // NameChanged is sent for any label; the fields it names are updated only when it is a
    // StaticControl.
    QAccessibleEvent changed(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    const auto* control = dynamic_cast<const StaticControl*>(label);
    if (control == nullptr) return;
    for (QWidget* field : FieldsLabelledBy(label)) field->setAccessibleName(NameOfStatic(control));
}

void LinkAccessibleLabel(QWidget* field, QWidget* label) {
    // An existing link is deleted first, so a field is labelled by one static at a time.
    delete LinkOf(field);
    new LabelLink(field, label);
    // The name is copied when the link is made; a later change to the label's text reaches the
    // field only through AnnounceStaticTextChanged.
    if (const auto* control = dynamic_cast<const StaticControl*>(label))
        field->setAccessibleName(NameOfStatic(control));
}
