#pragma once

#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/barcos/data/barco.h"
#include "shared/widgets/app_page_scaffold.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppAsyncMultiSection;
class AppAsyncSources;
class Consumer;
class ProviderContainer;
class QVBoxLayout;
class Router;

// The frame of a settlement screen: the page scaffold with its narrow bars and its wide heading, and the
// kit's section over what the screen reads (the boats, then the boat's trips and settlements, then its own
// figures). A screen builds its widgets once (construir) and fills them on every change of those reads, of
// the theme and of the width (preencher): focus, hover and the rows shown live in those widgets. While any
// read loads the section shows the spinner; a failed one shows its text with "Tentar novamente", which reads
// again only what failed.
class AcertoScreenBase : public QWidget {
    Q_OBJECT
public:
    AppPageScaffold* scaffold() const { return m_scaffold; }
    AppPageTopBar* topbar() const { return m_topbar; }
    QWidget* corpo() const { return m_corpo; }
    AppAsyncMultiSection* secao() const { return m_secao; }
    // Makes the body again now.
    void render();

protected:
    // `iconeInicio`: the narrow top bar's start-page icon, which only the closed settlements list shows.
    AcertoScreenBase(ProviderContainer& container, Router& router, const QString& nome, const QString& titulo,
                     std::function<void()> voltar, QWidget* parent, bool iconeInicio = false);
    // Builds the screen's widgets into the body, once, before the first fill.
    virtual void construir(QVBoxLayout* corpo);
    // Fills the widgets construir() built; watches through consumer() (plain holders) and fontes() (reads
    // that load). The derived constructor calls render() once it is ready.
    virtual void preencher();
    // Only inside preencher().
    Consumer& consumer();
    AppAsyncSources& fontes();
    void setTitulos(const QString& titulo, const QString& subtitulo);
    // The narrow top bar's chip (a tap does nothing); none hides it.
    void setChip(const std::optional<QString>& texto);
    bool estreita() const;
    // The boat chosen for the screen: none while the boats load, fail (the section shows which) or are none
    // (then the body says `semBarco`, when given one).
    std::optional<Barco> barcoDaTela(QVBoxLayout* corpo = nullptr, const QString& semBarco = {});
    // False (the section then shows the spinner or the failure) while what the engine reads for the boat is
    // not there yet.
    bool fontesProntas(QVBoxLayout* corpo, const QString& barcoId);
    // Counts in the section a reading computed from several holders (`prontas` once each has answered, its
    // inputs' failures with their retries); true when the section, with it, shows data.
    bool figurasProntas(bool prontas, const QList<AcertoEntradaFalha>& falhas);

    ProviderContainer& m_container;
    Router& m_router;

private:
    void aoMudar(AppAsyncSources& fontes);

    AppAsyncSources* m_fontes = nullptr;
    AppAsyncMultiSection* m_secao = nullptr;
    QWidget* m_host = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    QWidget* m_corpo = nullptr;
};
