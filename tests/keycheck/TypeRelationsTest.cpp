#include "keycheck/TypeRelations.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "keycheck/ContentTypes.h"
#include "keycheck/MagicTypes.h"
#include "keycheck/MimeDataFolders.h"

// Our reading of the database stands in for GIO's where there is none; on
// Linux both read the same folders, so they must give the same answers.

namespace {

std::set<std::string> EveryKnownType() {
    std::set<std::string> types;
    GList* const listed = g_content_types_get_registered();
    for (GList* entry = listed; entry != nullptr; entry = entry->next) {
        types.insert(static_cast<const char*>(entry->data));
    }
    g_list_free_full(listed, g_free);
    return types;
}

}  // namespace

TEST(TypeRelations, AnswersAsGioDoesForEveryInstalledType) {
    const std::set<std::string> types = EveryKnownType();
    if (types.size() < 100) GTEST_SKIP() << "no shared-mime-info database is installed";
    // The kinds the check asks about: text, any bytes, every kind with
    // magic; and an alias, a whole media and a type of no database.
    std::set<std::string> kinds = TypesWithMagic();
    kinds.insert({"text/plain", "application/octet-stream", "application/zip", "application/xml", "image/*", "text/*",
                  "application/x-gzip", "application/x-unknown-zenfil"});
    std::set<std::string> asked = types;
    asked.insert({"application/x-gzip", "application/x-unknown-zenfil", "inode/directory", "text/x-unknown-zenfil"});
    std::size_t related = 0;
    for (const std::string& type : asked) {
        for (const std::string& kind : kinds) {
            const bool expected = g_content_type_is_a(type.c_str(), kind.c_str()) != FALSE;
            related += expected ? 1 : 0;
            ASSERT_EQ(IsKindOf(type, kind), expected) << type << " is a " << kind;
        }
    }
    EXPECT_GT(related, types.size());
}

TEST(TypeRelations, LoopsAndAliasesOfADamagedFolder) {
    TypeRelations relations;
    relations.AddFolder("application/x-first application/first\n",
                        "application/a application/b\napplication/b application/a\napplication/first text/plain\n");
    relations.AddFolder("application/x-first image/png\n", "");
    EXPECT_FALSE(relations.IsA("application/a", "application/zip"));
    EXPECT_TRUE(relations.IsA("application/b", "application/a"));
    // The first folder's alias wins; the alias is what it stands for.
    EXPECT_TRUE(relations.IsA("application/x-first", "text/plain"));
    EXPECT_FALSE(relations.IsA("application/x-first", "image/png"));
}

TEST(MimeDataFolders, AreTheFoldersGlibSearches) {
    // A trailing '/' names the same folder.
    const auto trimmed = [](std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    };
    std::vector<std::string> expected = {trimmed(g_get_user_data_dir())};
    for (const gchar* const* folder = g_get_system_data_dirs(); *folder != nullptr; ++folder) {
        if (**folder != '\0') expected.push_back(trimmed(*folder));
    }
    std::vector<std::string> ours;
    for (const std::string& folder : MimeDataFolders()) ours.push_back(trimmed(folder));
    EXPECT_EQ(ours, expected);
}
