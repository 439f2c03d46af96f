/*
 * Keeps the process running when its session-bus connection closes, by turning off GIO's
 * exit-on-close on the shared connection.
 */
#include "SessionBus.h"

#include <gio/gio.h>

void OutliveTheSessionBus() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) return;
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    g_object_unref(bus);
}
