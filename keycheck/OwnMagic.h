#pragma once

// Magic the shared-mime-info database lacks, of kinds people keep: a
// password safe, Python 3's compiled files, OpenPGP's binary packets (the
// database knows .gpg files only by their armoured text), PEM's armour
// around any key. Each pattern belongs to the types it tells of; some also
// name the files the database has no glob for.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The types our own globs give a name the database does not know (a .kdbx);
// empty for any other name.
std::vector<std::string> OwnTypesOfName(std::string_view name);

// Whether one of our own patterns for one of the types shows in the head.
bool HasOwnMagicOf(const std::vector<std::string>& types, std::span<const std::uint8_t> head);

// Whether one of our patterns of at least 30 bits shows: with no type
// promised, a weaker one is met by chance by a wrong key too often.
bool HasStrongOwnMagic(std::span<const std::uint8_t> head);

// Whether a type is ours alone: the database knows no magic for it, we do.
bool IsOwnMagicType(const std::string& type);
