#pragma once

#include "features/ajustes/presentation/ajustes_contexto.h"

#include <QPointer>

class AcertoSecao;

// The settlement rules page ("acertos"): one boat's configuration at a time, written as the whole map.
class AcertoPagina : public AjustesPagina {
public:
    using AjustesPagina::AjustesPagina;

    QWidget* montar();
    void render();

    AcertoSecao* secao() const { return m_acerto; }
    // A settlement configuration write is out (the next edits wait for it and go in one write).
    bool enviando() const { return m_enviando; }

private:
    void salvarAcertoConfig(const QString& barco, const AcertoConfig& config);
    static QCoro::Task<> enviarAcertoConfig(QPointer<AcertoPagina> self);

    // One whole-map write at a time; the map last known stored is what a failure restores.
    AcertoSecao* m_acerto = nullptr;
    bool m_enviando = false;
    quint64 m_geracao = 0;
    AcertoConfigMap m_gravado;
};
