#pragma once

// The program's resources as plain data: dialog templates, menus, strings,
// icons and bitmaps. The resource folder fills a ResourceSet; the
// application installs it before any dialog is created.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/WindowStyles.h"

enum class ControlClass {
    Static,
    Button,
    Edit,
    Progress
};

// One control of a dialog template; position and size in dialog units.
struct ControlTemplate {
    int id;  // -1 for a control no code addresses
    ControlClass controlClass;
    std::string text;  // UTF-8
    int x, y, cx, cy;
    DWORD style;  // WS_CHILD | WS_VISIBLE included
    DWORD exStyle = 0;
    int imageId = 0;  // the bitmap of an SS_BITMAP static
};

struct FontTemplate {
    std::string face;  // a Windows face name; mapped to the nearest DejaVu face
    int pointSize;
    int weight = 0;
    bool italic = false;
    int charset = 1;
};

struct DialogTemplate {
    int id;
    int x, y, cx, cy;  // dialog units
    DWORD style;
    DWORD exStyle;
    int menuId;  // 0 for none
    FontTemplate font;
    std::string caption;                    // UTF-8
    std::vector<ControlTemplate> controls;  // in template (and tab) order
};

// A menu item: a command (id != 0, no children), a drop-down (children), or
// a separator (empty text, id 0, no children). "&" marks the access key.
struct MenuItemTemplate {
    std::string text;
    int id = 0;
    std::vector<MenuItemTemplate> children;
};

struct MenuTemplate {
    int id;
    std::vector<MenuItemTemplate> items;  // the menu bar's drop-downs
};

struct StringResource {
    int id;
    std::string text;
};

// One image of an icon: rows of palette indices written as hex digits
// '0'..'f', '.' for a transparent pixel. palette holds 0x00RRGGBB values.
struct IconImage {
    int width, height;
    std::vector<std::uint32_t> palette;  // up to 16 colours
    std::vector<std::string> rows;
};

struct IconResource {
    int id;
    std::vector<IconImage> images;
};

// A 24-bit picture; pixels row by row from the top, 0x00RRGGBB.
struct BitmapResource {
    int id;
    int width, height;
    std::vector<std::uint32_t> pixels;
};

struct ResourceSet {
    std::vector<DialogTemplate> dialogs;
    std::vector<MenuTemplate> menus;
    std::vector<StringResource> strings;
    std::vector<IconResource> icons;
    std::vector<BitmapResource> bitmaps;
};

// Makes the set the one the layer loads from. The set must outlive its use.
void InstallResources(const ResourceSet& resources);

const DialogTemplate* FindDialogTemplate(int id);
const MenuTemplate* FindMenuTemplate(int id);
const StringResource* FindStringResource(int id);
const IconResource* FindIconResource(int id);
const BitmapResource* FindBitmapResource(int id);
