#pragma once

// GIO ends a process whose session bus goes away, as a desktop program
// should when the session ends. A test that brings up a bus of its own and
// ends it asks this of the process's connection to that bus first.
void OutliveTheSessionBus();
