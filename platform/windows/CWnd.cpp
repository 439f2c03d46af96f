/*
 * Implements the window handle as guarded pointers to a widget and its client widget, so each call
 * first checks that the widget still exists. Child lookups, text, geometry and drawing read those
 * widgets. SendMessage and SendCommand build a Message, and Deliver runs it through the map chain
 * before falling back to DefaultProcessing.
 */
#include "platform/windows/CWnd.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/application/CWinApp.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/EditControls.h"
#include "platform/controls/StaticControl.h"
#include "platform/core/QtBridge.h"
#include "platform/drawing/CDC.h"
#include "platform/drawing/CFont.h"
#include "platform/drawing/GdiObjects.h"
#include "platform/drawing/PaintSurface.h"
#include "platform/menus/CMenu.h"
#include "platform/windows/Seams.h"

// QPointers, so the handle reads as detached once Qt deletes the widget.
struct CWnd::Link {
    QPointer<QWidget> window;
    QPointer<QWidget> client;
};

CWnd::CWnd() : m_link(std::make_unique<Link>()) {}
CWnd::~CWnd() = default;

QWidget* CWnd::Widget() const {
    return m_link->window.data();
}

QWidget* CWnd::ClientWidget() const {
    if (!m_link->window) return nullptr;
    // Without a separate client widget, the window itself is the client area.
    return m_link->client ? m_link->client.data() : m_link->window.data();
}

void CWnd::AttachToWindowOf(const CWnd& other) {
    Attach(other.Widget());
}

void CWnd::Attach(QWidget* window, QWidget* client) {
    m_link->window = window;
    m_link->client = client;
}

namespace {

// Only children that have a layer object count, and when ids repeat, the first in Qt's child order
// wins.
QWidget* FindChildWithId(const QWidget* parent, int id, Qt::FindChildOptions depth) {
    if (parent == nullptr) return nullptr;
    for (QWidget* child : parent->findChildren<QWidget*>(QString(), depth)) {
        if (IdOfWidget(child) == id && WindowOfWidget(child) != nullptr) return child;
    }
    return nullptr;
}

}  // namespace

// Searches only the client area's direct children, whereas GetDescendantWindow searches the whole
// window at any depth and ignores its second argument.
CWnd* CWnd::GetDlgItem(int id) const {
    return WindowOfWidget(FindChildWithId(ClientWidget(), id, Qt::FindDirectChildrenOnly));
}

CWnd* CWnd::GetDescendantWindow(int id, BOOL) const {
    return WindowOfWidget(FindChildWithId(Widget(), id, Qt::FindChildrenRecursively));
}

int CWnd::GetDlgCtrlID() const {
    return IdOfWidget(Widget());
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    QWidget* widget = Widget();
    if (widget == nullptr) return FALSE;
    // Reports whether the widget was disabled before the change, whatever bEnable asks.
    const bool wasDisabled = !widget->isEnabled();
    widget->setEnabled(bEnable != FALSE);
    return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const {
    QWidget* widget = Widget();
    if (widget == nullptr || !widget->isEnabled()) return FALSE;
    // A window that owns a running modal dialog takes no input: Qt's window
    // modality blocks it without greying it, as Windows does.
    return IsBlockedByModalRun(widget) ? FALSE : TRUE;
}

BOOL CWnd::IsWindowVisible() const {
    QWidget* widget = Widget();
    return widget != nullptr && widget->isVisible() ? TRUE : FALSE;
}

BOOL CWnd::IsIconic() const {
    QWidget* widget = Widget();
    return widget != nullptr && widget->isMinimized() ? TRUE : FALSE;
}

// The checks run from most to least specific: a top-level window gets a title, then static,
// button, line edit, multi-line edit and plain text; any other widget ignores the text.
void CWnd::SetWindowText(const char* text) {
    QWidget* widget = Widget();
    const QString value = ToQString(text);
    if (widget == nullptr) return;
    if (widget->isWindow()) {
        widget->setWindowTitle(value);
    } else if (auto* label = dynamic_cast<StaticControl*>(widget)) {
        label->SetText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
        button->update();  // an owner-drawn button shows it at the next colour request
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(value);
    } else if (auto* display = dynamic_cast<MultiLineEditControl*>(widget)) {
        display->SetText(value);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(value);
    }
}

// Uses the same order of checks as SetWindowText, and other kinds give an empty string.
CString CWnd::GetWindowText() const {
    QWidget* widget = Widget();
    if (widget == nullptr) return CString();
    if (widget->isWindow()) return ToCString(widget->windowTitle());
    if (auto* label = dynamic_cast<StaticControl*>(widget)) return ToCString(label->Text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return ToCString(button->text());
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return ToCString(line->text());
    if (auto* display = dynamic_cast<MultiLineEditControl*>(widget)) return ToCString(display->Text());
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) return ToCString(text->toPlainText());
    return CString();
}

void CWnd::GetWindowText(CString& text) const {
    text = GetWindowText();
}

void CWnd::SetFont(CFont* font, BOOL bRedraw) {
    QWidget* widget = Widget();
    if (widget == nullptr || font == nullptr || font->Handle() == nullptr) return;
    widget->setFont(font->Handle()->font);
    if (bRedraw) widget->update();
}

HICON CWnd::SetIcon(HICON icon, BOOL) {
    QWidget* widget = Widget();
    if (widget == nullptr || icon == nullptr) return nullptr;
    // The icon holds both sizes; the desktop picks the one it shows where.
    widget->setWindowIcon(icon->Icon());
    // The previous icon is never reported.
    return nullptr;
}

void CWnd::GetWindowRect(CRect* rect) const {
    QWidget* widget = Widget();
    if (widget == nullptr || rect == nullptr) return;
    // A top-level window's rectangle includes its frame; a child's rectangle is its own area at
    // its screen position.
    if (widget->isWindow()) {
        *rect = ToCRect(widget->frameGeometry());
    } else {
        *rect = ToCRect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    }
}

namespace {

// A painting surface can place its client area away from the widget's corner, while other widgets
// start at (0, 0).
QPoint ClientOriginOnScreen(QWidget* client) {
    const auto* surface = dynamic_cast<const PaintSurface*>(client);
    return client->mapToGlobal(surface != nullptr ? surface->ClientOrigin() : QPoint(0, 0));
}

}  // namespace

void CWnd::GetClientRect(CRect* rect) const {
    QWidget* client = ClientWidget();
    if (client == nullptr || rect == nullptr) return;
    auto* surface = dynamic_cast<PaintSurface*>(client);
    // A surface reports its image's size rather than the widget's.
    const QSize size = surface != nullptr ? surface->SurfaceImage().size() : client->size();
    *rect = CRect{0, 0, size.width(), size.height()};
}

// Subtracts the client origin: with the origin at (100, 50), the screen rectangle (110, 60, 200,
// 90) becomes (10, 10, 100, 40).
void CWnd::ScreenToClient(CRect* rect) const {
    QWidget* client = ClientWidget();
    if (client == nullptr || rect == nullptr) return;
    const QPoint origin = ClientOriginOnScreen(client);
    *rect = CRect{rect->left - origin.x(), rect->top - origin.y(), rect->right - origin.x(), rect->bottom - origin.y()};
}

// The caller owns the returned context and must pass it to ReleaseDC. Only a surface client gets a
// painter.
CDC* CWnd::GetDC() {
    QWidget* client = ClientWidget();
    if (client == nullptr) return nullptr;
    auto* dc = new CDC();
    if (auto* surface = dynamic_cast<PaintSurface*>(client)) dc->Begin(&surface->SurfaceImage());
    return dc;
}

// Whether a painter existed is read before the context is deleted, and the surface is told of a
// change only in that case.
int CWnd::ReleaseDC(CDC* dc) {
    if (dc == nullptr) return 0;
    const bool drew = dc->Painter() != nullptr;
    delete dc;
    if (auto* surface = dynamic_cast<PaintSurface*>(ClientWidget()); surface != nullptr && drew) {
        surface->SurfaceChanged();
    }
    return 1;
}

// A plain window has no menus, and CDialog overrides all three of these.
CMenu* CWnd::GetSystemMenu(BOOL) {
    return nullptr;
}
CMenu* CWnd::GetMenu() const {
    return nullptr;
}
BOOL CWnd::SetMenu(CMenu*) {
    return FALSE;
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    return ShowMessageBox(this, CString(text), CString(caption != nullptr ? caption : AfxGetAppName()), type);
}

// Map entries get the first try; DefaultProcessing runs only when no entry took the message, and
// its value becomes the result.
LRESULT CWnd::Deliver(const Message& message) {
    LRESULT result = 0;
    if (Dispatch(message, result)) return result;
    return DefaultProcessing(message);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    Message sent;
    sent.message = message;
    sent.wParam = wParam;
    sent.lParam = lParam;
    // For this message, wParam carries a context handle, which becomes the Message's dc so that
    // default processing can paint with it.
    if (message == WM_ICONERASEBKGND) sent.dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    return Deliver(sent);
}

void CWnd::SendCommand(int id) {
    // The id is cut to its low 16 bits with a notification code of 0, so id 0x12345 is sent as
    // 0x2345.
    SendMessage(WM_COMMAND, static_cast<WPARAM>(id) & 0xFFFF, 0);
}

LRESULT CWnd::DefaultProcessing(const Message&) {
    return 0;
}

// Runs DoDataExchange once in the given direction, and returns FALSE when any step marked the
// exchange as failed.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange exchange(this, bSaveAndValidate);
    DoDataExchange(&exchange);
    return exchange.HasFailed() ? FALSE : TRUE;
}

// With no override, nothing is exchanged and UpdateData succeeds.
void CWnd::DoDataExchange(CDataExchange*) {}
