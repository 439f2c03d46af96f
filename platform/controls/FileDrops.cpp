#include "platform/controls/FileDrops.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "platform/filechooser/ChosenFile.h"
#include "platform/windows/CWnd.h"
#include "platform/windows/Seams.h"

namespace {

std::optional<std::string> SingleLocalFileOf(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    std::string path = QFile::encodeName(urls.front().toLocalFile()).toStdString();
    if (!NamesRegularFile(path)) return std::nullopt;
    return path;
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
    SingleFileDropFilter(QWidget* window, std::function<void(const std::string&)> onDrop)
        : QObject(window), m_window(window), m_onDrop(std::move(onDrop)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
        auto* drop = static_cast<QDropEvent*>(event);
        // A control's own drags (text into the key field) stay its own;
        // file addresses and anything aimed at the dialog itself are ours.
        if (watched != m_window && !drop->mimeData()->hasUrls()) return false;
        const std::optional<std::string> path = TakesDrops() ? SingleLocalFileOf(drop->mimeData()) : std::nullopt;
        const std::optional<Qt::DropAction> action = HarmlessActionOf(*drop);
        if (!path || !action) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(*action);
        drop->accept();
        // The dropping program waits for the answer; the dialog takes the
        // file (and may show a message box) once the drop is over.
        if (type == QEvent::Drop) QTimer::singleShot(0, m_window, [onDrop = m_onDrop, file = *path] { onDrop(file); });
        return true;
    }

private:
    bool TakesDrops() const { return m_window->isEnabled() && !IsBlockedByModalRun(m_window); }

    QWidget* m_window;
    std::function<void(const std::string&)> m_onDrop;
};

}  // namespace

void AcceptSingleFileDrops(CWnd& window, std::function<void(const std::string& path)> onDrop) {
    QWidget* top = window.Widget() != nullptr ? window.Widget()->window() : nullptr;
    if (top == nullptr) return;
    top->setAcceptDrops(true);
    auto* filter = new SingleFileDropFilter(top, std::move(onDrop));
    top->installEventFilter(filter);
    for (QWidget* child : top->findChildren<QWidget*>()) child->installEventFilter(filter);
}
