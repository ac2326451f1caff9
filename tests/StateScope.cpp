/*
 * Saved is built first in the initializer list, so it reads the Esc override before the
 * constructor forces Esc released; the destructor restores that value.
 */
#include "tests/StateScope.h"

#include "platform/KeyState.h"

struct ProcessStateScope::Saved {
    int escOverride = platform::EscOverride();
};

ProcessStateScope::ProcessStateScope()
    : saved_(std::make_unique<Saved>()), attr_(CreateDisplayAttributes()) {
    context_.attr = attr_.get();
    platform::SetEscOverride(0);
}

ProcessStateScope::~ProcessStateScope() {
    const Saved& s = *saved_;
    platform::SetEscOverride(s.escOverride);
}

void ProcessStateScope::HoldEsc(bool held) {
    platform::SetEscOverride(held ? 1 : 0);
}
