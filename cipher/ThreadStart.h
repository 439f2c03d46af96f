#pragma once

#include <system_error>
#include <utility>

// Starts thread on body. The standard library reports a thread it could not
// start (the user's process limit reached) only by throwing; here that is
// false, and thread stays without one, so that the caller can do the work
// itself or go on without it.
template <typename Thread, typename Body>
bool TryStartThread(Thread& thread, Body&& body) {
    try {
        thread = Thread(std::forward<Body>(body));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}
