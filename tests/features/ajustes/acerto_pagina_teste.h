#pragma once

// The settings screen's "Acertos e Bônus" page as its tests drive it: what it wrote, its widgets by name, and
// typing into its fields as a user commits them.
#include "ajustes_screen_harness.h"
#include "features/ajustes/presentation/sections/acerto_section.h"

namespace ajustes_test {

// The bodies of every whole-map write, oldest first.
inline QList<QJsonObject> corposPut(const Harness& h) {
    QList<QJsonObject> out;
    for (const auto& r : h.fixture.requests("PUT", "/ajustes/acerto-config"))
        out.append(QJsonDocument::fromJson(r.body).object());
    return out;
}

template <class W> W* achar(AjustesScreen* s, const QString& nome) {
    return s->acertoSecao() ? s->acertoSecao()->findChild<W*>(nome) : nullptr;
}

// Types over the field's text and commits it with Enter.
inline void digitar(AjustesScreen* s, const QString& nome, const QString& texto) {
    QLineEdit* f = nullptr;
    QTRY_VERIFY((f = achar<QLineEdit>(s, nome)) && f->isVisible());
    f->setFocus();
    f->selectAll();
    QTest::keyClicks(f, texto);
    QTest::keyClick(f, Qt::Key_Return);
}

} // namespace ajustes_test
