// Review screenshots of the sign-in screens (not a test): login, login in PIN mode, login with an
// error message, splash and account closed, each wide (1280×800) and narrow (400×860).
//   QT_QPA_PLATFORM=offscreen build/tests/features/auth/auth_screenshots /tmp/shots-login
#include "app/quillmar_app.h"
#include "app/wrapper_chain.h"
#include "auth_harness.h"
#include "core/http/scripted_server.h"
#include "design/fonts/fonts.h"
#include "features/auth/presentation/widgets/entrar_button.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <atomic>

namespace {
// Runs the event loop for the given time instead of sleeping, so timers, replies and painting go
// on meanwhile.
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const auto family = registerBundledFonts();
    QFont font(family);
    font.setPointSize(10);
    QApplication::setFont(font);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots-login");
    QDir().mkpath(out);

    // Atomic because httplib calls the handler on its own threads while main() changes the value
    // between shots.
    std::atomic<int> mode{0}; // 0: PIN required, 1: wrong password
    ScriptedServer server([&mode](const ReceivedRequest&, httplib::Response& res) {
        res.status = mode == 0 ? 403 : 401;
        res.set_content(mode == 0 ? R"({"error":"pin_required","message":"x"})"
                                  : R"({"message":"Usuário ou senha inválidos."})",
                        "application/json");
    });

    const struct {
        const char* suffix;
        QSize size;
    } sizes[] = {{"wide", {1280, 800}}, {"narrow", {400, 860}}};

    // Each size gets a new harness and window, so nothing typed or stored in one shot shows up in
    // the next. The first wait lets the route build its widgets before prepare looks them up, the
    // second lets the results of prepare show before the grab.
    auto shoot = [&](const QString& name, const std::function<void(QuillmarApp&)>& prepare,
                     const QString& route) {
        for (const auto& s : sizes) {
            // Ten minutes against about one second of waiting, so the splash does not run out
            // before it is grabbed.
            AuthHarness h(server.baseUrl(), {splashMinimumDurationProvider.overrideWithValue(
                                                std::chrono::milliseconds(600'000))});
            QuillmarApp window(h.c());
            installWrapperChain(window, h.c());
            window.resize(s.size);
            window.show();
            window.router().go(route);
            settle(400);
            if (prepare)
                prepare(window);
            settle(600);
            const QString file = QStringLiteral("%1/%2-%3.png").arg(out, name, QLatin1String(s.suffix));
            window.grab().save(file);
            qInfo("%s", qPrintable(file));
        }
    };
    // Works only once the login screen is up, since the fields are looked up by name in the
    // window.
    auto signInAs = [](QuillmarApp& w) {
        auto* usuario = w.findChild<QLineEdit*>(QStringLiteral("usuario-input"));
        auto* senha = w.findChild<QLineEdit*>(QStringLiteral("senha-input"));
        QTest::keyClicks(usuario, QStringLiteral("novato"));
        QTest::keyClicks(senha, QStringLiteral("senha"));
        QTest::mouseClick(w.findChild<EntrarButton*>(), Qt::LeftButton);
    };

    shoot(QStringLiteral("login"), nullptr, QStringLiteral("/login"));
    mode = 0;
    shoot(
        QStringLiteral("login-pin"),
        [&](QuillmarApp& w) {
            signInAs(w);
            // Gives the 403 pin_required answer time to arrive and switch the form before the PIN
            // field is looked up.
            settle(700);
            QTest::keyClicks(w.findChild<QLineEdit*>(QStringLiteral("pin-input")), QStringLiteral("48"));
        },
        QStringLiteral("/login"));
    // Set before the shot because the handler reads it at each request; from here on sign-in gets
    // 401 with its message.
    mode = 1;
    shoot(QStringLiteral("login-error"), signInAs, QStringLiteral("/login"));
    shoot(QStringLiteral("splash"), nullptr, QStringLiteral("/"));
    shoot(QStringLiteral("conta-encerrada"), nullptr, QStringLiteral("/conta-encerrada"));
    return 0;
}
