// Each awaited temporary below is one hit; the named ones and the literals are not.
QCoro::Task<int> braced(std::shared_ptr<Waiter> waiter) {
    co_return co_await WaiterAwaitable{waiter};
}

QCoro::Task<void> emptyBraces(HttpClient* client) {
    const auto r = co_await pedir(client->post(QStringLiteral("/x"), {}, key),
                                  "Erro");
}

QCoro::Task<void> signal(Renewal* renewal) {
    co_await qCoro(renewal, &Renewal::finished);
    auto finished = qCoro(renewal, &Renewal::finished);
    co_await finished;
}

QCoro::Task<void> named(std::shared_ptr<Waiter> waiter) {
    WaiterAwaitable settled{std::move(waiter)};
    const QVariant v = co_await settled;
    // co_await Foo{} in a comment is no code
    co_await send(QStringLiteral("a { and a ; inside text"), '{');
}
