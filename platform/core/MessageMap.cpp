/*
 * Finds a handler by searching a map's entries, then its base's, and so on, taking the first entry
 * that matches. Derived maps therefore override their bases.
 */
#include "platform/core/MessageMap.h"

bool MessageMapEntry::Matches(const Message& message) const {
    if (message.message != m_message) return false;
    // Only the low word of wParam, the command id, is compared; the high word carries the
    // notification code.
    return m_message != WM_COMMAND || static_cast<int>(message.wParam & 0xFFFF) == (m_commandId & 0xFFFF);
}

const MessageMapEntry* MessageMap::Find(const Message& message) const {
    for (const MessageMap* map = this; map != nullptr; map = map->m_base) {
        for (const MessageMapEntry& entry : map->m_entries) {
            if (entry.Matches(message)) return &entry;
        }
    }
    return nullptr;
}
