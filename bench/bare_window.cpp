// The baseline of start-up: a bare Qt window that fills itself with one colour. Prints the steady-clock
// nanoseconds of its first frame ("first-frame N") and quits; bench_startup starts it beside the app.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {
class Window : public QWidget {
protected:
    bool event(QEvent* e) override {
        const bool handled = QWidget::event(e);
        if (e->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, this, [] {
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
                std::printf("first-frame %lld\n", static_cast<long long>(ns));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return handled;
    }

private:
    bool m_painted = false;
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w;
    w.setAutoFillBackground(true);
    w.resize(1280, 800);
    w.show();
    return QApplication::exec();
}
