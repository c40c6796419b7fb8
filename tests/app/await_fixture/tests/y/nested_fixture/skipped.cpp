// A checker's fixture inside the folders is not read.
QCoro::Task<void> skipped() {
    co_await Foo{};
}
