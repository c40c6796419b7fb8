#pragma once

#include "support/wait.h"

// The trips tests' names for the shared await helper (support/wait.h).
namespace viagens_test {

using testsupport::await;
using testsupport::errorText;
using testsupport::holds;

// The task's exception, or null when it succeeded.
template <typename T> std::exception_ptr waitForError(QCoro::Task<T> task) {
    return testsupport::awaitError(std::move(task));
}

} // namespace viagens_test
