/*
 * Helpers for the dashboard's figures: a debug line for a failed holder, and a hook that keeps a
 * section's content shown while it loads.
 */
#include "features/home/presentation/cards/home_card_contexto.h"

#include "shared/widgets/app_async_section.h"

#include <QDebug>

void logErroHolderHome(const QString& holder, const std::optional<QString>& barcoId, const QString& erro) {
    qDebug().noquote() << QStringLiteral("[Home][") + holder + QStringLiteral("] erro barco=") +
                              barcoId.value_or(QStringLiteral("null")) + QStringLiteral(": ") + erro;
}

void tracoAoCarregar(AppAsyncSectionBase* secao, std::function<void()> traco) {
    const auto aplicar = [secao, traco](AppAsyncSectionBase::State estado) {
        if (estado != AppAsyncSectionBase::State::Loading)
            return;
        secao->loadingIndicator()->hide();
        secao->content()->show();
        if (traco)
            traco();
    };
    // The section is also the receiver, so the connection ends with it; the direct call below
    // handles a load already under way.
    QObject::connect(secao, &AppAsyncSectionBase::rendered, secao, aplicar);
    aplicar(secao->state());
}
