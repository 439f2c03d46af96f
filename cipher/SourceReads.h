#pragma once

#include <cstddef>

// How the job reads its source, decided once the source is open: the largest
// run one read may ask for. Anywhere but on a user-space file system a
// whole block is read at once, with the kernel's readahead.
//
// On a user-space (FUSE) file system the kernel splits a large read and its
// readahead into several requests that it sends together, and the daemon's
// threads serve them in any order. A daemon that finds a file's bytes by
// following a chain of clusters (FAT through fusefat) keeps its place only
// for a request that goes on where the last one ended: any other walks the
// chain again from the file's start. On a 128 MiB file on such a stick those
// walks cost the daemon more than the rest of the job together. So there the
// readahead is switched off for this descriptor and each read asks for one
// request's worth: the daemon gets the file in order, one request at a
// time, while the job's writer keeps it busy with the output in between.

// What the kernel sends as one read request to a user-space file system
// unless its daemon asked for more (libfuse's default, and the least any
// daemon gets).
inline constexpr std::size_t UserSpaceReadRun = std::size_t{128} << 10;

// The run in bytes; SIZE_MAX where reads are not limited.
std::size_t PrepareSourceReads(int source);
