#pragma once

#include "features/financeiro/presentation/acerto_pecas.h"

// "/acerto": the chosen boat's settlements, newest first; a row opens the settlement (or its master's
// bonus, when the dashboard left that kind) through the navigation values.
class AcertoScreen : public AcertoTelaBase {
    Q_OBJECT
public:
    AcertoScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    bool expandido() const { return m_expandido; }
    void alternar();
    // What a row tap does.
    void abrir(const QString& acertoId);

protected:
    void montar(QVBoxLayout* corpo) override;

private:
    bool m_expandido = false;
};
