/*
 * Plays the other side of X selections and XDND drags over xcb, with two threads sharing one
 * connection. The calling thread records an offer in m_offers, then claims the selection or sends
 * the drag messages. The peer's own thread blocks on X events, serves requests from m_offers and
 * counts the drop target's replies, which dragAndDrop polls. m_mutex guards the offers, the
 * counters and the drop result. The atoms are filled before the thread starts, and the destructor
 * ends the thread with a message to the peer's own window.
 */
#include "shell/selectionpeer.h"

#include <xcb/xcb.h>

#include <QTest>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A name passed to atom() must be listed here, or it comes back as XCB_NONE.
const char* const kAtomNames[] = {"CLIPBOARD",      "TARGETS",          "UTF8_STRING",  "text/plain;charset=utf-8",
                                  "text/plain",     "XdndSelection",    "XdndEnter",    "XdndPosition",
                                  "XdndStatus",     "XdndDrop",         "XdndFinished", "XdndLeave",
                                  "XdndActionCopy", "_VARNOK_PEER_STOP"};

// The text formats the peer offers, the first the one it names first.
const char* const kTextFormats[] = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain"};

}  // namespace

// When the display can't be reached, m_connection stays null and no thread starts; own and
// dragAndDrop then return false and disown does nothing.
SelectionPeer::SelectionPeer() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    std::vector<xcb_intern_atom_cookie_t> cookies;
    // All requests go out before the first reply is awaited, so the 14 names cost about one round
    // trip instead of 14.
    for (const char* name : kAtomNames)
        cookies.push_back(xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        m_atoms[kAtomNames[i]] = reply ? reply->atom : XCB_NONE;
        std::free(reply);
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    m_window = xcb_generate_id(connection);
    // The window is never mapped; it serves only as selection owner and as the address for
    // replies.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(connection);
    // Started last, because the thread reads m_atoms without a lock.
    m_thread = std::thread([this] { run(); });
}

SelectionPeer::~SelectionPeer() {
    if (!m_connection) return;
    // The thread sleeps in xcb_wait_for_event, so an event has to wake it. It must be joined
    // before the window and connection it uses go away.
    sendMessage(m_window, atom("_VARNOK_PEER_STOP"), {0, 0, 0, 0, 0});
    m_thread.join();
    xcb_destroy_window(m_connection, m_window);
    xcb_disconnect(m_connection);
}

std::uint32_t SelectionPeer::atom(const char* name) const {
    // Looks up with find, since operator[] could insert into a map that both threads read
    // unlocked.
    const auto found = m_atoms.find(name);
    return found == m_atoms.end() ? XCB_NONE : found->second;
}

std::uint32_t SelectionPeer::selectionOf(QClipboard::Mode mode) const {
    return mode == QClipboard::Selection ? std::uint32_t{XCB_ATOM_PRIMARY} : atom("CLIPBOARD");
}

bool SelectionPeer::own(QClipboard::Mode mode, const QByteArray& text, int dataReads) {
    return m_connection && take(selectionOf(mode), {text, dataReads});
}

void SelectionPeer::disown(QClipboard::Mode mode) {
    if (m_connection) give(selectionOf(mode));
}

bool SelectionPeer::take(std::uint32_t selection, const Offer& offer) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stored before ownership is claimed, as a request can reach the thread as soon as the
        // server names the new owner.
        m_offers[selection] = offer;
    }
    xcb_set_selection_owner(m_connection, m_window, selection, XCB_CURRENT_TIME);
    // Setting an owner brings no reply, so the server is asked who owns the selection now.
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr);
    const bool owner = reply && reply->owner == m_window;
    std::free(reply);
    return owner;
}

void SelectionPeer::give(std::uint32_t selection) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_offers.erase(selection);
    }
    xcb_set_selection_owner(m_connection, XCB_NONE, selection, XCB_CURRENT_TIME);
    // The focus itself is of no interest: the server handles a connection's requests in order, so
    // this reply proves that the release before it was processed.
    xcb_get_input_focus_reply_t* sync =
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    std::free(sync);
}

void SelectionPeer::sendMessage(std::uint32_t window, std::uint32_t type, const std::uint32_t (&data)[5]) {
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::memcpy(message.data.data32, data, sizeof data);
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

bool SelectionPeer::dragAndDrop(std::uint32_t window, QPoint at, const QByteArray& text, int dataReadsAfterDrop) {
    if (!m_connection) return false;
    const std::uint32_t selection = atom("XdndSelection");
    // Unlimited reads while dragging, so reads made before the drop don't use up
    // dataReadsAfterDrop.
    if (!take(selection, {text, kAlways})) return false;
    const auto statuses = [this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_statuses;
    };
    const auto ends = [this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finished;
    };
    // The counters run on over the peer's lifetime, so only a rise above these values belongs to
    // this drag.
    const int statusesBefore = statuses();
    const int endsBefore = ends();
    sendMessage(window, atom("XdndEnter"),
                {m_window, 5u << 24, atom("UTF8_STRING"), atom("text/plain;charset=utf-8"), atom("text/plain")});
    // x goes in the high 16 bits and y in the low: (100, 50) becomes 0x00640032.
    const std::uint32_t point = (static_cast<std::uint32_t>(at.x()) << 16) | static_cast<std::uint32_t>(at.y());
    sendMessage(window, atom("XdndPosition"), {m_window, 0, point, XCB_CURRENT_TIME, atom("XdndActionCopy")});
    // qWaitFor keeps processing Qt events, so a target window living in this same thread can
    // answer.
    if (!QTest::qWaitFor([&] { return statuses() > statusesBefore; }, 60000)) {
        sendMessage(window, atom("XdndLeave"), {m_window, 0, 0, 0, 0});
        give(selection);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The limit is set before the drop is sent, so the first read after it already counts. The
        // check keeps operator[] from creating an empty offer.
        if (m_offers.count(selection)) m_offers[selection].dataReads = dataReadsAfterDrop;
    }
    sendMessage(window, atom("XdndDrop"), {m_window, 0, XCB_CURRENT_TIME, 0, 0});
    const bool ended = QTest::qWaitFor([&] { return ends() > endsBefore; }, 60000);
    give(selection);
    // Locked only after give(), which takes the same non-recursive mutex. m_dropTaken may still
    // hold an earlier drop's result, so it counts only if this one ended.
    std::lock_guard<std::mutex> lock(m_mutex);
    return ended && m_dropTaken;
}

void SelectionPeer::run() {
    while (xcb_generic_event_t* event = xcb_wait_for_event(m_connection)) {
        // Masks off the bit that marks events sent by other clients, which XDND messages carry.
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
        } else if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->type == atom("_VARNOK_PEER_STOP")) {
                std::free(event);
                return;
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            if (message->type == atom("XdndStatus")) {
                ++m_statuses;
            } else if (message->type == atom("XdndFinished")) {
                // Set under the same lock as the count, so whoever sees the new count also sees
                // its result.
                m_dropTaken = message->data.data32[1] & 1;
                ++m_finished;
            }
        }
        std::free(event);
    }
}

// Answers a request for the formats or the text of a selection the peer owns; the answer that uses up the offer's
// reads gives the selection up before it goes out.
void SelectionPeer::answer(const xcb_selection_request_event_t& request) {
    // Older requestors may name no property; the target atom then serves as one.
    const std::uint32_t property = request.property != XCB_NONE ? request.property : request.target;
    bool given = false;
    bool quits = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto offer = m_offers.find(request.selection);
        bool textFormat = false;
        for (const char* format : kTextFormats) textFormat = textFormat || request.target == atom(format);
        if (offer == m_offers.end()) {
            // Given up already: refused.
        } else if (request.target == atom("TARGETS")) {
            std::vector<std::uint32_t> targets{atom("TARGETS")};
            for (const char* format : kTextFormats) targets.push_back(atom(format));
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                static_cast<std::uint32_t>(targets.size()), targets.data());
            given = true;
            // An offer of 0 reads is used up by naming its formats.
            quits = offer->second.dataReads == 0;
        } else if (textFormat && !offer->second.text.isEmpty() && offer->second.dataReads != 0) {
            const QByteArray& text = offer->second.text;
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                                static_cast<std::uint32_t>(text.size()), text.constData());
            given = true;
            // With dataReads 2, the first read leaves 1 and the offer stays; the second leaves 0
            // and the peer quits. kAlways is negative and is never counted down.
            if (offer->second.dataReads > 0) quits = --offer->second.dataReads == 0;
        }
        if (quits) m_offers.erase(offer);
    }
    // Sent ahead of the notify on the same connection, so a requestor that has its answer already
    // finds the owner gone.
    if (quits) xcb_set_selection_owner(m_connection, XCB_NONE, request.selection, XCB_CURRENT_TIME);
    xcb_selection_notify_event_t notify = {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    // A property of XCB_NONE tells the requestor it was refused, as for an empty text or an offer
    // given up.
    notify.property = given ? property : XCB_NONE;
    xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(m_connection);
}
