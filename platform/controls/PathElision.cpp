#include "platform/controls/PathElision.h"

namespace {

const QString kEllipsis = QStringLiteral("…");

// text with all but `kept` characters of [from, to) replaced by "…", the
// kept ones split evenly round it; a surrogate pair is never split.
QString ShortenedRange(const QString& text, qsizetype from, qsizetype to, qsizetype kept) {
    qsizetype headEnd = from + kept - kept / 2;
    qsizetype tailStart = to - kept / 2;
    if (headEnd > from && text.at(headEnd - 1).isHighSurrogate()) --headEnd;
    if (tailStart < to && text.at(tailStart).isLowSurrogate()) ++tailStart;
    return text.left(headEnd) + kEllipsis + text.mid(tailStart);
}

// The most characters of [from, to) that can stay; -1 when none can.
qsizetype MostKept(const QString& text, qsizetype from, qsizetype to, const std::function<bool(const QString&)>& fits) {
    qsizetype low = 0;
    qsizetype high = to - from - 1;
    if (!fits(ShortenedRange(text, from, to, 0))) return -1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(ShortenedRange(text, from, to, middle))) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

}  // namespace

QString ElideFolderPart(const QString& path, const std::function<bool(const QString&)>& fits) {
    if (path.isEmpty() || fits(path)) return path;
    const qsizetype nameStart = path.lastIndexOf('/') + 1;
    if (nameStart > 0) {
        const qsizetype kept = MostKept(path, 0, nameStart, fits);
        if (kept >= 0) return ShortenedRange(path, 0, nameStart, kept);
    }
    const qsizetype kept = MostKept(path, 0, path.size(), fits);
    return kept >= 0 ? ShortenedRange(path, 0, path.size(), kept) : kEllipsis;
}
