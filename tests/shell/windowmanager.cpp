/*
 * Talks to the X server over an xcb connection of its own, so a close reaches the window under
 * test as a message from another client. The constructor looks up the two atoms that close() puts
 * in its message, so connected() has to be true before close() is called.
 */
#include "windowmanager.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

WindowManager::WindowManager() {
    m_connection = xcb_connect(nullptr, nullptr);
    // A failed xcb_connect still returns an object to disconnect; both atoms then stay 0, which
    // connected() reports as false.
    if (xcb_connection_has_error(m_connection)) return;
    m_protocols = atom("WM_PROTOCOLS");
    m_delete = atom("WM_DELETE_WINDOW");
}

WindowManager::~WindowManager() { xcb_disconnect(m_connection); }

bool WindowManager::connected() const { return !xcb_connection_has_error(m_connection) && m_delete != XCB_NONE; }

void WindowManager::close(WId window) {
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = m_protocols;
    message.data.data32[0] = m_delete;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(m_connection, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

bool WindowManager::shows(WId window) {
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, xcb_window_t(window)), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

std::uint32_t WindowManager::atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_NONE);
    std::free(reply);
    return found;
}
