/*
 * The base map has no entries and no base, so every map chain ends here; Dispatch takes the first
 * matching entry and stores its handler's result.
 */
#include "platform/core/CCmdTarget.h"

const MessageMap& CCmdTarget::GetMessageMap() const {
    static const MessageMap map{nullptr, {}};
    return map;
}

bool CCmdTarget::Dispatch(const Message& message, LRESULT& result) {
    const MessageMapEntry* entry = GetMessageMap().Find(message);
    if (entry == nullptr) return false;
    result = entry->Invoke(*this, message);
    return true;
}
