/*
 * Creates the widgets of a dialog's controls from their templates and converts dialog units to
 * pixels. CreateControl turns the template rectangle into pixels with DialogUnits and picks a
 * maker by control class. It then applies the font, the geometry, and the enabled and visible
 * state from the style bits. Last, it wraps the widget in a window object chosen by class and tags
 * the widget with it and the template id. The caller gets the font and units from FontOfTemplate
 * and BaseUnitsOf and passes them in.
 */
#include "platform/windows/DialogBuilder.h"

#include <QFontMetrics>
#include <QProgressBar>

#include "platform/controls/ButtonControls.h"
#include "platform/controls/CButton.h"
#include "platform/controls/CProgressCtrl.h"
#include "platform/controls/CStatic.h"
#include "platform/controls/EditControls.h"
#include "platform/controls/StaticControl.h"
#include "platform/core/QtBridge.h"

namespace {

// The product is formed in 64 bits so that large coordinates cannot overflow int. Examples:
// MulDiv(5, 7, 4) gives 35, then (35 + 2) / 4 = 9 for 8.75; MulDiv(-5, 7, 4) gives (-35 - 2) / 4 =
// -9, since C++ division truncates toward zero.
int MulDiv(int value, int multiplier, int divisor) {
    const long long product = static_cast<long long>(value) * multiplier;
    // Rounded half away from zero, as the templates were laid out.
    return static_cast<int>(product >= 0 ? (product + divisor / 2) / divisor : (product - divisor / 2) / divisor);
}

QImage PictureOf(int bitmapId) {
    const BitmapResource* bitmap = FindBitmapResource(bitmapId);
    // A missing bitmap, or one with fewer pixels than width * height, yields a null image, and the
    // caller then keeps the template's size.
    if (bitmap == nullptr || bitmap->pixels.size() < static_cast<std::size_t>(bitmap->width * bitmap->height))
        return QImage();
    QImage picture(bitmap->width, bitmap->height, QImage::Format_RGB32);
    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            // Pixels are read row by row as 0xRRGGBB, and the OR sets the alpha byte so every
            // pixel is opaque.
            picture.setPixel(x, y, 0xFF000000u | bitmap->pixels[static_cast<std::size_t>(y * bitmap->width + x)]);
        }
    }
    return picture;
}

QWidget* CreateStatic(const ControlTemplate& t, QWidget* client, QRect& geometry) {
    auto* label = new StaticControl(t.style, t.exStyle, client);
    if ((t.style & SS_TYPEMASK) == SS_BITMAP) {
        const QImage picture = PictureOf(t.imageId);
        label->SetPicture(picture);
        // The geometry is passed by reference, so a bitmap static keeps its position from the
        // template but takes the picture's width and height.
        if (!picture.isNull()) geometry.setSize(picture.size());  // the control takes the picture's size
    } else {
        label->SetText(QString::fromStdString(t.text));
    }
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QWidget* CreateButton(const ControlTemplate& t, QWidget* client, std::function<void(int)> onCommand) {
    QAbstractButton* button = (t.style & BS_TYPEMASK) == BS_OWNERDRAW
                                  ? static_cast<QAbstractButton*>(new OwnerDrawButton(t.exStyle, client))
                                  : new PushButtonControl(client);
    button->setText(QString::fromStdString(t.text));
    // Only a control with the tab-stop bit can be reached by Tab; any other control takes the
    // focus only when clicked.
    button->setFocusPolicy((t.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    const int id = t.id;
    // The id is captured by value, and the button is the connection's context, so the connection
    // goes away with the button.
    QObject::connect(button, &QAbstractButton::clicked, button, [onCommand, id] { onCommand(id); });
    return button;
}

QWidget* CreateEdit(const ControlTemplate& t, QWidget* client) {
    QWidget* field = nullptr;
    // The multi-line bit chooses between the two edit classes, and each is filled with the
    // template text through its own setter.
    if (t.style & ES_MULTILINE) {
        auto* text = new MultiLineEditControl(t.style, t.exStyle, client);
        text->SetText(QString::fromStdString(t.text));
        field = text;
    } else {
        auto* line = new LineEditControl(t.style, t.exStyle, client);
        line->setText(QString::fromStdString(t.text));
        field = line;
    }
    field->setFocusPolicy((t.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    return field;
}

QWidget* CreateProgress(QWidget* client) {
    auto* bar = new QProgressBar(client);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}

// An edit has no special wrapper class and falls through to a plain CWnd, and so does any class
// value the switch does not list.
std::unique_ptr<CWnd> WrapperFor(ControlClass kind) {
    switch (kind) {
    case ControlClass::Static:
        return std::make_unique<CStatic>();
    case ControlClass::Button:
        return std::make_unique<CButton>();
    case ControlClass::Progress:
        return std::make_unique<CProgressCtrl>();
    case ControlClass::Edit:
        break;
    }
    return std::make_unique<CWnd>();
}

}  // namespace

// Both corners are converted and then subtracted, so controls that touch in dialog units also
// touch in pixels. With baseX 6, x 5 and cx 7, left is (30 + 2) / 4 = 8 and right is (72 + 2) / 4
// = 18, so the width is 10.
QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
    const int left = MulDiv(x, baseX, 4);
    const int top = MulDiv(y, baseY, 8);
    return QRect(left, top, MulDiv(x + cx, baseX, 4) - left, MulDiv(y + cy, baseY, 8) - top);
}

QFont FontOfTemplate(const FontTemplate& t) {
    QFont font(MapFaceName(t.face));
    // A point size of zero or less falls back to 8.
    font.setPixelSize(PointsToPixels(t.pointSize > 0 ? t.pointSize : 8));
    // A positive weight is clamped to Qt's 100..900 scale, and zero leaves the font's default
    // weight.
    if (t.weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(t.weight, 100, 900)));
    font.setItalic(t.italic);
    return font;
}

DialogUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int sampleWidth = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The 52-letter sample width divided by 26 is twice the average width, and the +1 and /2 round
    // it to the nearest pixel: a width of 312 gives 12, then 13 / 2 = 6.
    return DialogUnits{(sampleWidth / 26 + 1) / 2, metrics.height()};
}

std::unique_ptr<CWnd> CreateControl(const ControlTemplate& t, QWidget* client, const DialogUnits& units,
                                    const QFont& font, std::function<void(int)> onCommand) {
    QRect geometry = units.ToPixels(t.x, t.y, t.cx, t.cy);
    QWidget* widget = nullptr;
    switch (t.controlClass) {
    case ControlClass::Static:
        widget = CreateStatic(t, client, geometry);
        break;
    case ControlClass::Button:
        widget = CreateButton(t, client, std::move(onCommand));
        break;
    case ControlClass::Edit:
        widget = CreateEdit(t, client);
        break;
    case ControlClass::Progress:
        widget = CreateProgress(client);
        break;
    }
    widget->setFont(font);
    widget->setGeometry(geometry);
    widget->setEnabled(!(t.style & WS_DISABLED));
    // A control without the visible bit is created hidden.
    if (!(t.style & WS_VISIBLE)) widget->hide();
    std::unique_ptr<CWnd> wrapper = WrapperFor(t.controlClass);
    wrapper->Attach(widget);
    TagWidget(widget, wrapper.get(), t.id);
    // The caller owns the wrapper, while the widget belongs to the client area as its parent.
    return wrapper;
}
