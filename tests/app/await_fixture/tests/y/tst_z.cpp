// Tests are held to the same rule.
QCoro::Task<void> waits(Gate* gate) {
    co_await qCoro(gate, &Gate::opened);
}
