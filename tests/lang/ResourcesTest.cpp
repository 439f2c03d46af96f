/*
 * Checks the built-in resource set as one whole. Controls must lie inside their dialogs, and every
 * menu and bitmap a dialog names must exist. Each language must own a menu, help dialog and text
 * table that agree with each other. The menus must share one layout, and all texts must convert to
 * Windows-1250. The icon images must be well formed, and the drawn About picture must match an
 * approved digest. Small lookup helpers scan the set linearly and return null when an id is
 * absent, so tests assert before dereferencing.
 */
#include "res/ZenfilResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "codepage/Windows1250.h"
#include "lang/UiLanguage.h"
#include "res/AboutPicture.h"
#include "res/ResourceIds.h"

namespace {

const ResourceSet& Resources() {
    return ZenfilResources();
}

const DialogTemplate* Dialog(int id) {
    for (const auto& dialog : Resources().dialogs) {
        if (dialog.id == id) return &dialog;
    }
    return nullptr;
}

const MenuTemplate* Menu(int id) {
    for (const auto& menu : Resources().menus) {
        if (menu.id == id) return &menu;
    }
    return nullptr;
}

const ControlTemplate* Control(const DialogTemplate& dialog, int id) {
    for (const auto& control : dialog.controls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

// Drops each "&" and keeps the character after it. So "a&&b" becomes "a&b", and a lone "&" at the
// very end stays.
std::string WithoutAccessMark(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

TEST(Resources, EveryControlLiesInsideItsDialogAndIsAddressedOnce) {
    // The count is fixed, so a dialog added or lost fails here before the per-dialog checks.
    ASSERT_EQ(Resources().dialogs.size(), 5u);
    for (const auto& dialog : Resources().dialogs) {
        std::set<int> ids;
        for (const auto& c : dialog.controls) {
            const std::string where =
                "dialog " + std::to_string(dialog.id) + " control " + std::to_string(c.id) + " \"" + c.text + '"';
            // The control's rectangle must lie within the dialog's own width and height, in the
            // same units.
            EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.cx <= dialog.cx && c.y + c.cy <= dialog.cy) << where;
            EXPECT_EQ(c.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << where;
            // Controls with id -1 may repeat. Every other id must be unique within its dialog, or
            // a lookup by id would find the wrong control.
            if (c.id != -1) {
                EXPECT_TRUE(ids.insert(c.id).second) << "duplicate id, " << where;
            }
        }
    }
}

TEST(Resources, EveryResourceADialogNamesExists) {
    for (const auto& dialog : Resources().dialogs) {
        if (dialog.menuId != 0) {
            EXPECT_NE(Menu(dialog.menuId), nullptr) << dialog.id;
        }
        for (const auto& c : dialog.controls) {
            // Only static controls with the bitmap style carry an image id to check.
            if ((c.style & SS_TYPEMASK) != SS_BITMAP || c.controlClass != ControlClass::Static) continue;
            const auto& bitmaps = Resources().bitmaps;
            EXPECT_TRUE(std::any_of(bitmaps.begin(), bitmaps.end(), [&](const auto& b) { return b.id == c.imageId; }))
                << "dialog " << dialog.id << " names bitmap " << c.imageId;
        }
    }
    // Exactly one string resource is expected, and it must not be empty.
    ASSERT_EQ(Resources().strings.size(), 1u);
    EXPECT_FALSE(Resources().strings.front().text.empty());
}

// The window opens with the template's captions and menu, and must look
// the same as after Slovak has been applied to it.
TEST(Resources, MainDialogStartsInSlovak) {
    const DialogTemplate* main = Dialog(IDD_MAIN);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->menuId, MenuIdOf(UILANG_SLOVAK));
    const TextTable& slovak = *BuiltInTextTable(UILANG_SLOVAK);
    // The order matters: captioned[i] must show slot i of the text table, so the first seven slots
    // are these captions in this order.
    const int captioned[] = {IDC_CHOICE, IDC_ENCRYPT, IDC_DECRYPT, IDC_OPEN, IDC_START, IDC_KEY_LABEL, IDC_END};
    for (int slot = 0; slot < 7; ++slot) {
        const ControlTemplate* control = Control(*main, captioned[slot]);
        ASSERT_NE(control, nullptr) << captioned[slot];
        // The comparison includes the "&" access marks, so the template and the table must mark
        // the same key.
        EXPECT_EQ(control->text, slovak[slot]) << "control " << captioned[slot];
    }
}

// Each language's table, menu and help dialog belong together: the help
// menu opens a dialog titled as the menu is, and the About command reads
// as the About box's caption.
TEST(Resources, EachLanguageOwnsAMatchingMenuHelpAndTable) {
    std::set<int> menus, helps;
    for (UiLanguage language : {UILANG_SLOVAK, UILANG_ENGLISH, UILANG_GERMAN}) {
        const MenuTemplate* menu = Menu(MenuIdOf(language));
        const DialogTemplate* help = Dialog(HelpDialogIdOf(language));
        const TextTable* table = BuiltInTextTable(language);
        ASSERT_TRUE(menu && help && table) << language;
        menus.insert(menu->id);
        helps.insert(help->id);
        ASSERT_EQ(menu->items.size(), 2u);
        // The second top-level item opens the help. Without its access mark, its text must equal
        // the help dialog's caption.
        EXPECT_EQ(WithoutAccessMark(menu->items[1].text), help->caption) << language;
        // The second command under the help menu is the About command. at() throws if it is
        // missing, which gtest reports as a failure.
        std::string about = WithoutAccessMark(menu->items[1].children.at(1).text);
        std::string caption = (*table)[TXT_ABOUT_CAPTION];
        // Both texts are lowercased, so only their case may differ.
        std::transform(about.begin(), about.end(), about.begin(), ::tolower);
        std::transform(caption.begin(), caption.end(), caption.begin(), ::tolower);
        EXPECT_EQ(about, caption) << language;
    }
    // Three distinct ids each show that no two languages share a menu or a help dialog.
    EXPECT_EQ(menus.size(), 3u);
    EXPECT_EQ(helps.size(), 3u);
}

// A user who cannot read the current language must still find his own.
TEST(Resources, MenusDifferOnlyInTheirTexts) {
    ASSERT_EQ(Resources().menus.size(), 3u);
    const MenuTemplate& first = Resources().menus.front();
    for (const auto& menu : Resources().menus) {
        // Every menu must match the first one in shape: the same number of drop-downs, the same
        // items with the same nonzero ids, and no nested submenus.
        ASSERT_EQ(menu.items.size(), first.items.size()) << menu.id;
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            const auto& items = menu.items[i].children;
            const auto& firstItems = first.items[i].children;
            ASSERT_EQ(items.size(), firstItems.size()) << menu.id;
            for (std::size_t j = 0; j < items.size(); ++j) {
                EXPECT_EQ(items[j].id, firstItems[j].id) << menu.id;
                EXPECT_NE(items[j].id, 0) << menu.id;
                EXPECT_TRUE(items[j].children.empty()) << menu.id;
                // Only the first drop-down must read the same in every language; the others may be
                // translated.
                if (i == 0) {
                    EXPECT_EQ(items[j].text, firstItems[j].text) << menu.id;
                }
            }
        }
    }
}

TEST(Resources, EveryTextFitsTheCodePage) {
    const auto check = [](const std::string& text, int where) {
        // Utf8ToWindows1250 yields a false value when a character has no place in that code page.
        EXPECT_TRUE(Utf8ToWindows1250(text)) << "resource " << where << ": " << text;
    };
    for (const auto& dialog : Resources().dialogs) {
        check(dialog.caption, dialog.id);
        for (const auto& c : dialog.controls) check(c.text, dialog.id);
    }
    for (const auto& menu : Resources().menus) {
        for (const auto& drop : menu.items) {
            check(drop.text, menu.id);
            for (const auto& item : drop.children) check(item.text, menu.id);
        }
    }
    for (const auto& s : Resources().strings) check(s.text, s.id);
}

TEST(Resources, GermanHelpKeepsTheProgramsOwnLetters) {
    const DialogTemplate* german = Dialog(HelpDialogIdOf(UILANG_GERMAN));
    ASSERT_NE(german, nullptr);
    for (const auto& c : german->controls) {
        // The German help must spell these letters as the German text table does, and that table
        // is checked for the same letters.
        EXPECT_EQ(c.text.find("ü"), std::string::npos) << c.text;
        EXPECT_EQ(c.text.find("ö"), std::string::npos) << c.text;
    }
}

TEST(Resources, IconImagesAreWellFormed) {
    ASSERT_EQ(Resources().icons.size(), 1u);
    const IconResource& icon = Resources().icons.front();
    EXPECT_EQ(icon.id, IDI_APP);
    std::set<int> sizes;
    for (const auto& image : icon.images) {
        sizes.insert(image.width);
        EXPECT_EQ(image.width, image.height);
        // At most 16 colours, so that every pixel can be one hex digit.
        ASSERT_LE(image.palette.size(), 16u);
        ASSERT_EQ(image.rows.size(), static_cast<std::size_t>(image.height)) << image.width;
        for (std::size_t y = 0; y < image.rows.size(); ++y) {
            const std::string& row = image.rows[y];
            ASSERT_EQ(row.size(), static_cast<std::size_t>(image.width)) << image.width << " row " << y;
            for (char pixel : row) {
                // "." is not a palette index and is skipped. Any other character must be a hex
                // digit below the palette size; a non-digit gives npos and fails.
                if (pixel == '.') continue;
                const auto index = std::string_view("0123456789abcdef").find(pixel);
                EXPECT_LT(index, image.palette.size()) << image.width << " row " << y << " pixel '" << pixel << "'";
            }
        }
        // Colours use only the low 24 bits; the top byte must stay zero.
        for (auto colour : image.palette) EXPECT_EQ(colour >> 24, 0u);
    }
    // The set proves that both a 16 and a 32 pixel image exist and that no other size does.
    EXPECT_EQ(sizes, (std::set<int>{16, 32}));
}

// FNV-1a over the size and the pixels: no cryptographic strength is asked,
// only that any changed pixel changes the figure.
std::uint64_t PictureDigest(const BitmapResource& picture) {
    // These are the 64-bit FNV offset basis and FNV prime.
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto take = [&hash](std::uint32_t word) {
        // Each word is fed in low byte first, so the digest does not depend on the byte order of
        // the machine.
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (word >> shift) & 0xFFu;
            hash *= 0x100000001b3u;
        }
    };
    // Width and height go in before the pixels, so the same pixels laid out in another shape give
    // another digest.
    take(static_cast<std::uint32_t>(picture.width));
    take(static_cast<std::uint32_t>(picture.height));
    for (const auto pixel : picture.pixels) take(pixel);
    return hash;
}

// The picture is drawn by code as the program starts, with floating point
// and the C library's exp and hypot, not stored. The digest is that of the
// picture as it was looked at and approved in the About box; the release
// and the sanitizer builds must both draw it. A deliberate change of the
// drawing gets a new digest here, after a look at the new picture.
constexpr std::uint64_t kApprovedAboutPicture = 0xec79eaa2c7de596e;

TEST(Resources, AboutPictureIsTheSameOnEveryBuild) {
    const BitmapResource picture = MakeAboutPicture();
    EXPECT_EQ(picture.id, IDB_ABOUT_PICTURE);
    // The pixel list must hold exactly width times height entries.
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width * picture.height));
    // On a mismatch the actual digest is printed in hex, ready to be copied here once the new
    // picture has been approved.
    EXPECT_EQ(PictureDigest(picture), kApprovedAboutPicture) << std::hex << "0x" << PictureDigest(picture);
    int yellow = 0, dark = 0;
    for (auto p : picture.pixels) {
        ASSERT_EQ(p >> 24, 0u);
        const unsigned r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        // The digest alone only says the picture changed. These colour bands check that a yellow
        // key and a dark ground are drawn at all.
        yellow += r > 200 && g > 180 && b < 120;
        dark += r < 40 && g < 40 && b < 60;
    }
    EXPECT_GT(yellow, 0) << "the key is missing";
    EXPECT_GT(dark, 0) << "the ground is missing";
}

}  // namespace
