#pragma once

// A path too long for its display keeps its end, the file name, and loses
// characters from the middle of its folder part, where "…" stands for them.

#include <QString>
#include <functional>

// The path itself when it fits; else the longest shortened form that fits;
// a name too long even after "…/" is shortened in its own middle as well.
QString ElideFolderPart(const QString& path, const std::function<bool(const QString&)>& fits);
