/*
 * Keeps a pointer to one installed ResourceSet and looks resources up by id in its lists, each by
 * a linear search that returns the first entry with that id.
 */
#include "platform/core/Resources.h"

#include <algorithm>

namespace {

const ResourceSet* g_installed = nullptr;

template <typename Resource>
const Resource* FindById(const std::vector<Resource>& list, int id) {
    auto found = std::find_if(list.begin(), list.end(), [id](const Resource& r) { return r.id == id; });
    return found != list.end() ? &*found : nullptr;
}

}  // namespace

void InstallResources(const ResourceSet& resources) {
    g_installed = &resources;
}

const DialogTemplate* FindDialogTemplate(int id) {
    // Before InstallResources every lookup returns null. A found pointer points into the set's
    // vector, so it is valid only while the set lives unchanged.
    return g_installed ? FindById(g_installed->dialogs, id) : nullptr;
}
const MenuTemplate* FindMenuTemplate(int id) {
    return g_installed ? FindById(g_installed->menus, id) : nullptr;
}
const StringResource* FindStringResource(int id) {
    return g_installed ? FindById(g_installed->strings, id) : nullptr;
}
const IconResource* FindIconResource(int id) {
    return g_installed ? FindById(g_installed->icons, id) : nullptr;
}
const BitmapResource* FindBitmapResource(int id) {
    return g_installed ? FindById(g_installed->bitmaps, id) : nullptr;
}
