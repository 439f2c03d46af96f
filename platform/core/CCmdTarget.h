#pragma once

// Anything with a message map: windows and the application.

#include "platform/core/MessageMap.h"

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs the handler the map chain has for the message; false when none.
    bool Dispatch(const Message& message, LRESULT& result);

protected:
    virtual const MessageMap& GetMessageMap() const;
};
