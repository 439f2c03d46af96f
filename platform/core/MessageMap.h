#pragma once

// A class's table of the messages and commands it handles. Each entry binds
// a window message, or a command id, to a member handler; a lookup walks the
// class's own table first and then its base class's.
//
//     static const MessageMap map{CDialog::GetMessageMap(), {
//         OnMessage(WM_PAINT, &CMyDlg::OnPaint),
//         OnClicked(IDC_GO, &CMyDlg::OnGo),
//     }};

#include <functional>
#include <vector>

#include "platform/core/WinTypes.h"

class CCmdTarget;
class CDC;
class CWnd;

// What a message carries, unpacked for the handlers' signatures.
struct Message {
    UINT message = 0;
    WPARAM wParam = 0;  // the command id, the system command, the colour kind
    LPARAM lParam = 0;
    CDC* dc = nullptr;       // colour requests
    CWnd* window = nullptr;  // colour and context-menu requests
    CPoint point{};          // context-menu requests, screen coordinates
};

class MessageMapEntry {
public:
    using Invoker = std::function<LRESULT(CCmdTarget&, const Message&)>;
    MessageMapEntry(UINT message, int commandId, Invoker invoke)
        : m_message(message), m_commandId(commandId), m_invoke(std::move(invoke)) {}

    bool Matches(const Message& message) const;
    LRESULT Invoke(CCmdTarget& target, const Message& message) const { return m_invoke(target, message); }

private:
    UINT m_message;
    int m_commandId;  // for WM_COMMAND only
    Invoker m_invoke;
};

class MessageMap {
public:
    MessageMap(const MessageMap& base, std::vector<MessageMapEntry> entries)
        : m_base(&base), m_entries(std::move(entries)) {}
    // The root of every chain.
    MessageMap(std::nullptr_t, std::vector<MessageMapEntry> entries) : m_base(nullptr), m_entries(std::move(entries)) {}

    const MessageMapEntry* Find(const Message& message) const;

private:
    const MessageMap* m_base;
    std::vector<MessageMapEntry> m_entries;
};

namespace message_map_detail {
template <typename T>
T& As(CCmdTarget& target) {
    return static_cast<T&>(target);
}
template <typename Handle>
LRESULT ToResult(Handle handle) {
    return reinterpret_cast<LRESULT>(handle);
}
}  // namespace message_map_detail

// A click of a button, a menu command, an accelerator: all one command id.
template <typename T>
MessageMapEntry OnCommand(int id, void (T::*handler)()) {
    return {WM_COMMAND, id, [handler](CCmdTarget& t, const Message&) -> LRESULT {
                (message_map_detail::As<T>(t).*handler)();
                return 0;
            }};
}
template <typename T>
MessageMapEntry OnClicked(int id, void (T::*handler)()) {
    return OnCommand(id, handler);
}

// WM_PAINT and other messages without arguments.
template <typename T>
MessageMapEntry OnMessage(UINT message, void (T::*handler)()) {
    return {message, 0, [handler](CCmdTarget& t, const Message&) -> LRESULT {
                (message_map_detail::As<T>(t).*handler)();
                return 0;
            }};
}

// WM_QUERYDRAGICON
template <typename T>
MessageMapEntry OnMessage(UINT message, HCURSOR (T::*handler)()) {
    return {message, 0, [handler](CCmdTarget& t, const Message&) -> LRESULT {
                return message_map_detail::ToResult((message_map_detail::As<T>(t).*handler)());
            }};
}

// WM_SYSCOMMAND
template <typename T>
MessageMapEntry OnMessage(UINT message, void (T::*handler)(UINT, LPARAM)) {
    return {message, 0, [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                (message_map_detail::As<T>(t).*handler)(static_cast<UINT>(m.wParam), m.lParam);
                return 0;
            }};
}

// WM_CTLCOLOR
template <typename T>
MessageMapEntry OnMessage(UINT message, HBRUSH (T::*handler)(CDC*, CWnd*, UINT)) {
    return {message, 0, [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                return message_map_detail::ToResult(
                    (message_map_detail::As<T>(t).*handler)(m.dc, m.window, static_cast<UINT>(m.wParam)));
            }};
}

// WM_CONTEXTMENU
template <typename T>
MessageMapEntry OnMessage(UINT message, void (T::*handler)(CWnd*, CPoint)) {
    return {message, 0, [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                (message_map_detail::As<T>(t).*handler)(m.window, m.point);
                return 0;
            }};
}
