#include "platform/KeyState.h"

#include <atomic>
#include <chrono>
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#ifdef VANTLE_HAVE_XCB
#include <xcb/xcb.h>
#include <QGuiApplication>
#endif
#ifdef _WIN32
#include <windows.h>
#include <QGuiApplication>
#endif

namespace platform {
namespace {

std::atomic<int> g_escOverride{-1};

// Follows Esc presses and releases of the whole application, for platforms where the key
// state cannot be queried directly.
class EscTracker : public QObject {
  public:
    bool down = false;

  protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::KeyPress || ev->type() == QEvent::KeyRelease) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            if (ke->key() == Qt::Key_Escape && !ke->isAutoRepeat())
                down = ev->type() == QEvent::KeyPress;
        } else if (ev->type() == QEvent::ApplicationDeactivate) {
            down = false;
        }
        return QObject::eventFilter(obj, ev);
    }
};

EscTracker* Tracker() {
    static EscTracker* tracker = [] {
        auto* t = new EscTracker;
        if (auto* app = QCoreApplication::instance()) {
            t->setParent(app);
            app->installEventFilter(t);
        }
        return t;
    }();
    return tracker;
}

#ifdef VANTLE_HAVE_XCB

// The X connection of the application when it runs on the xcb platform, else null.
xcb_connection_t* X11Connection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The keycode that carries the Escape keysym (0xff1b) on this connection, 0 when none does.
// Looked up once per connection.
xcb_keycode_t EscKeycode(xcb_connection_t* c) {
    static xcb_connection_t* cached = nullptr;
    static xcb_keycode_t code = 0;
    if (c == cached) return code;
    cached = c;
    code = 0;
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (!setup || setup->max_keycode < setup->min_keycode) return code;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    if (!map) return code;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int nsyms = xcb_get_keyboard_mapping_keysyms_length(map);
    const int per = map->keysyms_per_keycode;
    for (int i = 0; per > 0 && i < nsyms; ++i) {
        if (syms[i] == 0xff1b) {
            code = static_cast<xcb_keycode_t>(setup->min_keycode + i / per);
            break;
        }
    }
    std::free(map);
    return code;
}

// Asks the X server whether Esc is down at this moment. Returns -1 when it cannot be asked.
int X11EscState() {
    xcb_connection_t* c = X11Connection();
    if (!c || xcb_connection_has_error(c)) return -1;
    const xcb_keycode_t code = EscKeycode(c);
    if (code == 0) return -1;
    xcb_query_keymap_reply_t* km = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    if (!km) return -1;
    const bool down = (km->keys[code / 8] >> (code % 8)) & 1;
    std::free(km);
    return down ? 1 : 0;
}

// The server round trip costs about 50 microseconds, and a redraw asks once every ten
// entities; an answer younger than a few milliseconds is as good as a new one, since no key
// is pressed and released that fast.
int X11EscStateThrottled() {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point last{};
    static int answer = -1;
    const Clock::time_point now = Clock::now();
    if (answer < 0 || now - last > std::chrono::milliseconds(5)) {
        answer = X11EscState();
        last = now;
    }
    return answer;
}

#endif

}  // namespace

bool EscKeyDown() {
    const int o = g_escOverride.load();
    if (o >= 0) return o == 1;
    if (!QCoreApplication::instance()) return false;
#ifdef VANTLE_HAVE_XCB
    const int x = X11EscStateThrottled();
    if (x >= 0) return x == 1;
#endif
#ifdef _WIN32
    // Windows knows the key's state at this moment, whatever messages are still waiting. On
    // the offscreen platform the keys the program sees are not Windows' own.
    if (QGuiApplication::platformName() == QLatin1String("windows"))
        return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
#endif
    return Tracker()->down;
}

void SetEscOverride(int state) {
    g_escOverride.store(state < 0 ? -1 : (state ? 1 : 0));
}

int EscOverride() {
    return g_escOverride.load();
}

void ProcessPendingEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

namespace {
void (*g_beep)() = nullptr;
}

void SetBeepHandler(void (*fn)()) {
    g_beep = fn;
}

void Beep() {
    if (g_beep) g_beep();
}

bool SystemBeep() {
#ifdef _WIN32
    return MessageBeep(MB_OK) != 0;
#else
    return false;
#endif
}

}  // namespace platform
