#include "platform/KeyState.h"

#include <atomic>

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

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

}  // namespace

bool EscKeyDown() {
    const int o = g_escOverride.load();
    if (o >= 0) return o == 1;
    if (!QCoreApplication::instance()) return false;
    return Tracker()->down;
}

void SetEscOverride(int state) { g_escOverride.store(state < 0 ? -1 : (state ? 1 : 0)); }

void ProcessPendingEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

namespace {
void (*g_beep)() = nullptr;
}

void SetBeepHandler(void (*fn)()) { g_beep = fn; }

void Beep() {
    if (g_beep) g_beep();
}

}  // namespace platform
