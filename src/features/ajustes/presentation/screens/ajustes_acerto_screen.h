#pragma once

#include "features/ajustes/presentation/ajustes_contexto.h"

#include <QPointer>
#include <memory>
#include <optional>
#include <utility>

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
        // The boat (its key as sent) and the value the service refused in the last write, if it named one.
        std::optional<std::pair<QString, ProblemaConfigAcerto>> recusa;
    };

private:
    void salvarAcertoConfig(const QString& barco, const AcertoConfig& config);
    void enviarAcertoConfig(const QString& barcoId);
    void mostrarRecusa(const QString& barco, const AcertoConfig& config,
                       const ProblemaConfigAcerto& problema);

    // A refused edit of one boat: kept on the page, with the refusal beside the field it names, so that the
    // field can be corrected even where only the edit shows it (the goal under "meta", the 14th's fields);
    // nothing of it is stored until a save passes. Dropped when another boat is chosen.
    struct Rascunho {
        QString barco;
        AcertoConfig config;
        ProblemaConfigAcerto problema;
    };

    AcertoSection* m_acerto = nullptr;
    std::shared_ptr<Envio> m_envio = std::make_shared<Envio>();
    std::optional<Rascunho> m_rascunho;
};
