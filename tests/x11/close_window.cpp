// Asks an X window to close the way a window manager does: a WM_PROTOCOLS client message
// carrying WM_DELETE_WINDOW. The window test uses it so that closing does not depend on the
// window manager's key binding reaching it.
//
// The tool waits for the server to answer a request sent after the message before it hangs
// up. A client that hangs up right after flushing its last request can lose it: a busy X
// server may see the closed socket before it reads the request, and drops the client with
// whatever it had not read yet. The message then never reaches the window (a window manager
// stays connected, so its close button never meets this).
//
//     x11_close_window WINDOW_ID
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!r) return XCB_ATOM_NONE;
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: x11_close_window WINDOW_ID\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x11_close_window: cannot open the display\n");
        return 1;
    }
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = Atom(c, "WM_PROTOCOLS");
    ev.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    // A round trip: its reply comes after the server has carried out the message.
    xcb_get_input_focus_reply_t* sync =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool delivered = sync != nullptr;
    std::free(sync);
    xcb_disconnect(c);
    if (!delivered) {
        std::fprintf(stderr, "x11_close_window: the server did not answer\n");
        return 1;
    }
    return 0;
}
