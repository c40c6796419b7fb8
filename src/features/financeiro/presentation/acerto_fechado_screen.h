#pragma once

#include "features/financeiro/presentation/acerto_pecas.h"

// "/acerto-fechado": the chosen boat's closed settlements as the crew side saw them when they closed, newest
// first; the boat chips change the application's selected boat.
class AcertoFechadoScreen : public AcertoTelaBase {
    Q_OBJECT
public:
    AcertoFechadoScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    // What a chip tap does: selects the first boat of that name.
    void escolher(const QString& nome);

protected:
    void montar(QVBoxLayout* corpo) override;
};
