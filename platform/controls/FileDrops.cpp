#include "platform/controls/FileDrops.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "fileaddress/LocalPath.h"
#include "platform/filechooser/ChosenFile.h"
#include "platform/windows/CWnd.h"
#include "platform/windows/Seams.h"

namespace {

// What a drag carries, as the dialog takes it.
struct DropTarget {
    enum Kind {
        Refused,
        File,
        Unreachable
    } kind = Refused;
    std::string text;  // the file's path, or the address that has none
};

DropTarget TargetOf(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || urls.front().scheme().isEmpty()) return {};
    const QUrl& url = urls.front();
    // A share or a device the file manager mounted has its files under the
    // FUSE bridge of GVfs; GIO knows where.
    const std::optional<std::string> path = url.isLocalFile()
                                                ? QFile::encodeName(url.toLocalFile()).toStdString()
                                                : LocalPathOf(url.toString(QUrl::FullyEncoded).toStdString());
    if (!path) return {DropTarget::Unreachable, url.toDisplayString(QUrl::RemovePassword).toStdString()};
    if (!NamesRegularFile(*path)) return {};
    return {DropTarget::File, *path};
}

// Copy or link, whichever the source offers; a move would let the source
// delete its file once we took it.
std::optional<Qt::DropAction> HarmlessActionOf(const QDropEvent& event) {
    if (event.possibleActions() & Qt::CopyAction) return Qt::CopyAction;
    if (event.possibleActions() & Qt::LinkAction) return Qt::LinkAction;
    return std::nullopt;
}

class SingleFileDropFilter : public QObject {
public:
    SingleFileDropFilter(QWidget* window, std::function<void(const std::string&)> onDrop,
                         std::function<void(const std::string&)> onUnreachable)
        : QObject(window), m_window(window), m_onDrop(std::move(onDrop)), m_onUnreachable(std::move(onUnreachable)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
        auto* drop = static_cast<QDropEvent*>(event);
        // A control's own drags (text into the key field) stay its own;
        // file addresses and anything aimed at the dialog itself are ours.
        if (watched != m_window && !drop->mimeData()->hasUrls()) return false;
        const DropTarget target = TakesDrops() ? CachedTargetOf(drop->mimeData()) : DropTarget{};
        const std::optional<Qt::DropAction> action = HarmlessActionOf(*drop);
        if (target.kind == DropTarget::Refused || !action) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(*action);
        drop->accept();
        // The dropping program waits for the answer; the dialog takes the
        // file (and may show a message box) once the drop is over.
        if (type == QEvent::Drop) {
            const auto& take = target.kind == DropTarget::File ? m_onDrop : m_onUnreachable;
            QTimer::singleShot(0, m_window, [take, text = target.text] { take(text); });
        }
        return true;
    }

private:
    bool TakesDrops() const { return m_window->isEnabled() && !IsBlockedByModalRun(m_window); }

    // A drag sends a move event for every step of the pointer; asking GVfs
    // once per drag is enough.
    DropTarget CachedTargetOf(const QMimeData* data) {
        const QList<QUrl> urls = data != nullptr ? data->urls() : QList<QUrl>{};
        if (urls != m_lastUrls || urls.isEmpty()) {
            m_lastUrls = urls;
            m_lastTarget = TargetOf(data);
        }
        return m_lastTarget;
    }

    QWidget* m_window;
    std::function<void(const std::string&)> m_onDrop;
    std::function<void(const std::string&)> m_onUnreachable;
    QList<QUrl> m_lastUrls;
    DropTarget m_lastTarget;
};

}  // namespace

void AcceptSingleFileDrops(CWnd& window, std::function<void(const std::string& path)> onDrop,
                           std::function<void(const std::string& address)> onUnreachable) {
    QWidget* top = window.Widget() != nullptr ? window.Widget()->window() : nullptr;
    if (top == nullptr) return;
    top->setAcceptDrops(true);
    auto* filter = new SingleFileDropFilter(top, std::move(onDrop), std::move(onUnreachable));
    top->installEventFilter(filter);
    for (QWidget* child : top->findChildren<QWidget*>()) child->installEventFilter(filter);
}
