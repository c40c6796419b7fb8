// Renders a route offscreen to PNG at 1280×800 and 400×860 for review.
//   QT_QPA_PLATFORM=offscreen render_route --route /home --out /tmp/shots [--dark]
//       [--api-base-url URL] [--wait MS] [--role ROLE] [--panel GROUP] [--search TEXT] [--chrome]
//       [--click NAME[,NAME...]] [--choose NAME=TEXT[,NAME=TEXT...]]
//       [--boat-menu] [--scroll-end] [--barco ID] [--type NAME=TEXT[,NAME=TEXT...]] [--only wide|narrow]
//       [--scroll-to NAME] [--crossed]
// --role signs in a user of that role who does not own the account; --panel opens a side panel, --search the
// global search with that text, --chrome adds the narrow top bar and bottom navigation, and --click presses
// the visible buttons (or clicks the visible widgets) of those object names in turn before the shot (to open
// a dialog, a picker or a menu card); --choose then picks the item of that text in the visible drop-down of
// that object name, as the user would; --type then types the text into the visible field of that object
// name (a money field, say); --only takes one of the two shots (a toggle clicked for the first would be
// clicked back for the second); --scroll-to scrolls the visible widget of that name into view; --scroll-end shows the end of a long page; --barco selects that boat. Files:
// <out>/<name>-wide.png and <out>/<name>-narrow.png (name from the route, or --name). --crossed opens the route
// at 400 px first, so each shot shows the screen after its window crossed 1024 px (to 1280, then back to 400).
#include "app/quillmar_app.h"
#include "app/shell/app_shell.h"
#include "app/shell/shell_side_panel.h"
#include "app/shell/shell_sidebar.h"
#include "app/shell/shell_widgets.h"
#include "app/wrapper_chain.h"
#include "core/config/app_settings.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/theme/theme_mode.h"
#include "design/fonts/fonts.h"
#include "features/acertos/data/acerto_navegacao.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

static void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication::setApplicationVersion(QStringLiteral(QUILLMAR_VERSION));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("route"), QStringLiteral("Location to render."), QStringLiteral("path")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("name"), QStringLiteral("File name stem."), QStringLiteral("name")});
    parser.addOption({QStringLiteral("dark"), QStringLiteral("Dark theme.")});
    parser.addOption({QStringLiteral("wait"), QStringLiteral("Milliseconds to let loads finish."),
                      QStringLiteral("ms"), QStringLiteral("800")});
    parser.addOption(
        {QStringLiteral("api-base-url"), QStringLiteral("Service address."), QStringLiteral("url")});
    parser.addOption({QStringLiteral("login"),
                      QStringLiteral("Sign in as this demo user at the service first."),
                      QStringLiteral("user")});
    parser.addOption({QStringLiteral("password"), QStringLiteral("Password for --login."),
                      QStringLiteral("password"), QStringLiteral("quillmar")});
    parser.addOption(
        {QStringLiteral("role"), QStringLiteral("Fake signed-in role."), QStringLiteral("role")});
    parser.addOption(
        {QStringLiteral("panel"), QStringLiteral("Open this side panel."), QStringLiteral("group")});
    parser.addOption(
        {QStringLiteral("search"), QStringLiteral("Open the search with text."), QStringLiteral("text")});
    parser.addOption(
        {QStringLiteral("chrome"), QStringLiteral("Add the narrow top bar and bottom navigation.")});
    parser.addOption(
        {QStringLiteral("scroll-end"), QStringLiteral("Scroll the page to its end before the shot.")});
    parser.addOption({QStringLiteral("type"), QStringLiteral("Type into these fields (NAME=TEXT, comma-separated)."),
                      QStringLiteral("fields")});
    parser.addOption({QStringLiteral("scroll-to"), QStringLiteral("Scroll this widget into view before the shot."),
                      QStringLiteral("name")});
    parser.addOption({QStringLiteral("crossed"),
                      QStringLiteral("Open the route narrow, so each shot comes after crossing 1024 px.")});
    parser.addOption({QStringLiteral("only"), QStringLiteral("Take only this shot (wide or narrow)."),
                      QStringLiteral("shot")});
    parser.addOption({QStringLiteral("click"), QStringLiteral("Press these buttons (comma-separated names)."),
                      QStringLiteral("names")});
    parser.addOption(
        {QStringLiteral("choose"),
         QStringLiteral("Pick items of drop-downs after the clicks (comma-separated NAME=TEXT)."),
         QStringLiteral("choices")});
    parser.addOption({QStringLiteral("boat-menu"), QStringLiteral("Open the sidebar's boat menu (wide).")});
    parser.addOption({QStringLiteral("acerto-foco"), QStringLiteral("Settlement side before the route."),
                      QStringLiteral("foco")});
    parser.addOption({QStringLiteral("acerto-receptor"),
                      QStringLiteral("Settlement receiver before the route."), QStringLiteral("usuario")});
    parser.addOption({QStringLiteral("barco"), QStringLiteral("Selected boat before the route."), QStringLiteral("id")});
    parser.process(app);

    const auto family = registerBundledFonts();
    if (!family.isEmpty()) {
        QFont font(family);
        font.setPointSize(10);
        QApplication::setFont(font);
    }
    const auto route = parser.value(QStringLiteral("route")).isEmpty()
                           ? QStringLiteral("/")
                           : parser.value(QStringLiteral("route"));
    const auto out = parser.value(QStringLiteral("out")).isEmpty() ? QDir::currentPath()
                                                                   : parser.value(QStringLiteral("out"));
    QDir().mkpath(out);
    auto stem = parser.value(QStringLiteral("name"));
    if (stem.isEmpty()) {
        stem = route.mid(1).split(QLatin1Char('?')).first().replace(QLatin1Char('/'), QLatin1Char('_'));
        if (stem.isEmpty())
            stem = QStringLiteral("root");
    }

    auto prefs = std::make_shared<MemoryPreferences>();
    prefs->setString(QStringLiteral("app_theme_mode"),
                     parser.isSet(QStringLiteral("dark")) ? QStringLiteral("dark") : QStringLiteral("light"));
    if (parser.isSet(QStringLiteral("barco")))
        prefs->setString(QStringLiteral("selected_barco_id"), parser.value(QStringLiteral("barco")));
    auto settings = AppSettings::fromArguments(QApplication::arguments());
    // A review session in memory, as the account owner, so the navigation guard opens every route.
    auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
    SecureStorageService::Auth auth;
    auth.token = QStringLiteral("review");
    auth.papel = QStringLiteral("admin");
    auth.isAccountOwner = true;
    if (parser.isSet(QStringLiteral("login"))) {
        // A real session at the service, so the screens load real data (a review tool may block).
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(settings.apiBaseUrl + QStringLiteral("/auth/login")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        const QJsonObject body{{QStringLiteral("usuario"), parser.value(QStringLiteral("login"))},
                               {QStringLiteral("senha"), parser.value(QStringLiteral("password"))},
                               {QStringLiteral("pin"), QJsonValue::Null}};
        auto* reply = network.post(request, QJsonDocument(body).toJson());
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const auto answer = QJsonDocument::fromJson(reply->readAll()).object();
        if (reply->error() != QNetworkReply::NoError) {
            qWarning("sign-in failed: %s", qPrintable(reply->errorString()));
            return 1;
        }
        auth.token = answer.value(QStringLiteral("access_token")).toString();
        auth.refreshToken = answer.value(QStringLiteral("refresh_token")).toString();
        auth.papel = answer.value(QStringLiteral("papel")).toString();
        auth.isAccountOwner = answer.value(QStringLiteral("is_account_owner")).toBool();
        auth.nome = answer.value(QStringLiteral("nome")).toString();
        auth.contaId = answer.value(QStringLiteral("conta_id")).toString();
        auth.usuarioId = answer.value(QStringLiteral("usuario_id")).toString();
        auth.contaNome = answer.value(QStringLiteral("conta_nome")).toString();
    }
    // --role (without --login): a user of that role who does not own the account.
    if (const QString role = parser.value(QStringLiteral("role"));
        !role.isEmpty() && !parser.isSet(QStringLiteral("login"))) {
        auth.papel = role;
        auth.isAccountOwner = false;
    }
    storage->saveAuth(auth);
    ProviderContainer container({preferencesProvider.overrideWithValue(prefs),
                                 appSettingsProvider.overrideWithValue(settings),
                                 secureStorageProvider.overrideWithValue(storage)});
    QuillmarApp window(container);
    installWrapperChain(window, container);
    if (parser.isSet(QStringLiteral("acerto-foco")))
        container.set(acertoFocoProvider,
                      std::optional<QString>(parser.value(QStringLiteral("acerto-foco"))));
    if (parser.isSet(QStringLiteral("acerto-receptor")))
        container.set(receptorSelecionadoProvider, parser.value(QStringLiteral("acerto-receptor")));
    if (parser.isSet(QStringLiteral("crossed")))
        window.resize(400, 860);
    window.show();
    window.router().go(route);
    if (parser.isSet(QStringLiteral("crossed")))
        settle(parser.value(QStringLiteral("wait")).toInt());
    if (parser.isSet(QStringLiteral("chrome"))) {
        AppTopbarOptions o;
        o.title = QStringLiteral("Painel");
        o.subtitle = QStringLiteral("Resumo da frota");
        o.showSettings = true;
        o.showBarcoChip = true;
        o.onRefresh = [] {};
        auto* top = new AppTopbar(container, window.router(), o, &window);
        auto* nav = new AppBottomNav(container, window.router(), QStringLiteral("home"), nullptr, &window);
        QObject::connect(&window.router(), &Router::currentChanged, top, [] {});
        auto* placer = new QTimer(&window);
        QObject::connect(placer, &QTimer::timeout, &window, [&window, top, nav] {
            top->setGeometry(0, 0, window.width(), top->sizeHint().height());
            nav->setGeometry(0, window.height() - nav->height(), window.width(), nav->height());
            top->raise();
            nav->raise();
        });
        placer->start(50);
    }
    const QString panel = parser.value(QStringLiteral("panel"));
    const QString search = parser.value(QStringLiteral("search"));
    const int wait = parser.value(QStringLiteral("wait")).toInt();

    const struct {
        const char* suffix;
        QSize size;
    } shots[] = {{"wide", {1280, 800}}, {"narrow", {400, 860}}};
    // The window narrows to the narrow face in one resize, as the app's does; a page that holds it wider
    // fails the shot below instead of being clipped.
    for (const auto& shot : shots) {
        if (parser.isSet(QStringLiteral("only")) &&
            parser.value(QStringLiteral("only")) != QLatin1String(shot.suffix))
            continue;
        window.resize(shot.size);
        settle(wait);
        // A page may rebuild for the new width and push the window out again: resize until it stays put.
        for (int attempt = 0; attempt < 20 && window.size() != shot.size; ++attempt) {
            window.resize(shot.size);
            settle(50);
        }
        if (!panel.isEmpty() && shot.size.width() >= 1024) {
            container.set(sidePanelGroupProvider, std::optional<QString>(panel));
            settle(300);
        }
        if (!search.isEmpty() && shot.size.width() >= 1024) {
            showGlobalSearch(container, window.router(), &window);
            if (auto* dialog = window.findChild<GlobalSearchDialog*>()) {
                // The first look starts the loads of holders nobody read yet; type again once they are in.
                dialog->field()->setText(search);
                settle(wait);
                dialog->field()->clear();
                dialog->field()->setText(search);
            }
            settle(400);
        }
        const QStringList clicks =
            parser.value(QStringLiteral("click")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& name : clicks) {
            QAbstractButton* target = nullptr;
            for (auto* b : window.findChildren<QAbstractButton*>(name))
                if (b->isVisible())
                    target = b;
            if (!target) {
                // Any other visible widget of that name (a card, say) takes a mouse click at its centre.
                QWidget* widget = nullptr;
                const QList<QWidget*> named = window.findChildren<QWidget*>(name);
                for (auto* w : named)
                    if (w->isVisible())
                        widget = w;
                // The window keeps its page between the two sizes: a card clicked for the first shot has
                // already opened its page, and is hidden under it.
                if (!widget && !named.isEmpty())
                    continue;
                if (!widget) {
                    qWarning("no visible button %s", qPrintable(name));
                    return 1;
                }
                // A click lands where the widget is on screen: one below the fold is scrolled into view first.
                for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
                    if (auto* area = qobject_cast<QScrollArea*>(p)) {
                        area->ensureWidgetVisible(widget);
                        settle(50);
                        break;
                    }
                // The click goes to what lies under the centre (a footer's own button, say), as a finger's would.
                const QPoint centro = widget->rect().center();
                QWidget* alvo = widget->childAt(centro);
                if (auto* botao = alvo ? qobject_cast<QAbstractButton*>(alvo) : nullptr) {
                    botao->click();
                    settle(300);
                    continue;
                }
                if (alvo)
                    QTest::mouseClick(alvo, Qt::LeftButton, {}, alvo->mapFrom(widget, centro));
                else
                    QTest::mouseClick(widget, Qt::LeftButton, {}, centro);
                settle(300);
                continue;
            }
            target->click();
            settle(300);
        }
        for (const QString& escolha :
             parser.value(QStringLiteral("choose")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString name = escolha.section(QLatin1Char('='), 0, 0);
            const QString text = escolha.section(QLatin1Char('='), 1);
            QComboBox* combo = nullptr;
            for (auto* c : window.findChildren<QComboBox*>(name))
                if (c->isVisible())
                    combo = c;
            const int index = combo ? combo->findText(text) : -1;
            if (index < 0) {
                qWarning("no visible drop-down %s with %s", qPrintable(name), qPrintable(text));
                return 1;
            }
            combo->setCurrentIndex(index);
            Q_EMIT combo->activated(index);
            settle(300);
        }
        for (const QString& campo :
             parser.value(QStringLiteral("type")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString name = campo.section(QLatin1Char('='), 0, 0);
            const QString text = campo.section(QLatin1Char('='), 1);
            QLineEdit* edit = nullptr;
            for (auto* w : window.findChildren<QWidget*>(name))
                if (w->isVisible())
                    edit = qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w) : w->findChild<QLineEdit*>();
            if (!edit) {
                qWarning("no visible field %s", qPrintable(name));
                return 1;
            }
            edit->setFocus();
            QTest::keyClicks(edit, text);
            settle(200);
        }
        if (parser.isSet(QStringLiteral("scroll-to")))
            for (auto* w : window.findChildren<QWidget*>(parser.value(QStringLiteral("scroll-to"))))
                if (w->isVisible())
                    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                        if (auto* area = qobject_cast<QScrollArea*>(p)) {
                            area->ensureWidgetVisible(w, 0, 0);
                            settle(100);
                            break;
                        }
        if (parser.isSet(QStringLiteral("scroll-end"))) {
            for (auto* area : window.findChildren<QAbstractScrollArea*>())
                if (area->isVisible())
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            settle(100);
        }
        // Active, as the app's window is under the user: the focus (and its ring) shows as it does there.
        QApplication::setActiveWindow(&window);
        settle(50);
        QPixmap image = window.grab();
        if (parser.isSet(QStringLiteral("boat-menu")) && shot.size.width() >= 1024) {
            // The menu is a popup window of its own: draw it where it opened over the window's shot.
            if (auto* shell = qobject_cast<AppShell*>(window.currentPage())) {
                shell->sidebar()->barcoSelector()->open();
                settle(200);
                if (auto* menu = shell->sidebar()->barcoSelector()->findChild<BarcoMenu*>()) {
                    QPainter p(&image);
                    p.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
                }
            }
        }
        const auto file = QStringLiteral("%1/%2-%3.png").arg(out, stem, QString::fromLatin1(shot.suffix));
        if (image.size() != shot.size) {
            qWarning("%s came out %dx%d instead of %dx%d", qPrintable(file), image.width(), image.height(),
                     shot.size.width(), shot.size.height());
            return 1;
        }
        if (!image.save(file)) {
            qWarning("could not write %s", qPrintable(file));
            return 1;
        }
        qInfo("%s", qPrintable(file));
        // The next size starts from the screen alone.
        for (auto* dialog : window.findChildren<QDialog*>())
            dialog->reject();
        settle(100);
    }
    return 0;
}
