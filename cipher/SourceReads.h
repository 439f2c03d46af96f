#pragma once

#include <cstddef>
#include <string_view>

// How the job reads its source, decided once the source is open: the largest
// run one read may ask for. Almost everywhere a whole block is read at once,
// with the kernel's readahead.
//
// On a user-space (FUSE) file system the kernel splits a large read and its
// readahead into several requests that it sends together, and the daemon's
// threads serve them in any order. A FAT daemon finds a file's bytes by
// following its chain of clusters, and keeps its place only for a request
// that goes on where the last one ended: any other walks the chain again
// from the file's start. On a 256 MiB file on such a stick those walks took
// the daemon about as much processor time as all else it did for the job.
// There the readahead is switched off for this descriptor and each read asks
// for one request's worth: the daemon gets the file in order, one request at
// a time, while the job's writer keeps it busy with the output in between.
//
// Elsewhere the requests in flight together are what makes reading fast (a
// share over the network, a daemon over a block device that reads ahead on
// its own), and there serial reads measured slower: so only FAT daemons get
// them.

// What the kernel sends as one read request to a user-space file system
// unless its daemon asked for more (libfuse's default).
inline constexpr std::size_t UserSpaceReadRun = std::size_t{128} << 10;

// The run in bytes; SIZE_MAX where reads are not limited.
std::size_t PrepareSourceReads(int source);

// Whether a file system of this type, as /proc/self/mountinfo names it
// ("fuse.fusefat", "fuseblk", "ext4"), is a FAT daemon whose reads must come
// in order.
bool ReadsInOrderOn(std::string_view mountType);
