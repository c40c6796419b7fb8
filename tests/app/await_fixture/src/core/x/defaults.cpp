// A call of a function that defaults an aggregate is a hit whatever it passes; an aggregate built with
// parentheses is one too.
QCoro::Task<void> uses(Options named) {
    co_await fetch(QStringLiteral("/a"));
    const int n = co_await fetch(QStringLiteral("/a"), named);
    co_await wrap(n, Options(3));
    co_await play();
    co_await keep();
    auto later = fetch(QStringLiteral("/b"));
    co_await std::move(later);
}
