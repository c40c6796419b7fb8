#pragma once

#include "features/acertos/presentation/acerto_pecas.h"

// "/acerto-receptor": one owner-side receiver's account in the settlement the detail screen showed.
class AcertoReceptorScreen : public AcertoTelaBase {
    Q_OBJECT
public:
    AcertoReceptorScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

protected:
    void montar(QVBoxLayout* corpo) override;
};
