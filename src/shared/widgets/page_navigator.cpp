/*
 * Keeps one process-wide navigator, shared with whoever asks for it; the pointer is null until
 * setDefault has run.
 */
#include "shared/widgets/page_navigator.h"

namespace {
std::shared_ptr<PageNavigator>& slot() {
    static std::shared_ptr<PageNavigator> navigator;
    return navigator;
}
} // namespace

void PageNavigator::setDefault(std::shared_ptr<PageNavigator> navigator) {
    slot() = std::move(navigator);
}

std::shared_ptr<PageNavigator> PageNavigator::defaultNavigator() {
    return slot();
}
