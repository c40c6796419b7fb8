#pragma once

#include "features/ajustes/presentation/ajustes_contexto.h"

#include <QPointer>
#include <memory>

class AcertoSection;

// The settlement rules page ("acertos"): one boat's configuration at a time, written as the whole map.
class AjustesAcertoScreen : public AjustesSubScreen {
public:
    using AjustesSubScreen::AjustesSubScreen;

    QWidget* montar();
    void render();

    AcertoSection* secao() const { return m_acerto; }
    // A settlement configuration write is out or waiting (the next edits go together in one write).
    bool enviando() const;

    // The whole-map writes as their lane sees them; shared with the writes still waiting, which outlive the
    // page and send the newest map when their turn comes.
    struct Envio {
        AcertoConfigMap ultimo;  // the newest map edited
        AcertoConfigMap gravado; // the map last known stored: what a failure restores
        QList<Barco> barcos;     // the boats the map's names stand for
        quint64 geracao = 0;     // the newest edit
        bool agendado = false;   // a write waits in the lane and will carry the newest map
    };

private:
    void salvarAcertoConfig(const QString& barco, const AcertoConfig& config);
    void enviarAcertoConfig(const QString& barcoId);

    AcertoSection* m_acerto = nullptr;
    std::shared_ptr<Envio> m_envio = std::make_shared<Envio>();
};
