#pragma once

// The settings screen on a stand-in with the demo organisation, signed in, as the application wires it.
#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/http/http_client_provider.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "features/ajustes/presentation/ajustes_screen.h"
#include "features/ajustes/presentation/sections/registro_section.h"
#include "features/ajustes/presentation/sheets/ajuste_sheet.h"
#include "server/auth.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_button_group.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_text_field.h"
#include "support/signed_in.h"
#include "support/wait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace ajustes_test {

// The settings screen signed in on the demo organisation, as the application wires it.
struct Harness : testsupport::SignedInWindow {
    explicit Harness(const QString& login = QStringLiteral("dono"), int largura = 1280)
        : SignedInWindow(login, largura) {
        start();
    }

    // The screen uses the harness's container, router and window, so the Harness must outlive it;
    // declaring it first in the test ensures that.
    std::unique_ptr<AjustesScreen> open() {
        auto s = std::make_unique<AjustesScreen>(*container, router, &window);
        s->resize(window.size());
        s->show();
        return s;
    }
    std::unique_ptr<AjustesScreen> openLoaded() {
        auto s = open();
        // On a timeout the screen is still returned, so a failed load shows up in the caller's own
        // checks.
        if (!testsupport::waitFor([&] { return !s->carregando(); }, 15000))
            qWarning("the settings screen did not load");
        return s;
    }
    QStringList gets() const {
        QStringList out;
        // Paths lose their leading version, so "/v1/ajustes/acerto-config" is listed as
        // "/ajustes/acerto-config".
        for (const auto& r : fixture.requests())
            if (r.method == "GET")
                out.append(QString(r.path).remove(QRegularExpression("^/v1")));
        return out;
    }
    template <class S> S* sheet() { return window.findChild<S*>(); }
};

inline QStringList titulos(RegistroSection* s) {
    QStringList out;
    for (const RegistroLinha& l : s->lista()->linhas())
        out.append(l.isHeader() ? "[" + l.letra + "]" : l.titulo);
    return out;
}

inline int linhaDe(RegistroSection* s, const QString& titulo) {
    const auto& ls = s->lista()->linhas();
    for (int i = 0; i < ls.size(); ++i)
        if (!ls[i].isHeader() && ls[i].titulo == titulo)
            return i;
    return -1;
}

// Empty both when no row has the title and when the row itself carries no state.
inline std::optional<bool> ativoDe(RegistroSection* s, const QString& titulo) {
    const int i = linhaDe(s, titulo);
    return i < 0 ? std::nullopt : s->lista()->linhas().at(i).ativo;
}

// A failed check returns from this helper only, so the calling test carries on.
inline void confirmarDialogo(QWidget& window) {
    AppDialog* d = nullptr;
    QTRY_VERIFY((d = window.findChild<AppDialog*>()) && d->isVisible());
    QCOMPARE(d->title(), QString("Finalizar exclusão?"));
    d->actionButton()->click();
}

} // namespace ajustes_test

inline QString sid(const QString& name) {
    return standin::stableId(name);
}
